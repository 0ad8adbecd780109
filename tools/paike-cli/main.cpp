#include "commands.h"
#include "core/fault.h"
#include "model/rules/rules.h"
#include "paike_version.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>
#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace {

void usage(QTextStream &s)
{
    s << "usage: paike-cli --version\n";
    s << "       paike-cli --help\n";
    for (const auto &c : pkcli::commands())
        s << "       paike-cli " << c.usage << "\n";
}

// Results printed to standard output count only once they are there: a
// full disk or a closed pipe behind it fails the command like a file that
// cannot be written. Standard output that is a file is synced as a saved
// file is; a pipe or a terminal cannot be (EINVAL) and needs not.
bool outputWritten(QTextStream &out)
{
    out.flush();
    if (out.status() != QTextStream::Ok || std::fflush(stdout) != 0 || std::ferror(stdout))
        return false;
    int r;
    do
        r = ::fsync(STDOUT_FILENO);
    while (r != 0 && errno == EINTR);
    return r == 0 || errno == EINVAL || errno == EROFS || errno == EBADF;
}

// The exit code once the output is checked: a command that succeeded but
// whose results were lost fails; one that failed keeps its own code.
int finished(int code, QTextStream &out, QTextStream &err)
{
    if (outputWritten(out))
        return code;
    err << "paike-cli: 无法写入标准输出\n";
    err.flush();
    return code == 0 ? 1 : code;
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
        return finished(0, out, err);
    }
    if (args.first() == QLatin1String("--version")) {
        out << "paike-cli " << PAIKE_VERSION_TEXT << "\n";
        return finished(0, out, err);
    }
    for (const auto &c : pkcli::commands()) {
        if (args.first() == QLatin1String(c.name)) {
            pkcli::Io io{out, err};
            int code = 1;
            try {
                code = c.run(args.mid(1), io);
            } catch (const pk::Fault &f) {
                err << "paike-cli: " << f.where() << "\n";
            } catch (const std::exception &e) {
                err << "paike-cli: " << e.what() << "\n";
            }
            return finished(code, out, err);
        }
    }
    err << "paike-cli: unknown command " << args.first() << "\n";
    usage(err);
    return 2;
}
