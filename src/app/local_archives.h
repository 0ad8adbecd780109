#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace pk {

// Local task archives: one file "<name>.jsz" per task in the data folder
// beside the executable.

// The data folder, with a trailing '/'; the executable's folder + "datas/"
// unless a test put another in place.
QString LocalDataFolder();
QString setLocalDataFolder(const QString &folder);

class ScopedLocalDataFolder {
public:
    explicit ScopedLocalDataFolder(const QString &folder) : m_previous(setLocalDataFolder(folder)) {}
    ~ScopedLocalDataFolder() { setLocalDataFolder(m_previous); }
    ScopedLocalDataFolder(const ScopedLocalDataFolder &) = delete;
    ScopedLocalDataFolder &operator=(const ScopedLocalDataFolder &) = delete;

private:
    QString m_previous;
};

// A task name that may become a file name: not empty, no path separator,
// not "." or "..", no control character, at most 200 characters.
bool IsValidTaskFileName(const QString &name);
// The archive file of a task name; nullopt for a name that fails the check.
std::optional<QString> LocalArchivePath(const QString &name);

// One local archive as the open dialog lists it.
struct TLocalArchive {
    QString name;           // file name without ".jsz"
    QDateTime created;      // creation time (last change where none is kept), local time
    QDateTime lastWritten;  // local time
};

// Every "*.jsz" file of the data folder (folders skipped); empty when the
// folder does not exist.
QList<TLocalArchive> LocalArchives();

} // namespace pk
