#pragma once

// Storing a task the wizard has just made: as an archive in the local data
// folder, or in the signed-in account's cloud store.

#include <QDateTime>
#include <QString>

namespace pk {
class TInst;
}

namespace pk::wizard {

// Where a stored task went: its identifier and the name it was stored under.
struct TStoredTask {
    QString CTID;
    QString Name;
};

// Writes the task's archive as "<stored name>.jsz" in the local data folder
// (made when missing); the stored name is FreeTaskFileName of the name, and
// the identifier the file's birth time ("yyyyMMddHHmmss", local time; the
// current time where the file system keeps none). False, with the reason,
// when the name is unusable or the file cannot be written; an existing
// archive is never overwritten.
bool SaveNewTaskLocal(const TInst &inst, const QString &name, TStoredTask &stored, QString &reason);

// ISr.NewInst with the signed-in account. A refusal shows the service's
// reply, a failing call "创建任务遇到异常,请重新尝试！"; both answer false.
bool SaveNewTaskCloud(const TInst &inst, const QString &name, TStoredTask &stored);

// The identifier form of a time.
QString CTIDOf(const QDateTime &time);

} // namespace pk::wizard
