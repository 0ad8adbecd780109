/*
 * Runs one scheduling request from start to finish. It validates the task and builds the run-time
 * state, then collects the lessons in scope and can first take off the placed, unlocked ones. It
 * then runs the automatic arrangement, optionally under the assertion mode, and rebuilds the
 * run-time state before filling in the summary. The progress sink and the assertion mode are held
 * by unique_ptrs only for as long as they are needed.
 */
#include "engine/drive/sow_schedule.h"

#include "core/errors.h"
#include "core/progress.h"
#include "engine/check/tree_check.h"
#include "engine/drive/sow_run.h"
#include "model/lessons/parket.h"
#include "engine/tree/hit.h"
#include "model/inst.h"

#include <QElapsedTimer>

#include <chrono>
#include <memory>

namespace pk {

std::uint64_t ClockSeed()
{
    // The tick count is masked, not scaled: its bits above the 53rd are dropped, so the seed is at
    // most 2^53 − 1 = 9007199254740991.
    return std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count()) & ((std::uint64_t(1) << 53) - 1);
}

TScheduleRequest TScheduleRequest::AllLessons() { return {}; }

TScheduleRequest TScheduleRequest::RemainingLessons()
{
    TScheduleRequest r;
    r.Scope = TScheduleScope::Remaining;
    r.TakeOffFirst = false;
    r.允许触动消极课子 = false;
    return r;
}

TScheduleSummary SOWSchedule(TInst &inst, const TScheduleRequest &request)
{
    TScheduleSummary summary;
    TError2 err;
    // On failure nothing is taken off or run, and the summary keeps Seed 0 and every count at
    // zero.
    if (!inst.Try战阵开场(err)) {
        summary.Validated = false;
        summary.ValidationText = err.Text();
        return summary;
    }
    summary.Seed = request.Seed ? *request.Seed : ClockSeed();
    std::unique_ptr<ScopedProgressSink> progress;
    if (request.Progress)
        progress = std::make_unique<ScopedProgressSink>(request.Progress);
    QElapsedTimer timer;
    timer.start();
    QList<TParket *> called;
    switch (request.Scope) {
    case TScheduleScope::All:
        called = inst.FParkets.toList();
        break;
    case TScheduleScope::Remaining:
        called = inst.GetWaitingParkets();
        break;
    case TScheduleScope::Called:
        called = request.Called;
        break;
    }
    // Only settled lessons without Fixed() are taken off. RemainingLessons turns this off, since
    // its waiting lessons are not placed anyway.
    if (request.TakeOffFirst) {
        QList<TParket *> placed;
        for (TParket *p : called)
            if (p->Settled() && !p->Fixed())
                placed.append(p);
        if (!placed.isEmpty())
            inst.SOWUnSettles(placed);
    }
    {
        // The block ends, and the assertion mode with it, before the run-time state is torn down
        // and built again.
        std::unique_ptr<ScopedAssertMode> check;
        if (request.Assert || AssertModeFromEnvironment())
            check = std::make_unique<ScopedAssertMode>(inst);
        summary.Moves = inst.SOWAutoArrange(called, request.PassLimit, request.允许触动消极课子, summary.Seed, &summary.Passes);
        // Read while the mode still exists; 0 when it was never switched on.
        summary.CheckedMoves = check ? check->Moves() : 0;
    }
    // The evaluation is made again from the timetable as it now stands.
    inst.战阵收场();
    inst.战阵开场();
    // The elapsed time includes the rebuild of the run-time state.
    summary.Seconds = double(timer.nsecsElapsed()) / 1e9;
    summary.Placed = inst.FSettledParkets.size();
    summary.Waiting = inst.FWaitingParkets.size();
    summary.Evaluation = THITO::Of(inst)->EVTotal;
    return summary;
}

} // namespace pk
