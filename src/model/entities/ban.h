#pragma once

#include "model/object.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace pk {

struct TLSTZReportBan;

// A class (班级) of the current task. Holds the name and the task
// registration; plan, tables, cells and JSON come with the classes' own work.
class TBan : public TObject {
public:
    // Raises "TBan.Create" when the name is taken.
    explicit TBan(const QString &name);
    ~TBan() override;

    const QString &Name() const { return FName; }
    // Raises "TBan.GetItem" for a name that no class has.
    static TBan *GetItem(const QString &vName);
    static bool FindItem(const QString &vName, TBan *&aItem);
    static QList<TBan *> ToItemArray(const QStringList &names);
    static QStringList ToNameSS(const QList<TBan *> &bans);

    // Compares this class of a temporary-adjustment copy with the same class
    // of its permanent task; true when the lessons of some day-period differ.
    bool LSTZ_CheckAdjusted(TBan *perm, TLSTZReportBan &report) const;

    QString FName;
};

} // namespace pk
