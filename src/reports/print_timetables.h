#pragma once

// Printed timetables: two per A4 portrait page, shown in a print preview from
// which the user prints or saves. On other paper or turned, the A4 page is
// scaled to fit the paintable area whole and centred.

#include "reports/output/print_layout.h"

#include <QDialog>
#include <QList>
#include <QPageLayout>
#include <QString>

class QComboBox;
class QPrintPreviewDialog;
class QPrinter;
class QRadioButton;
class QWidget;

namespace pk {

class TObject;
class TBanGroup;
class TTeacherGroup;
enum class TDim : std::uint8_t;

namespace reports {

// Paints one band per record, two bands a page, on the printer's paper and
// orientation (A4 portrait and no margins as SetupTimetablePage sets it).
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

// Whether the system has a printer at all.
bool HasPrinter();

// The paper and orientation of the PDF file where there is no printer (Qt's
// page setup works on a real printer only).
class TPdfPageSetup : public QDialog {
public:
    TPdfPageSetup(const QPageLayout &page, QWidget *owner);
    QPageSize PageSize() const;
    QPageLayout::Orientation Orientation() const;

private:
    QComboBox *m_size;
    QRadioButton *m_portrait;
    QRadioButton *m_landscape;
};

// Without a printer the preview's print saves the pages as a PDF file, asking
// for its name (fileName proposed) in the program's save dialog, and its page
// setup is TPdfPageSetup. The preview, the printer and the pages must outlive
// the preview's run.
void UsePdfWithoutPrinter(QPrintPreviewDialog &preview, QPrinter &printer, const TPrintLayout &layout,
                          const QList<TPrintRecord> &records, const QString &fileName);

// Qt opens the preview at two thirds of the screen, where its tool bar puts
// the last commands (saving the PDF file among them) behind its extension
// button: the preview is given that size, widened to the whole tool bar as
// far as the screen has room.
void WidenForToolBar(QDialog &preview);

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
