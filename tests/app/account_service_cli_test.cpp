// The account service's command line, which scripts and tests rely on.
#include "app/soap_client.h"
#include "local_service.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

int runService(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(PAIKE_ACCOUNT_SERVICE), args);
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished(5000);
        return -1;
    }
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

TEST(AccountServiceCommandLine, AddUserRefusesAPayloadTheProgramCannotRead)
{
    LocalService service;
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

    ASSERT_TRUE(service.addUser(QStringLiteral("u"), QStringLiteral("new")));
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
        {"add-user without password", {"--db", db, "--add-user", "x"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(runService(c.args), 2);
    }
}

} // namespace
