#pragma once
#include "engine/above_model.h"

// The one way into the automatic run, for the main window, paike-cli and
// the tests: validate and build the run-time state when it is not built,
// take off the placed lessons that are to be scheduled anew, run the
// scheduler, build the run-time state again from the timetable as it now
// stands (joint pieces split after the run leave the evaluation behind) and
// read the evaluation.

#include "core/evaluation.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace pk {

class TInst;
class TParket;
class TProgressSink;

// The passes an automatic run the user starts makes at most.
inline constexpr int kSOWPassLimit = 30;

// The seed of a run that is not given one, from the clock. 53 bits: a seed
// that reports carry as a number stays exact.
std::uint64_t ClockSeed();

enum class TScheduleScope {
    // Every lesson of the task.
    All,
    // The waiting lessons only; every placed one keeps its place.
    Remaining,
    // The lessons of TScheduleRequest::Called.
    Called,
};

struct TScheduleRequest {
    TScheduleScope Scope = TScheduleScope::All;
    QList<TParket *> Called;
    // The placed, unlocked lessons among those called are taken off first.
    bool TakeOffFirst = true;
    // Positions held by lessons that were not called may be used.
    bool 允许触动消极课子 = true;
    // From the clock (ClockSeed) when not given.
    std::optional<std::uint64_t> Seed;
    // The passes run at most; -1: until a pass makes no move.
    int PassLimit = kSOWPassLimit;
    // Installed for the run; otherwise the process-wide one.
    TProgressSink *Progress = nullptr;
    // The assertion mode (tree_check.h); PAIKE_ASSERT=1 switches it on too.
    bool Assert = false;

    // What 全体自动排课 / paike-cli schedule --scope all does: every lesson,
    // the unlocked placed ones taken off first.
    static TScheduleRequest AllLessons();
    // What 编排剩余课 / --scope remaining does.
    static TScheduleRequest RemainingLessons();
};

struct TScheduleSummary {
    // False when the task failed validation: nothing ran, the message is in
    // ValidationText and the run-time state is not built.
    bool Validated = true;
    QString ValidationText;
    qsizetype Placed = 0;
    qsizetype Waiting = 0;
    int Moves = 0;
    int Passes = 0;
    TEVGeneral Evaluation;
    double Seconds = 0;
    std::uint64_t Seed = 0;
    // Moves compared with a rebuilt tree in the assertion mode.
    int CheckedMoves = 0;
};

// Runs the request on the task; the run-time state is built when this
// returns (unless validation failed). What the scheduler throws (an internal
// fault, TAssertionFailure) passes on, the run-time state built again from
// the timetable as it stands.
TScheduleSummary SOWSchedule(TInst &inst, const TScheduleRequest &request);

} // namespace pk
