/*
 * The overall board: a scroll area that paints one row per entity of the tab's list and one column
 * per period of each shown day, with TScrbX drawing the day and period heads and TScrbY the entity
 * names beside it. 图表构建 lays out rows and columns and creates a TPicAgent only for working
 * day-periods, stored in a flat grid. Content is computed lazily by ensureContent; 图表内容Get, 刷新指定区域
 * and RefreshEntities only mark it stale. Mouse events go to the form's drag controller first and
 * fall back to hover, Ctrl selection and plain selection. scrollContentsBy passes the scroll
 * offsets to the heads once SetHeads has attached them.
 */
#include "studio/boards/overall_board.h"

#include "core/calendar.h"
#include "core/current_task.h"
#include "model/lessons/parket.h"
#include "model/inst.h"
#include "studio/studio_form.h"
#include "studio/studio_tab.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <algorithm>

namespace pk::总表 {

using namespace boards;

// The viewport does not auto-fill because paintEvent fills it itself. Mouse tracking lets the
// hover frame follow the pointer with no button held. The grid is built right here, so the form's
// cell sizes and studio tab must already be usable.
TScrb::TScrb(TStudioForm *form, QWidget *parent) : QAbstractScrollArea(parent), m_form(form)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Window, kBoardBackground);
    viewport()->setPalette(pal);
    viewport()->setAutoFillBackground(false);
    viewport()->setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    图表构建();
}

TScrb::~TScrb() = default;

// Rows can outnumber the tab's list, so a row past its end has no entity.
const TObject *TScrb::mastOf(int br) const
{
    const QList<TObject *> masts = m_form->StudioTab()->MastObjs();
    return br < masts.size() ? masts[br] : nullptr;
}

void TScrb::图表构建()
{
    // Destroying first clears the selection and hover pointers before the agents they point to are
    // freed.
    图表销毁();
    TStudioTab *tab = m_form->StudioTab();
    const TCalen *calen = tab->Inst()->FCalen;
    m_dim = tab->DIM();
    m_style = tab->表式() == T表式::总详 ? TTextStyle::详 : TTextStyle::简;
    m_pw = m_form->总表PW();
    m_ph = m_form->总表PH();
    // With no calendar or a zero cell width the board stays empty, and every lookup returns
    // nullptr because rows and columns are empty.
    if (!calen || m_pw == 0)
        return;
    m_weeks = calen->NUM_W();
    m_hours = calen->NUM_H();
    int k = 0;
    for (int d : tab->VisibleDayArray) {
        for (int h = 0; h < m_hours; ++h) {
            // k counts shown days, not day indices, so hidden days leave no gap. Example: with 5
            // periods, period 2 of the second shown day gets bc 1·5+2 = 7. With pw 60, X1 and X2
            // are the gap pixels around the cell: bc 1 gives X1 60 and X2 121.
            const int bc = k * m_hours + h;
            m_cols.push_back({d, h, bc, (m_pw + 1) * bc - 1, (m_pw + 1) * (bc + 1) - 1});
        }
        ++k;
    }
    const QList<TObject *> masts = tab->MastObjs();
    // 总表BrCount can exceed the list's size. The extra rows get a null Mast and are painted as
    // empty grid.
    const int rows = m_form->总表BrCount();
    for (int br = 0; br < rows; ++br)
        m_rows.push_back({br, (m_ph + 1) * br - 1, (m_ph + 1) * (br + 1) - 1, br < masts.size() ? masts[br] : nullptr});
    // The grid is row-major, [br · columns + bc]. Non-working day-periods stay nullptr, so they
    // are neither painted nor hit.
    m_grid.assign(m_rows.size() * m_cols.size(), nullptr);
    for (const TBrObj &r : m_rows)
        for (const TBcObj &c : m_cols)
            if (calen->CheckWork_DH(c.D, c.H)) {
                auto a = std::make_unique<TPicAgent>();
                a->Br = r.Br;
                a->Bc = c.Bc;
                a->D = c.D;
                a->H = c.H;
                a->X1 = c.X1 + 1;
                a->Y1 = r.Y1 + 1;
                m_grid[std::size_t(r.Br) * m_cols.size() + std::size_t(c.Bc)] = a.get();
                m_agents.push_back(std::move(a));
            }
    updateRanges();
    viewport()->update();
}

void TScrb::图表销毁()
{
    m_selection.clear();
    m_hover = m_dragHover = CtrlPic1 = CtrlPic2 = nullptr;
    m_grid.clear();
    m_agents.clear();
    m_rows.clear();
    m_cols.clear();
}

// Nothing is recomputed here: paintCell rebuilds each stale cell through ensureContent when it is
// next drawn.
void TScrb::图表内容Get()
{
    for (auto &a : m_agents)
        a->Content.Built = false;
    viewport()->update();
}

void TScrb::刷新指定区域(const QList<std::tuple<int, int, int>> &cells)
{
    // Each tuple is (row, day, period). Tuples naming no agent are skipped.
    for (const auto &[br, d, h] : cells)
        if (TPicAgent *a = Agent(br, d, h)) {
            a->Content.Built = false;
            repaintAgent(a);
        }
}

// The column is found by a linear scan for (d, h). The result is nullptr for an out-of-range row,
// a hidden day or a non-working period.
TPicAgent *TScrb::Agent(int br, int d, int h) const
{
    if (br < 0 || br >= int(m_rows.size()))
        return nullptr;
    for (const TBcObj &c : m_cols)
        if (c.D == d && c.H == h)
            return m_grid[std::size_t(br) * m_cols.size() + std::size_t(c.Bc)];
    return nullptr;
}

QList<TPicAgent *> TScrb::Selection() const { return m_selection; }

void TScrb::updateRanges()
{
    // The content width is the last column's right gap plus a 10-pixel margin.
    const int cw = m_cols.empty() ? 0 : m_cols.back().X2 + 10;
    // The grid keeps rows for the longest of the three lists, but scrolling
    // ends at the shown list's last row: below it lies only empty grid.
    const auto shown = std::find_if(m_rows.rbegin(), m_rows.rend(), [](const TBrObj &r) { return r.Mast; });
    const int ch = shown == m_rows.rend() ? 0 : shown->Y2 + 1;
    horizontalScrollBar()->setRange(0, qMax(0, cw - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(m_pw + 1);
    verticalScrollBar()->setRange(0, qMax(0, ch - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(m_ph + 1);
}

// Either head may be null; scrollContentsBy then skips it.
void TScrb::SetHeads(TScrbX *x, TScrbY *y)
{
    m_x = x;
    m_y = y;
}

TPicAgent *TScrb::AgentAt(QPoint pos) const
{
    if (m_cols.empty() || m_rows.empty())
        return nullptr;
    const int x = pos.x() + horizontalScrollBar()->value();
    const int y = pos.y() + verticalScrollBar()->value();
    // Cells start one pixel after a gap: the gap at X1 belongs to none.
    const int bc = x / (m_pw + 1), br = y / (m_ph + 1);
    // The sign is tested after dividing: truncation maps x from -60 to -1 to column 0 when pw is
    // 60.
    if (x < 0 || y < 0 || bc >= int(m_cols.size()) || br >= int(m_rows.size()))
        return nullptr;
    // With pw 60, x 60 gives bc 0 but equals column 0's X2, so it is a gap. Pixels 61 to 120 map
    // to bc 1, and 121 is again a gap.
    if (x == m_cols[std::size_t(bc)].X2 || y == m_rows[std::size_t(br)].Y2)
        return nullptr;
    return m_grid[std::size_t(br) * m_cols.size() + std::size_t(bc)];
}

// The rectangle is in viewport coordinates: the agent's content position minus the scroll offsets.
QRect TScrb::CellRect(const TPicAgent *a) const
{
    return QRect(a->X1 - horizontalScrollBar()->value(), a->Y1 - verticalScrollBar()->value(), m_pw, m_ph);
}

// The method is const but fills the agent through its pointer. Content is built from the row's
// entity once per staleness.
void TScrb::ensureContent(TPicAgent *a) const
{
    if (!a->Content.Built)
        a->Content = CalcCellContent(m_rows[std::size_t(a->Br)].Mast, a->D, a->H, m_style);
}

// Only the cell's rectangle is repainted. A null agent is ignored, so callers can pass a former
// hover as is.
void TScrb::repaintAgent(const TPicAgent *a)
{
    if (a)
        viewport()->update(CellRect(a));
}

void TScrb::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), kBoardBackground);
    if (m_rows.empty() || m_cols.empty())
        return;
    const int v = verticalScrollBar()->value(), hs = horizontalScrollBar()->value();
    const int c = viewport()->height(), w = viewport()->width();
    // Rows are PH + 1 pixels apart.
    const int br1 = v / (m_ph + 1), br2 = qMin(int(m_rows.size()) - 1, (v + c) / (m_ph + 1));
    const int bc1 = hs / (m_pw + 1), bc2 = qMin(int(m_cols.size()) - 1, (hs + w) / (m_pw + 1));
    for (int br = br1; br <= br2; ++br)
        for (int bc = bc1; bc <= bc2; ++bc)
            if (TPicAgent *a = m_grid[std::size_t(br) * m_cols.size() + std::size_t(bc)])
                paintCell(p, a);
    const int bottom = m_rows.back().Y2 - v;
    // Separators are drawn after the cells so they lie over them, from the content's top to the
    // last row's bottom. None follows the last column.
    for (std::size_t i = 0; i + 1 < m_cols.size(); ++i) {
        QColor colour;
        if (separatorAfter(m_cols[i].H, colour)) {
            p.setPen(colour);
            const int x = m_cols[i].X2 - hs;
            p.drawLine(x, -v, x, bottom);
        }
    }
}

void TScrb::paintCell(QPainter &p, TPicAgent *a)
{
    ensureContent(a);
    const TCellContent &cc = a->Content;
    const QRect r = CellRect(a);
    const TDragingInfo &info = m_form->FDragingInfo;
    // A cell is the drag source when a drag is active (SourceKind is not a space) and its agent is
    // the drag's PicObj.
    const bool source = info.SourceKind != u' ' && info.PicObj == a;
    const int half = m_form->总表PWDiv2();
    paintCellGround(p, r, {QRect(r.x(), r.y(), half, m_ph), QRect(r.x() + half, r.y(), half, m_ph)}, m_weeks, cc, source);
    const TObject *mast = m_rows[std::size_t(a->Br)].Mast;
    if (mast) {
        // Courses are computed only in the row of the held lesson's BTObj. They feed the per-week
        // overlap test that the text painter calls.
        const bool related = info.TheElletObj && mast == info.BTObj;
        const QList<QList<TCourse *>> courses = related ? CalcPicCourses(mast, a->D, a->H) : QList<QList<TCourse *>>{};
        const bool detailed = m_style == TTextStyle::详;
        const QString face = detailed ? QStringLiteral("黑体") : QStringLiteral("宋体");
        TCellTextLayout layout;
        layout.HasSub = detailed;
        layout.MainFont = boardFont(face, 8);
        layout.SubFont = boardFont(QStringLiteral("楷体"), 8);
        layout.WholeMainFont = boardFont(face, 10);
        layout.WholeSubFont = boardFont(QStringLiteral("楷体"), 9);
        for (int w = 0; w < 2; ++w) {
            const auto k = std::size_t(w);
            // In detailed style each week half is 30 pixels wide with a sub line below. Brief
            // style uses 10-pixel halves, and its Sub rectangles go unused since HasSub is false.
            layout.Main[k] = detailed ? QRect(r.x() + 30 * w, r.y(), 30, 20) : QRect(r.x() + 10 * w, r.y(), 10, 20);
            layout.Sub[k] = QRect(r.x() + 30 * w, r.y() + 20, 30, 20);
        }
        layout.WholeMain = detailed ? QRect(r.x(), r.y(), 60, 20) : r;
        layout.WholeSub = QRect(r.x(), r.y() + 20, 60, 20);
        paintCellTexts(p, m_form, cc, layout, source,
                       [&](int w) { return related && w < courses.size() && info.CheckElletCoursesOverlapWith(courses[w]); });
    }
    paintCellFrame(p, r, a == m_hover || a == m_dragHover, a->Selected);
    // The padlock marks a fixed placed lesson, and only on the class dimension.
    if (m_dim == TDim::班 && mast)
        if (TParket *lesson = placedLesson(mast, a->D, a->H); lesson && lesson->Fixed())
            drawPadlock(p, r.x(), r.y(), m_style == TTextStyle::简);
}

void TScrb::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateRanges();
}

// Contents are not shifted. The heads follow the new offsets and the whole viewport repaints.
void TScrb::scrollContentsBy(int, int)
{
    if (m_x)
        m_x->SetOffset(horizontalScrollBar()->value());
    if (m_y)
        m_y->SetOffset(verticalScrollBar()->value());
    viewport()->update();
}

// Setting the current state does nothing. This keeps m_selection free of duplicates and in step
// with each agent's Selected flag.
void TScrb::select(TPicAgent *a, bool on)
{
    if (a->Selected == on)
        return;
    a->Selected = on;
    if (on)
        m_selection.append(a);
    else
        m_selection.removeOne(a);
    repaintAgent(a);
}

void TScrb::SelectAll()
{
    for (auto &a : m_agents)
        select(a.get(), true);
}

void TScrb::SelectNone()
{
    // Iterates a copy, since select removes entries from m_selection.
    for (TPicAgent *a : QList<TPicAgent *>(m_selection))
        select(a, false);
}

void TScrb::fixSelection(bool fix)
{
    // Each selected cell becomes (row entity, day, period). lessonsOfCells receives !fix along
    // with them, and then only the selected cells whose placed lesson is in the result are
    // repainted.
    QList<QPair<const TObject *, QPoint>> cells;
    for (const TPicAgent *a : m_selection)
        cells.append({m_rows[std::size_t(a->Br)].Mast, QPoint(a->D, a->H)});
    const QList<TParket *> lessons = lessonsOfCells(cells, !fix);
    for (TParket *p : lessons)
        fix ? p->Fix() : p->UnFix();
    for (const TPicAgent *a : m_selection)
        if (lessons.contains(placedLesson(m_rows[std::size_t(a->Br)].Mast, a->D, a->H)))
            repaintAgent(a);
}

void TScrb::SelectionFix() { fixSelection(true); }
void TScrb::SelectionUnFix() { fixSelection(false); }

void TScrb::mousePressEvent(QMouseEvent *event)
{
    TPicAgent *a = AgentAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !a)
        return;
    // A Ctrl press only records the anchor of a rectangle selection and starts no drag.
    if (event->modifiers() & Qt::ControlModifier) {
        CtrlPic1 = a;
        return;
    }
    const TObject *mast = m_rows[std::size_t(a->Br)].Mast;
    // Any other left press on a cell goes to the drag controller as source '总' with the lesson
    // grabbed from that cell.
    m_form->Drag()->Press(viewport(), u'总', a, grabbedOfCell(mast, a->D, a->H), event->globalPosition().toPoint(),
                          TCellRef{mast, a->D, a->H, a});
}

void TScrb::mouseMoveEvent(QMouseEvent *event)
{
    // If the drag controller takes the move, hover and rectangle selection are skipped.
    if (m_form->Drag()->Move(event->globalPosition().toPoint())) {
        // While a lesson is held the frame is the drag's: the pointer's own
        // frame leaves the source cell and comes back only with the pointer.
        if (m_form->Drag()->Dragging() && m_hover) {
            TPicAgent *old = m_hover;
            m_hover = nullptr;
            repaintAgent(old);
        }
        return;
    }
    TPicAgent *a = AgentAt(event->position().toPoint());
    if (a != m_hover) {
        TPicAgent *old = m_hover;
        m_hover = a;
        repaintAgent(old);
        repaintAgent(a);
    }
    const Qt::KeyboardModifiers m = event->modifiers();
    // Shift+Ctrl motion after a Ctrl press selects every cell of the rectangle between the anchor
    // and the current cell. The rectangle is redone only when the current cell changes. It only
    // ever adds cells: shrinking it deselects nothing.
    if ((m & Qt::ShiftModifier) && (m & Qt::ControlModifier) && CtrlPic1 && a && a != CtrlPic2) {
        CtrlPic2 = a;
        const int r1 = qMin(CtrlPic1->Br, a->Br), r2 = qMax(CtrlPic1->Br, a->Br);
        const int c1 = qMin(CtrlPic1->Bc, a->Bc), c2 = qMax(CtrlPic1->Bc, a->Bc);
        for (int br = r1; br <= r2; ++br)
            for (int bc = c1; bc <= c2; ++bc)
                if (TPicAgent *x = m_grid[std::size_t(br) * m_cols.size() + std::size_t(bc)])
                    select(x, true);
    }
}

void TScrb::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_form->Drag()->Release(event->globalPosition().toPoint()))
        return;
    if (event->button() != Qt::LeftButton)
        return;
    // With Ctrl held, the anchor is toggled only if no rectangle was swept, and both anchors are
    // then cleared.
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (ctrl) {
        // The click goes to the cell pressed first.
        if (CtrlPic1 && !CtrlPic2)
            select(CtrlPic1, !CtrlPic1->Selected);
        CtrlPic1 = CtrlPic2 = nullptr;
    } else if (TPicAgent *a = AgentAt(event->position().toPoint())) {
        for (TPicAgent *x : QList<TPicAgent *>(m_selection))
            if (x != a)
                select(x, false);
        select(a, true);
    }
    setFocus();
}

// Double-clicking a cell of a row with an entity opens the entity board of the first entity
// related to that day-period.
void TScrb::mouseDoubleClickEvent(QMouseEvent *event)
{
    TPicAgent *a = AgentAt(event->position().toPoint());
    if (!a)
        return;
    const TObject *mast = m_rows[std::size_t(a->Br)].Mast;
    if (!mast)
        return;
    const QList<TObject *> related = relatedAt(mast, a->D, a->H);
    if (!related.isEmpty())
        goEntityBoard(m_form, related.first());
}

void TScrb::wheelEvent(QWheelEvent *event)
{
    // Each 120-unit notch scrolls 20 pixels. A delta under 120 gives zero notches and no scroll.
    const int notches = event->angleDelta().y() / 120;
    verticalScrollBar()->setValue(verticalScrollBar()->value() - 20 * notches);
    event->accept();
}

void TScrb::contextMenuEvent(QContextMenuEvent *event)
{
    // The menu appears only over cells of rows that have an entity, and content is built first so
    // the menu sees it.
    TPicAgent *a = AgentAt(event->pos());
    if (!a || !m_rows[std::size_t(a->Br)].Mast)
        return;
    ensureContent(a);
    execCellMenu(m_form, a->Content, event->globalPos());
}

void TScrb::leaveEvent(QEvent *event)
{
    QAbstractScrollArea::leaveEvent(event);
    if (m_hover) {
        TPicAgent *old = m_hover;
        m_hover = nullptr;
        repaintAgent(old);
    }
}

bool TScrb::viewportEvent(QEvent *event)
{
    // Tooltips show the cell's cached Hint. The event is always consumed, and the tip is hidden
    // off cells or when the hint is empty.
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        TPicAgent *a = AgentAt(help->pos());
        if (a && !a->Content.Hint.isEmpty())
            QToolTip::showText(help->globalPos(), a->Content.Hint, viewport());
        else
            QToolTip::hideText();
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// The drag's cell lookup reports the row's entity, the day-period, the agent and its viewport
// rectangle.
std::optional<TCellRef> TScrb::CellAt(QPoint pos) const
{
    TPicAgent *a = AgentAt(pos);
    if (!a)
        return std::nullopt;
    return TCellRef{m_rows[std::size_t(a->Br)].Mast, a->D, a->H, a, CellRect(a)};
}

void TScrb::ShowDropMap()
{
    const TDragingInfo &info = m_form->FDragingInfo;
    TDragController *drag = m_form->Drag();
    // Drop targets are marked only in the row of the dragged lesson's BTObj, on each of its
    // working cells.
    for (const TBrObj &row : m_rows) {
        if (!row.Mast || row.Mast != info.BTObj)
            continue;
        for (const TBcObj &col : m_cols) {
            TPicAgent *a = m_grid[std::size_t(row.Br) * m_cols.size() + std::size_t(col.Bc)];
            if (!a)
                continue;
            ensureContent(a);
            drag->ShowDropTarget(a->Content, row.Mast, a->D, a->H);
            repaintAgent(a);
        }
    }
}

void TScrb::HideDropMap()
{
    // Only cells for which HideDropTarget returns true are repainted.
    for (auto &a : m_agents)
        if (TDragController::HideDropTarget(a->Content))
            repaintAgent(a.get());
}

void TScrb::SetDragHover(void *pic)
{
    TPicAgent *old = m_dragHover;
    // pic must be null or an agent of this board: it is cast back without a check.
    m_dragHover = static_cast<TPicAgent *>(pic);
    repaintAgent(old);
    repaintAgent(m_dragHover);
}

void TScrb::RefreshEntities(const QList<const TObject *> &entities)
{
    // Only rows whose entity is listed go stale, but the whole viewport repaints.
    for (auto &a : m_agents)
        if (entities.contains(m_rows[std::size_t(a->Br)].Mast))
            a->Content.Built = false;
    viewport()->update();
}

// ---- heads -------------------------------------------------------------------------------

TScrbX::TScrbX(TStudioForm *form, QWidget *parent) : QWidget(parent), m_form(form)
{
    // Tracking feeds the hover frames on the day and period heads.
    setMouseTracking(true);
}

void TScrbX::SetOffset(int x)
{
    // Called from TScrb::scrollContentsBy with the horizontal scroll value.
    m_offset = x;
    update();
}

void TScrbX::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    TStudioTab *tab = m_form->StudioTab();
    const TCalen *calen = tab->Inst()->FCalen;
    if (!calen)
        return;
    const int pw = m_form->总表PW(), H = calen->NUM_H();
    const int days = int(tab->VisibleDayArray.size());
    p.setFont(boardFont(QStringLiteral("宋体"), 9));
    for (int k = 0; k < days; ++k) {
        const int d = tab->VisibleDayArray[k];
        // A day head spans the H columns of its day less one gap pixel: with pw 60 and 5 periods
        // it is 304 pixels wide.
        const QRect dayRect((pw + 1) * H * k - m_offset, 0, (pw + 1) * H - 1, 20);
        p.fillRect(dayRect, kBoardBackground);
        drawCentredText(p, dayRect, calen->ArrayDays()[d]->Title, kBoardBackground, Qt::black);
        if (m_hoverDay == k) {
            p.setPen(kBlue);
            p.drawRect(dayRect.adjusted(0, 0, -1, -1));
        }
        for (int h = 0; h < H; ++h) {
            const int bc = k * H + h;
            // Period heads lie at y 21 to 40, under the day heads, at the same pitch as the
            // board's columns.
            const QRect hr((pw + 1) * bc - m_offset, 21, pw, 20);
            p.fillRect(hr, kBoardBackground);
            drawCentredText(p, hr, calen->ArrayHours()[h]->ID(), kBoardBackground, Qt::black);
            if (m_hoverBc == bc) {
                p.setPen(kBlue);
                p.drawRect(hr.adjusted(0, 0, -1, -1));
            }
        }
    }
    // Blanks everything right of the last column.
    p.fillRect(QRect((pw + 1) * H * days - 1 - m_offset, 0, 1000, height()), kBoardBackground);
}

void TScrbX::mouseMoveEvent(QMouseEvent *event)
{
    const TCalen *calen = m_form->StudioTab()->Inst()->FCalen;
    if (!calen)
        return;
    const int pw = m_form->总表PW(), H = calen->NUM_H();
    const int x = event->position().toPoint().x() + m_offset, y = event->position().toPoint().y();
    // y below 20 picks a day, and y 21 to 40 picks a column. The pixel at 20 picks neither, and -1
    // means none.
    const int day = y < 20 ? x / ((pw + 1) * H) : -1;
    const int bc = y >= 21 && y < 41 ? x / (pw + 1) : -1;
    if (day != m_hoverDay || bc != m_hoverBc) {
        m_hoverDay = day;
        m_hoverBc = bc;
        update();
    }
}

void TScrbX::leaveEvent(QEvent *)
{
    m_hoverDay = m_hoverBc = -1;
    update();
}

TScrbY::TScrbY(TStudioForm *form, QWidget *parent) : QWidget(parent), m_form(form)
{
    setMouseTracking(true);
}

void TScrbY::SetOffset(int y)
{
    m_offset = y;
    update();
}

int TScrbY::rowAt(int y) const
{
    const int ph = m_form->总表PH();
    const int br = (y + m_offset) / (ph + 1);
    // A gap pixel or a row past 总表BrCount gives -1. Example: with ph 40, position 82 is row 2 (82
    // mod 41 is 0), but 40 is a gap (40 mod 41 is not below 40).
    return (y + m_offset) % (ph + 1) < ph && br < m_form->总表BrCount() ? br : -1;
}

void TScrbY::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const int ph = m_form->总表PH(), rows = m_form->总表BrCount();
    const QList<TObject *> masts = m_form->StudioTab()->MastObjs();
    p.setFont(boardFont(QStringLiteral("宋体"), 9));
    for (int br = 0; br < rows; ++br) {
        const QRect r(0, (ph + 1) * br - m_offset, 60, ph);
        // Rows entirely outside the widget are skipped.
        if (r.bottom() < 0 || r.top() > height())
            continue;
        p.fillRect(r, kBoardBackground);
        drawCentredText(p, r, br < masts.size() ? nameOf(masts[br]) : QString(), kBoardBackground, Qt::black);
        if (br == m_hover) {
            p.setPen(kBlue);
            p.drawRect(r.adjusted(0, 0, -1, -1));
        }
    }
    // Blanks the area below the last row.
    p.fillRect(QRect(0, (ph + 1) * rows - m_offset, width(), 1000), kBoardBackground);
}

void TScrbY::mouseMoveEvent(QMouseEvent *event)
{
    const int br = rowAt(event->position().toPoint().y());
    if (br != m_hover) {
        m_hover = br;
        update();
    }
}

void TScrbY::mouseDoubleClickEvent(QMouseEvent *event)
{
    const int br = rowAt(event->position().toPoint().y());
    const QList<TObject *> masts = m_form->StudioTab()->MastObjs();
    // Rows past the end of the tab's list have no entity, so double-clicking them does nothing.
    if (br >= 0 && br < masts.size())
        goEntityBoard(m_form, masts[br]);
}

void TScrbY::leaveEvent(QEvent *)
{
    m_hover = -1;
    update();
}

} // namespace pk::总表
