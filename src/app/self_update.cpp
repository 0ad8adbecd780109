/*
 * Replaces the running executable with a downloaded build only after checking its Ed25519
 * signature. InstallUpdate sets the order: probe that the folder is writable, resolve the key,
 * download the file, download its signature, verify, copy permissions, then rename. The key comes
 * from an override file only when root owns it and nobody else can write it; otherwise the
 * built-in key from a swappable static slot is used. Each download goes through fetch, which
 * checks the address and every redirect, caps the bytes, and passes the body to a sink as it
 * arrives.
 */
#include "app/self_update.h"

#include "app/soap_client.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <filesystem>
#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <sys/stat.h>
#include <system_error>

namespace pk {

namespace {

// An override key file larger than this is refused without being parsed.
constexpr qint64 kMaxKeyFileBytes = 4096;
constexpr int kMaxRedirects = 5;

// Built from the build macros on first call; setUpdateKeyConfig replaces the whole value.
UpdateKeyConfig &configSlot()
{
    static UpdateKeyConfig config{QByteArray(PAIKE_UPDATE_PUBLIC_KEY),
                                  QStringLiteral(PAIKE_UPDATE_KEY_OVERRIDE)};
    return config;
}

// A unique_ptr whose stateless deleter calls the given OpenSSL free function, so each object is
// released exactly once on scope exit.
template <class T, void (*Free)(T *)>
using OpensslPtr = std::unique_ptr<T, decltype([](T *p) { Free(p); })>;

// True only when stat succeeds, root owns the path, and neither group nor others may write it:
// root with 0644 passes, root with 0664 does not, and a missing path fails.
bool ownedByAdministrator(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return st.st_uid == 0 && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// One GET, its body handed to sink as it arrives. Checks every redirect's
// target as the first address is checked.
bool fetch(const QUrl &url, qint64 maxBytes, int timeoutMs, const std::function<bool(const QByteArray &)> &sink,
           const std::function<void(int)> &progress, QString &error)
{
    if (!IsSecureOrLoopbackUrl(url)) {
        error = QStringLiteral("下载地址必须是 https 地址（本机地址可用 http）：") + url.toString();
        return false;
    }
    QNetworkAccessManager network;
    // An http address got past the check above, so the request goes straight to the host without
    // any configured proxy.
    if (url.scheme() == QLatin1String("http"))
        network.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest req(url);
    // With this policy Qt waits for redirectAllowed before each hop, so the redirected handler
    // decides every redirect.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    req.setMaximumRedirectsAllowed(kMaxRedirects);
    // The transfer is aborted when no data moves for timeoutMs.
    req.setTransferTimeout(timeoutMs);
    req.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);

    // Declared after network, so the reply is deleted before its manager.
    std::unique_ptr<QNetworkReply> reply(network.get(req));
    QNetworkReply *r = reply.get();
    qint64 received = 0;
    bool failed = false;
    // These handlers capture locals by reference; this holds because the event loop below runs
    // inside this call.
    QObject::connect(r, &QNetworkReply::redirected, r, [r, &error, &failed](const QUrl &target) {
        if (IsSecureOrLoopbackUrl(target)) {
            Q_EMIT r->redirectAllowed();
        } else {
            error = QStringLiteral("下载被转向不安全的地址：") + target.toString();
            failed = true;
            r->abort();
        }
    });
    // After an abort, failed stops any further chunks from reaching the sink.
    QObject::connect(r, &QNetworkReply::readyRead, r, [&] {
        if (failed)
            return;
        // Bodies of redirects and error pages are not the file.
        const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (status != 200)
            return;
        const QByteArray chunk = r->readAll();
        // received counts every byte passed on; with maxBytes = 64 for a signature, a 65th byte
        // aborts.
        received += chunk.size();
        if (received > maxBytes) {
            error = QStringLiteral("下载的文件过大");
            failed = true;
            r->abort();
            return;
        }
        if (!sink(chunk)) {
            error = QStringLiteral("无法写入下载的文件");
            failed = true;
            r->abort();
        }
    });
    // Whole percents: 1 of 3 bytes gives 33. An unknown size (total ≤ 0) reports nothing.
    QObject::connect(r, &QNetworkReply::downloadProgress, r, [&](qint64 done, qint64 total) {
        if (progress && total > 0)
            progress(int(qRound(100.0 * double(qMin(done, total)) / double(total))));
    });
    // A reply that has already finished would never emit finished, and the loop would wait
    // forever.
    if (!r->isFinished()) {
        QEventLoop loop;
        QObject::connect(r, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // User input stays queued while waiting; other events, including the network's own, are
        // processed.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // Checked first so a handler's specific message is not replaced by the cancellation its abort
    // causes.
    if (failed)
        return false;
    if (r->error() != QNetworkReply::NoError) {
        // These handlers set failed before aborting, so a cancellation reaching this point comes
        // from elsewhere and is reported with the timeout message.
        error = r->error() == QNetworkReply::OperationCanceledError || r->error() == QNetworkReply::TimeoutError
            ? QStringLiteral("下载超时")
            : QStringLiteral("下载失败：") + r->errorString();
        return false;
    }
    const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 200) {
        error = QStringLiteral("下载失败：HTTP 状态 %1").arg(status);
        return false;
    }
    // Whatever arrived after the last readyRead.
    const QByteArray rest = r->readAll();
    received += rest.size();
    if (received > maxBytes) {
        error = QStringLiteral("下载的文件过大");
        return false;
    }
    if (!rest.isEmpty() && !sink(rest)) {
        error = QStringLiteral("无法写入下载的文件");
        return false;
    }
    return true;
}

} // namespace

const UpdateKeyConfig &updateKeyConfig() { return configSlot(); }

// Returns the old value so ScopedUpdateKeyConfig can restore it.
UpdateKeyConfig setUpdateKeyConfig(const UpdateKeyConfig &config)
{
    UpdateKeyConfig previous = configSlot();
    configSlot() = config;
    return previous;
}

// PEM text must name an Ed25519 key whose raw form is exactly 32 bytes. Any other text must be
// strict base64 that decodes to exactly 32 bytes, so a 31- or 33-byte key fails.
std::optional<QByteArray> ParseEd25519PublicKey(const QByteArray &text)
{
    const QByteArray t = text.trimmed();
    if (t.startsWith("-----BEGIN")) {
        OpensslPtr<BIO, BIO_free_all> bio(BIO_new_mem_buf(t.constData(), int(t.size())));
        if (!bio)
            return std::nullopt;
        OpensslPtr<EVP_PKEY, EVP_PKEY_free> key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
        if (!key || EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519)
            return std::nullopt;
        QByteArray raw(32, '\0');
        size_t size = size_t(raw.size());
        if (EVP_PKEY_get_raw_public_key(key.get(), reinterpret_cast<unsigned char *>(raw.data()), &size) != 1
            || size != 32)
            return std::nullopt;
        return raw;
    }
    const auto decoded = QByteArray::fromBase64Encoding(t, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != 32)
        return std::nullopt;
    return decoded.decoded;
}

// Once an override file exists, its key is the only one considered: an unusable or wrongly owned
// file gives nullopt, never the built-in key.
std::optional<QByteArray> UpdatePublicKey()
{
    const UpdateKeyConfig &config = updateKeyConfig();
    const QString file = config.overrideFile;
    if (!file.isEmpty() && QFileInfo::exists(file)) {
        // The folder is checked too, because anyone who can write to it could replace the file.
        if (ownedByAdministrator(file) && ownedByAdministrator(QFileInfo(file).absolutePath())) {
            QFile f(file);
            // An unopenable or oversized file falls through to nullopt.
            if (f.open(QIODevice::ReadOnly) && f.size() <= kMaxKeyFileBytes)
                return ParseEd25519PublicKey(f.read(kMaxKeyFileBytes));
        }
        // A key others could have written is not the administrator's: no update.
        return std::nullopt;
    }
    return ParseEd25519PublicKey(config.builtInKey);
}

// Wrong lengths are refused before OpenSSL is called. Ed25519 takes no separate digest, hence the
// null digest and the one-shot verify, which counts only a return of 1 as valid.
bool VerifyEd25519(const QByteArray &data, const QByteArray &signature, const QByteArray &publicKey)
{
    if (publicKey.size() != 32 || signature.size() != kEd25519SignatureBytes)
        return false;
    OpensslPtr<EVP_PKEY, EVP_PKEY_free> key(EVP_PKEY_new_raw_public_key(
        EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char *>(publicKey.constData()), 32));
    OpensslPtr<EVP_MD_CTX, EVP_MD_CTX_free> ctx(EVP_MD_CTX_new());
    if (!key || !ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char *>(signature.constData()),
                            size_t(signature.size()), reinterpret_cast<const unsigned char *>(data.constData()),
                            size_t(data.size()))
        == 1;
}

// Only the path changes: /a/app becomes /a/app.sig, with host and query kept.
QUrl SignatureUrl(const QUrl &download)
{
    QUrl url = download;
    url.setPath(download.path() + QStringLiteral(".sig"));
    return url;
}

bool DownloadFile(const QUrl &url, const QString &fileName, qint64 maxBytes, int timeoutMs,
                  const std::function<void(int)> &progress, QString &error)
{
    QFile file(fileName);
    // Truncate empties any earlier content, so only this download ends up in the file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error = QStringLiteral("无法创建文件：") + fileName;
        return false;
    }
    const bool ok = fetch(
        url, maxBytes, timeoutMs,
        [&file](const QByteArray &chunk) { return file.write(chunk) == chunk.size(); }, progress, error);
    // Closing flushes buffered data, so a late write error appears in file.error().
    file.close();
    if (!ok || file.error() != QFileDevice::NoError) {
        // fetch's own message is kept; it is replaced only when the file failed after a successful
        // fetch.
        if (ok)
            error = QStringLiteral("无法写入下载的文件");
        file.remove();
        return false;
    }
    return true;
}

std::optional<QByteArray> DownloadBytes(const QUrl &url, qint64 maxBytes, int timeoutMs, QString &error)
{
    QByteArray bytes;
    const bool ok = fetch(
        url, maxBytes, timeoutMs,
        [&bytes](const QByteArray &chunk) {
            bytes += chunk;
            return true;
        },
        {}, error);
    if (!ok)
        return std::nullopt;
    return bytes;
}

TUpdateOutcome InstallUpdate(const QString &exePath, const QUrl &url, int timeoutMs,
                             const std::function<void(int)> &progress)
{
    const QFileInfo exe(exePath);
    // The download is placed beside the executable so the final rename stays within one
    // filesystem.
    const QString download = exe.absolutePath() + u'/' + QLatin1String(kUpdateFileName);
    // Every failure after the probe deletes the download, so a Failed outcome leaves no file
    // behind.
    const auto fail = [&download](const QString &why) {
        QFile::remove(download);
        return TUpdateOutcome{TUpdateResult::Failed, why};
    };

    // A leftover of an earlier attempt goes first; a folder where the
    // download cannot even be created is one we may not change.
    QFile::remove(download);
    {
        QFile probe(download);
        // NewOnly refuses an existing file. The exists check catches a leftover that the remove
        // above could not delete.
        if (QFileInfo::exists(download) || !probe.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return {TUpdateResult::FolderNotWritable, QStringLiteral("程序所在文件夹不可写：") + exe.absolutePath()};
        // Nobody runs or reads it before it is verified.
        probe.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // The key is resolved before any download, so nothing is fetched when no key is usable.
    const std::optional<QByteArray> key = UpdatePublicKey();
    if (!key)
        return fail(QStringLiteral("没有可用的更新公钥"));
    QString error;
    if (!DownloadFile(url, download, kMaxUpdateBytes, timeoutMs, progress, error))
        return fail(error);
    const std::optional<QByteArray> signature =
        DownloadBytes(SignatureUrl(url), kEd25519SignatureBytes, timeoutMs, error);
    if (!signature)
        return fail(error);

    QFile file(download);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("无法读取下载的文件"));
    // DownloadFile already capped the file at kMaxUpdateBytes, so this reads it whole; an empty
    // download is refused.
    const QByteArray bytes = file.read(kMaxUpdateBytes + 1);
    file.close();
    if (bytes.isEmpty() || !VerifyEd25519(bytes, *signature, *key))
        return fail(QStringLiteral("下载的文件签名无效"));

    // Copies the executable's permissions and adds owner read, write and execute: 0755 stays 0755,
    // 0555 becomes 0755, and a missing executable gives 0700.
    QFileDevice::Permissions permissions = exe.exists() ? QFile::permissions(exePath)
                                                        : QFileDevice::Permissions();
    permissions |= QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    if (!QFile::setPermissions(download, permissions))
        return fail(QStringLiteral("无法设置下载文件的权限"));
    // rename(2) replaces the executable in one step: a running copy keeps its
    // old file, and no one ever sees a half-written executable.
    std::error_code ec;
    // The error_code overload turns a failed rename into a Failed outcome rather than an
    // exception.
    std::filesystem::rename(QFile::encodeName(download).toStdString(), QFile::encodeName(exe.absoluteFilePath()).toStdString(), ec);
    if (ec)
        return fail(QStringLiteral("无法替换程序文件：") + QString::fromStdString(ec.message()));
    return {TUpdateResult::Installed, QString()};
}

} // namespace pk
