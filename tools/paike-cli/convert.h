#pragma once

#include "commands.h"

namespace pkcli {

// paike-cli convert [--account FILE] IN OUT: reads a task and writes it back
// in the format of OUT's extension.
int runConvert(const QStringList &args, Io &io);

} // namespace pkcli
