#pragma once

// The studio's own drag: a left press on a board cell or pool tile, a move
// past the platform's drag distance begins it, moves hit-test the target
// under the pointer, a release drops there, Escape or a release where
// nothing takes the drop cancels. A drag of a movable lesson begins the
// manual move and shows the drop-target map; every begun move ends in
// exactly one complete or cancel.

#include "core/enums.h"
#include "studio/boards/board_common.h"
#include "studio/boards/drop_map.h"
#include "studio/drag_record.h"

#include <QHash>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <functional>
#include <optional>

class QLabel;
class QWidget;

namespace pk {

class TObject;
class TParket;
class TPosite;
class TStudioForm;

namespace boards {

// A board cell a drag can end on: its row's entity (the master on the
// entity board), its day-period and where it lies on the board's surface.
struct TCellRef {
    const TObject *Entity = nullptr;
    int D = -1;
    int H = -1;
    void *Pic = nullptr;
    QRect Rect;
};

// Where the drag's hint label goes: beside the target cell (right, else
// left, else below, else above) at the pointer's height, wholly on the
// screen, never over the cell while the screen has room for that. All in
// global coordinates.
QPoint hintLabelPos(const QRect &cell, QPoint pointer, QSize label, const QRect &screen);

// What the drag asks of a board that shows timetable cells.
class TDropBoard {
public:
    virtual ~TDropBoard() = default;
    virtual QWidget *Surface() const = 0;
    // The working cell under a point of the surface.
    virtual std::optional<TCellRef> CellAt(QPoint surfacePos) const = 0;
    // 拖拽目的指示地图显示 / 撤销.
    virtual void ShowDropMap() = 0;
    virtual void HideDropMap() = 0;
    // The hover frame while a drag passes over a cell (nullptr: none).
    virtual void SetDragHover(void *pic) = 0;
    // Builds again what these classes, teachers and rooms show.
    virtual void RefreshEntities(const QList<const TObject *> &entities) = 0;
};

// What a drop did: the lesson moved to the target (nullptr: to the pool),
// the other lessons it sent to the pool, and where the drag began ('候': a
// pool tile).
struct TLessonsMoved {
    TParket *Parket = nullptr;
    TPosite *Target = nullptr;
    QList<TParket *> Displaced;
    QChar SourceKind;
};

// The grabbed link of a cell for the drag record.
std::optional<TDragCell> grabbedOfCell(const TObject *entity, int d, int h);

class TDragController final : public QObject {
public:
    explicit TDragController(TStudioForm *form);
    ~TDragController() override;

    // A left press that may become a drag. `cell` is what it grabs.
    void Press(QWidget *surface, QChar kind, void *pic, const std::optional<TDragCell> &cell, QPoint globalPos,
               const TCellRef &source = {});
    // Moves and releases during a press or a drag; true when the drag took
    // the event (a release that ends a drag is no click).
    bool Move(QPoint globalPos);
    bool Release(QPoint globalPos);
    // Escape: ends the drag without a drop.
    void Cancel();
    bool Pressed() const { return m_pressed; }
    bool Dragging() const { return m_dragging; }
    // The board that shows the map for this style.
    TDropBoard *MapBoard() const;

    // The drop-target map, per target cell.
    TPosite *DropTargetPosite(int d, int h) const;
    bool DropTargetEquivalent(const TObject *entity, int d, int h) const;
    TDropVerdict DropTargetVerdict(int d, int h) const;
    bool DropTargetAcceptable(const TCellRef &cell) const;
    bool PoolAccepts() const;
    // One cell of the map: its hint and, unless it is the lesson's own
    // place, its drop colour; and back to its own colours and no hint.
    void ShowDropTarget(TCellContent &content, const TObject *entity, int d, int h) const;
    static bool HideDropTarget(TCellContent &content);
    // The hint lines of a map cell; empty for a cell outside the map.
    QStringList DropTargetHint(const TCellRef &cell) const;
    // The label that shows the hint of the target under the pointer while
    // a lesson is held (a tooltip is never shown while a button is down);
    // nullptr before the first drag.
    const QLabel *HintLabel() const;
    // Whether the drag holds a lesson that may move (the map is shown).
    bool Movable() const { return m_begun; }
    // Told of every drop that moved lessons, after the move; the form
    // refreshes its boards from it.
    void SetMovedHandler(std::function<void(const TLessonsMoved &)> handler) { m_onMoved = std::move(handler); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void begin();
    void end(const std::optional<TCellRef> &cell, bool toPool);
    void hitTest(QPoint globalPos, std::optional<TCellRef> &cell, bool &pool) const;
    void showHint(const std::optional<TCellRef> &cell, QWidget *surface, QPoint globalPos);
    void hideHint();

    TStudioForm *m_form;
    bool m_pressed = false;
    bool m_dragging = false;
    bool m_begun = false;
    QPointer<QWidget> m_surface;
    QChar m_kind;
    void *m_pic = nullptr;
    std::optional<TDragCell> m_cell;
    TCellRef m_source;
    mutable QHash<TPosite *, TMoveFacts> m_facts;
    QPoint m_pressPos;
    void *m_hoverPic = nullptr;
    QPointer<QLabel> m_hintLabel;
    std::function<void(const TLessonsMoved &)> m_onMoved;
};

} // namespace boards
} // namespace pk
