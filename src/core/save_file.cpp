#include "core/save_file.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pk {

namespace {

SaveFileMaker &makerSlot()
{
    static SaveFileMaker maker;
    return maker;
}

std::unique_ptr<QSaveFile> makeSaveFile(const QString &path)
{
    if (const SaveFileMaker &maker = makerSlot())
        return maker(path);
    return std::make_unique<QSaveFile>(path);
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

// Puts every byte written so far on the disk and checks that it took them.
// QSaveFile::commit() alone is not enough: a small file is still in Qt's
// buffer when commit() flushes it, and a failure there (a full disk, a file
// size limit) does not stop the rename, which would leave a cut file in
// place of the old one.
bool flushed(QSaveFile &file)
{
    return file.flush() && file.error() == QFileDevice::NoError && syncedToDisk(file.handle());
}

// As many links as the kernel follows before it gives up (ELOOP).
constexpr int kMaxLinks = 40;

QByteArray joined(const QByteArray &folder, const QByteArray &leaf)
{
    return folder == "/" ? QByteArray("/" + leaf) : QByteArray(folder + '/' + leaf);
}

QByteArray resolvedTarget(QByteArray p)
{
    if (!p.startsWith('/')) {
        char cwd[PATH_MAX];
        if (!::getcwd(cwd, sizeof cwd))
            return {};
        p = joined(QByteArray(cwd), p);
    }
    for (int links = 0; links <= kMaxLinks; ++links) {
        while (p.size() > 1 && p.endsWith('/'))
            p.chop(1);
        const qsizetype slash = p.lastIndexOf('/');
        const QByteArray folder = slash == 0 ? QByteArray("/") : p.left(slash);
        const QByteArray leaf = p.mid(slash + 1);
        if (leaf.isEmpty() || leaf == "." || leaf == "..") {
            // A folder's name: no save writes it, but it still names a place.
            char *real = ::realpath(p.constData(), nullptr);
            const QByteArray r = real ? QByteArray(real) : p;
            std::free(real);
            return r;
        }
        char *real = ::realpath(folder.constData(), nullptr);
        if (!real) {
            // A missing folder: the save fails there. The name is kept as it
            // is, so that it cannot pass for another file by its spelling.
            return p;
        }
        const QByteArray realFolder(real);
        std::free(real);
        const QByteArray place = joined(realFolder, leaf);
        struct stat st {};
        if (::lstat(place.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return place;
        QByteArray target(PATH_MAX, Qt::Uninitialized);
        const ssize_t n = ::readlink(place.constData(), target.data(), target.size());
        if (n < 0 || n >= target.size())
            return place;
        target.truncate(n);
        p = target.startsWith('/') ? target : joined(realFolder, target);
    }
    return {};
}

// A name beside target for the file the commit replaces, so that it can be
// put back. A second name costs nothing; where the file system has no hard
// links, the old bytes are copied and synced instead (by hand: QFile::copy
// finishes through Qt's buffer, whose last flush can fail unseen).
QByteArray keepAside(const QByteArray &target)
{
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash == 0 ? QByteArray("/") : target.left(slash);
    const QByteArray leaf = target.mid(slash + 1);
    for (int tries = 0; tries < 16; ++tries) {
        const QByteArray suffix = QByteArray::number(QRandomGenerator::global()->generate(), 16);
        const QByteArray kept = joined(folder, QByteArray('.' + leaf + ".kept-" + suffix));
        if (::link(target.constData(), kept.constData()) == 0)
            return kept;
        if (errno == EEXIST)
            continue;
        struct stat st {};
        const int in = ::open(target.constData(), O_RDONLY | O_CLOEXEC);
        if (in < 0 || ::fstat(in, &st) != 0) {
            if (in >= 0)
                ::close(in);
            return {};
        }
        const int out = ::open(kept.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 07777);
        if (out < 0) {
            ::close(in);
            if (errno == EEXIST)
                continue;
            return {};
        }
        bool ok = true;
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(in, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                ok = n == 0;
                break;
            }
            for (ssize_t done = 0; ok && done < n;) {
                const ssize_t w = ::write(out, buffer + done, size_t(n - done));
                if (w < 0 && errno == EINTR)
                    continue;
                ok = w > 0;
                done += w > 0 ? w : 0;
            }
            if (!ok)
                break;
        }
        ok = ok && syncedToDisk(out);
        ::close(in);
        if (::close(out) != 0)
            ok = false;
        if (ok)
            return kept;
        ::unlink(kept.constData());
        return {};
    }
    return {};
}

} // namespace

SaveFileMaker setSaveFileMaker(SaveFileMaker maker)
{
    SaveFileMaker previous = std::move(makerSlot());
    makerSlot() = std::move(maker);
    return previous;
}

QString saveTarget(const QString &path)
{
    if (path.isEmpty())
        return {};
    return QFile::decodeName(resolvedTarget(QFile::encodeName(path)));
}

bool sameSaveTarget(const QString &a, const QString &b)
{
    const QString ta = saveTarget(a), tb = saveTarget(b);
    if (ta.isEmpty() || tb.isEmpty())
        return false;
    if (ta == tb)
        return true;
    struct stat sa {}, sb {};
    return ::stat(QFile::encodeName(ta).constData(), &sa) == 0 && ::stat(QFile::encodeName(tb).constData(), &sb) == 0
        && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

StagedSave::StagedSave(const QString &path) : m_path(path) {}

StagedSave::~StagedSave()
{
    // An uncommitted QSaveFile removes its temporary file as it goes.
    if (!m_kept.isEmpty())
        ::unlink(m_kept.constData());
}

bool StagedSave::fail()
{
    if (m_file && m_file->isOpen())
        m_file->cancelWriting();
    m_file.reset();
    return false;
}

bool StagedSave::stage(const QByteArray &bytes, QFileDevice::Permissions permissions)
{
    if (m_file || m_committed)
        return false;
    m_target = saveTarget(m_path);
    if (m_target.isEmpty())
        return false;
    // What stands at the name is not ours to replace unless it is a file:
    // the rename would put a file in the place of a pipe, a device or a
    // socket that something else relies on.
    struct stat st {};
    if (::stat(QFile::encodeName(m_target).constData(), &st) == 0 && !S_ISREG(st.st_mode))
        return false;
    m_file = makeSaveFile(m_target);
    if (!m_file->open(QIODevice::WriteOnly))
        return fail();
    // Set before any byte is written, so that no byte is ever readable by
    // those the permissions keep out.
    if (permissions && !m_file->setPermissions(permissions))
        return fail();
    // Qt writes a large block past its buffer straight to the file, where a
    // full disk answers with a short count and no error: the count decides.
    if (m_file->write(bytes) != bytes.size() || !flushed(*m_file))
        return fail();
    return true;
}

bool StagedSave::keepOld()
{
    if (!m_file || m_committed || m_keeping)
        return false;
    const QByteArray target = QFile::encodeName(m_target);
    struct stat st {};
    if (::lstat(target.constData(), &st) != 0) {
        if (errno != ENOENT)
            return false;
        m_keeping = true; // nothing there: undo removes the new file
        return true;
    }
    m_kept = keepAside(target);
    m_keeping = !m_kept.isEmpty();
    return m_keeping;
}

bool StagedSave::commit()
{
    if (!m_file || m_committed)
        return false;
    if (!m_file->commit()) {
        m_file.reset();
        return false;
    }
    m_committed = true;
    return true;
}

bool StagedSave::undo()
{
    if (!m_committed || !m_keeping)
        return false;
    const QByteArray target = QFile::encodeName(m_target);
    bool ok;
    if (m_kept.isEmpty()) {
        ok = ::unlink(target.constData()) == 0 || errno == ENOENT;
    } else {
        ok = ::rename(m_kept.constData(), target.constData()) == 0;
        if (ok)
            m_kept.clear();
    }
    if (ok)
        m_keeping = m_committed = false;
    return ok;
}

bool saveFileBytes(const QString &path, const QByteArray &bytes, QFileDevice::Permissions permissions)
{
    StagedSave save(path);
    return save.stage(bytes, permissions) && save.commit();
}

} // namespace pk
