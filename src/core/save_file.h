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
// whether or not that target is there yet (a save creates it). Empty when
// the links go round in a loop.
QString saveTarget(const QString &path);

// Whether two names reach one file, however they are spelt: the same save
// target, or one file under two names (a hard link).
bool sameSaveTarget(const QString &a, const QString &b);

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
    // new one where there was none before.
    bool undo();

    // The name the save was asked for, as the user gave it.
    const QString &path() const { return m_path; }

private:
    bool fail();

    QString m_path;
    QString m_target;
    std::unique_ptr<QSaveFile> m_file;
    bool m_committed = false;
    bool m_keeping = false;
    QByteArray m_kept; // the old file's second name while it is kept
};

// stage() and commit() in one: false keeps the old file.
bool saveFileBytes(const QString &path, const QByteArray &bytes, QFileDevice::Permissions permissions = {});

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
