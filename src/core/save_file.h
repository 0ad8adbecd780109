#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QSaveFile>
#include <QString>
#include <functional>
#include <memory>

namespace pk {

// Every file the program saves is written through a QSaveFile made here, so
// that a test can hand in one that fails where a full or broken disk would.
// The maker is given the file the save really writes (see saveTarget).
using SaveFileMaker = std::function<std::unique_ptr<QSaveFile>(const QString &path)>;

// Installs maker; an empty one restores plain QSaveFiles. Returns the previous.
SaveFileMaker setSaveFileMaker(SaveFileMaker maker);

// The file a save to path writes, as an absolute name without links: each
// folder is resolved before a ".." after it applies and a link in the last
// place is followed to its target, relative to the folder it stands in,
// whether or not that target is there yet (a save creates it). Empty where
// no save may go: the links go round in a loop, the name ends in "/" (the
// kernel takes it for a folder's), or a link the kernel would not follow
// (another user's, in a sticky folder all may write to).
QString saveTarget(const QString &path);

// Whether two names reach one file, as the disk tells: the same save target,
// one file under two names (a hard link), or, for files not there yet, one
// name in one folder however the folder is reached (a bind mount).
bool sameSaveTarget(const QString &a, const QString &b);

// Why a save to path would be refused before a byte is written: no target
// (see saveTarget), or something other than a regular file stands there.
// Empty: nothing stands in the way yet.
QString saveRefusal(const QString &path);

// A failure's text with its reason appended, as "无法写入文件：X（磁盘已满）";
// the text alone where the reason is not known.
QString withReason(const QString &text, const QString &reason);

// The file system's own verdict on the bytes written to fd: a disk that
// accepted a write into its cache can still fail to store it. A file that
// cannot be synced at all (EINVAL, EROFS: not a disk file) has nothing more
// to report; no descriptor (-1) neither.
bool syncedToDisk(int fd);

// Copies the file from to the new name to (which must not be there yet),
// synced, with from's mode and, where the process may give it, its owner:
// a copy that stands in for the file keeps what the file was.
bool copyFileAs(const QString &from, const QString &to);

// A file's new content, written beside it and put on the disk before it
// takes the file's place. A save takes all of its bytes at once, so that no
// caller can commit a file the disk took only a part of. A destination that
// is there and is not a regular file (a folder, a pipe, a device) is never
// replaced. Dropped before its commit, the old file stays as it was and
// nothing is left beside it.
class StagedSave {
public:
    explicit StagedSave(const QString &path);
    ~StagedSave();
    StagedSave(const StagedSave &) = delete;
    StagedSave &operator=(const StagedSave &) = delete;

    // Writes bytes beside the file with the given permissions (else those of
    // the file it replaces), flushes and syncs them. False: nothing changed.
    bool stage(const QByteArray &bytes, QFileDevice::Permissions permissions = {});
    // Keeps the file the commit will replace, so that undo() can put it
    // back; call it between stage() and commit(). False: nothing changed.
    bool keepOld();
    // Puts the staged file in place. False: the old file is still there.
    bool commit();
    // After a commit with keepOld(): puts the old file back, or removes the
    // new one where there was none before. Where that fails, the old file
    // stays under its second name (kept()) and is not removed.
    bool undo();

    // Why the last step failed, in the user's words; empty where the system
    // did not say.
    const QString &failure() const { return m_failure; }
    // The name that holds the old file while it is kept, else empty.
    QString kept() const;

private:
    bool fail(const QString &reason = {});

    QString m_path;
    QString m_target;
    std::unique_ptr<QSaveFile> m_file;
    bool m_committed = false;
    bool m_keeping = false;
    bool m_putBackFailed = false;
    QByteArray m_kept; // the old file's second name while it is kept
    QString m_failure;
};

// stage() and commit() in one: false keeps the old file, and why (see
// StagedSave::failure()) goes to reason if given.
bool saveFileBytes(const QString &path, const QByteArray &bytes, QFileDevice::Permissions permissions = {},
                   QString *reason = nullptr);

class ScopedSaveFileMaker {
public:
    explicit ScopedSaveFileMaker(SaveFileMaker maker) : m_previous(setSaveFileMaker(std::move(maker))) {}
    ~ScopedSaveFileMaker() { setSaveFileMaker(std::move(m_previous)); }
    ScopedSaveFileMaker(const ScopedSaveFileMaker &) = delete;
    ScopedSaveFileMaker &operator=(const ScopedSaveFileMaker &) = delete;

private:
    SaveFileMaker m_previous;
};

} // namespace pk
