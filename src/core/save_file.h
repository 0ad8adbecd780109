#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>
#include <functional>
#include <memory>

namespace pk {

// Every file the program saves is written through a QSaveFile made here, so
// that a test can hand in one that fails where a full or broken disk would.
using SaveFileMaker = std::function<std::unique_ptr<QSaveFile>(const QString &path)>;

// A plain QSaveFile on path unless a maker is installed.
std::unique_ptr<QSaveFile> makeSaveFile(const QString &path);
// Installs maker; an empty one restores plain QSaveFiles. Returns the previous.
SaveFileMaker setSaveFileMaker(SaveFileMaker maker);

// Puts every byte written so far on the disk and checks that it took them.
// QSaveFile::commit() alone is not enough: a small file is still in Qt's
// buffer when commit() flushes it, and a failure there (a full disk, a file
// size limit) does not stop the rename, which leaves a cut file in place of
// the old one. On failure the write is cancelled, so that committing or
// dropping the file leaves the old one as it was.
bool flushSaveFile(QSaveFile &file);
// flushSaveFile, then the commit; false leaves the old file and no temporary.
bool commitSaveFile(QSaveFile &file);
// Writes bytes to path through a save file; false keeps the old file.
bool saveFileBytes(const QString &path, const QByteArray &bytes);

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
