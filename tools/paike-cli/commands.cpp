#include "commands.h"

namespace pkcli {

int runXlsDump(const QStringList &args, Io &io);

const std::vector<Command> &commands()
{
    static const std::vector<Command> all = {
        {"xls-dump", "xls-dump FILE", runXlsDump},
    };
    return all;
}

} // namespace pkcli
