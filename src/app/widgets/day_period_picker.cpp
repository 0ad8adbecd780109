/*
 * Draws a day-by-period grid with day heads along the top and period heads down the left, its
 * cells one gap pixel apart. The geometry either fits the widget's current size, is rebuilt on
 * every resize and is selectable, or uses fixed cell sizes that also fix the widget's size.
 * Captions, colours and reactions come from optional callback members. Mouse handling resolves a
 * point to a head or cell, tracks hover, keeps a selection that Ctrl toggles, and passes clicks,
 * double clicks and right presses on to the callbacks.
 */
#include "app/widgets/day_period_picker.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace pk {

namespace picker_geometry {

namespace {

// Sizes that fill `extent` after a head of `head`: count items one pixel
// apart, the remainder one pixel each to the first items.
QList<QPair<int, int>> fill(int extent, int count, int head)
{
    QList<QPair<int, int>> r;
    if (count <= 0)
        return r;
    // The size leaves room for one gap pixel per item and for the head less one pixel: extent 101,
    // count 3 and head 20 give (101 - 3 - 19) / 3 = 26.
    const int size = std::max(0, (extent - count - (head - 1)) / count);
    // These are the pixels that even sizes leave over: 101 - 3 * 27 - 19 = 1, so the first item
    // gets 27, and the items start at 20, 48 and 75, the last ending at 101.
    int rest = extent - count * (size + 1) - (head - 1);
    // The clamp keeps a too-small extent from giving a negative remainder, and gives each item at
    // most one extra pixel.
    rest = std::clamp(rest, 0, count);
    int at = head;
    for (int i = 0; i < count; ++i) {
        const int s = size + (i < rest ? 1 : 0);
        r.append({at, s});
        at += s + 1;
    }
    return r;
}

} // namespace

QList<TLeftWidth> CreateDALeftWidths(int boxWidth, int days, int headWidth)
{
    QList<TLeftWidth> r;
    for (const auto &[left, width] : fill(boxWidth, days, headWidth))
        r.append({left, width});
    return r;
}

QList<TTopHeight> CreateHATopHeights(int boxHeight, int hours, int headHeight)
{
    QList<TTopHeight> r;
    for (const auto &[top, height] : fill(boxHeight, hours, headHeight))
        r.append({top, height});
    return r;
}

QList<TLeftWidth> UniformColumns(int first, int width, int count)
{
    QList<TLeftWidth> r;
    for (int i = 0; i < count; ++i)
        r.append({first + (width + 1) * i, width});
    return r;
}

QList<TTopHeight> UniformRows(int first, int height, int count)
{
    QList<TTopHeight> r;
    for (int i = 0; i < count; ++i)
        r.append({first + (height + 1) * i, height});
    return r;
}

int SingleBoxCellSize(int panelExtent, int count)
{
    // Too little room for 15-pixel cells plus their gaps gives the 15-pixel minimum; 10 items need
    // at least 175 pixels.
    if (count <= 0 || panelExtent < 16 * count + 15)
        return 15;
    // nearbyint rounds halves to even in the default rounding mode.
    return int(std::nearbyint(double(panelExtent - 15) / count)) - 1;
}

int StripDayWidth(int panelWidth, int days)
{
    if (days <= 0)
        return 0;
    const int share = panelWidth - 49;
    // Rounds the share per day up, then takes off the gap pixel: 400 pixels and 7 days give 351,
    // then (351 + 6) / 7 = 51, so the width is 50; no days gives 0.
    return (share + days - 1) / days - 1;
}

} // namespace picker_geometry

const QColor TDayPeriodPicker::kHeadColour(0xE9, 0xF1, 0xF8);

namespace {
const QColor kOutlineHover(0x00, 0x00, 0xFF);
const QColor kOutlineRest(0x00, 0x00, 0x80);
} // namespace

TDayPeriodPicker::TDayPeriodPicker(QWidget *parent) : QWidget(parent)
{
    // Mouse tracking delivers moves without a pressed button, which the hover outline needs.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    DayHeadFont = QFont(QStringLiteral("宋体"));
    DayHeadFont.setPointSize(9);
    HourHeadFont.setPointSize(9);
    CellFont.setPointSize(9);
}

void TDayPeriodPicker::SetFitted(int days, int hours, int headWidth, int headHeight)
{
    FFitted = true;
    FSelectable = true;
    FDays = days;
    FHours = hours;
    FHeadWidth = headWidth;
    FHeadHeight = headHeight;
    // Lifts any fixed size left by an earlier SetFixed, so the fitted grid can follow the layout.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    rebuild();
}

void TDayPeriodPicker::SetFixed(int days, int hours, int headWidth, int headHeight, int cellWidth, int cellHeight)
{
    FFitted = false;
    FSelectable = false;
    FDays = days;
    FHours = hours;
    FHeadWidth = headWidth;
    FHeadHeight = headHeight;
    FCellWidth = cellWidth;
    FCellHeight = cellHeight;
    // The geometry is built before the size is fixed, and the resize that follows does not rebuild
    // because FFitted is already false. The width is the head plus each cell and its gap, less the
    // last gap: head 30, cell 20 and 5 days give 134.
    rebuild();
    setFixedSize(headWidth + (cellWidth + 1) * days - 1, headHeight + (cellHeight + 1) * hours - 1);
}

void TDayPeriodPicker::rebuild()
{
    // Every rebuild drops the selection and the hover, since old indices may not fit the new
    // geometry.
    FSelection.clear();
    FHover = Hit();
    if (FFitted) {
        FColumns = picker_geometry::CreateDALeftWidths(width(), FDays, FHeadWidth);
        FRows = picker_geometry::CreateHATopHeights(height(), FHours, FHeadHeight);
    } else {
        FColumns = picker_geometry::UniformColumns(FHeadWidth, FCellWidth, FDays);
        FRows = picker_geometry::UniformRows(FHeadHeight, FCellHeight, FHours);
    }
    update();
}

void TDayPeriodPicker::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The fitted picker is built anew for every size; the selection goes with it.
    if (FFitted)
        rebuild();
}

QRect TDayPeriodPicker::DayHeadRect(int d) const
{
    if (d < 0 || d >= FColumns.size())
        return QRect();
    return QRect(FColumns[d].Left, 0, FColumns[d].Width, FHeadHeight);
}

QRect TDayPeriodPicker::HourHeadRect(int h) const
{
    if (h < 0 || h >= FRows.size())
        return QRect();
    return QRect(0, FRows[h].Top, FHeadWidth, FRows[h].Height);
}

QRect TDayPeriodPicker::CellRect(int d, int h) const
{
    if (d < 0 || d >= FColumns.size() || h < 0 || h >= FRows.size())
        return QRect();
    return QRect(FColumns[d].Left, FRows[h].Top, FColumns[d].Width, FRows[h].Height);
}

void TDayPeriodPicker::UpdateCell(int d, int h)
{
    const QRect r = CellRect(d, h);
    // The one-pixel margin also repaints the gap pixels around the cell.
    if (r.isValid())
        update(r.adjusted(-1, -1, 1, 1));
}

TDayPeriodPicker::Hit TDayPeriodPicker::hitAt(QPoint p) const
{
    auto column = [&](int x) {
        for (int d = 0; d < FColumns.size(); ++d)
            if (x >= FColumns[d].Left && x < FColumns[d].Left + FColumns[d].Width)
                return d;
        return -1;
    };
    auto row = [&](int y) {
        for (int h = 0; h < FRows.size(); ++h)
            if (y >= FRows[h].Top && y < FRows[h].Top + FRows[h].Height)
                return h;
        return -1;
    };
    // The head band is tested first, so the top band belongs to day heads; the corner and the gap
    // pixels between heads hit nothing, because the first column and row start at the head size.
    if (p.y() >= 0 && p.y() < FHeadHeight) {
        const int d = column(p.x());
        return d >= 0 ? Hit{Part::DayHead, d, -1} : Hit();
    }
    if (p.x() >= 0 && p.x() < FHeadWidth) {
        const int h = row(p.y());
        return h >= 0 ? Hit{Part::HourHead, -1, h} : Hit();
    }
    const int d = column(p.x());
    const int h = row(p.y());
    // A point inside both a column and a row still misses when hasCell is false for that day and
    // period.
    if (d >= 0 && h >= 0 && hasCell(d, h))
        return Hit{Part::Cell, d, h};
    return Hit();
}

QRect TDayPeriodPicker::rectOf(const Hit &hit) const
{
    switch (hit.part) {
    case Part::DayHead: return DayHeadRect(hit.d);
    case Part::HourHead: return HourHeadRect(hit.h);
    case Part::Cell: return CellRect(hit.d, hit.h);
    default: return QRect();
    }
}

void TDayPeriodPicker::paintText(QPainter &p, const QRect &r, const QString &text, const QFont &font,
                                 const QColor &colour)
{
    if (text.isEmpty())
        return;
    p.setFont(font);
    p.setPen(colour);
    // Measured first, then centred: the text moves down by half the room left.
    const QFontMetrics fm(font);
    // The large box lets the text be measured without wrapping; only its height is used.
    const QRect measured = fm.boundingRect(QRect(0, 0, 10000, 10000), Qt::TextExpandTabs, text);
    // Example: a 30-pixel cell with 12-pixel text starts the text 9 pixels down.
    const int top = r.top() + (r.height() - measured.height()) / 2;
    p.drawText(QRect(r.left(), top, r.width(), measured.height()), Qt::AlignHCenter | Qt::TextExpandTabs, text);
}

void TDayPeriodPicker::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());

    // Separators between rows: the gap pixel below a period.
    if (FFitted && LineAfterHour)
        for (int h = 0; h + 1 < FRows.size(); ++h) {
            QColor colour;
            if (LineAfterHour(h, colour)) {
                p.setPen(colour);
                const int y = FRows[h + 1].Top - 1;
                p.drawLine(0, y, width(), y);
            }
        }

    auto outline = [&](const QRect &r, const Hit &hit, bool selected) {
        const bool hovered = FHover == hit;
        if (!selected && !hovered)
            return;
        // Selected cells use SelectionOutline pixels, at least 1, while hover alone uses 1; the
        // hover colour wins when a part is both selected and hovered.
        const int pen = selected ? std::max(1, SelectionOutline) : 1;
        QColor colour = hovered ? kOutlineHover : kOutlineRest;
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        // An outline of `pen` pixels inside the control.
        p.drawRect(QRect(r.left(), r.top(), r.width(), pen));
        p.drawRect(QRect(r.left(), r.bottom() - pen + 1, r.width(), pen));
        p.drawRect(QRect(r.left(), r.top(), pen, r.height()));
        p.drawRect(QRect(r.right() - pen + 1, r.top(), pen, r.height()));
        p.setBrush(Qt::NoBrush);
    };

    for (int d = 0; d < FDays; ++d) {
        const QRect r = DayHeadRect(d);
        p.fillRect(r, kHeadColour);
        paintText(p, r, DayCaption ? DayCaption(d) : QString(), DayHeadFont, Qt::black);
        outline(r, Hit{Part::DayHead, d, -1}, false);
    }
    for (int h = 0; h < FHours; ++h) {
        const QRect r = HourHeadRect(h);
        p.fillRect(r, kHeadColour);
        paintText(p, r, HourCaption ? HourCaption(h) : QString(), HourHeadFont, Qt::black);
        outline(r, Hit{Part::HourHead, -1, h}, false);
    }
    for (int d = 0; d < FDays; ++d)
        for (int h = 0; h < FHours; ++h) {
            // A day and period without hasCell is neither filled nor outlined and keeps the
            // background.
            if (!hasCell(d, h))
                continue;
            const QRect r = CellRect(d, h);
            p.fillRect(r, CellColor ? CellColor(d, h) : QColor(Qt::white));
            paintText(p, r, CellCaption ? CellCaption(d, h) : QString(), CellFont,
                      CellTextColor ? CellTextColor(d, h) : QColor(Qt::black));
            outline(r, Hit{Part::Cell, d, h}, FSelectable && IsSelected(d, h));
        }
}

void TDayPeriodPicker::mousePressEvent(QMouseEvent *event)
{
    const Hit hit = hitAt(event->position().toPoint());
    // Each press first clears the remembered press, so a press elsewhere or on a cell that does
    // not react cancels a pending click.
    FPressed = Hit();
    if (hit.part != Part::Cell || !reacts(hit.d, hit.h))
        return;
    if (event->button() == Qt::RightButton) {
        if (OnCellRightDown)
            OnCellRightDown(hit.d, hit.h, mapToGlobal(CellRect(hit.d, hit.h).bottomLeft()));
        return;
    }
    if (event->button() == Qt::LeftButton)
        FPressed = hit;
}

void TDayPeriodPicker::mouseReleaseEvent(QMouseEvent *event)
{
    const Hit pressed = FPressed;
    FPressed = Hit();
    // A click needs a left release over the same cell that was pressed; dragging off that cell
    // cancels it.
    if (event->button() != Qt::LeftButton || pressed.part != Part::Cell
        || hitAt(event->position().toPoint()) != pressed)
        return;
    const int d = pressed.d, h = pressed.h;
    if (FSelectable) {
        const QPoint cell(d, h);
        // Ctrl adds or removes the cell from the selection and does no more.
        if (event->modifiers() & Qt::ControlModifier) {
            if (!FSelection.removeOne(cell))
                FSelection.append(cell);
            update();
            return;
        }
        // A plain click replaces the whole selection with this cell and still goes on to
        // OnCellClick.
        FSelection = {cell};
        update();
    }
    if (OnCellClick)
        OnCellClick(d, h);
    // Only this cell is repainted after the callback; a fixed picker has no selection to show.
    UpdateCell(d, h);
}

void TDayPeriodPicker::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The first click of a double click has acted; the second adds nothing
    // on a cell, and toggles a whole day or period on a head.
    FPressed = Hit();
    if (event->button() != Qt::LeftButton)
        return;
    const Hit hit = hitAt(event->position().toPoint());
    if (hit.part == Part::Cell && reacts(hit.d, hit.h)) {
        if (OnCellDoubleClick) {
            OnCellDoubleClick(hit.d, hit.h);
            UpdateCell(hit.d, hit.h);
        }
    } else if (hit.part == Part::DayHead && OnDayHeadDoubleClick) {
        OnDayHeadDoubleClick(hit.d);
        // A head double click may change a whole day or period, so the whole picker is repainted.
        update();
    } else if (hit.part == Part::HourHead && OnHourHeadDoubleClick) {
        OnHourHeadDoubleClick(hit.h);
        update();
    }
}

void TDayPeriodPicker::mouseMoveEvent(QMouseEvent *event)
{
    const Hit hit = hitAt(event->position().toPoint());
    if (hit == FHover)
        return;
    // Only the old and the new hovered rectangles are repainted.
    const QRect before = rectOf(FHover);
    FHover = hit;
    update(before);
    update(rectOf(hit));
}

void TDayPeriodPicker::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    const QRect before = rectOf(FHover);
    FHover = Hit();
    update(before);
}

bool TDayPeriodPicker::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const Hit hit = hitAt(help->pos());
        // Only heads carry a hint; a cell, an empty spot or an empty hint hides any tooltip
        // already shown.
        const QString hint = hit.part == Part::DayHead    ? DayHeadHint
                             : hit.part == Part::HourHead ? HourHeadHint
                                                          : QString();
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), hint, this, rectOf(hit));
        // The tooltip event is consumed either way, so the base widget shows no tooltip of its
        // own.
        return true;
    }
    return QWidget::event(event);
}

} // namespace pk
