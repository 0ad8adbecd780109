// What-if teacher stations and their time-cell items.

#include "engine/whatif/vit_teacher.h"

#include "core/calendar.h"
#include "engine/index/pito.h"
#include "model/lessons/parket.h"
#include "model/rules/rules.h"
#include "engine/tree/hit_support.h"
#include "engine/whatif/vit_small.h"
#include "engine/whatif/vit_change.h"
#include "model/entities/course.h"
#include "model/entities/teacher.h"
#include "model/inst.h"
#include "model/plan/elem.h"
#include "model/requirements/requirements.h"
#include "model/tables/preset_table.h"
#include "model/tables/warning_table.h"

namespace pk {

namespace {

// A counted-lesson flag's change: 0 → some or some → 0.
int flagChange(int before, int after) { return (after > 0 ? 1 : 0) - (before > 0 ? 1 : 0); }

} // namespace

// ---- periods

TVITTeacherWDHour::TVITTeacherWDHour(TVITTeacher *station, THITTeacherWDHour *hit) : TVITEM(station, hit) {}

// The constructor only accepts a teacher station and hands it to the base, so the generic station
// pointer can be cast back here; every item kind in this file does the same.
TVITTeacher *TVITTeacherWDHour::VITTeacher() const { return static_cast<TVITTeacher *>(VITStation); }

// dr is +1 when the piece is placed and −1 when it is taken away; it scales the period's lesson
// count and decides which element list each of the piece's elements goes to.
void TVITTeacherWDHour::PriACCUM(const TPITTeacherWHour &pit, int dr)
{
    课数Change += dr * pit.课数;
    // Taking an element away first cancels a pending addition of it, and placing one first cancels
    // a pending removal, so a piece moved out of a period and back into it leaves both lists empty
    // instead of listing the element twice.
    auto &from = dr < 0 ? Elems增 : Elems减;
    auto &to = dr < 0 ? Elems减 : Elems增;
    for (TElem *e : pit.Elems) {
        const qsizetype i = from.indexOf(e);
        if (i >= 0)
            from.remove(i);
        else
            to.append(e);
    }
}

// The period's element list after the move: the tree's list, minus one occurrence of each removed
// element, plus the added ones. A removed element that the tree list does not hold is ignored.
QVarLengthArray<TElem *, 4> TVITTeacherWDHour::CalcElemsAfter() const
{
    QVarLengthArray<TElem *, 4> after;
    for (TElem *e : HITTeacherWDHour()->Elems)
        after.append(e);
    for (TElem *e : Elems减) {
        const qsizetype i = after.indexOf(e);
        if (i >= 0)
            after.remove(i);
    }
    for (TElem *e : Elems增)
        after.append(e);
    return after;
}

// Not-scheduled times (linear in the count) and the periods all teachers
// dislike depend on the move alone.
void TVITTeacherWDHour::BuildSelf恒常()
{
    // Nothing here reads the tree's counts, so the results stay valid however the other items
    // change; UnbuildSelf无常 never takes them back, and ApplySelf writes the rule-18 change
    // straight into the tree.
    TVITTeacher *s = VITTeacher();
    const THITRuleSwitches &R = vitRules(this);
    const TTeacher &t = *s->Teacher;
    const TWDHour *cell = HITTeacherWDHour()->WDHour;
    // yr starts at G and is handed to CheckDH, then used as the level of both rule-18 sums, so the
    // level comes from the table entry for this cell.
    EType yr = EType::G;
    // Rule 18 applies only when its switch is on, the teacher has a not-scheduled table and that
    // table marks this day and hour; the week is not consulted, so every week's copy of the period
    // is judged alike.
    if (R.On[18] && t.FRG不排表 && t.FRG不排表->CheckDH(cell->Day->Index, cell->Hour->Index, yr)) {
        EV指定日节不排Change = TRU教师指定日节不排::CalcEVChange(课数Change);
        s->EV指定日节不排Change.Plus(EV指定日节不排Change, yr);
        s->EVTotalChange.Plus(EV指定日节不排Change, yr, R.S[18]);
    }
    // Periods every teacher dislikes feed a station-wide counter, which the station's own build
    // compares with the weekly cap times the number of weeks.
    if (cell->Hour->师同嫌)
        s->同嫌时间课数Change += 课数Change;
}

void TVITTeacherWDHour::BuildSelf无常()
{
    // Recomputes every value that depends on the counts after all accumulated changes, so an
    // Unbuild followed by a Rebuild yields fresh values; each result is kept on the item and added
    // into the station's per-rule and total changes.
    TVITTeacher *s = VITTeacher();
    const THITRuleSwitches &R = vitRules(this);
    const TTeacher &t = *s->Teacher;
    const THITTeacherWDHour *h = HITTeacherWDHour();
    const TWDHour *cell = h->WDHour;
    // Rule 17 is judged only for a cell whose preset entry names a course or at least one object,
    // comparing that entry with the element list after the move.
    if (R.On[17] && t.FRG预排表) {
        TCourse *course = nullptr;
        QList<TObject *> objs;
        if (t.FRG预排表->CheckWDH(cell->Week->Index, cell->Day->Index, cell->Hour->Index, course, objs) &&
            (course || !objs.isEmpty())) {
            TEVHaonao after;
            TRU教师指定周日节预排::CalcEV(course, objs, after, CalcElemsAfter());
            // The change is the after-value taken against the tree's stored value, and ApplySelf
            // later adds it to that stored value.
            EV指定周日节预排Change = vitChange(after, h->EV指定周日节预排);
            s->EV指定周日节预排Change.Plus(EV指定周日节预排Change);
            s->EVTotalChange.Plus(EV指定周日节预排Change, EType::R, R.S[17]);
        }
    }
    // Rule 21 needs only the lesson count after the move; a tree count of 1 with a change of +1 is
    // judged as 2.
    EV单时课数禁超一Change = vitChange(TRU教师单时课数禁超一::CalcEV(h->课数 + 课数Change), h->EV单时课数禁超一);
    s->EVTotalChange.Plus(EV单时课数禁超一Change, EType::R, R.S[21]);
    s->EV单时课数禁超一Change.Plus(EV单时课数禁超一Change);
}

void TVITTeacherWDHour::UnbuildSelf无常()
{
    TVITTeacher *s = VITTeacher();
    const THITRuleSwitches &R = vitRules(this);
    s->EVTotalChange.Minus(EV单时课数禁超一Change, EType::R, R.S[21]);
    s->EV单时课数禁超一Change.Minus(EV单时课数禁超一Change);
    EV单时课数禁超一Change = {};
    // The preset change is filled only when rule 17 applied, so an empty change means there is
    // nothing to take back.
    if (EV指定周日节预排Change.Having()) {
        s->EVTotalChange.Minus(EV指定周日节预排Change, EType::R, R.S[17]);
        s->EV指定周日节预排Change.Minus(EV指定周日节预排Change);
        EV指定周日节预排Change = {};
    }
}

void TVITTeacherWDHour::ApplySelf()
{
    // Commits the move into the tree cell: the element list is edited the same way CalcElemsAfter
    // computes it, then the count and each rule value get their changes added.
    THITTeacherWDHour *h = HITTeacherWDHour();
    for (TElem *e : Elems减) {
        const qsizetype i = h->Elems.indexOf(e);
        if (i >= 0)
            h->Elems.remove(i);
    }
    for (TElem *e : Elems增)
        h->Elems.append(e);
    h->课数 += 课数Change;
    h->EV单时课数禁超一.Plus(EV单时课数禁超一Change);
    h->EV指定周日节预排.Plus(EV指定周日节预排Change);
    // This change comes from BuildSelf恒常, not from the 无常 part.
    h->EV指定日节不排.Plus(EV指定日节不排Change);
}

// ---- stretches without a break

TVITTeacherWDSegment::TVITTeacherWDSegment(TVITTeacher *station, THITTeacherWDSegment *hit)
    : TVITEM(station, hit), ArrayHours_课数Change(hit->NOH, 0)
{
}

TVITTeacher *TVITTeacherWDSegment::VITTeacher() const { return static_cast<TVITTeacher *>(VITStation); }

// Splits the segment after the move into trips, which are runs of periods holding lessons with no
// empty period between them, and returns each trip's lesson total. Counts [1, 1, 0, 2, 0] give [2,
// 2]; all zeros give an empty result.
QVarLengthArray<int, 8> TVITTeacherWDSegment::GetTripsAfter() const
{
    const THITTeacherWDSegment *h = HITTeacherWDSegment();
    QVarLengthArray<int, 8> trips;
    int run = 0;
    for (int i = 0; i < h->NOH; ++i) {
        const int n = h->ArrayHours_课数[i] + ArrayHours_课数Change[i];
        if (n != 0) {
            run += n;
        } else if (run) {
            trips.append(run);
            run = 0;
        }
    }
    // A trip that reaches the segment's last period has no empty period after it, so it is closed
    // here.
    if (run)
        trips.append(run);
    return trips;
}

void TVITTeacherWDSegment::BuildSelf无常()
{
    TVITTeacher *s = VITTeacher();
    const THITRuleSwitches &R = vitRules(this);
    const TTeacher &t = *s->Teacher;
    const THITTeacherWDSegment *h = HITTeacherWDSegment();
    const QVarLengthArray<int, 8> trips = GetTripsAfter();
    // Trip count after minus the tree's count; filling the gap in [1, 0, 1] turns two trips into
    // one and gives −1, which also goes into the station's total.
    趟数Change = int(trips.size()) - h->趟数;
    s->趟数Change += 趟数Change;
    // The per-trip limit gate is picked by the half-day kind the segment belongs to; each trip is
    // judged on its own and the results are summed.
    const TRuleGate &rg = t.FRG单趟课数上限[h->WDSegment->Segment->Kob->K];
    if (rg.Enabled()) {
        TEVHaonao after;
        for (int len : trips)
            after.Plus(TRU教师单趟课数上限::CalcEV(rg.NWantAsByte(), len));
        EV单趟课数上限Change = vitChange(after, h->EV单趟课数上限);
        s->EVTotalChange.Plus(EV单趟课数上限Change, rg.Level, R.S[22]);
        s->EV单趟课数上限Change.Plus(EV单趟课数上限Change, rg.Level);
    }
    // Rule 23 is judged on the number of trips alone, not on their lengths.
    if (t.FRG区间不多趟.Enabled()) {
        EV区间不多趟Change = vitChange(TRU教师区间不多趟::CalcEV(int(trips.size())), h->EV区间不多趟);
        s->EVTotalChange.Plus(EV区间不多趟Change, t.FRG区间不多趟.Level, R.S[23]);
        s->EV区间不多趟Change.Plus(EV区间不多趟Change);
    }
}

void TVITTeacherWDSegment::UnbuildSelf无常()
{
    // Undoes the build in reverse order, gated by the same switches, so only what was added is
    // subtracted.
    TVITTeacher *s = VITTeacher();
    const THITRuleSwitches &R = vitRules(this);
    const TTeacher &t = *s->Teacher;
    if (t.FRG区间不多趟.Enabled()) {
        s->EVTotalChange.Minus(EV区间不多趟Change, t.FRG区间不多趟.Level, R.S[23]);
        s->EV区间不多趟Change.Minus(EV区间不多趟Change);
        EV区间不多趟Change = {};
    }
    const TRuleGate &rg = t.FRG单趟课数上限[HITTeacherWDSegment()->WDSegment->Segment->Kob->K];
    if (rg.Enabled()) {
        s->EVTotalChange.Minus(EV单趟课数上限Change, rg.Level, R.S[22]);
        s->EV单趟课数上限Change.Minus(EV单趟课数上限Change, rg.Level);
        EV单趟课数上限Change = {};
    }
    s->趟数Change -= 趟数Change;
    趟数Change = 0;
}

void TVITTeacherWDSegment::ApplySelf()
{
    // Commits the per-period counts, the trip count and both rule values into the tree segment.
    THITTeacherWDSegment *h = HITTeacherWDSegment();
    for (int i = 0; i < h->NOH; ++i)
        h->ArrayHours_课数[i] += ArrayHours_课数Change[i];
    h->趟数 += 趟数Change;
    h->EV单趟课数上限.Plus(EV单趟课数上限Change);
    h->EV区间不多趟.Plus(EV区间不多趟Change);
}

// ---- half-days

TVITTeacherWDKob::TVITTeacherWDKob(TVITTeacher *station, THITTeacherWDKob *hit)
    : TVITEM(station, hit), Array校区课数Changes(hit->XiaoCount, 0)
{
}

TVITTeacher *TVITTeacherWDKob::VITTeacher() const { return static_cast<TVITTeacher *>(VITStation); }

// Counted lessons in this half-day after the move.
int TVITTeacherWDKob::Calc课数当作After() const { return HITTeacherWDKob()->课数当作 + 课数当作Change; }

// Per-campus lesson counts after the move, one entry per campus the tree cell tracks.
QVarLengthArray<int, 4> TVITTeacherWDKob::CalcArray校区课数sAfter() const
{
    const THITTeacherWDKob *h = HITTeacherWDKob();
    QVarLengthArray<int, 4> after(h->XiaoCount);
    for (int i = 0; i < h->XiaoCount; ++i)
        after[i] = h->Array校区课数s[i] + Array校区课数Changes[i];
    return after;
}

// Whether the half-day goes from empty to used (+1), from used to empty (−1) or neither (0),
// judged on counted lessons; 0 → 2 gives +1 and 2 → 3 gives 0.
int TVITTeacherWDKob::Calc口有课标记当作Change() const
{
    return flagChange(HITTeacherWDKob()->课数当作, Calc课数当作After());
}

void TVITTeacherWDKob::BuildSelf无常()
{
    TVITTeacher *s = VITTeacher();
    const THITRuleSwitches &R = vitRules(this);
    const TTeacher &t = *s->Teacher;
    const THITTeacherWDKob *h = HITTeacherWDKob();
    // The flag change feeds the station's count of used half-days, which the station's own build
    // reads after all items are built.
    口有课标记当作Change = Calc口有课标记当作Change();
    s->有课口数当作Change += 口有课标记当作Change;
    // The per-half-day limit gate is picked by this half-day's kind.
    const TRuleGate &rg = t.FRG单口课数上限[h->WDKob->Kob->K];
    if (rg.Enabled()) {
        EV单口课数上限Change =
            vitChange(TRU教师单口课数上限::CalcEV(rg.NWantAsByte(), Calc课数当作After()), h->EV单口课数上限);
        s->EVTotalChange.Plus(EV单口课数上限Change, rg.Level, R.S[24]);
        s->EV单口课数上限Change.Plus(EV单口课数上限Change, rg.Level);
    }
    const TRuleGate &xg = t.FRG一天半天不多校;
    // The campus rule is judged per half-day only for a teacher on several campuses whose gate is
    // in the half-day mode; the day item covers the day mode, so only one of the two adds to the
    // shared station change.
    if (s->HITTeacher()->多校区() && xg.Enabled() && xg.Mode == u'口') {
        const auto campuses = CalcArray校区课数sAfter();
        EV避免多校区Change = vitChange(TRU教师一天半天不多校::CalcEV(campuses), h->EV避免多校区);
        s->EVTotalChange.Plus(EV避免多校区Change, xg.Level, R.S[34]);
        s->EV一天半天不多校Change.Plus(EV避免多校区Change);
    }
}

void TVITTeacherWDKob::UnbuildSelf无常()
{
    // Undoes the build in reverse order under the same conditions, then takes the flag change back
    // out of the station's counter.
    TVITTeacher *s = VITTeacher();
    const THITRuleSwitches &R = vitRules(this);
    const TTeacher &t = *s->Teacher;
    const TRuleGate &xg = t.FRG一天半天不多校;
    if (s->HITTeacher()->多校区() && xg.Enabled() && xg.Mode == u'口') {
        s->EVTotalChange.Minus(EV避免多校区Change, xg.Level, R.S[34]);
        s->EV一天半天不多校Change.Minus(EV避免多校区Change);
        EV避免多校区Change = {};
    }
    const TRuleGate &rg = t.FRG单口课数上限[HITTeacherWDKob()->WDKob->Kob->K];
    if (rg.Enabled()) {
        s->EVTotalChange.Minus(EV单口课数上限Change, rg.Level, R.S[24]);
        s->EV单口课数上限Change.Minus(EV单口课数上限Change, rg.Level);
        EV单口课数上限Change = {};
    }
    s->有课口数当作Change -= 口有课标记当作Change;
    口有课标记当作Change = 0;
}

void TVITTeacherWDKob::ApplySelf()
{
    // Commits counts, the flag, campus counts and both rule values into the tree half-day.
    THITTeacherWDKob *h = HITTeacherWDKob();
    h->课数当作 += 课数当作Change;
    h->口有课标记当作 += 口有课标记当作Change;
    for (int i = 0; i < h->XiaoCount; ++i)
        h->Array校区课数s[i] += Array校区课数Changes[i];
    h->EV单口课数上限.Plus(EV单口课数上限Change);
    h->EV避免多校区.Plus(EV避免多校区Change);
}

// ---- days

TVITTeacherWDay::TVITTeacherWDay(TVITTeacher *station, THITTeacherWDay *hit)
    : TVITEM(station, hit), 强备课各组正课数Change(hit->GroupCount, 0), Array校区课数Changes(hit->XiaoCount, 0),
      HArray课数Change(hit->HourCount, 0)
{
}

TVITTeacher *TVITTeacherWDay::VITTeacher() const { return static_cast<TVITTeacher *>(VITStation); }

// Counted lessons on this day after the move.
int TVITTeacherWDay::Calc课数当作After() const { return HITTeacherWDay()->课数当作 + 课数当作Change; }

// Counted lessons in one half-day of this day after the move: the tree's half-day cell plus that
// half-day item's change when the move has one; a half-day with no tree cell counts as 0.
// Accumulation has finished every half-day change before any build, so the value read here is
// final.
int TVITTeacherWDay::HalfDayAfter(KType k) const
{
    const TVITTeacher *s = VITTeacher();
    const TWDay *wd = HITTeacherWDay()->WDay;
    const THITTeacherWDKob *h = s->HITTeacher()->ArrayHITWDKobs(wd->Week->Index, wd->Day->Index, int(k));
    if (!h)
        return 0;
    const TVITTeacherWDKob *v = s->FindVITWDKob(h);
    return h->课数当作 + (v ? v->课数当作Change : 0);
}

int TVITTeacherWDay::Calc上半天课数当作After() const { return HalfDayAfter(KType::上); }

int TVITTeacherWDay::Calc下半天课数当作After() const { return HalfDayAfter(KType::下); }

namespace {

// Element-wise tree value plus change; the result takes the change's length, so the tree array
// must hold at least that many values.
template <qsizetype N>
QVarLengthArray<int, N> sumOf(const int *now, const QVarLengthArray<int, N> &change)
{
    QVarLengthArray<int, N> after(change.size());
    for (qsizetype i = 0; i < change.size(); ++i)
        after[i] = now[i] + change[i];
    return after;
}

// Adds a change array into the tree array in place, over the change's length.
template <qsizetype N>
void addInto(int *to, const QVarLengthArray<int, N> &change)
{
    for (qsizetype i = 0; i < change.size(); ++i)
        to[i] += change[i];
}

} // namespace

QVarLengthArray<int, 4> TVITTeacherWDay::CalcArray校区课数sAfter() const
{
    return sumOf(HITTeacherWDay()->Array校区课数s, Array校区课数Changes);
}

QVarLengthArray<int, 4> TVITTeacherWDay::Calc强备课各组正课数After() const
{
    return sumOf(HITTeacherWDay()->强备课各组正课数, 强备课各组正课数Change);
}

QVarLengthArray<int, 16> TVITTeacherWDay::CalcHArray课数After() const
{
    return sumOf(HITTeacherWDay()->HArray课数, HArray课数Change);
}

// Whether the day goes from empty to used (+1), used to empty (−1) or neither (0), judged on
// counted lessons.
int TVITTeacherWDay::Calc日有课标记当作Change() const
{
    return flagChange(HITTeacherWDay()->课数当作, Calc课数当作After());
}

void TVITTeacherWDay::BuildSelf无常()
{
    TVITTeacher *s = VITTeacher();
    const THITO *root = s->HITTeacher()->HITO();
    const THITRuleSwitches &R = root->Rules();
    const TTeacher &t = *s->Teacher;
    const THITTeacherWDay *h = HITTeacherWDay();
    日有课标记当作Change = Calc日有课标记当作Change();
    s->有课日数当作Change += 日有课标记当作Change;
    // A day that becomes used or unused shifts the station's wave change by that day's unit wave,
    // signed like the flag change.
    if (日有课标记当作Change) {
        // The station's wave starts empty and is sized weeks × days only when a day flag first
        // changes, so a move that changes no flag leaves it empty and ApplySelf skips it.
        if (s->日有课标记当作周期影响波Change.ToArray().empty())
            s->日有课标记当作周期影响波Change = T周期影响波(root->NW, root->ND);
        s->日有课标记当作周期影响波Change.Plus(unitWave(*root, h->WDay->Week->Index, h->WDay->Day->Index),
                                                  float(日有课标记当作Change));
    }
    if (t.FRG单日课数上限.Enabled()) {
        EV单日课数上限Change = vitChange(
            TRU教师单日课数上限::CalcEV(t.FRG单日课数上限.NWantAsByte(), Calc课数当作After()), h->EV单日课数上限);
        s->EV单日课数上限Change.Plus(EV单日课数上限Change);
        s->EVTotalChange.Plus(EV单日课数上限Change, t.FRG单日课数上限.Level, R.S[25]);
    }
    if (t.FRG一天不多口.Enabled()) {
        // Rule 31 compares the day's two half-days after the move, each read through HalfDayAfter.
        EV一天不多口Change = vitChange(
            TRU教师一天不多口::CalcEV(Calc上半天课数当作After(), Calc下半天课数当作After()), h->EV一天不多口);
        s->EV一天不多口Change.Plus(EV一天不多口Change);
        s->EVTotalChange.Plus(EV一天不多口Change, t.FRG一天不多口.Level, R.S[31]);
    }
    // A day tracking fewer than two groups cannot mix groups, so the rule is skipped;
    // UnbuildSelf无常 applies the same test so the two stay matched.
    if (h->GroupCount > 1 && t.FRG一天不多强备课组.Enabled()) {
        const auto groups = Calc强备课各组正课数After();
        EV一天不多强备课组Change = vitChange(TRU教师一天不多强备课组::CalcEV(groups), h->EV一天不多强备课组);
        s->EVTotalChange.Plus(EV一天不多强备课组Change, t.FRG一天不多强备课组.Level, R.S[33]);
        s->EV一天不多强备课组Change.Plus(EV一天不多强备课组Change);
    }
    const TRuleGate &xg = t.FRG一天半天不多校;
    if (s->HITTeacher()->多校区() && xg.Enabled() && xg.Mode == u'日') {
        const auto campuses = CalcArray校区课数sAfter();
        EV避免多校区Change = vitChange(TRU教师一天半天不多校::CalcEV(campuses), h->EV避免多校区);
        s->EVTotalChange.Plus(EV避免多校区Change, xg.Level, R.S[34]);
        s->EV一天半天不多校Change.Plus(EV避免多校区Change);
    }
    if (t.FRG一天之内课时跨度上限.Enabled()) {
        // The span rule reads the day's per-period counted lessons after the move.
        const auto hours = CalcHArray课数After();
        EV一天之内课时跨度上限Change =
            vitChange(TRU教师一天之内课时跨度上限::CalcEV(hours, t.FRG一天之内课时跨度上限.NWantAsByte()),
                     h->EV一天之内课时跨度上限);
        s->EVTotalChange.Plus(EV一天之内课时跨度上限Change, t.FRG一天之内课时跨度上限.Level, R.S[35]);
        s->EV一天之内课时跨度上限Change.Plus(EV一天之内课时跨度上限Change);
    }
}

void TVITTeacherWDay::UnbuildSelf无常()
{
    // Undoes the build in reverse order under the same conditions.
    TVITTeacher *s = VITTeacher();
    const THITO *root = s->HITTeacher()->HITO();
    const THITRuleSwitches &R = root->Rules();
    const TTeacher &t = *s->Teacher;
    const THITTeacherWDay *h = HITTeacherWDay();
    if (t.FRG一天之内课时跨度上限.Enabled()) {
        s->EVTotalChange.Minus(EV一天之内课时跨度上限Change, t.FRG一天之内课时跨度上限.Level, R.S[35]);
        s->EV一天之内课时跨度上限Change.Minus(EV一天之内课时跨度上限Change);
        EV一天之内课时跨度上限Change = {};
    }
    const TRuleGate &xg = t.FRG一天半天不多校;
    if (s->HITTeacher()->多校区() && xg.Enabled() && xg.Mode == u'日') {
        s->EVTotalChange.Minus(EV避免多校区Change, xg.Level, R.S[34]);
        s->EV一天半天不多校Change.Minus(EV避免多校区Change);
        EV避免多校区Change = {};
    }
    if (h->GroupCount > 1 && t.FRG一天不多强备课组.Enabled()) {
        s->EVTotalChange.Minus(EV一天不多强备课组Change, t.FRG一天不多强备课组.Level, R.S[33]);
        s->EV一天不多强备课组Change.Minus(EV一天不多强备课组Change);
        EV一天不多强备课组Change = {};
    }
    if (t.FRG一天不多口.Enabled()) {
        s->EVTotalChange.Minus(EV一天不多口Change, t.FRG一天不多口.Level, R.S[31]);
        s->EV一天不多口Change.Minus(EV一天不多口Change);
        EV一天不多口Change = {};
    }
    if (t.FRG单日课数上限.Enabled()) {
        s->EVTotalChange.Minus(EV单日课数上限Change, t.FRG单日课数上限.Level, R.S[25]);
        s->EV单日课数上限Change.Minus(EV单日课数上限Change);
        EV单日课数上限Change = {};
    }
    // The wave is taken back with the same unit wave and sign; the flag change is still set here
    // and is cleared only after the station counter is reduced.
    if (日有课标记当作Change)
        s->日有课标记当作周期影响波Change.Minus(unitWave(*root, h->WDay->Week->Index, h->WDay->Day->Index),
                                                   float(日有课标记当作Change));
    s->有课日数当作Change -= 日有课标记当作Change;
    日有课标记当作Change = 0;
}

void TVITTeacherWDay::ApplySelf()
{
    // Commits counts, flag, per-group, per-campus and per-period arrays and each rule value into
    // the tree day.
    THITTeacherWDay *h = HITTeacherWDay();
    h->课数当作 += 课数当作Change;
    h->日有课标记当作 += 日有课标记当作Change;
    addInto(h->强备课各组正课数, 强备课各组正课数Change);
    addInto(h->Array校区课数s, Array校区课数Changes);
    addInto(h->HArray课数, HArray课数Change);
    h->EV单日课数上限.Plus(EV单日课数上限Change);
    h->EV一天不多口.Plus(EV一天不多口Change);
    h->EV一天不多强备课组.Plus(EV一天不多强备课组Change);
    h->EV避免多校区.Plus(EV避免多校区Change);
    h->EV一天之内课时跨度上限.Plus(EV一天之内课时跨度上限Change);
}

// ---- lunch and evening breaks

TVITTeacherWD饭从容::TVITTeacherWD饭从容(TVITTeacher *station, THITTeacherWD饭从容 *hit) : TVITEM(station, hit) {}

TVITTeacher *TVITTeacherWD饭从容::VITTeacher() const { return static_cast<TVITTeacher *>(VITStation); }

namespace {

// Lessons at one of the teacher's periods after the move.
int lessonsAfter(const TVITTeacher *s, const TWDJian *j, const THour *hour)
{
    // A period the tree does not track for this teacher holds no lessons; otherwise the period
    // item's change is added when the move has one.
    const THITTeacherWDHour *h = s->HITTeacher()->Cell(j->Week->Index, j->Day->Index, hour->Index);
    if (!h)
        return 0;
    const TVITTeacherWDHour *v = s->FindVITWDHour(h);
    return h->课数 + (v ? v->课数Change : 0);
}

// Lunch breaks use rule 32's first strength part and evening breaks its second.
int breakPart(TJianKind kind) { return kind == TJianKind::jk午间 ? 0 : 1; }

} // namespace

int TVITTeacherWD饭从容::Calc前课数After() const
{
    // Lessons in the period just before the break, after the move.
    const TWDJian *j = HITTeacherWD饭从容()->WDJian;
    return lessonsAfter(VITTeacher(), j, j->Jian->Hour前);
}

int TVITTeacherWD饭从容::Calc后课数After() const
{
    // Lessons in the period just after the break, after the move.
    const TWDJian *j = HITTeacherWD饭从容()->WDJian;
    return lessonsAfter(VITTeacher(), j, j->Jian->Hour后);
}

void TVITTeacherWD饭从容::BuildSelf无常()
{
    TVITTeacher *s = VITTeacher();
    const THITTeacherWD饭从容 *h = HITTeacherWD饭从容();
    // Judged from the lessons on both sides of the break, read through the period items, which is
    // why break items are built after the period items.
    EV饭从容Change = vitChange(TRU教师饭从容::CalcEV(Calc前课数After(), Calc后课数After()), h->EV饭从容);
    s->EVTotalChange.Plus(EV饭从容Change, s->Teacher->FRG饭从容[h->Kind].Level,
                          vitRules(this).SP[32][breakPart(h->Kind)]);
    s->EV饭从容Change[h->Kind].Plus(EV饭从容Change);
}

void TVITTeacherWD饭从容::UnbuildSelf无常()
{
    TVITTeacher *s = VITTeacher();
    const THITTeacherWD饭从容 *h = HITTeacherWD饭从容();
    s->EVTotalChange.Minus(EV饭从容Change, s->Teacher->FRG饭从容[h->Kind].Level,
                           vitRules(this).SP[32][breakPart(h->Kind)]);
    s->EV饭从容Change[h->Kind].Minus(EV饭从容Change);
    EV饭从容Change = {};
}

// A break item keeps no counts of its own, so only its rule value is committed.
void TVITTeacherWD饭从容::ApplySelf() { HITTeacherWD饭从容()->EV饭从容.Plus(EV饭从容Change); }

// ---- the station

TVITTeacher::TVITTeacher(TVITO *root, TTeacher *teacher)
    : TVITStation(root, root->HITO()->HITTeachers.Find(teacher)), Teacher(teacher)
{
}

// Looks up the item this move already holds for a tree cell; callers below treat a null result as
// no change for that cell.
TVITTeacherWDHour *TVITTeacher::FindVITWDHour(const THITTeacherWDHour *hit) const
{
    return vitFind(ArrayVITWDHours, hit);
}
TVITTeacherWDSegment *TVITTeacher::FindVITWDSegment(const THITTeacherWDSegment *hit) const
{
    return vitFind(ArrayVITWDSegments, hit);
}
TVITTeacherWDKob *TVITTeacher::FindVITWDKob(const THITTeacherWDKob *hit) const { return vitFind(ArrayVITWDKobs, hit); }
TVITTeacherWDay *TVITTeacher::FindVITWDay(const THITTeacherWDay *hit) const { return vitFind(ArrayVITWDays, hit); }
TVITTeacherWD饭从容 *TVITTeacher::FindVIT饭从容(TJianKind kind, const THITTeacherWD饭从容 *hit) const
{
    return vitFind(ArrayVIT饭从容s[kind], hit);
}
TVITTeacherTPG *TVITTeacher::FindVITTPG(const THITTeacherTPG *hit) const { return vitFind(ArrayVITTPGs, hit); }
TVITTeacherTist *TVITTeacher::FindVITTist(const THITTeacherTist *hit) const { return vitFind(ArrayVITTists, hit); }

// Used during accumulation, where the returned item is used at once with no null check.
TVITTeacherWDHour *TVITTeacher::GetVITWDHourCINF(THITTeacherWDHour *hit)
{
    return vitGetItem(this, ArrayVITWDHours, hit);
}
TVITTeacherWDSegment *TVITTeacher::GetVITWDSegmentCINF(THITTeacherWDSegment *hit)
{
    return vitGetItem(this, ArrayVITWDSegments, hit);
}
TVITTeacherWDKob *TVITTeacher::GetVITWDKobCINF(THITTeacherWDKob *hit)
{
    return vitGetItem(this, ArrayVITWDKobs, hit);
}
TVITTeacherWDay *TVITTeacher::GetVITWDayCINF(THITTeacherWDay *hit)
{
    return vitGetItem(this, ArrayVITWDays, hit);
}
TVITTeacherWD饭从容 *TVITTeacher::GetVIT饭从容CINF(TJianKind kind, THITTeacherWD饭从容 *hit)
{
    return vitGetItem(this, ArrayVIT饭从容s[kind], hit);
}
TVITTeacherTPG *TVITTeacher::GetVITTPGCINF(THITTeacherTPG *hit)
{
    return vitGetItem(this, ArrayVITTPGs, hit);
}
TVITTeacherTist *TVITTeacher::GetVITTistCINF(THITTeacherTist *hit)
{
    return vitGetItem(this, ArrayVITTists, hit);
}

// Mirrors the tree's accumulation of a placed lesson cell by cell, so that
// a committed move leaves every count as a rebuild from the placement
// would.
void TVITTeacher::PriACCUM(TParket *piece, TDHour *postime, const TPITTeacher &pit, int dr)
{
    // The calendar maps the piece's starting hour to its segment and half-day kind; every period
    // of the piece is filed under those, while each period's own hour is the start plus its
    // offset.
    const TCalen *calen = currentCalen();
    THITTeacher *ht = HITTeacher();
    const TTeacher &t = *ht->Teacher;
    const TInst &inst = ht->HITO()->Inst();
    const int d = postime->Day->Index, h0 = postime->Hour->Index;
    const QType q = piece->Q();
    // Only lessons of a kind that counts toward the teacher's workload change the counted totals
    // and the day's per-period counts; raw counts, periods, segments and time ranges change for
    // every kind.
    const bool counts = inst.FQECSetting[q].Enabled_教师课量当作;
    const int sg = calen->HArray_SEG()[h0];
    const KType k = calen->HArray_K()[h0];
    // Only regular lessons count in a group, and only their runs lie in the
    // regular periods a group is judged on: another kind leaves every group
    // as it is, so it gets no item (and no walk of the whole cycle).
    if (q == QType::正)
        for (const TPITTeacherTPG *pt : pit.PITTPGs)
            if (THITTeacherTPG *h = ht->FindTPG(pt->TPG))
                GetVITTPGCINF(h)->PriACCUM(piece, *pt, dr);
    for (const TPITTeacherWeek *wk : pit.PITWeeks) {
        const int w = wk->Week->Index;
        TVITTeacherWDay *day = nullptr;
        if (THITTeacherWDay *h = ht->ArrayHITWDays(w, d)) {
            day = GetVITWDayCINF(h);
            // Per-group counts are kept only for regular lessons on a day that tracks groups; an
            // element whose course-subject is not in the teacher's list is skipped.
            if (q == QType::正 && h->GroupCount > 0)
                for (const TElean *e : wk->Eleans) {
                    const int g = int(t.FCoursubsLPE.indexOf(e->Elem->FCoursub));
                    if (g >= 0)
                        day->强备课各组正课数Change[g] += dr;
                }
            if (counts)
                day->课数当作Change += dr * wk->课数;
            // Campus counts are added only when the week supplies them.
            for (int i = 0; i < h->XiaoCount && wk->Array校区课数s; ++i)
                day->Array校区课数Changes[i] += dr * wk->Array校区课数s[i];
        }
        if (THITTeacherWDKob *h = ht->ArrayHITWDKobs(w, d, int(k))) {
            TVITTeacherWDKob *kob = GetVITWDKobCINF(h);
            if (counts)
                kob->课数当作Change += dr * wk->课数;
            for (int i = 0; i < h->XiaoCount && wk->Array校区课数s; ++i)
                kob->Array校区课数Changes[i] += dr * wk->Array校区课数s[i];
        }
        TVITTeacherWDSegment *seg = nullptr;
        int segStart = 0;
        // Segment slots are relative to the segment's first hour; a period outside the segment's
        // range is dropped by the bounds test below instead of being written out of range.
        if (THITTeacherWDSegment *h = ht->ArrayHITWDSegments(w, d, sg)) {
            seg = GetVITWDSegmentCINF(h);
            segStart = h->WDSegment->Segment->HSection.Start;
        }
        for (const TPITTeacherWHour *x : wk->PITWHoururs) {
            // Absolute hour of this period: the piece's start hour plus the period's offset within
            // the piece.
            const int h = h0 + x->WHourur->Hour->Index;
            if (THITTeacherWDHour *c = ht->ArrayHITWDHours(w, d, h))
                GetVITWDHourCINF(c)->PriACCUM(*x, dr);
            if (seg) {
                const int i = h - segStart;
                if (i >= 0 && i < int(seg->ArrayHours_课数Change.size()))
                    seg->ArrayHours_课数Change[i] += dr;
            }
            if (day && counts)
                day->HArray课数Change[h] += dr * x->课数;
            for (TJianKind kind : {TJianKind::jk午间, TJianKind::jk晚间}) {
                // The tree has break cells only where the rule part, the
                // teacher's gate and the calendar ask for them.
                const auto &breaks = ht->ArrayHIT饭从容s[kind];
                // A break kind the tree has no cells for is skipped before any lookup.
                if (breaks.count() == 0)
                    continue;
                if (THITTeacherWD饭从容 *b = breaks(w, d))
                    if (b->WDJian->Jian->Hour前->Index == h || b->WDJian->Jian->Hour后->Index == h)
                        GetVIT饭从容CINF(kind, b);
            }
        }
    }
    // Time ranges come from each element's course settings for the day and the element's own hour;
    // a range the tree does not track for this teacher is skipped, and none are visited when it
    // tracks none.
    if (!ht->HITTists.empty())
        for (const TPITTeacherWHour *x : pit.PITWHoururs)
            for (const TElean *e : x->Eleans) {
                const TTeacher::TCourseAbout *ca = t.FCourses_About.value(e->Elem->FCourse);
                if (!ca || ca->FDAHArray_Tists.isEmpty())
                    continue;
                for (TTist *tist : ca->FDAHArray_Tists(d, h0 + e->H))
                    if (THITTeacherTist *h = ht->FindTist(tist))
                        GetVITTistCINF(h)->PriACCUM(dr);
            }
    // Station totals change last; the counted total moves only for kinds that count.
    课数Change += dr * pit.课数;
    if (counts)
        课数当作Change += dr * pit.课数;
}

float TVITTeacher::CalcSRAfter_课数当作() const
{
    // Share of the teacher's counted lessons that are placed after the move; rules 28 to 30 take
    // it as their last input.
    return CalcSettledRatio(HITTeacher()->课数当作 + 课数当作Change, Teacher->F课节数当作);
}

// Counted lessons of each used half-day after the move, ordered by half-day kind, then day, then
// week; empty half-days are left out, so two used mornings holding 2 and 3 lessons give [2, 3].
std::vector<int> TVITTeacher::Get各有课口课数序列当作After() const
{
    const THITTeacher *ht = HITTeacher();
    const THITO *root = ht->HITO();
    std::vector<int> q;
    for (KType k : AllKTypes)
        for (int d = 0; d < root->ND; ++d)
            for (int w = 0; w < root->NW; ++w)
                if (const THITTeacherWDKob *h = ht->ArrayHITWDKobs(w, d, int(k))) {
                    const TVITTeacherWDKob *v = FindVITWDKob(h);
                    const int n = h->课数当作 + (v ? v->课数当作Change : 0);
                    if (n > 0)
                        q.push_back(n);
                }
    return q;
}

// Counted lessons of each used day after the move, day outer and week inner; empty days are left
// out.
std::vector<int> TVITTeacher::Get各有课日课数序列当作After() const
{
    const THITTeacher *ht = HITTeacher();
    const THITO *root = ht->HITO();
    std::vector<int> q;
    for (int d = 0; d < root->ND; ++d)
        for (int w = 0; w < root->NW; ++w)
            if (const THITTeacherWDay *h = ht->ArrayHITWDays(w, d)) {
                const TVITTeacherWDay *v = FindVITWDay(h);
                const int n = h->课数当作 + (v ? v->课数当作Change : 0);
                if (n > 0)
                    q.push_back(n);
            }
    return q;
}

// Weeks × days grid of counted lessons after the move; cells with no tree day are not written.
CalArray<int, 2> TVITTeacher::Calc各日课数当作序列RAfter() const
{
    const THITTeacher *ht = HITTeacher();
    const THITO *root = ht->HITO();
    CalArray<int, 2> a({root->NW, root->ND});
    for (int w = 0; w < root->NW; ++w)
        for (int d = 0; d < root->ND; ++d)
            if (const THITTeacherWDay *h = ht->ArrayHITWDays(w, d)) {
                const TVITTeacherWDay *v = FindVITWDay(h);
                a(w, d) = h->课数当作 + (v ? v->课数当作Change : 0);
            }
    return a;
}

void TVITTeacher::BuildSelf无常()
{
    // Runs after all items are built and reads the counters they filled: disliked-period lessons,
    // used half-days and used days.
    const THITTeacher *ht = HITTeacher();
    const THITO *root = ht->HITO();
    const THITRuleSwitches &R = root->Rules();
    const TTeacher &t = *ht->Teacher;
    // Caps are weekly and scaled by the week count; a want of 4 over 2 weeks gives 8.
    const int W = root->NW;
    const float SR = CalcSRAfter_课数当作();
    if (t.FRG同嫌课量上限.Enabled()) {
        EV同嫌课量上限Change = vitChange(
            TRU教师同嫌课量上限::CalcEV(t.FRG同嫌课量上限.NWantAsByte() * W, ht->同嫌时间课数 + 同嫌时间课数Change),
            ht->EV同嫌课量上限);
        EVTotalChange.Plus(EV同嫌课量上限Change, t.FRG同嫌课量上限.Level, R.S[20]);
    }
    if (t.FRG有课口数多少.Enabled()) {
        TEVHaonao after;
        TRU教师有课口数多少::CalcEV(t.FRG有课口数多少.NWantAsByte() * W, ht->有课口数当作 + 有课口数当作Change, after,
                                     SR, t.FRG有课口数多少.Mode, Get各有课口课数序列当作After());
        EV有课口数多少Change = vitChange(after, ht->EV有课口数多少);
        EVTotalChange.Plus(EV有课口数多少Change, t.FRG有课口数多少.Level, R.S[28]);
    }
    const int days = ht->有课日数当作 + 有课日数当作Change;
    if (t.FRG有课日数多少.Enabled()) {
        TEVHaonao after;
        TRU教师有课日数多少::CalcEV(t.FRG有课日数多少.NWantAsByte() * W, days, after, SR, t.FRG有课日数多少.Mode,
                                     Get各有课日课数序列当作After());
        EV有课日数多少Change = vitChange(after, ht->EV有课日数多少);
        EVTotalChange.Plus(EV有课日数多少Change, t.FRG有课日数多少.Level, R.S[29]);
    }
    if (t.FRG有课日课数尽量均衡.Enabled()) {
        TEVHaonao after;
        // With no used day after the move the result stays empty, so the change only takes back
        // the tree's stored value.
        if (days != 0)
            TRU教师有课日课数尽量均衡::CalcEV(days, Get各有课日课数序列当作After(), after, SR);
        EV有课日课数尽量均衡Change = vitChange(after, ht->EV有课日课数尽量均衡);
        // This rule always uses level Y, not its gate's level; UnbuildSelf无常 passes the same.
        EVTotalChange.Plus(EV有课日课数尽量均衡Change, EType::Y, R.S[30]);
    }
    if (t.FRG周末周首不都有课.Enabled()) {
        EV周末周首不都有课Change =
            vitChange(TRU教师周末周首不都有课::CalcEV(Calc各日课数当作序列RAfter()), ht->EV周末周首不都有课);
        EVTotalChange.Plus(EV周末周首不都有课Change, t.FRG周末周首不都有课.Level, R.S[36]);
    }
}

void TVITTeacher::UnbuildSelf无常()
{
    // Undoes the station's own part in reverse order of the build; a rule whose gate is off was
    // never added, so it is skipped.
    const THITRuleSwitches &R = HITTeacher()->HITO()->Rules();
    const TTeacher &t = *Teacher;
    const auto out = [&](TEVHaonao &change, const TRuleGate &rg, EType level, float strength) {
        if (!rg.Enabled())
            return;
        EVTotalChange.Minus(change, level, strength);
        change = {};
    };
    out(EV周末周首不都有课Change, t.FRG周末周首不都有课, t.FRG周末周首不都有课.Level, R.S[36]);
    out(EV有课日课数尽量均衡Change, t.FRG有课日课数尽量均衡, EType::Y, R.S[30]);
    out(EV有课日数多少Change, t.FRG有课日数多少, t.FRG有课日数多少.Level, R.S[29]);
    out(EV有课口数多少Change, t.FRG有课口数多少, t.FRG有课口数多少.Level, R.S[28]);
    out(EV同嫌课量上限Change, t.FRG同嫌课量上限, t.FRG同嫌课量上限.Level, R.S[20]);
}

// Every item in building order: periods, segments, half-days, days,
// progress groups, lunch breaks, evening breaks, time ranges.
template <typename F>
void TVITTeacher::ForEachItem(F f) const
{
    // Each kind is visited in turn; the station's own part is not included.
    for (TVITTeacherWDHour *it : ArrayVITWDHours)
        f(it);
    for (TVITTeacherWDSegment *it : ArrayVITWDSegments)
        f(it);
    for (TVITTeacherWDKob *it : ArrayVITWDKobs)
        f(it);
    for (TVITTeacherWDay *it : ArrayVITWDays)
        f(it);
    for (TVITTeacherTPG *it : ArrayVITTPGs)
        f(it);
    for (TVITTeacherWD饭从容 *it : ArrayVIT饭从容s[TJianKind::jk午间])
        f(it);
    for (TVITTeacherWD饭从容 *it : ArrayVIT饭从容s[TJianKind::jk晚间])
        f(it);
    for (TVITTeacherTist *it : ArrayVITTists)
        f(it);
}

// Day items read the half-day items' changes and break items the period
// items', which accumulation has completed; the station's own part runs
// after its items and reads the counters they fill.
void TVITTeacher::BuildItems()
{
    // Builds every item in the order above, so day items see finished half-day changes and break
    // items finished period changes.
    ForEachItem([](TVITEM *it) { it->BuildInitially(); });
}

void TVITTeacher::RebuildItems()
{
    // Only items that were debuilt are rebuilt, in the same order.
    ForEachItem([](TVITEM *it) {
        if (it->Debuilded())
            it->ReBuild();
    });
}

// Debuilds in the reverse of building order: time ranges by falling index, evening breaks before
// lunch breaks, then groups, days, half-days, segments and periods.
void TVITTeacher::DebuildItems()
{
    // Reverse building order.
    for (int i = ArrayVITTists.size(); i-- > 0;)
        ArrayVITTists[i]->DebuildMates();
    for (TJianKind kind : {TJianKind::jk晚间, TJianKind::jk午间})
        for (TVITTeacherWD饭从容 *it : ArrayVIT饭从容s[kind])
            it->DebuildMates();
    for (TVITTeacherTPG *it : ArrayVITTPGs)
        it->DebuildMates();
    for (TVITTeacherWDay *it : ArrayVITWDays)
        it->DebuildMates();
    for (TVITTeacherWDKob *it : ArrayVITWDKobs)
        it->DebuildMates();
    for (TVITTeacherWDSegment *it : ArrayVITWDSegments)
        it->DebuildMates();
    for (TVITTeacherWDHour *it : ArrayVITWDHours)
        it->DebuildMates();
}

void TVITTeacher::ApplyItems()
{
    // Commits each item into its tree cell in building order.
    ForEachItem([](TVITEM *it) { it->Apply(); });
}

void TVITTeacher::ApplySelf()
{
    // Commits the station's counters and rule values into the tree teacher after its items.
    THITTeacher *h = HITTeacher();
    const TTeacher &t = *h->Teacher;
    h->课数 += 课数Change;
    h->课数当作 += 课数当作Change;
    h->同嫌时间课数 += 同嫌时间课数Change;
    h->趟数 += 趟数Change;
    h->有课口数当作 += 有课口数当作Change;
    h->有课日数当作 += 有课日数当作Change;
    // The wave stays empty when no day flag changed, and is then left out.
    if (!日有课标记当作周期影响波Change.ToArray().empty())
        h->日有课标记当作周期影响波.Plus(日有课标记当作周期影响波Change);
    h->EV科目指定日节不排.Plus(EV科目指定日节不排Change);
    h->EV指定时间课数分布.Plus(EV指定时间课数分布Change);
    h->EV课素不得非法连堂.Plus(EV课素不得非法连堂Change);
    h->EV课素课值周期影响均衡.Plus(EV课素课值周期影响均衡Change);
    h->EV课素一天半天不多堂.Plus(EV课素一天半天不多堂Change);
    h->EV指定周日节预排.Plus(EV指定周日节预排Change);
    h->EV指定日节不排.Plus(EV指定日节不排Change);
    h->EV同嫌课量上限.Plus(EV同嫌课量上限Change);
    h->EV单时课数禁超一.Plus(EV单时课数禁超一Change);
    h->EV单趟课数上限.Plus(EV单趟课数上限Change);
    h->EV区间不多趟.Plus(EV区间不多趟Change);
    h->EV单口课数上限.Plus(EV单口课数上限Change);
    // Some values are committed only under the same gate that fills them.
    if (t.FRG单日课数上限.Enabled())
        h->EV单日课数上限.Plus(EV单日课数上限Change);
    h->EV正课进度对齐.Plus(EV正课进度对齐Change);
    h->EV同组正课一天不多头.Plus(EV同组正课一天不多头Change);
    h->EV有课口数多少.Plus(EV有课口数多少Change);
    h->EV有课日数多少.Plus(EV有课日数多少Change);
    h->EV有课日课数尽量均衡.Plus(EV有课日课数尽量均衡Change);
    h->EV一天不多口.Plus(EV一天不多口Change);
    for (TJianKind k : {TJianKind::jk午间, TJianKind::jk晚间})
        h->EV饭从容[k].Plus(EV饭从容Change[k]);
    h->EV一天不多强备课组.Plus(EV一天不多强备课组Change);
    if (h->多校区() && t.FRG一天半天不多校.Enabled())
        h->EV一天半天不多校.Plus(EV一天半天不多校Change);
    if (t.FRG一天之内课时跨度上限.Enabled())
        h->EV一天之内课时跨度上限.Plus(EV一天之内课时跨度上限Change);
    if (t.FRG周末周首不都有课.Enabled())
        h->EV周末周首不都有课.Plus(EV周末周首不都有课Change);
    // The total is committed last.
    h->EVTotal.Plus(EVTotalChange);
}

// As the tree's teacher station passes its values to the root.
void TVITTeacher::PassToRoot(float sign)
{
    // Adds the station's changes to the root's changes, scaled by the teacher's weight and by
    // sign.
    TVITO *o = VITO();
    const TTeacher &t = *Teacher;
    // sign is +1 to add and −1 to remove, so an Inc followed by a Dec with unchanged values leaves
    // the root as it was.
    const float w = sign * HITTeacher()->Weight();
    o->Changes.EV科目指定日节不排.Plus(EV科目指定日节不排Change, w);
    o->Changes.EV课素不得非法连堂.Plus(EV课素不得非法连堂Change, w);
    o->Changes.EV课素课值周期影响均衡.Plus(EV课素课值周期影响均衡Change, w);
    o->Changes.EV课素一天半天不多堂.Plus(EV课素一天半天不多堂Change, w);
    o->Changes.EV教师指定周日节预排.Plus(EV指定周日节预排Change, w);
    o->Changes.EV教师指定日节不排.Plus(EV指定日节不排Change, w);
    o->Changes.EV教师指定时间课数分布.Plus(EV指定时间课数分布Change, w);
    o->Changes.EV教师单时课数禁超一.Plus(EV单时课数禁超一Change, w);
    o->Changes.EV教师单趟课数上限.Plus(EV单趟课数上限Change, w);
    o->Changes.EV教师单口课数上限.Plus(EV单口课数上限Change, w);
    o->Changes.EV教师正课进度对齐.Plus(EV正课进度对齐Change, w);
    o->Changes.EV教师同组正课一天不多头.Plus(EV同组正课一天不多头Change, w);
    // Some sums carry their gate's level into the root; the ones above carry none.
    o->Changes.EV教师区间不多趟.Plus(EV区间不多趟Change, t.FRG区间不多趟.Level, w);
    for (TJianKind k : {TJianKind::jk午间, TJianKind::jk晚间})
        o->Changes.EV教师饭从容[k].Plus(EV饭从容Change[k], t.FRG饭从容[k].Level, w);
    // Passes a value only when its rule's gate is on, with that gate's level.
    const auto gated = [w](TEVGeneral &to, const TEVHaonao &v, const TRuleGate &rg) {
        if (rg.Enabled())
            to.Plus(v, rg.Level, w);
    };
    gated(o->Changes.EV教师同嫌课量上限, EV同嫌课量上限Change, t.FRG同嫌课量上限);
    gated(o->Changes.EV教师单日课数上限, EV单日课数上限Change, t.FRG单日课数上限);
    gated(o->Changes.EV教师有课日数多少, EV有课日数多少Change, t.FRG有课日数多少);
    gated(o->Changes.EV教师一天不多口, EV一天不多口Change, t.FRG一天不多口);
    gated(o->Changes.EV教师一天不多强备课组, EV一天不多强备课组Change, t.FRG一天不多强备课组);
    gated(o->Changes.EV教师一天之内课时跨度上限, EV一天之内课时跨度上限Change, t.FRG一天之内课时跨度上限);
    gated(o->Changes.EV教师周末周首不都有课, EV周末周首不都有课Change, t.FRG周末周首不都有课);
    gated(o->Changes.EV教师有课口数多少, EV有课口数多少Change, t.FRG有课口数多少);
    if (t.FRG有课日课数尽量均衡.Enabled())
        o->Changes.EV教师有课日课数尽量均衡.Plus(EV有课日课数尽量均衡Change, w);
    // The campus rule reaches the root only for a teacher on several campuses, the same test
    // ApplySelf uses.
    if (HITTeacher()->多校区())
        gated(o->Changes.EV教师一天半天不多校, EV一天半天不多校Change, t.FRG一天半天不多校);
    o->EVTotalChange.Plus(EVTotalChange, w);
}

// Adds this station's changes to the root.
void TVITTeacher::IncParentEV() { PassToRoot(1); }

// Takes this station's changes back out of the root.
void TVITTeacher::DecParentEV() { PassToRoot(-1); }

} // namespace pk
