/*
 * Draws and drives one master object's week board, its day and period headers, a strip of small
 * tables for the master's related objects, and an enlarged view of one of them shown during a
 * drag. TScrb keeps one TPic per working day-period of the visible days, indexed by d * NUM_H + h
 * in m_grid, and builds each pic's content lazily at paint time; marking content unbuilt makes it
 * rebuild. Presses, moves and releases go first to the form's drag controller, and only what it
 * does not take becomes hover, selection or a click. As a drop board TScrb answers the cell under
 * a point, writes the drop map into the pics' content and frames the drag's hover cell.
 * TScrbAssist lays out 21 tables in a grid, fills and scrolls them itself, and at a drag start
 * lays a TPicAssistZQ over itself until the drag ends.
 */
#include "studio/boards/entity_board.h"

#include "core/array_routines.h"
#include "core/calendar.h"
#include "model/lessons/cells.h"
#include "model/lessons/parket.h"
#include "model/entities/ban.h"
#include "model/entities/res.h"
#include "model/entities/teacher.h"
#include "model/inst.h"
#include "studio/studio_form.h"
#include "studio/studio_tab.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include <cmath>

namespace pk::分表 {

using namespace boards;

namespace {

// The main part of a cell: ⌈0.6 × height⌉ from the top.
int mainHeight(int height) { return int(std::ceil(0.6 * height)); }
// Width of the first week half; an odd width gives it the extra pixel, so 51 splits into 26 and
// 25.
int firstHalf(int width) { return (width + 1) / 2; }

// Draws a line on the last pixel row of period h wherever separatorAfter picks h, in the colour it
// returns; the loop stops one short, so the last period gets none, and dy shifts every line.
void drawSeparatorsAcross(QPainter &p, const std::vector<TTopHeight> &hours, int width, int dy = 0)
{
    for (std::size_t h = 0; h + 1 < hours.size(); ++h) {
        QColor colour;
        if (separatorAfter(int(h), colour)) {
            p.setPen(colour);
            const int y = hours[h + 1].Top - 1 + dy;
            p.drawLine(0, y, width, y);
        }
    }
}

} // namespace

// Mouse tracking lets mouseMoveEvent run with no button down, which the hover frame needs.
TScrb::TScrb(TStudioForm *form, QWidget *parent) : QWidget(parent), m_form(form)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    图表构建();
}

// Starts by freeing every pic, so a TPic pointer kept elsewhere no longer points to a live pic
// after a rebuild.
void TScrb::图表构建()
{
    图表销毁();
    TStudioTab *tab = m_form->StudioTab();
    const TCalen *calen = tab->Inst()->FCalen;
    m_mast = tab->Get分表MastObj();
    m_dim = tab->DIM();
    // Without a calendar the board stays empty, and Pic answers nullptr because m_grid was
    // cleared.
    if (!calen)
        return;
    m_weeks = calen->NUM_W();
    m_hours = calen->NUM_H();
    // The grid spans every calendar day, visible or not. With 8 periods, day 2 period 3 lands at 2
    // * 8 + 3 = 19; slots for hidden days and non-working periods stay nullptr.
    m_grid.assign(std::size_t(calen->NUM_D() * m_hours), nullptr);
    const auto &days = m_form->F分表DALeftWidths();
    const auto &hours = m_form->F分表HATopHeights();
    // k is the screen column and d the calendar day. A visible day beyond the layout's columns, or
    // a period beyond its rows, gets no pic.
    for (int k = 0; k < tab->VisibleDayArray.size() && k < int(days.size()); ++k) {
        const int d = tab->VisibleDayArray[k];
        for (int h = 0; h < m_hours && h < int(hours.size()); ++h) {
            if (!calen->CheckWork_DH(d, h))
                continue;
            auto pic = std::make_unique<TPic>();
            pic->D = d;
            pic->H = h;
            pic->Rect = QRect(days[std::size_t(k)].Left, hours[std::size_t(h)].Top, days[std::size_t(k)].Width,
                              hours[std::size_t(h)].Height);
            m_grid[std::size_t(d * m_hours + h)] = pic.get();
            m_pics.push_back(std::move(pic));
        }
    }
    update();
}

void TScrb::图表销毁()
{
    m_selection.clear();
    m_hover = m_dragHover = nullptr;
    m_grid.clear();
    m_pics.clear();
}

// Content is recomputed at the next paint through ensureContent, not here.
void TScrb::图表内容Get()
{
    for (auto &pic : m_pics)
        pic->Content.Built = false;
    update();
}

// x is the day and y the period; points without a pic are skipped.
void TScrb::刷新指定区域(const QList<QPoint> &dayPeriods)
{
    for (const QPoint &dh : dayPeriods)
        if (TPic *pic = Pic(dh.x(), dh.y())) {
            pic->Content.Built = false;
            update(pic->Rect);
        }
}

// h < m_hours keeps a period from spilling into the next day's slots, and a day past the calendar
// fails i < size. i is used only after d and h pass.
TPic *TScrb::Pic(int d, int h) const
{
    const std::size_t i = std::size_t(d * m_hours + h);
    return d >= 0 && h >= 0 && h < m_hours && i < m_grid.size() ? m_grid[i] : nullptr;
}

// A linear search; a point in a gap between cells gives nullptr.
TPic *TScrb::PicAt(QPoint pos) const
{
    for (const auto &pic : m_pics)
        if (pic->Rect.contains(pos))
            return pic.get();
    return nullptr;
}

void TScrb::ensureContent(TPic *pic) const
{
    if (!pic->Content.Built)
        pic->Content = CalcCellContent(m_mast, pic->D, pic->H, TTextStyle::分);
}

// Separators are drawn last so they lie over the cell grounds.
void TScrb::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), kBoardBackground);
    for (auto &pic : m_pics)
        paintPic(p, pic.get());
    drawSeparatorsAcross(p, m_form->F分表HATopHeights(), width());
}

void TScrb::paintPic(QPainter &p, TPic *pic)
{
    ensureContent(pic);
    const TCellContent &cc = pic->Content;
    const QRect r = pic->Rect;
    const TDragingInfo &info = m_form->FDragingInfo;
    // The source cell: a drag is under way when SourceKind is not a space, and the pic is the one
    // it began on.
    const bool source = info.SourceKind != u' ' && info.PicObj == pic;
    const int w0 = firstHalf(r.width());
    const std::array<QRect, 2> halves{QRect(r.x(), r.y(), w0, r.height()), QRect(r.x() + w0, r.y(), r.width() - w0, r.height())};
    paintCellGround(p, r, halves, m_weeks, cc, source);
    if (m_mast) {
        const int mh = mainHeight(r.height());
        // Per-week courses are computed only while a lesson is held, to mark the halves whose
        // courses overlap it.
        const bool dragLesson = info.TheElletObj != nullptr;
        const QList<QList<TCourse *>> courses = dragLesson ? CalcPicCourses(m_mast, pic->D, pic->H) : QList<QList<TCourse *>>{};
        TCellTextLayout layout;
        layout.MainFont = boardFont(QStringLiteral("黑体"), 9);
        layout.SubFont = boardFont(QStringLiteral("楷体"), 8);
        layout.WholeMainFont = boardFont(QStringLiteral("黑体"), 11);
        layout.WholeSubFont = boardFont(QStringLiteral("楷体"), 10);
        for (std::size_t w = 0; w < 2; ++w) {
            const QRect &half = halves[w];
            layout.Main[w] = QRect(half.x(), half.y(), half.width(), mh);
            layout.Sub[w] = QRect(half.x(), half.y() + mh, half.width(), half.height() - mh);
        }
        layout.WholeMain = QRect(r.x(), r.y(), r.width(), mh);
        layout.WholeSub = QRect(r.x(), r.y() + mh, r.width(), r.height() - mh);
        paintCellTexts(p, m_form, cc, layout, source,
                       [&](int w) { return dragLesson && w < courses.size() && info.CheckElletCoursesOverlapWith(courses[w]); });
    }
    // The frame shows under either the pointer's hover or the drag's hover.
    paintCellFrame(p, r, pic == m_hover || pic == m_dragHover, pic->Selected);
    // The padlock appears only on the 班 board, over a placed lesson that is fixed.
    if (m_dim == TDim::班)
        if (TParket *lesson = placedLesson(m_mast, pic->D, pic->H); lesson && lesson->Fixed())
            drawPadlock(p, r.x(), r.y(), false);
}

// Keeps Selected and m_selection in step; repeating the same state does nothing, so m_selection
// never holds a pic twice.
void TScrb::select(TPic *pic, bool on)
{
    if (pic->Selected == on)
        return;
    pic->Selected = on;
    if (on)
        m_selection.append(pic);
    else
        m_selection.removeOne(pic);
    update(pic->Rect);
}

void TScrb::SelectAll()
{
    for (auto &pic : m_pics)
        select(pic.get(), true);
}

void TScrb::SelectNone()
{
    // Iterates over a copy because select removes from m_selection.
    for (TPic *pic : QList<TPic *>(m_selection))
        select(pic, false);
}

// Fixes or unfixes the lessons placed on the selected cells, then repaints only the selected cells
// whose placed lesson was among them.
void TScrb::fixSelection(bool fix)
{
    QList<QPair<const TObject *, QPoint>> cells;
    for (const TPic *pic : m_selection)
        cells.append({m_mast, QPoint(pic->D, pic->H)});
    const QList<TParket *> lessons = lessonsOfCells(cells, !fix);
    for (TParket *p : lessons)
        fix ? p->Fix() : p->UnFix();
    for (const TPic *pic : m_selection)
        if (lessons.contains(placedLesson(m_mast, pic->D, pic->H)))
            update(pic->Rect);
}

void TScrb::SelectionFix() { fixSelection(true); }
void TScrb::SelectionUnFix() { fixSelection(false); }

void TScrb::mousePressEvent(QMouseEvent *event)
{
    TPic *pic = PicAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !pic)
        return;
    // Hands every left press on a cell to the drag controller, with kind '分', the grabbed link and
    // this pic as source.
    m_form->Drag()->Press(this, u'分', pic, grabbedOfCell(m_mast, pic->D, pic->H), event->globalPosition().toPoint(),
                          TCellRef{m_mast, pic->D, pic->H, pic});
}

void TScrb::mouseMoveEvent(QMouseEvent *event)
{
    // Every move goes to the drag controller first; while it takes them, the board's own hover
    // frame is left alone.
    if (m_form->Drag()->Move(event->globalPosition().toPoint())) {
        // While a lesson is held the frame is the drag's: the pointer's own
        // frame leaves the source cell and comes back only with the pointer.
        if (m_form->Drag()->Dragging() && m_hover) {
            update(m_hover->Rect);
            m_hover = nullptr;
        }
        return;
    }
    TPic *pic = PicAt(event->position().toPoint());
    if (pic != m_hover) {
        if (m_hover)
            update(m_hover->Rect);
        m_hover = pic;
        if (pic)
            update(pic->Rect);
    }
}

void TScrb::mouseReleaseEvent(QMouseEvent *event)
{
    // A release that ended a drag is not a click. Otherwise a left click with Ctrl toggles the
    // cell; without Ctrl the cell becomes the only selection.
    if (m_form->Drag()->Release(event->globalPosition().toPoint()))
        return;
    if (event->button() != Qt::LeftButton)
        return;
    if (TPic *pic = PicAt(event->position().toPoint())) {
        if (event->modifiers() & Qt::ControlModifier) {
            select(pic, !pic->Selected);
        } else {
            // Iterates over a copy because select changes m_selection.
            for (TPic *x : QList<TPic *>(m_selection))
                if (x != pic)
                    select(x, false);
            select(pic, true);
        }
    }
    // Focus is taken even when the release is off every cell.
    setFocus();
}

void TScrb::mouseDoubleClickEvent(QMouseEvent *event)
{
    TPic *pic = PicAt(event->position().toPoint());
    if (!pic || !m_mast)
        return;
    // Opens the board of the first related object only.
    const QList<TObject *> related = relatedAt(m_mast, pic->D, pic->H);
    if (!related.isEmpty())
        goEntityBoard(m_form, related.first());
}

void TScrb::contextMenuEvent(QContextMenuEvent *event)
{
    TPic *pic = PicAt(event->pos());
    if (!pic || !m_mast)
        return;
    // The menu reads the pic's content, so it is built first.
    ensureContent(pic);
    execCellMenu(m_form, pic->Content, event->globalPos());
}

void TScrb::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (m_hover) {
        update(m_hover->Rect);
        m_hover = nullptr;
    }
}

bool TScrb::event(QEvent *event)
{
    // The hint of the cell under the pointer becomes the tooltip. Returning true in every case
    // keeps QWidget's own tooltip handling out.
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        TPic *pic = PicAt(help->pos());
        if (pic && !pic->Content.Hint.isEmpty())
            QToolTip::showText(help->globalPos(), pic->Content.Hint, this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

std::optional<TCellRef> TScrb::CellAt(QPoint pos) const
{
    TPic *pic = PicAt(pos);
    if (!pic)
        return std::nullopt;
    // On this board the master is every cell's entity.
    return TCellRef{m_mast, pic->D, pic->H, pic, pic->Rect};
}

void TScrb::ShowDropMap()
{
    TDragController *drag = m_form->Drag();
    for (auto &pic : m_pics) {
        // Builds content before the mark is written; an unbuilt pic would have its whole content,
        // mark included, replaced at the next paint.
        ensureContent(pic.get());
        drag->ShowDropTarget(pic->Content, m_mast, pic->D, pic->H);
    }
    update();
}

void TScrb::HideDropMap()
{
    // Restores content in place without rebuilding it.
    for (auto &pic : m_pics)
        TDragController::HideDropTarget(pic->Content);
    update();
}

void TScrb::SetDragHover(void *pic)
{
    // Repaints the old and the new hover cell, each of which may be null.
    if (m_dragHover)
        update(m_dragHover->Rect);
    m_dragHover = static_cast<TPic *>(pic);
    if (m_dragHover)
        update(m_dragHover->Rect);
}

void TScrb::RefreshEntities(const QList<const TObject *> &entities)
{
    // Rebuilds every cell, but only when the entities named include this board's master.
    if (entities.contains(m_mast))
        图表内容Get();
}

// ---- heads -------------------------------------------------------------------------------

TScrbX::TScrbX(TStudioForm *form, QWidget *parent) : QWidget(parent), m_form(form) {}

// One 41-pixel day title per visible day, in the same columns as the board.
void TScrbX::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    TStudioTab *tab = m_form->StudioTab();
    const TCalen *calen = tab->Inst()->FCalen;
    if (!calen)
        return;
    p.setFont(boardFont(QStringLiteral("宋体"), 9));
    const auto &days = m_form->F分表DALeftWidths();
    for (int k = 0; k < tab->VisibleDayArray.size() && k < int(days.size()); ++k) {
        const QRect r(days[std::size_t(k)].Left, 0, days[std::size_t(k)].Width, 41);
        p.fillRect(r, kBoardBackground);
        drawCentredText(p, r, calen->ArrayDays()[tab->VisibleDayArray[k]]->Title, kBoardBackground, Qt::black);
    }
}

TScrbY::TScrbY(TStudioForm *form, QWidget *parent) : QWidget(parent), m_form(form) {}

// Period IDs in a 60-pixel column, in the board's row positions, up to the calendar's period
// count.
void TScrbY::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const TCalen *calen = m_form->StudioTab()->Inst()->FCalen;
    if (!calen)
        return;
    p.setFont(boardFont(QStringLiteral("宋体"), 9));
    const auto &hours = m_form->F分表HATopHeights();
    for (int h = 0; h < int(hours.size()) && h < calen->NUM_H(); ++h) {
        const QRect r(0, hours[std::size_t(h)].Top, 60, hours[std::size_t(h)].Height);
        p.fillRect(r, kBoardBackground);
        drawCentredText(p, r, calen->ArrayHours()[h]->ID(), kBoardBackground, Qt::black);
    }
}

// ---- side tables ---------------------------------------------------------------------------

namespace {

const QColor kHeadHovered(253, 254, 255);
const QColor kMiniText(166, 202, 240);
const QColor kMiniTextHovered(58, 110, 165);
const QColor kMiniEmpty(244, 249, 251);

// Reads the object's day-period record through whichever of TBan, TTeacher or TRes it is; any
// other object, or a missing record, gives empty texts.
TPicText simplestTexts(const TObject *kith, int d, int h)
{
    if (auto *b = dynamic_cast<const TBan *>(kith))
        if (const TBanDHour *c = b->FArrayDHours(d, h))
            return c->GetPicTextSimplest();
    if (auto *t = dynamic_cast<const TTeacher *>(kith))
        if (const TTeacherDHour *c = t->FArrayDHours(d, h))
            return c->GetPicTextSimplest();
    if (auto *r = dynamic_cast<const TRes *>(kith))
        if (const TResDHour *c = r->FArrayDHours(d, h))
            return c->GetPicTextSimplest();
    return {};
}

TPicText fullTexts(const TObject *kith, int d, int h)
{
    if (auto *b = dynamic_cast<const TBan *>(kith))
        if (const TBanDHour *c = b->FArrayDHours(d, h))
            return c->GetPicText();
    if (auto *t = dynamic_cast<const TTeacher *>(kith))
        if (const TTeacherDHour *c = t->FArrayDHours(d, h))
            return c->GetPicText();
    if (auto *r = dynamic_cast<const TRes *>(kith))
        if (const TResDHour *c = r->FArrayDHours(d, h))
            return c->GetPicText();
    return {};
}

} // namespace

TScrbAssist::TScrbAssist(TStudioForm *form, QWidget *parent) : QAbstractScrollArea(parent), m_form(form)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setMouseTracking(true);
    迷你图表构建();
}

TScrbAssist::~TScrbAssist() = default;

int TScrbAssist::FPicMNWidth() const { return m_form->StudioTab()->辅助小表宽度; }

// 14 pixels per period plus 29 for the title and day rows; 8 periods give 14 * 8 + 29 = 141.
int TScrbAssist::FPicMNHeight() const
{
    const TCalen *calen = m_form->StudioTab()->Inst()->FCalen;
    return 14 * (calen ? calen->NUM_H() : 0) + 29;
}

// Always builds 21 tables: related objects fill them in order, later tables have no object, and
// objects past the 21st are not shown. Table k - 1 goes to row (k - 1) / columns and column (k -
// 1) % columns, so with 4 columns k = 10 sits at row 2, column 1.
void TScrbAssist::迷你图表构建()
{
    迷你图表销毁();
    TStudioTab *tab = m_form->StudioTab();
    const int columns = tab->辅助小表显示栏数;
    const TObject *mast = tab->Get分表MastObj();
    // Returns before the division by columns below when there are no columns.
    if (!mast || columns <= 0)
        return;
    QList<TObject *> kiths;
    if (auto *b = dynamic_cast<const TBan *>(mast))
        b->GetKithObjs(kiths);
    else if (auto *t = dynamic_cast<const TTeacher *>(mast))
        t->GetKithObjs(kiths);
    else if (auto *r = dynamic_cast<const TRes *>(mast))
        r->GetKithObjs(kiths);
    for (int k = 1; k <= 21; ++k) {
        auto t = std::make_unique<TPicAssistMN>();
        t->Kith = k - 1 < kiths.size() ? kiths[k - 1] : nullptr;
        t->Br = (k - 1) / columns;
        t->Bc = (k - 1) % columns;
        // Tables are set one pixel apart each way.
        t->Rect = QRect((FPicMNWidth() + 1) * t->Bc, (FPicMNHeight() + 1) * t->Br, FPicMNWidth(), FPicMNHeight());
        fill(*t);
        m_tables.push_back(std::move(t));
    }
    updateRange();
    viewport()->update();
}

void TScrbAssist::迷你图表销毁() { m_tables.clear(); }

void TScrbAssist::迷你图表内容Get()
{
    for (auto &t : m_tables)
        fill(*t);
    viewport()->update();
}

void TScrbAssist::fill(TPicAssistMN &t) const
{
    t.HeadText.clear();
    t.DAHAText.clear();
    const TCalen *calen = m_form->StudioTab()->Inst()->FCalen;
    // Texts are cleared first, so a table without an object or calendar paints empty.
    if (!t.Kith || !calen)
        return;
    t.HeadText = nameOf(t.Kith);
    t.DAHAText.assign(std::size_t(calen->NUM_D() * calen->NUM_H()), {});
    // Only working periods of visible days get texts: one main text per entry of the simplest
    // texts.
    for (int d : m_form->StudioTab()->VisibleDayArray)
        for (int h = 0; h < calen->NUM_H(); ++h)
            if (calen->CheckWork_DH(d, h)) {
                QStringList texts;
                for (const auto &ms : simplestTexts(t.Kith, d, h))
                    texts.append(ms.Main);
                t.DAHAText[std::size_t(d * calen->NUM_H() + h)] = texts;
            }
}

void TScrbAssist::updateRange()
{
    // The range is the lowest table bottom minus the viewport height, never below 0; 500 pixels of
    // tables in a 300-pixel viewport scroll from 0 to 200.
    int bottom = 0;
    for (const auto &t : m_tables)
        bottom = qMax(bottom, t->Rect.bottom() + 1);
    verticalScrollBar()->setRange(0, qMax(0, bottom - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(20);
}

void TScrbAssist::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateRange();
    // Keeps the enlarged view sized to the strip while it shows.
    if (m_zq)
        m_zq->setGeometry(enlargedRect());
}

TPicAssistMN *TScrbAssist::TableAt(QPoint pos) const
{
    // pos is in viewport coordinates; adding the scroll value gives the tables' own coordinates.
    const QPoint p = pos + QPoint(0, verticalScrollBar()->value());
    for (const auto &t : m_tables)
        if (t->Rect.contains(p))
            return t.get();
    return nullptr;
}

void TScrbAssist::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), kBoardBackground);
    const int v = verticalScrollBar()->value();
    for (const auto &t : m_tables)
        paintTable(p, *t, t->Rect.topLeft() - QPoint(0, v));
}

void TScrbAssist::paintTable(QPainter &p, const TPicAssistMN &t, QPoint at) const
{
    TStudioTab *tab = m_form->StudioTab();
    const TCalen *calen = tab->Inst()->FCalen;
    if (!calen)
        return;
    // c is the small column width shared by the period column and each day column.
    const int c = tab->辅助小小列宽, W = calen->NUM_W(), H = calen->NUM_H();
    // q is one week's share of c when a cell shows several texts; c = 30 over 2 weeks gives q =
    // 15.
    const int q = int(std::nearbyint(double(c) / W));
    const QColor head = t.Hovered ? kHeadHovered : kBoardBackground;
    const QRect whole(at, t.Rect.size());
    p.fillRect(whole, kBoardBackground);
    const QRect title(at.x() + 1, at.y() + 1, FPicMNWidth() - 1, 13);
    p.fillRect(title, head);
    p.fillRect(QRect(at.x() + 1, at.y() + 15, c, 13), head);
    // Day column k starts after the period column, with columns c wide and one pixel apart.
    const auto L = [&](int k) { return at.x() + (c + 1) * (k + 1) + 1; };
    for (int k = 0; k < tab->VisibleDayArray.size(); ++k)
        p.fillRect(QRect(L(k), at.y() + 14, c, 13), head);
    for (int h = 0; h < H; ++h)
        p.fillRect(QRect(at.x() + 1, at.y() + 14 * h + 29, c, 13), head);
    for (int k = 0; k < tab->VisibleDayArray.size(); ++k) {
        const int d = tab->VisibleDayArray[k];
        for (int h = 0; h < H; ++h) {
            const QRect cell(L(k), at.y() + 14 * h + 29, c, 13);
            if (!calen->CheckWork_DH(d, h)) {
                p.fillRect(cell, head);
                continue;
            }
            const std::size_t i = std::size_t(d * H + h);
            const QStringList texts = i < t.DAHAText.size() ? t.DAHAText[i] : QStringList{};
            const auto ground = [&](const QString &s) {
                return !s.isEmpty() ? (t.Hovered ? kMiniTextHovered : kMiniText) : (t.Hovered ? QColor(Qt::white) : kMiniEmpty);
            };
            // One text or none fills the whole cell; more texts split it side by side, q wide
            // each.
            if (texts.size() <= 1) {
                const QString s = texts.value(0);
                p.fillRect(cell, ground(s));
                p.setFont(boardFont(QStringLiteral("宋体"), 8));
                drawCentredText(p, cell, s, ground(s), Qt::black);
            } else {
                for (int w = 0; w < texts.size(); ++w) {
                    const QRect part(L(k) + q * w, cell.y(), q, 13);
                    p.fillRect(part, ground(texts[w]));
                    p.setFont(boardFont(QStringLiteral("宋体"), 7));
                    drawCentredText(p, part, texts[w], ground(texts[w]), Qt::black);
                }
            }
        }
    }
    // Only a hovered table gets a visible border; the others match the background.
    p.setPen(t.Hovered ? kBlue : kBoardBackground);
    p.setBrush(Qt::NoBrush);
    p.drawRect(whole.adjusted(0, 0, -1, -1));
    p.setFont(boardFont(QStringLiteral("宋体"), 8));
    drawCentredText(p, title, t.HeadText, head, Qt::black);
    p.setFont(boardFont(QStringLiteral("宋体"), 7));
    for (int k = 0; k < tab->VisibleDayArray.size(); ++k)
        drawCentredText(p, QRect(L(k), at.y() + 14, c, 13), QString(calen->ArrayDays()[tab->VisibleDayArray[k]]->ID), head,
                        Qt::black);
    for (int h = 0; h < H; ++h)
        drawCentredText(p, QRect(at.x() + 1, at.y() + 14 * h + 29, c, 13), calen->ArrayHours()[h]->ID(), head, Qt::black);
}

void TScrbAssist::mouseMoveEvent(QMouseEvent *event)
{
    TPicAssistMN *under = TableAt(event->position().toPoint());
    bool changed = false;
    for (auto &t : m_tables) {
        const bool on = t.get() == under;
        if (t->Hovered != on) {
            t->Hovered = on;
            changed = true;
        }
    }
    // The hand cursor marks a table that a double click would open.
    viewport()->setCursor(under ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (changed)
        viewport()->update();
}

void TScrbAssist::leaveEvent(QEvent *)
{
    for (auto &t : m_tables)
        t->Hovered = false;
    viewport()->unsetCursor();
    viewport()->update();
}

void TScrbAssist::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (TPicAssistMN *t = TableAt(event->position().toPoint()); t && t->Kith)
        goEntityBoard(m_form, t->Kith);
}

void TScrbAssist::wheelEvent(QWheelEvent *event)
{
    // Integer division: each full 120 units of angle delta scroll 20 pixels, and a delta under 120
    // scrolls nothing.
    verticalScrollBar()->setValue(verticalScrollBar()->value() - 20 * (event->angleDelta().y() / 120));
    event->accept();
}

// With no related objects for the cell nothing is built, and the matching end does nothing either.
void TScrbAssist::try增强大图构建On分表PicDragStart(const TObject *mast, int d, int h)
{
    m_kithZQs = relatedAt(mast, d, h);
    if (m_kithZQs.isEmpty())
        return;
    // The scroll bar is hidden while the view covers the strip.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const QRect at = enlargedRect();
    // The view is a child of the form, not of the strip, so it can reach over the panel beside the
    // strip.
    m_zq = new TPicAssistZQ(m_form, m_kithZQs.first(), d, h, at.width(), m_form);
    m_zq->setGeometry(at);
    m_zq->raise();
    m_zq->show();
}

// The strip's place on the form, widened to what the week's day titles
// need: over the panel right of the strip first, where nothing is dropped,
// and leftwards only when the form ends.
QRect TScrbAssist::enlargedRect() const
{
    QRect r(mapTo(m_form, QPoint(0, 0)), size());
    const TStudioTab *tab = m_form->StudioTab();
    const TCalen *calen = tab->Inst()->FCalen;
    const QFontMetrics fm(boardFont(QStringLiteral("宋体"), 10));
    int widest = 0;
    for (int d : tab->VisibleDayArray)
        widest = std::max(widest, fm.horizontalAdvance(calen->ArrayDays()[d]->Title));
    const int n = int(tab->VisibleDayArray.size());
    // Each day needs its widest title plus 6, one pixel of gap, and 19 more for the period column;
    // 5 days with a widest title of 40 need 5 * 46 + 5 + 19 = 254.
    const int need = n * (widest + 6) + n + 19;
    if (need <= r.width())
        return r;
    r.setWidth(std::min(need, m_form->width()));
    // Moves left only when the widened rect passes the form's right edge.
    if (r.right() >= m_form->width())
        r.moveRight(m_form->width() - 1);
    return r;
}

void TScrbAssist::try增强大图销毁On分表PicDragEnd()
{
    // m_kithZQs marks a built view, so an end with no begun view leaves the strip untouched.
    if (m_kithZQs.isEmpty())
        return;
    delete m_zq;
    m_zq = nullptr;
    m_kithZQs.clear();
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

// ---- enlarged view ----------------------------------------------------------------------------

TPicAssistZQ::TPicAssistZQ(TStudioForm *form, const TObject *kith, int d, int h, int w, QWidget *parent)
    : QWidget(parent), m_form(form), m_kith(kith), m_d(d), m_h(h)
{
    TStudioTab *tab = form->StudioTab();
    const TCalen *calen = tab->Inst()->FCalen;
    const int n = int(tab->VisibleDayArray.size()), H = calen->NUM_H();
    const int ph = form->pl课表()->height();
    // The 20 and 41 match the period-label column and the two 20-pixel header rows that paintEvent
    // draws.
    m_days = SpreadSlots(w - n - 19, n, 20);
    for (const TLeftWidth &s : SpreadSlots(ph - H - 40, H, 41))
        m_hours.push_back({s.Left, s.Width});
    m_head = nameOf(kith);
    m_texts.assign(std::size_t(calen->NUM_D() * H), {});
    // Full texts are read once, here, for each working period of the visible days.
    for (int dd : tab->VisibleDayArray)
        for (int hh = 0; hh < H; ++hh)
            if (calen->CheckWork_DH(dd, hh))
                m_texts[std::size_t(dd * H + hh)] = fullTexts(kith, dd, hh);
}

QRect TPicAssistZQ::CellRect(int d, int h) const
{
    const TStudioTab *tab = m_form->StudioTab();
    const int k = int(tab->VisibleDayArray.indexOf(d));
    // A hidden day or an out-of-range period gives an empty rect.
    if (k < 0 || k >= int(m_days.size()) || h < 0 || h >= int(m_hours.size()))
        return {};
    return QRect(m_days[std::size_t(k)].Left, m_hours[std::size_t(h)].Top, m_days[std::size_t(k)].Width,
                 m_hours[std::size_t(h)].Height);
}

void TPicAssistZQ::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    TStudioTab *tab = m_form->StudioTab();
    const TCalen *calen = tab->Inst()->FCalen;
    const int W = calen->NUM_W(), H = calen->NUM_H();
    p.fillRect(rect(), kBoardBackground);
    const QRect title(0, 0, width(), 20);
    p.fillRect(title, kBoardBackground);
    p.setFont(boardFont(QStringLiteral("宋体"), 11, true));
    drawCentredText(p, title, m_head, kBoardBackground, Qt::black);
    p.setFont(boardFont(QStringLiteral("宋体"), 10));
    for (int k = 0; k < int(m_days.size()); ++k) {
        const QRect r(m_days[std::size_t(k)].Left, 21, m_days[std::size_t(k)].Width, 20);
        // A narrow week shows the days' letters, not titles run together.
        const TDay *day = calen->ArrayDays()[tab->VisibleDayArray[k]];
        const bool fits = QFontMetrics(p.font()).horizontalAdvance(day->Title) <= r.width();
        drawCentredText(p, r, fits ? day->Title : QString(day->ID), kBoardBackground, Qt::black);
    }
    for (int h = 0; h < int(m_hours.size()); ++h)
        drawCentredText(p, QRect(0, m_hours[std::size_t(h)].Top, 20, m_hours[std::size_t(h)].Height),
                        calen->ArrayHours()[h]->ID(), kBoardBackground, Qt::black);
    for (int k = 0; k < int(m_days.size()); ++k) {
        const int d = tab->VisibleDayArray[k];
        for (int h = 0; h < H; ++h) {
            if (!calen->CheckWork_DH(d, h))
                continue;
            const QRect r = CellRect(d, h);
            const TPicText &texts = m_texts[std::size_t(d * H + h)];
            const int mh = int(std::ceil(0.6 * r.height()));
            // The cell splits into week halves only on a two-week calendar; otherwise w0 is the
            // full width.
            const int w0 = W == 2 ? (r.width() + 1) / 2 : r.width();
            const bool perWeek = texts.size() > 1;
            for (int w = 0; w < (perWeek ? 2 : 1); ++w) {
                const QRect part = perWeek ? (w == 0 ? QRect(r.x(), r.y(), w0, r.height()) : QRect(r.x() + w0, r.y(), r.width() - w0, r.height()))
                                           : r;
                const TMainSub<QString> t = texts.value(w);
                const bool has = !t.Main.isEmpty();
                // The cell the drag began at is drawn on kBlue, other occupied cells on kOccupied,
                // and empty cells white.
                const QColor ground = has && d == m_d && h == m_h ? kBlue : has ? kOccupied : QColor(Qt::white);
                p.fillRect(part, ground);
                p.setFont(boardFont(QStringLiteral("宋体"), perWeek ? 9 : 10));
                drawCentredText(p, QRect(part.x(), part.y(), part.width(), mh), t.Main, ground, Qt::black);
                p.setFont(boardFont(QStringLiteral("楷体"), perWeek ? 9 : 10));
                drawCentredText(p, QRect(part.x(), part.y() + mh, part.width(), part.height() - mh), t.Sub, ground, Qt::black);
            }
        }
    }
    // Separators follow the view's own period rows, drawn over the cells.
    drawSeparatorsAcross(p, m_hours, width());
}

} // namespace pk::分表
