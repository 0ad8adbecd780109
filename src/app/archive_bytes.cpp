/*
 * Turns a task's JSON object into archive bytes and back, in two stages: the object becomes
 * indented text stored as UTF-16LE behind an FF FE mark, and that text is packed as a zlib stream.
 * Reading runs the stages in reverse. Damaged, truncated or oversized bytes and file failures
 * throw ArchiveError, while text that decodes but is not one JSON object gives nullopt. File reads
 * are capped on the compressed size, and inflating is capped on the text size, so an oversized
 * input stops early at either point.
 */
#include "app/archive_bytes.h"

#include "core/save_file.h"

#include <QFile>
#include <QJsonDocument>
#include <zlib.h>

namespace pk {

// The QString is kept beside the std::string base, so text() returns the message exactly as given
// while what() still carries a converted copy.
ArchiveError::ArchiveError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}

// Each QChar is one UTF-16 code unit written low byte first, so surrogate pairs pass through as
// two units; "A" gives FF FE 41 00, and n characters give 2 + 2n bytes.
QByteArray archiveTextFromString(const QString &text)
{
    QByteArray out;
    out.reserve(2 + text.size() * 2);
    out.append(char(0xFF));
    out.append(char(0xFE));
    for (QChar c : text) {
        const char16_t u = c.unicode();
        out.append(char(u & 0xFF));
        out.append(char(u >> 8));
    }
    return out;
}

QByteArray archiveTextFromJson(const QJsonObject &object)
{
    const QByteArray utf8 = QJsonDocument(object).toJson(QJsonDocument::Indented);
    return archiveTextFromString(QString::fromUtf8(utf8));
}

// The reverse of archiveTextFromString: FF FE 41 00 gives "A", and FF FE alone gives an empty
// string. Bytes without the mark are read as Latin-1, one character per byte.
std::optional<QString> stringFromArchiveText(const QByteArray &raw)
{
    if (raw.size() >= 2 && uchar(raw[0]) == 0xFF && uchar(raw[1]) == 0xFE) {
        const qsizetype n = raw.size() - 2;
        // A marked text must hold whole two-byte units; FF FE 41 has one stray byte.
        if (n % 2 != 0)
            return std::nullopt;
        QString s(n / 2, Qt::Uninitialized);
        QChar *d = s.data();
        const auto *p = reinterpret_cast<const uchar *>(raw.constData()) + 2;
        for (qsizetype i = 0; i < n / 2; ++i)
            d[i] = QChar(char16_t(p[2 * i] | (p[2 * i + 1] << 8)));
        return s;
    }
    return QString::fromLatin1(raw);
}

// The decoded text is converted to UTF-8 because fromJson parses bytes; a valid array or number is
// rejected just like broken JSON.
std::optional<QJsonObject> jsonFromArchiveText(const QByteArray &raw)
{
    const std::optional<QString> text = stringFromArchiveText(raw);
    if (!text)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

QByteArray compressArchive(const QByteArray &raw)
{
    // compressBound is zlib's worst-case output size for this input; compress2 overwrites size
    // with the bytes it actually wrote, and out is then cut to that length.
    uLongf size = compressBound(uLong(raw.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    const int rc = compress2(reinterpret_cast<Bytef *>(out.data()), &size,
                             reinterpret_cast<const Bytef *>(raw.constData()), uLong(raw.size()),
                             Z_DEFAULT_COMPRESSION);
    if (rc != Z_OK)
        throw ArchiveError(QStringLiteral("任务存档压缩失败！"));
    out.resize(qsizetype(size));
    return out;
}

// Inflates in steps of at most 256 KiB, growing out only as output arrives, so a small stream that
// claims a huge result fails after maxBytes + 1 bytes instead of allocating the whole result
// first.
QByteArray inflateArchive(const QByteArray &compressed, qint64 maxBytes)
{
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        throw ArchiveError(QStringLiteral("任务存档解压失败！"));
    // zlib's input pointer is not const, but inflate only reads through it.
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(compressed.constData()));
    zs.avail_in = uInt(compressed.size());

    QByteArray out;
    constexpr qint64 chunk = 256 * 1024;
    // Every error path frees the zlib state before throwing; the successful path frees it after
    // the loop.
    const auto fail = [&zs](const char *text) {
        inflateEnd(&zs);
        throw ArchiveError(QString::fromUtf8(text));
    };
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        // One byte beyond the bound tells an oversized text from one that fits.
        const qsizetype room = qsizetype(qMin<qint64>(chunk, maxBytes + 1 - out.size()));
        const qsizetype before = out.size();
        out.resize(before + room);
        zs.next_out = reinterpret_cast<Bytef *>(out.data() + before);
        zs.avail_out = uInt(room);
        rc = inflate(&zs, Z_NO_FLUSH);
        // Keeps only the bytes inflate produced; avail_out is the unused part of room.
        out.resize(before + room - qsizetype(zs.avail_out));
        if (out.size() > maxBytes)
            fail("任务存档数据过大，无法解压！");
        // Z_BUF_ERROR means no progress was possible. Z_OK with all input consumed and output room
        // left means the input ended before the stream's end marker.
        if (rc == Z_BUF_ERROR || (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0))
            fail("任务存档数据不完整，无法解压！");
        // Any other code (bad data, memory, dictionary request) counts as damage.
        if (rc != Z_OK && rc != Z_STREAM_END)
            fail("任务存档数据已损坏，无法解压！");
    }
    inflateEnd(&zs);
    return out;
}

QByteArray AttachmentFromJson(const QJsonObject &object)
{
    return compressArchive(archiveTextFromJson(object));
}

// ArchiveError from inflating propagates; nullopt comes only from the text or JSON stage.
std::optional<QJsonObject> JsonFromAttachment(const QByteArray &attachment)
{
    return jsonFromArchiveText(inflateArchive(attachment));
}

// Bounded twice: at most 64 MiB read from the file and 256 MiB of inflated text.
std::optional<QJsonObject> LoadJsonFile(const QString &fileName)
{
    return JsonFromAttachment(readArchiveFile(fileName));
}

QByteArray readArchiveFile(const QString &fileName, qint64 maxBytes)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw ArchiveError(QStringLiteral("无法读取文件：") + fileName);
    // A size check before reading, so an oversized file is refused without being loaded.
    if (f.size() > maxBytes)
        throw ArchiveError(QStringLiteral("文件过大，无法读取：") + fileName);
    // Reading one byte past the bound catches a file whose reported size was smaller than its
    // contents.
    QByteArray bytes = f.read(maxBytes + 1);
    if (f.error() != QFileDevice::NoError)
        throw ArchiveError(QStringLiteral("无法读取文件：") + fileName);
    if (bytes.size() > maxBytes)
        throw ArchiveError(QStringLiteral("文件过大，无法读取：") + fileName);
    return bytes;
}

void writeArchiveFile(const QString &fileName, const QByteArray &bytes)
{
    QString reason;
    // The reason saveFileBytes reports is attached to the user message through withReason.
    if (!saveFileBytes(fileName, bytes, {}, &reason))
        throw ArchiveError(withReason(QStringLiteral("无法写入文件：") + fileName, reason));
}

} // namespace pk
