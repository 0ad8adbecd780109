#pragma once

#include <QStringList>
#include <QTextStream>
#include <functional>
#include <vector>

namespace pkcli {

struct Io {
    QTextStream &out;
    QTextStream &err;
};

// A subcommand gets its own arguments (without the command name) and
// answers the process exit code.
struct Command {
    const char *name;
    const char *usage;
    std::function<int(const QStringList &args, Io &io)> run;
};

const std::vector<Command> &commands();

} // namespace pkcli
