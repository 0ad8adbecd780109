#include "core/save_file.h"

#include <cerrno>
#include <unistd.h>

namespace pk {

namespace {

SaveFileMaker &makerSlot()
{
    static SaveFileMaker maker;
    return maker;
}

// The file system's own verdict on the bytes: a disk that accepted a write
// into its cache can still fail to store it. A file that cannot be synced at
// all (EINVAL, EROFS: not a disk file) has nothing more to report.
bool syncedToDisk(int fd)
{
    if (fd < 0)
        return true;
    int r;
    do
        r = ::fsync(fd);
    while (r != 0 && errno == EINTR);
    return r == 0 || errno == EINVAL || errno == EROFS;
}

} // namespace

std::unique_ptr<QSaveFile> makeSaveFile(const QString &path)
{
    if (const SaveFileMaker &maker = makerSlot())
        return maker(path);
    return std::make_unique<QSaveFile>(path);
}

SaveFileMaker setSaveFileMaker(SaveFileMaker maker)
{
    SaveFileMaker previous = std::move(makerSlot());
    makerSlot() = std::move(maker);
    return previous;
}

bool flushSaveFile(QSaveFile &file)
{
    if (!file.isOpen())
        return false;
    if (file.flush() && file.error() == QFileDevice::NoError && syncedToDisk(file.handle()))
        return true;
    file.cancelWriting();
    return false;
}

bool commitSaveFile(QSaveFile &file)
{
    if (flushSaveFile(file))
        return file.commit();
    // Cancelled: the commit only removes the temporary file.
    if (file.isOpen())
        file.commit();
    return false;
}

bool saveFileBytes(const QString &path, const QByteArray &bytes)
{
    const std::unique_ptr<QSaveFile> f = makeSaveFile(path);
    return f->open(QIODevice::WriteOnly) && f->write(bytes) == bytes.size() && commitSaveFile(*f);
}

} // namespace pk
