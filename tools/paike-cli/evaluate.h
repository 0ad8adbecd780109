#pragma once

#include "commands.h"

namespace pkcli {

// evaluate [--account FILE] [--json] TASK: validates the task as check does
// (exit 3 on a refusal), builds its run-time state from the stored
// placements and prints the rule inspection: the timetable's total, then
// every visible rule with its verdict and the items that break it.
int runEvaluate(const QStringList &args, Io &io);

} // namespace pkcli
