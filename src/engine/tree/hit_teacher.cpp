// Teacher stations and teaching-progress group items of the evaluation tree.

#include "engine/tree/hit_teacher.h"

#include "core/calendar.h"
#include "core/fault.h"
#include "engine/index/pito.h"
#include "model/lessons/parket.h"
#include "model/rules/rules.h"
#include "engine/tree/hit_elem.h"
#include "engine/tree/hit_support.h"
#include "model/entities/ban.h"
#include "model/entities/course.h"
#include "model/entities/coursub.h"
#include "model/entities/teacher.h"
#include "model/entities/teacher_tpg.h"
#include "model/inst.h"
#include "model/plan/elem.h"
#include "model/requirements/requirements.h"
#include "model/tables/preset_table.h"
#include "model/tables/warning_table.h"

namespace pk {

namespace {

// True for every schedule kind but T作息X::息All, so the constructor allocates no half-day or segment
// station where the calendar marks the whole span with that kind.
bool notAllRest(const T作息SUM &s) { return s.作息X != T作息X::息All; }

// Calls EVGet on each allocated item; slots the constructor left empty stay null, so the null
// check is what lets the same walk cover sparse arrays.
template <typename Item, int R>
void evAll(const CalArray<Item *, R> &items)
{
    for (Item *it : items)
        if (it)
            it->EVGet();
}

// Same walk as evAll but resetting; null slots are skipped for the same reason.
template <typename Item, int R>
void clearAll(const CalArray<Item *, R> &items)
{
    for (Item *it : items)
        if (it)
            it->EVClear();
}

} // namespace

// ---- the station

THITTeacher::THITTeacher(THITO *root, TTeacher *teacher) : THITStation(root), Teacher(teacher)
{
    // Every child station comes from the root's arena and is placed only where the calendar allows
    // one, so all readers of these arrays, PriACCUM included, must treat a null slot as "no
    // station here".
    const TCalen *calen = currentCalen();
    const int W = root->NW, D = root->ND, H = root->NH, SG = calen->NUM_SEG();
    const int xiaos = int(root->Inst().FXiaos.size());
    const int groups = int(Teacher->FCoursubsLPE.size());
    TArena &a = root->Arena();
    // Index orders: hours [w][d][h], segments [w][d][segment], half-days [w][d][int(KType)], days
    // [w][d].
    ArrayHITWDHours.resize({W, D, H});
    ArrayHITWDSegments.resize({W, D, SG});
    ArrayHITWDKobs.resize({W, D, 2});
    ArrayHITWDays.resize({W, D});
    for (int d = 0; d < D; ++d) {
        const TDay *day = calen->ArrayDays()[d];
        for (int w = 0; w < W; ++w) {
            // A day station carries one counter per entry of the teacher's FCoursubsLPE, one per
            // campus in the instance's FXiaos, and one per period H of the day.
            if (!day->Check全息())
                ArrayHITWDays(w, d) = a.New<THITTeacherWDay>(this, calen->ArrayWDays()(w, d), groups, xiaos, H, a);
            // A half-day station exists only where the day has that half and its schedule is not
            // wholly 息All.
            for (KType k : AllKTypes) {
                const TDKob *dk = calen->ArrayDKobs()(d)[k];
                if (dk && notAllRest(dk->作息SUM))
                    ArrayHITWDKobs(w, d, int(k)) = a.New<THITTeacherWDKob>(this, calen->ArrayWDKobs()(w, d)[k], xiaos, a);
            }
            // Each segment station gets the period count NOH of its calendar segment, which bounds
            // its per-period counter array.
            for (int sg = 0; sg < SG; ++sg) {
                const TDSegment *ds = calen->ArrayDSegments()(d, sg);
                if (ds && notAllRest(ds->作息SUM))
                    ArrayHITWDSegments(w, d, sg) = a.New<THITTeacherWDSegment>(
                        this, calen->ArrayWDSegments()(w, d, sg), calen->ArraySegments()[sg]->NOH, a);
            }
            // Only working periods get a cell; PriACCUM and the break stations fall back to
            // nothing or zero for the rest.
            for (int h = 0; h < H; ++h)
                if (calen->ArrayDHours()(d, h)->Work())
                    ArrayHITWDHours(w, d, h) = a.New<THITTeacherWDHour>(this, calen->ArrayWDHours()(w, d, h));
        }
    }
    // Group stations follow the order of the teacher's FTPGs; FindTPG searches them linearly by
    // pointer.
    for (TTeacherTPG *tpg : Teacher->FTPGs)
        HITTPGs.push_back(a.New<THITTeacherTPG>(this, tpg));
    const THITRuleSwitches &R = root->Rules();
    // Builds the break stations of one kind only when the rule switch for that part is on, the
    // calendar has that break and the teacher's gate for that kind is enabled; otherwise the
    // kind's array is left unresized. Within it, only days whose WDay holds a break of that kind
    // get a station.
    const auto breaks = [&](TJianKind kind, int part, bool calendarHas) {
        if (!R.OnP[32][part] || !calendarHas || !Teacher->FRG饭从容[kind].Enabled())
            return;
        CalArray<THITTeacherWD饭从容 *, 2> &items = ArrayHIT饭从容s[kind];
        items.resize({W, D});
        for (int w = 0; w < W; ++w)
            for (int d = 0; d < D; ++d)
                if (TWDJian *j = calen->ArrayWDays()(w, d)->WDJian午晚间Array[kind])
                    items(w, d) = a.New<THITTeacherWD饭从容>(this, j, kind);
    };
    // The lunch break is part 0 and is always treated as present in the calendar.
    breaks(TJianKind::jk午间, 0, true);
    // The evening break is part 1 and counts as present only when the calendar's SType::N entry is
    // checked.
    breaks(TJianKind::jk晚间, 1, calen->SArray_Checked()[SType::N]);
    // Disabled time-range requirements get no station, so PriACCUM and FindTist never see them.
    for (TTist *tist : Teacher->FTists)
        if (tist->FRG.Enabled())
            HITTists.push_back(a.New<THITTeacherTist>(this, tist));
    // The wave is sized to the whole cycle; day stations add their unit wave into it during
    // BuildSelf.
    日有课标记当作周期影响波 = T周期影响波(W, D);
}

QString THITTeacher::HITITLE() const { return Teacher->Name(); }

// The teacher's own importance scaled by the instance-wide teacher weight; IncParentEV multiplies
// every contribution to the root by it.
float THITTeacher::Weight() const { return Teacher->FImportance.Value * HITO()->Inst().F师维权重; }

float THITTeacher::CalcSR_课数当作() const { return CalcSettledRatio(课数当作, Teacher->F课节数当作); }

// A teacher counts as multi-campus when more than one campus is tied to them; only then are the
// campus rules evaluated or passed up.
bool THITTeacher::多校区() const { return Teacher->FXiaos_About.size() > 1; }

THITTeacherTPG *THITTeacher::FindTPG(const TTeacherTPG *tpg) const
{
    for (THITTeacherTPG *t : HITTPGs)
        if (t->TeacherTPG == tpg)
            return t;
    return nullptr;
}

THITTeacherTist *THITTeacher::FindTist(const TTist *tist) const
{
    for (THITTeacherTist *t : HITTists)
        if (t->Tist == tist)
            return t;
    return nullptr;
}

// Adds one placed piece, starting at postime, into the stations using the piece's per-week and
// per-hour breakdown in pit. The segment and half-day are taken from the start hour h0, so the
// whole piece is charged to the segment and half-day where it begins. The 课数当作 counters grow only
// when the piece's QType has Enabled_教师课量当作 set, while 课数 always grows.
void THITTeacher::PriACCUM(TParket *piece, TDHour *postime, const TPITTeacher &pit)
{
    const TCalen *calen = currentCalen();
    TInst &inst = HITO()->Inst();
    const int d = postime->Day->Index, h0 = postime->Hour->Index;
    const QType q = piece->Q();
    const bool counts = inst.FQECSetting[q].Enabled_教师课量当作;
    const int sg = calen->HArray_SEG()[h0];
    const KType k = calen->HArray_K()[h0];
    for (const TPITTeacherWeek *wk : pit.PITWeeks) {
        const int w = wk->Week->Index;
        THITTeacherWDSegment *seg = ArrayHITWDSegments(w, d, sg);
        // With no segment station the start offset is never read, so 0 is only a placeholder.
        const int segStart = seg ? seg->WDSegment->Segment->HSection.Start : 0;
        THITTeacherWDay *day = ArrayHITWDays(w, d);
        for (const TPITTeacherWHour *x : wk->PITWHoururs) {
            // Hours are offsets from the start: h0 = 2 with an hour entry of index 1 lands on h =
            // 3.
            const int h = h0 + x->WHourur->Hour->Index;
            // A non-working hour has no cell, so its lesson is not recorded per period, but it
            // still reaches the segment and day counters below.
            if (THITTeacherWDHour *c = ArrayHITWDHours(w, d, h)) {
                for (TElem *e : x->Elems)
                    c->Elems.append(e);
                c->课数 += x->课数;
            }
            if (seg) {
                // Offset inside the segment; an hour outside it is dropped. Example: segment start
                // 4, NOH 3, h = 7 gives i = 3, which is skipped.
                const int i = h - segStart;
                if (i >= 0 && i < seg->NOH)
                    ++seg->ArrayHours_课数[i];
            }
            // The day's per-period counter is indexed by the absolute hour h, matching its size H
            // from the constructor.
            if (day && counts)
                day->HArray课数[h] += x->课数;
        }
        if (THITTeacherWDKob *kob = ArrayHITWDKobs(w, d, int(k))) {
            if (counts)
                kob->课数当作 += wk->课数;
            // The loop stops at once when the week carries no campus array, so a null array adds
            // nothing.
            for (int i = 0; i < kob->XiaoCount && wk->Array校区课数s; ++i)
                kob->Array校区课数s[i] += wk->Array校区课数s[i];
        }
        if (day) {
            // The week's own lessons of each strong subject group.
            if (q == QType::正 && day->GroupCount > 0)
                for (const TElean *e : wk->Eleans) {
                    // The group index is the position of the element's subject in FCoursubsLPE;
                    // lessons of subjects not in that list give -1 and are skipped.
                    const int g = int(Teacher->FCoursubsLPE.indexOf(e->Elem->FCoursub));
                    if (g >= 0)
                        ++day->强备课各组正课数[g];
                }
            if (counts)
                day->课数当作 += wk->课数;
            for (int i = 0; i < day->XiaoCount && wk->Array校区课数s; ++i)
                day->Array校区课数s[i] += wk->Array校区课数s[i];
        }
    }
    // Group stations count only regular (正) pieces, which is what Calc排完态 compares against the
    // group's total.
    if (q == QType::正)
        for (const TPITTeacherTPG *pt : pit.PITTPGs)
            if (THITTeacherTPG *it = FindTPG(pt->TPG))
                it->课数 += pt->课数;
    // Each lesson of the piece adds one to every requirement station whose time range, looked up
    // for its course at day d and hour h0 + e->H, lists it; courses the teacher has no range data
    // for are skipped.
    if (!HITTists.empty())
        for (const TPITTeacherWHour *x : pit.PITWHoururs)
            for (const TElean *e : x->Eleans) {
                const TTeacher::TCourseAbout *ca = Teacher->FCourses_About.value(e->Elem->FCourse);
                if (!ca || ca->FDAHArray_Tists.isEmpty())
                    continue;
                for (TTist *tist : ca->FDAHArray_Tists(d, h0 + e->H))
                    if (THITTeacherTist *it = FindTist(tist))
                        ++it->课数;
            }
    // The station totals are incremented here only; EVClear leaves 课数 and 课数当作 untouched, so they
    // reflect every piece accumulated so far.
    课数 += pit.课数;
    if (counts)
        课数当作 += pit.课数;
}

// Children build first because their BuildSelf adds into this station's counters (同嫌时间课数, 趟数,
// 有课口数当作, 有课日数当作 and the wave) and sets the half-day and day flags that this station's BuildSelf
// reads; IncParentEV then passes the finished values to the root. Children add with +=, so EVClear
// must run before each new EVGet.
void THITTeacher::EVGet()
{
    evAll(ArrayHITWDHours);
    evAll(ArrayHITWDSegments);
    evAll(ArrayHITWDKobs);
    evAll(ArrayHITWDays);
    for (THITTeacherTPG *t : HITTPGs)
        t->EVGet();
    evAll(ArrayHIT饭从容s[TJianKind::jk午间]);
    evAll(ArrayHIT饭从容s[TJianKind::jk晚间]);
    for (THITTeacherTist *t : HITTists)
        t->EVGet();
    BuildSelf();
    IncParentEV();
}

// Order is half-day kind, then day, then week; only half-days flagged by their BuildSelf are
// included, so the result is valid only after the half-day stations have run.
std::vector<int> THITTeacher::Get各有课口课数序列当作() const
{
    std::vector<int> q;
    const THITO *root = HITO();
    for (KType k : AllKTypes)
        for (int d = 0; d < root->ND; ++d)
            for (int w = 0; w < root->NW; ++w)
                if (const THITTeacherWDKob *it = ArrayHITWDKobs(w, d, int(k)))
                    if (it->口有课标记当作)
                        q.push_back(it->课数当作);
    return q;
}

// Day-major, week-minor order; only days already flagged by their BuildSelf appear.
std::vector<int> THITTeacher::Get各有课日课数序列当作() const
{
    std::vector<int> q;
    const THITO *root = HITO();
    for (int d = 0; d < root->ND; ++d)
        for (int w = 0; w < root->NW; ++w)
            if (const THITTeacherWDay *it = ArrayHITWDays(w, d))
                if (it->日有课标记当作)
                    q.push_back(it->课数当作);
    return q;
}

// A week-by-day grid of 课数当作; cells without a day station keep the value the grid was constructed
// with.
CalArray<int, 2> THITTeacher::Calc各日课数当作序列() const
{
    const THITO *root = HITO();
    CalArray<int, 2> a({root->NW, root->ND});
    for (int w = 0; w < root->NW; ++w)
        for (int d = 0; d < root->ND; ++d)
            if (const THITTeacherWDay *it = ArrayHITWDays(w, d))
                a(w, d) = it->课数当作;
    return a;
}

// Station-level rules over the whole cycle. A per-week want is scaled by the week count: a want of
// 3 with W = 2 becomes 6. Each enabled rule's value is added to EVTotal with its gate's level and
// its rule switch's weight.
void THITTeacher::BuildSelf()
{
    const THITO *root = HITO();
    const THITRuleSwitches &R = root->Rules();
    const float SR = CalcSR_课数当作();
    const int W = root->NW;
    const TTeacher &t = *Teacher;
    if (t.FRG同嫌课量上限.Enabled()) {
        EV同嫌课量上限 = TRU教师同嫌课量上限::CalcEV(t.FRG同嫌课量上限.NWantAsByte() * W, 同嫌时间课数);
        EVTotal.Plus(EV同嫌课量上限, t.FRG同嫌课量上限.Level, R.S[20]);
    }
    if (t.FRG有课口数多少.Enabled()) {
        const std::vector<int> q = Get各有课口课数序列当作();
        TRU教师有课口数多少::CalcEV(t.FRG有课口数多少.NWantAsByte() * W, 有课口数当作, EV有课口数多少, SR,
                                     t.FRG有课口数多少.Mode, q);
        EVTotal.Plus(EV有课口数多少, t.FRG有课口数多少.Level, R.S[28]);
    }
    if (t.FRG有课日数多少.Enabled()) {
        const std::vector<int> q = Get各有课日课数序列当作();
        TRU教师有课日数多少::CalcEV(t.FRG有课日数多少.NWantAsByte() * W, 有课日数当作, EV有课日数多少, SR,
                                     t.FRG有课日数多少.Mode, q);
        EVTotal.Plus(EV有课日数多少, t.FRG有课日数多少.Level, R.S[29]);
    }
    if (t.FRG有课日课数尽量均衡.Enabled()) {
        // The value is reset first and computed only when some day has lessons; with none it is
        // still added, as an empty value, at level EType::Y.
        EV有课日课数尽量均衡 = {};
        if (有课日数当作 != 0)
            TRU教师有课日课数尽量均衡::CalcEV(有课日数当作, Get各有课日课数序列当作(), EV有课日课数尽量均衡, SR);
        EVTotal.Plus(EV有课日课数尽量均衡, EType::Y, R.S[30]);
    }
    if (t.FRG周末周首不都有课.Enabled()) {
        EV周末周首不都有课 = TRU教师周末周首不都有课::CalcEV(Calc各日课数当作序列());
        EVTotal.Plus(EV周末周首不都有课, t.FRG周末周首不都有课.Level, R.S[36]);
    }
}

// Adds this station's results into the root's rule totals, each scaled by Weight(). Values already
// gated when they were built are added directly; the rest pass through their gate and level here.
void THITTeacher::IncParentEV()
{
    THITO *o = HITO();
    const TTeacher &t = *Teacher;
    const float w = Weight();
    o->EV科目指定日节不排.Plus(EV科目指定日节不排, w);
    o->EV课素不得非法连堂.Plus(EV课素不得非法连堂, w);
    o->EV课素课值周期影响均衡.Plus(EV课素课值周期影响均衡, w);
    o->EV课素一天半天不多堂.Plus(EV课素一天半天不多堂, w);
    o->EV教师指定周日节预排.Plus(EV指定周日节预排, w);
    o->EV教师指定日节不排.Plus(EV指定日节不排, w);
    o->EV教师指定时间课数分布.Plus(EV指定时间课数分布, w);
    o->EV教师单时课数禁超一.Plus(EV单时课数禁超一, w);
    o->EV教师单趟课数上限.Plus(EV单趟课数上限, w);
    o->EV教师单口课数上限.Plus(EV单口课数上限, w);
    o->EV教师正课进度对齐.Plus(EV正课进度对齐, w);
    o->EV教师同组正课一天不多头.Plus(EV同组正课一天不多头, w);
    o->EV教师区间不多趟.Plus(EV区间不多趟, t.FRG区间不多趟.Level, w);
    for (TJianKind k : {TJianKind::jk午间, TJianKind::jk晚间})
        o->EV教师饭从容[k].Plus(EV饭从容[k], t.FRG饭从容[k].Level, w);
    // Adds a value to the root only when its gate is enabled, at the gate's level.
    const auto gated = [w](TEVGeneral &to, const TEVHaonao &v, const TRuleGate &rg) {
        if (rg.Enabled())
            to.Plus(v, rg.Level, w);
    };
    gated(o->EV教师同嫌课量上限, EV同嫌课量上限, t.FRG同嫌课量上限);
    gated(o->EV教师单日课数上限, EV单日课数上限, t.FRG单日课数上限);
    gated(o->EV教师有课日数多少, EV有课日数多少, t.FRG有课日数多少);
    gated(o->EV教师一天不多口, EV一天不多口, t.FRG一天不多口);
    gated(o->EV教师一天不多强备课组, EV一天不多强备课组, t.FRG一天不多强备课组);
    gated(o->EV教师一天之内课时跨度上限, EV一天之内课时跨度上限, t.FRG一天之内课时跨度上限);
    gated(o->EV教师周末周首不都有课, EV周末周首不都有课, t.FRG周末周首不都有课);
    gated(o->EV教师有课口数多少, EV有课口数多少, t.FRG有课口数多少);
    if (t.FRG有课日课数尽量均衡.Enabled())
        o->EV教师有课日课数尽量均衡.Plus(EV有课日课数尽量均衡, w);
    // The campus rule reaches the root only for multi-campus teachers, the same condition the
    // half-day and day stations use to build it.
    if (多校区())
        gated(o->EV教师一天半天不多校, EV一天半天不多校, t.FRG一天半天不多校);
    o->EVTotal.Plus(EVTotal, w);
}

// Resets the counters and values that BuildSelf accumulates, then every child; the lesson counts
// from PriACCUM are kept.
void THITTeacher::EVClear()
{
    同嫌时间课数 = 趟数 = 有课日数当作 = 有课口数当作 = 0;
    日有课标记当作周期影响波.Clear();
    EVTotal = {};
    EV科目指定日节不排 = {};
    EV指定时间课数分布 = {};
    EV课素不得非法连堂 = {};
    EV课素课值周期影响均衡 = {};
    EV课素一天半天不多堂 = {};
    EV指定周日节预排 = {};
    EV指定日节不排 = {};
    EV同嫌课量上限 = {};
    EV单时课数禁超一 = {};
    EV单趟课数上限 = {};
    EV区间不多趟 = {};
    EV单口课数上限 = {};
    EV单日课数上限 = {};
    EV正课进度对齐 = {};
    EV同组正课一天不多头 = {};
    EV趟数尽量少 = {};
    EV有课日数多少 = {};
    EV有课日课数尽量均衡 = {};
    EV有课日聚散 = {};
    EV一天不多口 = {};
    EV饭从容.fill({});
    EV一天不多强备课组 = {};
    EV一天半天不多校 = {};
    EV一天之内课时跨度上限 = {};
    EV周末周首不都有课 = {};
    EV有课口数多少 = {};
    EV主科所教各班连上 = {};
    clearAll(ArrayHITWDHours);
    clearAll(ArrayHITWDSegments);
    clearAll(ArrayHITWDKobs);
    clearAll(ArrayHITWDays);
    for (THITTeacherTPG *t : HITTPGs)
        t->EVClear();
    clearAll(ArrayHIT饭从容s[TJianKind::jk午间]);
    clearAll(ArrayHIT饭从容s[TJianKind::jk晚间]);
    for (THITTeacherTist *t : HITTists)
        t->EVClear();
}

// ---- cells

QString THITTeacherWDHour::HITITLE() const { return HITOwner()->HITITLE() + u' ' + WDHour->Title(); }

// Per-period rules. The pre-arranged entry and the do-not-place entry are looked up by week, day
// and hour; periods marked as mutually disliked add their lessons to the station's 同嫌时间课数, which
// the station's BuildSelf later measures.
void THITTeacherWDHour::BuildSelf()
{
    THITTeacher *s = HITOwner();
    const THITRuleSwitches &R = s->HITO()->Rules();
    const TTeacher &t = *s->Teacher;
    const int w = WDHour->Week->Index, d = WDHour->Day->Index, h = WDHour->Hour->Index;
    if (R.On[17] && t.FRG预排表) {
        TCourse *course = nullptr;
        QList<TObject *> objs;
        // An entry naming neither course nor classes judges nothing.
        if (t.FRG预排表->CheckWDH(w, d, h, course, objs) && (course || !objs.isEmpty())) {
            TRU教师指定周日节预排::CalcEV(course, objs, EV指定周日节预排, Elems);
            s->EV指定周日节预排.Plus(EV指定周日节预排);
            s->EVTotal.Plus(EV指定周日节预排, EType::R, R.S[17]);
        }
    }
    // Level used when CheckDH does not set one.
    EType yr = EType::G;
    if (R.On[18] && t.FRG不排表 && t.FRG不排表->CheckDH(d, h, yr)) {
        EV指定日节不排 = TRU教师指定日节不排::CalcEV(课数);
        s->EV指定日节不排.Plus(EV指定日节不排, yr);
        s->EVTotal.Plus(EV指定日节不排, yr, R.S[18]);
    }
    if (WDHour->Hour->师同嫌)
        s->同嫌时间课数 += 课数;
    // Computed for every cell regardless of gates, always at level EType::R.
    EV单时课数禁超一 = TRU教师单时课数禁超一::CalcEV(课数);
    s->EVTotal.Plus(EV单时课数禁超一, EType::R, R.S[21]);
    s->EV单时课数禁超一.Plus(EV单时课数禁超一);
}

// Only the rule values are reset; Elems and 课数 are PriACCUM's and persist.
void THITTeacherWDHour::EVClear()
{
    EV单时课数禁超一 = {};
    EV指定周日节预排 = {};
    EV指定日节不排 = {};
}

// ---- segments

THITTeacherWDSegment::THITTeacherWDSegment(THITStation *station, TWDSegment *wdSegment, int noh, TArena &arena)
    : THITItem(station), WDSegment(wdSegment), NOH(noh), ArrayHours_课数(arena.NewArray<int>(std::size_t(noh)))
{
}

QString THITTeacherWDSegment::HITITLE() const { return HITOwner()->HITITLE() + u' ' + WDSegment->Title(); }

// Sums each maximal run of nonzero periods. Example: counts [1,0,2,1,0,0,1] give trips [1,3,1]; an
// empty segment gives none.
std::vector<int> THITTeacherWDSegment::GetTrips() const
{
    std::vector<int> trips;
    int run = 0;
    for (int i = 0; i < NOH; ++i) {
        if (ArrayHours_课数[i] != 0) {
            run += ArrayHours_课数[i];
        } else if (run) {
            trips.push_back(run);
            run = 0;
        }
    }
    if (run)
        trips.push_back(run);
    return trips;
}

// The trip count feeds both this segment's rules and the station's 趟数; the trip-length gate is
// chosen by the half-day kind of the segment, and every trip is judged separately and summed.
void THITTeacherWDSegment::BuildSelf()
{
    THITTeacher *s = HITOwner();
    const THITRuleSwitches &R = s->HITO()->Rules();
    const TTeacher &t = *s->Teacher;
    const std::vector<int> trips = GetTrips();
    趟数 = int(trips.size());
    s->趟数 += 趟数;
    const TRuleGate &rg = t.FRG单趟课数上限[WDSegment->Segment->Kob->K];
    if (rg.Enabled()) {
        TEVHaonao v;
        for (int len : trips)
            v.Plus(TRU教师单趟课数上限::CalcEV(rg.NWantAsByte(), len));
        EV单趟课数上限 = v;
        s->EVTotal.Plus(v, rg.Level, R.S[22]);
        s->EV单趟课数上限.Plus(v, rg.Level);
    }
    if (t.FRG区间不多趟.Enabled()) {
        EV区间不多趟 = TRU教师区间不多趟::CalcEV(趟数);
        s->EVTotal.Plus(EV区间不多趟, t.FRG区间不多趟.Level, R.S[23]);
        s->EV区间不多趟.Plus(EV区间不多趟);
    }
}

void THITTeacherWDSegment::EVClear()
{
    趟数 = 0;
    EV单趟课数上限 = {};
    EV区间不多趟 = {};
}

// ---- half-days

THITTeacherWDKob::THITTeacherWDKob(THITStation *station, TWDKob *wdKob, int xiaos, TArena &arena)
    : THITItem(station), WDKob(wdKob), XiaoCount(xiaos), Array校区课数s(arena.NewArray<int>(std::size_t(xiaos)))
{
}

QString THITTeacherWDKob::HITITLE() const { return HITOwner()->HITITLE() + u' ' + WDKob->Title(); }

// Marks the half-day as having lessons and adds the mark to the station's count read later by the
// station's BuildSelf; the per-half-day limit uses the gate for this half-day's kind.
void THITTeacherWDKob::BuildSelf()
{
    THITTeacher *s = HITOwner();
    const THITRuleSwitches &R = s->HITO()->Rules();
    const TTeacher &t = *s->Teacher;
    口有课标记当作 = 课数当作 > 0 ? 1 : 0;
    s->有课口数当作 += 口有课标记当作;
    const TRuleGate &rg = t.FRG单口课数上限[WDKob->Kob->K];
    if (rg.Enabled()) {
        EV单口课数上限 = TRU教师单口课数上限::CalcEV(rg.NWantAsByte(), 课数当作);
        s->EVTotal.Plus(EV单口课数上限, rg.Level, R.S[24]);
        s->EV单口课数上限.Plus(EV单口课数上限, rg.Level);
    }
    const TRuleGate &xg = t.FRG一天半天不多校;
    // Mode '口' judges campus mixing per half-day; mode '日' does it in the day station instead, so
    // only one of the two applies.
    if (s->多校区() && xg.Enabled() && xg.Mode == u'口') {
        EV避免多校区 = TRU教师一天半天不多校::CalcEV(Campuses());
        s->EVTotal.Plus(EV避免多校区, xg.Level, R.S[34]);
        s->EV一天半天不多校.Plus(EV避免多校区);
    }
}

void THITTeacherWDKob::EVClear()
{
    口有课标记当作 = 0;
    EV单口课数上限 = {};
    EV避免多校区 = {};
}

// ---- days

THITTeacherWDay::THITTeacherWDay(THITStation *station, TWDay *wDay, int groups, int xiaos, int hours,
                                 TArena &arena)
    : THITItem(station), WDay(wDay), GroupCount(groups), XiaoCount(xiaos), HourCount(hours),
      强备课各组正课数(arena.NewArray<int>(std::size_t(groups))), Array校区课数s(arena.NewArray<int>(std::size_t(xiaos))),
      HArray课数(arena.NewArray<int>(std::size_t(hours)))
{
}

QString THITTeacherWDay::HITITLE() const { return HITOwner()->HITITLE() + u' ' + WDay->Title(); }

int THITTeacherWDay::Calc上半天课数当作() const
{
    // Reads the morning half-day station of the same week and day; a missing one counts as zero
    // lessons.
    const THITTeacherWDKob *k = HITOwner()->ArrayHITWDKobs(WDay->Week->Index, WDay->Day->Index, int(KType::上));
    return k ? k->课数当作 : 0;
}

int THITTeacherWDay::Calc下半天课数当作() const
{
    const THITTeacherWDKob *k = HITOwner()->ArrayHITWDKobs(WDay->Week->Index, WDay->Day->Index, int(KType::下));
    return k ? k->课数当作 : 0;
}

// Marks the day, adds the mark to the station's day count and the day's unit wave to the station's
// wave, then evaluates the per-day rules against 课数当作 and the counters PriACCUM filled.
void THITTeacherWDay::BuildSelf()
{
    THITTeacher *s = HITOwner();
    const THITO *root = s->HITO();
    const THITRuleSwitches &R = root->Rules();
    const TTeacher &t = *s->Teacher;
    日有课标记当作 = 课数当作 > 0 ? 1 : 0;
    s->有课日数当作 += 日有课标记当作;
    if (日有课标记当作)
        s->日有课标记当作周期影响波.Plus(unitWave(*root, WDay->Week->Index, WDay->Day->Index));
    if (t.FRG单日课数上限.Enabled()) {
        EV单日课数上限 = TRU教师单日课数上限::CalcEV(t.FRG单日课数上限.NWantAsByte(), 课数当作);
        s->EV单日课数上限.Plus(EV单日课数上限);
        s->EVTotal.Plus(EV单日课数上限, t.FRG单日课数上限.Level, R.S[25]);
    }
    if (t.FRG一天不多口.Enabled()) {
        EV一天不多口 = TRU教师一天不多口::CalcEV(Calc上半天课数当作(), Calc下半天课数当作());
        s->EV一天不多口.Plus(EV一天不多口);
        s->EVTotal.Plus(EV一天不多口, t.FRG一天不多口.Level, R.S[31]);
    }
    // With one group or none there is nothing to spread across groups, so the rule is skipped.
    if (GroupCount > 1 && t.FRG一天不多强备课组.Enabled()) {
        EV一天不多强备课组 = TRU教师一天不多强备课组::CalcEV(Groups());
        s->EVTotal.Plus(EV一天不多强备课组, t.FRG一天不多强备课组.Level, R.S[33]);
        s->EV一天不多强备课组.Plus(EV一天不多强备课组);
    }
    const TRuleGate &xg = t.FRG一天半天不多校;
    if (s->多校区() && xg.Enabled() && xg.Mode == u'日') {
        EV避免多校区 = TRU教师一天半天不多校::CalcEV(Campuses());
        s->EVTotal.Plus(EV避免多校区, xg.Level, R.S[34]);
        s->EV一天半天不多校.Plus(EV避免多校区);
    }
    if (t.FRG一天之内课时跨度上限.Enabled()) {
        EV一天之内课时跨度上限 = TRU教师一天之内课时跨度上限::CalcEV(Hours(), t.FRG一天之内课时跨度上限.NWantAsByte());
        s->EVTotal.Plus(EV一天之内课时跨度上限, t.FRG一天之内课时跨度上限.Level, R.S[35]);
        s->EV一天之内课时跨度上限.Plus(EV一天之内课时跨度上限);
    }
}

void THITTeacherWDay::EVClear()
{
    日有课标记当作 = 0;
    EV单日课数上限 = {};
    EV一天不多口 = {};
    EV一天不多强备课组 = {};
    EV避免多校区 = {};
    EV一天之内课时跨度上限 = {};
}

// ---- breaks

QString THITTeacherWD饭从容::HITITLE() const { return HITOwner()->HITITLE() + u' ' + WDJian->Title(); }

// Lessons in the period before the break; a non-working period, with no cell, counts as zero.
int THITTeacherWD饭从容::Calc前课数() const
{
    const THITTeacherWDHour *c =
        HITOwner()->Cell(WDJian->Week->Index, WDJian->Day->Index, WDJian->Jian->Hour前->Index);
    return c ? c->课数 : 0;
}

int THITTeacherWD饭从容::Calc后课数() const
{
    const THITTeacherWDHour *c =
        HITOwner()->Cell(WDJian->Week->Index, WDJian->Day->Index, WDJian->Jian->Hour后->Index);
    return c ? c->课数 : 0;
}

void THITTeacherWD饭从容::BuildSelf()
{
    THITTeacher *s = HITOwner();
    const THITRuleSwitches &R = s->HITO()->Rules();
    // The part index matches the one the constructor used to decide whether this break is
    // evaluated, and selects the matching weight SP[32][part].
    const int part = Kind == TJianKind::jk午间 ? 0 : 1;
    EV饭从容 = TRU教师饭从容::CalcEV(Calc前课数(), Calc后课数());
    s->EVTotal.Plus(EV饭从容, s->Teacher->FRG饭从容[Kind].Level, R.SP[32][part]);
    s->EV饭从容[Kind].Plus(EV饭从容);
}

// ---- requirements

QString THITTeacherTist::HITITLE() const { return HITOwner()->HITITLE() + u' ' + courseNames(Tist->FCourses); }

void THITTeacherTist::BuildSelf()
{
    THITTeacher *s = HITOwner();
    const THITRuleSwitches &R = s->HITO()->Rules();
    // With the rule switch off the value stays as EVClear left it.
    if (!R.On[19])
        return;
    TRU教师指定时间课数分布::CalcEV(Tist->FRG.Mode, 课数, EV指定时间课数分布, 1.0f, Tist->FRG.NWant);
    s->EVTotal.Plus(EV指定时间课数分布, Tist->FRG.Level, R.S[19]);
    s->EV指定时间课数分布.Plus(EV指定时间课数分布, Tist->FRG.Level);
}

// ---- teaching-progress groups

THITTeacherTPG::THITTeacherTPG(THITStation *station, TTeacherTPG *tpg) : THITItem(station), TeacherTPG(tpg)
{
    // Element stations are made before teacher stations.
    const THITO *root = static_cast<THITTeacher *>(station)->HITO();
    // Lanes follow the group's element order; a lane whose element station is not found is stored
    // as null, and both run readers treat it as having no run.
    for (TElem *e : tpg->FElems)
        Lanes.push_back(root->HITElems.Find(e));
}

QString THITTeacherTPG::HITITLE() const
{
    return HITOwner()->HITITLE() + u' ' + TeacherTPG->FCoursub->Name() + u' ' + TBan::ToNameSS(TeacherTPG->FBans, u',');
}

// Compares 课数, which PriACCUM raises only for regular pieces, against the group's total; BuildSelf
// evaluates nothing before this holds.
bool THITTeacherTPG::Calc排完态() const { return 课数 == TeacherTPG->F课节总数; }

int THITTeacherTPG::Calc进度积数累计差值() const
{
    // Default run source: the length of the lane's run covering the period, or 0 for a null lane.
    return Calc进度积数累计差值([this](std::size_t i, int w, int d, int h) {
        return Lanes[i] ? int(Lanes[i]->点位本真节连长度(w, d, h)) : 0;
    });
}

// Walks every working regular period in week, day, hour order. Each lane whose covering run has
// length 1 to 3 raises its running count for that length, so a two-period run raises the lane's
// length-2 count once at each of its periods. After each period with any such lane, the group's
// gap over the running counts, times the number of lanes present, is added to the result.
int THITTeacherTPG::Calc进度积数累计差值(const TLaneRuns &runAt) const
{
    const THITO *root = HITOwner()->HITO();
    const TCalen *calen = currentCalen();
    std::vector<TLLLArray<qint16>> c(Lanes.size());
    int result = 0;
    for (int w = 0; w < root->NW; ++w)
        for (int d = 0; d < root->ND; ++d)
            for (int h = 0; h < root->NH; ++h) {
                if (!calen->ArrayDHours()(d, h)->Work() || calen->DAHArray_Q()(d, h) != QType::正)
                    continue;
                int present = 0;
                for (std::size_t i = 0; i < Lanes.size(); ++i) {
                    const int L = runAt(i, w, d, h);
                    if (L >= 1 && L <= 3) {
                        ++c[i][L];
                        ++present;
                    }
                }
                if (present)
                    result += TeacherTPG->Calc进度积数差值(c) * present;
            }
    return result;
}

CalArray<int, 3> THITTeacherTPG::Calc各天各头路数() const
{
    return Calc各天各头路数([this](std::size_t i, int w, int d, int h) {
        return Lanes[i] ? int(Lanes[i]->节连起点WDHours(w, d, h)) : 0;
    });
}

// For each lane, each run starting in a working regular period is given a head number from its
// length and how many earlier runs of that length the lane had; the head's flattened day w * ND +
// d is recorded, and a later run with the same head replaces it. The table then counts, per week,
// day and head, how many lanes place that head there. Example: ND = 5 and a recorded 7 lands at
// week 1, day 2.
CalArray<int, 3> THITTeacherTPG::Calc各天各头路数(const TLaneRuns &startAt) const
{
    const THITO *root = HITOwner()->HITO();
    const TCalen *calen = currentCalen();
    const int heads = TeacherTPG->F课头数;
    // -1 marks a head a lane never places; a negative head count gives empty rows.
    std::vector<std::vector<int>> rows(Lanes.size(), std::vector<int>(std::size_t(std::max(heads, 0)), -1));
    std::vector<TLLLArray<int>> c(Lanes.size());
    for (int w = 0; w < root->NW; ++w)
        for (int d = 0; d < root->ND; ++d)
            for (int h = 0; h < root->NH; ++h) {
                if (!calen->ArrayDHours()(d, h)->Work() || calen->DAHArray_Q()(d, h) != QType::正)
                    continue;
                for (std::size_t i = 0; i < Lanes.size(); ++i) {
                    const int L = startAt(i, w, d, h);
                    if (L < 1 || L > 3)
                        continue;
                    try {
                        const int head = TeacherTPG->Calc头序Of节连课次(L, c[i][L]);
                        if (head >= 0 && head < heads)
                            rows[i][std::size_t(head)] = w * root->ND + d;
                    } catch (const Fault &) {
                        // More runs of that length than the group plans: no head.
                    }
                    // The counter advances even when no head was found, so later runs of the same
                    // length keep their order.
                    ++c[i][L];
                }
            }
    CalArray<int, 3> table({root->NW, root->ND, std::max(heads, 0)});
    for (const auto &row : rows)
        for (int head = 0; head < heads; ++head)
            if (row[std::size_t(head)] >= 0)
                ++table(row[std::size_t(head)] / root->ND, row[std::size_t(head)] % root->ND, head);
    return table;
}

// Both group rules are judged only once every regular lesson of the group is placed, and both are
// weighted by the subject's importance.
void THITTeacherTPG::BuildSelf()
{
    if (!Calc排完态())
        return;
    THITTeacher *s = HITOwner();
    const THITRuleSwitches &R = s->HITO()->Rules();
    const float w = TeacherTPG->FCoursub->FImportance.Value;
    if (R.On[26]) {
        EV正课进度对齐 = TRU教师正课进度对齐::CalcEV(TeacherTPG->F进度节连积数累计至少差值, Calc进度积数累计差值());
        s->EVTotal.Plus(EV正课进度对齐, EType::R, R.S[26] * w);
        s->EV正课进度对齐.Plus(EV正课进度对齐, w);
    }
    if (R.On[27]) {
        EV同组正课一天不多头 = TRU教师同组正课一天不多头::CalcEV(Calc各天各头路数());
        s->EVTotal.Plus(EV同组正课一天不多头, EType::R, R.S[27] * w);
        s->EV同组正课一天不多头.Plus(EV同组正课一天不多头, w);
    }
}

// Only the rule values are reset; 课数 belongs to PriACCUM.
void THITTeacherTPG::EVClear()
{
    EV正课进度对齐 = {};
    EV同组正课一天不多头 = {};
}

} // namespace pk
