#include "commands.h"

#include "check.h"
#include "convert.h"
#include "evaluate.h"
#include "export.h"

namespace pkcli {

int runXlsDump(const QStringList &args, Io &io);

const std::vector<Command> &commands()
{
    static const std::vector<Command> all = {
        {"xls-dump", "xls-dump FILE", runXlsDump},
        {"check", "check [--account FILE] FILE", runCheck},
        {"convert", "convert [--account FILE] IN OUT", runConvert},
        {"export", "export [--account FILE] TASK OUT.xls", runExport},
        {"evaluate", "evaluate [--account FILE] [--json] TASK", runEvaluate},
    };
    return all;
}

} // namespace pkcli
