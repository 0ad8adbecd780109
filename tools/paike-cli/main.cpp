#include "commands.h"
#include "core/fault.h"
#include "model/rules/rules.h"
#include "paike_version.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>
#include <cstdio>

namespace {

void usage(QTextStream &s)
{
    s << "usage: paike-cli --version\n";
    s << "       paike-cli --help\n";
    for (const auto &c : pkcli::commands())
        s << "       paike-cli " << c.usage << "\n";
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    pk::InitRules();
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments().mid(1);

    if (args.isEmpty()) {
        usage(err);
        return 2;
    }
    if (args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")) {
        usage(out);
        return 0;
    }
    if (args.first() == QLatin1String("--version")) {
        out << "paike-cli " << PAIKE_VERSION_TEXT << "\n";
        return 0;
    }
    for (const auto &c : pkcli::commands()) {
        if (args.first() == QLatin1String(c.name)) {
            pkcli::Io io{out, err};
            try {
                return c.run(args.mid(1), io);
            } catch (const pk::Fault &f) {
                err << "paike-cli: " << f.where() << "\n";
                return 1;
            } catch (const std::exception &e) {
                err << "paike-cli: " << e.what() << "\n";
                return 1;
            }
        }
    }
    err << "paike-cli: unknown command " << args.first() << "\n";
    usage(err);
    return 2;
}
