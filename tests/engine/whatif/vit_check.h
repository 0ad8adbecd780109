#pragma once

// The what-if layer's invariant checks, shared by its harness and by any
// test that executes moves: a full reading of the class, element and course
// parts of an evaluation tree (every count and value of every node, with the
// teacher, room and group stations' totals, or everything of the teacher side
// once it keeps its own items), the stale counters of every cached
// evaluation, and the mate lists of a tree.

#include "../tree/hit_probe.h"

#include "core/calendar.h"
#include "engine/whatif/vari.h"
#include "engine/whatif/vit_ban.h"
#include "engine/whatif/vit_course.h"
#include "engine/whatif/vit_elem.h"
#include "engine/whatif/vit_res.h"
#include "engine/whatif/vit_teacher.h"
#include "engine/whatif/vito.h"
#include "model/entities/course.h"
#include "model/inst.h"
#include "model/plan/elem.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace pktest {

// The class-side accumulators of a root, or the change fields of a move (in
// the same layout), with the total.
inline void addAccums(TreeProbe &p, const pk::THITOAccums &a, const pk::TEVGeneral &total)
{
    using namespace pk;
    p.add(QStringLiteral("ΣEVTotal"), total);
    p.add(QStringLiteral("1"), a.EV科目单时班数上限);
    p.add(QStringLiteral("2"), a.EV科目指定日节不排);
    p.add(QStringLiteral("3"), a.EV班级指定时间不排节连);
    for (int k = 0; k < 3; ++k)
        p.add(QStringLiteral("4.%1").arg(k), a.EV班科时区分布[TBistKind(k)]);
    p.add(QStringLiteral("5"), a.EV班级指定时间节连分布);
    p.add(QStringLiteral("6"), a.EV课素不得非法连堂);
    p.add(QStringLiteral("7"), a.EV课素课值周期影响均衡);
    p.add(QStringLiteral("8"), a.EV课素一天半天不多堂);
    p.add(QStringLiteral("9"), a.EV班级指定周日节预排);
    p.add(QStringLiteral("10"), a.EV班级指定日节不排);
    for (QType q : AllQTypes)
        p.add(QStringLiteral("11.%1").arg(int(q)), a.EV班级非法空课尽量少[q]);
    for (TKex k : AllTKexes)
        p.add(QStringLiteral("12.%1").arg(int(k)), a.EV班级课性周期影响均衡[k]);
    p.add(QStringLiteral("13"), a.EV班级课负周期影响均衡);
    p.add(QStringLiteral("14"), a.EV班级前后节互斥科目对);
    p.add(QStringLiteral("15"), a.EV班级科目前后节次不相邻);
    p.add(QStringLiteral("16"), a.EV班级科目一天半天不相容);
}

// The probe of one tree. teacherSide: also the teacher accumulators of the
// root; without it the teacher, room and group stations give their totals
// only (what the elements and the class side feed them).
inline TreeProbe probeWhatIfSides(const pk::THITO &o, bool teacherSide)
{
    using namespace pk;
    TreeProbe p;
    const TInst &inst = o.Inst();
    const auto elemNo = [&](const TElem *e) { return e ? double(inst.FElems.indexOf(const_cast<TElem *>(e)) + 1) : 0.0; };
    const auto courseNo = [&](const TCourse *c) {
        return c ? double(inst.FCourses.indexOf(const_cast<TCourse *>(c)) + 1) : 0.0;
    };
    const auto wave = [&](const QString &n, const T周期影响波 &w) {
        for (std::size_t i = 0; i < w.ToArray().size(); ++i)
            p.add(n + QStringLiteral(" 波%1").arg(i), w.ToArray()[i]);
    };
    addAccums(p, o, o.EVTotal);
    if (teacherSide) {
        p.add(QStringLiteral("21"), o.EV教师单时课数禁超一);
        p.add(QStringLiteral("25"), o.EV教师单日课数上限);
        p.add(QStringLiteral("39"), o.EV资源单时用量不超限);
        p.add(QStringLiteral("40"), o.EV教师指定日节互斥);
    }
    for (const THITCourse *s : o.HITCourses) {
        const QString n = s->HITITLE();
        p.add(u'Σ' + n, s->EVTotal);
        p.add(n + QStringLiteral(" 上限"), s->EV单时班数上限);
        for (const THITCourseWDHour *c : s->ArrayHITWDHours)
            if (c) {
                p.add(c->HITITLE() + QStringLiteral(" 班数"), c->班数);
                p.add(c->HITITLE(), c->EV单时班数上限);
            }
    }
    for (const THITElem *s : o.HITElems) {
        const QString n = QStringLiteral("E%1").arg(elemNo(s->Elem));
        p.add(u'Σ' + n, s->EVTotal);
        p.add(n + QStringLiteral(" 2"), s->EV科目指定日节不排);
        p.add(n + QStringLiteral(" 6"), s->EV不得非法连堂);
        p.add(n + QStringLiteral(" 7"), s->EV课值周期影响均衡);
        p.add(n + QStringLiteral(" 8"), s->EV一天半天不多堂);
        for (QType q : AllQTypes)
            p.add(n + QStringLiteral(" 课数%1").arg(int(q)), s->课数[q]);
        p.add(n + QStringLiteral(" 课值"), s->课值);
        for (float v : s->WADArray_课值)
            p.add(n + QStringLiteral(" 日课值"), v);
        if (s->Elem->FRG课值周期影响均衡Enabled)
            wave(n, s->课值周期影响波);
        std::vector<double> cells;
        for (const TWDHour *c : s->有课WDHours)
            cells.push_back(double(c->Week->Index * 1000 + c->Day->Index * 100 + c->Hour->Index));
        std::sort(cells.begin(), cells.end());
        p.add(n + QStringLiteral(" 有课数"), double(cells.size()));
        for (double c : cells)
            p.add(n + QStringLiteral(" 有课"), c);
        for (std::int8_t v : s->节连起点WDHours)
            p.add(n + QStringLiteral(" 节连起点"), v);
        for (std::int8_t v : s->点位本真节连长度)
            p.add(n + QStringLiteral(" 节连长度"), v);
        for (const THITElemWDHour *c : s->ArrayHITWDHours)
            if (c) {
                p.add(n + QStringLiteral(" 格课数"), c->课数);
                p.add(n + QStringLiteral(" 格2"), c->EV科目指定日节不排);
            }
        for (const THITElemWDSegmenta *g : s->ArrayHITWDSegmentas)
            if (g) {
                for (int i = 0; i < g->NOH; ++i) {
                    p.add(n + QStringLiteral(" 段占"), g->ArrayHours_课数[i]);
                    p.add(n + QStringLiteral(" 段堂"), g->实际起位续长序列[i]);
                }
                p.add(n + QStringLiteral(" 段课数"), g->课数);
                p.add(n + QStringLiteral(" 段应有"), g->应有堂数);
                p.add(n + QStringLiteral(" 段实有"), g->实有堂数);
                p.add(n + QStringLiteral(" 段6"), g->EV不得非法连堂);
            }
        for (const THITElemWDKob *k : s->ArrayHITWDKobs)
            if (k)
                p.add(n + QStringLiteral(" 口8"), k->EV不多堂);
        for (const THITElemWDay *y : s->ArrayHITWDays)
            if (y)
                p.add(n + QStringLiteral(" 日8"), y->EV不多堂);
    }
    for (const THITBan *s : o.HITBans) {
        const QString n = s->HITITLE();
        p.add(u'Σ' + n, s->EVTotal);
        p.add(n + QStringLiteral(" 2"), s->EV科目指定日节不排);
        for (int k = 0; k < 3; ++k)
            p.add(n + QStringLiteral(" 4"), s->EV班科时区分布[TBistKind(k)]);
        p.add(n + QStringLiteral(" 5"), s->EV指定时间节连分布);
        p.add(n + QStringLiteral(" 3"), s->EV指定时间不排节连);
        p.add(n + QStringLiteral(" 6"), s->EV课素不得非法连堂);
        p.add(n + QStringLiteral(" 7"), s->EV课素课值周期影响均衡);
        p.add(n + QStringLiteral(" 8"), s->EV课素一天半天不多堂);
        p.add(n + QStringLiteral(" 9"), s->EV指定周日节预排);
        p.add(n + QStringLiteral(" 10"), s->EV指定日节不排);
        for (QType q : AllQTypes) {
            p.add(n + QStringLiteral(" 11"), s->EV非法空课尽量少[q]);
            p.add(n + QStringLiteral(" 已排"), s->已排课数[q]);
            p.add(n + QStringLiteral(" 空"), s->非法空课数[q]);
        }
        for (TKex k : AllTKexes)
            p.add(n + QStringLiteral(" 12"), s->EV课性周期影响均衡[k]);
        p.add(n + QStringLiteral(" 13"), s->EV课负周期影响均衡);
        p.add(n + QStringLiteral(" 14"), s->EV前后节互斥科目对);
        p.add(n + QStringLiteral(" 15"), s->EV科目前后节次不相邻);
        p.add(n + QStringLiteral(" 16"), s->EV科目一天半天不相容);
        p.add(n + QStringLiteral(" 课负"), s->课负);
        for (float v : s->WADArray_课负)
            p.add(n + QStringLiteral(" 日课负"), v);
        wave(n, s->课负周期影响波);
        for (const THITBanWDHour *c : s->ArrayHITWDHours)
            if (c) {
                const QString cn = c->HITITLE();
                p.add(cn + QStringLiteral(" 课数"), c->课数);
                p.add(cn + QStringLiteral(" 课"), elemNo(c->Elem));
                p.add(cn + QStringLiteral(" 9"), c->EV指定周日节预排);
                p.add(cn + QStringLiteral(" 10"), c->EV指定日节不排);
                for (int l = 1; l <= 3; ++l)
                    p.add(cn + QStringLiteral(" 开头%1").arg(l), courseNo(c->本真节连开头科[l]));
                p.add(cn + QStringLiteral(" 3"), c->EV指定时间不排节连);
            }
        for (const THITBanWDQob *q : s->ArrayHITWDQobs)
            if (q)
                p.add(q->HITITLE() + QStringLiteral(" 空"), q->非法空课数);
        for (const THITBanKex *k : s->ArrayHITKexs)
            if (k) {
                p.add(k->HITITLE() + QStringLiteral(" 值"), k->KexValue);
                for (float v : k->WADArray_KexValue)
                    p.add(k->HITITLE() + QStringLiteral(" 日值"), v);
                wave(k->HITITLE(), k->周期影响波);
                p.add(k->HITITLE(), k->EV周期影响均衡);
            }
        for (const THITBanWD无间 *j : s->ArrayHITWD无间s)
            if (j) {
                p.add(j->HITITLE() + QStringLiteral(" 14"), j->EV前后节互斥科目对);
                p.add(j->HITITLE() + QStringLiteral(" 15"), j->EV科目前后节次不相邻);
            }
        for (const auto &items : s->ArrayHITCmx2WDKobs)
            for (const THITBanCmx2WDKob *x : items)
                if (x) {
                    p.add(x->HITITLE() + QStringLiteral(" 1"), x->科1科2课数[1]);
                    p.add(x->HITITLE() + QStringLiteral(" 2"), x->科1科2课数[2]);
                    p.add(x->HITITLE(), x->EV科目半天不相容);
                }
        for (const auto &items : s->ArrayHITCmx3WDays)
            for (const THITBanCmx3WDay *x : items)
                if (x) {
                    p.add(x->HITITLE() + QStringLiteral(" 1"), x->科1科2课数[1]);
                    p.add(x->HITITLE() + QStringLiteral(" 2"), x->科1科2课数[2]);
                    p.add(x->HITITLE(), x->EV科目一天不相容);
                }
        for (const THITBanBist *b : s->HITBists) {
            p.add(b->HITITLE() + QStringLiteral(" 课数"), b->课数);
            p.add(b->HITITLE(), b->EV班科时区分布);
        }
        for (const THITBanBistl *b : s->HITBistls) {
            p.add(b->HITITLE() + QStringLiteral(" 节连数"), b->节连数);
            p.add(b->HITITLE(), b->EV指定时间节连分布);
        }
    }
    for (const THITTeacher *s : o.HITTeachers) {
        p.add(u'Σ' + s->HITITLE(), s->EVTotal);
        p.add(s->HITITLE() + QStringLiteral(" 2"), s->EV科目指定日节不排);
        p.add(s->HITITLE() + QStringLiteral(" 6"), s->EV课素不得非法连堂);
        if (teacherSide)
            p.add(s->HITITLE() + QStringLiteral(" 课数"), s->课数);
    }
    for (const THITRes *s : o.HITReses)
        p.add(u'Σ' + s->HITITLE(), s->EVTotal);
    for (const THITTmx *s : o.HITTmxs)
        p.add(u'Σ' + s->HITITLE(), s->EVTotal);
    return p;
}

// The tolerance of one probed value. Counts and rule values drift only by
// the single-precision rounding of the values added: 1e-3 plus a small
// relative share. Totals (names starting with Σ) add every rule value times
// its rule's strength (up to 999999 for a lesson's spread over the cycle);
// the single-precision rounding of each value, so weighted, moves a kept
// total away from a recount by up to a fraction of a unit.
inline double probeTolerance(const QString &name, double x, double y)
{
    const double m = std::max(std::fabs(x), std::fabs(y));
    return name.startsWith(u'Σ') ? 10.0 + 2e-4 * m : 1e-3 + 2e-5 * m;
}

// Two probes value by value.
inline QStringList probeDiffTight(const TreeProbe &a, const TreeProbe &b)
{
    QStringList diffs;
    if (a.values.size() != b.values.size())
        return {QStringLiteral("different shapes")};
    for (std::size_t i = 0; i < a.values.size(); ++i) {
        const double x = a.values[i].value, y = b.values[i].value;
        const double tol = probeTolerance(a.values[i].name, x, y);
        if (a.values[i].name != b.values[i].name || !(std::fabs(x - y) <= tol))
            diffs.append(a.values[i].name + QStringLiteral(": ") + QString::number(x, 'g', 10) + QStringLiteral(" vs ") +
                         QString::number(y, 'g', 10));
    }
    if (diffs.size() > 8)
        diffs = diffs.mid(0, 8) << QStringLiteral("… %1 more").arg(diffs.size() - 8);
    return diffs;
}

// The kept tree against one rebuilt from the placement; the first few
// differences.
inline QStringList keptVersusRebuilt(pk::TInst &inst, bool teacherSide)
{
    using namespace pk;
    std::vector<TParket *> placed(inst.FSettledParkets.begin(), inst.FSettledParkets.end());
    const std::unique_ptr<THITO> rebuilt = THITO::BuildDetached(inst, placed);
    return probeDiffTight(probeWhatIfSides(*THITO::Of(inst), teacherSide), probeWhatIfSides(*rebuilt, teacherSide));
}

// The stale counters of one evaluation: every entity station counts its
// stale items, the root its stale stations; a stale item lies under a stale
// station.
inline QStringList staleCounterFaults(const pk::TVITO &o)
{
    using namespace pk;
    QStringList faults;
    int staleStations = 0;
    const auto station = [&](const TVITStation *s, int staleItems) {
        if (s->Debuilded())
            ++staleStations;
        if (s->CountOfSubDebuildeds != staleItems)
            faults.append(QStringLiteral("a station counts %1 stale items of %2").arg(s->CountOfSubDebuildeds).arg(staleItems));
        if (staleItems > 0 && !s->SelfDebuilded)
            faults.append(QStringLiteral("a stale item under a station that was not debuilt"));
    };
    const auto stale = [](const auto &list) {
        int n = 0;
        for (const TVITEM *it : list)
            n += it->SelfDebuilded;
        return n;
    };
    for (const TVITCourse *s : o.ArrayVITCourses)
        station(s, stale(s->ArrayVITWDHours));
    for (const TVITElem *s : o.ArrayVITElems)
        station(s, stale(s->ArrayVITWDHours) + stale(s->ArrayVITWDSegmentas) + stale(s->ArrayVITWDKobs) +
                       stale(s->ArrayVITWDays));
    for (const TVITBan *s : o.ArrayVITBans)
        station(s, stale(s->ArrayVITWDHours) + stale(s->ArrayVITWDQobs) + stale(s->ArrayVITKexs) +
                       stale(s->ArrayVITWD无间s) + stale(s->ArrayVITCmx2WDKobs) + stale(s->ArrayVITCmx3WDays) +
                       stale(s->ArrayVITBists) + stale(s->ArrayVITBistls));
    for (const TVITTeacher *s : o.ArrayVITTeachers)
        if (s->Debuilded())
            ++staleStations;
    for (const TVITRes *s : o.ArrayVITReses)
        if (s->Debuilded())
            ++staleStations;
    for (const TVITTmx *s : o.ArrayVITTmxs)
        if (s->Debuilded())
            ++staleStations;
    if (o.CountOfSubDebuildeds != staleStations)
        faults.append(QStringLiteral("the root counts %1 stale stations of %2").arg(o.CountOfSubDebuildeds).arg(staleStations));
    return faults;
}

// The tree nodes that still list a what-if mate.
inline int nodesWithMates(const pk::THITO &o)
{
    using namespace pk;
    int n = o.VITs != nullptr;
    const auto count = [&n](const auto &items) {
        for (const THITEM *it : items)
            n += it && it->VITs;
    };
    for (const THITCourse *s : o.HITCourses) {
        n += s->VITs != nullptr;
        count(s->ArrayHITWDHours);
    }
    for (const THITElem *s : o.HITElems) {
        n += s->VITs != nullptr;
        count(s->ArrayHITWDHours);
        count(s->ArrayHITWDSegmentas);
        count(s->ArrayHITWDKobs);
        count(s->ArrayHITWDays);
    }
    for (const THITBan *s : o.HITBans) {
        n += s->VITs != nullptr;
        count(s->ArrayHITWDHours);
        count(s->ArrayHITWDQobs);
        count(s->ArrayHITKexs);
        count(s->ArrayHITWD无间s);
        for (const auto &items : s->ArrayHITCmx2WDKobs)
            count(items);
        for (const auto &items : s->ArrayHITCmx3WDays)
            count(items);
        count(s->HITBists);
        count(s->HITBistls);
    }
    for (const THITTeacher *s : o.HITTeachers)
        n += s->VITs != nullptr;
    for (const THITRes *s : o.HITReses)
        n += s->VITs != nullptr;
    for (const THITTmx *s : o.HITTmxs)
        n += s->VITs != nullptr;
    return n;
}

// The tree stations an evaluation mirrors.
inline std::vector<const pk::THITEM *> stationsOf(const pk::TVITO &o)
{
    std::vector<const pk::THITEM *> r;
    const auto add = [&r](const auto &list) {
        for (const pk::TVITEM *s : list)
            r.push_back(s->HIT);
    };
    add(o.ArrayVITCourses);
    add(o.ArrayVITElems);
    add(o.ArrayVITBans);
    add(o.ArrayVITTeachers);
    add(o.ArrayVITReses);
    add(o.ArrayVITTmxs);
    return r;
}

} // namespace pktest
