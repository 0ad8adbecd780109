/*
 * Turns timetable records into printed or PDF pages. paintBands draws each record as one band of
 * the layout's lines, frames and texts, two bands to a page, mapping the A4 layout onto whatever
 * paper the device has. The preview calls PrintTimetablesTo on each repaint, which paints on the
 * printer or, for PDF output, renders into memory and saves the bytes as a file. Without an
 * installed printer, UsePdfWithoutPrinter turns the preview's print and page-setup actions into
 * saving a PDF and the TPdfPageSetup dialog. The Print* entry points gather classes or teachers
 * and funnel them into PrintTimetables, which builds records and layout and runs the preview
 * modally.
 */
#include "reports/print_timetables.h"

#include "app/ui/command.h"
#include "app/ui/desktop_open.h"
#include "app/ui/dialog_parts.h"
#include "app/widgets/file_dialogs.h"
#include "core/calendar.h"
#include "core/enums.h"
#include "core/notifier.h"
#include "core/save_file.h"
#include "core/signin.h"
#include "editors/pickers.h"
#include "model/entities/ban.h"
#include "model/entities/groups.h"
#include "model/entities/teacher.h"
#include "model/inst.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEngine>
#include <QPainter>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolBar>
#include <QTransform>
#include <QVBoxLayout>

#include <algorithm>

namespace pk {

namespace reports {

namespace {

// Line widths are given in screen pixels of 96 per inch.
double lineWidthMM(double pixels) { return pixels * 25.4 / 96; }

// Item coordinates are millimetres on the A4 page; px turns them into device pixels at the given
// resolution, and the fit transform places that page on the real paper. Record i lands on page
// i/2, in the top band when i is even and one band lower when odd: five records give three pages,
// the last holding only record 4.
void paintBands(QPagedPaintDevice &device, int resolution, const TPrintLayout &layout,
                const QList<TPrintRecord> &records)
{
    // The painter ends when it is destroyed on return, which for the PDF writer is what completes
    // the document.
    QPainter p(&device);
    const double scale = resolution / 25.4; // device pixels per millimetre
    const auto px = [scale](double mm) { return mm * scale; };
    // Any other paper or orientation gets the A4 page shrunk or enlarged to
    // fit and centred, so that nothing is cut. The painter's origin is the
    // paintable area's corner (the sheet's in full-page mode).
    const TPageFit fit = FitA4Page(device.pageLayout().paintRect(QPageLayout::Millimeter).size());
    // Scaling is applied to coordinates before the translation, so the offset stays unscaled while
    // every px value drawn below shrinks or grows by fit.Scale.
    p.setTransform(QTransform::fromTranslate(px(fit.OffsetMM.x()), px(fit.OffsetMM.y())).scale(fit.Scale, fit.Scale));
    for (qsizetype i = 0; i < records.size(); ++i) {
        // The device already has its first page, which takes records 0 and 1; a new page starts
        // before each later even record.
        if (i > 0 && i % 2 == 0)
            device.newPage();
        // Every item of an odd record is shifted down by this one band height.
        const double top = (i % 2) * kBandHeightMM;
        const TPrintRecord &rec = records[i];
        for (const TPrintItem &item : layout.Items) {
            switch (item.kind) {
            case TPrintItem::Line: {
                // A width of 1 screen pixel becomes 25.4/96 ≈ 0.265 mm, which at 1200 dpi is 12.5
                // device pixels before the fit scale; FlatCap stops the line exactly at its
                // endpoints.
                p.setPen(QPen(Qt::black, px(lineWidthMM(item.LineWidth)), Qt::SolidLine, Qt::FlatCap));
                const QLineF l = item.Segment.translated(0, top);
                p.drawLine(QLineF(px(l.x1()), px(l.y1()), px(l.x2()), px(l.y2())));
                break;
            }
            case TPrintItem::Frame: {
                // Square caps and mitred joins keep the frame's corners closed and square, and no
                // brush leaves whatever lies inside uncovered.
                p.setPen(QPen(Qt::black, px(lineWidthMM(item.LineWidth)), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
                p.setBrush(Qt::NoBrush);
                const QRectF r = item.Rect.translated(0, top);
                p.drawRect(QRectF(px(r.x()), px(r.y()), px(r.width()), px(r.height())));
                break;
            }
            case TPrintItem::Memo: {
                // A memo without a Field shows its fixed Text, otherwise the record's value for
                // that field; an empty result draws nothing.
                const QString text = item.Field.isEmpty() ? item.Text : rec.value(item.Field);
                if (text.isEmpty())
                    break;
                QFont font(item.Font.Name);
                font.setPointSizeF(item.Font.Points);
                font.setBold(item.Font.Bold);
                p.setFont(font);
                p.setPen(Qt::black);
                const QRectF r = item.Rect.translated(0, top);
                // Horizontally centred unless RightAligned, always vertically centred, and wrapped
                // at word breaks inside the rectangle.
                const int align = (item.RightAligned ? Qt::AlignRight : Qt::AlignHCenter) | Qt::AlignVCenter |
                                  Qt::TextWordWrap;
                p.drawText(QRectF(px(r.x()), px(r.y()), px(r.width()), px(r.height())), align, text);
                break;
            }
            }
        }
    }
}

} // namespace

// Full-page mode puts the painter's origin at the sheet's corner, and zero margins make the paint
// rectangle the whole A4 sheet, matching the layout's coordinates.
void SetupTimetablePage(QPrinter &printer)
{
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                      QPageLayout::Millimeter));
}

void PaintTimetables(QPrinter &printer, const TPrintLayout &layout, const QList<TPrintRecord> &records)
{
    paintBands(printer, printer.resolution(), layout, records);
}

// The pages are rendered into an in-memory buffer, so the file is written in a single call only
// after painting has finished.
bool SaveTimetablesPdf(const QString &fileName, const QPrinter &settings, const TPrintLayout &layout,
                       const QList<TPrintRecord> &records, QString &error)
{
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        // The inner block ends the writer before the buffer's bytes are read.
        QPdfWriter writer(&pdf);
        // Using the printer's resolution gives the PDF the same pixel geometry as the printed
        // pages.
        writer.setResolution(settings.resolution());
        // The printer paints on the whole sheet: no margins here either.
        const QPageLayout page = settings.pageLayout();
        writer.setPageLayout(QPageLayout(page.pageSize(), page.orientation(), QMarginsF(), page.units()));
        writer.setTitle(settings.docName());
        writer.setCreator(settings.creator());
        paintBands(writer, writer.resolution(), layout, records);
    }
    const QByteArray bytes = pdf.data();
    QString reason;
    // On failure the message names the file, with the reason attached through withReason.
    if (!pk::saveFileBytes(fileName, bytes, {}, &reason)) {
        error = pk::withReason(QStringLiteral("无法写入文件：") + fileName, reason);
        return false;
    }
    return true;
}

// Returns false only when saving the PDF failed, after the user has been told.
bool PrintTimetablesTo(QPrinter &printer, const TPrintLayout &layout, const QList<TPrintRecord> &records)
{
    // Printing to a PDF file; the preview paints through an engine of its own.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()
        && printer.paintEngine()->type() == QPaintEngine::Pdf) {
        QString error;
        if (SaveTimetablesPdf(printer.outputFileName(), printer, layout, records, error))
            return true;
        notifier().error(QStringLiteral("错误"), error);
        return false;
    }
    PaintTimetables(printer, layout, records);
    return true;
}

// No available printers means no printer.
bool HasPrinter() { return !QPrinterInfo::availablePrinters().isEmpty(); }

// Each paper entry carries its QPageSize id as item data and shows its name with its size in
// millimetres.
TPdfPageSetup::TPdfPageSetup(const QPageLayout &page, QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("页面设置"));
    setWindowTitle(QStringLiteral("页面设置"));
    m_size = new QComboBox(this);
    m_size->setObjectName(QStringLiteral("纸张"));
    for (const QPageSize::PageSizeId id : {QPageSize::A3, QPageSize::A4, QPageSize::A5, QPageSize::B4, QPageSize::B5,
                                           QPageSize::Letter, QPageSize::Legal}) {
        const QSizeF mm = QPageSize(id).size(QPageSize::Millimeter);
        m_size->addItem(QStringLiteral("%1（%2 × %3 毫米）").arg(QPageSize(id).name()).arg(mm.width()).arg(mm.height()),
                        int(id));
    }
    // findData gives -1 for a page size not in the list, so qMax falls back to the first entry,
    // A3.
    m_size->setCurrentIndex(qMax(0, m_size->findData(int(page.pageSize().id()))));
    m_portrait = new QRadioButton(QStringLiteral("纵向"), this);
    m_portrait->setObjectName(QStringLiteral("纵向"));
    m_landscape = new QRadioButton(QStringLiteral("横向"), this);
    m_landscape->setObjectName(QStringLiteral("横向"));
    (page.orientation() == QPageLayout::Landscape ? m_landscape : m_portrait)->setChecked(true);
    auto *turn = new QHBoxLayout;
    turn->addWidget(m_portrait);
    turn->addWidget(m_landscape);
    turn->addStretch();
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("纸张大小"), m_size);
    form->addRow(QStringLiteral("方向"), turn);
    auto *note = new QLabel(QStringLiteral("未安装打印机：课表存为PDF文件时用此纸张。"), this);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addWidget(buttons);
}

// Rebuilds the page size from the id stored with the chosen entry.
QPageSize TPdfPageSetup::PageSize() const { return QPageSize(QPageSize::PageSizeId(m_size->currentData().toInt())); }

QPageLayout::Orientation TPdfPageSetup::Orientation() const
{
    return m_landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait;
}

// If any of the four actions cannot be found, the preview is left as Qt made it. The handlers hold
// preview and printer by reference but copy layout, records and fileName into themselves.
void UsePdfWithoutPrinter(QPrintPreviewDialog &preview, QPrinter &printer, const TPrintLayout &layout,
                          const QList<TPrintRecord> &records, const QString &fileName)
{
    // The preview's own actions, found by the words Qt gives them.
    const auto action = [&preview](const char *source) -> QAction * {
        // Translating in the QPrintPreviewDialog context gives the same text the preview shows
        // when a Qt translation is loaded.
        const QString text = QCoreApplication::translate("QPrintPreviewDialog", source);
        for (QAction *a : preview.findChildren<QAction *>())
            if (a->text() == text)
                return a;
        return nullptr;
    };
    QAction *print = action("Print");
    QAction *pageSetup = action("Page setup");
    QAction *portrait = action("Portrait");
    QAction *landscape = action("Landscape");
    if (!print || !pageSetup || !portrait || !landscape)
        return;

    // Disconnecting every preview slot from print removes Qt's own print handler, so only the PDF
    // save below runs.
    QObject::disconnect(print, &QAction::triggered, &preview, nullptr);
    print->setObjectName(QStringLiteral("打印"));
    print->setText(QStringLiteral("存为PDF文件（未安装打印机）"));
    // A cancelled file dialog does nothing; a failed save is reported and the preview stays open;
    // a successful one closes the preview and opens the file.
    QObject::connect(print, &QAction::triggered, &preview, [&preview, &printer, layout, records, fileName] {
        RunCommand([&] {
            QString file;
            if (!SelectSaveFile(&preview, QStringLiteral("存为PDF文件"), ExecutableFolder(), file, fileName,
                                QStringLiteral("pdf"), QStringLiteral("PDF文件(*.pdf)|*.pdf")))
                return;
            QString error;
            if (!SaveTimetablesPdf(file, printer, layout, records, error)) {
                notifier().error(QStringLiteral("错误"), error);
                return;
            }
            preview.accept();
            OpenWrittenFile(file);
        });
    });

    // Qt's page setup works on a real printer only.
    QObject::disconnect(pageSetup, &QAction::triggered, &preview, nullptr);
    pageSetup->setObjectName(QStringLiteral("页面设置"));
    // Enabled explicitly so the replacement dialog is always reachable.
    pageSetup->setEnabled(true);
    QObject::connect(pageSetup, &QAction::triggered, &preview, [&preview, &printer, portrait, landscape] {
        RunCommand([&] {
            TPdfPageSetup dialog(printer.pageLayout(), &preview);
            if (dialog.exec() != QDialog::Accepted)
                return;
            // The size goes straight to the printer; the orientation is passed through the
            // preview's own action.
            printer.setPageSize(dialog.PageSize());
            // The preview turns the page and paints it anew.
            (dialog.Orientation() == QPageLayout::Landscape ? landscape : portrait)->trigger();
        });
    });
}

// Nothing changes without a tool bar or a screen. With 1920×1040 available, Qt's size is 1280×693;
// a tool bar wanting 1400 pixels widens the preview to 1400, bounded by RoomOnScreen, while the
// height stays 693.
void WidenForToolBar(QDialog &preview)
{
    const QToolBar *bar = preview.findChild<QToolBar *>();
    if (!bar)
        return;
    const QScreen *screen = preview.screen();
    if (!screen)
        return;
    // Qt opens it at its pages' wish bounded by two thirds of the screen each
    // way, which the pages always exceed; it can size it only once they are
    // painted, on show.
    const QSize qtFirst = screen->availableGeometry().size() * 2 / 3;
    const int width = std::min(std::max(qtFirst.width(), bar->sizeHint().width()), RoomOnScreen(screen).width());
    preview.resize(width, qtFirst.height());
}

} // namespace reports

// Nothing is shown when no calendar is current. Records come from the items, the account's school
// and the current time, the layout from the calendar; the paintRequested handler holds locals by
// reference, which holds because exec runs before they go.
void PrintTimetables(QWidget *owner, TDim dim, const QList<TObject *> &items)
{
    const TCalen *calen = currentCalen();
    if (!calen)
        return;
    const QList<reports::TPrintRecord> records =
        reports::BuildReportTable(dim, items, signInState().ClientUser.School, QDateTime::currentDateTime());
    const reports::TPrintLayout layout = reports::BuildReportLayout(*calen);
    QPrinter printer(QPrinter::HighResolution);
    reports::SetupTimetablePage(printer);
    QPrintPreviewDialog preview(&printer, owner);
    preview.setWindowTitle(dim == TDim::班 ? QStringLiteral("班级课表") : QStringLiteral("教师课表"));
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&](QPrinter *target) { reports::PrintTimetablesTo(*target, layout, records); });
    if (!reports::HasPrinter()) {
        const TInst *inst = currentInst();
        reports::UsePdfWithoutPrinter(preview, printer, layout, records,
                                      (inst ? inst->Name() + u'_' : QString()) + preview.windowTitle());
    }
    reports::WidenForToolBar(preview);
    preview.exec();
}

namespace {

// Upcasts each element to TObject*, keeping the order.
template <typename T>
QList<TObject *> objects(const QList<T *> &list)
{
    QList<TObject *> r;
    for (T *item : list)
        r.append(item);
    return r;
}

// Shows the class or teacher selection; a cancelled selection prints nothing.
void printChosen(QWidget *owner, TDim dim)
{
    const bool bans = dim == TDim::班;
    QList<TObject *> chosen;
    if (!ShowCBTRSelects(owner, bans ? QStringLiteral("请选择目标班级") : QStringLiteral("请选择目标教师"), dim,
                         bans ? TFormKind::fk班个 : TFormKind::fk师个, nullptr, 1, 0, {}, chosen))
        return;
    PrintTimetables(owner, dim, chosen);
}

} // namespace

// Prints nothing when no task is current.
void PrintAllClassTimetables(QWidget *owner)
{
    if (const TInst *inst = currentInst())
        PrintTimetables(owner, TDim::班, objects(inst->FBans));
}

// Prints nothing when no task is current.
void PrintAllTeacherTimetables(QWidget *owner)
{
    if (const TInst *inst = currentInst())
        PrintTimetables(owner, TDim::师, objects(inst->FTeachers));
}

void PrintChosenClassTimetables(QWidget *owner) { printChosen(owner, TDim::班); }
void PrintChosenTeacherTimetables(QWidget *owner) { printChosen(owner, TDim::师); }

// A null group prints nothing.
void PrintClassGroupTimetables(QWidget *owner, TBanGroup *group)
{
    if (group)
        PrintTimetables(owner, TDim::班, objects(group->Members()));
}

// A null group prints nothing.
void PrintTeacherGroupTimetables(QWidget *owner, TTeacherGroup *group)
{
    if (group)
        PrintTimetables(owner, TDim::师, objects(group->Members()));
}

} // namespace pk
