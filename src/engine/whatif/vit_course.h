#pragma once
#include "engine/above_model.h"

// Course what-if stations: for a course with a limit of simultaneous
// classes, how many more or fewer classes would have it at each touched
// week-day-period, and the change of the limit rule there.

#include "engine/tree/hit_small.h"
#include "engine/whatif/vit.h"

namespace pk {

class TCourse;
class TDHour;
class TParket;
class TPITCourse;
class THITCourse;
class THITCourseWDHour;

class TVITCourseWDHour final : public TVITEM {
public:
    TVITCourseWDHour(TVITStation *station, THITCourseWDHour *hit) : TVITEM(station, hit) {}
    THITCourseWDHour *HITCourseWDHour() const;
    void BuildSelf无常() override;
    void UnbuildSelf无常() override;
    void ApplySelf() override;

    int 班数Change = 0;
    TEVHaonao EV单时班数上限Change;
};

class TVITCourse final : public TVITStation {
public:
    TVITCourse(TVITO *root, TCourse *course);
    TCourse *Entity() const { return Course; }
    THITCourse *HITCourse() const;

    void PriACCUM(TParket *parket, TDHour *postime, const TPITCourse &pit, int dr);
    void IncParentEV() override;
    void DecParentEV() override;
    void ApplySelf() override;

    TCourse *Course;
    TVITVec<TVITCourseWDHour *> ArrayVITWDHours;
    TEVHaonao EV单时班数上限Change;

protected:
    void BuildItems() override { vitBuildAll(ArrayVITWDHours); }
    void RebuildItems() override { vitRebuildStale(ArrayVITWDHours); }
    void DebuildItems() override { vitDebuildAll(ArrayVITWDHours); }
    void ApplyItems() override { vitApplyAll(ArrayVITWDHours); }

private:
    void AddParent(float sign);
};

} // namespace pk
