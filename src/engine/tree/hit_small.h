#pragma once
#include "engine/above_model.h"

// The three small station kinds: courses (classes having the course at
// once), rooms (demand against not-scheduled times and capacity) and teacher
// exclusion groups (group teachers together at marked periods). None has a
// rule of its own at station level.

#include "engine/tree/hit.h"

#include <utility>
#include <vector>

namespace pk {

class TWDHour;
class TPITCourse;
class TPITRes;
class TPITTmx;

class THITCourseWDHour final : public THITItem<THITCourse> {
public:
    THITCourseWDHour(THITStation *station, TWDHour *wdHour) : THITItem(station), WDHour(wdHour) {}
    void BuildSelf() override;
    void EVClear() override { EV单时班数上限 = {}; }
    void EVGet() override { BuildSelf(); }
    QString HITITLE() const override;

    TWDHour *WDHour;
    int 班数 = 0;
    TEVHaonao EV单时班数上限;
};

class THITCourse final : public THITStation {
public:
    THITCourse(THITO *root, TCourse *course);
    void EVClear() override;
    void EVGet() override;
    QString HITITLE() const override;
    void IncParentEV() override;
    void PriACCUM(TParket *piece, TDHour *postime, const TPITCourse &pit);

    TCourse *Course;
    CalArray<THITCourseWDHour *, 3> ArrayHITWDHours;
    TEVHaonao EV单时班数上限;
};

class THITResWDHour final : public THITItem<THITRes> {
public:
    THITResWDHour(THITStation *station, TWDHour *wdHour) : THITItem(station), WDHour(wdHour) {}
    void BuildSelf() override;
    void EVClear() override
    {
        EV指定日节不排 = {};
        EV单时用量不超限 = {};
    }
    void EVGet() override { BuildSelf(); }
    QString HITITLE() const override;

    TWDHour *WDHour;
    int RP用量 = 0;
    TEVHaonao EV指定日节不排;
    TEVHaonao EV单时用量不超限;
};

class THITRes final : public THITStation {
public:
    THITRes(THITO *root, TRes *res);
    void EVClear() override;
    void EVGet() override;
    QString HITITLE() const override;
    void IncParentEV() override;
    void PriACCUM(TParket *piece, TDHour *postime, const TPITRes &pit);
    float Weight() const;

    TRes *Res;
    CalArray<THITResWDHour *, 3> ArrayHITWDHours;
    TEVGeneral EV指定日节不排;
    TEVHaonao EV单时用量不超限;
};

class THITTmx互斥WDHour final : public THITItem<THITTmx> {
public:
    THITTmx互斥WDHour(THITStation *station, TWDHour *wdHour) : THITItem(station), WDHour(wdHour) {}
    void BuildSelf() override;
    void EVClear() override { EV教师指定日节互斥 = {}; }
    void EVGet() override { BuildSelf(); }
    QString HITITLE() const override;
    // Half the sum of the present teachers' importance values.
    float Calc相逢权重() const;
    void Add现身(TTeacher *teacher, int count);

    TWDHour *WDHour;
    // The group's teachers with lessons here and their lesson counts; a
    // teacher whose count falls to 0 leaves the list.
    std::vector<std::pair<TTeacher *, int>> Teachers_现身数;
    TEVHaonao EV教师指定日节互斥;
};

class THITTmx final : public THITStation {
public:
    THITTmx(THITO *root, TTmx *tmx);
    void EVClear() override;
    void EVGet() override;
    QString HITITLE() const override;
    void IncParentEV() override;
    void PriACCUM(TParket *piece, TDHour *postime, const TPITTmx &pit);

    TTmx *Tmx;
    // Items only at the week-day-periods the group's table marks.
    CalArray<THITTmx互斥WDHour *, 3> HIT互斥WDHours;
    std::vector<THITTmx互斥WDHour *> HIT互斥WDHourList;
    TEVGeneral EV教师指定日节互斥;
};

} // namespace pk
