/*
 * Checks that the evaluation tree a task keeps still matches one rebuilt from its settled lessons.
 * A TreeReader walks every station of a THITO in a fixed order and feeds each value into a
 * TTreeProbe, either with names or through number() alone, marking totals and values added at the
 * root. KeptVersusRebuilt first compares two unnamed readings index by index and builds named
 * readings for ProbeDifferences only when they differ. The allowed difference grows with
 * magnitude, is wider for totals, and for root sums also grows with the moves that TRootDrift has
 * noted. ScopedAssertMode runs this check after every executed move and throws TAssertionFailure
 * on the first difference.
 */
#include "engine/check/tree_check.h"

#include "core/calendar.h"
#include "engine/drive/sow_run.h"
#include "model/lessons/parket.h"
#include "engine/tree/hit.h"
#include "engine/tree/hit_ban.h"
#include "engine/tree/hit_elem.h"
#include "engine/tree/hit_small.h"
#include "engine/tree/hit_teacher.h"
#include "model/entities/course.h"
#include "model/inst.h"
#include "model/plan/elem.h"

#include <QHash>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

namespace pk {

namespace {

// With an empty rule the name is the node alone, for example "根"; otherwise node and rule are
// joined by one space.
QString joined(const QString &node, const QString &rule) { return rule.isEmpty() ? node : node + u' ' + rule; }

const QString kRoot = QStringLiteral("根");

} // namespace

void TTreeProbe::add(const QString &name, const TEVGeneral &g)
{
    // A TEVGeneral is read as three values, .好, .矬 and .错, in that order; the TEVHaonao overload
    // below reads two.
    add(name + QStringLiteral(".好"), g.好);
    add(name + QStringLiteral(".矬"), g.矬);
    add(name + QStringLiteral(".错"), g.错);
}

void TTreeProbe::add(const QString &name, const TEVHaonao &h)
{
    add(name + QStringLiteral(".好"), h.好);
    add(name + QStringLiteral(".孬"), h.孬);
}

void TTreeProbe::add(const QString &node, const QString &rule, double v)
{
    // An unnamed reading hands the value to number() as a non-total and never joins the name.
    if (!Named)
        return number(v, false);
    // The last field records whether InRoot was set, which marks the value as a root sum for the
    // tolerances.
    values.push_back({joined(node, rule), v, node, rule, false, InRoot});
}

void TTreeProbe::add(const QString &node, const QString &rule, const TEVGeneral &g)
{
    if (!Named) {
        // The unnamed branch reads the three parts in the same order as the named branch below.
        for (double v : {double(g.好), double(g.矬), double(g.错)})
            number(v, false);
        return;
    }
    add(node, rule + QStringLiteral(".好"), g.好);
    add(node, rule + QStringLiteral(".矬"), g.矬);
    add(node, rule + QStringLiteral(".错"), g.错);
}

void TTreeProbe::add(const QString &node, const QString &rule, const TEVHaonao &h)
{
    if (!Named) {
        for (double v : {double(h.好), double(h.孬)})
            number(v, false);
        return;
    }
    add(node, rule + QStringLiteral(".好"), h.好);
    add(node, rule + QStringLiteral(".孬"), h.孬);
}

void TTreeProbe::addTotal(const QString &node, const TEVGeneral &g)
{
    const double v[] = {g.好, g.矬, g.错};
    if (!Named) {
        for (double x : v)
            number(x, true);
        return;
    }
    const QString parts[] = {QStringLiteral(".好"), QStringLiteral(".矬"), QStringLiteral(".错")};
    // Totals are named with a leading Σ, which ProbeTolerance uses to recognise a total, and their
    // rule reads 总评价 plus the part.
    for (int i = 0; i < 3; ++i)
        values.push_back({u'Σ' + node + parts[i], v[i], node, QStringLiteral("总评价") + parts[i], true, InRoot});
}

void AddRootAccums(TTreeProbe &p, const THITOAccums &a, const TEVGeneral &total)
{
    // Everything added at the root is marked InRoot; the scope guard clears the flag on return,
    // and also when an add throws.
    p.InRoot = true;
    const auto leave = qScopeGuard([&p] { p.InRoot = false; });
    p.addTotal(kRoot, total);
    p.add(kRoot, QStringLiteral("科目单时班数上限"), a.EV科目单时班数上限);
    p.add(kRoot, QStringLiteral("科目指定日节不排"), a.EV科目指定日节不排);
    p.add(kRoot, QStringLiteral("班级指定时间不排节连"), a.EV班级指定时间不排节连);
    // The three distribution kinds are read in index order 0 to 2.
    for (int k = 0; k < 3; ++k)
        p.add(kRoot, QStringLiteral("班科时区分布[%1]").arg(k), a.EV班科时区分布[TBistKind(k)]);
    p.add(kRoot, QStringLiteral("班级指定时间节连分布"), a.EV班级指定时间节连分布);
    p.add(kRoot, QStringLiteral("课素不得非法连堂"), a.EV课素不得非法连堂);
    p.add(kRoot, QStringLiteral("课素课值周期影响均衡"), a.EV课素课值周期影响均衡);
    p.add(kRoot, QStringLiteral("课素一天半天不多堂"), a.EV课素一天半天不多堂);
    p.add(kRoot, QStringLiteral("班级指定周日节预排"), a.EV班级指定周日节预排);
    p.add(kRoot, QStringLiteral("班级指定日节不排"), a.EV班级指定日节不排);
    for (QType q : AllQTypes)
        p.add(kRoot, QStringLiteral("班级非法空课尽量少[%1]").arg(int(q)), a.EV班级非法空课尽量少[q]);
    for (TKex k : AllTKexes)
        p.add(kRoot, QStringLiteral("班级课性周期影响均衡[%1]").arg(int(k)), a.EV班级课性周期影响均衡[k]);
    p.add(kRoot, QStringLiteral("班级课负周期影响均衡"), a.EV班级课负周期影响均衡);
    p.add(kRoot, QStringLiteral("班级前后节互斥科目对"), a.EV班级前后节互斥科目对);
    p.add(kRoot, QStringLiteral("班级科目前后节次不相邻"), a.EV班级科目前后节次不相邻);
    p.add(kRoot, QStringLiteral("班级科目一天半天不相容"), a.EV班级科目一天半天不相容);
}

namespace {

// One reading of one tree, station by station. Titles are made only for a
// reading with names; elements and courses are named by their places in the
// task (a cell names its element so, and element titles repeat).
class TreeReader {
public:
    TreeReader(TTreeProbe &p, const THITO &o, bool named) : p(p), o(o), inst(o.Inst()), named(named)
    {
        // Each element gets its 1-based place in inst.FElems; elemNo reads 0 for a null element or
        // one that is not in the list.
        for (const TElem *e : inst.FElems)
            elemIndex.insert(e, int(elemIndex.size()) + 1);
    }

    // The root's sums: the class side, with the teacher side's if asked.
    void root(bool teacherSide)
    {
        // The class-side root sums are always read; the teacher-side ones follow only when
        // teacherSide is set.
        AddRootAccums(p, o, o.EVTotal);
        if (!teacherSide)
            return;
        p.InRoot = true;
        const auto leave = qScopeGuard([this] { p.InRoot = false; });
        p.add(kRoot, QStringLiteral("教师单时课数禁超一"), o.EV教师单时课数禁超一);
        p.add(kRoot, QStringLiteral("教师单日课数上限"), o.EV教师单日课数上限);
        p.add(kRoot, QStringLiteral("资源单时用量不超限"), o.EV资源单时用量不超限);
        p.add(kRoot, QStringLiteral("教师指定日节互斥"), o.EV教师指定日节互斥);
    }

    void course(const THITCourse &s)
    {
        const QString n = title(&s);
        p.addTotal(n, s.EVTotal);
        p.add(n, QStringLiteral("科目单时班数上限"), s.EV单时班数上限);
        // Null cells are skipped, so the length of a reading follows how many cells exist.
        for (const THITCourseWDHour *c : s.ArrayHITWDHours)
            if (c) {
                p.add(title(c), QStringLiteral("科目单时班数上限 班数"), c->班数);
                p.add(title(c), QStringLiteral("科目单时班数上限"), c->EV单时班数上限);
            }
    }

    void elem(const THITElem &s)
    {
        // The element's node name, made of its 1-based place and its title, is built only for a
        // named reading.
        const QString n = named ? QStringLiteral("课素%1（%2）").arg(elemNo(s.Elem)).arg(s.Elem->Title()) : QString();
        p.addTotal(n, s.EVTotal);
        p.add(n, QStringLiteral("科目指定日节不排"), s.EV科目指定日节不排);
        p.add(n, QStringLiteral("不得非法连堂"), s.EV不得非法连堂);
        p.add(n, QStringLiteral("课值周期影响均衡"), s.EV课值周期影响均衡);
        p.add(n, QStringLiteral("一天半天不多堂"), s.EV一天半天不多堂);
        for (QType q : AllQTypes)
            p.add(n, named ? QStringLiteral("课数[%1]").arg(int(q)) : QString(), s.课数[q]);
        p.add(n, QStringLiteral("课值"), s.课值);
        for (float v : s.WADArray_课值)
            p.add(n, QStringLiteral("日课值"), v);
        // The wave is read only while the element's rule is enabled, so that flag changes the
        // length of the reading.
        if (s.Elem->FRG课值周期影响均衡Enabled)
            wave(n, QStringLiteral("课值周期影响均衡"), s.课值周期影响波);
        elemCells(n, s);
        elemSegments(n, s);
    }

    void ban(const THITBan &s)
    {
        const QString n = title(&s);
        banSums(n, s);
        banCells(s);
        banRuleItems(s);
    }

    void teacher(const THITTeacher &s, bool teacherSide)
    {
        p.addTotal(title(&s), s.EVTotal);
        p.add(title(&s), QStringLiteral("科目指定日节不排"), s.EV科目指定日节不排);
        p.add(title(&s), QStringLiteral("课素不得非法连堂"), s.EV课素不得非法连堂);
        // The lesson count is read only on the teacher side.
        if (teacherSide)
            p.add(title(&s), QStringLiteral("课数"), s.课数);
    }

    // Rooms and teacher exclusion groups: their totals only.
    template <typename S>
    void totalOnly(const S &s)
    {
        p.addTotal(title(&s), s.EVTotal);
    }

private:
    template <typename T>
    QString title(const T *item) const
    {
        // An unnamed reading never calls HITITLE and uses an empty title instead.
        return named ? item->HITITLE() : QString();
    }
    double elemNo(const TElem *e) const { return e ? double(elemIndex.value(e)) : 0.0; }
    double courseNo(const TCourse *c) const
    {
        // The course's 1-based place in inst.FCourses; a null course, or one that indexOf does not
        // find (-1 + 1), reads 0.
        return c ? double(inst.FCourses.indexOf(const_cast<TCourse *>(c)) + 1) : 0.0;
    }
    void wave(const QString &node, const QString &rule, const T周期影响波 &w)
    {
        // Each wave component is one value; a named reading appends " 波" and the component's index
        // to the rule.
        for (std::size_t i = 0; i < w.ToArray().size(); ++i)
            p.add(node, named ? rule + QStringLiteral(" 波%1").arg(i) : QString(), w.ToArray()[i]);
    }

    // The cells an element has lessons in (sorted: the set, not its order),
    // its runs and its per-cell counts.
    void elemCells(const QString &n, const THITElem &s)
    {
        std::vector<double> cells;
        for (const TWDHour *c : s.有课WDHours)
            cells.push_back(double(c->Week->Index * 1000 + c->Day->Index * 100 + c->Hour->Index));
        // Sorting makes the two readings compare the set of cells, whatever order each tree
        // recorded them in.
        std::sort(cells.begin(), cells.end());
        // The count comes first and one value follows per cell, so the reading grows and shrinks
        // with the cells.
        p.add(n, QStringLiteral("有课格数"), double(cells.size()));
        for (double c : cells)
            p.add(n, QStringLiteral("有课格"), c);
        for (std::int8_t v : s.节连起点WDHours)
            p.add(n, QStringLiteral("节连起点"), v);
        for (std::int8_t v : s.点位本真节连长度)
            p.add(n, QStringLiteral("节连长度"), v);
        for (const THITElemWDHour *c : s.ArrayHITWDHours)
            if (c) {
                p.add(n, QStringLiteral("格课数"), c->课数);
                p.add(n, QStringLiteral("格 科目指定日节不排"), c->EV科目指定日节不排);
            }
    }

    // An element's segments, half days and days.
    void elemSegments(const QString &n, const THITElem &s)
    {
        for (const THITElemWDSegmenta *g : s.ArrayHITWDSegmentas)
            if (g) {
                // One lesson count and one run length for each of the segment's NOH hours.
                for (int i = 0; i < g->NOH; ++i) {
                    p.add(n, QStringLiteral("段 占课数"), g->ArrayHours_课数[i]);
                    p.add(n, QStringLiteral("段 实际起位续长"), g->实际起位续长序列[i]);
                }
                p.add(n, QStringLiteral("段 课数"), g->课数);
                p.add(n, QStringLiteral("段 应有堂数"), g->应有堂数);
                p.add(n, QStringLiteral("段 实有堂数"), g->实有堂数);
                p.add(n, QStringLiteral("段 不得非法连堂"), g->EV不得非法连堂);
            }
        for (const THITElemWDKob *k : s.ArrayHITWDKobs)
            if (k)
                p.add(n, QStringLiteral("半天 一天半天不多堂"), k->EV不多堂);
        for (const THITElemWDay *y : s.ArrayHITWDays)
            if (y)
                p.add(n, QStringLiteral("一天 一天半天不多堂"), y->EV不多堂);
    }

    // A class station's own sums, counts and loads.
    void banSums(const QString &n, const THITBan &s)
    {
        p.addTotal(n, s.EVTotal);
        p.add(n, QStringLiteral("科目指定日节不排"), s.EV科目指定日节不排);
        for (int k = 0; k < 3; ++k)
            p.add(n, QStringLiteral("班科时区分布"), s.EV班科时区分布[TBistKind(k)]);
        p.add(n, QStringLiteral("班级指定时间节连分布"), s.EV指定时间节连分布);
        p.add(n, QStringLiteral("班级指定时间不排节连"), s.EV指定时间不排节连);
        p.add(n, QStringLiteral("课素不得非法连堂"), s.EV课素不得非法连堂);
        p.add(n, QStringLiteral("课素课值周期影响均衡"), s.EV课素课值周期影响均衡);
        p.add(n, QStringLiteral("课素一天半天不多堂"), s.EV课素一天半天不多堂);
        p.add(n, QStringLiteral("班级指定周日节预排"), s.EV指定周日节预排);
        p.add(n, QStringLiteral("班级指定日节不排"), s.EV指定日节不排);
        for (QType q : AllQTypes) {
            p.add(n, QStringLiteral("班级非法空课尽量少"), s.EV非法空课尽量少[q]);
            p.add(n, QStringLiteral("已排课数"), s.已排课数[q]);
            p.add(n, QStringLiteral("非法空课数"), s.非法空课数[q]);
        }
        for (TKex k : AllTKexes)
            p.add(n, QStringLiteral("班级课性周期影响均衡"), s.EV课性周期影响均衡[k]);
        p.add(n, QStringLiteral("班级课负周期影响均衡"), s.EV课负周期影响均衡);
        p.add(n, QStringLiteral("班级前后节互斥科目对"), s.EV前后节互斥科目对);
        p.add(n, QStringLiteral("班级科目前后节次不相邻"), s.EV科目前后节次不相邻);
        p.add(n, QStringLiteral("班级科目一天半天不相容"), s.EV科目一天半天不相容);
        p.add(n, QStringLiteral("课负"), s.课负);
        for (float v : s.WADArray_课负)
            p.add(n, QStringLiteral("日课负"), v);
        wave(n, QStringLiteral("班级课负周期影响均衡"), s.课负周期影响波);
    }

    // A class's cells and half days.
    void banCells(const THITBan &s)
    {
        for (const THITBanWDHour *c : s.ArrayHITWDHours)
            if (c) {
                const QString cn = title(c);
                p.add(cn, QStringLiteral("课数"), c->课数);
                p.add(cn, QStringLiteral("课素"), elemNo(c->Elem));
                p.add(cn, QStringLiteral("班级指定周日节预排"), c->EV指定周日节预排);
                p.add(cn, QStringLiteral("班级指定日节不排"), c->EV指定日节不排);
                // Only the slots 1 to 3 are read; slot 0 is not.
                for (int l = 1; l <= 3; ++l)
                    p.add(cn, named ? QStringLiteral("节连开头科%1").arg(l) : QString(), courseNo(c->本真节连开头科[l]));
                p.add(cn, QStringLiteral("班级指定时间不排节连"), c->EV指定时间不排节连);
            }
        for (const THITBanWDQob *q : s.ArrayHITWDQobs)
            if (q)
                p.add(title(q), QStringLiteral("非法空课数"), q->非法空课数);
    }

    // The items a class keeps for its own rules: lesson kinds, neighbouring
    // pairs, incompatible courses, distributions.
    void banRuleItems(const THITBan &s)
    {
        for (const THITBanKex *k : s.ArrayHITKexs)
            if (k) {
                p.add(title(k), QStringLiteral("课性值"), k->KexValue);
                for (float v : k->WADArray_KexValue)
                    p.add(title(k), QStringLiteral("日课性值"), v);
                wave(title(k), QStringLiteral("班级课性周期影响均衡"), k->周期影响波);
                p.add(title(k), QStringLiteral("班级课性周期影响均衡"), k->EV周期影响均衡);
            }
        for (const THITBanWD无间 *j : s.ArrayHITWD无间s)
            if (j) {
                p.add(title(j), QStringLiteral("班级前后节互斥科目对"), j->EV前后节互斥科目对);
                p.add(title(j), QStringLiteral("班级科目前后节次不相邻"), j->EV科目前后节次不相邻);
            }
        for (const auto &items : s.ArrayHITCmx2WDKobs)
            for (const THITBanCmx2WDKob *x : items)
                if (x) {
                    p.add(title(x), QStringLiteral("科1课数"), x->科1科2课数[1]);
                    p.add(title(x), QStringLiteral("科2课数"), x->科1科2课数[2]);
                    p.add(title(x), QStringLiteral("班级科目一天半天不相容"), x->EV科目半天不相容);
                }
        for (const auto &items : s.ArrayHITCmx3WDays)
            for (const THITBanCmx3WDay *x : items)
                if (x) {
                    p.add(title(x), QStringLiteral("科1课数"), x->科1科2课数[1]);
                    p.add(title(x), QStringLiteral("科2课数"), x->科1科2课数[2]);
                    p.add(title(x), QStringLiteral("班级科目一天半天不相容"), x->EV科目一天不相容);
                }
        for (const THITBanBist *b : s.HITBists) {
            p.add(title(b), QStringLiteral("课数"), b->课数);
            p.add(title(b), QStringLiteral("班科时区分布"), b->EV班科时区分布);
        }
        for (const THITBanBistl *b : s.HITBistls) {
            p.add(title(b), QStringLiteral("节连数"), b->节连数);
            p.add(title(b), QStringLiteral("班级指定时间节连分布"), b->EV指定时间节连分布);
        }
    }

    TTreeProbe &p;
    const THITO &o;
    const TInst &inst;
    const bool named;
    QHash<const TElem *, int> elemIndex;
};

// Fills p (emptied first; its buffers are kept) with the reading of o.
void probeInto(TTreeProbe &p, const THITO &o, bool teacherSide, bool named)
{
    p.values.clear();
    p.Numbers.clear();
    p.Totals.clear();
    p.RootSums.clear();
    p.Named = named;
    // Stations are read in a fixed order: the root, then courses, elements, classes, teachers,
    // rooms and exclusion groups. Index-by-index comparison relies on both readings sharing this
    // order.
    TreeReader r(p, o, named);
    r.root(teacherSide);
    for (const THITCourse *s : o.HITCourses)
        r.course(*s);
    for (const THITElem *s : o.HITElems)
        r.elem(*s);
    for (const THITBan *s : o.HITBans)
        r.ban(*s);
    for (const THITTeacher *s : o.HITTeachers)
        r.teacher(*s, teacherSide);
    for (const THITRes *s : o.HITReses)
        r.totalOnly(*s);
    for (const THITTmx *s : o.HITTmxs)
        r.totalOnly(*s);
}

} // namespace

TTreeProbe ProbeEvaluationTree(const THITO &o, bool teacherSide, bool named)
{
    // A fresh probe, so its buffers are not shared with any other reading.
    TTreeProbe p;
    probeInto(p, o, teacherSide, named);
    return p;
}

namespace {

// drift < 0: no history, a share of the present value.
double toleranceOf(bool total, bool rootSum, double x, double y, double drift)
{
    // m is the larger magnitude of the pair; for an ordinary value with x = 1000 and y = 1000.5
    // the allowance is 1e-3 + 2e-5 * 1000.5, about 0.021, so the 0.5 gap counts as a difference.
    const double m = std::max(std::fabs(x), std::fabs(y));
    // Without drift history, root sums get a fixed share of their size: a root total of size 50000
    // is allowed 10 + 100 = 110.
    if (rootSum && drift < 0)
        return total ? 10.0 + 2e-3 * m : 0.05 + 1e-4 * m;
    // With history, a total gets 10 plus 2e-4 of its size plus the drift bound; the negative
    // no-history value is clamped to zero.
    if (total)
        return 10.0 + 2e-4 * m + std::max(drift, 0.0);
    if (rootSum)
        return 0.05 + 1e-4 * m + drift;
    return 1e-3 + 2e-5 * m;
}

double driftOf(const TRootDrift *drift, std::size_t i, bool rootSum, double rebuilt)
{
    // -1 tells toleranceOf there is no history; with history, only root sums get a drift bound and
    // every other value gets 0.
    if (!drift)
        return -1.0;
    return rootSum ? drift->Bound(i, rebuilt) : 0.0;
}

} // namespace

double ProbeTolerance(const QString &name, double x, double y)
{
    // Judged by name alone: a leading Σ marks a total, it is never a root sum, and no drift is
    // added.
    return toleranceOf(name.startsWith(u'Σ'), false, x, y, 0);
}

// For largest 1e6, the float epsilon (about 1.19e-7) halved gives about 0.06 per move, so 10 moves
// allow about 0.6.
double RootDriftBound(double largest, int moves)
{
    // Half a unit in the last place of a float of that size, per move.
    return largest * double(std::numeric_limits<float>::epsilon()) / 2 * moves;
}

void TRootDrift::Note(const TTreeProbe &kept, const TTreeProbe &rebuilt)
{
    // A reading grows and shrinks with the cells elements have lessons in;
    // the root's sums come first in every reading, so their places hold.
    const std::size_t n = std::min(kept.Numbers.size(), rebuilt.Numbers.size());
    // m_largest grows to the shorter reading's length, filled with zeros, and never shrinks.
    if (m_largest.size() < n)
        m_largest.resize(n, 0.0);
    ++m_moves;
    // Only the leading run of root sums is tracked; the loop stops at the first value that is not
    // one.
    for (std::size_t i = 0; i < n && kept.RootSums[i]; ++i)
        m_largest[i] = std::max({m_largest[i], std::fabs(kept.Numbers[i]), std::fabs(rebuilt.Numbers[i])});
}

double TRootDrift::Bound(std::size_t i, double rebuilt) const
{
    // Where there is no history at i yet, the rebuilt value's own size sets the bound.
    const double largest = std::max(i < m_largest.size() ? m_largest[i] : 0.0, std::fabs(rebuilt));
    // The move under check, and for the first one what the run did before it.
    return RootDriftBound(largest, m_moves + 2);
}

QString TProbeDifference::Text() const
{
    return joined(node, rule) + QStringLiteral(": ") + QString::number(kept, 'g', 10) + QStringLiteral(" vs ") +
           QString::number(rebuilt, 'g', 10);
}

std::vector<TProbeDifference> ProbeDifferences(const TTreeProbe &kept, const TTreeProbe &rebuilt, const TRootDrift *drift)
{
    std::vector<TProbeDifference> r;
    // Readings of different lengths are not compared value by value; a single "different shapes"
    // entry carries both lengths.
    if (kept.values.size() != rebuilt.values.size()) {
        r.push_back({QStringLiteral("评价树"), QStringLiteral("different shapes"), double(kept.values.size()),
                     double(rebuilt.values.size())});
        return r;
    }
    for (std::size_t i = 0; i < kept.values.size(); ++i) {
        const TProbeValue &a = kept.values[i], &b = rebuilt.values[i];
        // Where the names differ, the entry keeps the kept value's rule and adds the rebuilt
        // value's full name, and that pair is not compared for tolerance.
        if (a.name != b.name) {
            r.push_back({a.node, a.rule + QStringLiteral(" / ") + b.name, a.value, b.value});
            continue;
        }
        // Written as a negated <= so that a NaN on either side counts as a difference.
        if (!(std::fabs(a.value - b.value) <=
              toleranceOf(a.total, a.rootSum, a.value, b.value, driftOf(drift, i, a.rootSum, b.value))))
            r.push_back({a.node, a.rule, a.value, b.value});
    }
    return r;
}

QStringList ProbeDifferenceTexts(const TTreeProbe &kept, const TTreeProbe &rebuilt)
{
    const std::vector<TProbeDifference> all = ProbeDifferences(kept, rebuilt);
    QStringList r;
    // A shape mismatch is reported as that one text, without the two lengths.
    if (all.size() == 1 && all[0].rule == QLatin1String("different shapes"))
        return {QStringLiteral("different shapes")};
    // At most eight differences are written out; with 11, eight texts follow and then "… 3 more".
    for (std::size_t i = 0; i < all.size() && i < 8; ++i)
        r.append(all[i].Text());
    if (all.size() > 8)
        r.append(QStringLiteral("… %1 more").arg(all.size() - 8));
    return r;
}

std::vector<TProbeDifference> KeptVersusRebuilt(TInst &inst, bool teacherSide, TRootDrift *drift)
{
    // The rebuilt tree is made only from the lessons that are settled now.
    std::vector<TParket *> placed(inst.FSettledParkets.begin(), inst.FSettledParkets.end());
    const std::unique_ptr<THITO> rebuilt = THITO::BuildDetached(inst, placed);
    const THITO &kept = *THITO::Of(inst);
    // Values first, names only when something differs.
    // The readings are large; their buffers serve every check of the thread.
    thread_local TTreeProbe a, b;
    probeInto(a, kept, teacherSide, false);
    probeInto(b, *rebuilt, teacherSide, false);
    // The fast pass compares the lengths first, then each number in turn, and stops at the first
    // value outside its tolerance.
    bool same = a.Numbers.size() == b.Numbers.size();
    for (std::size_t i = 0; same && i < a.Numbers.size(); ++i)
        same = std::fabs(a.Numbers[i] - b.Numbers[i]) <=
               toleranceOf(a.Totals[i], a.RootSums[i], a.Numbers[i], b.Numbers[i],
                           driftOf(drift, i, a.RootSums[i], b.Numbers[i]));
    std::vector<TProbeDifference> r;
    // Only on a mismatch are both trees read again with names, to say which node and rule differ.
    if (!same)
        r = ProbeDifferences(ProbeEvaluationTree(kept, teacherSide), ProbeEvaluationTree(*rebuilt, teacherSide), drift);
    // The kept values join what the sums have held only once compared: a
    // wrong one must not widen its own allowance.
    if (drift)
        drift->Note(a, b);
    return r;
}

// ---- assertion mode

namespace {

QString assertionText(int move, const QString &moveText, const TProbeDifference &d)
{
    return QStringLiteral("断言失败：第 %1 步（%2）之后评价树与重建的不一致：节点“%3”，规则“%4”：保持值 %5，重建值 %6")
        .arg(move)
        .arg(moveText, d.node, d.rule)
        .arg(QString::number(d.kept, 'g', 10), QString::number(d.rebuilt, 'g', 10));
}

// The executed move as a user finds it: the lesson's element and where it went.
QString moveText(const TInst &inst, const TParket *p)
{
    // A null lesson gets the fixed text 未知课子.
    if (!p)
        return QStringLiteral("未知课子");
    QString elem;
    if (!p->Eleanets().empty() && p->Eleanets()[0].FElem)
        elem = p->Eleanets()[0].FElem->Title();
    // The lesson is numbered by its 1-based place in inst.FParkets, or 0 if it is not found; the
    // element title comes from its first element, and is empty when there is none.
    const QString lesson = QStringLiteral("课子 %1「%2」").arg(inst.FParkets.indexOf(const_cast<TParket *>(p)) + 1).arg(elem);
    if (!p->Settled())
        return lesson + QStringLiteral(" 撤至待排");
    // The day and period are shown 1-based.
    return lesson + QStringLiteral(" 排至第 %1 天第 %2 节").arg(p->Postime()->Day->Index + 1).arg(p->Postime()->Hour->Index + 1);
}

} // namespace

TAssertionFailure::TAssertionFailure(int move, const QString &text, const TProbeDifference &difference)
    : Fault(assertionText(move, text, difference)), m_move(move), m_difference(difference)
{
}

bool AssertModeFromEnvironment()
{
    const QByteArray v = qgetenv("PAIKE_ASSERT");
    // Any non-empty value other than "0" turns the mode on; an unset variable or "0" leaves it
    // off.
    return !v.isEmpty() && v != "0";
}

struct ScopedAssertMode::Installed {
    TSOWMoveObserver previous;
    std::unique_ptr<ScopedSOWMoveObserver> scope;
};

ScopedAssertMode::ScopedAssertMode(TInst &inst) : m_inst(inst), m_installed(new Installed)
{
    // The observer of the caller stays in place and runs first.
    m_installed->previous = setSOWMoveObserver({});
    setSOWMoveObserver(m_installed->previous);
    // Each executed move first reaches the saved observer, then is counted and checked on the
    // teacher side with the drift history; the first difference is thrown together with the move
    // number and the move's text.
    m_installed->scope = std::make_unique<ScopedSOWMoveObserver>([this](const TSOWExecutedMove &m) {
        if (m_installed->previous)
            m_installed->previous(m);
        ++m_moves;
        const std::vector<TProbeDifference> d = KeptVersusRebuilt(m_inst, true, &m_drift);
        if (!d.empty())
            throw TAssertionFailure(m_moves, moveText(m_inst, m.Promoter), d.front());
    });
}

// Deleting Installed also ends the scoped observer it holds.
ScopedAssertMode::~ScopedAssertMode() { delete m_installed; }

} // namespace pk
