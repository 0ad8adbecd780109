/*
 * Holds the table of subcommands that main dispatches on and that the usage text and usageError
 * print from; each entry pairs a name, its usage line and the function that runs it.
 */
#include "commands.h"

#include "check.h"
#include "convert.h"
#include "evaluate.h"
#include "export.h"
#include "schedule.h"

namespace pkcli {

int runXlsDump(const QStringList &args, Io &io);

const std::vector<Command> &commands()
{
    // A function-local static is built on the first call and shared by every later caller, so the
    // returned reference stays valid.
    static const std::vector<Command> all = {
        {"xls-dump", "xls-dump FILE", runXlsDump},
        {"check", "check [--account FILE] FILE", runCheck},
        {"convert", "convert [--account FILE] IN OUT  (.json, .pk, .jsz or .pks)", runConvert},
        {"export", "export [--account FILE] TASK OUT.xls", runExport},
        {"evaluate", "evaluate [--account FILE] [--json] TASK", runEvaluate},
        {"schedule", "schedule [--account FILE] [--seed N] [--scope all|remaining] [--report FILE] [--assert] IN OUT",
         runSchedule},
    };
    return all;
}

} // namespace pkcli
