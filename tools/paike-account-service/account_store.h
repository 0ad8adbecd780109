#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <stdexcept>

namespace pk::account {

class StoreError : public std::runtime_error {
public:
    explicit StoreError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    QString text() const { return m_text; }

private:
    QString m_text;
};

// One stored task of one account.
struct StoredInst {
    QString ctid;
    QString name;
    qint64 lastPostMs = 0; // UTC
    bool living = false;
};

// Accounts, their task archives and their usage log in one SQLite file. Every
// statement binds its values; names of tasks are data, never file names.
class AccountStore {
public:
    explicit AccountStore(const QString &dbFile);
    ~AccountStore();
    AccountStore(const AccountStore &) = delete;
    AccountStore &operator=(const AccountStore &) = delete;

    // Adds the account or replaces its password and payload.
    void setUser(const QString &code, const QString &password, const QByteArray &payloadJson);
    bool checkPassword(const QString &code, const QString &password);
    void setPassword(const QString &code, const QString &password);
    std::optional<QByteArray> payload(const QString &code);

    // client is the caller's own text, peer the connection's address.
    void logEvent(const QString &code, const QString &client, const QString &peer, const QString &kind,
                  const QString &operation, const QString &note);
    int eventCount(const QString &kind);
    // Keeps the newest `keep` events of the kind.
    void pruneEvents(const QString &kind, int keep);

    QList<StoredInst> insts(const QString &code);
    std::optional<StoredInst> findInst(const QString &code, const QString &name);
    std::optional<QByteArray> instData(const QString &code, const QString &name);
    // Stores under the name or, when the account has it already, under the
    // first free "name(n)"; returns the record as stored.
    StoredInst addInst(const QString &code, const QString &name, const QByteArray &data, bool living);
    bool replaceInstData(const QString &code, const QString &name, const QByteArray &data);
    bool makeLiving(const QString &code, const QString &name);
    bool deleteInst(const QString &code, const QString &name);

private:
    QSqlDatabase db() const;
    QString m_connection;
    // Passwords already checked this run, as keyed hashes of the password
    // with the stored hash: spares a key derivation on every call.
    QHash<QString, QByteArray> m_verified;
    QByteArray m_cacheKey;
    // Unknown user codes are checked against it, at the cost of a real check.
    QByteArray m_dummySalt;
};

} // namespace pk::account
