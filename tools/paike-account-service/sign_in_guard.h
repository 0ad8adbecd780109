#pragma once

#include <QHash>
#include <QString>

#include <functional>

namespace pk::account {

// Failed password checks slow down the next ones, per user code and per peer
// address: after a few free failures a key waits before its next check, the
// wait doubling with each further failure up to a bound. A key's failures
// are forgotten after a quiet while, and a user code's on a right password;
// a peer's are not, so that signing in to an account of one's own does not
// clear the way for guessing at others.
class SignInGuard {
public:
    struct Limits {
        int freeFailuresPerUser = 3;
        int freeFailuresPerPeer = 10;
        int firstDelayMs = 1000;
        int maxDelayMs = 16000;
        qint64 forgetMs = 15 * 60 * 1000;
        // Keys kept at most; beyond it forgotten keys go first, then any.
        int maxKeys = 100000;
    };

    // The guard's time in milliseconds; only its differences count.
    using Clock = std::function<qint64()>;
    // Steady, whatever the wall clock does; 0 when it is made.
    static Clock steadyClock();

    explicit SignInGuard(Limits limits, Clock clock = steadyClock());

    // How long a check for this user code from this peer must wait yet.
    qint64 waitMs(const QString &user, const QString &peer) const;
    void failed(const QString &user, const QString &peer);
    void succeeded(const QString &user);

private:
    struct Record {
        int failures = 0;
        qint64 lastMs = 0;
        qint64 untilMs = 0;
    };
    using Records = QHash<QString, Record>;

    qint64 waitOf(const Records &records, const QString &key, qint64 nowMs) const;
    void fail(Records &records, const QString &key, int freeFailures, qint64 nowMs);
    void bound(Records &records, qint64 nowMs);
    static QString keyOf(const QString &text);

    Limits m_limits;
    Clock m_clock;
    Records m_users;
    Records m_peers;
};

} // namespace pk::account
