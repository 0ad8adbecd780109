/*
 * Reads and writes tasks as JSON objects in three encodings chosen by the file's extension: plain
 * JSON, the .pk archive text and the .jsz or .pks attachment form. Reading is bounded by
 * kMaxArchiveTextBytes, and content that does not decode to an object becomes an ArchiveError.
 * Writing encodes through taskBytes, so schedule can stage the very bytes a plain write would
 * produce. withAccount signs in from the payload file around each command body, turns each error
 * kind it knows into one stderr line and exit 1, then reports the faults gathered while the task
 * was freed.
 */
#include "task_io.h"

#include "app/archive_bytes.h"
#include "core/fault.h"
#include "core/payload_json.h"
#include "core/save_file.h"
#include "core/signin.h"
#include "core/teardown_faults.h"
#include "core/text_utils.h"
#include "model/inst.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>

namespace pkcli {

bool taskFormatOf(const QString &fileName, TaskFormat &format)
{
    // suffix() is the text after the last dot and is compared case-sensitively, so "task.JSON" is
    // refused although export's .xls check ignores case.
    const QString suffix = QFileInfo(fileName).suffix();
    if (suffix == u"json")
        format = TaskFormat::Json;
    else if (suffix == u"pk")
        format = TaskFormat::Pk;
    else if (suffix == u"jsz" || suffix == u"pks")
        format = TaskFormat::Archive;
    else
        return false;
    return true;
}

QJsonObject readTaskObject(const QString &fileName)
{
    TaskFormat format;
    // The format is found again from the name, so a caller need not have checked it.
    if (!taskFormatOf(fileName, format))
        throw pk::ArchiveError(QStringLiteral("未知的任务文件格式：") + fileName);
    const QByteArray bytes = pk::readArchiveFile(fileName, pk::kMaxArchiveTextBytes);
    std::optional<QJsonObject> object;
    switch (format) {
    case TaskFormat::Json: {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
        // A parse error or a top-level array leaves object empty and ends in the same error as an
        // archive that does not decode.
        if (error.error == QJsonParseError::NoError && doc.isObject())
            object = doc.object();
        break;
    }
    case TaskFormat::Pk:
        object = pk::jsonFromArchiveText(bytes);
        break;
    case TaskFormat::Archive:
        object = pk::JsonFromAttachment(bytes);
        break;
    }
    if (!object)
        throw pk::ArchiveError(QStringLiteral("任务文件内容不是有效的 JSON 对象：") + fileName);
    return *object;
}

void writeTaskObject(const QString &fileName, const QJsonObject &object)
{
    // Encoding happens before the write, so an unknown extension throws without touching the file.
    pk::writeArchiveFile(fileName, taskBytes(fileName, object));
}

QByteArray taskBytes(const QString &fileName, const QJsonObject &object)
{
    TaskFormat format;
    if (!taskFormatOf(fileName, format))
        throw pk::ArchiveError(QStringLiteral("未知的任务文件格式：") + fileName);
    QByteArray bytes;
    switch (format) {
    case TaskFormat::Json:
        bytes = QJsonDocument(object).toJson(QJsonDocument::Indented);
        break;
    case TaskFormat::Pk:
        bytes = pk::archiveTextFromJson(object);
        break;
    case TaskFormat::Archive:
        bytes = pk::AttachmentFromJson(object);
        break;
    }
    return bytes;
}

void cannotWrite(const QString &fileName, const QString &reason)
{
    // Never returns: it throws, and withAccount turns the throw into a message and exit 1.
    throw pk::ArchiveError(pk::withReason(QStringLiteral("无法写入文件：") + fileName, reason));
}

void printReadNotes(const pk::TInst &inst, Io &io)
{
    for (const QString &note : inst.FReadNotes)
        io.err << note << "\n";
}

int withAccount(const QString &accountFile, Io &io, const std::function<int()> &body)
{
    // Stays 1 unless body returns, so every caught error answers 1.
    int code = 1;
    try {
        // An empty path is refused with the payload file's name before anything is read.
        if (accountFile.isEmpty())
            throw pk::PayloadError(QStringLiteral("找不到登录数据文件 signin-payload.json"));
        const pk::TSignInPayload payload = pk::readSignInPayloadFile(accountFile);
        // signIn lives only inside the try block, so it is destroyed before the teardown faults
        // below are taken.
        pk::ScopedSignIn signIn(QStringLiteral("paike-cli"), payload);
        code = body();
    } catch (const pk::Fault &f) {
        io.err << "paike-cli: " << f.where() << "\n";
    } catch (const pk::ArchiveError &e) {
        io.err << "paike-cli: " << e.text() << "\n";
    } catch (const pk::PayloadError &e) {
        io.err << "paike-cli: " << e.message() << "\n";
    } catch (const std::exception &e) {
        io.err << "paike-cli: " << QString::fromUtf8(e.what()) << "\n";
    }
    // Freeing the task went on past these; the command's own result stands.
    for (const QString &fault : pk::TakeTeardownFaults())
        io.err << "paike-cli: 释放任务时出错：" << fault << "\n";
    return code;
}

} // namespace pkcli
