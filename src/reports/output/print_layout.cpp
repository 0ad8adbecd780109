/*
 * Turns the current timetable into print data. BuildReportTable makes one record per class or
 * teacher, keyed by day-period field names. BuildReportLayout makes the memos, lines and frame of
 * one band, and its memos name those same fields. ReportDayPeriodFields lists the field names both
 * use, and only working day-periods get fields or cells. FitA4Page stands apart and only scales
 * and centres the page on a sheet.
 */
#include "reports/output/print_layout.h"

#include "core/calendar.h"
#include "core/enums.h"
#include "core/fault.h"
#include "model/lessons/cells.h"
#include "model/entities/ban.h"
#include "model/entities/teacher.h"

#include <algorithm>

namespace pk::reports {

namespace {

// Font families of the title memos, the main-text memos and the sub-text memos.
const QString kHeiti = QStringLiteral("黑体");
const QString kSongti = QStringLiteral("宋体");
const QString kKaiti = QStringLiteral("楷体");

TPrintItem memo(const QRectF &r, const QString &text, const QString &field, const TPrintFont &font)
{
    TPrintItem i;
    i.kind = TPrintItem::Memo;
    i.Rect = r;
    i.Text = text;
    i.Field = field;
    i.Font = font;
    return i;
}

TPrintItem line(double x1, double y1, double x2, double y2, double width)
{
    TPrintItem i;
    i.kind = TPrintItem::Line;
    i.Segment = QLineF(x1, y1, x2, y2);
    i.LineWidth = width;
    return i;
}

// Working day-periods in day-major order; the field list and the records both walk this order.
QList<const TDHour *> workingDHours(const TCalen &calen)
{
    QList<const TDHour *> r;
    for (int d = 0; d < calen.NUM_D(); ++d)
        for (int h = 0; h < calen.NUM_H(); ++h)
            if (calen.ArrayDHours()(d, h)->Work())
                r.append(calen.ArrayDHours()(d, h));
    return r;
}

} // namespace

QStringList ReportDayPeriodFields(const TCalen &calen)
{
    QStringList r;
    for (const TDHour *dh : workingDHours(calen)) {
        const QString c = dh->GetCode();
        // In an odd/even cycle both the whole-cell and the per-week names are listed, matching the
        // layout, though a record fills only one of the two sets per day-period.
        r << c << c + QStringLiteral("_S");
        if (calen.NUM_W() == 2)
            r << c + QStringLiteral("_0") << c + QStringLiteral("_0_S") << c + QStringLiteral("_1")
              << c + QStringLiteral("_1_S");
    }
    return r;
}

QList<TPrintRecord> BuildReportTable(TDim dim, const QList<TObject *> &items, const QString &school,
                                     const QDateTime &now)
{
    // Only classes and teachers have reports; any other dimension, a missing calendar or an item
    // of the wrong type raises.
    if (dim != TDim::班 && dim != TDim::师)
        raise("BuildReportTable");
    const TCalen *calen = currentCalen();
    if (!calen)
        raise("BuildReportTable");
    const QList<const TDHour *> dhours = workingDHours(*calen);
    QList<TPrintRecord> records;
    for (TObject *item : items) {
        TPrintRecord rec;
        QString name;
        const TBan *ban = dim == TDim::班 ? dynamic_cast<const TBan *>(item) : nullptr;
        const TTeacher *teacher = dim == TDim::师 ? dynamic_cast<const TTeacher *>(item) : nullptr;
        if (!ban && !teacher)
            raise("BuildReportTable");
        name = ban ? ban->Name() : teacher->Name();
        rec.Fields.insert(QStringLiteral("Mast"), name);
        rec.Fields.insert(QStringLiteral("眉文1"), school + QStringLiteral("     课程表"));
        rec.Fields.insert(QStringLiteral("眉文2中"), (ban ? QStringLiteral("班级：") : QStringLiteral("教师：")) + name);
        rec.Fields.insert(QStringLiteral("脚文右"),
                          QStringLiteral("打印时间：") + now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
        // FillReportRecord: one pair when the weeks agree, else one per week.
        for (const TDHour *dh : dhours) {
            const int d = dh->Day->Index, h = dh->Hour->Index;
            const TPicText texts = ban ? (ban->FArrayDHours(d, h) ? ban->FArrayDHours(d, h)->GetVMTextsAAMS() : TPicText{})
                                       : (teacher->FArrayDHours(d, h) ? teacher->FArrayDHours(d, h)->GetVMTextsAAMS()
                                                                      : TPicText{});
            const QString c = dh->GetCode();
            // One text fills the whole-cell fields and two fill the per-week fields _0 and _1. An
            // empty cell or any other count sets nothing, and TPrintRecord::value then yields an
            // empty string, so that cell prints blank.
            if (texts.size() == 1) {
                rec.Fields.insert(c, texts[0].Main);
                rec.Fields.insert(c + QStringLiteral("_S"), texts[0].Sub);
            } else if (texts.size() == 2) {
                for (int w = 0; w < 2; ++w) {
                    const QString cw = c + u'_' + QString::number(w);
                    rec.Fields.insert(cw, texts[w].Main);
                    rec.Fields.insert(cw + QStringLiteral("_S"), texts[w].Sub);
                }
            }
        }
        records.append(rec);
    }
    return records;
}

TPrintLayout BuildReportLayout(const TCalen &calen)
{
    TPrintLayout L;
    for (std::int8_t d : calen.GetWorkDayArray())
        L.Days.append(d);
    const int N = int(L.Days.size());
    const int H = calen.NUM_H();
    const int M = calen.NUM_M加A();
    // The grid spans the frame minus the 32 mm label column and the 14 mm day-title row. Five
    // shown days give cw = 158 / 5 = 31.6 mm, and eight periods give ch = 104.5 / 8 = 13.0625 mm.
    // Zero days or periods give zero, and no division takes place.
    const double cw = N > 0 ? (190.0 - 32) / N : 0;
    const double ch = H > 0 ? (118.5 - 14) / H : 0;
    L.CellWidth = cw;
    L.CellHeight = ch;
    const TPrintFont title{kHeiti, 16, true};
    auto &items = L.Items;

    items.append(memo({10, 2, 190, 10}, QStringLiteral("课程表"), QString(), title));
    // Whose timetable it is: the page would otherwise not say.
    TPrintItem whose = memo({10, 12, 190, 8}, QString(), QStringLiteral("眉文2中"), {kHeiti, 12, true});
    items.append(whose);
    // Two slanting lines split the top-left corner cell, which lies above the period labels and
    // left of the day titles.
    items.append(line(26, 20, 42, 34, 1));
    items.append(line(10, 27, 42, 34, 1));
    items.append(line(10, 34, 10 + 190, 34, 2));
    items.append(line(42, 20, 42, 20 + 118.5, 2));
    for (int k = 1; k < H; ++k)
        items.append(line(10, 34 + k * ch, 10 + 190, 34 + k * ch, k == M ? 2 : 1));
    for (int k = 1; k < N; ++k)
        items.append(line(42 + k * cw, 20, 42 + k * cw, 20 + 118.5, 1));
    for (int i = 0; i < N; ++i)
        items.append(memo({42 + i * cw, 20, cw, 14}, calen.ArrayDays()[L.Days[i]]->Title, QString(), title));
    for (int h = 0; h < H; ++h)
        items.append(memo({10, 34 + h * ch, 32, ch}, calen.ArrayHours()[h]->IDRich(), QString(), title));
    const bool twoWeeks = calen.NUM_W() == 2;
    for (int i = 0; i < N; ++i)
        for (int h = 0; h < H; ++h) {
            const TDHour *dh = calen.ArrayDHours()(L.Days[i], h);
            // A non-working period of a shown day keeps an empty cell with no memos.
            if (!dh->Work())
                continue;
            // AddCellMemos: the whole cell, then the two halves of an odd/even cycle.
            const double x = 42 + i * cw, y = 34 + h * ch;
            const QString c = dh->GetCode();
            // The main memo covers the top four fifths of the cell and the sub memo the bottom two
            // fifths. With ch = 13.0625 the sub memo starts 7.84 mm into the cell.
            items.append(memo({x, y, cw, ch * 4 / 5}, QString(), c, {kSongti, 12, true}));
            items.append(memo({x, y + ch * 3 / 5, cw, ch * 2 / 5}, QString(), c + QStringLiteral("_S"), {kKaiti, 11, false}));
            if (twoWeeks)
                for (int w = 0; w < 2; ++w) {
                    const QString f = c + u'_' + QString::number(w);
                    // Week 0 takes the left half of the cell and week 1 the right half.
                    const double xw = x + w * cw / 2;
                    items.append(memo({xw, y, cw / 2, ch * 4 / 5}, QString(), f, {kSongti, 11, true}));
                    items.append(memo({xw, y + ch * 3 / 5, cw / 2, ch * 2 / 5}, QString(), f + QStringLiteral("_S"),
                                      {kKaiti, 10, false}));
                }
        }
    TPrintItem frame;
    frame.kind = TPrintItem::Frame;
    frame.Rect = QRectF(10, 20, 190, 118.5);
    frame.LineWidth = 3;
    items.append(frame);
    // The date with the time, where the time alone would leave the day unknown.
    TPrintItem time = memo({10, 138.5, 190, 8}, QString(), QStringLiteral("脚文右"), {kHeiti, 12, true});
    time.RightAligned = true;
    items.append(time);
    return L;
}

TPageFit FitA4Page(const QSizeF &paintableMM)
{
    TPageFit fit;
    // An empty or negative area keeps scale 1 and no offset.
    if (paintableMM.width() <= 0 || paintableMM.height() <= 0)
        return fit;
    // The smaller ratio makes both sides fit. A 200 × 287 mm area gives min(0.952, 0.966) = 0.952,
    // which yields a page of 200 × 282.9 mm and offsets (0, 2.07).
    fit.Scale = std::min(paintableMM.width() / kPageWidthMM, paintableMM.height() / kPageHeightMM);
    fit.OffsetMM = QPointF((paintableMM.width() - kPageWidthMM * fit.Scale) / 2,
                           (paintableMM.height() - kPageHeightMM * fit.Scale) / 2);
    return fit;
}

} // namespace pk::reports
