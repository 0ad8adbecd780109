/*
 * Slows repeated failed sign-ins by keeping, for each user code and each peer, a count of recent
 * failures and a time before which another attempt must wait. failed() counts against both keys,
 * waitMs() returns the longer of the two remaining waits, and succeeded() clears only the user's
 * record, so a peer's count stays. Time comes from the given clock, by default milliseconds since
 * steadyClock() was called.
 */
#include "sign_in_guard.h"

#include <QElapsedTimer>

#include <memory>

namespace pk::account {

namespace {

// User codes come from the caller: a long one is kept by its beginning.
constexpr qsizetype kMaxKeyLength = 256;

} // namespace

SignInGuard::Clock SignInGuard::steadyClock()
{
    // Shared, so every copy of the returned clock reads the same timer.
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    return [timer] { return timer->elapsed(); };
}

SignInGuard::SignInGuard(Limits limits, Clock clock) : m_limits(limits), m_clock(std::move(clock)) {}

// Two codes that agree in their first 256 characters share one record.
QString SignInGuard::keyOf(const QString &text) { return text.left(kMaxKeyLength); }

qint64 SignInGuard::waitOf(const Records &records, const QString &key, qint64 nowMs) const
{
    const auto it = records.constFind(keyOf(key));
    if (it == records.constEnd())
        return 0;
    return qMax<qint64>(0, it->untilMs - nowMs);
}

qint64 SignInGuard::waitMs(const QString &user, const QString &peer) const
{
    const qint64 nowMs = m_clock();
    return qMax(waitOf(m_users, user, nowMs), waitOf(m_peers, peer, nowMs));
}

void SignInGuard::fail(Records &records, const QString &key, int freeFailures, qint64 nowMs)
{
    Record &r = records[keyOf(key)];
    // A failure after more than forgetMs without one starts the count again.
    if (nowMs - r.lastMs > m_limits.forgetMs)
        r.failures = 0;
    r.failures = qMin(r.failures + 1, 1 << 20);
    r.lastMs = nowMs;
    const int beyond = r.failures - freeFailures;
    if (beyond > 0) {
        qint64 delay = m_limits.firstDelayMs;
        // The delay doubles for each failure past the free ones: with three free and a first delay
        // of 1000 ms, the fifth failure waits 2000 ms, never more than maxDelayMs.
        for (int i = 1; i < beyond && delay < m_limits.maxDelayMs; ++i)
            delay *= 2;
        r.untilMs = nowMs + qMin<qint64>(delay, m_limits.maxDelayMs);
    }
    bound(records, nowMs);
}

void SignInGuard::failed(const QString &user, const QString &peer)
{
    const qint64 nowMs = m_clock();
    fail(m_users, user, m_limits.freeFailuresPerUser, nowMs);
    fail(m_peers, peer, m_limits.freeFailuresPerPeer, nowMs);
}

void SignInGuard::succeeded(const QString &user) { m_users.remove(keyOf(user)); }

void SignInGuard::bound(Records &records, qint64 nowMs)
{
    if (records.size() <= m_limits.maxKeys)
        return;
    // Only records that are both forgotten and no longer blocking go first.
    records.removeIf([&](const Records::iterator &it) {
        return nowMs - it->lastMs > m_limits.forgetMs && it->untilMs <= nowMs;
    });
    // Still full of fresh keys: room is made at the cost of some of them.
    for (auto it = records.begin(); it != records.end() && records.size() > m_limits.maxKeys * 3 / 4;)
        it = records.erase(it);
}

} // namespace pk::account
