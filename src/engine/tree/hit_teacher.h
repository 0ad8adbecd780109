#pragma once
#include "engine/above_model.h"

// Teacher stations: one teacher's timetable per period, per stretch without
// a break, per half-day and day, around the lunch and evening breaks, per
// time-range requirement and per teaching-progress group, and over the
// whole cycle. The teacher's elements add their values in from their own
// stations.

#include "engine/tree/hit.h"

#include <QVarLengthArray>

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace pk {

class TWDHour;
class TWDSegment;
class TWDKob;
class TWDay;
class TWDJian;
class TTist;
class TTeacherTPG;
class TPITTeacher;

class THITTeacherWDHour final : public THITItem<THITTeacher> {
public:
    THITTeacherWDHour(THITStation *station, TWDHour *wdHour) : THITItem(station), WDHour(wdHour) {}
    void BuildSelf() override;
    void EVClear() override;
    void EVGet() override { BuildSelf(); }
    QString HITITLE() const override;

    TWDHour *WDHour;
    // The elements of the teacher's lessons here, repeats kept.
    QVarLengthArray<TElem *, 2> Elems;
    int 课数 = 0;
    TEVHaonao EV单时课数禁超一;
    TEVHaonao EV指定周日节预排;
    TEVHaonao EV指定日节不排;
};

class THITTeacherWDSegment final : public THITItem<THITTeacher> {
public:
    THITTeacherWDSegment(THITStation *station, TWDSegment *wdSegment, int noh, TArena &arena);
    void BuildSelf() override;
    void EVClear() override;
    void EVGet() override { BuildSelf(); }
    QString HITITLE() const override;
    // The lengths of the maximal runs of periods with lessons.
    std::vector<int> GetTrips() const;
    std::span<int> Counts() const { return {ArrayHours_课数, std::size_t(NOH)}; }

    TWDSegment *WDSegment;
    int NOH;
    // Lessons per period of the segment.
    int *ArrayHours_课数;
    int 趟数 = 0;
    TEVHaonao EV单趟课数上限;
    TEVHaonao EV区间不多趟;
};

class THITTeacherWDKob final : public THITItem<THITTeacher> {
public:
    THITTeacherWDKob(THITStation *station, TWDKob *wdKob, int xiaos, TArena &arena);
    void BuildSelf() override;
    void EVClear() override;
    void EVGet() override { BuildSelf(); }
    QString HITITLE() const override;
    std::span<int> Campuses() const { return {Array校区课数s, std::size_t(XiaoCount)}; }

    TWDKob *WDKob;
    int 课数当作 = 0;
    int 口有课标记当作 = 0;
    int XiaoCount;
    int *Array校区课数s;
    TEVHaonao EV单口课数上限;
    TEVHaonao EV避免多校区;
};

class THITTeacherWDay final : public THITItem<THITTeacher> {
public:
    THITTeacherWDay(THITStation *station, TWDay *wDay, int groups, int xiaos, int hours, TArena &arena);
    void BuildSelf() override;
    void EVClear() override;
    void EVGet() override { BuildSelf(); }
    QString HITITLE() const override;
    int Calc上半天课数当作() const;
    int Calc下半天课数当作() const;
    std::span<int> Groups() const { return {强备课各组正课数, std::size_t(GroupCount)}; }
    std::span<int> Campuses() const { return {Array校区课数s, std::size_t(XiaoCount)}; }
    std::span<int> Hours() const { return {HArray课数, std::size_t(HourCount)}; }

    TWDay *WDay;
    int 课数当作 = 0;
    int 日有课标记当作 = 0;
    int GroupCount, XiaoCount, HourCount;
    // Regular lessons per strong subject group of the teacher.
    int *强备课各组正课数;
    int *Array校区课数s;
    int *HArray课数;
    TEVHaonao EV单日课数上限;
    TEVHaonao EV一天不多口;
    TEVHaonao EV一天不多强备课组;
    TEVHaonao EV避免多校区;
    TEVHaonao EV一天之内课时跨度上限;
};

class THITTeacherWD饭从容 final : public THITItem<THITTeacher> {
public:
    THITTeacherWD饭从容(THITStation *station, TWDJian *wdJian, TJianKind kind)
        : THITItem(station), WDJian(wdJian), Kind(kind) {}
    void BuildSelf() override;
    void EVClear() override { EV饭从容 = {}; }
    void EVGet() override { BuildSelf(); }
    QString HITITLE() const override;
    int Calc前课数() const;
    int Calc后课数() const;

    TWDJian *WDJian;
    TJianKind Kind;
    TEVHaonao EV饭从容;
};

class THITTeacherTist final : public THITItem<THITTeacher> {
public:
    THITTeacherTist(THITStation *station, TTist *tist) : THITItem(station), Tist(tist) {}
    void BuildSelf() override;
    void EVClear() override { EV指定时间课数分布 = {}; }
    void EVGet() override { BuildSelf(); }
    QString HITITLE() const override;
    float Calc相关课数SR() const { return 1.0f; }

    TTist *Tist;
    int 课数 = 0;
    TEVHaonao EV指定时间课数分布;
};

class THITTeacherTPG final : public THITItem<THITTeacher> {
public:
    THITTeacherTPG(THITStation *station, TTeacherTPG *tpg);
    void BuildSelf() override;
    void EVClear() override;
    void EVGet() override { BuildSelf(); }
    QString HITITLE() const override;
    // Every regular lesson of the group is placed.
    bool Calc排完态() const;
    int Calc进度积数累计差值() const;
    CalArray<int, 3> Calc各天各头路数() const;
    // The same over other run data: lane i's run covering (w, d, h), or
    // starting there, as a length (0 for none). The what-if layer passes
    // the runs a move would leave.
    using TLaneRuns = std::function<int(std::size_t lane, int w, int d, int h)>;
    int Calc进度积数累计差值(const TLaneRuns &runAt) const;
    CalArray<int, 3> Calc各天各头路数(const TLaneRuns &startAt) const;

    TTeacherTPG *TeacherTPG;
    // The element stations of the group's lanes, in the group's order.
    std::vector<THITElem *> Lanes;
    int 课数 = 0;
    TEVHaonao EV正课进度对齐;
    TEVHaonao EV同组正课一天不多头;
};

class THITTeacher final : public THITStation {
public:
    THITTeacher(THITO *root, TTeacher *teacher);

    void BuildSelf() override;
    void EVClear() override;
    void EVGet() override;
    QString HITITLE() const override;
    void IncParentEV() override;

    void PriACCUM(TParket *piece, TDHour *postime, const TPITTeacher &pit);
    float CalcSR_课数当作() const;
    float Weight() const;
    std::vector<int> Get各有课口课数序列当作() const;
    std::vector<int> Get各有课日课数序列当作() const;
    CalArray<int, 2> Calc各日课数当作序列() const;
    bool 多校区() const;
    THITTeacherTPG *FindTPG(const TTeacherTPG *tpg) const;
    THITTeacherTist *FindTist(const TTist *tist) const;

    THITTeacherWDHour *Cell(int w, int d, int h) const { return ArrayHITWDHours(w, d, h); }

    TTeacher *Teacher;
    CalArray<THITTeacherWDHour *, 3> ArrayHITWDHours;
    CalArray<THITTeacherWDSegment *, 3> ArrayHITWDSegments; // [w][d][segment]
    CalArray<THITTeacherWDKob *, 3> ArrayHITWDKobs;         // [w][d][k]
    CalArray<THITTeacherWDay *, 2> ArrayHITWDays;
    std::vector<THITTeacherTPG *> HITTPGs;
    T午晚间Array<CalArray<THITTeacherWD饭从容 *, 2>> ArrayHIT饭从容s;
    std::vector<THITTeacherTist *> HITTists;
    int 课数 = 0;
    int 课数当作 = 0;
    int 同嫌时间课数 = 0;
    int 趟数 = 0;
    int 有课口数当作 = 0;
    int 有课日数当作 = 0;
    T周期影响波 日有课标记当作周期影响波;

    TEVGeneral EV科目指定日节不排;
    TEVGeneral EV指定时间课数分布;
    TEVHaonao EV课素不得非法连堂;
    TEVHaonao EV课素课值周期影响均衡;
    TEVGeneral EV课素一天半天不多堂;
    TEVHaonao EV指定周日节预排;
    TEVGeneral EV指定日节不排;
    TEVHaonao EV同嫌课量上限;
    TEVHaonao EV单时课数禁超一;
    TEVGeneral EV单趟课数上限;
    TEVHaonao EV区间不多趟;
    TEVGeneral EV单口课数上限;
    TEVHaonao EV单日课数上限;
    TEVHaonao EV正课进度对齐;
    TEVHaonao EV同组正课一天不多头;
    TEVHaonao EV趟数尽量少;
    TEVHaonao EV有课日数多少;
    TEVHaonao EV有课日课数尽量均衡;
    TEVHaonao EV有课日聚散;
    TEVHaonao EV一天不多口;
    T午晚间Array<TEVHaonao> EV饭从容{};
    TEVHaonao EV一天不多强备课组;
    TEVHaonao EV一天半天不多校;
    TEVHaonao EV一天之内课时跨度上限;
    TEVHaonao EV周末周首不都有课;
    TEVHaonao EV有课口数多少;
    TEVHaonao EV主科所教各班连上;
};

} // namespace pk
