// The account service against clients that hold its connections or memory
// before signing in: stalled requests, oversized and many large bodies.
#include "app/soap_client.h"
#include "local_service.h"
#include "raw_http.h"

#include <QFile>
#include <QTimer>
#include <vector>

namespace {

using rawhttp::Connection;
using rawhttp::waitUntil;

constexpr int kSlots = 64;
constexpr qint64 kMiB = 1 << 20;
constexpr qint64 kBodyLimit = 65 * kMiB;
constexpr qint64 kBufferedLimit = 256 * kMiB;

QByteArray postHead(qint64 length, bool expectContinue = false)
{
    return QByteArray("POST ") + pk::soap::kEndpointPath + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml\r\n"
        + (expectContinue ? "Expect: 100-continue\r\n" : "") + "Content-Length: " + QByteArray::number(length)
        + "\r\n\r\n";
}

// Opens every slot with a request that never gets past its first line.
std::vector<std::unique_ptr<Connection>> stallEverySlot(quint16 port)
{
    std::vector<std::unique_ptr<Connection>> stalled;
    for (int i = 0; i < kSlots; ++i) {
        stalled.push_back(std::make_unique<Connection>(port));
        stalled.back()->send("POST /x HTTP/1.1\r\n");
    }
    EXPECT_TRUE(waitUntil(
        [&] {
            for (const auto &c : stalled)
                if (!c->connected())
                    return false;
            return true;
        },
        10000));
    // Let the service take them all in before the real call comes.
    waitUntil([] { return false; }, 300);
    return stalled;
}

// The service's peak resident memory, from the kernel.
qint64 peakResidentBytes(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

TEST(AccountServiceLimits, StalledConnectionsMakeRoomForANewCall)
{
    LocalService service;
    ASSERT_NE(service.port(), 0);
    const auto stalled = stallEverySlot(service.port());
    pk::ISr sr(pk::ServiceConfig{service.baseAddress(), 15000});
    EXPECT_EQ(sr.QueryClientIPCity(), QStringLiteral("127.0.0.1 本机"));
}

// Each stalled request keeps sending a byte now and then: its time still
// runs from its first byte, so the slots come free and a new call is served.
TEST(AccountServiceLimits, TricklingRequestsLoseTheirSlotsAtTheirDeadline)
{
    LocalService service;
    ASSERT_NE(service.port(), 0);
    const auto stalled = stallEverySlot(service.port());
    QTimer trickle;
    QObject::connect(&trickle, &QTimer::timeout, [&] {
        for (const auto &c : stalled)
            if (!c->closed)
                c->send("X");
    });
    trickle.start(200);

    pk::ISr sr(pk::ServiceConfig{service.baseAddress(), 15000});
    EXPECT_EQ(sr.QueryClientIPCity(), QStringLiteral("127.0.0.1 本机"));
    EXPECT_TRUE(waitUntil(
        [&] {
            for (const auto &c : stalled)
                if (!c->closed)
                    return false;
            return true;
        },
        15000));
}

// The announced length decides: the service answers without waiting for a
// byte of the body, or asks for the body when it fits.
TEST(AccountServiceLimits, BodyOverTheLimitIsRefusedFromItsAnnouncedLength)
{
    LocalService service;
    ASSERT_NE(service.port(), 0);
    const struct {
        const char *name;
        qint64 length;
        bool refused;
    } cases[] = {
        {"one byte over", kBodyLimit + 1, true},
        {"far over", 999999999999LL, true},
        {"at the limit", kBodyLimit, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Connection conn(service.port());
        conn.send(postHead(c.length, true));
        ASSERT_TRUE(waitUntil([&] { return conn.finished() || conn.continued(); }, 10000));
        if (c.refused) {
            EXPECT_EQ(conn.status(), 413);
            EXPECT_FALSE(conn.continued());
            EXPECT_TRUE(waitUntil([&] { return conn.closed; }, 10000));
        } else {
            EXPECT_TRUE(conn.continued());
            EXPECT_FALSE(conn.answered());
        }
    }
}

// Eight bodies of 60 MB offered at once: the service takes what fits in its
// buffered bound, refuses the rest before reading them, stays near the bound
// in memory and still answers a small call.
TEST(AccountServiceLimits, ManyLargeBodiesStayWithinTheBufferedBound)
{
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's redzones and quarantine add tens of MiB to what the
    // service holds, so its resident size says nothing about the bound.
    GTEST_SKIP() << "resident size is not measurable under AddressSanitizer";
#endif
    LocalService service;
    ASSERT_NE(service.port(), 0);
    constexpr qint64 kEach = 60 * kMiB;
    constexpr int kOffered = 8;
    constexpr int kFitting = int(kBufferedLimit / kEach);
    const qint64 before = peakResidentBytes(service.processId());
    ASSERT_GT(before, 0);
    std::vector<std::unique_ptr<Connection>> conns;
    for (int i = 0; i < kOffered; ++i) {
        conns.push_back(std::make_unique<Connection>(service.port()));
        conns.back()->send(postHead(kEach));
    }
    const auto refused = [&] {
        int n = 0;
        for (const auto &c : conns)
            n += c->answered() ? 1 : 0;
        return n;
    };
    ASSERT_TRUE(waitUntil([&] { return refused() >= kOffered - kFitting; }, 10000));
    waitUntil([] { return false; }, 300);
    ASSERT_EQ(refused(), kOffered - kFitting);

    // All but the last byte of every accepted body.
    const QByteArray chunk(int(kMiB), 'x');
    for (const auto &c : conns) {
        if (c->answered()) {
            EXPECT_EQ(c->status(), 503);
            continue;
        }
        for (qint64 sent = 0; sent < kEach - 1; sent += chunk.size())
            ASSERT_TRUE(c->sendAll(chunk.left(int(qMin<qint64>(chunk.size(), kEach - 1 - sent)))));
    }
    pk::ISr sr(pk::ServiceConfig{service.baseAddress(), 15000});
    EXPECT_EQ(sr.QueryClientIPCity(), QStringLiteral("127.0.0.1 本机"));

    // What the service grew by: the bodies it holds and a little more.
    const qint64 grown = peakResidentBytes(service.processId()) - before;
    EXPECT_GT(grown, kFitting * kEach / 2) << "the bodies were not held";
    EXPECT_LT(grown, kBufferedLimit + 32 * kMiB) << grown / kMiB << " MiB, from " << before / kMiB << " MiB";

    // The bound is given back when those connections go, as soon as the
    // service has seen them close.
    conns.clear();
    bool continued = false;
    for (int attempt = 0; attempt < 20 && !continued; ++attempt) {
        Connection next(service.port());
        next.send(postHead(kEach, true));
        ASSERT_TRUE(waitUntil([&] { return next.continued() || next.finished(); }, 10000));
        continued = next.continued();
        if (!continued)
            waitUntil([] { return false; }, 200);
    }
    EXPECT_TRUE(continued);
}

} // namespace
