// Element stations of the evaluation tree.

#include "engine/tree/hit_elem.h"

#include "core/calendar.h"
#include "engine/index/pito.h"
#include "model/lessons/parket.h"
#include "model/rules/rules.h"
#include "engine/tree/hit_ban.h"
#include "engine/tree/hit_support.h"
#include "engine/tree/hit_teacher.h"
#include "model/entities/ban.h"
#include "model/entities/course.h"
#include "model/entities/coursub.h"
#include "model/entities/teacher.h"
#include "model/inst.h"
#include "model/plan/elem.h"
#include "model/tables/warning_table.h"

namespace pk {

namespace {

// True unless the rest summary says the whole span rests. Segmentas, half-days and days that fail
// this test get no item.
bool notAllRest(const T作息SUM &s) { return s.作息X != T作息X::息All; }

// The four element accumulators of a class or teacher station.
template <typename Station>
void addElemValues(Station &s, const THITElem &e, float w)
{
    s.EV科目指定日节不排.Plus(e.EV科目指定日节不排, w);
    s.EV课素不得非法连堂.Plus(e.EV不得非法连堂, w);
    // The cycle-spread value is passed on only when the element's gate is on. The half-day/day
    // value carries the gate's own Level as its grade, while the other values keep theirs.
    if (e.Elem->FRG课值周期影响均衡Enabled)
        s.EV课素课值周期影响均衡.Plus(e.EV课值周期影响均衡, w);
    if (e.Elem->FRG一天半天不多堂.Enabled())
        s.EV课素一天半天不多堂.Plus(e.EV一天半天不多堂, e.Elem->FRG一天半天不多堂.Level, w);
    s.EVTotal.Plus(e.EVTotal, w);
}

// The block lengths of the element's regular and make-up segmentas among
// the given ones, in order.
std::vector<int> blockLengths(const THITElem &s, const TObjList<TWDSegmenta> &segmentas)
{
    // Only regular (正) and make-up (补) segmentas that are not wholly at rest are read. Within each
    // one, every nonzero Blocks entry is a block start holding its length. For example, Blocks
    // [2,0,1,0] then [0,3,0] yield 2,1,3.
    std::vector<int> q;
    for (const TWDSegmenta *ws : segmentas) {
        const TDSegmenta *ds = ws->DSegmenta;
        if ((ds->Qob->Q != QType::正 && ds->Qob->Q != QType::补) || !notAllRest(ds->作息SUM))
            continue;
        // Null where the constructor made no item, so such a segmenta adds nothing to the
        // sequence.
        const THITElemWDSegmenta *it = s.ArrayHITWDSegmentas(ws->Week->Index, ws->Day->Index, ws->Segmenta->Index);
        if (!it)
            continue;
        for (std::uint8_t b : it->Blocks())
            if (b)
                q.push_back(b);
    }
    return q;
}

} // namespace

// ---- the station

THITElem::THITElem(THITO *root, TElem *elem) : THITStation(root), Elem(elem)
{
    const TCalen *calen = currentCalen();
    const int W = root->NW, D = root->ND, H = root->NH, SA = calen->NUM_SEGA();
    TArena &a = root->Arena();
    // Both arrays span every week-day-period, but only working periods and non-rest segmentas get
    // an item. Every later pass tests each entry for null before using it.
    ArrayHITWDHours.resize({W, D, H});
    ArrayHITWDSegmentas.resize({W, D, SA});
    for (int w = 0; w < W; ++w)
        for (int d = 0; d < D; ++d) {
            for (int h = 0; h < H; ++h)
                if (calen->ArrayDHours()(d, h)->Work())
                    ArrayHITWDHours(w, d, h) = a.New<THITElemWDHour>(this, calen->ArrayWDHours()(w, d, h));
            for (int sa = 0; sa < SA; ++sa) {
                const TDSegmenta *ds = calen->ArrayDSegmentas()(d, sa);
                if (ds && notAllRest(ds->作息SUM))
                    ArrayHITWDSegmentas(w, d, sa) = a.New<THITElemWDSegmenta>(
                        this, calen->ArrayWDSegmentas()(w, d, sa), calen->ArraySegmentas()[sa]->NOH, a);
            }
        }
    const TRuleGate &rg = Elem->FRG一天半天不多堂;
    // At most one of the half-day and day arrays is sized, depending on the gate's mode. The other
    // stays empty, so its loops in EVGet and EVClear do nothing.
    if (rg.Enabled() && rg.Mode == u'口') {
        // The third index is int(k) for each half-day kind.
        ArrayHITWDKobs.resize({W, D, 2});
        for (int d = 0; d < D; ++d)
            for (KType k : AllKTypes) {
                const TDKob *dk = calen->ArrayDKobs()(d)[k];
                if (dk && notAllRest(dk->作息SUM))
                    for (int w = 0; w < W; ++w)
                        ArrayHITWDKobs(w, d, int(k)) = a.New<THITElemWDKob>(this, calen->ArrayWDKobs()(w, d)[k]);
            }
    } else if (rg.Enabled() && rg.Mode == u'日') {
        ArrayHITWDays.resize({W, D});
        for (int d = 0; d < D; ++d)
            if (!calen->ArrayDays()[d]->Check全息())
                for (int w = 0; w < W; ++w)
                    ArrayHITWDays(w, d) = a.New<THITElemWDay>(this, calen->ArrayWDays()(w, d));
    }
    // The per-week-day lesson-value grid is always sized. The cycle wave is only set up when its
    // gate is on, matching the early return in BuildSelf.
    WADArray_课值.resize({W, D});
    if (Elem->FRG课值周期影响均衡Enabled)
        课值周期影响波 = T周期影响波(W, D);
    节连起点WDHours.resize({W, D, H});
    点位本真节连长度.resize({W, D, H});
}

QString THITElem::HITITLE() const
{
    return TBan::ToNameSS(Elem->FBans, u',') + u' ' + (Elem->FCourse ? Elem->FCourse->Name() : QString());
}

// An element without a subdivision weighs as a middle one.
float THITElem::Weight() const { return Elem->FCoursub ? Elem->FCoursub->FImportance.Value : 1.0f; }

float THITElem::Calc课素课值SR() const { return CalcSettledRatio(课值, Elem->F课值); }

void THITElem::PriACCUM(TParket *piece, TDHour *postime, const TPITElem &pit)
{
    const TPITO &o = *pit.PITO;
    const TCalen *calen = currentCalen();
    const int d = postime->Day->Index, h0 = postime->Hour->Index;
    for (int slot = 0; slot < o.SlotCount(); ++slot) {
        const TElean *e = pit.WHoururs_Elean[slot];
        if (e) {
            // Each slot's week comes from the slot map and its period from the start hour plus the
            // slot's offset. For example, a piece at period 3 with a slot offset of 1 lands on
            // period 4.
            const int h = h0 + e->H;
            // A non-working period has no item, so its lesson is neither counted nor listed.
            if (THITElemWDHour *c = ArrayHITWDHours(e->W, d, h)) {
                ++c->课数;
                有课WDHours.push_back(c->WDHour);
            }
        }
        if (const TPIT节连 *r = pit.RunStartingAt(slot))
            节连起点WDHours(r->W, d, h0 + r->HeadOffset()) = std::int8_t(r->lll);
        if (const TPIT节连 *r = pit.RunAt(slot))
            点位本真节连长度(slot / o.NOH(), d, h0 + slot % o.NOH()) = std::int8_t(r->lll);
    }
    // The segmenta is looked up from the start hour alone. Each week's hours of the piece then go
    // to that single segmenta item.
    const int sa = calen->HArray_SEGA()[h0];
    for (const TPITElemWeek *wk : pit.PITWeeks) {
        const int w = wk->Week->Index;
        if (THITElemWDSegmenta *it = ArrayHITWDSegmentas(w, d, sa))
            it->PriACCUM(piece, postime, w, *wk);
        // The per-week-day lesson value feeds the cycle wave in BuildSelf.
        WADArray_课值(w, d) += wk->课值Enabled;
    }
    // Lesson counts are kept apart by the piece's Q type.
    课数[piece->Q()] += pit.课数Total;
    课值 += pit.课值Enabled;
}

void THITElem::EVGet()
{
    // The hour and segmenta items run first. Each adds into this station's values, and the
    // segmenta pass also rebuilds the Blocks that the next two loops read.
    for (THITElemWDHour *c : ArrayHITWDHours)
        if (c)
            c->EVGet();
    for (THITElemWDSegmenta *s : ArrayHITWDSegmentas)
        if (s)
            s->EVGet();
    // The half-day and day items read the segmentas' blocks.
    for (THITElemWDKob *k : ArrayHITWDKobs)
        if (k)
            k->EVGet();
    for (THITElemWDay *y : ArrayHITWDays)
        if (y)
            y->EVGet();
    // BuildSelf comes after the items and before IncParentEV. This way the classes and teachers
    // receive an EVTotal that already holds the cycle-spread value.
    BuildSelf();
    IncParentEV();
}

void THITElem::BuildSelf()
{
    if (!Elem->FRG课值周期影响均衡Enabled)
        return;
    const THITO *root = HITO();
    // The wave is rebuilt from scratch on each pass. Every week-day with a nonzero lesson value
    // adds its unit wave scaled by that value; a value of 2 on week 0, day 1 adds twice
    // unitWave(0,1).
    课值周期影响波.Clear();
    for (int w = 0; w < root->NW; ++w)
        for (int d = 0; d < root->ND; ++d)
            if (WADArray_课值(w, d) != 0)
                课值周期影响波.Plus(unitWave(*root, w, d), WADArray_课值(w, d));
    TRU课素周期影响均衡::CalcEV(课值周期影响波, EV课值周期影响均衡, Calc课素课值SR());
    // Graded Y and weighted by rule 7's strength.
    EVTotal.Plus(EV课值周期影响均衡, EType::Y, root->Rules().S[7]);
}

void THITElem::IncParentEV()
{
    THITO *root = HITO();
    const float w = Weight();
    // Classes or teachers with no station are skipped. All the others receive the same values
    // scaled by Weight().
    for (TBan *b : Elem->FBans)
        if (THITBan *s = root->HITBans.Find(b))
            addElemValues(*s, *this, w);
    for (TTeacher *t : Elem->FTeachers)
        if (THITTeacher *s = root->HITTeachers.Find(t))
            addElemValues(*s, *this, w);
}

// Only evaluated values are reset. The counts, lesson values, listed hours and run lengths from
// PriACCUM are kept, so a following EVGet recomputes from the same placement.
void THITElem::EVClear()
{
    课值周期影响波.Clear();
    EVTotal = {};
    EV科目指定日节不排 = {};
    EV不得非法连堂 = {};
    EV课值周期影响均衡 = {};
    EV一天半天不多堂 = {};
    for (THITElemWDHour *c : ArrayHITWDHours)
        if (c)
            c->EVClear();
    for (THITElemWDSegmenta *s : ArrayHITWDSegmentas)
        if (s)
            s->EVClear();
    for (THITElemWDKob *k : ArrayHITWDKobs)
        if (k)
            k->EVClear();
    for (THITElemWDay *y : ArrayHITWDays)
        if (y)
            y->EVClear();
}

// ---- cells

QString THITElemWDHour::HITITLE() const { return HITOwner()->HITITLE() + u' ' + WDHour->Title(); }

void THITElemWDHour::BuildSelf()
{
    THITElem *s = HITOwner();
    const THITO *root = s->HITO();
    const THITRuleSwitches &R = root->Rules();
    const TCoursub *sub = s->Elem->FCoursub;
    const int d = WDHour->Day->Index, h = WDHour->Hour->Index;
    EType yr = EType::G;
    // Needs rule 2 on and a not-scheduled table on the subdivision that marks (d,h). CheckDH also
    // sets the grade, which starts at G.
    if (R.On[2] && sub && sub->FRG不排表 && sub->FRG不排表->CheckDH(d, h, yr)) {
        const QType q = currentCalen()->DAHArray_Q()(d, h);
        EV科目指定日节不排 = TRU科目指定日节不排::CalcEV(课数);
        // The value is scaled by the conversion rate the instance sets for the period's Q type.
        EV科目指定日节不排.Scale(root->Inst().FQECSetting[q].折算率);
        s->EV科目指定日节不排.Plus(EV科目指定日节不排, yr);
        // Weighted by rule 2's strength.
        s->EVTotal.Plus(EV科目指定日节不排, yr, R.S[2]);
    }
}

// ---- segmentas

THITElemWDSegmenta::THITElemWDSegmenta(THITStation *station, TWDSegmenta *wdSegmenta, int noh, TArena &arena)
    : THITItem(station), WDSegmenta(wdSegmenta), NOH(noh), ArrayHours_课数(arena.NewArray<std::uint8_t>(std::size_t(noh))),
      实际起位续长序列(arena.NewArray<std::uint8_t>(std::size_t(noh)))
{
}

QString THITElemWDSegmenta::HITITLE() const { return HITOwner()->HITITLE() + u' ' + WDSegmenta->Title(); }

void THITElemWDSegmenta::PriACCUM(TParket *, TDHour *postime, int, const TPITElemWeek &week)
{
    const int first = WDSegmenta->Segmenta->HSection.Start;
    const int h0 = postime->Hour->Index;
    for (const THour *hour : week.有课Hoururs) {
        // Turns the lesson hour into an index within the segmenta. For a segmenta starting at
        // period 4 with the piece at period 4, hours 0 and 1 give indexes 0 and 1. Indexes outside
        // the segmenta are ignored.
        const int i = hour->Index + h0 - first;
        if (i >= 0 && i < NOH)
            ArrayHours_课数[i] = 1;
    }
    // Both totals grow with every piece placed in this segmenta.
    课数 += week.课数();
    应有堂数 += week.堂数();
}

void THITElemWDSegmenta::Calc起位续长序列(std::span<std::uint8_t> out) const
{
    const bool early = WDSegmenta->Segmenta->Stage->S == SType::M;
    bool prev = false;
    int start = -1;
    for (int i = 0; i < NOH; ++i) {
        // Occupancy is read in reverse for stage M, so out is indexed in reading order. For flags
        // [1,1,0,1], a normal stage gives [2,0,0,1] and stage M gives [1,0,2,0].
        const bool occ = early ? ArrayHours_课数[NOH - 1 - i] != 0 : ArrayHours_课数[i] != 0;
        out[std::size_t(i)] = 0;
        if (occ && !prev) {
            out[std::size_t(i)] = 1;
            start = i;
        } else if (occ && prev) {
            // Extends the current block, whose length sits at its first position.
            ++out[std::size_t(start)];
        }
        prev = occ;
    }
}

int THITElemWDSegmenta::Calc实有堂数() const
{
    int n = 0;
    // The number of blocks is the number of nonzero start entries.
    for (std::uint8_t b : Blocks())
        n += b != 0;
    return n;
}

void THITElemWDSegmenta::BuildSelf()
{
    THITElem *s = HITOwner();
    const THITRuleSwitches &R = s->HITO()->Rules();
    // Blocks must be recomputed before counting, and before the half-day and day items read them.
    Calc起位续长序列(Blocks());
    实有堂数 = Calc实有堂数();
    // Needs rule 6 on and a course. A course with exactly that name is exempt.
    if (R.On[6] && s->Elem->FCourse && s->Elem->FCourse->Name() != QStringLiteral("自习")) {
        EV不得非法连堂 = TRU课素不得非法连堂::CalcEV(应有堂数, 实有堂数);
        s->EV不得非法连堂.Plus(EV不得非法连堂);
        // Graded R and weighted by rule 6's strength.
        s->EVTotal.Plus(EV不得非法连堂, EType::R, R.S[6]);
    }
}

void THITElemWDSegmenta::EVClear()
{
    // Occupancy flags and totals are kept because only PriACCUM sets them. The derived blocks are
    // cleared.
    实有堂数 = 0;
    for (std::uint8_t &b : Blocks())
        b = 0;
    EV不得非法连堂 = {};
}

// ---- half-days and days

QString THITElemWDKob::HITITLE() const { return HITOwner()->HITITLE() + u' ' + WDKob->Title(); }

// Block lengths over the half-day's segmentas, in list order.
std::vector<int> THITElemWDKob::Calc各堂课数序列() const { return blockLengths(*HITOwner(), WDKob->WDSegmentas); }

void THITElemWDKob::BuildSelf()
{
    THITElem *s = HITOwner();
    const THITRuleSwitches &R = s->HITO()->Rules();
    const TRuleGate &rg = s->Elem->FRG一天半天不多堂;
    // Mirrors the constructor's mode test and also needs rule 8's switch, so a half-day item does
    // nothing under mode 日.
    if (!R.On[8] || !rg.Enabled() || rg.Mode != u'口')
        return;
    const std::vector<int> q = Calc各堂课数序列();
    EV不多堂 = TRU课素一天半天不多堂::CalcEV(q);
    s->EV一天半天不多堂.Plus(EV不多堂);
    // Graded by the gate's Level and weighted by rule 8's strength.
    s->EVTotal.Plus(EV不多堂, rg.Level, R.S[8]);
}

QString THITElemWDay::HITITLE() const { return HITOwner()->HITITLE() + u' ' + WDay->Title(); }

std::vector<int> THITElemWDay::Calc各堂课数序列() const
{
    // Collects the day's non-null segmentas in index order.
    TObjList<TWDSegmenta> segmentas;
    for (int sa = 0; sa < WDay->ArrayWDSegmentas.Length(); ++sa)
        if (WDay->ArrayWDSegmentas[sa])
            segmentas.push_back(WDay->ArrayWDSegmentas[sa]);
    return blockLengths(*HITOwner(), segmentas);
}

void THITElemWDay::BuildSelf()
{
    THITElem *s = HITOwner();
    const THITRuleSwitches &R = s->HITO()->Rules();
    const TRuleGate &rg = s->Elem->FRG一天半天不多堂;
    // Same as the half-day test, but for mode 日.
    if (!R.On[8] || !rg.Enabled() || rg.Mode != u'日')
        return;
    const std::vector<int> q = Calc各堂课数序列();
    EV不多堂 = TRU课素一天半天不多堂::CalcEV(q);
    s->EV一天半天不多堂.Plus(EV不多堂);
    s->EVTotal.Plus(EV不多堂, rg.Level, R.S[8]);
}

} // namespace pk
