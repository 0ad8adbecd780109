#include "core/save_file.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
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

// What the file system answered, in the user's words; empty for an answer
// a user can do nothing about.
QString reasonOfError(int error)
{
    switch (error) {
    case ENOSPC:
        return QStringLiteral("磁盘已满");
    case EDQUOT:
        return QStringLiteral("超出磁盘配额");
    case EFBIG:
        return QStringLiteral("超出文件大小限制");
    case EACCES:
    case EPERM:
        return QStringLiteral("没有写入权限");
    case EROFS:
        return QStringLiteral("磁盘只读");
    case ENAMETOOLONG:
        return QStringLiteral("文件名太长");
    case ENOENT:
        return QStringLiteral("文件夹不存在");
    case ENOTDIR:
        return QStringLiteral("路径中有不是文件夹的部分");
    case EISDIR:
        return QStringLiteral("是文件夹，不是普通文件");
    case ELOOP:
        return QStringLiteral("链接层数过多");
    case EIO:
        return QStringLiteral("磁盘读写出错");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("打开的文件过多");
    default:
        return {};
    }
}

// The system's answer to a save file's failure. Qt keeps it only as text
// (its own for a few errors, strerror's for the rest), so the text is
// matched first; errno, cleared before the call, is the fallback.
int errorOf(const QFileDevice &file, int error)
{
    static const int known[] = {ENOSPC, EDQUOT, EFBIG, EACCES, EPERM,  EROFS,  ENAMETOOLONG,
                                ENOENT, ENOTDIR, EISDIR, ELOOP, EIO, EMFILE, ENFILE};
    const QString text = file.errorString();
    if (!text.isEmpty()) {
        if (text == QLatin1String("Permission denied"))
            return EACCES;
        if (text == QLatin1String("No space left on device"))
            return ENOSPC;
        if (text == QLatin1String("No such file or directory"))
            return ENOENT;
        for (int e : known)
            if (text == QString::fromLocal8Bit(std::strerror(e)))
                return e;
    }
    return error;
}

QString reasonOf(const QFileDevice &file, int error) { return reasonOfError(errorOf(file, error)); }

// Puts every byte written so far on the disk and checks that it took them.
// QSaveFile::commit() alone is not enough: a small file is still in Qt's
// buffer when commit() flushes it, and a failure there (a full disk, a file
// size limit) does not stop the rename, which would leave a cut file in
// place of the old one.
bool flushed(QSaveFile &file, QString &reason)
{
    errno = 0;
    if (!file.flush() || file.error() != QFileDevice::NoError) {
        reason = reasonOf(file, errno);
        return false;
    }
    if (!syncedToDisk(file.handle())) {
        reason = reasonOfError(errno);
        return false;
    }
    return true;
}

// As many links as the kernel follows before it gives up (ELOOP).
constexpr int kMaxLinks = 40;

const QString kNotARegularFile = QStringLiteral("不是普通文件");

QByteArray joined(const QByteArray &folder, const QByteArray &leaf)
{
    return folder == "/" ? QByteArray("/" + leaf) : QByteArray(folder + '/' + leaf);
}

// Where a save goes, or why it may not go anywhere.
struct Resolved {
    QByteArray target;
    QString refusal;
};

// fs.protected_symlinks: in a folder that is sticky and writable by all, as
// /tmp is, the kernel follows a link only for its owner or the folder's, so
// that no other user can send a save elsewhere by planting one.
bool mayFollow(const struct stat &link, const QByteArray &folder)
{
    struct stat f {};
    if (::stat(folder.constData(), &f) != 0)
        return false;
    if ((f.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH))
        return true;
    return link.st_uid == ::geteuid() || link.st_uid == f.st_uid;
}

Resolved resolvedTarget(QByteArray p)
{
    if (!p.startsWith('/')) {
        char cwd[PATH_MAX];
        if (!::getcwd(cwd, sizeof cwd))
            return {{}, reasonOfError(errno)};
        p = joined(QByteArray(cwd), p);
    }
    for (int links = 0; links <= kMaxLinks; ++links) {
        // "NAME/" names a folder to the kernel: a save there would write
        // NAME itself, which the user did not ask for.
        if (p.size() > 1 && p.endsWith('/'))
            return {{}, QStringLiteral("名称以“/”结尾，指的是文件夹")};
        const qsizetype slash = p.lastIndexOf('/');
        const QByteArray folder = slash == 0 ? QByteArray("/") : p.left(slash);
        const QByteArray leaf = p.mid(slash + 1);
        if (leaf.isEmpty() || leaf == "." || leaf == "..") {
            // A folder's name: no save writes it, but it still names a place.
            char *real = ::realpath(p.constData(), nullptr);
            const QByteArray r = real ? QByteArray(real) : p;
            std::free(real);
            return {r, {}};
        }
        char *real = ::realpath(folder.constData(), nullptr);
        if (!real) {
            // A missing folder: the save fails there. The name is kept as it
            // is, so that it cannot pass for another file by its spelling.
            return {p, {}};
        }
        const QByteArray realFolder(real);
        std::free(real);
        const QByteArray place = joined(realFolder, leaf);
        struct stat st {};
        if (::lstat(place.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return {place, {}};
        if (!mayFollow(st, realFolder))
            return {{}, QStringLiteral("“%1”是其他用户放在公共文件夹中的链接，不予跟随").arg(QFile::decodeName(place))};
        QByteArray target(PATH_MAX, Qt::Uninitialized);
        const ssize_t n = ::readlink(place.constData(), target.data(), target.size());
        if (n < 0 || n >= target.size())
            return {place, {}};
        target.truncate(n);
        p = target.startsWith('/') ? target : joined(realFolder, target);
    }
    return {{}, reasonOfError(ELOOP)};
}

// What the disk knows a save target by: an existing file by its device and
// inode, a file not there yet by its folder's and its name in it. Spellings
// cannot tell a folder reached through a bind mount from itself; this can.
struct Identity {
    dev_t dev = 0;
    ino_t ino = 0;
    QByteArray leaf;
};

std::optional<Identity> identityOf(const QByteArray &target)
{
    struct stat st {};
    if (::stat(target.constData(), &st) == 0)
        return Identity{st.st_dev, st.st_ino, {}};
    if (errno != ENOENT)
        return std::nullopt;
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash <= 0 ? QByteArray("/") : target.left(slash);
    if (::stat(folder.constData(), &st) != 0)
        return std::nullopt;
    return Identity{st.st_dev, st.st_ino, target.mid(slash + 1)};
}

// A short name beside target, of one length whatever target's: a name at
// the file system's limit leaves no room for a longer one.
QByteArray keptName(const QByteArray &target)
{
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash == 0 ? QByteArray("/") : target.left(slash);
    const quint32 n = QRandomGenerator::global()->generate();
    return joined(folder, ".pk-kept-" + QByteArray::number(n, 16).rightJustified(8, '0'));
}

bool copyBytes(int in, int out)
{
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n == 0;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buffer + done, size_t(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0) {
                if (w == 0)
                    errno = ENOSPC;
                return false;
            }
            done += w;
        }
    }
}

// The file copied to a new name (see copyFileAs); false with errno set.
// Written by hand: QFile::copy finishes through Qt's buffer, whose last
// flush can fail unseen.
bool copiedAs(const QByteArray &from, const QByteArray &to)
{
    const int in = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (in < 0)
        return false;
    if (::fstat(in, &st) != 0) {
        const int e = errno;
        ::close(in);
        errno = e;
        return false;
    }
    // Readable by none but us until it has the old file's owner and mode.
    const int out = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        const int e = errno;
        ::close(in);
        errno = e;
        return false;
    }
    // The owner first: a change of owner clears the set-id bits the mode
    // then gives back. Another user's file stays ours where we may not give
    // it away, with its group where we may give that.
    if (::fchown(out, st.st_uid, st.st_gid) != 0 && errno == EPERM)
        (void)::fchown(out, uid_t(-1), st.st_gid);
    bool ok = copyBytes(in, out) && ::fchmod(out, st.st_mode & 07777) == 0 && syncedToDisk(out);
    const int e = errno;
    ::close(in);
    if (::close(out) != 0 && ok) {
        ok = false;
    } else {
        errno = e;
    }
    if (!ok) {
        const int failed = errno;
        ::unlink(to.constData());
        errno = failed;
    }
    return ok;
}

// A name beside target for the file the commit replaces, so that it can be
// put back. A second name costs nothing; where the file system has no hard
// links, the old bytes are copied and synced instead. Empty with errno set
// when neither can be made.
QByteArray keepAside(const QByteArray &target)
{
    for (int tries = 0; tries < 16; ++tries) {
        const QByteArray kept = keptName(target);
        if (::link(target.constData(), kept.constData()) == 0)
            return kept;
        if (errno == EEXIST)
            continue;
        if (copiedAs(target, kept))
            return kept;
        if (errno == EEXIST)
            continue;
        return {};
    }
    errno = EEXIST;
    return {};
}

} // namespace

SaveFileMaker setSaveFileMaker(SaveFileMaker maker)
{
    SaveFileMaker previous = std::move(makerSlot());
    makerSlot() = std::move(maker);
    return previous;
}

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

QString saveTarget(const QString &path)
{
    if (path.isEmpty())
        return {};
    return QFile::decodeName(resolvedTarget(QFile::encodeName(path)).target);
}

bool sameSaveTarget(const QString &a, const QString &b)
{
    const QString ta = saveTarget(a), tb = saveTarget(b);
    if (ta.isEmpty() || tb.isEmpty())
        return false;
    if (ta == tb)
        return true;
    const std::optional<Identity> ia = identityOf(QFile::encodeName(ta));
    const std::optional<Identity> ib = identityOf(QFile::encodeName(tb));
    return ia && ib && ia->dev == ib->dev && ia->ino == ib->ino && ia->leaf == ib->leaf;
}

QString saveRefusal(const QString &path)
{
    if (path.isEmpty())
        return reasonOfError(ENOENT);
    const Resolved r = resolvedTarget(QFile::encodeName(path));
    if (r.target.isEmpty())
        return r.refusal;
    // What stands at the name is not ours to replace unless it is a file:
    // the rename would put a file in the place of a pipe, a device or a
    // socket that something else relies on.
    struct stat st {};
    if (::stat(r.target.constData(), &st) == 0 && !S_ISREG(st.st_mode))
        return kNotARegularFile;
    return {};
}

QString withReason(const QString &text, const QString &reason)
{
    return reason.isEmpty() ? text : text + QStringLiteral("（") + reason + QStringLiteral("）");
}

bool copyFileAs(const QString &from, const QString &to)
{
    return copiedAs(QFile::encodeName(from), QFile::encodeName(to));
}

StagedSave::StagedSave(const QString &path) : m_path(path) {}

StagedSave::~StagedSave()
{
    // An uncommitted QSaveFile removes its temporary file as it goes. A
    // kept old file whose put-back failed is the only copy left: it stays.
    if (!m_kept.isEmpty() && !m_putBackFailed)
        ::unlink(m_kept.constData());
}

QString StagedSave::kept() const { return QFile::decodeName(m_kept); }

bool StagedSave::fail(const QString &reason)
{
    m_failure = reason;
    if (m_file && m_file->isOpen())
        m_file->cancelWriting();
    m_file.reset();
    return false;
}

bool StagedSave::stage(const QByteArray &bytes, QFileDevice::Permissions permissions)
{
    if (m_file || m_committed)
        return false;
    m_failure.clear();
    const Resolved r = resolvedTarget(QFile::encodeName(m_path));
    if (m_path.isEmpty())
        return fail(reasonOfError(ENOENT));
    if (r.target.isEmpty())
        return fail(r.refusal);
    m_target = QFile::decodeName(r.target);
    struct stat st {};
    if (::stat(r.target.constData(), &st) == 0 && !S_ISREG(st.st_mode))
        return fail(kNotARegularFile);
    m_file = makeSaveFile(m_target);
    errno = 0;
    if (!m_file->open(QIODevice::WriteOnly))
        return fail(reasonOf(*m_file, errno));
    // Set before any byte is written, so that no byte is ever readable by
    // those the permissions keep out.
    errno = 0;
    if (permissions && !m_file->setPermissions(permissions))
        return fail(reasonOf(*m_file, errno));
    // Qt writes a large block past its buffer straight to the file, where a
    // full disk answers with a short count and no error: the count decides.
    errno = 0;
    if (m_file->write(bytes) != bytes.size()) {
        const int e = errno;
        return fail(m_file->error() == QFileDevice::NoError ? reasonOfError(e ? e : ENOSPC) : reasonOf(*m_file, e));
    }
    QString reason;
    if (!flushed(*m_file, reason))
        return fail(reason);
    return true;
}

bool StagedSave::keepOld()
{
    if (!m_file || m_committed || m_keeping)
        return false;
    const QByteArray target = QFile::encodeName(m_target);
    struct stat st {};
    if (::lstat(target.constData(), &st) != 0) {
        if (errno != ENOENT) {
            m_failure = reasonOfError(errno);
            return false;
        }
        m_keeping = true; // nothing there: undo removes the new file
        return true;
    }
    m_kept = keepAside(target);
    m_keeping = !m_kept.isEmpty();
    if (!m_keeping)
        m_failure = reasonOfError(errno);
    return m_keeping;
}

bool StagedSave::commit()
{
    if (!m_file || m_committed)
        return false;
    errno = 0;
    if (!m_file->commit()) {
        // A name missing by now is the temporary file's, not a folder.
        const int e = errorOf(*m_file, errno);
        m_failure = e == ENOENT ? QString() : reasonOfError(e);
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
        else
            m_putBackFailed = true;
    }
    if (ok)
        m_keeping = m_committed = false;
    else
        m_failure = reasonOfError(errno);
    return ok;
}

bool saveFileBytes(const QString &path, const QByteArray &bytes, QFileDevice::Permissions permissions,
                   QString *reason)
{
    StagedSave save(path);
    if (save.stage(bytes, permissions) && save.commit())
        return true;
    if (reason)
        *reason = save.failure();
    return false;
}

} // namespace pk
