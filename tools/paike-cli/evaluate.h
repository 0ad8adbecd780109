#pragma once

#include "commands.h"

#include <QJsonObject>

namespace pk {
class TInst;
}

namespace pkcli {

// evaluate [--account FILE] [--json] TASK: validates the task as check does
// (exit 3 on a refusal), builds its run-time state from the stored
// placements and prints the rule inspection: the timetable's total, then
// every visible rule with its verdict and the items that break it.
int runEvaluate(const QStringList &args, Io &io);

// The rule inspection of a task whose run-time state is built, as
// `evaluate --json` prints it: {"ev", "placed", "waiting", "rules"}.
QJsonObject evaluationObject(const pk::TInst &inst);

} // namespace pkcli
