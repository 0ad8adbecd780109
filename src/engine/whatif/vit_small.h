#pragma once
#include "engine/above_model.h"

// What-if items of a teacher's teaching-progress groups and time-range
// requirements: whether one move completes or breaks a group (only a group
// with all its regular lessons placed is judged for its progress and its
// heads per day), and how many of the teacher's lessons it moves into or
// out of a requirement's time range.

#include "engine/tree/hit_teacher.h"
#include "engine/whatif/vit.h"

namespace pk {

class TVITTeacher;
struct TPITTeacherTPG;

class TVITTeacherTPG final : public TVITEM {
public:
    TVITTeacherTPG(TVITTeacher *station, THITTeacherTPG *hit);
    TVITTeacher *VITTeacher() const;
    THITTeacherTPG *HITTeacherTPG() const { return static_cast<THITTeacherTPG *>(HIT); }
    TTeacherTPG *TeacherTPG() const { return HITTeacherTPG()->TeacherTPG; }

    void PriACCUM(TParket *piece, const TPITTeacherTPG &pit, int dr);
    bool Calc排完态After() const;
    // 0: complete neither before nor after, 1: only after, 2: only before,
    // 3: both.
    int Calc排完态转变() const;
    int Calc进度积数累计差值After() const;
    CalArray<int, 3> Calc各天各头路数After() const;

    void BuildSelf无常() override;
    void UnbuildSelf无常() override;
    void ApplySelf() override;

    int 课数Change = 0;
    TEVHaonao EV正课进度对齐Change;
    TEVHaonao EV同组正课一天不多头Change;
};

class TVITTeacherTist final : public TVITEM {
public:
    TVITTeacherTist(TVITTeacher *station, THITTeacherTist *hit);
    TVITTeacher *VITTeacher() const;
    THITTeacherTist *HITTeacherTist() const { return static_cast<THITTeacherTist *>(HIT); }
    TTist *Tist() const { return HITTeacherTist()->Tist; }

    void PriACCUM(int dr) { 课数Change += dr; }

    void BuildSelf无常() override;
    void UnbuildSelf无常() override;
    void ApplySelf() override;

    int 课数Change = 0;
    TEVHaonao EV指定时间课数分布Change;
};

} // namespace pk
