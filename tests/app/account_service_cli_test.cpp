// The account service's command line, which scripts and tests rely on.
#include "app/soap_client.h"
#include "core/signin.h"
#include "local_service.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

// The outcome of one run of the service program; the defaults, -1 and no text, stand for a run
// that timed out or did not exit normally.
struct Finished {
    int exitCode = -1;
    QByteArray stderrText;
};

// Starts the built service binary, feeds the input on standard input, then waits up to 30 s; a
// hung process is killed and yields -1, so a test expecting 0 or 2 fails instead of hanging.
Finished runService(const QStringList &args, const QByteArray &input = {})
{
    QProcess p;
    p.start(QStringLiteral(PAIKE_ACCOUNT_SERVICE), args);
    p.write(input);
    // Closing standard input is what lets the "no line end" and "empty input" cases reach end of
    // input instead of waiting for more.
    p.closeWriteChannel();
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished(5000);
        return {};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardError()};
}

// The password of a new account comes from standard input, where no other
// user can see it; the old form on the command line still works but warns.
TEST(AccountServiceCommandLine, AddUserReadsThePasswordFromStandardInput)
{
    LocalService service;
    ASSERT_NE(service.port(), 0);
    const QString db = service.db();
    // Each case is one --add-user run: args[3] is the user code, and a non-null password must sign
    // in afterwards; a case expecting exit code 2 stores nothing.
    const struct {
        const char *name;
        QStringList args;
        QByteArray input;
        int exitCode;
        bool warns;
        const char *password; // that signs in afterwards
    } cases[] = {
        {"one line", {"--db", db, "--add-user", "a"}, "密码 with spaces\n", 0, false, "密码 with spaces"},
        {"CR LF line end", {"--db", db, "--add-user", "b"}, "pw-b\r\nignored\n", 0, false, "pw-b"},
        {"no line end", {"--db", db, "--add-user", "c", "--payload", pk::defaultSignInPayloadPath()}, "pw-c", 0,
         false, "pw-c"},
        {"on the command line", {"--db", db, "--add-user", "d", "pw-d"}, "", 0, true, "pw-d"},
        {"empty input", {"--db", db, "--add-user", "e"}, "", 2, false, nullptr},
        {"empty line", {"--db", db, "--add-user", "e"}, "\nsecond line\n", 2, false, nullptr},
        {"line too long", {"--db", db, "--add-user", "e"}, QByteArray(5000, 'x') + "\n", 2, false, nullptr},
    };
    // A single client against the running service, with a 20000 timeout, is reused for every case.
    pk::ISr sr(pk::ServiceConfig{service.baseAddress(), 20000});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Finished run = runService(c.args, c.input);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.stderrText.toStdString();
        EXPECT_EQ(run.stderrText.contains("warning"), c.warns) << run.stderrText.toStdString();
        // Only the cases that were accepted try to sign in, with the password as read up to the
        // first line end.
        if (c.password) {
            QString notice;
            EXPECT_TRUE(sr.Login(QString(), c.args[3], QString::fromUtf8(c.password), QStringLiteral("x"), notice)
                            .has_value());
        }
    }
    QString notice;
    // Every refused case used the code "e", so no account "e" may exist after them.
    EXPECT_FALSE(sr.Login(QString(), QStringLiteral("e"), QString(), QStringLiteral("x"), notice).has_value());
}

TEST(AccountServiceCommandLine, AddUserRefusesAPayloadTheProgramCannotRead)
{
    LocalService service;
    // A payload the program cannot read, whether valid JSON or not, makes addUser fail, while the
    // default payload succeeds.
    EXPECT_FALSE(service.addUser(QStringLiteral("x"), QStringLiteral("y"), "{\"ClientUser\":{},\"UcBooks\":[]}"));
    EXPECT_FALSE(service.addUser(QStringLiteral("x"), QStringLiteral("y"), "not json"));
    EXPECT_TRUE(service.addUser(QStringLiteral("x"), QStringLiteral("y")));
}

// Resetting a password with --add-user while the service runs takes effect
// at once: the old password no longer signs in or calls.
TEST(AccountServiceCommandLine, AddUserReplacesThePasswordOfARunningService)
{
    LocalService service;
    ASSERT_NE(service.port(), 0);
    ASSERT_TRUE(service.addUser(QStringLiteral("u"), QStringLiteral("old")));
    pk::ISr sr(pk::ServiceConfig{service.baseAddress(), 20000});
    const QString client = QStringLiteral("127.0.0.1");
    EXPECT_NO_THROW(sr.QueryInstInfos(QStringLiteral("u"), QStringLiteral("old"), client));

    // The service is already running when the password is replaced, so this checks that it does
    // not keep answering for the old one.
    ASSERT_TRUE(service.addUser(QStringLiteral("u"), QStringLiteral("new")));
    // The old password is refused both by calls, which throw ServiceError, and by Login, which
    // returns no value.
    EXPECT_THROW(sr.QueryInstInfos(QStringLiteral("u"), QStringLiteral("old"), client), pk::ServiceError);
    QString notice;
    EXPECT_FALSE(sr.Login(QString(), QStringLiteral("u"), QStringLiteral("old"), client, notice).has_value());
    EXPECT_NO_THROW(sr.QueryInstInfos(QStringLiteral("u"), QStringLiteral("new"), client));
}

TEST(AccountServiceCommandLine, ListensOnLoopbackOnlyAndRefusesBadArguments)
{
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("a.db"));
    const struct {
        const char *name;
        QStringList args;
    } cases[] = {
        {"any address", {"--db", db, "--listen", "0.0.0.0:0"}},
        {"outside address", {"--db", db, "--listen", "192.0.2.1:8080"}},
        {"no port", {"--db", db, "--listen", "127.0.0.1"}},
        {"port out of range", {"--db", db, "--listen", "127.0.0.1:70000"}},
        {"no database", {"--listen", "127.0.0.1:0"}},
        {"unknown option", {"--db", db, "--verbose"}},
        {"add-user without code", {"--db", db, "--add-user"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Every bad argument set, including listen addresses other than loopback, must end with
        // exit code 2.
        EXPECT_EQ(runService(c.args).exitCode, 2);
    }
}

} // namespace
