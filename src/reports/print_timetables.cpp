#include "reports/print_timetables.h"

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

#include <QBuffer>
#include <QPaintEngine>
#include <QPainter>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace pk {

namespace reports {

namespace {

// Line widths are given in screen pixels of 96 per inch.
double lineWidthMM(double pixels) { return pixels * 25.4 / 96; }

void paintBands(QPagedPaintDevice &device, int resolution, const TPrintLayout &layout,
                const QList<TPrintRecord> &records)
{
    QPainter p(&device);
    const double scale = resolution / 25.4; // device pixels per millimetre
    const auto px = [scale](double mm) { return mm * scale; };
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (i > 0 && i % 2 == 0)
            device.newPage();
        const double top = (i % 2) * kBandHeightMM;
        const TPrintRecord &rec = records[i];
        for (const TPrintItem &item : layout.Items) {
            switch (item.kind) {
            case TPrintItem::Line: {
                p.setPen(QPen(Qt::black, px(lineWidthMM(item.LineWidth)), Qt::SolidLine, Qt::FlatCap));
                const QLineF l = item.Segment.translated(0, top);
                p.drawLine(QLineF(px(l.x1()), px(l.y1()), px(l.x2()), px(l.y2())));
                break;
            }
            case TPrintItem::Frame: {
                p.setPen(QPen(Qt::black, px(lineWidthMM(item.LineWidth)), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
                p.setBrush(Qt::NoBrush);
                const QRectF r = item.Rect.translated(0, top);
                p.drawRect(QRectF(px(r.x()), px(r.y()), px(r.width()), px(r.height())));
                break;
            }
            case TPrintItem::Memo: {
                const QString text = item.Field.isEmpty() ? item.Text : rec.value(item.Field);
                if (text.isEmpty())
                    break;
                QFont font(item.Font.Name);
                font.setPointSizeF(item.Font.Points);
                font.setBold(item.Font.Bold);
                p.setFont(font);
                p.setPen(Qt::black);
                const QRectF r = item.Rect.translated(0, top);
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

bool SaveTimetablesPdf(const QString &fileName, const QPrinter &settings, const TPrintLayout &layout,
                       const QList<TPrintRecord> &records, QString &error)
{
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setResolution(settings.resolution());
        // The printer paints on the whole sheet: no margins here either.
        const QPageLayout page = settings.pageLayout();
        writer.setPageLayout(QPageLayout(page.pageSize(), page.orientation(), QMarginsF(), page.units()));
        writer.setTitle(settings.docName());
        writer.setCreator(settings.creator());
        paintBands(writer, writer.resolution(), layout, records);
    }
    const QByteArray bytes = pdf.data();
    if (!pk::saveFileBytes(fileName, bytes)) {
        error = QStringLiteral("无法写入文件：") + fileName;
        return false;
    }
    return true;
}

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

} // namespace reports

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
    preview.exec();
}

namespace {

template <typename T>
QList<TObject *> objects(const QList<T *> &list)
{
    QList<TObject *> r;
    for (T *item : list)
        r.append(item);
    return r;
}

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

void PrintAllClassTimetables(QWidget *owner)
{
    if (const TInst *inst = currentInst())
        PrintTimetables(owner, TDim::班, objects(inst->FBans));
}

void PrintAllTeacherTimetables(QWidget *owner)
{
    if (const TInst *inst = currentInst())
        PrintTimetables(owner, TDim::师, objects(inst->FTeachers));
}

void PrintChosenClassTimetables(QWidget *owner) { printChosen(owner, TDim::班); }
void PrintChosenTeacherTimetables(QWidget *owner) { printChosen(owner, TDim::师); }

void PrintClassGroupTimetables(QWidget *owner, TBanGroup *group)
{
    if (group)
        PrintTimetables(owner, TDim::班, objects(group->Members()));
}

void PrintTeacherGroupTimetables(QWidget *owner, TTeacherGroup *group)
{
    if (group)
        PrintTimetables(owner, TDim::师, objects(group->Members()));
}

} // namespace pk
