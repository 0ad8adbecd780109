/*
 * Declares the class station and its items for periods, lesson-kind blocks, course kinds, no-break
 * gaps, course pairs and requirements, each a THITItem tied to one THITBan. THITBan::PriACCUM adds
 * each placed lesson's counts into the cells and items. EVGet then has every item build its values
 * and add them into the station's EV fields and EVTotal, after which the station builds its own
 * and passes them all, weighted, to the root. Items read period state through Cell, so the cells
 * that PriACCUM fills feed the block, gap and run items. EVClear resets the derived values between
 * builds.
 */
#pragma once
#include "engine/above_model.h"

// Class stations: one class's timetable against the class rules; the
// class's elements add their values in from their own stations.

#include "engine/tree/hit.h"

#include <vector>

namespace pk {

class TWDHour;
class TWDQob;
class TWDJian;
class TWDKob;
class TWDay;
class TCmx;
class TBist;
class TBistl;
class TPITBan;

class THITBanWDHour final : public THITItem<THITBan> {
public:
    THITBanWDHour(THITStation *station, TWDHour *wdHour) : THITItem(station), WDHour(wdHour) {}
    void BuildSelf() override;
    void EVClear() override;
    void EVGet() override { BuildSelf(); }
    QString HITITLE() const override;
    // True when the run rule breaks here; yr R when 错 < 0, else Y.
    bool CheckEV指定时间不排节连YR(EType &yr) const;

    TWDHour *WDHour;
    // Set by PriACCUM to the element of the last lesson added at this period; the gap and no-break
    // items treat null as no lesson.
    TElem *Elem = nullptr;
    // How many lessons PriACCUM has added at this period; the closed-period rule is judged on it.
    int 课数 = 0;
    TEVHaonao EV指定周日节预排;
    TEVHaonao EV指定日节不排;
    // Indexed by run length 1 to 3: the course of a run that PriACCUM found starting at this
    // period, else null.
    TLLLArray<TCourse *> 本真节连开头科{};
    TEVGeneral EV指定时间不排节连;
};

class THITBanWDQob final : public THITItem<THITBan> {
public:
    THITBanWDQob(THITStation *station, TWDQob *wdQob) : THITItem(station), WDQob(wdQob) {}
    void BuildSelf() override;
    void EVClear() override { 非法空课数 = 0; }
    void EVGet() override { BuildSelf(); }
    QString HITITLE() const override;
    // The block's gaps that no lesson can fill legally any more.
    int Calc非法空课数() const;

    TWDQob *WDQob;
    int 非法空课数 = 0;
};

class THITBanKex final : public THITItem<THITBan> {
public:
    THITBanKex(THITStation *station, TKex kex);
    void BuildSelf() override;
    void EVClear() override;
    void EVGet() override { BuildSelf(); }
    QString HITITLE() const override;
    float Calc班级课性SR() const;

    TKex Kex;
    CalArray<float, 2> WADArray_KexValue;
    T周期影响波 周期影响波;
    float KexValue = 0;
    TEVHaonao EV周期影响均衡;
};

class THITBanWD无间 final : public THITItem<THITBan> {
public:
    THITBanWD无间(THITStation *station, TWDJian *wdJian) : THITItem(station), WDJian(wdJian) {}
    void BuildSelf() override;
    void EVClear() override;
    void EVGet() override { BuildSelf(); }
    QString HITITLE() const override;
    TCourse *Calc前科() const;
    TCourse *Calc后科() const;

    TWDJian *WDJian;
    TEVHaonao EV前后节互斥科目对;
    TEVGeneral EV科目前后节次不相邻;
};

class THITBanCmx2WDKob final : public THITItem<THITBan> {
public:
    THITBanCmx2WDKob(THITStation *station, TCmx *cmx, TWDKob *wdKob)
        : THITItem(station), Cmx2(cmx), WDKob(wdKob) {}
    void BuildSelf() override;
    void EVClear() override { EV科目半天不相容 = {}; }
    void EVGet() override { BuildSelf(); }
    QString HITITLE() const override;

    TCmx *Cmx2;
    TWDKob *WDKob;
    // Indexed by side, 1 or 2, as Get12OfCourse returns it; each side holds lesson counts for that
    // course of the pair.
    TA12Array<int> 科1科2课数{};
    TEVHaonao EV科目半天不相容;
};

class THITBanCmx3WDay final : public THITItem<THITBan> {
public:
    THITBanCmx3WDay(THITStation *station, TCmx *cmx, TWDay *wDay)
        : THITItem(station), Cmx3(cmx), WDay(wDay) {}
    void BuildSelf() override;
    void EVClear() override { EV科目一天不相容 = {}; }
    void EVGet() override { BuildSelf(); }
    QString HITITLE() const override;

    TCmx *Cmx3;
    TWDay *WDay;
    TA12Array<int> 科1科2课数{};
    TEVHaonao EV科目一天不相容;
};

class THITBanBist final : public THITItem<THITBan> {
public:
    THITBanBist(THITStation *station, TBist *bist) : THITItem(station), Bist(bist) {}
    void BuildSelf() override;
    void EVClear() override { EV班科时区分布 = {}; }
    void EVGet() override { BuildSelf(); }
    QString HITITLE() const override;
    float Calc相关课数SR() const { return 1.0f; }

    TBist *Bist;
    // Lessons of the requirement's courses that fall at the periods it names.
    int 课数 = 0;
    TEVHaonao EV班科时区分布;
};

class THITBanBistl final : public THITItem<THITBan> {
public:
    THITBanBistl(THITStation *station, TBistl *bistl) : THITItem(station), Bistl(bistl) {}
    void BuildSelf() override;
    void EVClear() override { EV指定时间节连分布 = {}; }
    void EVGet() override { BuildSelf(); }
    QString HITITLE() const override;
    float Calc相关课数SR() const { return 1.0f; }

    TBistl *Bistl;
    // Runs of the requirement's length whose head falls at the periods it names.
    int 节连数 = 0;
    TEVHaonao EV指定时间节连分布;
};

class THITBan final : public THITStation {
public:
    THITBan(THITO *root, TBan *ban);

    void BuildSelf() override;
    void EVClear() override;
    void EVGet() override;
    QString HITITLE() const override;
    void IncParentEV() override;

    void PriACCUM(TParket *piece, TDHour *postime, const TPITBan &pit);
    float Calc班级课负SR() const;
    // The weight of the class's values in the root.
    float Weight() const;

    // Returns null for a period with no cell, such as a non-working one, so callers must test the
    // result.
    THITBanWDHour *Cell(int w, int d, int h) const { return ArrayHITWDHours(w, d, h); }

    TBan *Ban;
    // [w][d][h]; null wherever the calendar marks the period as not working.
    CalArray<THITBanWDHour *, 3> ArrayHITWDHours;
    CalArray<THITBanWDQob *, 3> ArrayHITWDQobs; // [w][d][q]
    // Null for each kind that the class has no enabled amount of.
    TKexArray<THITBanKex *> ArrayHITKexs{};
    CalArray<THITBanWD无间 *, 3> ArrayHITWD无间s; // [w][d][j]
    std::vector<CalArray<THITBanCmx2WDKob *, 3>> ArrayHITCmx2WDKobs; // per pair [w][d][k]
    std::vector<CalArray<THITBanCmx3WDay *, 2>> ArrayHITCmx3WDays;   // per pair [w][d]
    std::vector<THITBanBist *> HITBists;
    std::vector<THITBanBistl *> HITBistls;
    CalArray<float, 2> WADArray_课负;
    T周期影响波 课负周期影响波;
    // Per lesson kind: lessons placed so far, and gaps summed from the block items of that kind.
    TQArray<int> 已排课数{};
    TQArray<int> 非法空课数{};
    // Sum of every placed lesson's 课负Enabled; it is the first argument to CalcSettledRatio.
    float 课负 = 0;

    TEVGeneral EV科目指定日节不排;
    TBistKindArray<TEVGeneral> EV班科时区分布{};
    TEVGeneral EV指定时间节连分布;
    TEVGeneral EV指定时间不排节连;
    TEVHaonao EV课素不得非法连堂;
    TEVHaonao EV课素课值周期影响均衡;
    TEVGeneral EV课素一天半天不多堂;
    TEVHaonao EV指定周日节预排;
    TEVGeneral EV指定日节不排;
    TQArray<TEVHaonao> EV非法空课尽量少{};
    TKexArray<TEVHaonao> EV课性周期影响均衡{};
    TEVHaonao EV课负周期影响均衡;
    TEVHaonao EV前后节互斥科目对;
    TEVGeneral EV科目前后节次不相邻;
    TEVGeneral EV科目一天半天不相容;

    THITBanBist *FindBist(const TBist *bist) const;
    THITBanBistl *FindBistl(const TBistl *bistl) const;
};

} // namespace pk
