// The studio's manual-move port over the engine: on a generated school with
// its run-time state built, every drop makes the engine's move, the lessons
// it pushes out are the ones the boards put back in the pool, the kept
// evaluation equals one built afresh after every drop, and a cancelled drag
// leaves the evaluation as it was.

#include "../engine/tree/hit_probe.h"

#include "core/current_task.h"
#include "core/errors.h"
#include "engine/check/tree_check.h"
#include "model/lessons/parket.h"
#include "model/lessons/patt.h"
#include "model/lessons/pigure.h"
#include "engine/runtime/run_time_state.h"
#include "engine/tree/hit.h"
#include "model/inst.h"
#include "school_gen.h"
#include "studio/boards/engine_move_port.h"

#include <gtest/gtest.h>

#include <random>

using namespace pk;
using namespace pk::boards;
using namespace pktest;

namespace {

class EngineMovePortSchool : public ::testing::Test {
protected:
    void SetUp() override
    {
        pkgen::TSchoolSpec spec;
        spec.Bans = 6;
        spec.TmxGroups = 1;
        spec.Seed = 3;
        inst = pkgen::makeSchool(spec);
        std::mt19937 rng(5);
        pkgen::placeAtRandom(rng, 0.7);
        TError2 err;
        ASSERT_TRUE(inst->CheckBefore战阵开场(err)) << err.Text().toStdString();
        inst->战阵开场();
    }
    void TearDown() override
    {
        if (inst && inst->Thescened())
            inst->战阵收场();
    }

    TParket *firstUnlockedPlaced() const
    {
        for (TParket *p : inst->FSettledParkets)
            if (!p->Fixed())
                return p;
        return nullptr;
    }

    // The engine's own check (the assertion mode's), as text.
    QStringList keptVersusRebuilt() const
    {
        QStringList diffs;
        for (const TProbeDifference &d : KeptVersusRebuilt(*inst, true))
            diffs.append(d.Text());
        return diffs;
    }

    ScopedSignIn signIn{QStringLiteral("studio"), pkgen::samplePayload()};
    std::unique_ptr<TInst> inst;
    TEngineMovePort port;
};

TEST_F(EngineMovePortSchool, DropsMakeTheEnginesMovesAndKeepTheEvaluationCurrent)
{
    std::mt19937 rng(7);
    int drops = 0, withDisplaced = 0, grey = 0;
    for (int round = 0; round < 40; ++round) {
        const QList<TParket *> all = inst->FParkets.toList();
        TParket *parket = all[int(rng() % all.size())];
        if (parket->Fixed() || !parket->Patt()->FPigure)
            continue;
        port.Begin(*inst, parket);
        ASSERT_EQ(inst->State(), TInstSegment::is手动进行中);
        // Every acceptable target of the figure, in figure order.
        QList<TPosite *> acceptable;
        for (TPosite *posite : parket->Patt()->FPigure->Posites()) {
            const TMoveFacts f = port.Facts(parket, posite);
            if (posite == parket->Posite()) {
                EXPECT_FALSE(f.HasMove);
            }
            if (f.HasMove && f.Passable && f.StrictHints.isEmpty())
                acceptable.append(posite);
            else
                ++grey;
        }
        if (acceptable.isEmpty()) {
            port.Cancel(parket);
            continue;
        }
        TPosite *target = acceptable[int(rng() % acceptable.size())];
        QList<TParket *> lodgers;
        for (const auto &[lodger, count] : target->Lodgers())
            if (lodger != parket)
                lodgers.append(lodger);
        const QList<TParket *> displaced = port.Complete(parket, target);
        ++drops;
        EXPECT_EQ(inst->State(), TInstSegment::isNone);
        EXPECT_TRUE(SOW战阵(*inst).FSOWVaris.isEmpty());
        EXPECT_EQ(parket->Posite(), target);
        for (TParket *p : displaced) {
            EXPECT_FALSE(p->Settled());
            EXPECT_TRUE(lodgers.contains(p));
        }
        // A lodger that is not in the pool was moved aside, not lost.
        for (TParket *p : lodgers)
            EXPECT_TRUE(displaced.contains(p) || p->Settled());
        withDisplaced += displaced.isEmpty() ? 0 : 1;
        ASSERT_EQ(keptVersusRebuilt(), QStringList()) << "after drop " << drops;
    }
    EXPECT_GT(drops, 10);
    EXPECT_GT(withDisplaced, 0);
    EXPECT_GT(grey, 0);
}

TEST_F(EngineMovePortSchool, ACancelledDragLeavesTheEvaluationAndTheLessonAsTheyWere)
{
    TParket *placed = firstUnlockedPlaced();
    ASSERT_NE(placed, nullptr);
    TPosite *at = placed->Posite();
    const TreeProbe before = probeTreeValues(*THITO::Of(*inst));
    port.Begin(*inst, placed);
    for (TPosite *posite : placed->Patt()->FPigure->Posites())
        port.Facts(placed, posite);
    port.Cancel(placed);
    EXPECT_EQ(inst->State(), TInstSegment::isNone);
    EXPECT_EQ(placed->Posite(), at);
    EXPECT_EQ(probeDiff(probeTreeValues(*THITO::Of(*inst)), before), QStringList());
}

TEST_F(EngineMovePortSchool, ADropOnThePoolTakesThePlacedLessonOff)
{
    TParket *placed = firstUnlockedPlaced();
    ASSERT_NE(placed, nullptr);
    port.Begin(*inst, placed);
    const TMoveFacts f = port.Facts(placed, nullptr);
    EXPECT_TRUE(f.HasMove);
    EXPECT_TRUE(f.Passable);
    EXPECT_TRUE(port.Complete(placed, nullptr).isEmpty());
    EXPECT_FALSE(placed->Settled());
    EXPECT_EQ(keptVersusRebuilt(), QStringList());

    // A waiting lesson has no take-off.
    port.Begin(*inst, placed);
    EXPECT_FALSE(port.Facts(placed, nullptr).HasMove);
    port.Cancel(placed);
}

// The drag works on the task it began on, whichever task is current (the
// user may have another tab in front by the time the drop lands).
TEST_F(EngineMovePortSchool, TheDragWorksOnItsOwnTaskWhicheverIsCurrent)
{
    TParket *placed = firstUnlockedPlaced();
    ASSERT_NE(placed, nullptr);
    ScopedCurrentTask none(nullptr);
    port.Begin(*inst, placed);
    EXPECT_EQ(inst->State(), TInstSegment::is手动进行中) << "the engine's drag, not the plain one";
    EXPECT_TRUE(port.Facts(placed, nullptr).Passable);
    EXPECT_TRUE(port.Complete(placed, nullptr).isEmpty());
    EXPECT_FALSE(placed->Settled());
    EXPECT_EQ(inst->State(), TInstSegment::isNone);
    EXPECT_EQ(currentTask(), nullptr);
    EXPECT_EQ(keptVersusRebuilt(), QStringList());
}

TEST_F(EngineMovePortSchool, WithoutTheRunTimeStateTheDragIsPlain)
{
    inst->战阵收场();
    TParket *placed = firstUnlockedPlaced();
    ASSERT_NE(placed, nullptr);
    port.Begin(*inst, placed);
    EXPECT_EQ(inst->State(), TInstSegment::isNone);
    EXPECT_TRUE(port.Facts(placed, nullptr).HasMove);
    port.Complete(placed, nullptr);
    EXPECT_FALSE(placed->Settled());
}

} // namespace
