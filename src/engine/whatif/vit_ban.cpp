// Class what-if stations.

#include "engine/whatif/vit_ban.h"

#include "core/calendar.h"
#include "core/fault.h"
#include "engine/index/pito.h"
#include "model/rules/rules.h"
#include "engine/tree/hit_ban.h"
#include "engine/tree/hit_ban_counts.h"
#include "engine/whatif/vit_support.h"
#include "engine/whatif/vito.h"
#include "model/entities/ban.h"
#include "model/entities/course.h"
#include "model/entities/exclusions.h"
#include "model/inst.h"
#include "model/plan/elem.h"
#include "model/requirements/requirements.h"
#include "model/tables/preset_table.h"
#include "model/tables/warning_table.h"

namespace pk {

namespace {

// Reaches the rule switches through the item's station, then the root found by walking the
// station's VITParent chain, then the root's tree.
const THITRuleSwitches &rulesOf(const TVITEM *node) { return node->VITStation->VITO()->HITO()->Rules(); }

// Finds the item for hit in one of the station's lists, or makes one in the root's arena and
// appends it. Each tree node therefore has at most one item per list, and repeated calls for the
// same node add into the same item.
template <typename Item, typename Hit>
Item *getItem(TVITBan *s, TVITVec<Item *> &list, Hit *hit)
{
    if (Item *it = vitFind(list, hit))
        return it;
    Item *it = s->VITO()->Arena().New<Item>(s, hit);
    list.Append(s->VITO()->Arena(), it);
    return it;
}

} // namespace

// Every item in this file is made with a TVITBan as its station (getItem passes the station,
// PriACCUM passes this), so the cast holds.
TVITBan *TVITBanItem::VITBan() const { return static_cast<TVITBan *>(VITStation); }

// ---- the station

TVITBan::TVITBan(TVITO *root, TBan *ban) : TVITStation(root, root->HITO()->HITBans.Find(ban)), Ban(ban)
{
    // Both arrays hold one entry per (week, day), indexed w * ND + d. For example, with NW = 2 and
    // ND = 5, week 1 day 3 is entry 8. PriACCUM adds into them with +=, so they must start at
    // zero.
    const THITO *o = root->HITO();
    const std::size_t n = std::size_t(o->NW * o->ND);
    WADArray_课负Change = root->Arena().NewArray<float>(n);
    课负周期影响波Change = root->Arena().NewArray<float>(n);
}

THITBan *TVITBan::HITBan() const { return static_cast<THITBan *>(HIT); }

// nullptr when the calendar has no such cell, or when the move touched the cell without making an
// item for it.
TVITBanWDHour *TVITBan::FindVITWDHour(int w, int d, int h) const
{
    const THITBanWDHour *hit = HITBan()->Cell(w, d, h);
    return hit ? vitFind(ArrayVITWDHours, hit) : nullptr;
}

// Whether the cell holds a lesson after the move. A cell the move touches answers from its item's
// ElemAfter, an untouched cell from the tree's Elem, and a missing cell gives false.
bool TVITBan::CheckWDHour有课After(int w, int d, int h) const
{
    const THITBanWDHour *hit = HITBan()->Cell(w, d, h);
    if (!hit)
        return false;
    if (const TVITBanWDHour *it = vitFind(ArrayVITWDHours, hit))
        return it->ElemAfter != nullptr;
    return hit->Elem != nullptr;
}

// The settled ratio is computed on the tree's 课负 plus this move's change.
float TVITBan::Calc班级课负SRAfter() const
{
    return CalcSettledRatio(HITBan()->课负 + 课负Change, Ban->F课负QQPEnabled);
}

// Adds one pattern placed at postime into the station, scaled by dr (+1 or −1). Items are made
// only for the tree nodes the pattern reaches, so later building, debuilding and applying visit
// only those.
void TVITBan::PriACCUM(TParket *, TDHour *postime, const TPITBan &pit, int dr)
{
    TVITO *root = VITO();
    THITBan *hb = HITBan();
    const THITO *o = root->HITO();
    const TPITO &po = *pit.PITO;
    const TCalen *calen = currentCalen();
    // The pattern's hours are offsets from h0 on the single day d.
    const int D = o->ND, d = postime->Day->Index, h0 = postime->Hour->Index;
    // A move's positions all lie in segments of its figure's kind.
    if (po.Q() != root->Q())
        raise("TVITBan.PriACCUM");

    // Only course characters enabled for the class and present in the tree get an item. For each
    // week, day d's value changes by dr times that week's enabled value. For example, dr = −1 with
    // a week value of 2 lowers that day by 2.
    for (const TPITBanKex *pk : pit.PITKexList)
        if (Ban->FKexArray_QQPEnabled[pk->Kex] != 0)
            if (THITBanKex *hk = hb->ArrayHITKexs[pk->Kex]) {
                TVITBanKex *it = vitFind(ArrayVITKexs, hk);
                if (!it) {
                    it = root->Arena().New<TVITBanKex>(this, hk, root->Arena(), o->NW * D);
                    ArrayVITKexs.Append(root->Arena(), it);
                }
                for (int w = 0; w < po.NUM_W(); ++w)
                    it->WADArray_KexValueChange[w * D + d] += float(dr) * pk->WArray_KexValueEnabled[w];
                it->KexValueChange += float(dr) * pk->KexValueEnabled;
            }

    // An hour whose cell does not exist in the tree (Cell returns nullptr) is skipped.
    for (const TPITBanWHour *x : pit.PITWHoururs) {
        const int w = x->WHourur->Week->Index, off = x->WHourur->Hour->Index;
        THITBanWDHour *hc = hb->Cell(w, d, h0 + off);
        if (!hc)
            continue;
        TVITBanWDHour *it = getItem(this, ArrayVITWDHours, hc);
        // A take-off leaves the cell empty and a put-on sets the pattern's elem. When several
        // calls reach the same cell, the last call decides ElemAfter.
        it->ElemAfter = dr < 0 ? nullptr : (x->Elean ? x->Elean->Elem : nullptr);
        it->课数Change += dr;
        // Run heads of length 1 to 3 that leave and arrive at the same cell cancel out. For
        // example, a take-off records course c in 本真节连开头科减[2]; a later put-on of c finds other ==
        // c and clears it instead of setting 本真节连开头科加[2], so the cell's run head is left as it
        // was.
        if (const TPIT节连 *r = pit.RunStartingAt(po.Slot(w, off)))
            if (r->lll >= 1 && r->lll <= 3) {
                TCourse *c = r->PITElem->Elem->FCourse;
                TCourse *&mine = dr < 0 ? it->本真节连开头科减[r->lll] : it->本真节连开头科加[r->lll];
                TCourse *&other = dr < 0 ? it->本真节连开头科加[r->lll] : it->本真节连开头科减[r->lll];
                if (other == c)
                    other = nullptr;
                else
                    mine = c;
            }
    }

    // Lesson-kind items carry no counts of their own. They only need to exist, because their
    // variable part recounts from the cells after the move.
    for (const TPITBanWeek *wk : pit.PITWeeks)
        if (THITBanWDQob *hq = hb->ArrayHITWDQobs(wk->Week->Index, d, int(po.Q())))
            getItem(this, ArrayVITWDQobs, hq);

    // Gap items are made only when the institution or the class has pair data. One item is made
    // for each gap before and after every hour the pattern covers.
    if (!o->Inst().F前后节互斥科目对s.isEmpty() || !Ban->FCmx1s.isEmpty())
        for (const TPITBanWHour *x : pit.PITWHoururs) {
            const int w = x->WHourur->Week->Index, h = h0 + x->WHourur->Hour->Index;
            const TWDHour *cell = calen->ArrayWDHours()(w, d, h);
            for (const TWDJian *j : {cell->前WDJian(), cell->后WDJian()})
                if (j)
                    if (THITBanWD无间 *hj = hb->ArrayHITWD无间s(w, d, j->Jian->Index))
                        getItem(this, ArrayVITWD无间s, hj);
        }

    // The callback passes the side (1 or 2) and a lesson count n; both exclusion kinds add dr * n
    // to that side.
    ForEachCmx23Count(
        *hb, pit, d, h0,
        [&](THITBanCmx2WDKob *hx, int side, int n) { getItem(this, ArrayVITCmx2WDKobs, hx)->科1科2课数Change[side] += dr * n; },
        [&](THITBanCmx3WDay *hx, int side, int n) { getItem(this, ArrayVITCmx3WDays, hx)->科1科2课数Change[side] += dr * n; });

    // For each slot of the pattern, a lesson adds to the requirement items of its course at (d, h0
    // + e->H). A run starting at that slot adds to the run requirements whose length equals the
    // run's.
    if (!hb->HITBists.empty() || !hb->HITBistls.empty())
        for (int slot = 0; slot < po.SlotCount(); ++slot) {
            if (const TElean *e = pit.WHoururs_Elean[slot])
                if (!hb->HITBists.empty())
                    if (const TBan::TCourseAbout *ca = Ban->FCourses_About.value(e->Elem->FCourse))
                        if (!ca->DAHArray_Bists.isEmpty())
                            for (TBist *bist : ca->DAHArray_Bists(d, h0 + e->H))
                                if (THITBanBist *hx = hb->FindBist(bist))
                                    getItem(this, ArrayVITBists, hx)->课数Change += dr;
            if (const TPIT节连 *r = pit.RunStartingAt(slot))
                if (!hb->HITBistls.empty())
                    if (const TBan::TCourseAbout *ca = Ban->FCourses_About.value(r->PITElem->Elem->FCourse))
                        if (!ca->DAHArray_Bistls.isEmpty())
                            for (TBistl *bistl : ca->DAHArray_Bistls(d, h0 + r->HeadOffset()))
                                if (bistl->Flll == r->lll)
                                    if (THITBanBistl *hx = hb->FindBistl(bistl))
                                        getItem(this, ArrayVITBistls, hx)->节连数Change += dr;
        }

    // The class totals: per-day load for each week of the pattern, then the scheduled count and
    // the load.
    for (const TPITBanWeek *wk : pit.PITWeeks)
        WADArray_课负Change[wk->Week->Index * D + d] += float(dr) * wk->课负Enabled;
    已排课数Change += dr * pit.课数;
    课负Change += float(dr) * pit.课负Enabled;
}

// The items are built before the station's own parts (TVITStation::BuildInitially). This ensures
// that sums items add into the station, such as 非法空课数Change, are complete when BuildSelf无常 reads
// them.
void TVITBan::BuildItems()
{
    // The gap items read the cells after the move.
    vitBuildAll(ArrayVITWDHours);
    vitBuildAll(ArrayVITWDQobs);
    vitBuildAll(ArrayVITKexs);
    vitBuildAll(ArrayVITWD无间s);
    vitBuildAll(ArrayVITCmx2WDKobs);
    vitBuildAll(ArrayVITCmx3WDays);
    vitBuildAll(ArrayVITBists);
    vitBuildAll(ArrayVITBistls);
}

// Cell items appear neither here nor in DebuildItems. Their work is done in BuildSelf恒常 only, so
// they never go stale.
void TVITBan::RebuildItems()
{
    vitRebuildStale(ArrayVITWDQobs);
    vitRebuildStale(ArrayVITKexs);
    vitRebuildStale(ArrayVITWD无间s);
    vitRebuildStale(ArrayVITCmx2WDKobs);
    vitRebuildStale(ArrayVITCmx3WDays);
    vitRebuildStale(ArrayVITBists);
    vitRebuildStale(ArrayVITBistls);
}

// Each item makes the same tree node's items of other moves stale. The station-level step,
// DebuildMateStations, has already run by the time DebuildMates calls this.
void TVITBan::DebuildItems()
{
    vitDebuildAll(ArrayVITBistls);
    vitDebuildAll(ArrayVITBists);
    vitDebuildAll(ArrayVITWDQobs);
    vitDebuildAll(ArrayVITKexs);
    vitDebuildAll(ArrayVITWD无间s);
    vitDebuildAll(ArrayVITCmx2WDKobs);
    vitDebuildAll(ArrayVITCmx3WDays);
}

// Applying covers all eight kinds, cells included, since cells carry the counts, elems and run
// heads the tree must take.
void TVITBan::ApplyItems()
{
    vitApplyAll(ArrayVITWDHours);
    vitApplyAll(ArrayVITWDQobs);
    vitApplyAll(ArrayVITKexs);
    vitApplyAll(ArrayVITWD无间s);
    vitApplyAll(ArrayVITCmx2WDKobs);
    vitApplyAll(ArrayVITCmx3WDays);
    vitApplyAll(ArrayVITBists);
    vitApplyAll(ArrayVITBistls);
}

// The wave of the per-day load changes depends only on the move, so it is computed once.
void TVITBan::BuildSelf恒常() { vitWaveOfDays(*VITO()->HITO(), WADArray_课负Change, 课负周期影响波Change); }

// This reads the tree's scheduled and gap counts, which another executed move can change, so it is
// the variable part. Each value is the rule's value on the tree count plus this move's change,
// minus the tree's current value.
void TVITBan::BuildSelf无常()
{
    const THITBan *hb = HITBan();
    const THITRuleSwitches &R = VITO()->HITO()->Rules();
    const QType q = VITO()->Q();
    EV非法空课尽量少Change =
        TRU班级非法空课尽量少::CalcEV(Ban->F课节数[q].Total, hb->已排课数[q] + 已排课数Change, hb->非法空课数[q] + 非法空课数Change) -
        hb->EV非法空课尽量少[q];
    EVTotalChange.Plus(EV非法空课尽量少Change, EType::Y, R.S[11]);
    TEVHaonao after;
    TRU班级课负周期影响均衡::CalcEV(vitWaveAfter(hb->课负周期影响波, 课负周期影响波Change), after, Calc班级课负SRAfter());
    EV课负周期影响均衡Change = after - hb->EV课负周期影响均衡;
    EVTotalChange.Plus(EV课负周期影响均衡Change, EType::Y, R.S[13]);
}

// Subtracts exactly what BuildSelf无常 added, with the same switches, then zeroes the changes so
// that a later rebuild starts clean.
void TVITBan::UnbuildSelf无常()
{
    const THITRuleSwitches &R = VITO()->HITO()->Rules();
    EVTotalChange.Minus(EV课负周期影响均衡Change, EType::Y, R.S[13]);
    EVTotalChange.Minus(EV非法空课尽量少Change, EType::Y, R.S[11]);
    EV课负周期影响均衡Change = {};
    EV非法空课尽量少Change = {};
}

// Adds the station's changes into the root, weighted by the class's tree weight. The sign is +1
// for IncParentEV and −1 for DecParentEV, so a decrement takes out exactly what an increment put
// in; for example, weight 2 gives w = 2 or −2. The conditions on parts and on pair data match
// those of ApplySelf.
void TVITBan::AddParent(float sign)
{
    TVITO *root = VITO();
    THITOAccums &o = root->Changes;
    const THITRuleSwitches &R = root->HITO()->Rules();
    const float w = sign * HITBan()->Weight();
    o.EV科目指定日节不排.Plus(EV科目指定日节不排Change, w);
    for (int p = 0; p < 3; ++p)
        if (R.OnP[4][p])
            o.EV班科时区分布[TBistKind(p)].Plus(EV班科时区分布Change[TBistKind(p)], w);
    o.EV班级指定时间节连分布.Plus(EV指定时间节连分布Change, w);
    o.EV班级指定时间不排节连.Plus(EV指定时间不排节连Change, w);
    o.EV课素不得非法连堂.Plus(EV课素不得非法连堂Change, w);
    o.EV课素课值周期影响均衡.Plus(EV课素课值周期影响均衡Change, w);
    o.EV课素一天半天不多堂.Plus(EV课素一天半天不多堂Change, w);
    o.EV班级指定周日节预排.Plus(EV指定周日节预排Change, w);
    o.EV班级指定日节不排.Plus(EV指定日节不排Change, w);
    o.EV班级非法空课尽量少[root->Q()].Plus(EV非法空课尽量少Change, w);
    for (TKex kex : AllTKexes)
        if (R.OnP[12][int(kex)])
            o.EV班级课性周期影响均衡[kex].Plus(EV课性周期影响均衡Change[kex], w);
    o.EV班级课负周期影响均衡.Plus(EV课负周期影响均衡Change, w);
    if (!root->HITO()->Inst().F前后节互斥科目对s.isEmpty())
        o.EV班级前后节互斥科目对.Plus(EV前后节互斥科目对Change, w);
    if (!Ban->FCmx1s.isEmpty())
        o.EV班级科目前后节次不相邻.Plus(EV科目前后节次不相邻Change, w);
    if (!Ban->FCmx23s.isEmpty())
        o.EV班级科目一天半天不相容.Plus(EV科目一天半天不相容Change, w);
    // The station's own total goes into the root's total with the same weight.
    root->EVTotalChange.Plus(EVTotalChange, w);
}

void TVITBan::IncParentEV() { AddParent(1.0f); }

void TVITBan::DecParentEV() { AddParent(-1.0f); }

// Writes the station's changes into the tree class. Per-day entries with no change are skipped;
// everything else is added, under the same conditions AddParent uses.
void TVITBan::ApplySelf()
{
    THITBan *h = HITBan();
    const THITO *o = VITO()->HITO();
    const THITRuleSwitches &R = o->Rules();
    const int D = o->ND;
    for (int w = 0; w < o->NW; ++w)
        for (int d = 0; d < D; ++d)
            if (WADArray_课负Change[w * D + d] != 0)
                h->WADArray_课负(w, d) += WADArray_课负Change[w * D + d];
    h->课负 += 课负Change;
    vitWavePlus(h->课负周期影响波, 课负周期影响波Change);
    h->EVTotal.Plus(EVTotalChange);
    h->EV科目指定日节不排.Plus(EV科目指定日节不排Change);
    h->EV指定时间节连分布.Plus(EV指定时间节连分布Change);
    h->EV指定时间不排节连.Plus(EV指定时间不排节连Change);
    h->EV课素不得非法连堂.Plus(EV课素不得非法连堂Change);
    h->EV课素课值周期影响均衡.Plus(EV课素课值周期影响均衡Change);
    h->EV课素一天半天不多堂.Plus(EV课素一天半天不多堂Change);
    h->EV指定周日节预排.Plus(EV指定周日节预排Change);
    h->EV指定日节不排.Plus(EV指定日节不排Change);
    h->EV课负周期影响均衡.Plus(EV课负周期影响均衡Change);
    for (int p = 0; p < 3; ++p)
        if (R.OnP[4][p])
            h->EV班科时区分布[TBistKind(p)].Plus(EV班科时区分布Change[TBistKind(p)]);
    const QType q = VITO()->Q();
    h->已排课数[q] += 已排课数Change;
    h->非法空课数[q] += 非法空课数Change;
    h->EV非法空课尽量少[q].Plus(EV非法空课尽量少Change);
    for (TKex kex : AllTKexes)
        if (R.OnP[12][int(kex)])
            h->EV课性周期影响均衡[kex].Plus(EV课性周期影响均衡Change[kex]);
    if (!o->Inst().F前后节互斥科目对s.isEmpty())
        h->EV前后节互斥科目对.Plus(EV前后节互斥科目对Change);
    if (!Ban->FCmx1s.isEmpty())
        h->EV科目前后节次不相邻.Plus(EV科目前后节次不相邻Change);
    if (!Ban->FCmx23s.isEmpty())
        h->EV科目一天半天不相容.Plus(EV科目一天半天不相容Change);
}

// ---- cells

THITBanWDHour *TVITBanWDHour::HITBanWDHour() const { return static_cast<THITBanWDHour *>(HIT); }

// All of a cell's rule changes are computed once, from ElemAfter, 课数Change and the run heads fixed
// by PriACCUM. They are added into the station directly, and no unbuild takes them out.
void TVITBanWDHour::BuildSelf恒常()
{
    TVITBan *s = VITBan();
    const THITBanWDHour *hc = HITBanWDHour();
    const THITRuleSwitches &R = rulesOf(this);
    TBan *ban = s->Ban;
    const TWDHour *cell = hc->WDHour;
    const int w = cell->Week->Index, d = cell->Day->Index, h = cell->Hour->Index;
    // The preset rule counts only where the table marks the cell with a course or with objects.
    if (R.On[9] && ban->FRG预排表) {
        TCourse *course = nullptr;
        QList<TObject *> objs;
        if (ban->FRG预排表->CheckWDH(w, d, h, course, objs) && (course || !objs.isEmpty())) {
            TEVHaonao after;
            TRU班级指定周日节预排::CalcEV(course, objs, after, ElemAfter);
            EV指定周日节预排Change = after - hc->EV指定周日节预排;
            s->EV指定周日节预排Change.Plus(EV指定周日节预排Change);
            s->EVTotalChange.Plus(EV指定周日节预排Change, EType::R, R.S[9]);
        }
    }
    EType yr = EType::G;
    // The unscheduled-time rule is skipped when the cell's lesson count does not change. CheckDH
    // sets yr, the level the change is added under.
    if (课数Change != 0 && R.On[10] && ban->FRG不排表 && ban->FRG不排表->CheckDH(d, h, yr)) {
        EV指定日节不排Change = TRU班级指定日节不排::CalcEVChange(课数Change);
        s->EV指定日节不排Change.Plus(EV指定日节不排Change, yr);
        s->EVTotalChange.Plus(EV指定日节不排Change, yr, R.S[10]);
    }
    if (R.On[3]) {
        // The tree counts the rule's value of one run per marked run start,
        // so a run start that leaves or arrives changes it by exactly that.
        TEVGeneral v;
        // For each run length with a table, a leaving head subtracts one run's value and an
        // arriving head adds one, each at the level the table gives.
        for (int lll = 1; lll <= 3; ++lll) {
            const auto &table = ban->FRG指定时间不排节连[lll];
            if (!table)
                continue;
            EType e = EType::G;
            if (TCourse *c = 本真节连开头科减[lll]; c && table->DHCheckYR(d, h, c, e))
                v.Minus(TRU班级指定时间不排节连::CalcEV(1), e);
            e = EType::G;
            if (TCourse *c = 本真节连开头科加[lll]; c && table->DHCheckYR(d, h, c, e))
                v.Plus(TRU班级指定时间不排节连::CalcEV(1), e);
        }
        EV指定时间不排节连Change = v;
        s->EV指定时间不排节连Change.Plus(v);
        s->EVTotalChange.Plus(v, R.S[3]);
    }
}

// The head is cleared before it is set. A head that only leaves ends as nullptr, and a head
// replaced by another course ends as the new course.
void TVITBanWDHour::ApplySelf()
{
    THITBanWDHour *hc = HITBanWDHour();
    hc->课数 += 课数Change;
    hc->Elem = ElemAfter;
    hc->EV指定周日节预排.Plus(EV指定周日节预排Change);
    hc->EV指定日节不排.Plus(EV指定日节不排Change);
    for (int lll = 1; lll <= 3; ++lll) {
        if (本真节连开头科减[lll])
            hc->本真节连开头科[lll] = nullptr;
        if (本真节连开头科加[lll])
            hc->本真节连开头科[lll] = 本真节连开头科加[lll];
    }
    hc->EV指定时间不排节连.Plus(EV指定时间不排节连Change);
}

// ---- lesson kinds

THITBanWDQob *TVITBanWDQob::HITBanWDQob() const { return static_cast<THITBanWDQob *>(HIT); }

// Recounts the gaps of the week-day with the after predicate: cells touched by the move are read
// as after the move, others from the tree.
int TVITBanWDQob::Calc非法空课数After() const
{
    const TVITBan *s = VITBan();
    const TWDQob *q = HITBanWDQob()->WDQob;
    const int w = q->Week->Index, d = q->Day->Index;
    return Count非法空课(*s->HITBan(), *q, [&](int h) { return s->CheckWDHour有课After(w, d, h); });
}

// The change is the count after the move minus the tree's count. It is summed into the station
// before the station's BuildSelf无常 reads it.
void TVITBanWDQob::BuildSelf无常()
{
    非法空课数Change = Calc非法空课数After() - HITBanWDQob()->非法空课数;
    VITBan()->非法空课数Change += 非法空课数Change;
}

// Takes the count back out of the station's sum and zeroes it.
void TVITBanWDQob::UnbuildSelf无常()
{
    VITBan()->非法空课数Change -= 非法空课数Change;
    非法空课数Change = 0;
}

void TVITBanWDQob::ApplySelf() { HITBanWDQob()->非法空课数 += 非法空课数Change; }

// ---- course characters

TVITBanKex::TVITBanKex(TVITStation *station, THITBanKex *hit, TArena &arena, int cells)
    : TVITBanItem(station, hit), WADArray_KexValueChange(arena.NewArray<float>(std::size_t(cells))),
      周期影响波Change(arena.NewArray<float>(std::size_t(cells)))
{
}

THITBanKex *TVITBanKex::HITBanKex() const { return static_cast<THITBanKex *>(HIT); }

// The character's settled ratio after the move: the tree value plus the change, against the
// class's enabled amount for that character.
float TVITBanKex::Calc班级课性SRAfter() const
{
    const THITBanKex *h = HITBanKex();
    return CalcSettledRatio(h->KexValue + KexValueChange, VITBan()->Ban->FKexArray_QQPEnabled[h->Kex]);
}

// The wave of the per-day character changes depends only on the move and is computed once.
void TVITBanKex::BuildSelf恒常() { vitWaveOfDays(*VITStation->VITO()->HITO(), WADArray_KexValueChange, 周期影响波Change); }

// A character whose rule part is off builds nothing. UnbuildSelf无常 checks the same switch, so such
// an item adds and removes nothing.
void TVITBanKex::BuildSelf无常()
{
    const THITBanKex *h = HITBanKex();
    const THITRuleSwitches &R = rulesOf(this);
    const int part = int(h->Kex);
    if (!R.OnP[12][part])
        return;
    TEVHaonao after;
    TRU班级课性周期影响均衡::CalcEV(vitWaveAfter(h->周期影响波, 周期影响波Change), after, Calc班级课性SRAfter());
    EV周期影响均衡Change = after - h->EV周期影响均衡;
    VITBan()->EV课性周期影响均衡Change[h->Kex].Plus(EV周期影响均衡Change);
    VITBan()->EVTotalChange.Plus(EV周期影响均衡Change, EType::Y, R.SP[12][part]);
}

void TVITBanKex::UnbuildSelf无常()
{
    const THITBanKex *h = HITBanKex();
    const THITRuleSwitches &R = rulesOf(this);
    const int part = int(h->Kex);
    if (!R.OnP[12][part])
        return;
    VITBan()->EV课性周期影响均衡Change[h->Kex].Minus(EV周期影响均衡Change);
    VITBan()->EVTotalChange.Minus(EV周期影响均衡Change, EType::Y, R.SP[12][part]);
    EV周期影响均衡Change = {};
}

// The per-day values, total and wave are applied whatever the switch; the rule value only when its
// part is on.
void TVITBanKex::ApplySelf()
{
    THITBanKex *h = HITBanKex();
    const THITO *o = VITStation->VITO()->HITO();
    const int D = o->ND;
    for (int w = 0; w < o->NW; ++w)
        for (int d = 0; d < D; ++d)
            if (WADArray_KexValueChange[w * D + d] != 0)
                h->WADArray_KexValue(w, d) += WADArray_KexValueChange[w * D + d];
    h->KexValue += KexValueChange;
    vitWavePlus(h->周期影响波, 周期影响波Change);
    if (o->Rules().OnP[12][int(h->Kex)])
        h->EV周期影响均衡.Plus(EV周期影响均衡Change);
}

// ---- no-break gaps

THITBanWD无间 *TVITBanWD无间::HITBanWD无间() const { return static_cast<THITBanWD无间 *>(HIT); }

namespace {

// The course in the given hour after the move: a touched cell's ElemAfter course, else the course
// the tree reports.
TCourse *courseAfter(const TVITBan *s, const TWDJian *j, THour *hour, TCourse *inTree)
{
    if (const TVITBanWDHour *it = s->FindVITWDHour(j->Week->Index, j->Day->Index, hour->Index))
        return it->ElemAfter ? it->ElemAfter->FCourse : nullptr;
    return inTree;
}

} // namespace

TCourse *TVITBanWD无间::Calc前科After() const
{
    const THITBanWD无间 *h = HITBanWD无间();
    return courseAfter(VITBan(), h->WDJian, h->WDJian->Jian->Hour前, h->Calc前科());
}

TCourse *TVITBanWD无间::Calc后科After() const
{
    const THITBanWD无间 *h = HITBanWD无间();
    return courseAfter(VITBan(), h->WDJian, h->WDJian->Jian->Hour后, h->Calc后科());
}

// Both pair rules read the courses on either side of the gap after the move. The second rule is
// evaluated only for a class with FCmx1s, as the comment below says.
void TVITBanWD无间::BuildSelf无常()
{
    TVITBan *s = VITBan();
    const THITBanWD无间 *h = HITBanWD无间();
    const THITRuleSwitches &R = rulesOf(this);
    TCourse *before = Calc前科After(), *after = Calc后科After();
    EV前后节互斥科目对Change =
        TRU班级前后节互斥科目对::CalcEV(before, after, s->VITO()->HITO()->Inst().F前后节互斥科目对s) - h->EV前后节互斥科目对;
    s->EV前后节互斥科目对Change.Plus(EV前后节互斥科目对Change);
    s->EVTotalChange.Plus(EV前后节互斥科目对Change, EType::Y, R.S[14]);
    // As in the tree: only a class with adjacent-period pairs has the rule.
    if (!s->Ban->FCmx1s.isEmpty()) {
        TEVGeneral v;
        TRU班级科目前后节次不相邻::CalcEV(s->Ban, before, v, after);
        EV科目前后节次不相邻Change = v - h->EV科目前后节次不相邻;
        s->EV科目前后节次不相邻Change.Plus(EV科目前后节次不相邻Change);
        s->EVTotalChange.Plus(EV科目前后节次不相邻Change, R.S[15]);
    }
}

// Removes the two changes under the same condition BuildSelf无常 used, then zeroes both.
void TVITBanWD无间::UnbuildSelf无常()
{
    TVITBan *s = VITBan();
    const THITRuleSwitches &R = rulesOf(this);
    if (!s->Ban->FCmx1s.isEmpty()) {
        s->EVTotalChange.Minus(EV科目前后节次不相邻Change, R.S[15]);
        s->EV科目前后节次不相邻Change.Minus(EV科目前后节次不相邻Change);
    }
    s->EVTotalChange.Minus(EV前后节互斥科目对Change, EType::Y, R.S[14]);
    s->EV前后节互斥科目对Change.Minus(EV前后节互斥科目对Change);
    EV科目前后节次不相邻Change = {};
    EV前后节互斥科目对Change = {};
}

// The second rule's value is written only under the same FCmx1s condition.
void TVITBanWD无间::ApplySelf()
{
    THITBanWD无间 *h = HITBanWD无间();
    h->EV前后节互斥科目对.Plus(EV前后节互斥科目对Change);
    if (!VITBan()->Ban->FCmx1s.isEmpty())
        h->EV科目前后节次不相邻.Plus(EV科目前后节次不相邻Change);
}

// ---- course exclusions

namespace {

// Evaluates the exclusion on each side's count after the move, minus the tree's value. For
// example, counts [1] = 2 and [2] = 0 with a change of +1 on side 2 give CalcEV(2, 1). The result
// is added at the exclusion's level.
template <typename Item>
void buildExclusion(Item *it, TEVHaonao &change, const TA12Array<int> &counts, const TEVHaonao &inTree, const TCmx *cmx)
{
    TVITBan *s = it->VITBan();
    change = TRU班级科目一天半天不相容::CalcEV(counts[1] + it->科1科2课数Change[1], counts[2] + it->科1科2课数Change[2]) - inTree;
    s->EV科目一天半天不相容Change.Plus(change, cmx->FRG.Level);
    s->EVTotalChange.Plus(change, cmx->FRG.Level, rulesOf(it).S[16]);
}

// Takes out exactly the change buildExclusion added, at the same level, and zeroes it.
template <typename Item>
void unbuildExclusion(Item *it, TEVHaonao &change, const TCmx *cmx)
{
    TVITBan *s = it->VITBan();
    s->EV科目一天半天不相容Change.Minus(change, cmx->FRG.Level);
    s->EVTotalChange.Minus(change, cmx->FRG.Level, rulesOf(it).S[16]);
    change = {};
}

} // namespace

THITBanCmx2WDKob *TVITBanCmx2WDKob::HITBanCmx2WDKob() const { return static_cast<THITBanCmx2WDKob *>(HIT); }

void TVITBanCmx2WDKob::BuildSelf无常()
{
    const THITBanCmx2WDKob *h = HITBanCmx2WDKob();
    buildExclusion(this, EV科目半天不相容Change, h->科1科2课数, h->EV科目半天不相容, h->Cmx2);
}

void TVITBanCmx2WDKob::UnbuildSelf无常() { unbuildExclusion(this, EV科目半天不相容Change, HITBanCmx2WDKob()->Cmx2); }

// Both sides' counts and the rule value are committed together.
void TVITBanCmx2WDKob::ApplySelf()
{
    THITBanCmx2WDKob *h = HITBanCmx2WDKob();
    h->科1科2课数[1] += 科1科2课数Change[1];
    h->科1科2课数[2] += 科1科2课数Change[2];
    h->EV科目半天不相容.Plus(EV科目半天不相容Change);
}

THITBanCmx3WDay *TVITBanCmx3WDay::HITBanCmx3WDay() const { return static_cast<THITBanCmx3WDay *>(HIT); }

void TVITBanCmx3WDay::BuildSelf无常()
{
    const THITBanCmx3WDay *h = HITBanCmx3WDay();
    buildExclusion(this, EV科目一天不相容Change, h->科1科2课数, h->EV科目一天不相容, h->Cmx3);
}

void TVITBanCmx3WDay::UnbuildSelf无常() { unbuildExclusion(this, EV科目一天不相容Change, HITBanCmx3WDay()->Cmx3); }

void TVITBanCmx3WDay::ApplySelf()
{
    THITBanCmx3WDay *h = HITBanCmx3WDay();
    h->科1科2课数[1] += 科1科2课数Change[1];
    h->科1科2课数[2] += 科1科2课数Change[2];
    h->EV科目一天不相容.Plus(EV科目一天不相容Change);
}

// ---- requirements

THITBanBist *TVITBanBist::HITBanBist() const { return static_cast<THITBanBist *>(HIT); }

// A requirement kind whose rule part is off builds nothing, and the unbuild skips it likewise.
void TVITBanBist::BuildSelf无常()
{
    const THITBanBist *h = HITBanBist();
    const THITRuleSwitches &R = rulesOf(this);
    const int part = int(h->Bist->FBistKind);
    if (!R.OnP[4][part])
        return;
    TEVHaonao after;
    // The value after the move uses the tree's count plus this move's change, with the
    // requirement's mode and wanted count.
    TRU课素时区分布::CalcEV(h->Bist->FRG.Mode, h->课数 + 课数Change, after, 1.0f, h->Bist->FRG.NWant);
    EV班科时区分布Change = after - h->EV班科时区分布;
    VITBan()->EVTotalChange.Plus(EV班科时区分布Change, h->Bist->FRG.Level, R.SP[4][part]);
    VITBan()->EV班科时区分布Change[h->Bist->FBistKind].Plus(EV班科时区分布Change, h->Bist->FRG.Level);
}

void TVITBanBist::UnbuildSelf无常()
{
    const THITBanBist *h = HITBanBist();
    const THITRuleSwitches &R = rulesOf(this);
    const int part = int(h->Bist->FBistKind);
    if (!R.OnP[4][part])
        return;
    VITBan()->EVTotalChange.Minus(EV班科时区分布Change, h->Bist->FRG.Level, R.SP[4][part]);
    VITBan()->EV班科时区分布Change[h->Bist->FBistKind].Minus(EV班科时区分布Change, h->Bist->FRG.Level);
    EV班科时区分布Change = {};
}

// The count is applied whatever the switch, and the value change is zero when the part is off.
void TVITBanBist::ApplySelf()
{
    THITBanBist *h = HITBanBist();
    h->课数 += 课数Change;
    h->EV班科时区分布.Plus(EV班科时区分布Change);
}

THITBanBistl *TVITBanBistl::HITBanBistl() const { return static_cast<THITBanBistl *>(HIT); }

// With the run rule off, nothing is built or taken out.
void TVITBanBistl::BuildSelf无常()
{
    const THITBanBistl *h = HITBanBistl();
    const THITRuleSwitches &R = rulesOf(this);
    if (!R.On[5])
        return;
    TEVHaonao after;
    // The value after the move uses the tree's run count plus this move's change.
    TRU班级指定时间节连分布::CalcEV(h->Bistl->FRG.Mode, h->节连数 + 节连数Change, after, 1.0f, h->Bistl->FRG.NWant);
    EV指定时间节连分布Change = after - h->EV指定时间节连分布;
    VITBan()->EVTotalChange.Plus(EV指定时间节连分布Change, h->Bistl->FRG.Level, R.S[5]);
    VITBan()->EV指定时间节连分布Change.Plus(EV指定时间节连分布Change, h->Bistl->FRG.Level);
}

void TVITBanBistl::UnbuildSelf无常()
{
    const THITBanBistl *h = HITBanBistl();
    const THITRuleSwitches &R = rulesOf(this);
    if (!R.On[5])
        return;
    VITBan()->EVTotalChange.Minus(EV指定时间节连分布Change, h->Bistl->FRG.Level, R.S[5]);
    VITBan()->EV指定时间节连分布Change.Minus(EV指定时间节连分布Change, h->Bistl->FRG.Level);
    EV指定时间节连分布Change = {};
}

// Commits the run count and the rule value change.
void TVITBanBistl::ApplySelf()
{
    THITBanBistl *h = HITBanBistl();
    h->节连数 += 节连数Change;
    h->EV指定时间节连分布.Plus(EV指定时间节连分布Change);
}

} // namespace pk
