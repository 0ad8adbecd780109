#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

namespace pk {

// The program replaces its own executable when the account service says its
// version is outdated. The replacement is downloaded beside the executable,
// checked against a detached Ed25519 signature (the download address + ".sig",
// 64 bytes) made with the publisher's key, and only then renamed over the
// executable in one step. Nothing unverified is ever run.

// Where the publisher's public key comes from: a built-in key (a build
// option) unless the administrator put another in overrideFile. Keys are PEM
// ("-----BEGIN PUBLIC KEY-----") or the base64 text of the key's 32 bytes.
struct UpdateKeyConfig {
    QByteArray builtInKey;
    QString overrideFile;
};

const UpdateKeyConfig &updateKeyConfig();
UpdateKeyConfig setUpdateKeyConfig(const UpdateKeyConfig &config);

class ScopedUpdateKeyConfig {
public:
    explicit ScopedUpdateKeyConfig(const UpdateKeyConfig &config) : m_previous(setUpdateKeyConfig(config)) {}
    ~ScopedUpdateKeyConfig() { setUpdateKeyConfig(m_previous); }
    ScopedUpdateKeyConfig(const ScopedUpdateKeyConfig &) = delete;
    ScopedUpdateKeyConfig &operator=(const ScopedUpdateKeyConfig &) = delete;

private:
    UpdateKeyConfig m_previous;
};

// The 32 bytes of an Ed25519 public key in either text form; nullopt for
// anything else.
std::optional<QByteArray> ParseEd25519PublicKey(const QByteArray &text);
// The key in force: the override file's when it exists, is owned by the
// administrator (root) and writable by nobody else, nor is its folder;
// otherwise the built-in key. nullopt when neither holds a usable key, and
// then no update is accepted.
std::optional<QByteArray> UpdatePublicKey();
bool VerifyEd25519(const QByteArray &data, const QByteArray &signature, const QByteArray &publicKey);

// Bounds on what an update may download.
inline constexpr qint64 kMaxUpdateBytes = qint64(256) << 20;
inline constexpr qint64 kEd25519SignatureBytes = 64;

// The replacement's name in the executable's folder.
inline const char kUpdateFileName[] = "PKExeShouldBe";

// The address of the detached signature of a download.
QUrl SignatureUrl(const QUrl &download);

// Downloads url (https, or http to a loopback address; redirects checked the
// same way) into fileName, at most maxBytes, waiting at most timeoutMs
// without progress. progress gets whole percents when the size is known. On
// failure the partial file is removed and error says why.
bool DownloadFile(const QUrl &url, const QString &fileName, qint64 maxBytes, int timeoutMs,
                  const std::function<void(int)> &progress, QString &error);
// The same into memory.
std::optional<QByteArray> DownloadBytes(const QUrl &url, qint64 maxBytes, int timeoutMs, QString &error);

enum class TUpdateResult {
    Installed,         // the executable now is the verified download
    Failed,            // nothing changed; the download is gone
    FolderNotWritable, // a packaged install: the package manager updates it
};

struct TUpdateOutcome {
    TUpdateResult result = TUpdateResult::Failed;
    QString error; // for the log of a failure; the user sees one fixed message
};

// The whole update of executable exePath from url: remove a leftover
// download, download, verify with UpdatePublicKey(), give it the
// executable's permissions and rename it over the executable.
TUpdateOutcome InstallUpdate(const QString &exePath, const QUrl &url, int timeoutMs,
                             const std::function<void(int)> &progress);

} // namespace pk
