// Runs of consecutive periods in the pattern index: whatever order the
// week-hours are filed in, each element ends with one run per maximal
// stretch of consecutive offsets per week, registered with the element, its
// classes and its teachers, and nothing of the runs merged away.

#include "pit_fixture.h"

using namespace pk;

namespace pktest {
namespace {

struct RunCase {
    const char *name;
    int weeks;
    // Filing order: (week, offset) of one element.
    QList<QPair<int, int>> cells;
    // Expected runs as "w:head-tail", in the root's order.
    QStringList runs;
};

QStringList runsOf(const TPITO &o)
{
    QStringList r;
    for (const TPIT节连 *x : o.PIT节连s())
        r.append(QStringLiteral("%1:%2-%3").arg(x->W).arg(x->HeadOffset()).arg(x->TailOffset()));
    return r;
}

TEST_F(PITTest, RunsOfOneElementWhateverTheFilingOrder)
{
    const QList<RunCase> cases = {
        {"in order, extended at the tail", 1, {{0, 0}, {0, 1}, {0, 2}}, {"0:0-2"}},
        {"the middle joins two runs", 1, {{0, 0}, {0, 2}, {0, 1}}, {"0:0-2"}},
        {"extended at the head", 1, {{0, 1}, {0, 0}}, {"0:0-1"}},
        {"a gap keeps two runs", 1, {{0, 0}, {0, 2}}, {"0:0-0", "0:2-2"}},
        {"extended at the head twice", 1, {{0, 2}, {0, 1}, {0, 0}}, {"0:0-2"}},
        // The last offset of week 0 and the first of week 1 are neighbours
        // in the slot table only: they never join.
        {"weeks never join", 2, {{0, 1}, {1, 0}}, {"0:1-1", "1:0-0"}},
        {"weeks never join, other order", 2, {{1, 0}, {0, 1}}, {"1:0-0", "0:1-1"}},
        {"a run in each week", 2, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, {"0:0-1", "1:0-1"}},
    };
    for (const RunCase &c : cases) {
        SCOPED_TRACE(c.name);
        open(c.weeks);
        TBan *b = ban("一班");
        TTeacher *t = teacher("张");
        TElem *e = elem(course("语文"), {b}, {t});
        QList<std::tuple<TElem *, int, int>> cells;
        for (const auto &[w, h] : c.cells)
            cells.append({e, w, h});
        const TPITO &o = index(pattern(cells));
        EXPECT_EQ(runsOf(o), c.runs);
        EXPECT_EQ(runFaults(o), QStringList());
        for (const TPIT节连 *r : o.PIT节连s()) {
            EXPECT_EQ(r->WHoururs.first(), r->头);
            EXPECT_EQ(r->WHoururs.last(), r->尾);
        }
        inst.reset();
    }
}

// Two elements of one teacher side by side in one pattern: the teacher's
// item lists both runs where they meet, each class knows only its own.
TEST_F(PITTest, TeacherItemsListTheRunsOfEveryElementAtACell)
{
    open(1);
    TTeacher *t = teacher("张");
    TCourse *c = course("数学");
    TBan *b1 = ban("一班");
    TBan *b2 = ban("二班");
    TElem *e1 = elem(c, {b1}, {t});
    TElem *e2 = elem(c, {b2}, {t});
    const TPITO &o = index(pattern({{e1, 0, 1}, {e2, 0, 0}, {e1, 0, 0}, {e2, 0, 1}, {e2, 0, 2}}));
    EXPECT_EQ(o.PIT节连s().size(), 2);
    const TPITTeacher *pt = o.PITTeachers().Find(t);
    EXPECT_EQ(pt->Runs.PIT节连s.size(), 2);
    EXPECT_EQ(pt->RunsAt(o.Slot(0, 1)).size(), 2);
    EXPECT_EQ(pt->RunsStartingAt(o.Slot(0, 0)).size(), 2);
    ASSERT_EQ(pt->RunsEndingAt(o.Slot(0, 2)).size(), 1);
    EXPECT_EQ(pt->RunsEndingAt(o.Slot(0, 2)).first()->lll, 3);
    EXPECT_EQ(o.PITBans().Find(b1)->RunStartingAt(o.Slot(0, 0))->lll, 2);
    EXPECT_EQ(o.PITBans().Find(b2)->Runs.PIT节连s.size(), 1);
    EXPECT_EQ(runFaults(o), QStringList());
}

} // namespace
} // namespace pktest
