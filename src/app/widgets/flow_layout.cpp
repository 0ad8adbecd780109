/*
 * Places each visible item left to right at its preferred size and starts a new line when the next
 * would cross the right edge. A single pass, arrange, both measures the height for a width and
 * places the items, so heightForWidth and setGeometry always agree. The layout owns its items and
 * deletes them when destroyed.
 */
#include "app/widgets/flow_layout.h"

#include <QWidget>

#include <algorithm>

namespace pk {

TFlowLayout::TFlowLayout(QWidget *parent, int spacing) : QLayout(parent), m_spacing(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

TFlowLayout::~TFlowLayout()
{
    // takeAt(0) returns null once the list is empty, which ends the loop; each item taken is
    // deleted here because the layout owns it.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void TFlowLayout::addItem(QLayoutItem *item) { m_items.append(item); }

int TFlowLayout::count() const { return int(m_items.size()); }

// value() gives nullptr for an index out of range, which QLayout reads as the end of the items.
QLayoutItem *TFlowLayout::itemAt(int index) const { return m_items.value(index); }

QLayoutItem *TFlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

Qt::Orientations TFlowLayout::expandingDirections() const { return {}; }

bool TFlowLayout::hasHeightForWidth() const { return true; }

// Measures only: place is false, so asking for a height never moves an item.
int TFlowLayout::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

QSize TFlowLayout::minimumSize() const
{
    // The widest item, each on a line of its own at worst.
    QSize size;
    for (const QLayoutItem *item : m_items)
        if (!item->isEmpty())
            size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize TFlowLayout::sizeHint() const
{
    int width = 0, height = 0;
    for (const QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        width += (width > 0 ? m_spacing : 0) + item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

void TFlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int TFlowLayout::arrange(const QRect &rect, bool place) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x(), y = area.y(), line = 0;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize size = item->sizeHint();
        // An item at the start of a line never wraps, even when it is wider than the area, so no
        // line is left empty. Example: area from 0 to 99, x at 60, width 50: 110 > 100, so the
        // item wraps.
        if (x > area.x() && x + size.width() > area.right() + 1) {
            x = area.x();
            y += line + m_spacing;
            line = 0;
        }
        if (place)
            item->setGeometry(QRect(QPoint(x, y), size));
        x += size.width() + m_spacing;
        line = std::max(line, size.height());
    }
    const QMargins m = contentsMargins();
    // The result counts from the top of rect, so the top margin is included. Example: no margins,
    // spacing 5, two lines of height 20: y = 25 and the result is 45.
    return y + line - rect.y() + m.bottom();
}

} // namespace pk
