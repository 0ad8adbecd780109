// The account service against password guessing: failures cost the same for
// every user code, slow down the guesser and not the others, and are logged
// with the address the call came from.
#include "account_service.h"
#include "account_store.h"
#include "local_service.h"
#include "raw_http.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>
#include <algorithm>
#include <vector>

namespace {

using pk::account::AccountService;
using pk::account::AccountStore;
using pk::account::HttpRequest;
using pk::account::HttpResponse;
namespace soap = pk::soap;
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

// The service in-process on a clock the test moves: the back-off's waits
// pass at once.
class GuardOnAClock : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QFile payload(QStringLiteral(PAIKE_SOURCE_DIR "/data/signin-payload.json"));
        ASSERT_TRUE(payload.open(QIODevice::ReadOnly));
        const QByteArray json = payload.readAll();
        m_store = std::make_unique<AccountStore>(m_dir.filePath(QStringLiteral("accounts.db")));
        m_store->setUser(QStringLiteral("a"), QStringLiteral("pa"), json);
        m_store->setUser(QStringLiteral("b"), QStringLiteral("pb"), json);
        AccountService::Options options;
        options.clock = [this] { return m_nowMs; };
        m_service = std::make_unique<AccountService>(*m_store, options);
    }

    // One try at a sign-in: held (retryInMs > 0) or answered.
    HttpResponse attempt(const QString &from, const QString &user, const QString &password)
    {
        const soap::Body body = soap::encode(login(user, password, kClient));
        HttpRequest r;
        r.method = "POST";
        r.target = soap::kEndpointPath;
        r.headers.insert("content-type", body.contentType);
        r.headers.insert("soapaction", soap::soapAction(QStringLiteral("Login")));
        r.body = body.bytes;
        r.peer = QHostAddress(from);
        return m_service->handle(r);
    }

    // A sign-in as the server makes it: tried again whenever its hold is
    // over. Answers whether it was accepted; heldMs is how long it waited.
    bool signIn(const QString &from, const QString &user, const QString &password, qint64 *heldMs = nullptr)
    {
        HttpResponse r = attempt(from, user, password);
        qint64 held = 0;
        for (int i = 0; r.retryInMs > 0 && i < 100; ++i) {
            held += r.retryInMs;
            m_nowMs += r.retryInMs;
            r = attempt(from, user, password);
        }
        if (heldMs)
            *heldMs = held;
        return accepted(r);
    }

    static bool accepted(const HttpResponse &r)
    {
        if (r.retryInMs > 0 || r.status != 200)
            return false;
        const soap::Decoded d = soap::decode(r.contentType, r.body);
        const soap::Value *v = d.message ? d.message->find(QStringLiteral("return")) : nullptr;
        return v && v->attachment.has_value();
    }

    QTemporaryDir m_dir;
    std::unique_ptr<AccountStore> m_store;
    std::unique_ptr<AccountService> m_service;
    qint64 m_nowMs = 0;
};

// Wrong passwords for one user code from one address: after three free
// failures that code's checks are held, 1 s and doubling with each further
// failure, also for its owner calling from elsewhere, while another account
// signs in at once. The held calls are answered in the end, the owner's
// right password accepted.
TEST_F(GuardOnAClock, FailuresForOneUserCodeDelayThatCodeAndNoOtherCaller)
{
    const std::vector<qint64> holds = {0, 0, 0, 0, 1000};
    for (qint64 want : holds) {
        qint64 held = -1;
        EXPECT_FALSE(signIn(QStringLiteral("127.0.0.2"), QStringLiteral("a"), QStringLiteral("wrong"), &held));
        EXPECT_EQ(held, want);
    }
    const HttpResponse guesser = attempt(QStringLiteral("127.0.0.2"), QStringLiteral("a"), QStringLiteral("wrong"));
    const HttpResponse owner = attempt(QStringLiteral("127.0.0.3"), QStringLiteral("a"), QStringLiteral("pa"));
    EXPECT_EQ(guesser.retryInMs, 2000);
    EXPECT_EQ(owner.retryInMs, 2000);
    qint64 held = -1;
    EXPECT_TRUE(signIn(QStringLiteral("127.0.0.4"), QStringLiteral("b"), QStringLiteral("pb"), &held));
    EXPECT_EQ(held, 0);

    // The guesser's retry comes first and fails once more: the owner waits
    // the doubled time, then gets in.
    m_nowMs += 2000;
    EXPECT_FALSE(signIn(QStringLiteral("127.0.0.2"), QStringLiteral("a"), QStringLiteral("wrong"), &held));
    EXPECT_EQ(held, 0);
    EXPECT_TRUE(signIn(QStringLiteral("127.0.0.3"), QStringLiteral("a"), QStringLiteral("pa"), &held));
    EXPECT_EQ(held, 4000);
    // A right password cleared the code's failures.
    EXPECT_FALSE(signIn(QStringLiteral("127.0.0.3"), QStringLiteral("a"), QStringLiteral("wrong"), &held));
    EXPECT_EQ(held, 0);
}

// Wrong guesses at many user codes from one address: after ten free failures
// that address is held back, another is not.
TEST_F(GuardOnAClock, FailuresFromOneAddressDelayThatAddressAndNoOther)
{
    for (int i = 0; i < 12; ++i) {
        qint64 held = -1;
        EXPECT_FALSE(signIn(QStringLiteral("127.0.0.5"), QStringLiteral("nobody%1").arg(i), QStringLiteral("x"), &held));
        EXPECT_EQ(held, i < 11 ? 0 : 1000) << i;
    }
    const HttpResponse guesser = attempt(QStringLiteral("127.0.0.5"), QStringLiteral("nobody-next"), QStringLiteral("x"));
    EXPECT_EQ(guesser.retryInMs, 2000);
    qint64 held = -1;
    EXPECT_TRUE(signIn(QStringLiteral("127.0.0.6"), QStringLiteral("b"), QStringLiteral("pb"), &held));
    EXPECT_EQ(held, 0);
    EXPECT_FALSE(signIn(QStringLiteral("127.0.0.5"), QStringLiteral("nobody-next"), QStringLiteral("x"), &held));
    EXPECT_EQ(held, 2000);
}

// The wait stops doubling at 16 s, and failures are forgotten after 15
// quiet minutes.
TEST_F(GuardOnAClock, TheWaitIsBoundedAndQuietKeysAreForgotten)
{
    qint64 held = -1;
    for (int i = 0; i < 12; ++i)
        signIn(QStringLiteral("127.0.0.2"), QStringLiteral("a"), QStringLiteral("wrong"), &held);
    EXPECT_EQ(held, 16000);
    const HttpResponse next = attempt(QStringLiteral("127.0.0.2"), QStringLiteral("a"), QStringLiteral("wrong"));
    EXPECT_EQ(next.retryInMs, 16000);

    m_nowMs += 15 * 60 * 1000 + 16000 + 1;
    EXPECT_FALSE(signIn(QStringLiteral("127.0.0.2"), QStringLiteral("a"), QStringLiteral("wrong"), &held));
    EXPECT_EQ(held, 0);
    EXPECT_TRUE(signIn(QStringLiteral("127.0.0.2"), QStringLiteral("a"), QStringLiteral("pa"), &held));
    EXPECT_EQ(held, 0);
}

// Over the wire, on the real clock: a held call waits on the server's timer
// while other callers are served, and is answered when its time is over.
TEST_F(Guard, AHeldCallWaitsWhileOthersAreServed)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(signedIn(*signIn(QStringLiteral("127.0.0.2"), QStringLiteral("a"), QStringLiteral("wrong"))));
    const auto guesser = startSignIn(QStringLiteral("127.0.0.2"), QStringLiteral("a"), QStringLiteral("wrong"));
    const auto other = startSignIn(QStringLiteral("127.0.0.4"), QStringLiteral("b"), QStringLiteral("pb"));

    ASSERT_TRUE(waitUntil([&] { return other->finished(); }, 30000));
    EXPECT_TRUE(signedIn(*other));
    EXPECT_FALSE(guesser->finished());
    ASSERT_TRUE(waitUntil([&] { return guesser->finished(); }, 30000));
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
