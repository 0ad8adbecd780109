#include "commands.h"
#include "core/fault.h"
#include "core/save_file.h"
#include "model/rules/rules.h"
#include "paike_version.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>
#include <cstdio>
#include <fcntl.h>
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
// file is; a pipe or a terminal cannot be and needs not, and a closed one
// took nothing (a write to it would have failed above).
bool outputWritten(QTextStream &out)
{
    out.flush();
    if (out.status() != QTextStream::Ok || std::fflush(stdout) != 0 || std::ferror(stdout))
        return false;
    return pk::syncedToDisk(::fcntl(STDOUT_FILENO, F_GETFD) == -1 ? -1 : STDOUT_FILENO);
}

// The length of the UTF-8 sequence at s[i], or 0 where the bytes are not one
// (a stray or missing continuation byte, an overlong form, a surrogate, past
// U+10FFFF).
int utf8Length(const QByteArray &s, qsizetype i)
{
    const auto at = [&](qsizetype k) { return k < s.size() ? uchar(s.at(k)) : 0; };
    const uchar c = at(i);
    int n;
    uint lo = 0x80, hi = 0xBF;
    if (c < 0x80)
        return 1;
    if (c >= 0xC2 && c <= 0xDF)
        n = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0)
            lo = 0xA0;
        if (c == 0xED)
            hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0)
            lo = 0x90;
        if (c == 0xF4)
            hi = 0x8F;
    } else
        return 0;
    for (int k = 1; k < n; ++k) {
        const uchar d = at(i + k);
        if (d < (k == 1 ? lo : 0x80) || d > (k == 1 ? hi : 0xBF))
            return 0;
    }
    return n;
}

// An argument shown as it was given: its UTF-8 as text, each other byte as
// \xNN, so that the user can find the name the message means.
QString shownBytes(const QByteArray &s, bool &valid)
{
    QString shown;
    valid = true;
    for (qsizetype i = 0; i < s.size();) {
        if (const int n = utf8Length(s, i)) {
            shown += QString::fromUtf8(s.constData() + i, n);
            i += n;
        } else {
            shown += QStringLiteral("\\x") + QString::number(uchar(s.at(i)), 16).rightJustified(2, u'0').toUpper();
            valid = false;
            ++i;
        }
    }
    return shown;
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
    // Qt turns each byte that is not UTF-8 into U+FFFD: two names would
    // write one file, and no file under the name given. The raw bytes tell.
    for (int i = 1; i < argc; ++i) {
        bool valid;
        const QString shown = shownBytes(QByteArray(argv[i]), valid);
        if (!valid) {
            err << "paike-cli: 文件名不是 UTF-8 编码：" << shown << "\n";
            return 2;
        }
    }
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
