#pragma once

// Printed timetables: two per A4 portrait page, shown in a print preview from
// which the user prints or saves.

#include "reports/output/print_layout.h"

#include <QList>
#include <QString>

class QPrinter;
class QWidget;

namespace pk {

class TObject;
class TBanGroup;
class TTeacherGroup;
enum class TDim : std::uint8_t;

namespace reports {

// Paints one band per record, two bands a page, on a printer already begun
// with A4 portrait and no margins.
void PaintTimetables(QPrinter &printer, const TPrintLayout &layout, const QList<TPrintRecord> &records);
// Sets the printer to the page the timetables are laid out for.
void SetupTimetablePage(QPrinter &printer);
// The same pages as a PDF file on the printer's sheet and resolution, written
// through QSaveFile: a failed save keeps an existing file as it was. False,
// with the reason naming the file, when it cannot be written.
bool SaveTimetablesPdf(const QString &fileName, const QPrinter &settings, const TPrintLayout &layout,
                       const QList<TPrintRecord> &records, QString &error);
// What the preview's print does: paints on the printer or, when it prints to a
// PDF file, saves the file as above and tells the user when that fails.
bool PrintTimetablesTo(QPrinter &printer, const TPrintLayout &layout, const QList<TPrintRecord> &records);

} // namespace reports

// The preview of the classes' (dim 班) or teachers' (dim 师) timetables;
// returns when it is closed.
void PrintTimetables(QWidget *owner, TDim dim, const QList<TObject *> &items);

void PrintAllClassTimetables(QWidget *owner);
void PrintAllTeacherTimetables(QWidget *owner);
void PrintChosenClassTimetables(QWidget *owner);
void PrintChosenTeacherTimetables(QWidget *owner);
void PrintClassGroupTimetables(QWidget *owner, TBanGroup *group);
void PrintTeacherGroupTimetables(QWidget *owner, TTeacherGroup *group);

} // namespace pk
