// Rule verdicts and violation lists over the evaluation tree.

#include "engine/tree/verdicts.h"

#include "core/calendar.h"
#include "core/fault.h"
#include "engine/tree/hit_ban.h"
#include "engine/tree/hit_elem.h"
#include "engine/tree/hit_small.h"
#include "engine/tree/hit_teacher.h"
#include "model/entities/ban.h"
#include "model/entities/course.h"
#include "model/entities/coursub.h"
#include "model/entities/exclusions.h"
#include "model/entities/res.h"
#include "model/entities/teacher.h"
#include "model/inst.h"
#include "model/plan/elem.h"
#include "model/requirements/requirements.h"
#include "model/tables/warning_table.h"

#include <iterator>

namespace pk {

namespace {

using Items = TArrayEx<std::pair<THITEM *, EType>>;

// The accumulator of a rule whose level follows the settings.
const TEVGeneral *generalOf(const THITOAccums &a, int rule, int part)
{
    // Rules 6, 7, 9, 11 to 14, 17, 21, 26, 27, 30 and 37 are not listed and give nullptr. The
    // callers then try haonaoOf or, for #11, its per-lesson-kind array.
    switch (rule) {
    case 1: return &a.EV科目单时班数上限;
    case 2: return &a.EV科目指定日节不排;
    case 3: return &a.EV班级指定时间不排节连;
    // For #4, part 0 to 2 indexes the accumulators by TBistKind. Any other part gives nullptr.
    // HITVerdict then raises, HITO孬值 and Accums错值 give 0, and AccumsTrend gives false.
    case 4: return part >= 0 && part < 3 ? &a.EV班科时区分布[TBistKind(part)] : nullptr;
    case 5: return &a.EV班级指定时间节连分布;
    case 8: return &a.EV课素一天半天不多堂;
    case 10: return &a.EV班级指定日节不排;
    case 15: return &a.EV班级科目前后节次不相邻;
    case 16: return &a.EV班级科目一天半天不相容;
    case 18: return &a.EV教师指定日节不排;
    case 19: return &a.EV教师指定时间课数分布;
    case 20: return &a.EV教师同嫌课量上限;
    case 22: return &a.EV教师单趟课数上限;
    case 23: return &a.EV教师区间不多趟;
    case 24: return &a.EV教师单口课数上限;
    case 25: return &a.EV教师单日课数上限;
    case 28: return &a.EV教师有课口数多少;
    case 29: return &a.EV教师有课日数多少;
    case 31: return &a.EV教师一天不多口;
    // For #32, part 0 is the midday accumulator and part 1 the evening one. On the verdict and
    // item paths, partCheck has already rejected any other part.
    case 32: return part == 0 ? &a.EV教师饭从容[TJianKind::jk午间] : part == 1 ? &a.EV教师饭从容[TJianKind::jk晚间] : nullptr;
    case 33: return &a.EV教师一天不多强备课组;
    case 34: return &a.EV教师一天半天不多校;
    case 35: return &a.EV教师一天之内课时跨度上限;
    case 36: return &a.EV教师周末周首不都有课;
    case 38: return &a.EV资源指定日节不排;
    case 39: return &a.EV资源单时用量不超限;
    case 40: return &a.EV教师指定日节互斥;
    default: return nullptr;
    }
}

// The accumulator of a rule with a fixed level (not #11, which has one per
// lesson kind).
const TEVHaonao *haonaoOf(const THITOAccums &a, int rule, int part)
{
    // The rules here are exactly those of FixedLevelOf except #11. Each has a single 孬 sum whose
    // level FixedLevelOf gives. Together with generalOf, this covers every rule from 1 to 40
    // except #11.
    switch (rule) {
    case 6: return &a.EV课素不得非法连堂;
    case 7: return &a.EV课素课值周期影响均衡;
    case 9: return &a.EV班级指定周日节预排;
    // #12 is parted by lesson kind: part 0 to 3 indexes TKex, and any other part yields nullptr.
    case 12: return part >= 0 && part < 4 ? &a.EV班级课性周期影响均衡[TKex(part)] : nullptr;
    case 13: return &a.EV班级课负周期影响均衡;
    case 14: return &a.EV班级前后节互斥科目对;
    case 17: return &a.EV教师指定周日节预排;
    case 21: return &a.EV教师单时课数禁超一;
    case 26: return &a.EV教师正课进度对齐;
    case 27: return &a.EV教师同组正课一天不多头;
    case 30: return &a.EV教师有课日课数尽量均衡;
    case 37: return &a.EV教师主科所教各班连上;
    default: return nullptr;
    }
}

TEBrief briefOf(double 矬, double 错)
{
    // Worked case: a 矬 sum below zero with a 错 sum at zero gives eqbOnly矬, and both below zero
    // give eqbBoth矬错. The tests go through EVBelow0, so a sum within tolerance of zero counts as
    // unbroken.
    const bool y = EVBelow0(矬), r = EVBelow0(错);
    return y && r ? TEBrief::eqbBoth矬错 : y ? TEBrief::eqbOnly矬 : r ? TEBrief::eqbOnly错 : TEBrief::eqbOK;
}

// A fixed-level value breaks its rule only when its 孬 sum is below zero.
bool breaks(const TEVHaonao &v) { return EVBelow0(v.孬); }
// A settings-level value breaks when either its 矬 sum or its 错 sum is below zero.
bool breaksYR(const TEVGeneral &v) { return EVBelow0(v.矬) || EVBelow0(v.错); }

void partCheck(int rule, int part, const char *where)
{
    // Only #32 is range-checked here. #4 and #12 are checked by the accumulator lookups and the
    // #12 walker.
    if (rule == 32 && part != 0 && part != 1)
        raise(where);
}

// What a walker reads and where it lists the items that break its rule.
struct TWalk {
    // This is the tree whose stations and per-cell values the walkers scan.
    const THITO &o;
    // Only the walkers of the parted rules #4, #12 and #32 read this.
    int part;
    // Walkers only append, so items already in the list stay ahead of the new ones.
    Items &items;
    // walkRule takes this from the current task. It is read by working() and by the #32 walker.
    const TCalen *calen;

    // Tells whether day d, period h is a working period. addWorkingCells uses it so cells of
    // non-working periods are never listed.
    bool working(int d, int h) const { return calen->ArrayDHours()(d, h)->Work(); }
    void add(THITEM *item, EType e) const { items.Append(std::pair<THITEM *, EType>(item, e)); }
};

// The walks, each in the nesting its rule lists.
template <typename F>
void forDHW(const THITO &o, F &&f)
{
    // The week index varies fastest, so the weeks of one day and period sit next to each other in
    // the list. f still receives (w, d, h).
    for (int d = 0; d < o.ND; ++d)
        for (int h = 0; h < o.NH; ++h)
            for (int w = 0; w < o.NW; ++w)
                f(w, d, h);
}

template <typename F>
void forWDH(const THITO &o, F &&f)
{
    // This is the week-first order in which #21 lists teacher cells.
    for (int w = 0; w < o.NW; ++w)
        for (int d = 0; d < o.ND; ++d)
            for (int h = 0; h < o.NH; ++h)
                f(w, d, h);
}

// A station's working cells, day by period by week, that test(cell, d, h,
// level) finds breaking the rule, at the level it sets.
template <typename Station, typename Test>
void addWorkingCells(const TWalk &k, const Station *s, const Test &test)
{
    forDHW(k.o, [&](int w, int d, int h) {
        // yr is reset to G for each cell, and the test overwrites it with the level the cell is
        // listed at.
        EType yr = EType::G;
        auto *c = s->ArrayHITWDHours(w, d, h);
        // The cell pointer may be null, and such a place is skipped.
        if (c && k.working(d, h) && test(c, d, h, yr))
            k.add(c, yr);
    });
}

// The working cells of every station whose gate is on that break the rule,
// at the gate's level.
template <typename Stations, typename GateOf, typename Item>
void addGatedCells(const TWalk &k, const Stations &stations, const GateOf &gateOf, TEVHaonao Item::*value)
{
    for (auto *s : stations) {
        const TRuleGate &rg = gateOf(s);
        // A station whose gate is off adds nothing, even when its cells hold broken values.
        if (rg.Enabled())
            addWorkingCells(k, s, [&](const Item *c, int, int, EType &yr) {
                // Every broken cell of the station is listed at the gate's one level.
                yr = rg.Level;
                return breaks(c->*value);
            });
    }
}

// Cells of a not-scheduled table (class, teacher or room) whose value breaks
// the rule, each at the level its table gives the cell.
template <typename Stations, typename TableOf>
void addNotScheduled(const TWalk &k, const Stations &stations, const TableOf &tableOf)
{
    // A station with no table is skipped.
    for (auto *s : stations)
        if (const TRG日节警戒表 *table = tableOf(s))
            addWorkingCells(k, s, [&](const auto *c, int d, int h, EType &yr) {
                // CheckDH must pass for (d, h), and it sets the cell's level. Only then is the
                // cell's value tested.
                return table->CheckDH(d, h, yr) && breaks(c->EV指定日节不排);
            });
}

// Pre-scheduled cells (class or teacher) left unmet.
template <typename Stations>
void addPreScheduled(const TWalk &k, const Stations &stations)
{
    // The station's own total is tested first, so a station with no shortfall is never scanned.
    // Each unmet cell is listed at R, the fixed level of #9 and #17.
    for (auto *s : stations)
        if (breaks(s->EV指定周日节预排))
            for (auto *c : s->ArrayHITWDHours)
                if (c && breaks(c->EV指定周日节预排))
                    k.add(c, EType::R);
}

// The items of a list, in its order and empty places skipped, whose value
// breaks the rule, each at the level levelOf gives it.
template <typename List, typename Item, typename LevelOf>
void addBreakingAt(const TWalk &k, const List &list, TEVHaonao Item::*value, const LevelOf &levelOf)
{
    // The level is computed per item, so items of one station can carry different levels.
    for (Item *it : list)
        if (it && breaks(it->*value))
            k.add(it, levelOf(it));
}

// The same, all at one level.
template <typename List, typename Item>
void addBreaking(const TWalk &k, const List &list, TEVHaonao Item::*value, EType level)
{
    addBreakingAt(k, list, value, [level](const Item *) { return level; });
}

// The stations whose own value breaks the rule, all at one level.
template <typename Stations, typename Station>
void addStations(const TWalk &k, const Stations &stations, TEVHaonao Station::*value, EType level)
{
    // Here the station itself is the listed item, and no gate is consulted.
    for (Station *s : stations)
        if (breaks(s->*value))
            k.add(s, level);
}

// A gate with a half-day (口) or day (日) mode: the half-day or day items
// whose value breaks the rule, at the gate's level.
template <typename Kobs, typename Kob, typename Days, typename Day>
void addByMode(const TWalk &k, const TRuleGate &rg, const Kobs &kobs, TEVHaonao Kob::*kobValue, const Days &days,
               TEVHaonao Day::*dayValue)
{
    // Any other mode adds nothing, even when the rule is broken.
    if (rg.Mode == u'口')
        addBreaking(k, kobs, kobValue, rg.Level);
    else if (rg.Mode == u'日')
        addBreaking(k, days, dayValue, rg.Level);
}

// The teachers whose gate is on: their day items that break the rule, at
// the gate's level.
void addTeacherDays(const TWalk &k, TRuleGate TTeacher::*gate, TEVHaonao THITTeacherWDay::*value)
{
    for (THITTeacher *s : k.o.HITTeachers) {
        // The gate is read from the teacher entity through the member pointer, while the day items
        // come from the tree's teacher.
        const TRuleGate &rg = s->Teacher->*gate;
        if (rg.Enabled())
            addBreaking(k, s->ArrayHITWDays, value, rg.Level);
    }
}

// A class's no-break items, by break, day and week.
template <typename F>
void forNoBreaks(const TWalk &k, const THITBan *s, F &&f)
{
    // J is the third extent of the (w, d, j) array. An empty array gives J = 0, and then nothing
    // is visited.
    const int J = s->ArrayHITWD无间s.isEmpty() ? 0 : s->ArrayHITWD无间s.dim(2);
    for (int j = 0; j < J; ++j)
        for (int d = 0; d < k.o.ND; ++d)
            for (int w = 0; w < k.o.NW; ++w)
                if (THITBanWD无间 *it = s->ArrayHITWD无间s(w, d, j))
                    f(it);
}

// ---- one walker per rule

void walk科目单时班数上限(const TWalk &k)
{
    // This is #1: a course counts only when its 单时班数上限 gate is on. Its broken working hour cells
    // are listed at the gate's level.
    addGatedCells(k, k.o.HITCourses, [](const THITCourse *s) -> const TRuleGate & { return s->Course->FRG单时班数上限; },
                  &THITCourseWDHour::EV单时班数上限);
}

void walk科目指定日节不排(const TWalk &k)
{
    // An element whose coursub is missing or has no not-scheduled table is skipped. That table's
    // CheckDH sets each cell's level.
    for (THITElem *s : k.o.HITElems) {
        const TCoursub *sub = s->Elem->FCoursub;
        if (sub && sub->FRG不排表)
            addWorkingCells(k, s, [&](const THITElemWDHour *c, int d, int h, EType &yr) {
                return sub->FRG不排表->CheckDH(d, h, yr) && breaks(c->EV科目指定日节不排);
            });
    }
}

void walk班级指定时间不排节连(const TWalk &k)
{
    // Only classes whose total breaks on either sum are scanned. Each cell then picks its own
    // level through CheckEV指定时间不排节连YR.
    for (THITBan *s : k.o.HITBans)
        if (breaksYR(s->EV指定时间不排节连))
            addWorkingCells(k, s, [](const THITBanWDHour *c, int, int, EType &yr) {
                return c->CheckEV指定时间不排节连YR(yr);
            });
}

void walk班科时区分布(const TWalk &k)
{
    for (THITBan *s : k.o.HITBans)
        for (THITBanBist *b : s->HITBists)
            if (int(b->Bist->FBistKind) == k.part && breaks(b->EV班科时区分布))
                k.add(b, b->Bist->FRG.Level);
}

void walk班级指定时间节连分布(const TWalk &k)
{
    // There is no class-level prefilter: each broken bistl is listed at its own gate's level.
    for (THITBan *s : k.o.HITBans)
        addBreakingAt(k, s->HITBistls, &THITBanBistl::EV指定时间节连分布,
                      [](const THITBanBistl *b) { return b->Bistl->FRG.Level; });
}

void walk课素不得非法连堂(const TWalk &k)
{
    // Segments are scanned only for an element whose own total breaks, and all of them are listed
    // at R.
    for (THITElem *s : k.o.HITElems)
        if (breaks(s->EV不得非法连堂))
            addBreaking(k, s->ArrayHITWDSegmentas, &THITElemWDSegmenta::EV不得非法连堂, EType::R);
}

void walk课素课值周期影响均衡(const TWalk &k)
{
    // For #7, the element itself is listed at Y.
    addStations(k, k.o.HITElems, &THITElem::EV课值周期影响均衡, EType::Y);
}

void walk课素一天半天不多堂(const TWalk &k)
{
    for (THITElem *s : k.o.HITElems) {
        const TRuleGate &rg = s->Elem->FRG一天半天不多堂;
        // Both the gate and the element's total must fire. The gate's mode then picks half-day or
        // day items.
        if (rg.Enabled() && breaks(s->EV一天半天不多堂))
            addByMode(k, rg, s->ArrayHITWDKobs, &THITElemWDKob::EV不多堂, s->ArrayHITWDays, &THITElemWDay::EV不多堂);
    }
}

void walk班级指定周日节预排(const TWalk &k) { addPreScheduled(k, k.o.HITBans); }

void walk班级指定日节不排(const TWalk &k)
{
    // The class's not-scheduled table sets each cell's level.
    addNotScheduled(k, k.o.HITBans, [](const THITBan *s) { return s->Ban->FRG不排表.get(); });
}

void walk班级非法空课尽量少(const TWalk &k)
{
    // A class is listed once, at Y, when any one of its 正, 早 and 晚 sums breaks. These are the same
    // kinds HITVerdict reads from the root.
    for (THITBan *s : k.o.HITBans)
        if (breaks(s->EV非法空课尽量少[QType::正]) || breaks(s->EV非法空课尽量少[QType::早]) ||
            breaks(s->EV非法空课尽量少[QType::晚]))
            k.add(s, EType::Y);
}

void walk班级课性周期影响均衡(const TWalk &k)
{
    // A part outside 0 to 3 lists nothing, matching haonaoOf, which has no accumulator for it.
    if (k.part < 0 || k.part > 3)
        return;
    for (THITBan *s : k.o.HITBans)
        if (s->Ban->FKexArray_QQPEnabled[TKex(k.part)] != 0)
            if (THITBanKex *it = s->ArrayHITKexs[TKex(k.part)]; it && breaks(it->EV周期影响均衡))
                k.add(it, EType::Y);
}

void walk班级课负周期影响均衡(const TWalk &k)
{
    // For #13, the class itself is listed at Y.
    addStations(k, k.o.HITBans, &THITBan::EV课负周期影响均衡, EType::Y);
}

void walk班级前后节互斥科目对(const TWalk &k)
{
    // For #14, every no-break item of every class is tested, with no class-level prefilter.
    for (THITBan *s : k.o.HITBans)
        forNoBreaks(k, s, [&](THITBanWD无间 *it) {
            if (breaks(it->EV前后节互斥科目对))
                k.add(it, EType::Y);
        });
}

void walk班级科目前后节次不相邻(const TWalk &k)
{
    for (THITBan *s : k.o.HITBans)
        if (!s->Ban->FCmx1s.isEmpty())
            forNoBreaks(k, s, [&](THITBanWD无间 *it) {
                // One no-break item is listed twice, once at Y and once at R, when both of its
                // sums break.
                if (EVBelow0(it->EV科目前后节次不相邻.矬))
                    k.add(it, EType::Y);
                if (EVBelow0(it->EV科目前后节次不相邻.错))
                    k.add(it, EType::R);
            });
}

void walk班级科目一天半天不相容(const TWalk &k)
{
    const THITO &o = k.o;
    for (THITBan *s : o.HITBans) {
        // A class is scanned only when it has FCmx23s entries and its total breaks on either sum.
        if (s->Ban->FCmx23s.isEmpty() || !breaksYR(s->EV科目一天半天不相容))
            continue;
        // Each pair has its own (w, d, kob) array, visited day first, then half-day kind, then
        // week. The items are listed at their own pair's level, and every half-day item comes
        // before any day item.
        for (const auto &pair : s->ArrayHITCmx2WDKobs)
            for (int d = 0; d < o.ND; ++d)
                for (KType kob : AllKTypes)
                    for (int w = 0; w < o.NW; ++w)
                        if (THITBanCmx2WDKob *it = pair(w, d, int(kob)); it && breaks(it->EV科目半天不相容))
                            k.add(it, it->Cmx2->FRG.Level);
        // The day items follow, at each pair's level.
        for (const auto &pair : s->ArrayHITCmx3WDays)
            for (int d = 0; d < o.ND; ++d)
                for (int w = 0; w < o.NW; ++w)
                    if (THITBanCmx3WDay *it = pair(w, d); it && breaks(it->EV科目一天不相容))
                        k.add(it, it->Cmx3->FRG.Level);
    }
}

// For #17, teacher pre-scheduled cells are listed at R, as for classes.
void walk教师指定周日节预排(const TWalk &k) { addPreScheduled(k, k.o.HITTeachers); }

void walk教师指定日节不排(const TWalk &k)
{
    // The teacher's not-scheduled table sets each cell's level.
    addNotScheduled(k, k.o.HITTeachers, [](const THITTeacher *s) { return s->Teacher->FRG不排表.get(); });
}

void walk教师指定时间课数分布(const TWalk &k)
{
    // Each tist is listed at its own gate's level.
    for (THITTeacher *s : k.o.HITTeachers)
        addBreakingAt(k, s->HITTists, &THITTeacherTist::EV指定时间课数分布,
                      [](const THITTeacherTist *t) { return t->Tist->FRG.Level; });
}

void walk教师同嫌课量上限(const TWalk &k)
{
    // For #20, the teacher itself is listed at Y.
    addStations(k, k.o.HITTeachers, &THITTeacher::EV同嫌课量上限, EType::Y);
}

void walk教师单时课数禁超一(const TWalk &k)
{
    // Every teacher's cells are tested over every week, day and period, with no gate or total
    // prefilter, and each broken one is listed at R.
    for (THITTeacher *s : k.o.HITTeachers)
        forWDH(k.o, [&](int w, int d, int h) {
            THITTeacherWDHour *c = s->Cell(w, d, h);
            if (c && breaks(c->EV单时课数禁超一))
                k.add(c, EType::R);
        });
}

void walk教师单趟课数上限(const TWalk &k)
{
    // The teacher's total prefilters. Each segment's level is then taken from the teacher's gate
    // array, indexed by the K of the segment's half-day.
    for (THITTeacher *s : k.o.HITTeachers)
        if (breaksYR(s->EV单趟课数上限))
            addBreakingAt(k, s->ArrayHITWDSegments, &THITTeacherWDSegment::EV单趟课数上限,
                          [s](const THITTeacherWDSegment *it) {
                              return s->Teacher->FRG单趟课数上限[it->WDSegment->Segment->Kob->K].Level;
                          });
}

void walk教师区间不多趟(const TWalk &k)
{
    // The teacher's total alone decides whether its segments are scanned. All of them share the
    // level of the teacher's 区间不多趟 gate.
    for (THITTeacher *s : k.o.HITTeachers)
        if (breaks(s->EV区间不多趟))
            addBreaking(k, s->ArrayHITWDSegments, &THITTeacherWDSegment::EV区间不多趟, s->Teacher->FRG区间不多趟.Level);
}

void walk教师单口课数上限(const TWalk &k)
{
    // As for #22, except that the level comes from the K of each half-day item's own half-day.
    for (THITTeacher *s : k.o.HITTeachers)
        if (breaksYR(s->EV单口课数上限))
            addBreakingAt(k, s->ArrayHITWDKobs, &THITTeacherWDKob::EV单口课数上限, [s](const THITTeacherWDKob *it) {
                return s->Teacher->FRG单口课数上限[it->WDKob->Kob->K].Level;
            });
}

void walk教师单日课数上限(const TWalk &k)
{
    for (THITTeacher *s : k.o.HITTeachers) {
        const TRuleGate &rg = s->Teacher->FRG单日课数上限;
        // Both the gate and the teacher's total must fire. Day items then go day first, week
        // inner, all at the gate's level.
        if (!rg.Enabled() || !breaks(s->EV单日课数上限))
            continue;
        for (int d = 0; d < k.o.ND; ++d)
            for (int w = 0; w < k.o.NW; ++w)
                if (THITTeacherWDay *it = s->ArrayHITWDays(w, d); it && breaks(it->EV单日课数上限))
                    k.add(it, rg.Level);
    }
}

void walk教师正课进度对齐(const TWalk &k)
{
    // For #26, every teacher's TPG items whose value breaks are listed at R.
    for (THITTeacher *s : k.o.HITTeachers)
        addBreaking(k, s->HITTPGs, &THITTeacherTPG::EV正课进度对齐, EType::R);
}

void walk教师同组正课一天不多头(const TWalk &k)
{
    // This is the same scan as #26, reading the 同组正课一天不多头 value instead.
    for (THITTeacher *s : k.o.HITTeachers)
        addBreaking(k, s->HITTPGs, &THITTeacherTPG::EV同组正课一天不多头, EType::R);
}

void walk教师有课口数多少(const TWalk &k)
{
    // The teacher itself is listed when its total breaks, at its gate's level.
    for (THITTeacher *s : k.o.HITTeachers)
        if (breaks(s->EV有课口数多少))
            k.add(s, s->Teacher->FRG有课口数多少.Level);
}

void walk教师有课日数多少(const TWalk &k)
{
    // As for #28, with the day-count value and gate.
    for (THITTeacher *s : k.o.HITTeachers)
        if (breaks(s->EV有课日数多少))
            k.add(s, s->Teacher->FRG有课日数多少.Level);
}

void walk教师有课日课数尽量均衡(const TWalk &k)
{
    // For #30, the teacher itself is listed at Y.
    addStations(k, k.o.HITTeachers, &THITTeacher::EV有课日课数尽量均衡, EType::Y);
}

void walk教师一天不多口(const TWalk &k)
{
    // Teachers with the gate on list their broken day items at the gate's level.
    addTeacherDays(k, &TTeacher::FRG一天不多口, &THITTeacherWDay::EV一天不多口);
}

void walk教师饭从容(const TWalk &k)
{
    // Part 0 selects midday and any other part evening. HITNaoItems' partCheck has already limited
    // the part to 0 or 1.
    const TJianKind kind = k.part == 0 ? TJianKind::jk午间 : TJianKind::jk晚间;
    // Nothing is listed when this part is off in the rule settings. For part 1, nothing is listed
    // either when the calendar's SType::N entry is not checked.
    if (!k.o.Rules().OnP[32][k.part] || (k.part == 1 && !k.calen->SArray_Checked()[SType::N]))
        return;
    for (THITTeacher *s : k.o.HITTeachers) {
        const TRuleGate &rg = s->Teacher->FRG饭从容[kind];
        const auto &breaksAt = s->ArrayHIT饭从容s[kind];
        // A teacher whose gate is off, or who has no per-day items of this kind, is skipped.
        if (!rg.Enabled() || breaksAt.isEmpty())
            continue;
        for (int d = 0; d < k.o.ND; ++d)
            for (int w = 0; w < k.o.NW; ++w)
                if (THITTeacherWD饭从容 *it = breaksAt(w, d); it && breaks(it->EV饭从容))
                    k.add(it, rg.Level);
    }
}

void walk教师一天不多强备课组(const TWalk &k)
{
    // This is the same gated day walk, reading the 一天不多强备课组 value.
    addTeacherDays(k, &TTeacher::FRG一天不多强备课组, &THITTeacherWDay::EV一天不多强备课组);
}

void walk教师一天半天不多校(const TWalk &k)
{
    for (THITTeacher *s : k.o.HITTeachers) {
        const TRuleGate &rg = s->Teacher->FRG一天半天不多校;
        // As with #8, the gate and the teacher's total must both fire, and the gate's mode picks
        // half-day or day items.
        if (rg.Enabled() && breaks(s->EV一天半天不多校))
            addByMode(k, rg, s->ArrayHITWDKobs, &THITTeacherWDKob::EV避免多校区, s->ArrayHITWDays,
                      &THITTeacherWDay::EV避免多校区);
    }
}

void walk教师一天之内课时跨度上限(const TWalk &k)
{
    // This is the same gated day walk, reading the 一天之内课时跨度上限 value.
    addTeacherDays(k, &TTeacher::FRG一天之内课时跨度上限, &THITTeacherWDay::EV一天之内课时跨度上限);
}

void walk教师周末周首不都有课(const TWalk &k)
{
    // The teacher is listed itself, at its gate's level, only when the gate is on and its total
    // breaks.
    for (THITTeacher *s : k.o.HITTeachers)
        if (s->Teacher->FRG周末周首不都有课.Enabled() && breaks(s->EV周末周首不都有课))
            k.add(s, s->Teacher->FRG周末周首不都有课.Level);
}

// The tree never fills this rule's values.
void walk教师主科所教各班连上(const TWalk &) {}

void walk资源指定日节不排(const TWalk &k)
{
    // The resource's not-scheduled table sets each cell's level.
    addNotScheduled(k, k.o.HITReses, [](const THITRes *s) { return s->Res->FRG不排表.get(); });
}

void walk资源单时用量不超限(const TWalk &k)
{
    // The resource's 容量上限 gate decides whether it counts, and its level applies to all broken
    // cells.
    addGatedCells(k, k.o.HITReses, [](const THITRes *s) -> const TRuleGate & { return s->Res->FRG容量上限; },
                  &THITResWDHour::EV单时用量不超限);
}

void walk教师指定日节互斥(const TWalk &k)
{
    // Only exclusions whose total breaks on either sum are scanned. Each item's level is read from
    // the exclusion's day-period table at the item's day and period indexes.
    for (THITTmx *s : k.o.HITTmxs)
        if (breaksYR(s->EV教师指定日节互斥))
            addBreakingAt(k, s->HIT互斥WDHourList, &THITTmx互斥WDHour::EV教师指定日节互斥, [s](const THITTmx互斥WDHour *it) {
                return s->Tmx->FRG互斥日节表->GetDH(it->WDHour->Day->Index, it->WDHour->Hour->Index);
            });
}

using Walker = void (*)(const TWalk &);

// This pairs a rule number with its walker, so the table's order can be checked at compile time.
struct TRuleWalker {
    int rule;
    Walker walk;
};

// Rule n's walker at n − 1.
constexpr TRuleWalker kWalkers[] = {
    {1, walk科目单时班数上限},
    {2, walk科目指定日节不排},
    {3, walk班级指定时间不排节连},
    {4, walk班科时区分布},
    {5, walk班级指定时间节连分布},
    {6, walk课素不得非法连堂},
    {7, walk课素课值周期影响均衡},
    {8, walk课素一天半天不多堂},
    {9, walk班级指定周日节预排},
    {10, walk班级指定日节不排},
    {11, walk班级非法空课尽量少},
    {12, walk班级课性周期影响均衡},
    {13, walk班级课负周期影响均衡},
    {14, walk班级前后节互斥科目对},
    {15, walk班级科目前后节次不相邻},
    {16, walk班级科目一天半天不相容},
    {17, walk教师指定周日节预排},
    {18, walk教师指定日节不排},
    {19, walk教师指定时间课数分布},
    {20, walk教师同嫌课量上限},
    {21, walk教师单时课数禁超一},
    {22, walk教师单趟课数上限},
    {23, walk教师区间不多趟},
    {24, walk教师单口课数上限},
    {25, walk教师单日课数上限},
    {26, walk教师正课进度对齐},
    {27, walk教师同组正课一天不多头},
    {28, walk教师有课口数多少},
    {29, walk教师有课日数多少},
    {30, walk教师有课日课数尽量均衡},
    {31, walk教师一天不多口},
    {32, walk教师饭从容},
    {33, walk教师一天不多强备课组},
    {34, walk教师一天半天不多校},
    {35, walk教师一天之内课时跨度上限},
    {36, walk教师周末周首不都有课},
    {37, walk教师主科所教各班连上},
    {38, walk资源指定日节不排},
    {39, walk资源单时用量不超限},
    {40, walk教师指定日节互斥},
};

constexpr bool inRuleOrder()
{
    // True only when entry i holds rule i + 1 for every i and there are exactly 40 entries. The
    // kWalkers[rule - 1] lookup in walkRule depends on this.
    for (std::size_t i = 0; i < std::size(kWalkers); ++i)
        if (kWalkers[i].rule != int(i) + 1)
            return false;
    return std::size(kWalkers) == 40;
}
// A missing, duplicated or misordered entry fails the build.
static_assert(inRuleOrder(), "one walker per rule, in rule order");

void walkRule(const THITO &o, int rule, int part, Items &items)
{
    // A rule outside 1 to 40 raises before the table is indexed.
    if (rule < 1 || rule > int(std::size(kWalkers)))
        raise("HITNaoItems");
    // The TWalk is a temporary that lives only for the walker's call and refers to o and items.
    kWalkers[rule - 1].walk(TWalk{o, part, items, currentCalen()});
}

} // namespace

EType FixedLevelOf(int rule)
{
    // Rules 6, 9, 17, 21, 26, 27 and 37 have level R, and 7, 11, 12, 13, 14 and 30 have level Y.
    // Every other number, in range or not, gives eNull.
    switch (rule) {
    case 6:
    case 9:
    case 17:
    case 21:
    case 26:
    case 27:
    case 37:
        return EType::R;
    case 7:
    case 11:
    case 12:
    case 13:
    case 14:
    case 30:
        return EType::Y;
    default:
        return EType::eNull;
    }
}

TEBrief HITVerdict(const THITO &root, int rule, int part)
{
    // The label names #32 because only that rule's part is checked.
    partCheck(rule, part, "TRU教师饭从容.CalcEBriefParted");
    // #37 is always eqbOK, whatever its accumulator holds.
    if (rule == 37)
        return TEBrief::eqbOK;
    if (rule == 11) {
        const auto &a = root.EV班级非法空课尽量少;
        // #11 tests the 孬 of each of the three lesson kinds. Any one below zero gives eqbOnly矬,
        // which matches #11's fixed level Y.
        const bool y = EVBelow0(a[QType::正].孬) || EVBelow0(a[QType::早].孬) || EVBelow0(a[QType::晚].孬);
        return y ? TEBrief::eqbOnly矬 : TEBrief::eqbOK;
    }
    // A settings-level rule reports both sums through briefOf.
    if (const TEVGeneral *g = generalOf(root, rule, part))
        return briefOf(g->矬, g->错);
    if (const TEVHaonao *h = haonaoOf(root, rule, part)) {
        if (!EVBelow0(h->孬))
            return TEBrief::eqbOK;
        // A broken fixed-level rule reports on the side of its level. For example, #21 (R) broken
        // gives eqbOnly错, and #7 (Y) broken gives eqbOnly矬.
        return FixedLevelOf(rule) == EType::R ? TEBrief::eqbOnly错 : TEBrief::eqbOnly矬;
    }
    // Reached only when neither table knows the rule and part, e.g. #4 with part 3 or #12 with
    // part 4.
    raise("HITVerdict");
}

void HITNaoItems(const THITO &root, int rule, int part, Items &items)
{
    // A #32 part other than 0 or 1 raises before any walk.
    partCheck(rule, part, "TRU教师饭从容.GetNaoHITEMsParted");
    // The tree's own instance is set as the current task before walkRule reads currentCalen().
    ScopedCurrentTask current(&root.Inst());
    walkRule(root, rule, part, items);
}

float HITO孬值(const THITOAccums &totals, int rule, int part, EType level)
{
    // #11 always reads 0 here.
    if (rule == 11)
        return 0;
    if (const TEVGeneral *g = generalOf(totals, rule, part))
        return level == EType::Y ? float(g->矬) : level == EType::R ? float(g->错) : 0.0f;
    if (const TEVHaonao *h = haonaoOf(totals, rule, part)) {
        // #9, #17 and #37 give their 孬 for whatever level is asked.
        if (rule == 9 || rule == 17 || rule == 37)
            return h->孬;
        // Other fixed-level rules give their 孬 only at their own level. For example, #7 asked at R
        // gives 0.
        return level == FixedLevelOf(rule) ? h->孬 : 0.0f;
    }
    // An unknown rule or an out-of-range part gives 0 rather than raising.
    return 0;
}

float Accums错值(const THITOAccums &change, int rule, int part)
{
    // A settings-level rule gives its 错 sum.
    if (const TEVGeneral *g = generalOf(change, rule, part))
        return float(g->错);
    // The rules of a fixed hard level, and #30.
    if (FixedLevelOf(rule) == EType::R || rule == 30)
        return haonaoOf(change, rule, part)->孬;
    // Everything else gives 0: #11, the Y-level rules other than #30, unknown rules and
    // out-of-range parts.
    return 0;
}

bool AccumsTrend(const THITOAccums &change, int rule, int part, TEQ黄红变化趋势 &trend)
{
    // snap turns a value within tolerance of zero into an exact 0, so the trend does not read
    // noise as a change.
    const auto snap = [](double v) { return EVIsZero(v) ? 0.0 : v; };
    if (const TEVGeneral *g = generalOf(change, rule, part)) {
        // The settings-level rule's values are copied with snapped 矬 and 错 sums, and 好 is kept as
        // it is.
        TEVGeneral c{g->好, snap(g->矬), snap(g->错)};
        return c.TryGetYRChangeTrend(trend);
    }
    TEVHaonao h;
    // #11 adds up its per-lesson-kind values into one before the trend is taken.
    if (rule == 11)
        for (QType q : AllQTypes)
            h.Plus(change.EV班级非法空课尽量少[q]);
    else if (const TEVHaonao *p = haonaoOf(change, rule, part))
        h = *p;
    else
        return false;
    h.孬 = float(snap(h.孬));
    // The trend of a fixed-level rule is judged at its fixed level, so #11 is judged at Y.
    return h.TryGetYRChangeTrend(FixedLevelOf(rule), trend);
}

} // namespace pk
