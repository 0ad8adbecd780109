/*
 * Flattens an evaluation tree into a TreeProbe of named numbers and compares two such probes.
 * probeTreeValues fills a probe in a fixed order: the root first, then the stations kind by kind.
 * probeDiff pairs two probes entry by entry, so both must come from trees whose stations are
 * listed in the same order. expectNear checks the three parts of a TEVGeneral with the same
 * tolerance that probeDiff uses.
 */
#pragma once

// Reading an evaluation tree for the tree's own tests: the root's
// accumulators and total, every station's total and the counts its items
// hold, as named numbers; two probes compare within the verdict tolerance.

#include "engine/check/tree_check.h"
#include "engine/tree/hit.h"
#include "engine/tree/hit_ban.h"
#include "engine/tree/hit_elem.h"
#include "engine/tree/hit_small.h"
#include "engine/tree/hit_teacher.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <cmath>
#include <vector>

namespace pktest {

// The engine's reading (engine/check/tree_check.h), with the tests' own
// comparisons below.
using ProbeValue = pk::TProbeValue;
using TreeProbe = pk::TTreeProbe;

// Equal within the tolerance, relative for large values.
inline bool nearlyEqual(double a, double b)
{
    // The bound is ten times kEVTolerance, scaled by the larger magnitude once that exceeds 1: for
    // a = 0.5 and b = 0.4 it is 10 × kEVTolerance, and for a = 200 and b = 201 it is 2010 ×
    // kEVTolerance.
    return std::fabs(a - b) <= pk::kEVTolerance * std::max(1.0, std::max(std::fabs(a), std::fabs(b))) * 10;
}

inline QStringList probeDiff(const TreeProbe &a, const TreeProbe &b)
{
    QStringList diffs;
    // Entries are paired by index, so probes of different lengths cannot be compared entry by
    // entry and yield a single line instead.
    if (a.values.size() != b.values.size())
        return {QStringLiteral("different shapes")};
    // A differing name counts as a difference even when the values agree, though the line shows
    // only a's name.
    for (std::size_t i = 0; i < a.values.size(); ++i)
        if (a.values[i].name != b.values[i].name || !nearlyEqual(a.values[i].value, b.values[i].value))
            diffs.append(a.values[i].name + QStringLiteral(": ") + QString::number(a.values[i].value) +
                         QStringLiteral(" vs ") + QString::number(b.values[i].value));
    return diffs;
}

inline TreeProbe probeTreeValues(const pk::THITO &o)
{
    TreeProbe p;
    // The accumulator fields are read through the root's THITOAccums view.
    const pk::THITOAccums &acc = o;
    p.add(QStringLiteral("EVTotal"), o.EVTotal);
    p.add(QStringLiteral("科目单时班数上限"), acc.EV科目单时班数上限);
    p.add(QStringLiteral("科目指定日节不排"), acc.EV科目指定日节不排);
    p.add(QStringLiteral("班级指定时间不排节连"), acc.EV班级指定时间不排节连);
    p.add(QStringLiteral("课素不得非法连堂"), acc.EV课素不得非法连堂);
    p.add(QStringLiteral("课素课值周期影响均衡"), acc.EV课素课值周期影响均衡);
    p.add(QStringLiteral("课素一天半天不多堂"), acc.EV课素一天半天不多堂);
    p.add(QStringLiteral("班级课负周期影响均衡"), acc.EV班级课负周期影响均衡);
    p.add(QStringLiteral("教师单时课数禁超一"), acc.EV教师单时课数禁超一);
    p.add(QStringLiteral("教师单日课数上限"), acc.EV教师单日课数上限);
    p.add(QStringLiteral("资源单时用量不超限"), acc.EV资源单时用量不超限);
    p.add(QStringLiteral("教师指定日节互斥"), acc.EV教师指定日节互斥);
    for (const pk::THITElem *s : o.HITElems) {
        p.add(s->HITITLE(), s->EVTotal);
        // A station's lessons are summed over its cells, and a null cell counts as zero.
        int lessons = 0;
        for (const pk::THITElemWDHour *c : s->ArrayHITWDHours)
            lessons += c ? c->课数 : 0;
        p.add(s->HITITLE() + QStringLiteral(" 课数"), lessons);
    }
    for (const pk::THITBan *s : o.HITBans) {
        p.add(s->HITITLE(), s->EVTotal);
        int lessons = 0;
        for (const pk::THITBanWDHour *c : s->ArrayHITWDHours)
            lessons += c ? c->课数 : 0;
        p.add(s->HITITLE() + QStringLiteral(" 课数"), lessons);
        p.add(s->HITITLE() + QStringLiteral(" 课负"), s->课负);
    }
    for (const pk::THITTeacher *s : o.HITTeachers) {
        p.add(s->HITITLE(), s->EVTotal);
        p.add(s->HITITLE() + QStringLiteral(" 课数"), s->课数);
        p.add(s->HITITLE() + QStringLiteral(" 趟数"), s->趟数);
    }
    // Resource, course and tmx stations contribute their totals only.
    for (const pk::THITRes *s : o.HITReses)
        p.add(s->HITITLE(), s->EVTotal);
    for (const pk::THITCourse *s : o.HITCourses)
        p.add(s->HITITLE(), s->EVTotal);
    for (const pk::THITTmx *s : o.HITTmxs)
        p.add(s->HITITLE(), s->EVTotal);
    return p;
}

inline void expectNear(const pk::TEVGeneral &a, const pk::TEVGeneral &b, const char *what)
{
    EXPECT_TRUE(nearlyEqual(a.好, b.好)) << what << " 好 " << a.好 << " vs " << b.好;
    EXPECT_TRUE(nearlyEqual(a.矬, b.矬)) << what << " 矬 " << a.矬 << " vs " << b.矬;
    EXPECT_TRUE(nearlyEqual(a.错, b.错)) << what << " 错 " << a.错 << " vs " << b.错;
}

} // namespace pktest
