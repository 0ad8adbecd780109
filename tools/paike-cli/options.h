#pragma once

#include "commands.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <initializer_list>

namespace pk {
class TInst;
}

namespace pkcli {

// One option a subcommand knows: a flag ("--json") or a name with a value
// ("--seed N").
struct KnownOption {
    const char *name;
    bool takesValue;
};

// The arguments of one subcommand: its options, in any place among the
// positional arguments. Every subcommand that reads a task also knows
// "--account FILE".
class Options {
public:
    // False on an option the command does not know or one without its value.
    bool read(const QStringList &args, std::initializer_list<KnownOption> known);

    bool has(const QString &name) const { return m_values.contains(name); }
    QString value(const QString &name, const QString &fallback = QString()) const
    {
        return m_values.value(name, fallback);
    }
    // The sign-in payload file: --account, or the sample that ships with
    // the program.
    QString account() const;

    QStringList positional;

private:
    QHash<QString, QString> m_values;
};

// Prints the command's usage line (as `paike-cli --help` shows it) to
// stderr; answers the exit code of a malformed call, 2.
int usageError(Io &io, const char *command);

// Refuses an output file that is the sign-in record, however it is spelt
// (links, hard links, a bind mount): the record would be lost and the next
// command could not sign in. Prints "<what>就是登录数据文件：<out>" and the
// usage line; answers 2, or 0 when out is another file.
int refuseOutAsAccount(const Options &o, const QString &out, const char *what, Io &io, const char *command);

// What a task that fails validation prints; answers its exit code, 3.
int validationFailed(Io &io, const QString &text);

// Builds the task's run-time state as opening it does; false after printing
// the validation's message.
bool buildRunTimeState(pk::TInst &inst, Io &io);

} // namespace pkcli
