#pragma once

// The timetable workbook: the class and teacher overviews, every class's and
// teacher's own timetable and, for a temporary adjustment, what it changed.

#include "core/signin.h"
#include "xls/workbook_writer.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace pk {

class TInst;
class TBan;
class TTeacher;
class TBanDHour;
class TTeacherDHour;

namespace reports {

// One changed day-period of a temporary adjustment: when, and the lessons it
// took away and added, as the change-record sheets show them.
struct TChangeRow {
    QString When;
    QString Removed;
    QString Added;
};

// The changes of one class or teacher.
struct TChangeBlock {
    QString Name;
    QList<TChangeRow> Rows;
};

// The class cell's text: each week's lesson (course, and with withTeachers
// CR LF and the teachers in brackets), the weeks after the first preceded by
// "|" when they differ.
QString ClassCellText(const TBanDHour *cell, bool withTeachers);
// The teacher cell's text: per entry courses CR LF "(" classes ")", entries
// joined with "|".
QString TeacherCellText(const TTeacherDHour *cell);
// A change text: each week's lessons joined by ","; the weeks joined by "|"
// unless every week holds the same lessons (in any order).
QString ChangeExportText(const QList<QStringList> &weeks);
// The overview sheets' title for the account.
QString OverviewTitle(const TClientUser &user, bool teachers);

// What the adjusted classes and teachers of a temporary-adjustment copy
// changed, read from the copy's comparison with its permanent task.
QList<TChangeBlock> ClassChangeBlocks(const TInst &inst);
QList<TChangeBlock> TeacherChangeBlocks(const TInst &inst);

// One export run over a task: the sheets are named at construction and filled
// by Fill; the change records of a temporary adjustment are taken from the
// task unless given.
class TExporter {
public:
    TExporter(const TInst &inst, const TClientUser &user);

    // Replaces the change records (the copy's own comparison otherwise).
    void SetChangeBlocks(QList<TChangeBlock> bans, QList<TChangeBlock> teachers);

    // Fills every sheet; false with the reason when the timetable does not fit
    // a sheet of the format.
    bool Fill(QString &error);
    // Fills and writes the file through QSaveFile: an existing file stays as it
    // was when anything fails.
    bool WriteFile(const QString &fileName, QString &error);

    const xls::WorkbookWriter &Workbook() const { return m_book; }

private:
    bool CheckSize(QString &error) const;
    void doCells班总(xls::SheetWriter &sheet);
    void doCells师总(xls::SheetWriter &sheet);
    void doCells班分(xls::SheetWriter &sheet, int position, const TBan *ban);
    void doCells师分(xls::SheetWriter &sheet, int position, const TTeacher *teacher);
    void doCells调(xls::SheetWriter &sheet, const QList<TChangeBlock> &blocks);

    const TInst &m_inst;
    TClientUser m_user;
    xls::WorkbookWriter m_book;
    bool m_lstz = false;
    bool m_blocksGiven = false;
    QList<TChangeBlock> m_banBlocks, m_teacherBlocks;
};

// Exports the current task for the signed-in account; false with the reason.
bool ExportTimetablesToXls(const QString &fileName, QString &error);

} // namespace reports
} // namespace pk
