// Joint pieces for teachers who teach their classes back to back: built
// before the run, moved as one piece, split after it into ordinary lessons
// that stand one after the other; nothing temporary survives the run, also
// when it fails half-way.

#include "../../core/expect_fault.h"
#include "../runtime/runtime_fixture.h"

#include "core/progress.h"
#include "core/usage_log.h"
#include "engine/drive/sow_run.h"
#include "model/lessons/parket.h"
#include "model/lessons/patt.h"
#include "engine/runtime/run_time_state.h"
#include "engine/tree/hit.h"

#include <algorithm>
#include <set>

using namespace pk;
using namespace pktest;

namespace {

class Joint : public RuntimeSchool {
protected:
    void TearDown() override
    {
        if (inst && inst->Thescened())
            inst->战阵收场();
        RuntimeSchool::TearDown();
    }

    // `classes` classes whose 语文 is taught by 张 in `singles` single
    // lessons each; rule 37 on for 张 in mode Ⅰ when `backToBack`.
    void school(int classes, int singles, bool backToBack, int morning = 4)
    {
        openWith(1, morning);
        TCourse *yuwen = mainCourse("语文");
        zhang = TTeacher::MNT_New(text("张"));
        if (backToBack) {
            zhang->FRG主科所教各班连上.Level = EType::R;
            zhang->FRG主科所教各班连上.Mode = u'Ⅰ';
        }
        for (int i = 0; i < classes; ++i) {
            TBan *b = klass(QStringLiteral("C%1").arg(i + 1));
            bans.append(b);
            elems.append(lessons(yuwen, {b}, {zhang}, singles));
        }
        inst->战阵开场();
        patts = int(inst->FPatts.size());
    }

    // Per class the (day, period) of its lessons.
    std::vector<std::set<std::pair<int, int>>> lessonsByClass() const
    {
        std::vector<std::set<std::pair<int, int>>> r(std::size_t(bans.size()));
        for (TParket *p : inst->FSettledParkets) {
            EXPECT_EQ(p->Patt()->PTK(), TPTK::swpt);
            const int i = int(bans.indexOf(p->GetBans().first()));
            r[std::size_t(i)].insert({p->Postime()->Day->Index, p->Postime()->Hour->Index});
        }
        return r;
    }

    // Nothing of the joint pieces is left: the patterns the task had, every
    // lesson an ordinary one of its class, as many as planned.
    void expectNoJointPieces(int singles)
    {
        EXPECT_EQ(int(inst->FPatts.size()), patts);
        EXPECT_EQ(SOW战阵(*inst).FSOWAutoRun, nullptr);
        for (TParket *p : inst->FParkets)
            EXPECT_EQ(p->Patt()->PTK(), TPTK::swpt);
        for (TElem *e : elems)
            EXPECT_EQ(e->GetPattSimpleWell(QType::正, 1)->FParkets.size(), singles);
        EXPECT_EQ(inst->State(), TInstSegment::isNone);
        EXPECT_TRUE(SOW战阵(*inst).FSOWVaris.isEmpty());
        EXPECT_TRUE(SOW战阵(*inst).FSOWMobilizedParkets.isEmpty());
    }

    TTeacher *zhang = nullptr;
    QList<TBan *> bans;
    QList<TElem *> elems;
    int patts = 0;
};

TEST_F(Joint, TwoClassesAreTaughtBackToBackInAlternatingOrder)
{
    school(2, 3, true);
    QList<QString> logged;
    ScopedUsageLogWriter log([&](const QString &, const QString &note) { logged.append(note); });
    inst->SOWAutoArrange(inst->FParkets.toList(), 30, false, 11);
    // Three joint pieces went through the run, each counted once.
    EXPECT_EQ(logged, QList<QString>{QStringLiteral(",呼叫课子数3")});
    expectNoJointPieces(3);
    ASSERT_EQ(inst->FWaitingParkets.size(), 0);
    const auto at = lessonsByClass();
    int c1First = 0, c2First = 0;
    for (const auto &[d, h] : at[0]) {
        if (at[1].count({d, h + 1}))
            ++c1First;
        else if (at[1].count({d, h - 1}))
            ++c2First;
    }
    EXPECT_EQ(c1First + c2First, 3);
    // The first places are shared as evenly as three pieces allow.
    EXPECT_EQ(c2First, 2);
    EXPECT_EQ(c1First, 1);
}

TEST_F(Joint, WithoutTheRuleNothingIsJoined)
{
    school(2, 3, false);
    QList<QString> logged;
    ScopedUsageLogWriter log([&](const QString &, const QString &note) { logged.append(note); });
    inst->SOWAutoArrange(inst->FParkets.toList(), 30, false, 11);
    EXPECT_EQ(logged, QList<QString>{QStringLiteral(",呼叫课子数6")});
    expectNoJointPieces(3);
    EXPECT_EQ(inst->FSettledParkets.size(), 6);
}

TEST_F(Joint, PlacedMembersLeaveTheTimetableBeforeTheyAreJoined)
{
    school(2, 2, true);
    // A placed member is taken off through a move before it is freed, so the
    // evaluation tree keeps up; the run then places the joint pieces.
    inst->SOWAutoArrange(elems[0]->GetPattSimpleWell(QType::正, 1)->FParkets.toList(), 30, false, 2);
    ASSERT_EQ(inst->FSettledParkets.size(), 2);
    inst->SOWAutoArrange(inst->FParkets.toList(), 30, false, 5);
    expectNoJointPieces(2);
    const auto at = lessonsByClass();
    ASSERT_EQ(at[0].size(), 2u);
    for (const auto &[d, h] : at[0])
        EXPECT_TRUE(at[1].count({d, h + 1}) || at[1].count({d, h - 1}));
}

TEST_F(Joint, AFailedRunLeavesNoModeNoJointPieceAndABuiltState)
{
    school(2, 3, true);
    RecordingProgressSink sink;
    ScopedProgressSink scopedSink(&sink);
    int made = 0;
    ScopedSOWMoveObserver observer([&](const TSOWExecutedMove &) {
        if (++made == 2)
            raise("Injected");
    });
    EXPECT_FAULT(inst->SOWAutoArrange(inst->FParkets.toList(), 30, false, 11), "Injected");
    EXPECT_EQ(made, 2);
    expectNoJointPieces(3);
    EXPECT_FALSE(sink.form.shown);
    EXPECT_NE(std::find(sink.calls.begin(), sink.calls.end(), QStringLiteral("FormClose")), sink.calls.end());
    // The run-time state was built again from the timetable as it stands:
    // the two joint pieces placed became two pairs of lessons.
    EXPECT_TRUE(inst->Thescened());
    EXPECT_NE(THITO::Of(*inst), nullptr);
    EXPECT_EQ(inst->FSettledParkets.size(), 4);
    const auto at = lessonsByClass();
    for (const auto &[d, h] : at[0])
        EXPECT_TRUE(at[1].count({d, h + 1}) || at[1].count({d, h - 1}));
    // The task schedules normally afterwards.
    ScopedSOWMoveObserver none({});
    inst->SOWAutoArrange(inst->GetWaitingParkets(), 30, false, 1);
    EXPECT_EQ(inst->FWaitingParkets.size(), 0);
}

TEST(JointOrders, FirstPlacesAreSharedEvenly)
{
    using Orders = std::vector<std::vector<int>>;
    // Two classes: the first of the table's orders on a tie, then the other.
    EXPECT_EQ(PlanJointOrders(2, 3, 0)[0], (Orders{{1, 0}, {0, 1}, {1, 0}}));
    // Doubles first: their offsets count twice.
    const auto mixed = PlanJointOrders(2, 1, 1);
    EXPECT_EQ(mixed[1], (Orders{{1, 0}}));
    EXPECT_EQ(mixed[0], (Orders{{0, 1}}));
    EXPECT_TRUE(PlanJointOrders(1, 3, 3)[0].empty());
    // Past ten classes the orders are rotations, and eleven pieces give
    // every class the first place once.
    const Orders eleven = PlanJointOrders(11, 11, 0)[0];
    ASSERT_EQ(eleven.size(), 11u);
    std::set<int> firsts;
    for (const std::vector<int> &o : eleven) {
        ASSERT_EQ(o.size(), 11u);
        for (int i = 0; i < 11; ++i)
            EXPECT_EQ(o[std::size_t(i)], (o[0] + i) % 11);
        firsts.insert(o[0]);
    }
    EXPECT_EQ(firsts.size(), 11u);
    // Three classes, six pieces: the accumulated start offsets come out even.
    const Orders six = PlanJointOrders(3, 6, 0)[0];
    std::vector<int> load(3, 0);
    for (const std::vector<int> &o : six)
        for (int pos = 0; pos < 3; ++pos)
            load[std::size_t(o[std::size_t(pos)])] += pos;
    EXPECT_EQ(load, (std::vector<int>{6, 6, 6}));
}

} // namespace
