#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>
#include <stdexcept>

namespace pk {

// Archive bytes that cannot be read or written; text() is the user message.
class ArchiveError : public std::runtime_error {
public:
    explicit ArchiveError(const QString &text);
    QString text() const { return m_text; }

private:
    QString m_text;
};

// Bounds on untrusted archives: the compressed bytes read from a file and the
// text they inflate to. A task's text is a few MB; these leave ample room
// while a decompression bomb still stops early.
inline constexpr qint64 kMaxArchiveFileBytes = qint64(64) << 20;
inline constexpr qint64 kMaxArchiveTextBytes = qint64(256) << 20;

// The uncompressed archive text: FF FE and the text as UTF-16LE.
QByteArray archiveTextFromString(const QString &text);
// The object written indented, non-ASCII characters as themselves.
QByteArray archiveTextFromJson(const QJsonObject &object);
// Reads FF FE + UTF-16LE; a text without the mark is one byte per character.
// nullopt when a UTF-16 text has an odd number of bytes.
std::optional<QString> stringFromArchiveText(const QByteArray &raw);
// Strict parse; nullopt when the text is not one JSON object.
std::optional<QJsonObject> jsonFromArchiveText(const QByteArray &raw);

// zlib stream (RFC 1950) at the default level.
QByteArray compressArchive(const QByteArray &raw);
// Inflates a zlib stream; throws ArchiveError for damaged, truncated or
// oversized input.
QByteArray inflateArchive(const QByteArray &compressed, qint64 maxBytes = kMaxArchiveTextBytes);

// The archive bytes of a task object (local file, cloud attachment).
QByteArray AttachmentFromJson(const QJsonObject &object);
// Reads archive bytes; throws ArchiveError when they are not a zlib stream,
// nullopt when the text inside is not a JSON object.
std::optional<QJsonObject> JsonFromAttachment(const QByteArray &attachment);
std::optional<QJsonObject> LoadJsonFile(const QString &fileName);

// Whole file, bounded; throws ArchiveError when missing, unreadable or too big.
QByteArray readArchiveFile(const QString &fileName, qint64 maxBytes = kMaxArchiveFileBytes);
// Through a temporary file renamed on success: a failed write keeps the old
// file. Throws ArchiveError.
void writeArchiveFile(const QString &fileName, const QByteArray &bytes);

} // namespace pk
