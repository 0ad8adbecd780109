// paike-account-service: the account service the program signs in to, on
// this machine.
//
//   paike-account-service [--listen 127.0.0.1:PORT] --db FILE [--city TEXT]
//                         [--latest-version V --download-url URL]
//   paike-account-service --db FILE --add-user CODE [--payload FILE]
//
// --add-user reads the password from the first line of standard input; a
// password given after the code is still taken, with a warning, as every
// local user can read the command line.
#include "account_service.h"
#include "account_store.h"
#include "http_server.h"

#include "core/numeric.h"
#include "core/payload_json.h"
#include "core/signin.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>
#include <cstdio>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

// A larger file is refused before it is read, and the read itself stops at this size.
constexpr qint64 kMaxPayloadBytes = 16LL << 20;
constexpr quint16 kDefaultPort = 18731;
// A longer password line fails rather than being cut short.
constexpr std::size_t kMaxPasswordBytes = 4096;

// One stream over stderr for every message, so buffered text keeps its order.
QTextStream &err()
{
    static QTextStream s(stderr);
    return s;
}

// Returns 2, the exit status main gives for bad arguments.
int usage()
{
    err() << "usage: paike-account-service [--listen 127.0.0.1:PORT] --db FILE [--city TEXT]\n"
             "                             [--latest-version V --download-url URL]\n"
             "       paike-account-service --db FILE --add-user CODE [--payload FILE] < PASSWORD-LINE\n";
    err().flush();
    return 2;
}

// "HOST:PORT" or "[V6]:PORT"; loopback only, as the service speaks plain HTTP.
bool parseListen(const QString &text, QHostAddress &address, quint16 &port)
{
    // The last colon, so that colons inside an IPv6 address stay in the host: "[::1]:8080" gives
    // host "[::1]", then "::1"; a colon at the start means an empty host and fails.
    const qsizetype colon = text.lastIndexOf(u':');
    if (colon <= 0)
        return false;
    QString host = text.left(colon);
    if (host.startsWith(u'[') && host.endsWith(u']'))
        host = host.mid(1, host.size() - 2);
    // QHostAddress takes only numeric addresses, so the one name accepted is mapped here.
    if (host == QLatin1String("localhost"))
        host = QStringLiteral("127.0.0.1");
    long long p = 0;
    // Port 0 is accepted; main prints the port actually bound from server.port().
    if (!pk::parseDecimal(text.mid(colon + 1), 0, 65535, p))
        return false;
    address = QHostAddress(host);
    port = quint16(p);
    // An unparsable host gives a null address and fails here as well.
    return !address.isNull() && address.isLoopback();
}

// One line of standard input, without its line end; not echoed when typed.
bool readPasswordLine(QString &password)
{
    // Only a terminal gets a prompt and echo turned off; piped input is read silently.
    bool typed = isatty(STDIN_FILENO) != 0;
    termios saved{};
    // When the settings cannot be read, typed is cleared so that nothing is restored from an
    // unfilled struct.
    if (typed && tcgetattr(STDIN_FILENO, &saved) == 0) {
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        // TCSAFLUSH drops whatever was typed before the prompt.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
        std::fputs("password: ", stderr);
        std::fflush(stderr);
    } else {
        typed = false;
    }
    std::string line;
    bool ok = true;
    for (int ch; (ch = std::getchar()) != EOF && ch != '\n';) {
        // Fails on the byte after the limit; the rest of the line stays unread.
        if (line.size() >= kMaxPasswordBytes) {
            ok = false;
            break;
        }
        line.push_back(char(ch));
    }
    if (typed) {
        // Echo is restored before returning; the newline stands in for the Enter that was not
        // echoed.
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::fputs("\n", stderr);
    }
    // A line ending in CRLF loses its CR as well.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    password = QString::fromStdString(line);
    return ok;
}

// The payload an account signs in with: a UTF-8 JSON object with
// "ClientUser" and "UcBooks"; the shipped sample by default.
bool readPayload(const QString &file, QByteArray &json)
{
    // Empty when no default sample was found and --payload named none.
    if (file.isEmpty()) {
        err() << "paike-account-service: no sample payload found; name one with --payload FILE\n";
        return false;
    }
    QFile f(file);
    // The size is checked before reading; the capped read still bounds a file that grows after the
    // check.
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxPayloadBytes) {
        err() << "paike-account-service: cannot read payload " << file << "\n";
        return false;
    }
    const QByteArray bytes = f.read(kMaxPayloadBytes);
    // Checked as the program will read it, so that a bad payload is found
    // here rather than at every sign-in.
    try {
        pk::readSignInPayloadJson(bytes);
    } catch (const pk::PayloadError &e) {
        err() << "paike-account-service: payload " << file << ": " << e.message() << "\n";
        return false;
    } catch (const std::exception &e) {
        err() << "paike-account-service: payload " << file << ": " << e.what() << "\n";
        return false;
    }
    // Stored in compact form, re-serialised from the parsed document.
    json = QJsonDocument::fromJson(bytes).toJson(QJsonDocument::Compact);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Drops the program name.
    const QStringList args = app.arguments().mid(1);

    // payloadFile starts as the shipped sample's path; --payload replaces it.
    QString db, listen, city, latest, download, payloadFile = pk::defaultSignInPayloadPath();
    QString addCode, addPassword;
    bool adding = false;
    bool passwordInArguments = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        // Takes the next argument as the option's value; false when the option comes last, which
        // ends in usage().
        const auto value = [&](QString &out) {
            if (i + 1 >= args.size())
                return false;
            out = args[++i];
            return true;
        };
        bool ok = true;
        if (a == QLatin1String("--db"))
            ok = value(db);
        else if (a == QLatin1String("--listen"))
            ok = value(listen);
        else if (a == QLatin1String("--city"))
            ok = value(city);
        else if (a == QLatin1String("--latest-version"))
            ok = value(latest);
        else if (a == QLatin1String("--download-url"))
            ok = value(download);
        else if (a == QLatin1String("--payload"))
            ok = value(payloadFile);
        else if (a == QLatin1String("--add-user")) {
            adding = true;
            ok = value(addCode);
            // A password is taken only when the next argument does not start with "--":
            // "--add-user u1 secret" takes it, "--add-user u1 --db x" does not.
            if (ok && i + 1 < args.size() && !args[i + 1].startsWith(QLatin1String("--"))) {
                passwordInArguments = true;
                ok = value(addPassword);
            }
        } else
            ok = false;
        if (!ok)
            return usage();
    }
    // --db is needed in both modes.
    if (db.isEmpty())
        return usage();

    try {
        // A StoreError from opening or using the store is caught below and exits with 1.
        pk::account::AccountStore store(db);
        if (adding) {
            if (addCode.isEmpty())
                return usage();
            if (passwordInArguments) {
                err() << "paike-account-service: warning: a password on the command line is visible to every "
                         "user of this machine; give it on standard input instead\n";
                err().flush();
            } else if (!readPasswordLine(addPassword)) {
                err() << "paike-account-service: the password line is too long\n";
                return 2;
            }
            // An empty line, or end of input, gives an empty password and is refused.
            if (addPassword.isEmpty()) {
                err() << "paike-account-service: no password given\n";
                return 2;
            }
            QByteArray json;
            if (!readPayload(payloadFile, json))
                return 1;
            // An existing account keeps its code and gets the new password and payload.
            store.setUser(addCode, addPassword, json);
            return 0;
        }

        QHostAddress address(QHostAddress::LocalHost);
        quint16 port = kDefaultPort;
        if (!listen.isEmpty() && !parseListen(listen, address, port)) {
            err() << "paike-account-service: --listen takes a loopback address and a port\n";
            return 2;
        }
        pk::account::AccountService::Options options;
        if (!city.isEmpty())
            options.city = city;
        options.latestVersion = latest;
        options.downloadUrl = download;
        // The server calls the service and the service uses the store; all three live in this
        // frame until app.exec() returns.
        pk::account::AccountService service(store, options);
        pk::account::HttpServer server([&service](const pk::account::HttpRequest &r) { return service.handle(r); },
                                       pk::account::HttpServer::Limits{});
        if (!server.listen(address, port)) {
            err() << "paike-account-service: cannot listen: " << server.errorString() << "\n";
            return 1;
        }
        // IPv6 in brackets, the form parseListen accepts.
        const QString host = address.protocol() == QAbstractSocket::IPv6Protocol
            ? u'[' + address.toString() + u']'
            : address.toString();
        std::printf("listening on %s:%u\n", qPrintable(host), unsigned(server.port()));
        // Flushed at once, as stdout to a pipe is block-buffered and the line would otherwise
        // appear only at exit.
        std::fflush(stdout);
        return app.exec();
    } catch (const pk::account::StoreError &e) {
        err() << "paike-account-service: " << e.text() << "\n";
        return 1;
    }
}
