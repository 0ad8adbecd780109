// The engine port the program installs: the shell's scheduling commands
// reach the real scheduler through it.

#include "app/ui/scheduling_engine.h"

#include "core/errors.h"
#include "core/signin.h"
#include "engine/lessons/parket.h"
#include "model/inst.h"
#include "school_gen.h"

#include <gtest/gtest.h>

using namespace pk;

namespace {

TEST(SchedulingEngine, SchedulesWithdrawsAndReadsDoubleBookings)
{
    ScopedSignIn signIn(QStringLiteral("tester"), pkgen::samplePayload());
    pkgen::TSchoolSpec spec;
    spec.Bans = 6;
    spec.Grades = 2;
    std::unique_ptr<TInst> inst = pkgen::makeSchool(spec);
    TEnginePort &engine = schedulingEngine();
    EXPECT_TRUE(engine.SchedulingAvailable());
    EXPECT_EQ(engine.Teacher单时课数禁超一孬(*inst), 0.0f);
    ASSERT_TRUE(engine.CheckBefore战阵开场(*inst));
    engine.战阵开场(*inst);
    // What 自动排课 does: every lesson, placed ones may be moved aside.
    const QList<TParket *> all = inst->FParkets.toList();
    EXPECT_GT(engine.SOWAutoArrange(*inst, all, 30, true), 0);
    engine.战阵收场(*inst);
    engine.战阵开场(*inst);
    EXPECT_EQ(inst->FWaitingParkets.size(), 0);
    EXPECT_LE(engine.Teacher单时课数禁超一孬(*inst), 0.0f);
    // Withdrawal leaves the locked lesson alone.
    TParket *locked = inst->FSettledParkets.first();
    locked->Fix();
    const QList<TParket *> placed = engine.CollectUnfixedSettled(inst->FParkets.toList());
    EXPECT_EQ(placed.size(), inst->FParkets.size() - 1);
    EXPECT_FALSE(placed.contains(locked));
    engine.SOWUnSettles(*inst, placed);
    EXPECT_EQ(inst->FSettledParkets.toList(), QList<TParket *>{locked});
    engine.战阵收场(*inst);
}

} // namespace
