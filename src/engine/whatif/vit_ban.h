#pragma once
#include "engine/above_model.h"

// Class what-if stations: how a move would change a class's cells, its
// illegal gaps of the move's lesson kind, its load and course-character
// spread over the cycle, its ordered and exclusive course pairs and its
// time-range requirements, and the change of every class rule. The class's
// element stations add their changes in before the station passes
// everything, weighted, to the root.
//
// Waves and per-day changes are flat arrays of weeks × days in the move's
// arena.

#include "core/calen_arrays.h"
#include "engine/tree/hit_ban.h"
#include "engine/whatif/vit.h"

namespace pk {

class TBan;
class TCourse;
class TElem;
class TDHour;
class TParket;
class TPITBan;
class THITBan;
class THITBanWDHour;
class THITBanWDQob;
class THITBanKex;
class THITBanWD无间;
class THITBanCmx2WDKob;
class THITBanCmx3WDay;
class THITBanBist;
class THITBanBistl;
class TVITBan;

// The class station of an item.
class TVITBanItem : public TVITEM {
public:
    using TVITEM::TVITEM;
    TVITBan *VITBan() const;
};

// A cell: what it holds after the move. No variable part: a move touching
// the same class cell is freed when this one's move is executed.
class TVITBanWDHour final : public TVITBanItem {
public:
    TVITBanWDHour(TVITStation *station, THITBanWDHour *hit) : TVITBanItem(station, hit) {}
    THITBanWDHour *HITBanWDHour() const;
    void BuildSelf恒常() override;
    void ApplySelf() override;
    void ReBuild() override {}
    void DebuildMates() override {}

    TElem *ElemAfter = nullptr;
    int 课数Change = 0;
    TEVHaonao EV指定周日节预排Change;
    TEVHaonao EV指定日节不排Change;
    // Per run length 1..3: the course of a run that no longer starts here,
    // and of one that newly starts here.
    TLLLArray<TCourse *> 本真节连开头科减{};
    TLLLArray<TCourse *> 本真节连开头科加{};
    TEVGeneral EV指定时间不排节连Change;
};

// The move's lesson-kind block of one week-day: its illegal gaps.
class TVITBanWDQob final : public TVITBanItem {
public:
    TVITBanWDQob(TVITStation *station, THITBanWDQob *hit) : TVITBanItem(station, hit) {}
    THITBanWDQob *HITBanWDQob() const;
    void BuildSelf无常() override;
    void UnbuildSelf无常() override;
    void ApplySelf() override;
    int Calc非法空课数After() const;

    int 非法空课数Change = 0;
};

class TVITBanKex final : public TVITBanItem {
public:
    TVITBanKex(TVITStation *station, THITBanKex *hit, TArena &arena, int cells);
    THITBanKex *HITBanKex() const;
    void BuildSelf恒常() override;
    void BuildSelf无常() override;
    void UnbuildSelf无常() override;
    void ApplySelf() override;
    float Calc班级课性SRAfter() const;

    float *WADArray_KexValueChange; // [w * D + d]
    float KexValueChange = 0;
    float *周期影响波Change;         // [w * D + d]
    TEVHaonao EV周期影响均衡Change;
};

class TVITBanWD无间 final : public TVITBanItem {
public:
    TVITBanWD无间(TVITStation *station, THITBanWD无间 *hit) : TVITBanItem(station, hit) {}
    THITBanWD无间 *HITBanWD无间() const;
    void BuildSelf无常() override;
    void UnbuildSelf无常() override;
    void ApplySelf() override;
    TCourse *Calc前科After() const;
    TCourse *Calc后科After() const;

    TEVHaonao EV前后节互斥科目对Change;
    TEVGeneral EV科目前后节次不相邻Change;
};

class TVITBanCmx2WDKob final : public TVITBanItem {
public:
    TVITBanCmx2WDKob(TVITStation *station, THITBanCmx2WDKob *hit) : TVITBanItem(station, hit) {}
    THITBanCmx2WDKob *HITBanCmx2WDKob() const;
    void BuildSelf无常() override;
    void UnbuildSelf无常() override;
    void ApplySelf() override;

    TA12Array<int> 科1科2课数Change{};
    TEVHaonao EV科目半天不相容Change;
};

class TVITBanCmx3WDay final : public TVITBanItem {
public:
    TVITBanCmx3WDay(TVITStation *station, THITBanCmx3WDay *hit) : TVITBanItem(station, hit) {}
    THITBanCmx3WDay *HITBanCmx3WDay() const;
    void BuildSelf无常() override;
    void UnbuildSelf无常() override;
    void ApplySelf() override;

    TA12Array<int> 科1科2课数Change{};
    TEVHaonao EV科目一天不相容Change;
};

class TVITBanBist final : public TVITBanItem {
public:
    TVITBanBist(TVITStation *station, THITBanBist *hit) : TVITBanItem(station, hit) {}
    THITBanBist *HITBanBist() const;
    void BuildSelf无常() override;
    void UnbuildSelf无常() override;
    void ApplySelf() override;

    int 课数Change = 0;
    TEVHaonao EV班科时区分布Change;
};

class TVITBanBistl final : public TVITBanItem {
public:
    TVITBanBistl(TVITStation *station, THITBanBistl *hit) : TVITBanItem(station, hit) {}
    THITBanBistl *HITBanBistl() const;
    void BuildSelf无常() override;
    void UnbuildSelf无常() override;
    void ApplySelf() override;

    int 节连数Change = 0;
    TEVHaonao EV指定时间节连分布Change;
};

class TVITBan final : public TVITStation {
public:
    TVITBan(TVITO *root, TBan *ban);
    TBan *Entity() const { return Ban; }
    THITBan *HITBan() const;

    void PriACCUM(TParket *parket, TDHour *postime, const TPITBan &pit, int dr);
    void BuildSelf恒常() override;
    void BuildSelf无常() override;
    void UnbuildSelf无常() override;
    void IncParentEV() override;
    void DecParentEV() override;
    void ApplySelf() override;

    // Whether the class has a lesson at the cell after the move.
    bool CheckWDHour有课After(int w, int d, int h) const;
    float Calc班级课负SRAfter() const;
    TVITBanWDHour *FindVITWDHour(int w, int d, int h) const;

    TBan *Ban;
    TVITVec<TVITBanWDHour *> ArrayVITWDHours;
    TVITVec<TVITBanWDQob *> ArrayVITWDQobs;
    TVITVec<TVITBanKex *> ArrayVITKexs;
    TVITVec<TVITBanWD无间 *> ArrayVITWD无间s;
    TVITVec<TVITBanCmx2WDKob *> ArrayVITCmx2WDKobs;
    TVITVec<TVITBanCmx3WDay *> ArrayVITCmx3WDays;
    TVITVec<TVITBanBist *> ArrayVITBists;
    TVITVec<TVITBanBistl *> ArrayVITBistls;
    float *WADArray_课负Change; // [w * D + d]
    int 已排课数Change = 0;
    int 非法空课数Change = 0;
    float 课负Change = 0;
    float *课负周期影响波Change; // [w * D + d]

    TEVGeneral EV科目指定日节不排Change;
    TBistKindArray<TEVGeneral> EV班科时区分布Change{};
    TEVGeneral EV指定时间节连分布Change;
    TEVHaonao EV课素不得非法连堂Change;
    TEVHaonao EV课素课值周期影响均衡Change;
    TEVGeneral EV课素一天半天不多堂Change;
    TEVHaonao EV指定周日节预排Change;
    TEVGeneral EV指定日节不排Change;
    TEVGeneral EV指定时间不排节连Change;
    TEVHaonao EV非法空课尽量少Change;
    TKexArray<TEVHaonao> EV课性周期影响均衡Change{};
    TEVHaonao EV课负周期影响均衡Change;
    TEVHaonao EV前后节互斥科目对Change;
    TEVGeneral EV科目前后节次不相邻Change;
    TEVGeneral EV科目一天半天不相容Change;

protected:
    void BuildItems() override;
    void RebuildItems() override;
    void DebuildItems() override;
    void ApplyItems() override;

private:
    void AddParent(float sign);
};

} // namespace pk
