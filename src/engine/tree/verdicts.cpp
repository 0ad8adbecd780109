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

namespace pk {

namespace {

using Items = TArrayEx<std::pair<THITEM *, EType>>;

// The accumulator of a rule whose level follows the settings.
const TEVGeneral *generalOf(const THITOAccums &a, int rule, int part)
{
    switch (rule) {
    case 1: return &a.EV科目单时班数上限;
    case 2: return &a.EV科目指定日节不排;
    case 3: return &a.EV班级指定时间不排节连;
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
    switch (rule) {
    case 6: return &a.EV课素不得非法连堂;
    case 7: return &a.EV课素课值周期影响均衡;
    case 9: return &a.EV班级指定周日节预排;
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
    const bool y = EVBelow0(矬), r = EVBelow0(错);
    return y && r ? TEBrief::eqbBoth矬错 : y ? TEBrief::eqbOnly矬 : r ? TEBrief::eqbOnly错 : TEBrief::eqbOK;
}

bool breaks(const TEVHaonao &v) { return EVBelow0(v.孬); }
bool breaksYR(const TEVGeneral &v) { return EVBelow0(v.矬) || EVBelow0(v.错); }

void partCheck(int rule, int part, const char *where)
{
    if (rule == 32 && part != 0 && part != 1)
        raise(where);
}

// The walks, each in the nesting its rule lists.
template <typename F>
void forDHW(const THITO &o, F &&f)
{
    for (int d = 0; d < o.ND; ++d)
        for (int h = 0; h < o.NH; ++h)
            for (int w = 0; w < o.NW; ++w)
                f(w, d, h);
}

template <typename F>
void forWDH(const THITO &o, F &&f)
{
    for (int w = 0; w < o.NW; ++w)
        for (int d = 0; d < o.ND; ++d)
            for (int h = 0; h < o.NH; ++h)
                f(w, d, h);
}

void add(Items &items, THITEM *item, EType e) { items.Append(std::pair<THITEM *, EType>(item, e)); }

// Cells of a not-scheduled table (class, teacher or room) whose value breaks
// the rule, each at the level its table gives the cell.
template <typename Stations, typename TableOf, typename CellOf>
void walkNotScheduled(const THITO &o, const Stations &stations, const TableOf &tableOf, const CellOf &cellOf, Items &items)
{
    const TCalen *calen = currentCalen();
    for (auto *s : stations) {
        const TRG日节警戒表 *table = tableOf(s);
        if (!table)
            continue;
        forDHW(o, [&](int w, int d, int h) {
            EType yr = EType::G;
            auto *c = cellOf(s, w, d, h);
            if (c && calen->ArrayDHours()(d, h)->Work() && table->CheckDH(d, h, yr) && breaks(c->EV指定日节不排))
                add(items, c, yr);
        });
    }
}

// Pre-scheduled cells (class or teacher) left unmet.
template <typename Stations>
void walkPreScheduled(const Stations &stations, Items &items)
{
    for (auto *s : stations)
        if (breaks(s->EV指定周日节预排))
            for (auto *c : s->ArrayHITWDHours)
                if (c && breaks(c->EV指定周日节预排))
                    add(items, c, EType::R);
}

void walkRule(const THITO &o, int rule, int part, Items &items)
{
    const TCalen *calen = currentCalen();
    const auto working = [calen](int d, int h) { return calen->ArrayDHours()(d, h)->Work(); };
    switch (rule) {
    case 1:
        for (THITCourse *s : o.HITCourses) {
            const TRuleGate &rg = s->Course->FRG单时班数上限;
            if (!rg.Enabled())
                continue;
            forDHW(o, [&](int w, int d, int h) {
                THITCourseWDHour *c = s->ArrayHITWDHours(w, d, h);
                if (c && working(d, h) && breaks(c->EV单时班数上限))
                    add(items, c, rg.Level);
            });
        }
        break;
    case 2:
        for (THITElem *s : o.HITElems) {
            const TCoursub *sub = s->Elem->FCoursub;
            if (!sub || !sub->FRG不排表)
                continue;
            forDHW(o, [&](int w, int d, int h) {
                EType yr = EType::G;
                THITElemWDHour *c = s->ArrayHITWDHours(w, d, h);
                if (c && working(d, h) && sub->FRG不排表->CheckDH(d, h, yr) && breaks(c->EV科目指定日节不排))
                    add(items, c, yr);
            });
        }
        break;
    case 3:
        for (THITBan *s : o.HITBans) {
            if (!breaksYR(s->EV指定时间不排节连))
                continue;
            forDHW(o, [&](int w, int d, int h) {
                EType yr = EType::G;
                THITBanWDHour *c = s->Cell(w, d, h);
                if (c && working(d, h) && c->CheckEV指定时间不排节连YR(yr))
                    add(items, c, yr);
            });
        }
        break;
    case 4:
        for (THITBan *s : o.HITBans)
            for (THITBanBist *b : s->HITBists)
                if (int(b->Bist->FBistKind) == part && breaks(b->EV班科时区分布))
                    add(items, b, b->Bist->FRG.Level);
        break;
    case 5:
        for (THITBan *s : o.HITBans)
            for (THITBanBistl *b : s->HITBistls)
                if (breaks(b->EV指定时间节连分布))
                    add(items, b, b->Bistl->FRG.Level);
        break;
    case 6:
        for (THITElem *s : o.HITElems)
            if (breaks(s->EV不得非法连堂))
                for (THITElemWDSegmenta *it : s->ArrayHITWDSegmentas)
                    if (it && breaks(it->EV不得非法连堂))
                        add(items, it, EType::R);
        break;
    case 7:
        for (THITElem *s : o.HITElems)
            if (breaks(s->EV课值周期影响均衡))
                add(items, s, EType::Y);
        break;
    case 8:
        for (THITElem *s : o.HITElems) {
            const TRuleGate &rg = s->Elem->FRG一天半天不多堂;
            if (!rg.Enabled() || !breaks(s->EV一天半天不多堂))
                continue;
            if (rg.Mode == u'口') {
                for (THITElemWDKob *it : s->ArrayHITWDKobs)
                    if (it && breaks(it->EV不多堂))
                        add(items, it, rg.Level);
            } else if (rg.Mode == u'日') {
                for (THITElemWDay *it : s->ArrayHITWDays)
                    if (it && breaks(it->EV不多堂))
                        add(items, it, rg.Level);
            }
        }
        break;
    case 9:
        walkPreScheduled(o.HITBans, items);
        break;
    case 10:
        walkNotScheduled(
            o, o.HITBans, [](THITBan *s) { return s->Ban->FRG不排表.get(); },
            [](THITBan *s, int w, int d, int h) { return s->Cell(w, d, h); }, items);
        break;
    case 11:
        for (THITBan *s : o.HITBans)
            if (breaks(s->EV非法空课尽量少[QType::正]) || breaks(s->EV非法空课尽量少[QType::早]) ||
                breaks(s->EV非法空课尽量少[QType::晚]))
                add(items, s, EType::Y);
        break;
    case 12:
        if (part < 0 || part > 3)
            break;
        for (THITBan *s : o.HITBans)
            if (s->Ban->FKexArray_QQPEnabled[TKex(part)] != 0)
                if (THITBanKex *k = s->ArrayHITKexs[TKex(part)]; k && breaks(k->EV周期影响均衡))
                    add(items, k, EType::Y);
        break;
    case 13:
        for (THITBan *s : o.HITBans)
            if (breaks(s->EV课负周期影响均衡))
                add(items, s, EType::Y);
        break;
    case 14:
    case 15:
        for (THITBan *s : o.HITBans) {
            if (rule == 15 && s->Ban->FCmx1s.isEmpty())
                continue;
            const int J = s->ArrayHITWD无间s.isEmpty() ? 0 : s->ArrayHITWD无间s.dim(2);
            for (int j = 0; j < J; ++j)
                for (int d = 0; d < o.ND; ++d)
                    for (int w = 0; w < o.NW; ++w) {
                        THITBanWD无间 *it = s->ArrayHITWD无间s(w, d, j);
                        if (!it)
                            continue;
                        if (rule == 14) {
                            if (breaks(it->EV前后节互斥科目对))
                                add(items, it, EType::Y);
                        } else {
                            if (EVBelow0(it->EV科目前后节次不相邻.矬))
                                add(items, it, EType::Y);
                            if (EVBelow0(it->EV科目前后节次不相邻.错))
                                add(items, it, EType::R);
                        }
                    }
        }
        break;
    case 16:
        for (THITBan *s : o.HITBans) {
            if (s->Ban->FCmx23s.isEmpty() || !breaksYR(s->EV科目一天半天不相容))
                continue;
            for (const auto &pair : s->ArrayHITCmx2WDKobs)
                for (int d = 0; d < o.ND; ++d)
                    for (KType k : AllKTypes)
                        for (int w = 0; w < o.NW; ++w)
                            if (THITBanCmx2WDKob *it = pair(w, d, int(k)); it && breaks(it->EV科目半天不相容))
                                add(items, it, it->Cmx2->FRG.Level);
            for (const auto &pair : s->ArrayHITCmx3WDays)
                for (int d = 0; d < o.ND; ++d)
                    for (int w = 0; w < o.NW; ++w)
                        if (THITBanCmx3WDay *it = pair(w, d); it && breaks(it->EV科目一天不相容))
                            add(items, it, it->Cmx3->FRG.Level);
        }
        break;
    case 17:
        walkPreScheduled(o.HITTeachers, items);
        break;
    case 18:
        walkNotScheduled(
            o, o.HITTeachers, [](THITTeacher *s) { return s->Teacher->FRG不排表.get(); },
            [](THITTeacher *s, int w, int d, int h) { return s->Cell(w, d, h); }, items);
        break;
    case 19:
        for (THITTeacher *s : o.HITTeachers)
            for (THITTeacherTist *t : s->HITTists)
                if (breaks(t->EV指定时间课数分布))
                    add(items, t, t->Tist->FRG.Level);
        break;
    case 20:
        for (THITTeacher *s : o.HITTeachers)
            if (breaks(s->EV同嫌课量上限))
                add(items, s, EType::Y);
        break;
    case 21:
        for (THITTeacher *s : o.HITTeachers)
            forWDH(o, [&](int w, int d, int h) {
                THITTeacherWDHour *c = s->Cell(w, d, h);
                if (c && breaks(c->EV单时课数禁超一))
                    add(items, c, EType::R);
            });
        break;
    case 22:
    case 23:
        for (THITTeacher *s : o.HITTeachers) {
            if (rule == 22 ? !breaksYR(s->EV单趟课数上限) : !breaks(s->EV区间不多趟))
                continue;
            for (THITTeacherWDSegment *it : s->ArrayHITWDSegments) {
                if (!it)
                    continue;
                if (rule == 22 && breaks(it->EV单趟课数上限))
                    add(items, it, s->Teacher->FRG单趟课数上限[it->WDSegment->Segment->Kob->K].Level);
                if (rule == 23 && breaks(it->EV区间不多趟))
                    add(items, it, s->Teacher->FRG区间不多趟.Level);
            }
        }
        break;
    case 24:
        for (THITTeacher *s : o.HITTeachers)
            if (breaksYR(s->EV单口课数上限))
                for (THITTeacherWDKob *it : s->ArrayHITWDKobs)
                    if (it && breaks(it->EV单口课数上限))
                        add(items, it, s->Teacher->FRG单口课数上限[it->WDKob->Kob->K].Level);
        break;
    case 25:
        for (THITTeacher *s : o.HITTeachers) {
            const TRuleGate &rg = s->Teacher->FRG单日课数上限;
            if (!rg.Enabled() || !breaks(s->EV单日课数上限))
                continue;
            for (int d = 0; d < o.ND; ++d)
                for (int w = 0; w < o.NW; ++w)
                    if (THITTeacherWDay *it = s->ArrayHITWDays(w, d); it && breaks(it->EV单日课数上限))
                        add(items, it, rg.Level);
        }
        break;
    case 26:
    case 27:
        for (THITTeacher *s : o.HITTeachers)
            for (THITTeacherTPG *t : s->HITTPGs)
                if (breaks(rule == 26 ? t->EV正课进度对齐 : t->EV同组正课一天不多头))
                    add(items, t, EType::R);
        break;
    case 28:
        for (THITTeacher *s : o.HITTeachers)
            if (breaks(s->EV有课口数多少))
                add(items, s, s->Teacher->FRG有课口数多少.Level);
        break;
    case 29:
        for (THITTeacher *s : o.HITTeachers)
            if (breaks(s->EV有课日数多少))
                add(items, s, s->Teacher->FRG有课日数多少.Level);
        break;
    case 30:
        for (THITTeacher *s : o.HITTeachers)
            if (breaks(s->EV有课日课数尽量均衡))
                add(items, s, EType::Y);
        break;
    case 31:
    case 33:
    case 35: {
        for (THITTeacher *s : o.HITTeachers) {
            const TRuleGate &rg = rule == 31   ? s->Teacher->FRG一天不多口
                                  : rule == 33 ? s->Teacher->FRG一天不多强备课组
                                               : s->Teacher->FRG一天之内课时跨度上限;
            if (!rg.Enabled())
                continue;
            for (THITTeacherWDay *it : s->ArrayHITWDays) {
                if (!it)
                    continue;
                const TEVHaonao &v = rule == 31   ? it->EV一天不多口
                                     : rule == 33 ? it->EV一天不多强备课组
                                                  : it->EV一天之内课时跨度上限;
                if (breaks(v))
                    add(items, it, rg.Level);
            }
        }
        break;
    }
    case 32: {
        const TJianKind kind = part == 0 ? TJianKind::jk午间 : TJianKind::jk晚间;
        if (!o.Rules().OnP[32][part] || (part == 1 && !calen->SArray_Checked()[SType::N]))
            break;
        for (THITTeacher *s : o.HITTeachers) {
            const TRuleGate &rg = s->Teacher->FRG饭从容[kind];
            const auto &breaksAt = s->ArrayHIT饭从容s[kind];
            if (!rg.Enabled() || breaksAt.isEmpty())
                continue;
            for (int d = 0; d < o.ND; ++d)
                for (int w = 0; w < o.NW; ++w)
                    if (THITTeacherWD饭从容 *it = breaksAt(w, d); it && breaks(it->EV饭从容))
                        add(items, it, rg.Level);
        }
        break;
    }
    case 34:
        for (THITTeacher *s : o.HITTeachers) {
            const TRuleGate &rg = s->Teacher->FRG一天半天不多校;
            if (!rg.Enabled() || !breaks(s->EV一天半天不多校))
                continue;
            if (rg.Mode == u'口') {
                for (THITTeacherWDKob *it : s->ArrayHITWDKobs)
                    if (it && breaks(it->EV避免多校区))
                        add(items, it, rg.Level);
            } else if (rg.Mode == u'日') {
                for (THITTeacherWDay *it : s->ArrayHITWDays)
                    if (it && breaks(it->EV避免多校区))
                        add(items, it, rg.Level);
            }
        }
        break;
    case 36:
        for (THITTeacher *s : o.HITTeachers)
            if (s->Teacher->FRG周末周首不都有课.Enabled() && breaks(s->EV周末周首不都有课))
                add(items, s, s->Teacher->FRG周末周首不都有课.Level);
        break;
    case 37:
        // The tree never fills this rule's values.
        break;
    case 38:
        walkNotScheduled(
            o, o.HITReses, [](THITRes *s) { return s->Res->FRG不排表.get(); },
            [](THITRes *s, int w, int d, int h) { return s->ArrayHITWDHours(w, d, h); }, items);
        break;
    case 39:
        for (THITRes *s : o.HITReses) {
            const TRuleGate &rg = s->Res->FRG容量上限;
            if (!rg.Enabled())
                continue;
            forDHW(o, [&](int w, int d, int h) {
                THITResWDHour *c = s->ArrayHITWDHours(w, d, h);
                if (c && working(d, h) && breaks(c->EV单时用量不超限))
                    add(items, c, rg.Level);
            });
        }
        break;
    case 40:
        for (THITTmx *s : o.HITTmxs) {
            if (!breaksYR(s->EV教师指定日节互斥))
                continue;
            for (THITTmx互斥WDHour *it : s->HIT互斥WDHourList)
                if (breaks(it->EV教师指定日节互斥))
                    add(items, it, s->Tmx->FRG互斥日节表->GetDH(it->WDHour->Day->Index, it->WDHour->Hour->Index));
        }
        break;
    default:
        raise("HITNaoItems");
    }
}

} // namespace

EType FixedLevelOf(int rule)
{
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
    partCheck(rule, part, "TRU教师饭从容.CalcEBriefParted");
    if (rule == 37)
        return TEBrief::eqbOK;
    if (rule == 11) {
        const auto &a = root.EV班级非法空课尽量少;
        const bool y = EVBelow0(a[QType::正].孬) || EVBelow0(a[QType::早].孬) || EVBelow0(a[QType::晚].孬);
        return y ? TEBrief::eqbOnly矬 : TEBrief::eqbOK;
    }
    if (const TEVGeneral *g = generalOf(root, rule, part))
        return briefOf(g->矬, g->错);
    if (const TEVHaonao *h = haonaoOf(root, rule, part)) {
        if (!EVBelow0(h->孬))
            return TEBrief::eqbOK;
        return FixedLevelOf(rule) == EType::R ? TEBrief::eqbOnly错 : TEBrief::eqbOnly矬;
    }
    raise("HITVerdict");
}

void HITNaoItems(const THITO &root, int rule, int part, Items &items)
{
    partCheck(rule, part, "TRU教师饭从容.GetNaoHITEMsParted");
    ScopedCurrentTask current(&root.Inst());
    walkRule(root, rule, part, items);
}

float HITO孬值(const THITOAccums &totals, int rule, int part, EType level)
{
    if (rule == 11)
        return 0;
    if (const TEVGeneral *g = generalOf(totals, rule, part))
        return level == EType::Y ? float(g->矬) : level == EType::R ? float(g->错) : 0.0f;
    if (const TEVHaonao *h = haonaoOf(totals, rule, part)) {
        if (rule == 9 || rule == 17 || rule == 37)
            return h->孬;
        return level == FixedLevelOf(rule) ? h->孬 : 0.0f;
    }
    return 0;
}

float Accums错值(const THITOAccums &change, int rule, int part)
{
    if (const TEVGeneral *g = generalOf(change, rule, part))
        return float(g->错);
    switch (rule) {
    case 6:
    case 9:
    case 17:
    case 21:
    case 26:
    case 27:
    case 37:
    case 30:
        return haonaoOf(change, rule, part)->孬;
    default:
        return 0;
    }
}

bool AccumsTrend(const THITOAccums &change, int rule, int part, TEQ黄红变化趋势 &trend)
{
    const auto snap = [](double v) { return EVIsZero(v) ? 0.0 : v; };
    if (const TEVGeneral *g = generalOf(change, rule, part)) {
        TEVGeneral c{g->好, snap(g->矬), snap(g->错)};
        return c.TryGetYRChangeTrend(trend);
    }
    TEVHaonao h;
    if (rule == 11)
        for (QType q : AllQTypes)
            h.Plus(change.EV班级非法空课尽量少[q]);
    else if (const TEVHaonao *p = haonaoOf(change, rule, part))
        h = *p;
    else
        return false;
    h.孬 = float(snap(h.孬));
    return h.TryGetYRChangeTrend(FixedLevelOf(rule), trend);
}

} // namespace pk
