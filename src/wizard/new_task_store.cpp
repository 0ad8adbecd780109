/*
 * Stores a newly created task, either as an archive file in the local data folder or through the
 * cloud service client, and turns a time into the task identifier form. Both save routines first
 * serialise the task to JSON and wrap it as an attachment. On success they fill a TStoredTask with
 * the identifier and the stored name, which the wizard then copies onto the task.
 */
#include "wizard/new_task_store.h"

#include "app/archive_bytes.h"
#include "app/local_archives.h"
#include "app/soap_client.h"
#include "core/notifier.h"
#include "core/os_utils.h"
#include "core/signin.h"
#include "core/text_utils.h"
#include "model/inst.h"
#include "wizard/wizard_settings.h"

#include <QDir>
#include <QFileInfo>

namespace pk::wizard {

// Fourteen zero-padded digits, from year to second, so identifiers sort as text in time order.
QString CTIDOf(const QDateTime &time) { return time.toString(QStringLiteral("yyyyMMddHHmmss")); }

bool SaveNewTaskLocal(const TInst &inst, const QString &name, TStoredTask &stored, QString &reason)
{
    // The name becomes a file name: only name characters, so that the path
    // stays inside the data folder.
    if (name.isEmpty() || StripToNameChars(name) != name) {
        reason = QStringLiteral("任务名称只能包含中英文及数字!");
        return false;
    }
    const QString folder = LocalDataFolder();
    if (!QDir().mkpath(folder)) {
        reason = QStringLiteral("无法创建数据文件夹:") + QDir::toNativeSeparators(folder);
        return false;
    }
    QByteArray bytes;
    // Serialising happens before any file name is chosen, so a task that fails to serialise leaves
    // nothing on disk.
    try {
        bytes = AttachmentFromJson(inst.SaveToJosn());
    } catch (const std::exception &e) {
        reason = QString::fromUtf8(e.what());
        return false;
    }
    const QString storedName = FreeTaskFileName(folder, name);
    // LocalArchivePath can still refuse the free name. That case reports the same message as an
    // unusable name.
    const std::optional<QString> archive = LocalArchivePath(storedName);
    if (!archive) {
        reason = QStringLiteral("任务名称只能包含中英文及数字!");
        return false;
    }
    const QString path = *archive;
    if (QFileInfo::exists(path)) {
        reason = QStringLiteral("文件已存在:") + QDir::toNativeSeparators(path);
        return false;
    }
    try {
        writeArchiveFile(path, bytes);
    } catch (const ArchiveError &e) {
        reason = e.text();
        return false;
    }
    const QDateTime born = QFileInfo(path).birthTime();
    stored.CTID = CTIDOf(born.isValid() ? born.toLocalTime() : QDateTime::currentDateTime());
    stored.Name = storedName;
    return true;
}

bool SaveNewTaskCloud(const TInst &inst, const QString &name, TStoredTask &stored)
{
    const TSignInState &state = signInState();
    try {
        const QByteArray attachment = AttachmentFromJson(inst.SaveToJosn());
        std::unique_ptr<ISr> client = CreateSrClient();
        QString ret;
        if (!client->NewInst(state.UserCode, state.Password, state.ClientIPCity, name, true,
                             QStringLiteral("新建任务"), attachment, ret)) {
            notifier().error(QStringLiteral("提示"), ret);
            return false;
        }
        QString ctid, storedName;
        // A successful reply carries the identifier and the stored name joined by '_'. A reply
        // without '_', or with an empty identifier, is shown as the error.
        if (!SplitAtChar(ret, u'_', ctid, storedName) || ctid.isEmpty()) {
            notifier().error(QStringLiteral("提示"), ret);
            return false;
        }
        stored.CTID = ctid;
        stored.Name = storedName;
        return true;
    } catch (const std::exception &) {
        notifier().information(QStringLiteral("提示"), QStringLiteral("创建任务遇到异常,请重新尝试！"));
        return false;
    }
}

} // namespace pk::wizard
