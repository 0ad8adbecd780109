#pragma once

#include <QAbstractScrollArea>
#include <QDialog>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QMenu;
class QPainter;
class QPushButton;
class QToolButton;

namespace pk {

class TCalen;

// Where things are in one tile: a day × period miniature under one or two
// text strips, as the requirement lists draw it. Coordinates are the
// tile's own.
struct TTileGeometry {
    // The width of one day column of the miniature (grid line not
    // included) for a week of `days` days: 119 / days rounded half to even,
    // less one.
    static int PicTimapColWidth(int days);

    TTileGeometry(int days, int hours, int gridTop);

    int Days;
    int Hours;
    int ColWidth;
    int Width;
    int Height;
    // The column lines (days + 1) and row lines (hours + 1) of the grid.
    QList<int> Xs;
    QList<int> Ys;

    QRect DayHead(int d) const;
    QRect HourHead(int h) const;
    // The inside of a day-period cell, grid lines excluded.
    QRect CellInterior(int d, int h) const;
    QRect GridArea() const;
};

// Paints the common parts of a tile: the white ground, rest day-periods
// silver, the cells the kind colours, the grid and its frame (blue under
// the mouse, navy when selected, two pixels when selected), and the heads.
void PaintTileGrid(QPainter &p, const TTileGeometry &g, const TCalen &calen,
                   const std::function<QColor(int d, int h)> &cellColour, bool hovered, bool selected);
// A text centred in a rectangle, cut with an ellipsis when too long.
void PaintTileText(QPainter &p, const QRect &r, const QString &text, const QFont &font, const QColor &colour,
                   bool elide);

// One list of requirements shown as tiles: what it lists, how a tile
// looks, and the model operations behind creating, opening and deleting.
// Items are the model's objects, handed around as opaque pointers.
class TTileListKind {
public:
    using TItem = void *;
    virtual ~TTileListKind() = default;

    virtual QString Title() const = 0;
    virtual QFont TitleFont() const;
    // The new button's caption; with choices it drops them down.
    virtual QString NewCaption() const = 0;
    virtual QStringList NewChoices() const { return {}; }
    virtual QString CreatedMessage() const = 0;
    virtual QString OpenCaption() const = 0;
    virtual QString DeleteMenuCaption() const { return QStringLiteral("移除"); }

    // The items listed when the window opens, in the task's order.
    virtual QList<TItem> Load() const = 0;
    // Creates an item (choice: the index among NewChoices, or 0).
    virtual TItem New(int choice) = 0;
    virtual void Delete(TItem item) = 0;
    // Opens the item's editor; repaint redraws the item's tile.
    virtual void Open(QWidget *owner, TItem item, const std::function<void()> &repaint) = 0;

    // The tile's row of the grid (where the miniature starts).
    virtual int GridTop() const { return 36; }
    virtual void Paint(QPainter &p, const TTileGeometry &g, TItem item, bool hovered, bool selected) const = 0;
    virtual QString Hint(TItem) const { return QString(); }
};

// The box of tiles: four to a row in list order, selected by click (Ctrl
// adds or removes), opened by double click, deleted with Backspace or
// Delete. The tiles are laid out again after every create and delete.
class TTileBox : public QAbstractScrollArea {
public:
    TTileBox(QWidget *parent, TTileListKind &kind, const TTileGeometry &geometry);

    const QList<TTileListKind::TItem> &Items() const { return FItems; }
    // The selected items in the order they were selected.
    const QList<TTileListKind::TItem> &Selection() const { return FSelection; }
    bool IsSelected(TTileListKind::TItem item) const { return FSelection.contains(item); }

    void Append(TTileListKind::TItem item);
    void Remove(TTileListKind::TItem item);
    void SelectOnly(TTileListKind::TItem item);
    void ClearSelection();
    void Click(TTileListKind::TItem item, bool ctrl);
    // The tile's rectangle in the viewport (scrolling applied).
    QRect TileRect(TTileListKind::TItem item) const;
    QRect TileRectAt(int index) const;
    void RepaintTile(TTileListKind::TItem item);
    TTileListKind::TItem ItemAt(QPoint viewportPos) const;

    std::function<void(TTileListKind::TItem)> OnOpen;
    std::function<void()> OnDelete;
    std::function<void(TTileListKind::TItem, QPoint globalPos)> OnContextMenu;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent *event) override;

private:
    void updateScrollBars();

    TTileListKind &FKind;
    TTileGeometry FGeometry;
    QList<TTileListKind::TItem> FItems;
    QList<TTileListKind::TItem> FSelection;
    TTileListKind::TItem FHover = nullptr;
};

// The list window: the title, the tile box, and the new, open, delete and
// close buttons. Every change goes to the model at once.
class TTileListWindow : public QDialog {
public:
    TTileListWindow(QWidget *owner, std::unique_ptr<TTileListKind> kind);
    ~TTileListWindow() override;

    TTileListKind &Kind() const { return *FKind; }
    TTileBox *Box() const { return FScrb; }
    // The selected tiles' items, in the order they were selected.
    QList<TTileListKind::TItem> SelectedPics() const;

    void btnNewClick(int choice = 0);
    void BtnOpenClick();
    void btnDelsClick();
    void Open(TTileListKind::TItem item);

    QPushButton *btnNew;
    QMenu *pmNew = nullptr;
    QPushButton *BtnOpen;
    QPushButton *btnDels;
    QPushButton *btnClose;
    QMenu *pmPic;

private:
    std::unique_ptr<TTileListKind> FKind;
    TTileBox *FScrb;
    TTileListKind::TItem FMenuItem = nullptr;
};

} // namespace pk
