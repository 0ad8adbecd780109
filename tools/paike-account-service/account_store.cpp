/*
 * Keeps accounts, their tasks (insts) and an event log in one SQLite file, opened under a
 * connection name unique to each store. Passwords are stored as PBKDF2-HMAC-SHA256 digests with a
 * random salt per user. checkPassword keeps an in-memory HMAC of each verified password and stored
 * hash, so repeated checks skip the costly derivation. Every query goes through run, which
 * prepares it, binds values in order and turns any SQL failure into StoreError. Task names are
 * unique per account regardless of ASCII case, and addInst finds a free name by adding numbered
 * suffixes.
 */
#include "account_store.h"

#include <QDateTime>
#include <QFile>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace pk::account {

namespace {

// Used for every newly stored hash; each row keeps its own count, and checks use that count.
constexpr int kIterations = 200000;
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;
// addInst tries the plain name, then the suffixes (2) up to (1000).
constexpr int kMaxNameTries = 1000;

// Produces kHashBytes bytes with PBKDF2-HMAC-SHA256; any OpenSSL result other than 1 becomes
// StoreError.
QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
{
    const QByteArray pw = password.toUtf8();
    QByteArray out(kHashBytes, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(pw.constData(), int(pw.size()), reinterpret_cast<const unsigned char *>(salt.constData()),
                          int(salt.size()), iterations, EVP_sha256(), kHashBytes,
                          reinterpret_cast<unsigned char *>(out.data()))
        != 1)
        throw StoreError(QStringLiteral("密码摘要计算失败"));
    return out;
}

bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    // Sizes are compared first; equal-size contents go through CRYPTO_memcmp, whose running time
    // does not depend on where the bytes differ.
    return a.size() == b.size() && CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

// Values bind positionally to the ? marks in order. Both prepare and exec failures throw with the
// driver's text, and the executed query is returned for reading.
QSqlQuery run(QSqlDatabase db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(db);
    if (!q.prepare(sql))
        throw StoreError(QStringLiteral("数据库语句错误：") + q.lastError().text());
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        throw StoreError(QStringLiteral("数据库操作失败：") + q.lastError().text());
    return q;
}

StoredInst instFrom(const QSqlQuery &q)
{
    // Expects the columns ctid, name, last_post and living in that order, which is how every
    // caller selects them.
    return {q.value(0).toString(), q.value(1).toString(), q.value(2).toLongLong(), q.value(3).toInt() != 0};
}

} // namespace

AccountStore::AccountStore(const QString &dbFile)
    : m_connection(QStringLiteral("account-store-") + QUuid::createUuid().toString(QUuid::Id128))
{
    // Checked before open, because opening creates the file.
    const bool existed = QFile::exists(dbFile);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(dbFile);
    if (!db.open())
        throw StoreError(QStringLiteral("无法打开数据库：") + db.lastError().text());
    // Password hashes and archives: owner only.
    if (!existed)
        QFile::setPermissions(dbFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // SQLite leaves foreign keys off per connection; turning them on makes deleting a user cascade
    // to that user's insts.
    run(db, QStringLiteral("PRAGMA foreign_keys = ON"));
    run(db, QStringLiteral("CREATE TABLE IF NOT EXISTS users (code TEXT PRIMARY KEY, salt BLOB NOT NULL, "
                           "hash BLOB NOT NULL, iterations INTEGER NOT NULL, payload BLOB NOT NULL)"));
    // COLLATE NOCASE on name makes the UNIQUE pair and every name = ? lookup ignore ASCII case, so
    // "Plan" and "plan" name the same task.
    run(db, QStringLiteral("CREATE TABLE IF NOT EXISTS insts (ctid TEXT PRIMARY KEY, "
                           "user_code TEXT NOT NULL REFERENCES users(code) ON DELETE CASCADE, "
                           "name TEXT NOT NULL COLLATE NOCASE, data BLOB NOT NULL, last_post INTEGER NOT NULL, "
                           "living INTEGER NOT NULL, UNIQUE (user_code, name))"));
    run(db, QStringLiteral("CREATE TABLE IF NOT EXISTS events (id INTEGER PRIMARY KEY, at INTEGER NOT NULL, "
                           "user_code TEXT, client TEXT, kind TEXT NOT NULL, operation TEXT, note TEXT, peer TEXT)"));
    // Databases from before the connection's own address was recorded.
    bool hasPeer = false;
    // Column 1 of table_info's result is the column name.
    for (QSqlQuery q = run(db, QStringLiteral("PRAGMA table_info(events)")); q.next();)
        hasPeer = hasPeer || q.value(1).toString() == QLatin1String("peer");
    if (!hasPeer)
        run(db, QStringLiteral("ALTER TABLE events ADD COLUMN peer TEXT"));
    // A 32-byte random key for the cache HMAC, filled as 8 quint32 words. It exists only in
    // memory, so cached checks do not survive a restart.
    m_cacheKey.resize(32);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(m_cacheKey.data()), 8);
    // Random salt used when checking unknown codes, 16 bytes filled as 4 words.
    m_dummySalt.resize(kSaltBytes);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(m_dummySalt.data()), kSaltBytes / 4);
}

AccountStore::~AccountStore()
{
    {
        // The handle is destroyed at the end of this block, before removeDatabase, so the
        // connection is no longer in use when Qt removes it.
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

// Looks up the existing connection without opening it again.
QSqlDatabase AccountStore::db() const { return QSqlDatabase::database(m_connection, false); }

void AccountStore::setUser(const QString &code, const QString &password, const QByteArray &payloadJson)
{
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), kSaltBytes) != 1)
        throw StoreError(QStringLiteral("无法生成随机数"));
    // Insert or update by code. An existing user gets a new salt, hash, iteration count and
    // payload, and keeps its insts because the row is updated, not deleted.
    run(db(),
        QStringLiteral("INSERT INTO users (code, salt, hash, iterations, payload) VALUES (?, ?, ?, ?, ?) "
                       "ON CONFLICT(code) DO UPDATE SET salt = excluded.salt, hash = excluded.hash, "
                       "iterations = excluded.iterations, payload = excluded.payload"),
        {code, salt, derive(password, salt, kIterations), kIterations, payloadJson});
    m_verified.remove(code);
}

bool AccountStore::checkPassword(const QString &code, const QString &password)
{
    QSqlQuery q = run(db(), QStringLiteral("SELECT salt, hash, iterations FROM users WHERE code = ?"), {code});
    if (!q.next()) {
        // As long as for a wrong password, so that timing does not tell
        // which user codes exist.
        derive(password, m_dummySalt, kIterations);
        return false;
    }
    const QByteArray salt = q.value(0).toByteArray();
    const QByteArray stored = q.value(1).toByteArray();
    const int iterations = q.value(2).toInt();
    // A stored count below 1 is never accepted.
    if (iterations < 1)
        return false;
    // The cached check holds only while the stored hash is the one it was
    // made against: --add-user in another process may have replaced it.
    const QByteArray keyed =
        QMessageAuthenticationCode::hash(password.toUtf8() + '\0' + stored, m_cacheKey, QCryptographicHash::Sha256);
    // A hit needs the same code, password and stored hash. Once the hash changes, keyed changes
    // with it and the full derivation runs again.
    const auto cached = m_verified.constFind(code);
    if (cached != m_verified.constEnd() && sameBytes(*cached, keyed))
        return true;
    if (!sameBytes(derive(password, salt, iterations), stored))
        return false;
    // Only successful derivations are cached, so wrong passwords always pay the full cost.
    m_verified.insert(code, keyed);
    return true;
}

void AccountStore::setPassword(const QString &code, const QString &password)
{
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), kSaltBytes) != 1)
        throw StoreError(QStringLiteral("无法生成随机数"));
    // Changes only an existing row and keeps its payload; for an unknown code nothing is updated
    // and no error is raised.
    run(db(), QStringLiteral("UPDATE users SET salt = ?, hash = ?, iterations = ? WHERE code = ?"),
        {salt, derive(password, salt, kIterations), kIterations, code});
    m_verified.remove(code);
}

std::optional<QByteArray> AccountStore::payload(const QString &code)
{
    QSqlQuery q = run(db(), QStringLiteral("SELECT payload FROM users WHERE code = ?"), {code});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toByteArray();
}

void AccountStore::logEvent(const QString &code, const QString &client, const QString &peer, const QString &kind,
                            const QString &operation, const QString &note)
{
    // The time is stamped here in milliseconds since the epoch; empty strings are stored as given.
    run(db(),
        QStringLiteral("INSERT INTO events (at, user_code, client, peer, kind, operation, note) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {QDateTime::currentMSecsSinceEpoch(), code, client, peer, kind, operation, note});
}

void AccountStore::pruneEvents(const QString &kind, int keep)
{
    // The subquery finds the (keep+1)-th newest id of this kind. With keep = 2 and ids 1..5 it
    // returns 3, so 1..3 are deleted and 4 and 5 stay. With keep or fewer rows it yields NULL and
    // nothing is deleted.
    run(db(),
        QStringLiteral("DELETE FROM events WHERE kind = ? AND id <= "
                       "(SELECT id FROM events WHERE kind = ? ORDER BY id DESC LIMIT 1 OFFSET ?)"),
        {kind, kind, keep});
}

int AccountStore::eventCount(const QString &kind)
{
    QSqlQuery q = run(db(), QStringLiteral("SELECT COUNT(*) FROM events WHERE kind = ?"), {kind});
    return q.next() ? q.value(0).toInt() : 0;
}

QList<StoredInst> AccountStore::insts(const QString &code)
{
    // Newest last_post first, with ties ordered by name.
    QSqlQuery q = run(db(),
                      QStringLiteral("SELECT ctid, name, last_post, living FROM insts WHERE user_code = ? "
                                     "ORDER BY last_post DESC, name"),
                      {code});
    QList<StoredInst> out;
    while (q.next())
        out.append(instFrom(q));
    return out;
}

std::optional<StoredInst> AccountStore::findInst(const QString &code, const QString &name)
{
    QSqlQuery q = run(db(),
                      QStringLiteral("SELECT ctid, name, last_post, living FROM insts WHERE user_code = ? AND name = ?"),
                      {code, name});
    if (!q.next())
        return std::nullopt;
    return instFrom(q);
}

std::optional<QByteArray> AccountStore::instData(const QString &code, const QString &name)
{
    QSqlQuery q = run(db(), QStringLiteral("SELECT data FROM insts WHERE user_code = ? AND name = ?"), {code, name});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toByteArray();
}

StoredInst AccountStore::addInst(const QString &code, const QString &name, const QByteArray &data, bool living)
{
    for (int n = 1; n <= kMaxNameTries; ++n) {
        // e.g. with "A" and "A(2)" taken, n = 3 gives the candidate "A(3)".
        const QString candidate = n == 1 ? name : name + QStringLiteral("(%1)").arg(n);
        if (findInst(code, candidate))
            continue;
        // Each new inst gets a fresh UUID as its ctid and the current time as last_post.
        StoredInst inst{QUuid::createUuid().toString(QUuid::Id128), candidate, QDateTime::currentMSecsSinceEpoch(),
                        living};
        run(db(),
            QStringLiteral("INSERT INTO insts (ctid, user_code, name, data, last_post, living) VALUES (?, ?, ?, ?, ?, ?)"),
            {inst.ctid, code, inst.name, data, inst.lastPostMs, living ? 1 : 0});
        return inst;
    }
    // Reached only when the plain name and all 999 suffixed names are taken.
    throw StoreError(QStringLiteral("同名任务过多"));
}

bool AccountStore::replaceInstData(const QString &code, const QString &name, const QByteArray &data)
{
    // Saving also moves last_post to now, which reorders insts; false means this account has no
    // task of that name.
    QSqlQuery q = run(db(), QStringLiteral("UPDATE insts SET data = ?, last_post = ? WHERE user_code = ? AND name = ?"),
                      {data, QDateTime::currentMSecsSinceEpoch(), code, name});
    return q.numRowsAffected() > 0;
}

bool AccountStore::makeLiving(const QString &code, const QString &name)
{
    QSqlQuery q = run(db(), QStringLiteral("UPDATE insts SET living = 1 WHERE user_code = ? AND name = ?"), {code, name});
    return q.numRowsAffected() > 0;
}

bool AccountStore::deleteInst(const QString &code, const QString &name)
{
    // Deletes only within this account; false when nothing matched.
    QSqlQuery q = run(db(), QStringLiteral("DELETE FROM insts WHERE user_code = ? AND name = ?"), {code, name});
    return q.numRowsAffected() > 0;
}

} // namespace pk::account
