/*
 * Locates task archives on disk, using one process-wide folder setting that every path lookup and
 * listing reads at call time. setLocalDataFolder swaps that setting and returns the old one, which
 * ScopedLocalDataFolder uses to restore it. Task names are checked before they become file names.
 */
#include "app/local_archives.h"

#include "core/os_utils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace pk {

namespace {

QString &folderSlot()
{
    // A function-local static, created on first use and shared by every caller in the process.
    static QString folder;
    return folder;
}

constexpr qsizetype kMaxTaskNameLength = 200;

} // namespace

QString LocalDataFolder()
{
    QString &slot = folderSlot();
    // An empty slot, whether never set or set to "", falls back to the default on the next read.
    if (slot.isEmpty())
        slot = QCoreApplication::applicationDirPath() + QStringLiteral("/datas/");
    return slot;
}

QString setLocalDataFolder(const QString &folder)
{
    // The previous value is the effective folder, default included, so restoring it gives the same
    // paths as before.
    const QString previous = LocalDataFolder();
    QString f = folder;
    // Adds a trailing '/' so LocalArchivePath can append the name directly: "/tmp/x" becomes
    // "/tmp/x/".
    if (!f.isEmpty() && !f.endsWith(u'/'))
        f += u'/';
    folderSlot() = f;
    return previous;
}

bool IsValidTaskFileName(const QString &name)
{
    if (name.isEmpty() || name.size() > kMaxTaskNameLength || name == QLatin1String(".")
        || name == QLatin1String(".."))
        return false;
    // With both separators and control characters rejected, "a/b" and "a\\b" fail while "..x"
    // passes, since only "." and ".." alone are refused.
    for (QChar c : name)
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control)
            return false;
    return true;
}

std::optional<QString> LocalArchivePath(const QString &name)
{
    if (!IsValidTaskFileName(name))
        return std::nullopt;
    return LocalDataFolder() + name + QStringLiteral(".jsz");
}

QList<TLocalArchive> LocalArchives()
{
    QList<TLocalArchive> archives;
    const QDir dir(LocalDataFolder());
    // Hidden files are included, so names starting with a dot are listed. completeBaseName strips
    // only the last suffix, so "a.b.jsz" lists as "a.b".
    const QFileInfoList files =
        dir.entryInfoList({QStringLiteral("*.jsz")}, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &fi : files)
        archives.append({fi.completeBaseName(), GetFileCreationTime(fi.filePath()), fi.lastModified()});
    return archives;
}

} // namespace pk
