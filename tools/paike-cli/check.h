#pragma once

#include "commands.h"

namespace pkcli {

// paike-cli check [--account FILE] FILE: reads a task and prints a summary.
int runCheck(const QStringList &args, Io &io);

} // namespace pkcli
