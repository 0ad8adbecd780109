// The one scheduling entry on a generated school: what each scope takes off,
// schedules and keeps; the summary against the task; the same seed giving the
// same timetable; the progress going to the sink of the request; and the
// assertion mode, which checks every executed move and stops the run at a
// tree node made wrong on purpose, naming the move, the node and the rule.

#include "core/progress.h"
#include "core/rule.h"
#include "core/signin.h"
#include "engine/check/tree_check.h"
#include "engine/drive/sow_run.h"
#include "engine/drive/sow_schedule.h"
#include "model/lessons/parket.h"
#include "engine/tree/hit.h"
#include "engine/tree/hit_ban.h"
#include "model/inst.h"
#include "placement.h"
#include "school_gen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

using namespace pk;
using pktest::placement;

namespace {

class Schedule : public ::testing::Test {
protected:
    void SetUp() override
    {
        pkgen::TSchoolSpec spec;
        spec.Bans = 4;
        spec.Grades = 2;
        spec.TmxGroups = 1;
        locked.clear();
        inst = pkgen::makeSchool(spec);
        // A third placed, every other placed one locked.
        std::mt19937 rng{3};
        pkgen::placeAtRandom(rng, 0.3);
        int k = 0;
        for (TParket *p : inst->FSettledParkets)
            if (k++ % 2 == 0) {
                p->Fix();
                locked[p] = p->Postime();
            }
    }

    TScheduleRequest seeded(TScheduleRequest r, quint64 seed = 5)
    {
        r.Seed = seed;
        return r;
    }

    ScopedSignIn signIn{QStringLiteral("tester"), pkgen::samplePayload()};
    std::unique_ptr<TInst> inst;
    std::map<TParket *, TDHour *> locked;
};

TEST_F(Schedule, ScopesTakeOffScheduleAndKeepWhatTheySay)
{
    const struct {
        const char *name;
        TScheduleRequest request;
        bool unlockedPlacedStay;
    } cases[] = {
        {"all", TScheduleRequest::AllLessons(), false},
        {"remaining", TScheduleRequest::RemainingLessons(), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        std::map<TParket *, TDHour *> placed;
        for (TParket *p : inst->FSettledParkets)
            placed[p] = p->Postime();
        // The observer sees the run's moves, not the withdrawal before it.
        int observed = 0;
        ScopedSOWMoveObserver observer([&](const TSOWExecutedMove &) { ++observed; });
        const TScheduleSummary s = SOWSchedule(*inst, seeded(c.request));
        ASSERT_TRUE(s.Validated) << s.ValidationText.toStdString();
        EXPECT_TRUE(inst->Thescened()) << "the run-time state is built again after the run";
        EXPECT_EQ(s.Seed, 5u);
        EXPECT_EQ(s.Moves, observed);
        EXPECT_GT(s.Moves, 0);
        EXPECT_GE(s.Passes, 1);
        EXPECT_LE(s.Passes, kSOWPassLimit);
        EXPECT_EQ(s.Placed, inst->FSettledParkets.size());
        EXPECT_EQ(s.Waiting, inst->FWaitingParkets.size());
        EXPECT_EQ(s.Placed + s.Waiting, inst->FParkets.size());
        EXPECT_EQ(s.CheckedMoves, 0) << "no assertion mode unless asked";
        const TEVGeneral ev = THITO::Of(*inst)->EVTotal;
        EXPECT_EQ(s.Evaluation.好, ev.好);
        EXPECT_EQ(s.Evaluation.错, ev.错);
        for (const auto &[p, at] : locked)
            EXPECT_EQ(p->Postime(), at) << "a locked lesson keeps its place";
        if (c.unlockedPlacedStay)
            for (const auto &[p, at] : placed)
                EXPECT_EQ(p->Postime(), at) << "the remaining scope moves no placed lesson";
        const QStringList first = placement(*inst);
        inst->战阵收场();

        // The same task and seed give the same timetable.
        SetUp();
        SOWSchedule(*inst, seeded(c.request));
        EXPECT_EQ(placement(*inst), first);
        inst->战阵收场();
    }
}

TEST_F(Schedule, ProgressGoesToTheSinkOfTheRequest)
{
    RecordingProgressSink sink;
    TScheduleRequest r = seeded(TScheduleRequest::AllLessons());
    r.Progress = &sink;
    SOWSchedule(*inst, r);
    ASSERT_FALSE(sink.calls.empty());
    EXPECT_TRUE(sink.calls.front().startsWith(QStringLiteral("FormShow 正在自动排课..."))) << sink.calls.front().toStdString();
    EXPECT_FALSE(sink.form.shown) << "the window is closed at the end";
    EXPECT_NE(&progressSink(), &sink) << "the sink is installed for the run only";
    inst->战阵收场();
}

TEST_F(Schedule, AssertionModeChecksEveryMoveThroughTheRequestOrTheEnvironment)
{
    TScheduleRequest r = seeded(TScheduleRequest::AllLessons());
    r.Assert = true;
    const TScheduleSummary s = SOWSchedule(*inst, r);
    EXPECT_GT(s.CheckedMoves, 0);
    EXPECT_EQ(s.CheckedMoves, s.Moves);
    const QStringList first = placement(*inst);
    inst->战阵收场();

    // The checks decide nothing: the same timetable as without them.
    SetUp();
    EXPECT_EQ(SOWSchedule(*inst, seeded(TScheduleRequest::AllLessons())).CheckedMoves, 0);
    EXPECT_EQ(placement(*inst), first);
    inst->战阵收场();

    SetUp();
    qputenv("PAIKE_ASSERT", "1");
    const TScheduleSummary e = SOWSchedule(*inst, seeded(TScheduleRequest::AllLessons()));
    qunsetenv("PAIKE_ASSERT");
    EXPECT_EQ(e.CheckedMoves, e.Moves);
    inst->战阵收场();
}

// A kept value made wrong after the third move: the run stops there, names
// the move, the class and the rule, and leaves the task sound.
TEST_F(Schedule, AssertionModeStopsAtACorruptedTreeNode)
{
    int moves = 0;
    QString ban;
    ScopedSOWMoveObserver corrupt([&](const TSOWExecutedMove &) {
        if (++moves != 3)
            return;
        THITBan *node = THITO::Of(*inst)->HITBans.Items()[1];
        ban = node->HITITLE();
        node->EV指定日节不排.好 += 7;
    });
    TScheduleRequest r = seeded(TScheduleRequest::AllLessons());
    r.Assert = true;
    try {
        SOWSchedule(*inst, r);
        FAIL() << "the run went on past a corrupted node";
    } catch (const TAssertionFailure &f) {
        EXPECT_EQ(f.Move(), 3);
        EXPECT_EQ(f.Difference().node, ban);
        EXPECT_EQ(f.Difference().rule, QStringLiteral("班级指定日节不排.好"));
        EXPECT_NEAR(f.Difference().kept - f.Difference().rebuilt, 7.0, 1e-3);
        const QString text = f.where();
        EXPECT_TRUE(text.contains(QStringLiteral("第 3 步"))) << text.toStdString();
        EXPECT_TRUE(text.contains(ban)) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("班级指定日节不排"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("课子"))) << text.toStdString();
    }
    EXPECT_EQ(moves, 3);
    // The failed run rebuilt the state from the timetable: no difference now.
    EXPECT_TRUE(inst->Thescened());
    EXPECT_EQ(inst->State(), TInstSegment::isNone);
    EXPECT_TRUE(KeptVersusRebuilt(*inst, true).empty());
    inst->战阵收场();
}

// The root's total made wrong at the last move of a 36-class school by one
// item of the strongest rule counted once too often (its value 1 times its
// strength): a thousandth of what the total swings over the run, yet caught.
// The allowance follows the drift the run's moves can have carried; the
// value under check must not widen it.
TEST_F(Schedule, AssertionModeCatchesTheRootTotalOffByLessThanItsSwing)
{
    pkgen::TSchoolSpec spec;
    spec.Bans = 36;
    spec.TmxGroups = 6;
    const auto large = [&] {
        inst.reset();
        inst = pkgen::makeSchool(spec);
    };

    // The same seed without the check passes through the same totals.
    large();
    std::vector<double> totals;
    {
        ScopedSOWMoveObserver watch([&](const TSOWExecutedMove &) { totals.push_back(THITO::Of(*inst)->EVTotal.好); });
        SOWSchedule(*inst, seeded(TScheduleRequest::AllLessons(), 1));
    }
    inst->战阵收场();
    const int last = int(totals.size());
    ASSERT_GT(last, 1000);
    const auto [low, high] = std::minmax_element(totals.begin(), totals.end());

    large();
    const TRule *strongest = nullptr;
    for (int i = 0; i < ruleManager().Count(); ++i)
        if (ruleManager().GetItem(i).Name() == QStringLiteral("课素周期影响均衡"))
            strongest = &ruleManager().GetItem(i);
    ASSERT_NE(strongest, nullptr);
    const double wrong = 1.0 * strongest->Strength();
    ASSERT_LT(100 * wrong, *high - *low) << "the school's total swings too little to show it";

    int moves = 0;
    ScopedSOWMoveObserver corrupt([&](const TSOWExecutedMove &) {
        if (++moves == last)
            THITO::Of(*inst)->EVTotal.好 += wrong;
    });
    TScheduleRequest r = seeded(TScheduleRequest::AllLessons(), 1);
    r.Assert = true;
    try {
        SOWSchedule(*inst, r);
        FAIL() << "the run went on past a corrupted total";
    } catch (const TAssertionFailure &f) {
        EXPECT_EQ(f.Move(), last);
        EXPECT_EQ(f.Difference().node, QStringLiteral("根"));
        EXPECT_EQ(f.Difference().rule, QStringLiteral("总评价.好"));
        EXPECT_NEAR(f.Difference().kept - f.Difference().rebuilt, wrong, 1e-3 * wrong);
    }
    inst->战阵收场();
}

} // namespace
