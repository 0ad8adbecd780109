#pragma once

// The day × period picker: a painted grid of one cell per day and period,
// with a head per day above the cells and a head per period left of them.
// The wizard's calendar dialogs, the constraint editors and the reports each
// add their cell colours, captions and click meaning through the hooks.

#include "core/generic_records.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>

namespace pk {

// The pickers' geometry, as pure functions of the sizes.
namespace picker_geometry {

// Fitted layout: columns after a head column of headWidth that fill the box
// exactly, one pixel apart; the pixels left over widen the first columns.
QList<TLeftWidth> CreateDALeftWidths(int boxWidth, int days, int headWidth);
// The same for the rows under a head row of headHeight.
QList<TTopHeight> CreateHATopHeights(int boxHeight, int hours, int headHeight);
// Columns of one width one pixel apart, the first at `first`.
QList<TLeftWidth> UniformColumns(int first, int width, int count);
QList<TTopHeight> UniformRows(int first, int height, int count);
// Single box (the wizard's rest time): the cell width (or height) for a
// panel extent and a number of days (or periods): 15 when the panel is too
// small for 16 each after a 15-pixel head, else the share rounded (halves
// to even) less the one-pixel gap.
int SingleBoxCellSize(int panelExtent, int count);
// Strip layout: the day width for a panel after the 50-pixel period strip.
int StripDayWidth(int panelWidth, int days);

} // namespace picker_geometry

class TDayPeriodPicker : public QWidget {
public:
    explicit TDayPeriodPicker(QWidget *parent = nullptr);

    // Fitted: the columns and rows fill the widget and follow its size; a
    // cell may be selected. Fixed: cells of a given size, the widget sized
    // to hold them.
    void SetFitted(int days, int hours, int headWidth, int headHeight);
    void SetFixed(int days, int hours, int headWidth, int headHeight, int cellWidth, int cellHeight);

    int Days() const { return FDays; }
    int Hours() const { return FHours; }
    bool Fitted() const { return FFitted; }
    const QList<TLeftWidth> &Columns() const { return FColumns; }
    const QList<TTopHeight> &Rows() const { return FRows; }
    QRect DayHeadRect(int d) const;
    QRect HourHeadRect(int h) const;
    QRect CellRect(int d, int h) const;

    // Cells of the fitted layout can be selected; a window of the fixed
    // layout may allow it too. The outline of a selected cell is
    // SelectionOutline pixels wide.
    void SetSelectable(bool on) { FSelectable = on; }
    bool Selectable() const { return FSelectable; }
    int SelectionOutline = 4;
    // The selected cells, as (day, period).
    const QList<QPoint> &Selection() const { return FSelection; }
    bool IsSelected(int d, int h) const { return FSelection.contains(QPoint(d, h)); }
    // Repaints one cell, or everything, after the window changed its table.
    void UpdateCell(int d, int h);

    // --- what the window draws; read at every paint
    std::function<QString(int d)> DayCaption;
    std::function<QString(int h)> HourCaption;
    // A day-period without a cell shows the background (rest periods of the
    // not-scheduled editors); every day-period has one by default.
    std::function<bool(int d, int h)> HasCell;
    // Whether a cell reacts to clicks (hover always shows).
    std::function<bool(int d, int h)> CellReacts;
    std::function<QColor(int d, int h)> CellColor;
    std::function<QString(int d, int h)> CellCaption;
    std::function<QColor(int d, int h)> CellTextColor;
    QFont CellFont;
    QFont DayHeadFont;
    QFont HourHeadFont;
    // A separator after period h (fitted layout), in the colour given.
    std::function<bool(int h, QColor &colour)> LineAfterHour;
    QString DayHeadHint;
    QString HourHeadHint;

    // --- what a user's action means to the window
    std::function<void(int d, int h)> OnCellClick;
    // The second press of a double click on a reacting cell, after the first
    // has acted as a click.
    std::function<void(int d, int h)> OnCellDoubleClick;
    std::function<void(int d, int h, QPoint globalBottomLeft)> OnCellRightDown;
    std::function<void(int d)> OnDayHeadDoubleClick;
    std::function<void(int h)> OnHourHeadDoubleClick;

    static const QColor kHeadColour;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool event(QEvent *event) override;

private:
    enum class Part { None, DayHead, HourHead, Cell };
    struct Hit {
        Part part = Part::None;
        int d = -1;
        int h = -1;
        bool operator==(const Hit &) const = default;
    };

    void rebuild();
    Hit hitAt(QPoint p) const;
    QRect rectOf(const Hit &hit) const;
    bool hasCell(int d, int h) const { return !HasCell || HasCell(d, h); }
    bool reacts(int d, int h) const { return hasCell(d, h) && (!CellReacts || CellReacts(d, h)); }
    void paintText(QPainter &p, const QRect &r, const QString &text, const QFont &font, const QColor &colour);

    int FDays = 0;
    int FHours = 0;
    bool FFitted = true;
    bool FSelectable = true;
    int FHeadWidth = 0;
    int FHeadHeight = 0;
    int FCellWidth = 0;
    int FCellHeight = 0;
    QList<TLeftWidth> FColumns;
    QList<TTopHeight> FRows;
    QList<QPoint> FSelection;
    Hit FHover;
    Hit FPressed;
};

} // namespace pk
