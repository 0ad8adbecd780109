#pragma once

#include "model/object.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace pk {

struct TLSTZReportTeacher;
class TTeacherTPG;

// A teacher (教师) of the current task. Holds the name and the task
// registration; settings, tables, tallies and JSON come with the teachers'
// own work.
class TTeacher : public TObject {
public:
    // Raises "TTeacher.Create" when the name is taken.
    explicit TTeacher(const QString &name);
    ~TTeacher() override;

    const QString &Name() const { return FName; }
    // Raises "TTeacher.GetItem" for a name that no teacher has.
    static TTeacher *GetItem(const QString &vName);
    static bool TryGetItem(const QString &vName, TTeacher *&aTeacher);
    static QList<TTeacher *> ToItemArray(const QStringList &names);
    static QStringList ToNameSS(const QList<TTeacher *> &teachers);
    // The teacher's cells (nullptr: the cells of lessons without a teacher),
    // sized from the current calendar.
    static void ConstructTellEleans(TTeacher *teacher);
    static void DestructTellEleans(TTeacher *teacher);

    // Compares this teacher of a temporary-adjustment copy with the same teacher
    // of its permanent task; true when the lessons of some day-period differ.
    bool LSTZ_CheckAdjusted(TTeacher *perm, TLSTZReportTeacher &report) const;

    QString FName;
    QList<TTeacherTPG *> FTPGs;
};

} // namespace pk
