// The account service against password guessing: failures cost the same for
// every user code, slow down the guesser and not the others, and are logged
// with the address the call came from.
#include "local_service.h"
#include "raw_http.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>
#include <algorithm>
#include <vector>

namespace {

using rawhttp::Connection;
using rawhttp::login;
using rawhttp::signedIn;
using rawhttp::waitUntil;

const QString kClient = QStringLiteral("127.0.0.1 本机");

class Guard : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(m_service.port(), 0);
        ASSERT_TRUE(m_service.addUser(QStringLiteral("a"), QStringLiteral("pa")));
        ASSERT_TRUE(m_service.addUser(QStringLiteral("b"), QStringLiteral("pb")));
    }

    // A sign-in from the address, waited for to its end.
    std::unique_ptr<Connection> signIn(const QString &from, const QString &user, const QString &password,
                                       const QString &client = kClient)
    {
        auto c = std::make_unique<Connection>(m_service.port(), from);
        c->send(rawhttp::soapPost(login(user, password, client)));
        EXPECT_TRUE(waitUntil([&] { return c->finished(); }, 30000));
        return c;
    }

    std::unique_ptr<Connection> startSignIn(const QString &from, const QString &user, const QString &password)
    {
        auto c = std::make_unique<Connection>(m_service.port(), from);
        c->send(rawhttp::soapPost(login(user, password, kClient)));
        return c;
    }

    LocalService m_service;
};

// Wrong passwords for one user code from one address: that code's checks are
// held back, also for its owner calling from elsewhere, while another account
// signs in at once. The held calls are answered in the end, the owner's
// right password accepted.
TEST_F(Guard, FailuresForOneUserCodeDelayThatCodeAndNoOtherCaller)
{
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(signedIn(*signIn(QStringLiteral("127.0.0.2"), QStringLiteral("a"), QStringLiteral("wrong"))));
    const auto guesser = startSignIn(QStringLiteral("127.0.0.2"), QStringLiteral("a"), QStringLiteral("wrong"));
    const auto owner = startSignIn(QStringLiteral("127.0.0.3"), QStringLiteral("a"), QStringLiteral("pa"));
    const auto other = startSignIn(QStringLiteral("127.0.0.4"), QStringLiteral("b"), QStringLiteral("pb"));

    ASSERT_TRUE(waitUntil([&] { return other->finished(); }, 30000));
    EXPECT_TRUE(signedIn(*other));
    EXPECT_FALSE(guesser->finished());
    EXPECT_FALSE(owner->finished());

    ASSERT_TRUE(waitUntil([&] { return guesser->finished() && owner->finished(); }, 60000));
    EXPECT_FALSE(signedIn(*guesser));
    EXPECT_TRUE(signedIn(*owner));
}

// Wrong guesses at many user codes from one address: that address is held
// back, another is not.
TEST_F(Guard, FailuresFromOneAddressDelayThatAddressAndNoOther)
{
    for (int i = 0; i < 12; ++i)
        EXPECT_FALSE(signedIn(*signIn(QStringLiteral("127.0.0.5"), QStringLiteral("nobody%1").arg(i),
                                      QStringLiteral("x"))));
    const auto guesser = startSignIn(QStringLiteral("127.0.0.5"), QStringLiteral("nobody-next"), QStringLiteral("x"));
    const auto other = startSignIn(QStringLiteral("127.0.0.6"), QStringLiteral("b"), QStringLiteral("pb"));

    ASSERT_TRUE(waitUntil([&] { return other->finished(); }, 30000));
    EXPECT_TRUE(signedIn(*other));
    EXPECT_FALSE(guesser->finished());
    ASSERT_TRUE(waitUntil([&] { return guesser->finished(); }, 60000));
    EXPECT_FALSE(signedIn(*guesser));
}

double median(std::vector<qint64> v)
{
    std::sort(v.begin(), v.end());
    return double(v[v.size() / 2]);
}

// A wrong password for an existing account and any password for a user code
// that does not exist take the same time, so timing does not tell which
// codes exist. Each try comes from its own address and a right sign-in
// clears the account's failures, so that no delay enters the figures.
TEST_F(Guard, UnknownAndKnownUserCodesFailInTheSameTime)
{
    std::vector<qint64> known, unknown;
    const auto timed = [&](const QString &from, const QString &user, const QString &password) {
        Connection c(m_service.port(), from);
        EXPECT_TRUE(waitUntil([&] { return c.connected(); }, 10000));
        QElapsedTimer t;
        t.start();
        c.send(rawhttp::soapPost(login(user, password, kClient)));
        EXPECT_TRUE(waitUntil([&] { return c.finished(); }, 30000));
        EXPECT_FALSE(signedIn(c));
        return t.nsecsElapsed();
    };
    for (int i = 1; i <= 7; ++i) {
        known.push_back(timed(QStringLiteral("127.0.1.%1").arg(i), QStringLiteral("a"), QStringLiteral("wrong")));
        unknown.push_back(timed(QStringLiteral("127.0.2.%1").arg(i), QStringLiteral("nobody%1").arg(i),
                                QStringLiteral("wrong")));
        EXPECT_TRUE(signedIn(*signIn(QStringLiteral("127.0.3.%1").arg(i), QStringLiteral("a"), QStringLiteral("pa"))));
    }
    const double k = median(known);
    const double u = median(unknown);
    EXPECT_LT(std::max(k, u) / std::min(k, u), 2.0) << "known " << k / 1e6 << " ms, unknown " << u / 1e6 << " ms";
}

struct Event {
    QString kind, user, client, peer;
    bool operator==(const Event &) const = default;
};

std::vector<Event> events(const QString &db)
{
    std::vector<Event> out;
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        d.setDatabaseName(db);
        if (d.open()) {
            QSqlQuery q(QStringLiteral("SELECT kind, user_code, client, peer FROM events ORDER BY id"), d);
            while (q.next())
                out.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                               q.value(3).toString()});
        }
    }
    QSqlDatabase::removeDatabase(name);
    return out;
}

// Sign-ins, failed and accepted, are logged with the connection's own address
// beside the text the caller says about itself; a caller's long texts are
// cut before they are stored.
TEST_F(Guard, SignInsAreLoggedWithTheConnectionsAddress)
{
    const QString claimed = QStringLiteral("203.0.113.9 北京");
    const QString longCode(1000, u'z');
    signIn(QStringLiteral("127.0.0.7"), QStringLiteral("a"), QStringLiteral("wrong"), claimed);
    signIn(QStringLiteral("127.0.0.7"), QStringLiteral("a"), QStringLiteral("pa"), claimed);
    signIn(QStringLiteral("127.0.0.8"), longCode, QStringLiteral("x"), QString(1000, u'c'));
    const std::vector<Event> want = {
        {QStringLiteral("login-failed"), QStringLiteral("a"), claimed, QStringLiteral("127.0.0.7")},
        {QStringLiteral("login"), QStringLiteral("a"), claimed, QStringLiteral("127.0.0.7")},
        {QStringLiteral("login-failed"), longCode.left(200), QString(200, u'c'), QStringLiteral("127.0.0.8")},
    };
    EXPECT_TRUE(events(m_service.db()) == want);
}

// A database written before the address was logged gains the column.
TEST(GuardLog, ADatabaseWithTheOlderLogIsUpgraded)
{
    LocalService service({}, [](const QString &db) {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("old-log"));
        d.setDatabaseName(db);
        ASSERT_TRUE(d.open());
        QSqlQuery q(d);
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE events (id INTEGER PRIMARY KEY, at INTEGER NOT NULL, "
                                          "user_code TEXT, client TEXT, kind TEXT NOT NULL, operation TEXT, "
                                          "note TEXT)")));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO events (at, user_code, client, kind) "
                                          "VALUES (1, 'a', 'old', 'login')")));
        q.finish();
        d.close();
    });
    QSqlDatabase::removeDatabase(QStringLiteral("old-log"));
    ASSERT_NE(service.port(), 0);
    ASSERT_TRUE(service.addUser(QStringLiteral("a"), QStringLiteral("pa")));
    Connection c(service.port(), QStringLiteral("127.0.0.9"));
    c.send(rawhttp::soapPost(login(QStringLiteral("a"), QStringLiteral("pa"), kClient)));
    ASSERT_TRUE(waitUntil([&] { return c.finished(); }, 30000));
    EXPECT_TRUE(signedIn(c));
    const std::vector<Event> want = {
        {QStringLiteral("login"), QStringLiteral("a"), QStringLiteral("old"), QString()},
        {QStringLiteral("login"), QStringLiteral("a"), kClient, QStringLiteral("127.0.0.9")},
    };
    EXPECT_TRUE(events(service.db()) == want);
}

} // namespace
