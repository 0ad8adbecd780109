/*
 * Shows a list of requirements in a dialog as a scrollable grid of tiles. TTileGeometry turns a
 * calendar's day and period counts into the pixel lines of one tile, and PaintTileGrid draws the
 * parts every tile shares before a kind adds its own. TTileBox keeps the item order, the selection
 * and the tile under the mouse, and lays tiles out four to a row with 10-pixel gaps. It drives its
 * scroll bars itself and hands open, delete and context-menu requests to callbacks.
 * TTileListWindow owns the kind, fills the box from the kind's Load, and routes its buttons and
 * menus to the kind's New, Open and Delete inside Guarded.
 */
#include "constraints/tile_list.h"

#include "constraints/constraint_common.h"
#include "core/calendar.h"
#include "core/notifier.h"
#include "core/numeric.h"
#include "editors/guarded.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QToolTip>
#include <QVBoxLayout>

namespace pk {

namespace {
const int kTilesPerRow = 4;

// A rectangle given by its left, top, right and bottom, right and bottom
// excluded.
QRect ltrb(int l, int t, int r, int b) { return QRect(l, t, r - l, b - t); }
} // namespace

// ======================================================================
// Geometry and painting

int TTileGeometry::PicTimapColWidth(int days)
{
    // For 5 days, 119 / 5 = 23.8 rounds to 24, giving 23; for 2 days, 59.5 rounds to the even 60,
    // giving 59. Zero or negative days give 0 instead of dividing by zero.
    return days > 0 ? int(roundHalfEvenToInt(119.0 / days)) - 1 : 0;
}

TTileGeometry::TTileGeometry(int days, int hours, int gridTop)
    : Days(days), Hours(hours), ColWidth(PicTimapColWidth(days))
{
    // The first 16 pixels hold the period heads, and each column then takes its width plus one
    // line pixel: with 5 days of width 23, the lines fall at 16, 40, 64, 88, 112 and 136.
    for (int i = 0; i <= days; ++i)
        Xs.append(16 + i * (ColWidth + 1));
    for (int i = 0; i <= hours; ++i)
        Ys.append(gridTop + 11 * i);
    // The width ends one pixel past the last column line, so the closing line lies inside the
    // tile: 137 wide in the 5-day example. The height likewise ends one pixel below the last row
    // line, with rows 11 pixels apart.
    Width = (ColWidth + 1) * days + 17;
    Height = 11 * hours + gridTop + 1;
}

// A day head is the 12-pixel band directly above the grid, one pixel in from each column line.
QRect TTileGeometry::DayHead(int d) const { return ltrb(Xs[d] + 1, Ys[0] - 12, Xs[d + 1] - 1, Ys[0]); }

QRect TTileGeometry::HourHead(int h) const { return ltrb(0, Ys[h] + 1, 16, Ys[h + 1] - 1); }

// Right and bottom stop at the next lines, which are excluded, so a cell interior is ColWidth wide
// and 10 high.
QRect TTileGeometry::CellInterior(int d, int h) const { return ltrb(Xs[d] + 1, Ys[h] + 1, Xs[d + 1], Ys[h + 1]); }

// The area reaches Width and Height, so it includes the last column and row lines.
QRect TTileGeometry::GridArea() const { return ltrb(Xs[0], Ys[0], Width, Height); }

void PaintTileText(QPainter &p, const QRect &r, const QString &text, const QFont &font, const QColor &colour,
                   bool elide)
{
    // Nothing is drawn for an empty text or for a rectangle without width.
    if (text.isEmpty() || r.width() <= 0)
        return;
    p.setFont(font);
    p.setPen(colour);
    const QFontMetrics fm(font);
    const QString shown = elide ? fm.elidedText(text, Qt::ElideRight, r.width()) : text;
    // The shown text's height is measured in a large box and used to centre it vertically; without
    // elide the full text is drawn and may pass the rectangle's sides.
    const QRect measured = fm.boundingRect(QRect(0, 0, 10000, 10000), 0, shown);
    const int top = r.top() + (r.height() - measured.height()) / 2;
    p.drawText(QRect(r.left(), top, r.width(), measured.height()), Qt::AlignHCenter, shown);
}

void PaintTileGrid(QPainter &p, const TTileGeometry &g, const TCalen &calen,
                   const std::function<QColor(int d, int h)> &cellColour, bool hovered, bool selected)
{
    p.fillRect(QRect(0, 0, g.Width, g.Height), Qt::white);
    for (int d = 0; d < g.Days; ++d)
        for (int h = 0; h < g.Hours; ++h) {
            // Rest day-periods are silver whatever the kind would colour them; an invalid colour,
            // or no function, leaves a work cell white.
            if (!calen.CheckWork_DH(d, h))
                p.fillRect(g.CellInterior(d, h), colours::kSilver);
            else if (cellColour) {
                const QColor c = cellColour(d, h);
                if (c.isValid())
                    p.fillRect(g.CellInterior(d, h), c);
            }
        }
    const QRect grid = g.GridArea();
    // QRect's right() and bottom() are the last pixels inside, so the frame lines lie on the
    // rectangle's outermost pixel rows and columns.
    const auto frame = [&](const QRect &r, const QColor &c) {
        p.fillRect(QRect(r.left(), r.top(), r.width(), 1), c);
        p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), c);
        p.fillRect(QRect(r.left(), r.top(), 1, r.height()), c);
        p.fillRect(QRect(r.right(), r.top(), 1, r.height()), c);
    };
    // Lines are drawn after the cell fills, so they cover the fills' edges. Only the inner lines
    // are drawn here; the outer ones come from the frame.
    for (int i = 1; i < g.Hours; ++i)
        p.fillRect(QRect(grid.left(), g.Ys[i], grid.width(), 1), Qt::black);
    for (int i = 1; i < g.Days; ++i)
        p.fillRect(QRect(g.Xs[i], grid.top(), 1, grid.height()), Qt::black);
    frame(grid, Qt::black);
    // Hover wins over selection for the colour, and a selected tile gets a second frame one pixel
    // in, which makes it two pixels wide.
    if (hovered || selected) {
        const QColor c = hovered ? colours::kOutlineHover : colours::kOutlineSelected;
        frame(grid, c);
        if (selected)
            frame(grid.adjusted(1, 1, -1, -1), c);
    }
    const QFont heads = editorFont(QStringLiteral("宋体"), 6);
    for (int d = 0; d < g.Days; ++d)
        PaintTileText(p, g.DayHead(d), QString(calen.ArrayDays()[d]->ID), heads, Qt::black, false);
    for (int h = 0; h < g.Hours; ++h)
        PaintTileText(p, g.HourHead(h), calen.ArrayHours()[h]->ID(), heads, Qt::black, false);
}

QFont TTileListKind::TitleFont() const
{
    QFont f(QStringLiteral("黑体"));
    f.setPixelSize(16);
    f.setBold(true);
    return f;
}

// ======================================================================
// TTileBox

TTileBox::TTileBox(QWidget *parent, TTileListKind &kind, const TTileGeometry &geometry)
    : QAbstractScrollArea(parent), FKind(kind), FGeometry(geometry)
{
    setFrameShape(QFrame::NoFrame);
    // Mouse tracking lets mouseMoveEvent follow the hovered tile with no button held.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(true);
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Window, Qt::white);
    viewport()->setPalette(pal);
    // Strong focus lets the box take the Backspace and Delete keys after a click.
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
}

QRect TTileBox::TileRectAt(int index) const
{
    // With tiles 137 wide, index 5 is row 1, column 1, so its left edge is 147 + 10 = 157, less
    // the horizontal scroll value.
    const int row = index / kTilesPerRow;
    const int col = index % kTilesPerRow;
    return QRect((FGeometry.Width + 10) * col + 10 - horizontalScrollBar()->value(),
                 (FGeometry.Height + 10) * row + 10 - verticalScrollBar()->value(), FGeometry.Width,
                 FGeometry.Height);
}

QRect TTileBox::TileRect(TTileListKind::TItem item) const
{
    const int i = int(FItems.indexOf(item));
    return i < 0 ? QRect() : TileRectAt(i);
}

TTileListKind::TItem TTileBox::ItemAt(QPoint viewportPos) const
{
    // This is a linear scan; points in the gaps between tiles or past the last tile give nullptr.
    for (int i = 0; i < FItems.size(); ++i)
        if (TileRectAt(i).contains(viewportPos))
            return FItems[i];
    return nullptr;
}

void TTileBox::updateScrollBars()
{
    const int rows = (int(FItems.size()) + kTilesPerRow - 1) / kTilesPerRow;
    // The content is as wide as one row of at most four tiles. With 6 items it has 2 rows and the
    // full four-tile width; when empty it is just the 10-pixel margin. The ranges fall to 0 when
    // the content fits.
    const int contentW = (FGeometry.Width + 10) * std::min<int>(kTilesPerRow, int(FItems.size())) + 10;
    const int contentH = (FGeometry.Height + 10) * rows + 10;
    horizontalScrollBar()->setRange(0, std::max(0, contentW - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setRange(0, std::max(0, contentH - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
}

void TTileBox::Append(TTileListKind::TItem item)
{
    FItems.append(item);
    updateScrollBars();
    viewport()->update();
}

void TTileBox::Remove(TTileListKind::TItem item)
{
    // Hover is cleared too, so no stale pointer to a deleted item is painted or repainted.
    FSelection.removeAll(item);
    FItems.removeAll(item);
    if (FHover == item)
        FHover = nullptr;
    // The rest close up in list order: no gap, no overlap.
    updateScrollBars();
    viewport()->update();
}

void TTileBox::SelectOnly(TTileListKind::TItem item)
{
    FSelection.clear();
    // An item not in the box leaves the selection empty.
    if (FItems.contains(item))
        FSelection.append(item);
    viewport()->update();
}

void TTileBox::ClearSelection()
{
    FSelection.clear();
    viewport()->update();
}

void TTileBox::Click(TTileListKind::TItem item, bool ctrl)
{
    if (!FItems.contains(item))
        return;
    // With Ctrl, a click toggles: removeOne reports whether the item was selected, and only an
    // unselected item is appended, which keeps the selection in click order.
    if (!ctrl)
        SelectOnly(item);
    else if (!FSelection.removeOne(item))
        FSelection.append(item);
    setFocus();
    viewport()->update();
}

void TTileBox::RepaintTile(TTileListKind::TItem item)
{
    const QRect r = TileRect(item);
    // A null or unlisted item gives an invalid rectangle, so nothing is repainted; mouseMoveEvent
    // relies on this when no tile was hovered.
    if (r.isValid())
        viewport()->update(r);
}

void TTileBox::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), Qt::white);
    for (int i = 0; i < FItems.size(); ++i) {
        const QRect r = TileRectAt(i);
        // Tiles outside the viewport are skipped.
        if (!r.intersects(viewport()->rect()))
            continue;
        p.save();
        // The kind paints in tile coordinates, clipped to the tile, and the saved state is
        // restored for the next tile.
        p.translate(r.topLeft());
        p.setClipRect(QRect(0, 0, r.width(), r.height()));
        FKind.Paint(p, FGeometry, FItems[i], FHover == FItems[i], FSelection.contains(FItems[i]));
        p.restore();
    }
}

void TTileBox::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void TTileBox::mousePressEvent(QMouseEvent *event)
{
    // Focus is taken even on a gap, and a click on a gap leaves the selection unchanged.
    setFocus();
    const TTileListKind::TItem item = ItemAt(event->position().toPoint());
    if (!item)
        return;
    if (event->button() == Qt::LeftButton)
        Click(item, event->modifiers() & Qt::ControlModifier);
    else if (event->button() == Qt::RightButton && OnContextMenu)
        OnContextMenu(item, viewport()->mapToGlobal(event->position().toPoint()));
}

void TTileBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const TTileListKind::TItem item = ItemAt(event->position().toPoint());
    if (item && OnOpen)
        OnOpen(item);
}

void TTileBox::mouseMoveEvent(QMouseEvent *event)
{
    const TTileListKind::TItem item = ItemAt(event->position().toPoint());
    // Only a change of hovered tile repaints, and then both the old and the new tile.
    if (item == FHover)
        return;
    RepaintTile(FHover);
    FHover = item;
    RepaintTile(FHover);
}

void TTileBox::leaveEvent(QEvent *event)
{
    QAbstractScrollArea::leaveEvent(event);
    RepaintTile(FHover);
    FHover = nullptr;
}

void TTileBox::keyPressEvent(QKeyEvent *event)
{
    // With no OnDelete set, these keys go to the base class.
    if ((event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) && OnDelete) {
        OnDelete();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void TTileBox::wheelEvent(QWheelEvent *event)
{
    // Each notch moves the box 20 pixels.
    const int notches = event->angleDelta().y() / 120;
    // High-resolution wheels that report less than a full notch still move one step in their
    // direction.
    const int step = notches != 0 ? notches : (event->angleDelta().y() > 0 ? 1 : -1);
    verticalScrollBar()->setValue(verticalScrollBar()->value() - 20 * step);
    event->accept();
}

// Nothing is scrolled by pixels: TileRectAt reads the scroll bar values, so a full repaint places
// the tiles anew.
void TTileBox::scrollContentsBy(int, int) { viewport()->update(); }

bool TTileBox::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const TTileListKind::TItem item = ItemAt(help->pos());
        const QString hint = item ? FKind.Hint(item) : QString();
        // An empty hint hides any tip; otherwise the tip is bound to the tile's rectangle, so it
        // hides when the mouse leaves that tile. The event is consumed either way.
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), hint, viewport(), TileRect(item));
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// ======================================================================
// TTileListWindow

TTileListWindow::TTileListWindow(QWidget *owner, std::unique_ptr<TTileListKind> kind)
    : QDialog(owner), FKind(std::move(kind))
{
    setWindowTitle(FKind->Title());
    setFixedSize(794, 475);
    // The grid size of every tile comes from the calendar's day and period counts and stays fixed
    // for the window's life.
    const TCalen &calen = editorCalen("TTileListWindow.Create");

    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    auto *title = new QLabel(FKind->Title(), this);
    title->setFont(FKind->TitleFont());
    left->addWidget(title);
    auto *plScrb = new QFrame(this);
    plScrb->setFrameShape(QFrame::StyledPanel);
    plScrb->setFrameShadow(QFrame::Sunken);
    auto *panel = new QVBoxLayout(plScrb);
    panel->setContentsMargins(10, 10, 10, 10);
    FScrb = new TTileBox(plScrb, *FKind, TTileGeometry(calen.NUM_D(), calen.NUM_H(), FKind->GridTop()));
    panel->addWidget(FScrb);
    left->addWidget(plScrb, 1);
    layout->addLayout(left, 1);

    auto *buttons = new QVBoxLayout;
    btnNew = new QPushButton(FKind->NewCaption(), this);
    const QStringList choices = FKind->NewChoices();
    // With choices, the button drops down a menu whose actions pass their index to btnNewClick;
    // without choices, a plain click passes 0.
    if (!choices.isEmpty()) {
        pmNew = new QMenu(btnNew);
        for (int i = 0; i < choices.size(); ++i)
            connect(pmNew->addAction(choices[i]), &QAction::triggered, this, [this, i] { btnNewClick(i); });
        btnNew->setMenu(pmNew);
    } else
        connect(btnNew, &QPushButton::clicked, this, [this] { btnNewClick(0); });
    BtnOpen = new QPushButton(FKind->OpenCaption(), this);
    btnDels = new QPushButton(QStringLiteral("删除"), this);
    btnClose = new QPushButton(QStringLiteral("关闭"), this);
    buttons->addWidget(btnNew);
    buttons->addWidget(BtnOpen);
    buttons->addWidget(btnDels);
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);
    connect(BtnOpen, &QPushButton::clicked, this, [this] { BtnOpenClick(); });
    connect(btnDels, &QPushButton::clicked, this, [this] { btnDelsClick(); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);

    pmPic = new QMenu(this);
    connect(pmPic->addAction(QStringLiteral("视图刷新")), &QAction::triggered, this,
            [this] { FScrb->viewport()->update(); });
    // The context menu's delete acts on the current selection, like the delete button and keys.
    connect(pmPic->addAction(FKind->DeleteMenuCaption()), &QAction::triggered, this, [this] { btnDelsClick(); });

    FScrb->OnOpen = [this](TTileListKind::TItem item) { Open(item); };
    FScrb->OnDelete = [this] { btnDelsClick(); };
    FScrb->OnContextMenu = [this](TTileListKind::TItem item, QPoint at) {
        FMenuItem = item;
        PopupMenu(pmPic, at);
    };
    // Items are appended in the order Load gives them, which fixes their tile positions.
    for (TTileListKind::TItem item : FKind->Load())
        FScrb->Append(item);
}

TTileListWindow::~TTileListWindow() = default;

QList<TTileListKind::TItem> TTileListWindow::SelectedPics() const { return FScrb->Selection(); }

void TTileListWindow::Open(TTileListKind::TItem item)
{
    Guarded([&] {
        // An item no longer in the box is ignored.
        if (!FScrb->Items().contains(item))
            return;
        // The editor gets a callback that repaints this tile after each change, and the tile is
        // repainted once more after the kind's Open returns.
        FKind->Open(this, item, [this, item] { FScrb->RepaintTile(item); });
        FScrb->RepaintTile(item);
    });
}

void TTileListWindow::btnNewClick(int choice)
{
    Guarded([&] {
        // If New raises, nothing is appended; otherwise the new tile is shown and selected before
        // the message and the editor.
        TTileListKind::TItem item = FKind->New(choice);
        FScrb->Append(item);
        FScrb->SelectOnly(item);
        notifier().information(QStringLiteral("提示"), FKind->CreatedMessage());
        Open(item);
    });
}

void TTileListWindow::BtnOpenClick()
{
    // Opening needs exactly one selected tile; none or several only shows a prompt.
    if (FScrb->Selection().size() != 1) {
        notifier().information(QStringLiteral("提示"), QStringLiteral("请正确选定需要编辑的项目！"));
        return;
    }
    Open(FScrb->Selection().first());
}

void TTileListWindow::btnDelsClick()
{
    Guarded([&] {
        // The selection is copied because Remove changes it while the loop runs.
        const QList<TTileListKind::TItem> selected = FScrb->Selection();
        for (TTileListKind::TItem item : selected) {
            // Each tile leaves the box before the kind deletes its item, and the remaining tiles
            // close up in list order.
            FScrb->Remove(item);
            FKind->Delete(item);
        }
        FScrb->ClearSelection();
    });
}

} // namespace pk
