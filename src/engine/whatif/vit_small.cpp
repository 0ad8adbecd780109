// What-if teaching-progress group and time-range requirement items.

#include "engine/whatif/vit_small.h"

#include "engine/index/pito.h"
#include "model/lessons/parket.h"
#include "model/rules/rules.h"
#include "engine/tree/hit_elem.h"
#include "engine/whatif/vit_change.h"
#include "engine/whatif/vit_elem.h"
#include "engine/whatif/vit_teacher.h"
#include "model/entities/coursub.h"
#include "model/entities/teacher_tpg.h"
#include "model/requirements/requirements.h"

namespace pk {

namespace {

// A lane's run covering (or, with start, starting at) a cell after the move:
// the move's element station knows the runs it adds and removes; an element
// the move leaves alone keeps the tree's runs (read here directly rather
// than through an empty station: a move that changes them has an item of
// the group too, and makes this one stale).
int vitElemRunAfter(const TVITO *o, const THITElem *lane, int w, int d, int h, bool start)
{
    if (!lane)
        return 0;
    if (const TVITElem *e = o->FindVITElem(lane->Elem)) {
        const TVITVec<TVITElem::TCellLLL> &added = start ? e->节连起点WDHours加 : e->点位本真节连长度加;
        const TVITVec<TVITElem::TCellLLL> &removed = start ? e->节连起点WDHours减 : e->点位本真节连长度减;
        const auto at = [&](const TVITElem::TCellLLL &c) { return c.W == w && c.D == d && c.H == h; };
        for (const TVITElem::TCellLLL &c : added)
            if (at(c))
                return int(c.lll);
        for (const TVITElem::TCellLLL &c : removed)
            if (at(c))
                return 0;
    }
    return start ? lane->节连起点WDHours(w, d, h) : lane->点位本真节连长度(w, d, h);
}

} // namespace

// ---- progress groups

TVITTeacherTPG::TVITTeacherTPG(TVITTeacher *station, THITTeacherTPG *hit) : TVITEM(station, hit) {}

TVITTeacher *TVITTeacherTPG::VITTeacher() const { return static_cast<TVITTeacher *>(VITStation); }

void TVITTeacherTPG::PriACCUM(TParket *piece, const TPITTeacherTPG &pit, int dr)
{
    if (piece->Q() == QType::正)
        课数Change += dr * pit.课数;
}

bool TVITTeacherTPG::Calc排完态After() const { return HITTeacherTPG()->课数 + 课数Change == TeacherTPG()->F课节总数; }

int TVITTeacherTPG::Calc排完态转变() const
{
    return (Calc排完态After() ? 1 : 0) + (HITTeacherTPG()->Calc排完态() ? 2 : 0);
}

int TVITTeacherTPG::Calc进度积数累计差值After() const
{
    const THITTeacherTPG *h = HITTeacherTPG();
    const TVITO *o = VITStation->VITO();
    return h->Calc进度积数累计差值([&](std::size_t i, int w, int d, int hour) {
        return vitElemRunAfter(o, h->Lanes[i], w, d, hour, false);
    });
}

CalArray<int, 3> TVITTeacherTPG::Calc各天各头路数After() const
{
    const THITTeacherTPG *h = HITTeacherTPG();
    const TVITO *o = VITStation->VITO();
    return h->Calc各天各头路数([&](std::size_t i, int w, int d, int hour) {
        return vitElemRunAfter(o, h->Lanes[i], w, d, hour, true);
    });
}

// A group is judged only while all its regular lessons are placed: a move
// that completes it brings its whole value, one that breaks it takes the
// tree's value away.
void TVITTeacherTPG::BuildSelf无常()
{
    const int t = Calc排完态转变();
    if (t == 0)
        return;
    TVITTeacher *s = VITTeacher();
    const THITRuleSwitches &R = vitRules(this);
    const THITTeacherTPG *h = HITTeacherTPG();
    const TTeacherTPG &g = *TeacherTPG();
    const float w = g.FCoursub->FImportance.Value;
    const auto judge = [&](TEVHaonao &change, const TEVHaonao &now, auto after) {
        change = t == 2 ? vitChange({}, now) : vitChange(after(), t == 1 ? TEVHaonao{} : now);
    };
    if (R.On[26]) {
        judge(EV正课进度对齐Change, h->EV正课进度对齐, [&] {
            return TRU教师正课进度对齐::CalcEV(g.F进度节连积数累计至少差值, Calc进度积数累计差值After());
        });
        s->EV正课进度对齐Change.Plus(EV正课进度对齐Change, w);
        s->EVTotalChange.Plus(EV正课进度对齐Change, EType::R, R.S[26] * w);
    }
    if (R.On[27]) {
        judge(EV同组正课一天不多头Change, h->EV同组正课一天不多头,
              [&] { return TRU教师同组正课一天不多头::CalcEV(Calc各天各头路数After()); });
        s->EV同组正课一天不多头Change.Plus(EV同组正课一天不多头Change, w);
        s->EVTotalChange.Plus(EV同组正课一天不多头Change, EType::R, R.S[27] * w);
    }
}

void TVITTeacherTPG::UnbuildSelf无常()
{
    TVITTeacher *s = VITTeacher();
    const THITRuleSwitches &R = vitRules(this);
    const float w = TeacherTPG()->FCoursub->FImportance.Value;
    if (R.On[26]) {
        s->EV正课进度对齐Change.Minus(EV正课进度对齐Change, w);
        s->EVTotalChange.Minus(EV正课进度对齐Change, EType::R, R.S[26] * w);
        EV正课进度对齐Change = {};
    }
    if (R.On[27]) {
        s->EV同组正课一天不多头Change.Minus(EV同组正课一天不多头Change, w);
        s->EVTotalChange.Minus(EV同组正课一天不多头Change, EType::R, R.S[27] * w);
        EV同组正课一天不多头Change = {};
    }
}

void TVITTeacherTPG::ApplySelf()
{
    THITTeacherTPG *h = HITTeacherTPG();
    h->课数 += 课数Change;
    h->EV正课进度对齐.Plus(EV正课进度对齐Change);
    h->EV同组正课一天不多头.Plus(EV同组正课一天不多头Change);
}

// ---- time-range requirements

TVITTeacherTist::TVITTeacherTist(TVITTeacher *station, THITTeacherTist *hit) : TVITEM(station, hit) {}

TVITTeacher *TVITTeacherTist::VITTeacher() const { return static_cast<TVITTeacher *>(VITStation); }

void TVITTeacherTist::BuildSelf无常()
{
    const THITRuleSwitches &R = vitRules(this);
    if (!R.On[19])
        return;
    TVITTeacher *s = VITTeacher();
    const THITTeacherTist *h = HITTeacherTist();
    const TRuleGate &rg = Tist()->FRG;
    TEVHaonao after;
    // The range is judged on the lessons placed: a share of 1 always.
    TRU教师指定时间课数分布::CalcEV(rg.Mode, h->课数 + 课数Change, after, 1.0f, rg.NWant);
    EV指定时间课数分布Change = vitChange(after, h->EV指定时间课数分布);
    s->EVTotalChange.Plus(EV指定时间课数分布Change, rg.Level, R.S[19]);
    s->EV指定时间课数分布Change.Plus(EV指定时间课数分布Change, rg.Level);
}

void TVITTeacherTist::UnbuildSelf无常()
{
    const THITRuleSwitches &R = vitRules(this);
    if (!R.On[19])
        return;
    TVITTeacher *s = VITTeacher();
    const TRuleGate &rg = Tist()->FRG;
    s->EVTotalChange.Minus(EV指定时间课数分布Change, rg.Level, R.S[19]);
    s->EV指定时间课数分布Change.Minus(EV指定时间课数分布Change, rg.Level);
    EV指定时间课数分布Change = {};
}

void TVITTeacherTist::ApplySelf()
{
    THITTeacherTist *h = HITTeacherTist();
    h->课数 += 课数Change;
    h->EV指定时间课数分布.Plus(EV指定时间课数分布Change);
}

} // namespace pk
