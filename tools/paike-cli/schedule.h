#pragma once

#include "commands.h"

namespace pkcli {

// schedule [--account FILE] [--seed N] [--scope all|remaining] [--report FILE]
// [--assert] IN OUT: what the main window's 自动排课 (all: unlocked placed lessons are
// taken off first, then every lesson is scheduled) or 编排剩余课 (remaining:
// only the waiting lessons, every placed one keeps its place) does, without a
// window. Validates as check does (exit 3), runs the scheduler, builds the
// run-time state again and writes OUT only when all of it succeeded. The same
// input and seed give the same OUT, byte for byte.
//
// --assert (or PAIKE_ASSERT=1 in the environment): after every move the run
// executes, the kept evaluation tree is compared with one rebuilt from the
// timetable; the first difference stops the run with "assert: failed" and a
// line naming the move, the tree node and the rule (exit 1, OUT not
// written). A run with no difference ends with "assert: ok, N moves checked".
int runSchedule(const QStringList &args, Io &io);

} // namespace pkcli
