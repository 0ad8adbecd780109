// Element what-if stations.

#include "engine/whatif/vit_elem.h"

#include "core/calendar.h"
#include "engine/index/pito.h"
#include "model/lessons/parket.h"
#include "model/rules/rules.h"
#include "engine/tree/hit_elem.h"
#include "engine/tree/hit_teacher.h"
#include "engine/whatif/vit_ban.h"
#include "engine/whatif/vit_support.h"
#include "engine/whatif/vit_teacher.h"
#include "engine/whatif/vito.h"
#include "model/entities/ban.h"
#include "model/entities/course.h"
#include "model/entities/coursub.h"
#include "model/entities/teacher.h"
#include "model/inst.h"
#include "model/plan/elem.h"
#include "model/tables/warning_table.h"

#include <algorithm>
#include <vector>

namespace pk {

namespace {

// Same switches as vitRules: what-if values are computed under the switches the tree used.
const THITRuleSwitches &rulesOf(const TVITEM *node) { return node->VITStation->VITO()->HITO()->Rules(); }

// Returns the listed item for the tree node, or makes one in the root's arena and appends it, so
// repeated touches of one node share one item.
template <typename Item, typename Hit>
Item *getItem(TVITElem *s, TVITVec<Item *> &list, Hit *hit)
{
    if (Item *it = vitFind(list, hit))
        return it;
    Item *it = s->VITO()->Arena().New<Item>(s, hit);
    list.Append(s->VITO()->Arena(), it);
    return it;
}

// A cell leaves (dr −1) or joins (dr +1) a pair of lists of changes; a
// change undone by the opposite one leaves both.
template <typename T>
void moveInOut(TArena &arena, TVITVec<T> &lost, TVITVec<T> &gained, const T &v, int dr)
{
    // An earlier opposite change is looked for first. A cell that leaves (−1) and later returns
    // (+1) ends up in neither list.
    TVITVec<T> &undo = dr < 0 ? gained : lost;
    TVITVec<T> &add = dr < 0 ? lost : gained;
    const int i = undo.IndexOf(v);
    if (i >= 0)
        undo.RemoveAt(i);
    else
        add.Append(arena, v);
}

// A run entry (cell → length) into the lost or gained dictionary; an entry
// both hold with the same length cancels out.
void runInOut(TArena &arena, TVITVec<TVITElem::TCellLLL> &lost, TVITVec<TVITElem::TCellLLL> &gained,
              const TVITElem::TCellLLL &v, int dr)
{
    // Each list keeps one entry per cell, so a later length overwrites an earlier one. If IndexOf
    // then finds the entry in both lists, both copies are removed. A run of length 2 that is lost
    // and regained with length 2 cancels; regained with length 3, the lists keep lost 2 and gained
    // 3.
    TVITVec<TVITElem::TCellLLL> &add = dr < 0 ? lost : gained;
    const auto sameCell = [&](const TVITElem::TCellLLL &e) { return e.W == v.W && e.D == v.D && e.H == v.H; };
    int at = -1;
    for (int i = 0; i < add.size(); ++i)
        if (sameCell(add[i]))
            at = i;
    if (at >= 0)
        add[at] = v;
    else
        add.Append(arena, v);
    const int i = lost.IndexOf(v), j = gained.IndexOf(v);
    if (i >= 0 && j >= 0) {
        lost.RemoveAt(i);
        gained.RemoveAt(j);
    }
}

// Only blocks of kind 正 or 补 whose rest-schedule sum is not all rest count toward block lengths.
bool regularBlock(const TWDSegmenta *ws)
{
    const TDSegmenta *ds = ws->DSegmenta;
    return (ds->Qob->Q == QType::正 || ds->Qob->Q == QType::补) && ds->作息SUM.作息X != T作息X::息All;
}

// The block lengths after the move of the element's regular and make-up
// segmentas among the given ones.
template <typename Segmentas>
std::vector<int> blockLengthsAfter(const TVITElem &s, const Segmentas &segmentas)
{
    std::vector<int> q;
    // seq holds 64 entries, so each segmenta's NOH has to stay within 64.
    std::uint8_t seq[64];
    const THITElem *he = s.HITElem();
    for (const TWDSegmenta *ws : segmentas) {
        if (!ws || !regularBlock(ws))
            continue;
        const THITElemWDSegmenta *hs = he->ArrayHITWDSegmentas(ws->Week->Index, ws->Day->Index, ws->Segmenta->Index);
        if (!hs)
            continue;
        // A segmenta touched by the move gives the lengths of its after-move sequence; an
        // untouched one gives the tree's blocks. Zero entries mark positions where no block starts
        // and are dropped.
        if (const TVITElemWDSegmenta *it = s.FindVITWDSegmenta(hs)) {
            it->Calc起位续长序列After(seq);
            for (int i = 0; i < it->NOH; ++i)
                if (seq[i])
                    q.push_back(seq[i]);
        } else {
            for (std::uint8_t b : hs->Blocks())
                if (b)
                    q.push_back(b);
        }
    }
    return q;
}

} // namespace

TVITElem *TVITElemItem::VITElem() const { return static_cast<TVITElem *>(VITStation); }

// ---- the station

TVITElem::TVITElem(TVITO *root, TElem *elem) : TVITStation(root, root->HITO()->HITElems.Find(elem)), Elem(elem)
{
    // Both arrays have one entry per week and day. The wave change exists only when the element's
    // wave rule is enabled, so every use checks that flag first.
    const THITO *o = root->HITO();
    const std::size_t n = std::size_t(o->NW * o->ND);
    WADArray_课值Change = root->Arena().NewArray<float>(n);
    课值周期影响波Change = Elem->FRG课值周期影响均衡Enabled ? root->Arena().NewArray<float>(n) : nullptr;
}

THITElem *TVITElem::HITElem() const { return static_cast<THITElem *>(HIT); }

// Ratio of the element's value after the move to its own F课值.
float TVITElem::Calc课素课值SRAfter() const { return CalcSettledRatio(HITElem()->课值 + 课值Change, Elem->F课值); }

void TVITElem::PriACCUM(TParket *parket, TDHour *postime, const TPITElem &pit, int dr)
{
    TArena &arena = VITO()->Arena();
    THITElem *he = HITElem();
    const TPITO &po = *pit.PITO;
    const TCalen *calen = currentCalen();
    // For each slot of the placement's index with an Elean, the cell count and the has-lesson
    // lists change. Run starts and per-point run lengths go into their dictionaries. A per-point
    // run takes week slot / NOH and hour h0 + slot % NOH; with NOH 4, slot 6 gives week 1, hour h0
    // + 2.
    const int D = VITO()->HITO()->ND, d = postime->Day->Index, h0 = postime->Hour->Index;
    for (int slot = 0; slot < po.SlotCount(); ++slot) {
        if (const TElean *e = pit.WHoururs_Elean[slot])
            if (THITElemWDHour *hc = he->ArrayHITWDHours(e->W, d, h0 + e->H)) {
                getItem(this, ArrayVITWDHours, hc)->课数Change += dr;
                moveInOut(arena, 有课WDHours减, 有课WDHours加, hc->WDHour, dr);
            }
        if (const TPIT节连 *r = pit.RunStartingAt(slot))
            runInOut(arena, 节连起点WDHours减, 节连起点WDHours加,
                     {std::int16_t(r->W), std::int16_t(d), std::int16_t(h0 + r->HeadOffset()), std::int8_t(r->lll)}, dr);
        if (const TPIT节连 *r = pit.RunAt(slot))
            runInOut(arena, 点位本真节连长度减, 点位本真节连长度加,
                     {std::int16_t(slot / po.NOH()), std::int16_t(d), std::int16_t(h0 + slot % po.NOH()), std::int8_t(r->lll)},
                     dr);
    }
    // The segmenta and half-day kind come from the placement's start hour. Half-day and day items
    // are only made here so they get built; which kind is made depends on the rule's mode, 口 or 日.
    const int sa = calen->HArray_SEGA()[h0];
    const TRuleGate &rg = Elem->FRG一天半天不多堂;
    const KType k = calen->HArray_K()[h0];
    for (const TPITElemWeek *wk : pit.PITWeeks) {
        const int w = wk->Week->Index;
        if (THITElemWDSegmenta *hs = he->ArrayHITWDSegmentas(w, d, sa)) {
            TVITElemWDSegmenta *it = vitFind(ArrayVITWDSegmentas, hs);
            if (!it) {
                it = arena.New<TVITElemWDSegmenta>(this, hs, arena);
                ArrayVITWDSegmentas.Append(arena, it);
            }
            it->PriACCUM(postime, *wk, dr);
        }
        if (rg.Enabled() && rg.Mode == u'口') {
            if (THITElemWDKob *hk = he->ArrayHITWDKobs(w, d, int(k)))
                getItem(this, ArrayVITWDKobs, hk);
        } else if (rg.Enabled() && rg.Mode == u'日') {
            if (THITElemWDay *hy = he->ArrayHITWDays(w, d))
                getItem(this, ArrayVITWDays, hy);
        }
        WADArray_课值Change[w * D + d] += float(dr) * wk->课值Enabled;
    }
    // Lesson counts are kept per lesson kind of the parket.
    课数Change[parket->Q()] += dr * pit.课数Total;
    课值Change += float(dr) * pit.课值Enabled;
}

void TVITElem::BuildItems()
{
    // The half-day and day items read the segmentas' blocks.
    vitBuildAll(ArrayVITWDHours);
    vitBuildAll(ArrayVITWDSegmentas);
    vitBuildAll(ArrayVITWDKobs);
    vitBuildAll(ArrayVITWDays);
}

// Hour items are not rebuilt; only segmenta, half-day and day items are.
void TVITElem::RebuildItems()
{
    vitRebuildStale(ArrayVITWDSegmentas);
    vitRebuildStale(ArrayVITWDKobs);
    vitRebuildStale(ArrayVITWDays);
}

// Half-day and day items are undone before segmentas, the reverse of build order. Hour items are
// not debuilt.
void TVITElem::DebuildItems()
{
    vitDebuildAll(ArrayVITWDKobs);
    vitDebuildAll(ArrayVITWDays);
    vitDebuildAll(ArrayVITWDSegmentas);
}

void TVITElem::ApplyItems()
{
    vitApplyAll(ArrayVITWDHours);
    vitApplyAll(ArrayVITWDSegmentas);
    vitApplyAll(ArrayVITWDKobs);
    vitApplyAll(ArrayVITWDays);
}

// The change wave follows from the per-week-day change alone, so it is built once in the constant
// part.
void TVITElem::BuildSelf恒常()
{
    if (Elem->FRG课值周期影响均衡Enabled)
        vitWaveOfDays(*VITO()->HITO(), WADArray_课值Change, 课值周期影响波Change);
}

// When the element keeps some value, the rule is recomputed from the tree wave plus the change
// wave and the after-move ratio. The tree's value is then subtracted. The change enters the
// element's total at level Y under rule switch 7.
void TVITElem::BuildSelf无常()
{
    if (!Elem->FRG课值周期影响均衡Enabled)
        return;
    const THITElem *he = HITElem();
    if (he->课值 + 课值Change != 0) {
        TEVHaonao after;
        TRU课素周期影响均衡::CalcEV(vitWaveAfter(he->课值周期影响波, 课值周期影响波Change), after, Calc课素课值SRAfter());
        EV课值周期影响均衡Change = after - he->EV课值周期影响均衡;
    } else {
        // Nothing of the element left: no value after the move.
        EV课值周期影响均衡Change = he->EV课值周期影响均衡.GetIV();
    }
    EVTotalChange.Plus(EV课值周期影响均衡Change, EType::Y, VITO()->HITO()->Rules().S[7]);
}

// Takes back from the total what BuildSelf无常 added, then clears the change.
void TVITElem::UnbuildSelf无常()
{
    if (!Elem->FRG课值周期影响均衡Enabled)
        return;
    EVTotalChange.Minus(EV课值周期影响均衡Change, EType::Y, VITO()->HITO()->Rules().S[7]);
    EV课值周期影响均衡Change = {};
}

namespace {

// Adds the element's rule changes to a class or teacher station, scaled by w. Gated rules are
// added only when the element's gate is on, matching how they were built.
template <typename Station>
void addElemChanges(Station &s, const TVITElem &e, float w)
{
    s.EV科目指定日节不排Change.Plus(e.EV科目指定日节不排Change, w);
    s.EV课素不得非法连堂Change.Plus(e.EV不得非法连堂Change, w);
    if (e.Elem->FRG课值周期影响均衡Enabled)
        s.EV课素课值周期影响均衡Change.Plus(e.EV课值周期影响均衡Change, w);
    if (e.Elem->FRG一天半天不多堂.Enabled())
        s.EV课素一天半天不多堂Change.Plus(e.EV一天半天不多堂Change, e.Elem->FRG一天半天不多堂.Level, w);
    s.EVTotalChange.Plus(e.EVTotalChange, w);
}

} // namespace

void TVITElem::AddParent(float sign)
{
    TVITO *root = VITO();
    // The weight is the sign times the element's tree weight: weight 0.5 under Dec gives −0.5.
    // Only classes and teachers that have a station in this move receive it.
    const float w = sign * HITElem()->Weight();
    for (TBan *b : Elem->FBans)
        if (TVITBan *s = root->FindVITBan(b))
            addElemChanges(*s, *this, w);
    for (TTeacher *t : Elem->FTeachers)
        if (TVITTeacher *s = root->FindVITTeacher(t))
            addElemChanges(*s, *this, w);
}

void TVITElem::IncParentEV() { AddParent(1.0f); }

void TVITElem::DecParentEV() { AddParent(-1.0f); }

// Only nonzero week-day entries are written. For each lost cell, its first occurrence is removed
// from the has-lesson list; gained cells are appended. In the run tables, lost cells are zeroed
// before gained cells are set, so a cell in both ends with its new length.
void TVITElem::ApplySelf()
{
    THITElem *he = HITElem();
    const THITO *o = VITO()->HITO();
    const int D = o->ND;
    for (int w = 0; w < o->NW; ++w)
        for (int d = 0; d < D; ++d)
            if (WADArray_课值Change[w * D + d] != 0)
                he->WADArray_课值(w, d) += WADArray_课值Change[w * D + d];
    for (TWDHour *c : 有课WDHours减) {
        const auto it = std::find(he->有课WDHours.begin(), he->有课WDHours.end(), c);
        if (it != he->有课WDHours.end())
            he->有课WDHours.erase(it);
    }
    for (TWDHour *c : 有课WDHours加)
        he->有课WDHours.push_back(c);
    for (const TCellLLL &c : 节连起点WDHours减)
        he->节连起点WDHours(c.W, c.D, c.H) = 0;
    for (const TCellLLL &c : 节连起点WDHours加)
        he->节连起点WDHours(c.W, c.D, c.H) = c.lll;
    for (const TCellLLL &c : 点位本真节连长度减)
        he->点位本真节连长度(c.W, c.D, c.H) = 0;
    for (const TCellLLL &c : 点位本真节连长度加)
        he->点位本真节连长度(c.W, c.D, c.H) = c.lll;
    for (QType q : AllQTypes)
        he->课数[q] += 课数Change[q];
    he->课值 += 课值Change;
    if (Elem->FRG课值周期影响均衡Enabled) {
        vitWavePlus(he->课值周期影响波, 课值周期影响波Change);
        he->EV课值周期影响均衡.Plus(EV课值周期影响均衡Change);
    }
    he->EV科目指定日节不排.Plus(EV科目指定日节不排Change);
    he->EV不得非法连堂.Plus(EV不得非法连堂Change);
    if (Elem->FRG一天半天不多堂.Enabled())
        he->EV一天半天不多堂.Plus(EV一天半天不多堂Change);
    // Nothing reads the element's own total once built, but it stays equal
    // to a recount.
    he->EVTotal.Plus(EVTotalChange);
}

// ---- cells

THITElemWDHour *TVITElemWDHour::HITElemWDHour() const { return static_cast<THITElemWDHour *>(HIT); }

// The rule applies only when the cell's count changes, rule switch 2 is on, and the course
// subject's forbid table marks this day-hour. CheckDH sets the level yr. The change is scaled by
// the conversion rate of the cell's lesson kind.
void TVITElemWDHour::BuildSelf恒常()
{
    TVITElem *s = VITElem();
    const THITRuleSwitches &R = rulesOf(this);
    const TCoursub *sub = s->Elem->FCoursub;
    const TWDHour *cell = HITElemWDHour()->WDHour;
    const int d = cell->Day->Index, h = cell->Hour->Index;
    EType yr = EType::G;
    if (课数Change != 0 && R.On[2] && sub && sub->FRG不排表 && sub->FRG不排表->CheckDH(d, h, yr)) {
        const QType q = currentCalen()->DAHArray_Q()(d, h);
        EV科目指定日节不排Change = TRU科目指定日节不排::CalcEVChange(课数Change);
        EV科目指定日节不排Change.Scale(s->VITO()->HITO()->Inst().FQECSetting[q].折算率);
        s->EV科目指定日节不排Change.Plus(EV科目指定日节不排Change, yr);
        s->EVTotalChange.Plus(EV科目指定日节不排Change, yr, R.S[2]);
    }
}

void TVITElemWDHour::ApplySelf()
{
    THITElemWDHour *hc = HITElemWDHour();
    hc->课数 += 课数Change;
    hc->EV科目指定日节不排.Plus(EV科目指定日节不排Change);
}

// ---- segmentas

TVITElemWDSegmenta::TVITElemWDSegmenta(TVITStation *station, THITElemWDSegmenta *hit, TArena &arena)
    : TVITElemItem(station, hit), NOH(hit->NOH), ArrayHours_课数Change(arena.NewArray<std::int8_t>(std::size_t(hit->NOH))),
      实际起位续长序列Change(arena.NewArray<std::int8_t>(std::size_t(hit->NOH)))
{
}

THITElemWDSegmenta *TVITElemWDSegmenta::HITElemWDSegmenta() const { return static_cast<THITElemWDSegmenta *>(HIT); }

// i is the hour's offset from the segmenta's first hour. A segmenta starting at 4, placed at hour
// 5 with lesson hour 1, gives i = 2. Hours outside the segmenta are skipped.
void TVITElemWDSegmenta::PriACCUM(TDHour *postime, const TPITElemWeek &week, int dr)
{
    const int first = HITElemWDSegmenta()->WDSegmenta->Segmenta->HSection.Start;
    const int h0 = postime->Hour->Index;
    for (const THour *hour : week.有课Hoururs) {
        const int i = hour->Index + h0 - first;
        if (i >= 0 && i < NOH)
            ArrayHours_课数Change[i] = std::int8_t(ArrayHours_课数Change[i] + dr);
    }
    课数Change += dr * week.课数();
    应有堂数Change += dr * week.堂数();
}

// The sign of the change decides alone: negative means empty after, positive means occupied. Only
// zero falls back to the tree's count.
bool TVITElemWDSegmenta::有课After(int i) const
{
    if (ArrayHours_课数Change[i] < 0)
        return false;
    if (ArrayHours_课数Change[i] > 0)
        return true;
    return HITElemWDSegmenta()->ArrayHours_课数[i] > 0;
}

// Writes each run of occupied hours' length at its first position and 0 elsewhere. Stage M
// segmentas are scanned from the end. With NOH 4 and hours 0, 1 and 3 occupied, a normal scan
// gives {2,0,0,1}; stage M gives {1,0,2,0}.
void TVITElemWDSegmenta::Calc起位续长序列After(std::uint8_t *out) const
{
    const bool early = HITElemWDSegmenta()->WDSegmenta->Segmenta->Stage->S == SType::M;
    bool prev = false;
    int start = -1;
    for (int i = 0; i < NOH; ++i) {
        const bool occ = 有课After(early ? NOH - 1 - i : i);
        out[i] = 0;
        if (occ && !prev) {
            out[i] = 1;
            start = i;
        } else if (occ && prev) {
            ++out[start];
        }
        prev = occ;
    }
}

// Per-position differences from the tree's sequence are kept for ApplySelf, and blocks counts the
// nonzero starts. Except for a course named 自习, the illegal-run rule is recomputed from the
// after-move lessons due and blocks. It enters the total at level R under rule switch 6.
void TVITElemWDSegmenta::BuildSelf无常()
{
    TVITElem *s = VITElem();
    const THITElemWDSegmenta *hs = HITElemWDSegmenta();
    std::uint8_t after[64];
    Calc起位续长序列After(after);
    int blocks = 0;
    for (int i = 0; i < NOH; ++i) {
        实际起位续长序列Change[i] = std::int8_t(int(after[i]) - int(hs->实际起位续长序列[i]));
        blocks += after[i] != 0;
    }
    实有堂数Change = blocks - hs->实有堂数;
    const THITRuleSwitches &R = rulesOf(this);
    const TCourse *course = s->Elem->FCourse;
    if (R.On[6] && course && course->Name() != QStringLiteral("自习")) {
        EV不得非法连堂Change = TRU课素不得非法连堂::CalcEV(hs->应有堂数 + 应有堂数Change, blocks) - hs->EV不得非法连堂;
        s->EV不得非法连堂Change.Plus(EV不得非法连堂Change);
        s->EVTotalChange.Plus(EV不得非法连堂Change, EType::R, R.S[6]);
    }
}

// Also clears the sequence and block changes, which the next build recomputes.
void TVITElemWDSegmenta::UnbuildSelf无常()
{
    TVITElem *s = VITElem();
    const THITRuleSwitches &R = rulesOf(this);
    const TCourse *course = s->Elem->FCourse;
    if (R.On[6] && course && course->Name() != QStringLiteral("自习")) {
        s->EV不得非法连堂Change.Minus(EV不得非法连堂Change);
        s->EVTotalChange.Minus(EV不得非法连堂Change, EType::R, R.S[6]);
        EV不得非法连堂Change = {};
    }
    实有堂数Change = 0;
    for (int i = 0; i < NOH; ++i)
        实际起位续长序列Change[i] = 0;
}

// Adding the differences turns the tree's sequence into the after-move sequence computed at build
// time.
void TVITElemWDSegmenta::ApplySelf()
{
    THITElemWDSegmenta *hs = HITElemWDSegmenta();
    for (int i = 0; i < NOH; ++i) {
        hs->ArrayHours_课数[i] = std::uint8_t(hs->ArrayHours_课数[i] + ArrayHours_课数Change[i]);
        hs->实际起位续长序列[i] = std::uint8_t(hs->实际起位续长序列[i] + 实际起位续长序列Change[i]);
    }
    hs->实有堂数 += 实有堂数Change;
    hs->课数 += 课数Change;
    hs->应有堂数 += 应有堂数Change;
    hs->EV不得非法连堂.Plus(EV不得非法连堂Change);
}

// ---- half-days and days

namespace {

// Works only for the item whose mode matches the gate's mode, with rule switch 8 on. The rule is
// recomputed from the block lengths after the move across the given segmentas, less the tree's
// value.
template <typename Item, typename Segmentas>
void buildBlocksRule(Item *it, const Segmentas &segmentas, QChar mode, TEVHaonao &change, const TEVHaonao &inTree)
{
    TVITElem *s = it->VITElem();
    const THITRuleSwitches &R = rulesOf(it);
    const TRuleGate &rg = s->Elem->FRG一天半天不多堂;
    if (!R.On[8] || !rg.Enabled() || rg.Mode != mode)
        return;
    const std::vector<int> q = blockLengthsAfter(*s, segmentas);
    change = TRU课素一天半天不多堂::CalcEV(q) - inTree;
    s->EV一天半天不多堂Change.Plus(change);
    s->EVTotalChange.Plus(change, rg.Level, R.S[8]);
}

// Takes back what buildBlocksRule added under the same mode check, then clears the change.
template <typename Item>
void unbuildBlocksRule(Item *it, QChar mode, TEVHaonao &change)
{
    TVITElem *s = it->VITElem();
    const THITRuleSwitches &R = rulesOf(it);
    const TRuleGate &rg = s->Elem->FRG一天半天不多堂;
    if (!R.On[8] || !rg.Enabled() || rg.Mode != mode)
        return;
    s->EV一天半天不多堂Change.Minus(change);
    s->EVTotalChange.Minus(change, rg.Level, R.S[8]);
    change = {};
}

} // namespace

THITElemWDKob *TVITElemWDKob::HITElemWDKob() const { return static_cast<THITElemWDKob *>(HIT); }

void TVITElemWDKob::BuildSelf无常()
{
    const THITElemWDKob *h = HITElemWDKob();
    buildBlocksRule(this, h->WDKob->WDSegmentas, u'口', EV不多堂Change, h->EV不多堂);
}

void TVITElemWDKob::UnbuildSelf无常() { unbuildBlocksRule(this, u'口', EV不多堂Change); }

void TVITElemWDKob::ApplySelf() { HITElemWDKob()->EV不多堂.Plus(EV不多堂Change); }

THITElemWDay *TVITElemWDay::HITElemWDay() const { return static_cast<THITElemWDay *>(HIT); }

// A day item uses every segmenta of its day, where a half-day item uses only its half-day's
// segmentas.
void TVITElemWDay::BuildSelf无常()
{
    const THITElemWDay *h = HITElemWDay();
    std::vector<const TWDSegmenta *> segmentas;
    for (int sa = 0; sa < h->WDay->ArrayWDSegmentas.Length(); ++sa)
        segmentas.push_back(h->WDay->ArrayWDSegmentas[sa]);
    buildBlocksRule(this, segmentas, u'日', EV不多堂Change, h->EV不多堂);
}

void TVITElemWDay::UnbuildSelf无常() { unbuildBlocksRule(this, u'日', EV不多堂Change); }

void TVITElemWDay::ApplySelf() { HITElemWDay()->EV不多堂.Plus(EV不多堂Change); }

} // namespace pk
