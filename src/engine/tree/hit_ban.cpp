// Class stations of the evaluation tree.

#include "engine/tree/hit_ban.h"
#include "engine/tree/hit_ban_counts.h"

#include "core/calendar.h"
#include "engine/index/pito.h"
#include "model/rules/rules.h"
#include "engine/tree/hit_support.h"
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

// Turns a run length into a title label; 1 and 2 get their own labels, and every other value, 3
// included, gets the third.
QString runTitle(int lll)
{
    switch (lll) {
    case 1:
        return QStringLiteral("单节课");
    case 2:
        return QStringLiteral("2节连课");
    default:
        return QStringLiteral("3节连课");
    }
}

} // namespace

// ---- the station

THITBan::THITBan(THITO *root, TBan *ban) : THITStation(root), Ban(ban)
{
    // Builds every item once, allocated from the root's arena, and leaves null entries wherever
    // the calendar gives nothing to judge, so every later loop over these arrays skips nulls.
    const TCalen *calen = currentCalen();
    const int W = root->NW, D = root->ND, H = root->NH, J = calen->NUM_J();
    TArena &a = root->Arena();
    ArrayHITWDHours.resize({W, D, H});
    ArrayHITWDQobs.resize({W, D, 4});
    ArrayHITWD无间s.resize({W, D, J});
    WADArray_课负.resize({W, D});
    课负周期影响波 = T周期影响波(W, D);

    // One array per FCmx2s entry, pushed in that order; ForEachCmx23Count indexes this vector by
    // GetBanCmx2Index, so the two orders have to agree.
    for (TCmx *cmx : Ban->FCmx2s) {
        CalArray<THITBanCmx2WDKob *, 3> items({W, D, 2});
        for (int d = 0; d < D; ++d)
            for (KType k : AllKTypes) {
                const TDKob *dk = calen->ArrayDKobs()(d)[k];
                // A kob that is missing for the day, or whose 作息X is 息All, gets no item.
                if (!dk || dk->作息SUM.作息X == T作息X::息All)
                    continue;
                for (int w = 0; w < W; ++w)
                    items(w, d, int(k)) = a.New<THITBanCmx2WDKob>(this, cmx, calen->ArrayWDKobs()(w, d)[k]);
            }
        ArrayHITCmx2WDKobs.push_back(std::move(items));
    }
    for (TCmx *cmx : Ban->FCmx3s) {
        CalArray<THITBanCmx3WDay *, 2> items({W, D});
        for (int d = 0; d < D; ++d) {
            // A day for which Check全息 holds gets no per-pair day item.
            if (calen->ArrayDays()[d]->Check全息())
                continue;
            for (int w = 0; w < W; ++w)
                items(w, d) = a.New<THITBanCmx3WDay>(this, cmx, calen->ArrayWDays()(w, d));
        }
        ArrayHITCmx3WDays.push_back(std::move(items));
    }
    // Cells are made only for working periods; everywhere else Cell returns null.
    for (int w = 0; w < W; ++w)
        for (int d = 0; d < D; ++d)
            for (int h = 0; h < H; ++h)
                if (calen->ArrayDHours()(d, h)->Work())
                    ArrayHITWDHours(w, d, h) = a.New<THITBanWDHour>(this, calen->ArrayWDHours()(w, d, h));
    for (int d = 0; d < D; ++d)
        for (QType q : AllQTypes) {
            TDQob *dq = nullptr;
            // CheckQ both tests the kind and fills dq, and dq is read only when it succeeds,
            // because || stops at the first true operand.
            if (!calen->ArrayDays()[d]->CheckQ(q, dq) || dq->作息SUM.作息X == T作息X::息All)
                continue;
            for (int w = 0; w < W; ++w)
                ArrayHITWDQobs(w, d, int(q)) = a.New<THITBanWDQob>(this, calen->ArrayWDQobs()(w, d)[q]);
        }
    // A kind gets an item only when the class has a nonzero enabled amount of it.
    for (TKex kex : AllTKexes)
        if (Ban->FKexArray_QQPEnabled[kex] != 0)
            ArrayHITKexs[kex] = a.New<THITBanKex>(this, kex);
    // Gap items are made only when one of the two rules that read them has data: the instance's
    // 前后节互斥科目对s or the class's FCmx1s.
    if (!root->Inst().F前后节互斥科目对s.isEmpty() || !Ban->FCmx1s.isEmpty())
        for (int j = 0; j < J; ++j) {
            if (calen->JArray_JianKind()[j] != TJianKind::jk无间)
                continue;
            for (int d = 0; d < D; ++d) {
                // Only jk无间 gaps with working periods on both sides are judged.
                if (!calen->ArrayDJians()(d, j)->前后课时皆Work())
                    continue;
                for (int w = 0; w < W; ++w)
                    ArrayHITWD无间s(w, d, j) = a.New<THITBanWD无间>(this, calen->ArrayWDJians()(w, d, j));
            }
        }
    // A requirement with a disabled rule gets no item, so FindBist and FindBistl return null for
    // it and its counts are dropped.
    for (TBist *bist : Ban->FBists)
        if (bist->FRG.Enabled())
            HITBists.push_back(a.New<THITBanBist>(this, bist));
    for (TBistl *bistl : Ban->FBistls)
        if (bistl->FRG.Enabled())
            HITBistls.push_back(a.New<THITBanBistl>(this, bistl));
}

QString THITBan::HITITLE() const { return Ban->Name(); }

// Importance times the instance-wide class weight; for example 2 and 0.5 give 1.
float THITBan::Weight() const { return Ban->FImportance.Value * HITO()->Inst().F班维权重; }

float THITBan::Calc班级课负SR() const { return CalcSettledRatio(课负, Ban->F课负QQPEnabled); }

// Linear scan of the items made in the constructor; returns null for a requirement that has no
// item.
THITBanBist *THITBan::FindBist(const TBist *bist) const
{
    for (THITBanBist *b : HITBists)
        if (b->Bist == bist)
            return b;
    return nullptr;
}

THITBanBistl *THITBan::FindBistl(const TBistl *bistl) const
{
    for (THITBanBistl *b : HITBistls)
        if (b->Bistl == bistl)
            return b;
    return nullptr;
}

// Adds one placed lesson into the cells and items. Week-hour offsets count from the start period:
// h0 = 2 and off = 1 give period 3.
void THITBan::PriACCUM(TParket *, TDHour *postime, const TPITBan &pit)
{
    const TPITO &o = *pit.PITO;
    const int d = postime->Day->Index, h0 = postime->Hour->Index;
    for (const TPITBanWHour *x : pit.PITWHoururs) {
        const int w = x->WHourur->Week->Index, off = x->WHourur->Hour->Index;
        THITBanWDHour *c = ArrayHITWDHours(w, d, h0 + off);
        // A lesson hour that lands on a period with no cell adds nothing.
        if (!c)
            continue;
        // Overwritten rather than merged, so the last lesson added at a period is the one the gap,
        // preset and no-break items see.
        c->Elem = x->Elean ? x->Elean->Elem : nullptr;
        ++c->课数;
        // Only runs of length 1 to 3 are recorded, matching the range of 本真节连开头科.
        if (const TPIT节连 *r = pit.RunStartingAt(o.Slot(w, off)))
            if (r->lll >= 1 && r->lll <= 3)
                c->本真节连开头科[r->lll] = r->PITElem->Elem->FCourse;
    }
    for (const TPITBanWeek *wk : pit.PITWeeks)
        WADArray_课负(wk->Week->Index, d) += wk->课负Enabled;
    // One lambda serves both pair kinds, since each item keeps 科1科2课数 indexed by side.
    const auto count = [](auto *cell, int side, int n) { cell->科1科2课数[side] += n; };
    ForEachCmx23Count(*this, pit, d, h0, count, count);
    for (const TPITBanKex *pk : pit.PITKexList)
        if (THITBanKex *it = ArrayHITKexs[pk->Kex]) {
            for (int w = 0; w < o.NUM_W(); ++w)
                it->WADArray_KexValue(w, d) += pk->WArray_KexValueEnabled[w];
            it->KexValue += pk->KexValueEnabled;
        }
    // The slot walk is skipped when the class has no requirement items.
    if (!HITBists.empty() || !HITBistls.empty())
        for (int slot = 0; slot < o.SlotCount(); ++slot) {
            // Each lesson slot counts once for every requirement that its course has at the
            // lesson's own period h0 + e->H.
            if (const TElean *e = pit.WHoururs_Elean[slot])
                if (!HITBists.empty())
                    if (const TBan::TCourseAbout *ca = Ban->FCourses_About.value(e->Elem->FCourse))
                        if (!ca->DAHArray_Bists.isEmpty())
                            for (TBist *bist : ca->DAHArray_Bists(d, h0 + e->H))
                                if (THITBanBist *it = FindBist(bist))
                                    ++it->课数;
            // A run counts at its head period, and only for requirements whose Flll equals the
            // run's length.
            if (const TPIT节连 *r = pit.RunStartingAt(slot))
                if (!HITBistls.empty())
                    if (const TBan::TCourseAbout *ca = Ban->FCourses_About.value(r->PITElem->Elem->FCourse))
                        if (!ca->DAHArray_Bistls.isEmpty())
                            for (TBistl *bistl : ca->DAHArray_Bistls(d, h0 + r->HeadOffset()))
                                if (bistl->Flll == r->lll)
                                    if (THITBanBistl *it = FindBistl(bistl))
                                        ++it->节连数;
        }
    // Totals per lesson kind and over all lessons, which BuildSelf and Calc班级课负SR read.
    已排课数[o.Q()] += pit.课数;
    课负 += pit.课负Enabled;
}

// Items build first because THITBanWDQob adds its gaps into 非法空课数, which BuildSelf reads next; the
// station then passes its totals upward. Every step adds with Plus or +=, so EVClear has to run
// before each rebuild or the values pile up.
void THITBan::EVGet()
{
    // The lesson-kind items read the cells' lessons.
    for (THITBanWDHour *c : ArrayHITWDHours)
        if (c)
            c->EVGet();
    for (THITBanWDQob *q : ArrayHITWDQobs)
        if (q)
            q->EVGet();
    for (THITBanKex *k : ArrayHITKexs)
        if (k)
            k->EVGet();
    for (THITBanWD无间 *j : ArrayHITWD无间s)
        if (j)
            j->EVGet();
    for (const auto &items : ArrayHITCmx2WDKobs)
        for (THITBanCmx2WDKob *it : items)
            if (it)
                it->EVGet();
    for (const auto &items : ArrayHITCmx3WDays)
        for (THITBanCmx3WDay *it : items)
            if (it)
                it->EVGet();
    for (THITBanBist *b : HITBists)
        b->EVGet();
    for (THITBanBistl *b : HITBistls)
        b->EVGet();
    BuildSelf();
    IncParentEV();
}

void THITBan::BuildSelf()
{
    const THITO *root = HITO();
    const THITRuleSwitches &R = root->Rules();
    const TCalen *calen = currentCalen();
    for (QType q : AllQTypes)
        if (calen->CheckQ(q)) {
            // Only kinds the calendar has are judged; 非法空课数[q] is the sum from this kind's block
            // items.
            EV非法空课尽量少[q] = TRU班级非法空课尽量少::CalcEV(Ban->F课节数[q].Total, 已排课数[q], 非法空课数[q]);
            EVTotal.Plus(EV非法空课尽量少[q], EType::Y, R.S[11]);
        }
    // The wave is rebuilt from scratch: each (w, d) with a positive load, on a day where Check全息
    // is false, adds unitWave scaled by that load.
    课负周期影响波.Clear();
    for (int w = 0; w < root->NW; ++w)
        for (int d = 0; d < root->ND; ++d)
            if (!calen->ArrayDays()[d]->Check全息() && WADArray_课负(w, d) > 0)
                课负周期影响波.Plus(unitWave(*root, w, d), WADArray_课负(w, d));
    TRU班级课负周期影响均衡::CalcEV(课负周期影响波, EV课负周期影响均衡, Calc班级课负SR());
    EVTotal.Plus(EV课负周期影响均衡, EType::Y, R.S[13]);
}

// Adds each station value into its counterpart on the root, scaled by Weight.
void THITBan::IncParentEV()
{
    THITO *o = HITO();
    const THITRuleSwitches &R = o->Rules();
    const float w = Weight();
    o->EV科目指定日节不排.Plus(EV科目指定日节不排, w);
    o->EV课素不得非法连堂.Plus(EV课素不得非法连堂, w);
    o->EV课素课值周期影响均衡.Plus(EV课素课值周期影响均衡, w);
    o->EV课素一天半天不多堂.Plus(EV课素一天半天不多堂, w);
    // The per-part values are passed on only for parts whose switch is on.
    for (int p = 0; p < 3; ++p)
        if (R.OnP[4][p])
            o->EV班科时区分布[TBistKind(p)].Plus(EV班科时区分布[TBistKind(p)], w);
    o->EV班级指定时间节连分布.Plus(EV指定时间节连分布, w);
    o->EV班级指定时间不排节连.Plus(EV指定时间不排节连, w);
    o->EV班级指定周日节预排.Plus(EV指定周日节预排, w);
    o->EV班级指定日节不排.Plus(EV指定日节不排, w);
    const TCalen *calen = currentCalen();
    for (QType q : AllQTypes)
        if (calen->CheckQ(q))
            o->EV班级非法空课尽量少[q].Plus(EV非法空课尽量少[q], w);
    for (TKex kex : AllTKexes)
        if (R.OnP[12][int(kex)])
            o->EV班级课性周期影响均衡[kex].Plus(EV课性周期影响均衡[kex], w);
    o->EV班级课负周期影响均衡.Plus(EV课负周期影响均衡, w);
    o->EV班级前后节互斥科目对.Plus(EV前后节互斥科目对, w);
    o->EV班级科目前后节次不相邻.Plus(EV科目前后节次不相邻, w);
    o->EV班级科目一天半天不相容.Plus(EV科目一天半天不相容, w);
    // EVTotal already holds the items' values, so the root total gets the whole class once.
    o->EVTotal.Plus(EVTotal, w);
}

// Resets only derived values; the counts PriACCUM added (cell Elem and 课数, 已排课数, 课负, daily loads,
// kind values, requirement counts) stay as they are.
void THITBan::EVClear()
{
    非法空课数.fill(0);
    课负周期影响波.Clear();
    EVTotal = {};
    EV科目指定日节不排 = {};
    EV班科时区分布.fill({});
    EV指定时间节连分布 = {};
    EV指定时间不排节连 = {};
    EV课素不得非法连堂 = {};
    EV课素课值周期影响均衡 = {};
    EV课素一天半天不多堂 = {};
    EV指定周日节预排 = {};
    EV指定日节不排 = {};
    EV非法空课尽量少.fill({});
    EV课性周期影响均衡.fill({});
    EV课负周期影响均衡 = {};
    EV前后节互斥科目对 = {};
    EV科目前后节次不相邻 = {};
    EV科目一天半天不相容 = {};
    for (THITBanWDHour *c : ArrayHITWDHours)
        if (c)
            c->EVClear();
    for (THITBanWDQob *q : ArrayHITWDQobs)
        if (q)
            q->EVClear();
    for (THITBanKex *k : ArrayHITKexs)
        if (k)
            k->EVClear();
    for (const auto &items : ArrayHITCmx3WDays)
        for (THITBanCmx3WDay *it : items)
            if (it)
                it->EVClear();
    for (const auto &items : ArrayHITCmx2WDKobs)
        for (THITBanCmx2WDKob *it : items)
            if (it)
                it->EVClear();
    for (THITBanWD无间 *j : ArrayHITWD无间s)
        if (j)
            j->EVClear();
    for (THITBanBist *b : HITBists)
        b->EVClear();
    for (THITBanBistl *b : HITBistls)
        b->EVClear();
}

// ---- cells

QString THITBanWDHour::HITITLE() const { return HITOwner()->HITITLE() + u' ' + WDHour->Title(); }

void THITBanWDHour::BuildSelf()
{
    THITBan *s = HITOwner();
    const THITRuleSwitches &R = s->HITO()->Rules();
    const int w = WDHour->Week->Index, d = WDHour->Day->Index, h = WDHour->Hour->Index;
    TBan *ban = s->Ban;
    // Rule 9: CheckWDH fills course and objs with the preset entry for this week, day and period,
    // and the placed Elem is judged against them at level R.
    if (R.On[9] && ban->FRG预排表) {
        TCourse *course = nullptr;
        QList<TObject *> objs;
        // An entry naming neither course nor teachers judges nothing.
        if (ban->FRG预排表->CheckWDH(w, d, h, course, objs) && (course || !objs.isEmpty())) {
            TRU班级指定周日节预排::CalcEV(course, objs, EV指定周日节预排, Elem);
            s->EV指定周日节预排.Plus(EV指定周日节预排);
            s->EVTotal.Plus(EV指定周日节预排, EType::R, R.S[9]);
        }
    }
    // yr starts at G, and CheckDH can raise it; the value is then added at that level.
    EType yr = EType::G;
    if (R.On[10] && ban->FRG不排表 && ban->FRG不排表->CheckDH(d, h, yr)) {
        EV指定日节不排 = TRU班级指定日节不排::CalcEV(课数);
        s->EV指定日节不排.Plus(EV指定日节不排, yr);
        s->EVTotal.Plus(EV指定日节不排, yr, R.S[10]);
    }
    // Each run length whose run starts here with a course that the table closes at (d, h) adds one
    // CalcEV(1) at the level the table gives; a 2-period run forbidden here adds one hit.
    if (R.On[3]) {
        TEVGeneral v;
        for (int lll = 1; lll <= 3; ++lll) {
            TCourse *c = 本真节连开头科[lll];
            const auto &table = ban->FRG指定时间不排节连[lll];
            EType e = EType::G;
            if (c && table && table->DHCheckYR(d, h, c, e))
                v.Plus(TRU班级指定时间不排节连::CalcEV(1), e);
        }
        EV指定时间不排节连 = v;
        s->EV指定时间不排节连.Plus(v);
        s->EVTotal.Plus(v, R.S[3]);
    }
}

void THITBanWDHour::EVClear()
{
    EV指定周日节预排 = {};
    EV指定日节不排 = {};
    EV指定时间不排节连 = {};
}

bool THITBanWDHour::CheckEV指定时间不排节连YR(EType &yr) const
{
    // 错 is tested before 矬, so R wins when both are below zero.
    if (EVBelow0(EV指定时间不排节连.错)) {
        yr = EType::R;
        return true;
    }
    if (EVBelow0(EV指定时间不排节连.矬)) {
        yr = EType::Y;
        return true;
    }
    return false;
}

// ---- lesson kinds

QString THITBanWDQob::HITITLE() const { return HITOwner()->HITITLE() + u' ' + WDQob->Title(); }

int THITBanWDQob::Calc非法空课数() const
{
    const THITBan *s = HITOwner();
    const int w = WDQob->Week->Index, d = WDQob->Day->Index;
    // A period counts as holding a lesson when it has a cell with an Elem, which reflects the
    // state PriACCUM left.
    return Count非法空课(*s, *WDQob, [&](int h) {
        const THITBanWDHour *c = s->Cell(w, d, h);
        return c && c->Elem;
    });
}

void THITBanWDQob::BuildSelf()
{
    非法空课数 = Calc非法空课数();
    // Summed into the station per kind; the station's BuildSelf reads the sum after all block
    // items have run.
    HITOwner()->非法空课数[WDQob->Qob->Q] += 非法空课数;
}

// ---- course characters

THITBanKex::THITBanKex(THITStation *station, TKex kex) : THITItem(station), Kex(kex)
{
    const THITO *root = static_cast<THITBan *>(station)->HITO();
    WADArray_KexValue.resize({root->NW, root->ND});
    周期影响波 = T周期影响波(root->NW, root->ND);
}

QString THITBanKex::HITITLE() const
{
    static const char *const names[] = {"文", "理", "体", "趣"};
    // The name table is indexed by int(Kex), with one entry per kind.
    return HITOwner()->HITITLE() + u' ' + QString::fromUtf8(names[int(Kex)]);
}

float THITBanKex::Calc班级课性SR() const { return CalcSettledRatio(KexValue, HITOwner()->Ban->FKexArray_QQPEnabled[Kex]); }

void THITBanKex::BuildSelf()
{
    THITBan *s = HITOwner();
    const THITO *root = s->HITO();
    const THITRuleSwitches &R = root->Rules();
    周期影响波.Clear();
    // Every nonzero daily value, negative ones included, feeds the wave, scaled by that value.
    for (int w = 0; w < root->NW; ++w)
        for (int d = 0; d < root->ND; ++d)
            if (WADArray_KexValue(w, d) != 0)
                周期影响波.Plus(unitWave(*root, w, d), WADArray_KexValue(w, d));
    const int part = int(Kex);
    // Only enabled parts are judged, each with its own weight SP[12][part].
    if (R.OnP[12][part]) {
        TRU班级课性周期影响均衡::CalcEV(周期影响波, EV周期影响均衡, Calc班级课性SR());
        s->EV课性周期影响均衡[Kex].Plus(EV周期影响均衡);
        s->EVTotal.Plus(EV周期影响均衡, EType::Y, R.SP[12][part]);
    }
}

void THITBanKex::EVClear()
{
    周期影响波.Clear();
    EV周期影响均衡 = {};
}

// ---- no-break gaps

QString THITBanWD无间::HITITLE() const { return HITOwner()->HITITLE() + u' ' + WDJian->Title(); }

TCourse *THITBanWD无间::Calc前科() const
{
    // The course of the lesson in the cell before the gap; null when there is no cell or no
    // lesson.
    const THITBanWDHour *c = HITOwner()->Cell(WDJian->Week->Index, WDJian->Day->Index, WDJian->Jian->Hour前->Index);
    return c && c->Elem ? c->Elem->FCourse : nullptr;
}

TCourse *THITBanWD无间::Calc后科() const
{
    const THITBanWDHour *c = HITOwner()->Cell(WDJian->Week->Index, WDJian->Day->Index, WDJian->Jian->Hour后->Index);
    return c && c->Elem ? c->Elem->FCourse : nullptr;
}

void THITBanWD无间::BuildSelf()
{
    THITBan *s = HITOwner();
    const THITRuleSwitches &R = s->HITO()->Rules();
    TCourse *before = Calc前科(), *after = Calc后科();
    // The mutually exclusive pair rule is always judged for an item that exists; the non-adjacent
    // rule below runs only when the class has FCmx1s.
    EV前后节互斥科目对 = TRU班级前后节互斥科目对::CalcEV(before, after, s->HITO()->Inst().F前后节互斥科目对s);
    s->EV前后节互斥科目对.Plus(EV前后节互斥科目对);
    s->EVTotal.Plus(EV前后节互斥科目对, EType::Y, R.S[14]);
    if (!s->Ban->FCmx1s.isEmpty()) {
        TRU班级科目前后节次不相邻::CalcEV(s->Ban, before, EV科目前后节次不相邻, after);
        s->EV科目前后节次不相邻.Plus(EV科目前后节次不相邻);
        s->EVTotal.Plus(EV科目前后节次不相邻, R.S[15]);
    }
}

void THITBanWD无间::EVClear()
{
    EV前后节互斥科目对 = {};
    EV科目前后节次不相邻 = {};
}

// ---- course exclusions

QString THITBanCmx2WDKob::HITITLE() const
{
    return Cmx2->FBan->Name() + u' ' + Cmx2->CalcNameSSOfCourses() + u' ' + WDKob->Title();
}

void THITBanCmx2WDKob::BuildSelf()
{
    THITBan *s = HITOwner();
    const THITRuleSwitches &R = s->HITO()->Rules();
    // Compares the two sides' counts within one kob of one day, then adds the result at the pair's
    // own level.
    EV科目半天不相容 = TRU班级科目一天半天不相容::CalcEV(科1科2课数[1], 科1科2课数[2]);
    s->EV科目一天半天不相容.Plus(EV科目半天不相容, Cmx2->FRG.Level);
    s->EVTotal.Plus(EV科目半天不相容, Cmx2->FRG.Level, R.S[16]);
}

QString THITBanCmx3WDay::HITITLE() const
{
    return Cmx3->FBan->Name() + u' ' + Cmx3->CalcNameSSOfCourses() + u' ' + WDay->Title();
}

void THITBanCmx3WDay::BuildSelf()
{
    THITBan *s = HITOwner();
    const THITRuleSwitches &R = s->HITO()->Rules();
    // The same comparison as the kob item, but counted over the whole day.
    EV科目一天不相容 = TRU班级科目一天半天不相容::CalcEV(科1科2课数[1], 科1科2课数[2]);
    s->EV科目一天半天不相容.Plus(EV科目一天不相容, Cmx3->FRG.Level);
    s->EVTotal.Plus(EV科目一天不相容, Cmx3->FRG.Level, R.S[16]);
}

// ---- requirements

QString THITBanBist::HITITLE() const { return HITOwner()->HITITLE() + u' ' + courseNames(Bist->FCourses); }

void THITBanBist::BuildSelf()
{
    THITBan *s = HITOwner();
    const THITRuleSwitches &R = s->HITO()->Rules();
    const int part = int(Bist->FBistKind);
    // A requirement whose kind has its switch off adds nothing, not even to the station's per-kind
    // value.
    if (!R.OnP[4][part])
        return;
    TRU课素时区分布::CalcEV(Bist->FRG.Mode, 课数, EV班科时区分布, 1.0f, Bist->FRG.NWant);
    s->EVTotal.Plus(EV班科时区分布, Bist->FRG.Level, R.SP[4][part]);
    s->EV班科时区分布[Bist->FBistKind].Plus(EV班科时区分布, Bist->FRG.Level);
}

QString THITBanBistl::HITITLE() const
{
    return HITOwner()->HITITLE() + u' ' + runTitle(Bistl->Flll) + u' ' + courseNames(Bistl->FCourses);
}

void THITBanBistl::BuildSelf()
{
    THITBan *s = HITOwner();
    const THITRuleSwitches &R = s->HITO()->Rules();
    // With rule 5 off, no run requirement adds anything.
    if (!R.On[5])
        return;
    TRU班级指定时间节连分布::CalcEV(Bistl->FRG.Mode, 节连数, EV指定时间节连分布, 1.0f, Bistl->FRG.NWant);
    s->EVTotal.Plus(EV指定时间节连分布, Bistl->FRG.Level, R.S[5]);
    s->EV指定时间节连分布.Plus(EV指定时间节连分布, Bistl->FRG.Level);
}

} // namespace pk
