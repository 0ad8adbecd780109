#pragma once

#include "commands.h"

namespace pkcli {

// paike-cli export [--account FILE] TASK OUT.xls: writes the task's timetable
// workbook as the program's export does, for the account's brand and settings.
int runExport(const QStringList &args, Io &io);

} // namespace pkcli
