/*
 * Parses a subcommand's arguments and holds the helpers that all subcommands share for their exit
 * codes: 2 for a malformed call and 3 for a task that fails validation.
 */
#include "options.h"

#include "core/errors.h"
#include "core/save_file.h"
#include "core/signin.h"
#include "model/inst.h"

namespace pkcli {

bool Options::read(const QStringList &args, std::initializer_list<KnownOption> known)
{
    positional.clear();
    m_values.clear();
    // An argument starting with -- is always taken as an option, so a positional name cannot start
    // with --; a lone - stays positional.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (!a.startsWith(QLatin1String("--"))) {
            positional.append(a);
            continue;
        }
        const KnownOption *option = nullptr;
        // Searches the known list in order; a repeated option replaces its earlier value, since
        // QHash::insert overwrites.
        for (const KnownOption &s : known)
            if (a == QLatin1String(s.name))
                option = &s;
        if (!option)
            return false;
        if (!option->takesValue) {
            m_values.insert(a, QString());
        } else if (i + 1 < args.size()) {
            m_values.insert(a, args.at(++i));
        } else {
            return false;
        }
    }
    return true;
}

// An empty path here is what withAccount reports as a missing sign-in file.
QString Options::account() const { return value(QStringLiteral("--account"), pk::defaultSignInPayloadPath()); }

int usageError(Io &io, const char *command)
{
    // Prints the usage line of each entry with this name; an unknown name prints nothing yet still
    // answers 2.
    for (const Command &c : commands())
        if (qstrcmp(c.name, command) == 0)
            io.err << "usage: paike-cli " << c.usage << "\n";
    return 2;
}

int refuseOutAsAccount(const Options &o, const QString &out, const char *what, Io &io, const char *command)
{
    if (!pk::sameSaveTarget(out, o.account()))
        return 0;
    io.err << "paike-cli: " << QString::fromUtf8(what) << "就是登录数据文件：" << out << "\n";
    return usageError(io, command);
}

int validationFailed(Io &io, const QString &text)
{
    io.out << "validation: failed\n" << pk::TInst::CheckBefore战阵开场Caption() << "\n" << text << "\n";
    return 3;
}

bool buildRunTimeState(pk::TInst &inst, Io &io)
{
    pk::TError2 err;
    // On a refusal err holds the reason, printed after the validation caption.
    if (inst.Try战阵开场(err))
        return true;
    validationFailed(io, err.Text());
    return false;
}

} // namespace pkcli
