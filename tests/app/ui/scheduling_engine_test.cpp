// The engine port the program installs: the shell's scheduling commands
// reach the real scheduler through it.

#include "app/ui/scheduling_engine.h"

#include "core/errors.h"
#include "core/signin.h"
#include "model/lessons/parket.h"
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
    EXPECT_EQ(&enginePort(), &engine) << "the scheduling engine unless a test installs another";
    EXPECT_EQ(engine.Teacher单时课数禁超一孬(*inst), 0.0f);
    ASSERT_TRUE(engine.CheckBefore战阵开场(*inst));
    engine.战阵开场(*inst);
    // What 自动排课 does: every lesson, placed ones may be moved aside; the
    // run-time state is built again after it.
    const TScheduleSummary s = engine.Schedule(*inst, TScheduleRequest::AllLessons());
    EXPECT_GT(s.Moves, 0);
    EXPECT_TRUE(inst->Thescened());
    EXPECT_EQ(inst->FWaitingParkets.size(), 0);
    EXPECT_EQ(s.Waiting, 0);
    EXPECT_LE(engine.Teacher单时课数禁超一孬(*inst), 0.0f);
    // Withdrawal leaves the locked lesson alone.
    TParket *locked = inst->FSettledParkets.first();
    locked->Fix();
    engine.SOWUnSettles(*inst, inst->FParkets.toList());
    EXPECT_EQ(inst->FSettledParkets.toList(), QList<TParket *>{locked});
    engine.战阵收场(*inst);
}

} // namespace
