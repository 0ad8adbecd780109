#pragma once

// The printed timetable as data: one record of texts per class or teacher,
// and the layout of one half A4 page (a band) as a display list in
// millimetres from the band's top left corner. The window layer paints it.

#include <QDateTime>
#include <QHash>
#include <QLineF>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace pk {

class TCalen;
class TObject;
class TBan;
class TTeacher;
enum class TDim : std::uint8_t;

namespace reports {

constexpr double kPageWidthMM = 210;
constexpr double kPageHeightMM = 297;
constexpr double kBandHeightMM = 148.5;

struct TPrintFont {
    QString Name;
    double Points = 0;
    bool Bold = false;
    bool operator==(const TPrintFont &) const = default;
};

struct TPrintItem {
    enum Kind { Memo, Line, Frame } kind = Memo;
    QRectF Rect;    // memo and frame
    QLineF Segment; // line
    double LineWidth = 0;
    // A memo shows its record's field when it names one, else its text.
    QString Text;
    QString Field;
    TPrintFont Font;
    bool RightAligned = false; // else centred both ways
    bool operator==(const TPrintItem &) const = default;
};

struct TPrintLayout {
    // The shown days (those with a working period) and the grid's cell size.
    QList<int> Days;
    double CellWidth = 0, CellHeight = 0;
    QList<TPrintItem> Items;
};

// One class's or teacher's texts by field name.
struct TPrintRecord {
    QHash<QString, QString> Fields;
    QString value(const QString &field) const { return Fields.value(field); }
};

// The day-period fields of the calendar's working day-periods, in day then
// period order: C, C_S and, in an odd/even cycle, C_0, C_0_S, C_1, C_1_S.
QStringList ReportDayPeriodFields(const TCalen &calen);

// One record per class (dim 班) or teacher (dim 师), in the given order.
// `school` goes into the heading, `now` into the footer.
QList<TPrintRecord> BuildReportTable(TDim dim, const QList<TObject *> &items, const QString &school,
                                     const QDateTime &now);

TPrintLayout BuildReportLayout(const TCalen &calen);

// Where the A4 portrait page goes on a sheet whose paintable area is
// `paintableMM`: scaled by one factor so that it fits whole, and centred.
// A4 portrait itself keeps scale 1 and no offset.
struct TPageFit {
    double Scale = 1;
    QPointF OffsetMM;
};
TPageFit FitA4Page(const QSizeF &paintableMM);

} // namespace reports
} // namespace pk
