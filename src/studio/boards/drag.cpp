/*
 * Carries a press-drag-release of a lesson from a board cell and turns the drop into a manual
 * move. Press records the source and installs an application-wide filter for Escape. Move starts
 * the drag after the platform's drag distance, then tracks the map board's hovered cell and a
 * floating hint. Release or Cancel ends through end(), which either completes or cancels the move
 * port's session, then clears the form's dragging info. The session is open only while m_begun is
 * true, and the drop checks share a cache of move facts per target position, cleared at begin and
 * end.
 */
#include "studio/boards/drag.h"

#include "app/ui/command.h"
#include "core/calendar.h"
#include "core/current_task.h"
#include "core/notifier.h"
#include "model/lessons/parket.h"
#include "model/lessons/pigure.h"
#include "model/entities/ban.h"
#include "model/entities/res.h"
#include "model/entities/teacher.h"
#include "model/inst.h"
#include "studio/boards/board_common.h"
#include "studio/boards/entity_board.h"
#include "studio/boards/overall_board.h"
#include "studio/boards/pool_board.h"
#include "studio/inspection.h"
#include "studio/studio_form.h"
#include "studio/studio_tab.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QToolTip>

namespace pk::boards {

std::optional<TDragCell> grabbedOfCell(const TObject *entity, int d, int h)
{
    // A class cell grabs its single FBellet link. A teacher cell grabs the last link, so when
    // several lessons share the cell, the last one is taken. Any other entity grabs nothing.
    if (auto *b = dynamic_cast<const TBan *>(entity)) {
        const TBanDHour *c = b->FArrayDHours(d, h);
        if (!c || !c->FBellet)
            return std::nullopt;
        TParketBanHour *link = c->FBellet;
        return TDragCell{link, link->FBell->H, link->FParket, link->Ban(), link->CalcPicCourses()};
    }
    if (auto *t = dynamic_cast<const TTeacher *>(entity)) {
        const TTeacherDHour *c = t->FArrayDHours(d, h);
        if (!c || !c->TelletLast())
            return std::nullopt;
        TParketTeacherHour *link = c->TelletLast();
        return TDragCell{link, link->FTell->H, link->FParket, link->Teacher(), link->CalcPicCourses()};
    }
    return std::nullopt;
}

// Parented to the form, so it is destroyed with it, and the destructor below may still close a
// session.
TDragController::TDragController(TStudioForm *form) : QObject(form), m_form(form) {}

QPoint hintLabelPos(const QRect &cell, QPoint pointer, QSize label, const QRect &screen)
{
    // Tries right of the cell, left, below and above, in that order, and takes the first that fits
    // the screen whole. With the screen 1920 wide, a cell ending at 1900 and a 100-wide label, the
    // right spot at x 1909 fails and the left one wins. right() and bottom() are inclusive, hence
    // the +1.
    const int gap = 8;
    const auto clampY = [&](int y) { return qMax(screen.top(), qMin(y, screen.bottom() + 1 - label.height())); };
    const auto clampX = [&](int x) { return qMax(screen.left(), qMin(x, screen.right() + 1 - label.width())); };
    const QPoint candidates[] = {
        {cell.right() + 1 + gap, clampY(pointer.y() + gap)},
        {cell.left() - gap - label.width(), clampY(pointer.y() + gap)},
        {clampX(pointer.x() + gap), cell.bottom() + 1 + gap},
        {clampX(pointer.x() + gap), cell.top() - gap - label.height()},
    };
    for (const QPoint &at : candidates)
        if (screen.contains(QRect(at, label)))
            return at;
    // No side has room: on the screen at least.
    return {clampX(candidates[0].x()), clampY(candidates[0].y())};
}

TDragController::~TDragController()
{
    // A form torn down mid-drag still ends the manual move it began.
    if (m_begun)
        manualMovePort().Cancel(m_form->FDragingInfo.TheParket);
}

namespace {

// Only class and teacher views move lessons; the other dimensions still drag but never open a
// session.
bool movingDim(TDim dim) { return dim == TDim::班 || dim == TDim::师; }

} // namespace

TDropBoard *TDragController::MapBoard() const
{
    // The entity board in the 分详 view, the overall board otherwise; either may be null.
    if (m_form->StudioTab()->表式() == T表式::分详)
        return m_form->EntityBoard();
    return m_form->OverallBoard();
}

void TDragController::Press(QWidget *surface, QChar kind, void *pic, const std::optional<TDragCell> &cell,
                            QPoint globalPos, const TCellRef &source)
{
    // A second press while one is pending or dragging is ignored.
    if (m_pressed || m_dragging)
        return;
    m_pressed = true;
    m_surface = surface;
    m_kind = kind;
    m_pic = pic;
    m_cell = cell;
    m_source = source;
    m_pressPos = globalPos;
    // Installed on qApp so that Escape cancels the drag whatever widget has focus.
    qApp->installEventFilter(this);
}

bool TDragController::Move(QPoint globalPos)
{
    // false lets the caller handle the move as its own; true means the controller took it, even
    // below the drag distance.
    if (!m_pressed)
        return false;
    if (!m_dragging) {
        if ((globalPos - m_pressPos).manhattanLength() < QApplication::startDragDistance())
            return true;
        begin();
    }
    // Without a move session, such as a fixed lesson or a room view, there is no hover or hint to
    // track.
    if (!m_begun)
        return true;
    std::optional<TCellRef> cell;
    bool pool = false;
    hitTest(globalPos, cell, pool);
    void *hover = nullptr;
    std::optional<TCellRef> under;
    if (TDropBoard *board = MapBoard()) {
        QWidget *s = board->Surface();
        const QPoint p = s->mapFromGlobal(globalPos);
        if (s->isVisible() && s->rect().contains(p))
            under = board->CellAt(p);
        if (under)
            hover = under->Pic;
        // SetDragHover is called only when the hovered cell changes, not on every mouse move.
        if (hover != m_hoverPic) {
            m_hoverPic = hover;
            board->SetDragHover(hover);
        }
        showHint(under, s, globalPos);
    }
    return true;
}

bool TDragController::Release(QPoint globalPos)
{
    if (!m_pressed)
        return false;
    // A release below the drag distance returns false so the caller treats it as a click.
    if (!m_dragging) {
        // No drag began: the press and release are a click.
        m_pressed = false;
        qApp->removeEventFilter(this);
        return false;
    }
    std::optional<TCellRef> cell;
    bool pool = false;
    hitTest(globalPos, cell, pool);
    end(cell, pool);
    return true;
}

void TDragController::Cancel()
{
    if (!m_pressed)
        return;
    if (m_dragging)
        end(std::nullopt, false);
    m_pressed = false;
    qApp->removeEventFilter(this);
}

bool TDragController::eventFilter(QObject *watched, QEvent *event)
{
    // Escape anywhere cancels and is swallowed; all other events pass on.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        Cancel();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void TDragController::begin()
{
    m_dragging = true;
    TStudioTab *tab = m_form->StudioTab();
    const TDim dim = tab->DIM();
    TDragingInfo &info = m_form->FDragingInfo;
    // The dragging info must be set first: the side strip, the session check and the repaint below
    // all read it.
    info.SetPic(m_kind, m_pic, dim, m_cell);
    if (m_kind == u'分')
        if (分表::TScrbAssist *strip = m_form->SideStrip())
            strip->try增强大图构建On分表PicDragStart(m_source.Entity, m_source.D, m_source.H);
    // The facts belong to one lesson, so the previous drag's facts are dropped.
    m_facts.clear();
    if (movingDim(dim) && info.TheParket && !info.TheParket->Fixed()) {
        manualMovePort().Begin(*tab->Inst(), info.TheParket);
        m_begun = true;
        if (TDropBoard *board = MapBoard())
            board->ShowDropMap();
    }
    // The repaint runs whether or not a session began, so the source cell turns blue in every
    // case.
    m_form->RepaintBoards();
}

void TDragController::end(const std::optional<TCellRef> &cell, bool toPool)
{
    TDragingInfo &info = m_form->FDragingInfo;
    TStudioTab *tab = m_form->StudioTab();
    // The hint and drop map go before the move, so nothing shows the old map after the timetable
    // changes.
    hideHint();
    if (m_kind == u'分')
        if (分表::TScrbAssist *strip = m_form->SideStrip())
            strip->try增强大图销毁On分表PicDragEnd();
    if (m_begun) {
        if (TDropBoard *board = MapBoard())
            board->HideDropMap();
        if (m_hoverPic) {
            m_hoverPic = nullptr;
            if (TDropBoard *board = MapBoard())
                board->SetDragHover(nullptr);
        }
    }
    // Read before info.Clear below wipes it.
    TParket *parket = info.TheParket;
    if (m_begun && (cell || toPool)) {
        TInst *inst = tab->Inst();
        // For a dormant task the notice is shown and the session is then cancelled below, as for a
        // drop outside any target.
        if (!inst->FLiving) {
            notifier().information(QStringLiteral("提示"), QStringLiteral("当前任务处于休眠状态未激活，无法进行有关操作！"));
        } else {
            // Dropping on the pool has no cell and passes a nullptr target.
            TPosite *target = cell ? DropTargetPosite(cell->D, cell->H) : nullptr;
            // The move ends the drag's mode also when it fails; a failure is
            // shown as every other command's is.
            m_begun = false;
            const QChar source = m_kind;
            RunCommand([&] {
                const TLessonsMoved moved{parket, target, manualMovePort().Complete(parket, target), source};
                if (m_onMoved)
                    m_onMoved(moved);
            });
        }
    }
    // Reached with m_begun still set only when nothing was completed.
    if (m_begun) {
        manualMovePort().Cancel(parket);
        m_begun = false;
    }
    info.Clear();
    m_facts.clear();
    m_dragging = false;
    m_pressed = false;
    qApp->removeEventFilter(this);
    m_form->RepaintBoards();
}

void TDragController::showHint(const std::optional<TCellRef> &cell, QWidget *surface, QPoint globalPos)
{
    const QStringList lines = cell ? DropTargetHint(*cell) : QStringList();
    // No lines, such as a pointer off the map, hides any shown hint.
    if (lines.isEmpty()) {
        hideHint();
        return;
    }
    if (!m_hintLabel) {
        // A window of its own so that it may pass the board's edges; it
        // takes no focus and no mouse, so the drag goes on under it.
        m_hintLabel = new QLabel(m_form, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput
                                             | Qt::WindowDoesNotAcceptFocus);
        m_hintLabel->setObjectName(QStringLiteral("dropHint"));
        m_hintLabel->setAttribute(Qt::WA_ShowWithoutActivating);
        m_hintLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_hintLabel->setTextFormat(Qt::PlainText);
        m_hintLabel->setPalette(QToolTip::palette());
        m_hintLabel->setFont(QToolTip::font());
        m_hintLabel->setForegroundRole(QPalette::ToolTipText);
        m_hintLabel->setBackgroundRole(QPalette::ToolTipBase);
        m_hintLabel->setAutoFillBackground(true);
        m_hintLabel->setFrameStyle(QFrame::Box | QFrame::Plain);
        m_hintLabel->setMargin(3);
    }
    const QString text = lines.join(u'\n');
    // The text is set and the label resized only when the text changes, not on every move.
    if (m_hintLabel->text() != text) {
        m_hintLabel->setText(text);
        m_hintLabel->adjustSize();
    }
    // The cell rect is in surface coordinates and is mapped to the screen for placement.
    const QRect rect(surface->mapToGlobal(cell->Rect.topLeft()), cell->Rect.size());
    QScreen *screen = QGuiApplication::screenAt(globalPos);
    if (!screen)
        screen = surface->screen();
    // The available geometry leaves out areas the desktop reserves.
    m_hintLabel->move(hintLabelPos(rect, globalPos, m_hintLabel->size(), screen->availableGeometry()));
    m_hintLabel->show();
    m_hintLabel->raise();
}

// nullptr until the first hint is shown.
const QLabel *TDragController::HintLabel() const { return m_hintLabel.data(); }

void TDragController::hideHint()
{
    if (m_hintLabel)
        m_hintLabel->hide();
}

void TDragController::hitTest(QPoint globalPos, std::optional<TCellRef> &cell, bool &pool) const
{
    cell.reset();
    pool = false;
    if (TDropBoard *board = MapBoard()) {
        QWidget *s = board->Surface();
        const QPoint p = s->mapFromGlobal(globalPos);
        // A pointer over the visible map board returns here even when its cell is not acceptable,
        // so the pool is tested only off the board.
        if (s->isVisible() && s->rect().contains(p)) {
            if (const auto under = board->CellAt(p); under && DropTargetAcceptable(*under))
                cell = under;
            return;
        }
    }
    if (候表::TScrb *poolBoard = m_form->PoolBoard()) {
        QWidget *s = poolBoard->viewport();
        const QPoint p = s->mapFromGlobal(globalPos);
        if (s->isVisible() && s->rect().contains(p))
            pool = PoolAccepts();
    }
}

TPosite *TDragController::DropTargetPosite(int d, int h) const
{
    const TDragingInfo &info = m_form->FDragingInfo;
    // The lesson starts Hur periods before the pointed period: with Hur 1, a drop on period 3
    // tries a start at period 2. An h below Hur has no start that day.
    if (!info.TheParket || h < info.Hur)
        return nullptr;
    const TCalen *calen = m_form->StudioTab()->Inst()->FCalen;
    if (!calen)
        return nullptr;
    TDHour *start = calen->ArrayDHours()(d, h - info.Hur);
    TPigure *figure = info.TheParket->Patt()->FPigure;
    return start && figure ? figure->PositeAt(start) : nullptr;
}

bool TDragController::DropTargetEquivalent(const TObject *entity, int d, int h) const
{
    const TDragingInfo &info = m_form->FDragingInfo;
    if (!info.TheParket || !info.TheElletObj)
        return false;
    const TDim dim = m_form->StudioTab()->DIM();
    // On a class view a cell is equivalent when it holds a lesson of the same pattern at the same
    // bell as the grabbed link.
    if (dim == TDim::班) {
        auto *b = dynamic_cast<const TBan *>(entity);
        const TBanDHour *c = b ? b->FArrayDHours(d, h) : nullptr;
        if (!c || !c->FBellet)
            return false;
        auto *grabbed = static_cast<TParketBanHour *>(info.TheElletObj);
        return c->FBellet->FParket->Patt() == info.TheParket->Patt() && c->FBellet->FBell == grabbed->FBell;
    }
    if (dim == TDim::师) {
        // On a teacher view it is equivalent when the target position's matched lesson has the
        // held lesson's pattern.
        TPosite *posite = DropTargetPosite(d, h);
        TParket *matched = nullptr;
        return posite && posite->CheckMatchedParket(matched) && matched && matched->Patt() == info.TheParket->Patt();
    }
    return false;
}

TDropVerdict TDragController::DropTargetVerdict(int d, int h) const
{
    TPosite *posite = DropTargetPosite(d, h);
    if (!posite)
        return DropLadder(false, {});
    // The port is asked once per position per drag; m_facts is changed from a const method.
    auto it = m_facts.constFind(posite);
    if (it == m_facts.cend())
        it = m_facts.insert(posite, manualMovePort().Facts(m_form->FDragingInfo.TheParket, posite));
    return DropLadder(true, *it);
}

bool TDragController::DropTargetAcceptable(const TCellRef &cell) const
{
    const TDragingInfo &info = m_form->FDragingInfo;
    if (!m_begun || !movingDim(m_form->StudioTab()->DIM()) || !info.TheParket || info.TheParket->Fixed())
        return false;
    // The lesson's own cell is never a target.
    if (cell.Pic == info.PicObj)
        return false;
    // Off the 分详 view, only the held lesson's own entity row takes drops.
    if (m_form->StudioTab()->表式() != T表式::分详 && cell.Entity != info.BTObj)
        return false;
    return DropTargetVerdict(cell.D, cell.H).Acceptable;
}

QStringList TDragController::DropTargetHint(const TCellRef &cell) const
{
    const TDragingInfo &info = m_form->FDragingInfo;
    // The map covers the held lesson's row on the overall board and every
    // cell of the entity board.
    if (!m_begun || !info.TheParket || !cell.Entity)
        return {};
    if (m_form->StudioTab()->表式() != T表式::分详 && cell.Entity != info.BTObj)
        return {};
    // An equivalent target says so instead of giving the verdict's lines.
    if (DropTargetEquivalent(cell.Entity, cell.D, cell.H))
        return {QStringLiteral("可以,但完全等价")};
    return DropTargetVerdict(cell.D, cell.H).Hint;
}

void TDragController::ShowDropTarget(TCellContent &content, const TObject *entity, int d, int h) const
{
    // An equivalent cell gets only the hint and keeps its timetable ground.
    if (DropTargetEquivalent(entity, d, h)) {
        content.Hint = QStringLiteral("可以,但完全等价");
        return;
    }
    const TDropVerdict v = DropTargetVerdict(d, h);
    // Both weeks take the verdict colour, and the hint lines are joined with CRLF.
    content.Ground = {v.Colour, v.Colour};
    content.GroundSpecialized = true;
    content.Hint = v.Hint.join(QStringLiteral("\r\n"));
}

bool TDragController::HideDropTarget(TCellContent &content)
{
    // false when the cell shows nothing from the drop map.
    if (!content.GroundSpecialized && content.Hint.isEmpty())
        return false;
    // Read again from the timetable at the next paint.
    content.Hint.clear();
    content.Built = false;
    return true;
}

bool TDragController::PoolAccepts() const
{
    const TDragingInfo &info = m_form->FDragingInfo;
    // A lesson dragged from the pool (候) is never dropped back into it, and the port must report a
    // move to no position.
    return m_begun && info.SourceKind != u'候' && movingDim(m_form->StudioTab()->DIM()) && info.TheElletObj
        && info.TheParket && !info.TheParket->Fixed()
        && manualMovePort().Facts(info.TheParket, nullptr).HasMove;
}

} // namespace pk::boards
