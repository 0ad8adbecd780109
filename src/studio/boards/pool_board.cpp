/*
 * Keeps a pool of the lessons that are not on the timetable as tiles, packed first fit on a grid
 * of 10-pixel units, and paints and handles the pointer on them. 图表构建 reads the waiting lessons
 * and, for each one, calls place, which reserves its units through occupy; fillContent then reads
 * the tile's classes and period texts. RemoveTileOf frees units through release, and
 * DoOnParketUnSettle adds one tile without repacking. Hover, press, release and move go first to
 * the form's drag object, and only what it does not consume becomes hover or selection.
 */
#include "studio/boards/pool_board.h"

#include "core/notifier.h"
#include "model/lessons/parket.h"
#include "model/lessons/patt.h"
#include "model/entities/ban.h"
#include "model/entities/res.h"
#include "model/entities/teacher.h"
#include "model/inst.h"
#include "studio/boards/board_common.h"
#include "studio/boards/drag.h"
#include "studio/studio_form.h"
#include "studio/studio_tab.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace pk::候表 {

using boards::boardFont;
using boards::drawCentredText;

namespace {

// One font serves every class caption and the rest-type letters, and HeadHeight is measured from
// it.
QFont captionFont() { return boardFont(QStringLiteral("宋体"), 6); }

} // namespace

int TScrb::HeadHeight()
{
    // The captions' whole line box above the frame line, in grid units.
    const int px = QFontMetrics(captionFont()).height() + 1;
    // Rounded up to whole grid units: a line height of 12 gives px 13 and a band of 20 pixels.
    return 10 * ((px + 9) / 10);
}

// A lesson of 4 periods with a 20-pixel head band takes 4·3 + 2 = 14 rows, 140 pixels.
int TScrb::TileRows(const TParket *parket) { return parket->NOH() * 3 + HeadHeight() / 10; }

TScrb::TScrb(TStudioForm *form, QWidget *parent) : QAbstractScrollArea(parent), m_form(form)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Without tracking, mouseMoveEvent would arrive only while a button is held, and the hover
    // frame would not follow the pointer.
    viewport()->setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    图表构建();
}

TScrb::~TScrb() = default;

void TScrb::图表构建()
{
    // Every tile, row and free list is dropped first, so a repack after a resize starts on an
    // empty grid with the new column count.
    图表销毁();
    // Columns until the last one reaches the client width; at least one.
    m_columns = qMax(1, (viewport()->width() + 9) / 10);
    TStudioTab *tab = m_form->StudioTab();
    QList<TParket *> lessons;
    // Outside the 分详 view, every waiting lesson of the institution is pooled; in it, only the
    // master's. A master that is not a class, teacher or room leaves the pool empty.
    if (tab->表式() != T表式::分详) {
        lessons = tab->Inst()->GetWaitingParkets();
    } else if (const TObject *mast = tab->Get分表MastObj()) {
        if (auto *b = dynamic_cast<const TBan *>(mast))
            lessons = b->GetWaitingParkets();
        else if (auto *t = dynamic_cast<const TTeacher *>(mast))
            lessons = t->GetWaitingParkets();
        else if (auto *r = dynamic_cast<const TRes *>(mast))
            lessons = r->GetWaitingParkets();
    }
    for (TParket *p : lessons)
        fillContent(place(p));
    updateRanges();
    viewport()->update();
}

void TScrb::图表销毁()
{
    m_selection.clear();
    m_hover = m_pressed = nullptr;
    m_agents.clear();
    m_rows.clear();
    m_vacantRows.clear();
}

void TScrb::appendRow()
{
    TBrObj row;
    // A new row is always the last one, so appending its index keeps m_vacantRows in ascending
    // order.
    row.Br = int(m_rows.size());
    row.Ges.assign(std::size_t(m_columns), nullptr);
    for (int c = 0; c < m_columns; ++c)
        row.VacantGes.push_back(c);
    m_rows.push_back(std::move(row));
    m_vacantRows.push_back(int(m_rows.size()) - 1);
}

// The caller must make sure that rows r to r + rows − 1 exist and that c + cols ≤ m_columns.
bool TScrb::blockFree(int r, int c, int rows, int cols) const
{
    for (int br = r; br < r + rows; ++br)
        for (int bc = c; bc < c + cols; ++bc)
            if (m_rows[std::size_t(br)].Ges[std::size_t(bc)])
                return false;
    return true;
}

TPicAgent *TScrb::place(TParket *parket)
{
    const int R = TileRows(parket), C = parket->BcCount();
    for (std::size_t i = 0;; ++i) {
        // Past the last row with room, the candidate is a fresh row at the end. Rows are appended
        // until the whole tile height fits below the candidate, and a fresh row is empty, so the
        // loop always ends.
        const int candidate = i < m_vacantRows.size() ? m_vacantRows[i] : int(m_rows.size());
        while (int(m_rows.size()) < candidate + R)
            appendRow();
        // Read after appendRow because, when i has run past the list, the row just appended now
        // sits at index i.
        const int r = m_vacantRows[i];
        int at = -1;
        if (C < m_columns) {
            for (int c : m_rows[std::size_t(r)].VacantGes) {
                // VacantGes is ascending, so once one start column overruns the grid, every later
                // one does too.
                if (c + C > m_columns)
                    break;
                if (blockFree(r, c, R, C)) {
                    at = c;
                    break;
                }
            }
        } else if (m_rows[std::size_t(r)].IsEmpty(m_columns) && blockFree(r, 0, R, m_columns)) {
            // Wider than the grid: it takes every column of its rows.
            at = 0;
        }
        if (at < 0)
            continue;
        auto a = std::make_unique<TPicAgent>();
        a->Parket = parket;
        a->Br1 = r;
        a->Br2 = r + R - 1;
        a->Bc1 = at;
        a->Bc2 = at + C - 1;
        // Bc2 may lie past the grid, but only the units inside it are reserved; the extra width
        // only widens the scroll range.
        a->UnitColumns = qMin(C, m_columns);
        occupy(a.get());
        m_agents.push_back(std::move(a));
        return m_agents.back().get();
    }
}

void TScrb::occupy(TPicAgent *a)
{
    for (int br = a->Br1; br <= a->Br2; ++br) {
        TBrObj &row = m_rows[std::size_t(br)];
        for (int bc = a->Bc1; bc < a->Bc1 + a->UnitColumns; ++bc) {
            row.Ges[std::size_t(bc)] = a;
            // Binary search relies on VacantGes staying in ascending order, which release keeps
            // when it reinserts.
            const auto it = std::lower_bound(row.VacantGes.begin(), row.VacantGes.end(), bc);
            if (it != row.VacantGes.end() && *it == bc)
                row.VacantGes.erase(it);
        }
        // A row with no free unit leaves m_vacantRows, so place no longer visits it.
        if (row.VacantGes.empty()) {
            const auto it = std::lower_bound(m_vacantRows.begin(), m_vacantRows.end(), br);
            if (it != m_vacantRows.end() && *it == br)
                m_vacantRows.erase(it);
        }
    }
}

void TScrb::release(TPicAgent *a)
{
    for (int br = a->Br1; br <= a->Br2; ++br) {
        TBrObj &row = m_rows[std::size_t(br)];
        // Checked before freeing, because a row that was full is absent from m_vacantRows and must
        // be put back in order.
        if (row.VacantGes.empty())
            m_vacantRows.insert(std::lower_bound(m_vacantRows.begin(), m_vacantRows.end(), br), br);
        for (int bc = a->Bc1; bc < a->Bc1 + a->UnitColumns; ++bc) {
            row.Ges[std::size_t(bc)] = nullptr;
            row.VacantGes.insert(std::lower_bound(row.VacantGes.begin(), row.VacantGes.end(), bc), bc);
        }
    }
}

void TScrb::fillContent(TPicAgent *a) const
{
    TPatt *patt = a->Parket->Patt();
    a->ColHeadors = patt->GetBans();
    // A stable sort keeps classes that share an index in the order the pattern gave them.
    std::stable_sort(a->ColHeadors.begin(), a->ColHeadors.end(), [](TBan *x, TBan *y) { return x->Index() < y->Index(); });
    a->ColHeadTexts.clear();
    for (TBan *b : a->ColHeadors)
        a->ColHeadTexts.append(b->Name());
    a->RowCount = patt->NOH();
    a->ColCount = int(a->ColHeadors.size());
    a->CellsText.clear();
    for (int row = 0; row < a->RowCount; ++row) {
        QList<QStringList> cells;
        for (TBan *b : a->ColHeadors) {
            TPatt::TBellAbout *about = nullptr;
            // A cell without bell data gets one empty text, so every cell holds at least one
            // string and paintTile can index texts[0].
            cells.append(patt->TryGetBellAbout(b, row, about) && about ? about->GetPicText() : QStringList{QString()});
        }
        a->CellsText.append(cells);
    }
}

void TScrb::DoOnParketUnSettle(TParket *parket)
{
    // A null lesson, or one that already has a tile, is ignored, so a repeated notice adds no
    // second tile.
    if (!parket || AgentOf(parket))
        return;
    fillContent(place(parket));
    updateRanges();
    viewport()->update();
}

void TScrb::RemoveTileOf(TParket *parket)
{
    TPicAgent *a = AgentOf(parket);
    if (!a)
        return;
    // Units are released and every raw pointer to the tile is cleared before the owning unique_ptr
    // is erased, so hover, press and selection never point at a freed tile.
    release(a);
    m_selection.removeOne(a);
    if (m_hover == a)
        m_hover = nullptr;
    if (m_pressed == a)
        m_pressed = nullptr;
    m_agents.erase(std::find_if(m_agents.begin(), m_agents.end(), [a](const auto &x) { return x.get() == a; }));
    viewport()->update();
}

TPicAgent *TScrb::AgentOf(const TParket *parket) const
{
    for (const auto &a : m_agents)
        if (a->Parket == parket)
            return a.get();
    return nullptr;
}

void TScrb::updateRanges()
{
    // The vertical range follows every appended row.
    const int ch = m_rows.empty() ? 0 : 10 * int(m_rows.size()) - 1 + 10;
    int cw = 10 * m_columns;
    // Tiles wider than the grid stretch the horizontal range past the grid width.
    for (const auto &a : m_agents)
        cw = qMax(cw, a->X1() + a->Width());
    verticalScrollBar()->setRange(0, qMax(0, ch - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(10);
    horizontalScrollBar()->setRange(0, qMax(0, cw - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
}

void TScrb::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Packed for the width it first had; a width that asks for another
    // column count packs again.
    if (qMax(1, (viewport()->width() + 9) / 10) != m_columns)
        图表构建();
    else
        updateRanges();
}

QRect TScrb::TileRect(const TPicAgent *a) const
{
    // Content coordinates minus the scroll offsets.
    return QRect(a->X1() - horizontalScrollBar()->value(), a->Y1() - verticalScrollBar()->value(), a->Width(), a->Height());
}

// Linear search in placement order; returns the first tile whose rectangle contains the point.
TPicAgent *TScrb::AgentAt(QPoint pos) const
{
    for (const auto &a : m_agents)
        if (TileRect(a.get()).contains(pos))
            return a.get();
    return nullptr;
}

void TScrb::HoverCell(const TPicAgent *a, QPoint tp, int &row, int &col)
{
    row = col = -1;
    const int w = a->Width(), h = a->Height(), head = HeadHeight() - 1;
    // Points in the 9-pixel left band, above the frame line or at the right or bottom edge yield
    // −1.
    if (tp.x() <= 8 || tp.y() <= head - 1 || tp.x() >= w || tp.y() >= h)
        return;
    for (int i = 0; i < a->RowCount; ++i) {
        // Rows are 30 pixels below the frame line, and the last runs to the tile bottom. With head
        // 19, y = 50 lies between 49 and 79 and gives row 2; a point exactly on a line gives no
        // row.
        const int top = 30 * i + head, next = i + 1 < a->RowCount ? 30 * (i + 1) + head : h;
        if (tp.y() > top && tp.y() < next)
            row = i + 1;
    }
    for (int j = 0; j < a->ColCount; ++j) {
        // Columns are 50 pixels wide from x = 9: x = 60 lies between 59 and 109 and gives column
        // 2.
        const int left = 50 * j + 9, next = j + 1 < a->ColCount ? 50 * (j + 1) + 9 : w;
        if (tp.x() > left && tp.x() < next)
            col = j + 1;
    }
    // A point on a grid line hits only one axis, so both values are reset and the point counts as
    // no cell.
    if (row < 0 || col < 0)
        row = col = -1;
}

void TScrb::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), boards::kBoardBackground);
    const QRect view = viewport()->rect();
    for (const auto &a : m_agents)
        if (TileRect(a.get()).intersects(view))
            paintTile(p, a.get());
}

QList<TTileCaption> TScrb::Captions(const TPicAgent *a) const
{
    const QRect tr = TileRect(a);
    const auto interX = [](int j) { return 50 * j + 9; };
    QList<TTileCaption> captions;
    for (int j = 0; j < a->ColCount; ++j) {
        // The last caption runs to the tile's right edge, not to a further 50-pixel step.
        const int next = j + 1 < a->ColCount ? interX(j + 1) : tr.width() - 1;
        captions.append(
            {a->ColHeadTexts[j], QRect(tr.x() + interX(j), tr.y(), next + 1 - interX(j), HeadHeight() - 1), captionFont()});
    }
    return captions;
}

void TScrb::paintTile(QPainter &p, const TPicAgent *a) const
{
    const QRect tr = TileRect(a);
    const int x0 = tr.x(), y0 = tr.y(), W = a->Width(), H = a->Height();
    p.fillRect(tr, QColor(226, 234, 241));
    const bool fixed = a->Parket->Fixed();
    const auto interX = [](int j) { return 50 * j + 9; };
    const int head = HeadHeight() - 1;
    const auto interY = [head](int i) { return 30 * i + head; };
    const auto cellRect = [&](int i, int j) {
        const int left = interX(j) + 1, top = interY(i) + 1;
        const int right = j + 1 < a->ColCount ? interX(j + 1) : W - 1;
        const int bottom = i + 1 < a->RowCount ? interY(i + 1) : H - 1;
        return QRect(x0 + left, y0 + top, right - left, bottom - top);
    };
    // Fixed lessons are shown in greys and others in blues; the cell under the pointer is darkest
    // and the rest of its row is one step lighter.
    const auto fillColour = [&](int i, int j) {
        const bool row = a->HoverRow == i + 1, cell = row && a->HoverCol == j + 1;
        if (fixed)
            return cell ? QColor(98, 98, 98) : row ? QColor(128, 128, 128) : QColor(192, 192, 192);
        return cell ? QColor(0, 0, 187) : row ? QColor(0, 0, 255) : QColor(166, 202, 240);
    };
    for (int i = 0; i < a->RowCount; ++i)
        for (int j = 0; j < a->ColCount; ++j) {
            const QStringList &texts = a->CellsText[i][j];
            const QRect cr = cellRect(i, j);
            // A single empty text leaves the tile background showing.
            if (texts.size() == 1) {
                if (!texts[0].isEmpty())
                    p.fillRect(cr, fillColour(i, j));
            } else {
                // Several week texts split the cell: with two, 49/2 = 24.5 rounds to e = 24 under
                // the default rounding mode. The first text loses e pixels on the right and each
                // later one loses e on the left.
                const int e = int(std::nearbyint(49.0 / texts.size()));
                for (int w = 0; w < texts.size(); ++w)
                    if (!texts[w].isEmpty())
                        p.fillRect(w == 0 ? cr.adjusted(0, 0, -e, 0) : cr.adjusted(e, 0, 0, 0), fillColour(i, j));
            }
        }
    p.setPen(Qt::white);
    for (int i = 1; i < a->RowCount; ++i)
        p.drawLine(x0 + interX(0), y0 + interY(i), x0 + W - 1, y0 + interY(i));
    for (int j = 1; j < a->ColCount; ++j)
        p.drawLine(x0 + interX(j), y0 + interY(0), x0 + interX(j), y0 + H - 1);
    // Hover takes precedence over selection in the frame colour; a selected tile also gets an
    // inner second frame.
    p.setPen(a->Hovered ? boards::kBlue : a->Selected ? boards::kNavy : QColor(Qt::white));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(x0 + 9, y0 + head, W - 10, H - 1 - head));
    if (a->Selected)
        p.drawRect(QRect(x0 + 10, y0 + head + 1, W - 12, H - 3 - head));
    const QColor band(226, 234, 241);
    for (const TTileCaption &c : Captions(a)) {
        p.setFont(c.Font);
        drawCentredText(p, c.Rect, c.Text, band, Qt::black);
    }
    p.setFont(captionFont());
    // Lessons of a type other than 正 show that type's letter in the left band of each period row.
    if (a->Parket->Q() != QType::正)
        for (int i = 0; i < a->RowCount; ++i) {
            const int next = i + 1 < a->RowCount ? interY(i + 1) : H - 1;
            drawCentredText(p, QRect(x0, y0 + interY(i), 10, next - interY(i)), QString(QTypeHelper::ToCHCHAR(a->Parket->Q())),
                            band, Qt::black);
        }
    for (int i = 0; i < a->RowCount; ++i)
        for (int j = 0; j < a->ColCount; ++j) {
            const QStringList &texts = a->CellsText[i][j];
            const QRect cr = cellRect(i, j);
            if (texts.size() == 1) {
                p.setFont(boardFont(QStringLiteral("宋体"), 8));
                drawCentredText(p, cr, texts[0], fillColour(i, j), Qt::black);
            } else {
                const int e = int(std::nearbyint(49.0 / texts.size()));
                p.setFont(boardFont(QStringLiteral("宋体"), 7));
                for (int w = 0; w < texts.size(); ++w)
                    drawCentredText(p, w == 0 ? cr.adjusted(0, 0, -e, 0) : cr.adjusted(e, 0, 0, 0), texts[w], fillColour(i, j),
                                    Qt::black);
            }
        }
}

void TScrb::setHover(TPicAgent *a, int row, int col)
{
    if (m_hover && m_hover != a) {
        m_hover->Hovered = false;
        m_hover->HoverRow = m_hover->HoverCol = -1;
        viewport()->update(TileRect(m_hover));
    }
    m_hover = a;
    // A repaint is requested only when the tile or its cell changes, not on every pointer move
    // within the same cell.
    if (a && (!a->Hovered || a->HoverRow != row || a->HoverCol != col)) {
        a->Hovered = true;
        a->HoverRow = row;
        a->HoverCol = col;
        viewport()->update(TileRect(a));
    }
}

void TScrb::mouseMoveEvent(QMouseEvent *event)
{
    // The drag object sees the move first; when it consumes the move, the pool does no hover
    // tracking.
    if (m_form->Drag()->Move(event->globalPosition().toPoint())) {
        // While a tile is held its hover frame goes.
        if (m_form->Drag()->Dragging())
            setHover(nullptr, -1, -1);
        return;
    }
    const QPoint pos = event->position().toPoint();
    TPicAgent *a = AgentAt(pos);
    int row = -1, col = -1;
    if (a)
        HoverCell(a, pos - TileRect(a).topLeft(), row, col);
    setHover(a, row, col);
}

void TScrb::leaveEvent(QEvent *event)
{
    QAbstractScrollArea::leaveEvent(event);
    setHover(nullptr, -1, -1);
}

namespace {

// The link a press on a tile cell grabs: the class of the column (the master
// class in the entity view) or the master teacher or the lesson's only
// teacher, at the row's period of the lesson. None when there is no such
// link (a class without an hour in that row, a lesson of several teachers).
std::optional<TDragCell> grabbedOfTile(const TPicAgent *a, int row, int col, TDim dim, const TObject *mast)
{
    TParket *parket = a->Parket;
    // row is 1-based from HoverCell, while the links store 0-based periods.
    const int offset = row - 1;
    if (dim == TDim::班) {
        // QList::value yields nullptr for a column out of range, and then no link matches.
        TBan *ban = mast ? dynamic_cast<TBan *>(const_cast<TObject *>(mast)) : a->ColHeadors.value(col - 1);
        for (TParketBanHour &link : parket->Bellets())
            if (link.FBell->Ban == ban && link.FBell->H == offset)
                return TDragCell{&link, offset, parket, ban, link.CalcPicCourses()};
        return std::nullopt;
    }
    if (dim == TDim::师) {
        // Without a master, only the lesson's TeacherNEO is tried; when that is null, there is
        // nothing to grab.
        TTeacher *teacher = mast ? dynamic_cast<TTeacher *>(const_cast<TObject *>(mast)) : parket->Patt()->TeacherNEO();
        if (!teacher)
            return std::nullopt;
        for (const auto &link : parket->Tellets())
            if (link->FTell->Teacher == teacher && link->FTell->H == offset)
                return TDragCell{link.get(), offset, parket, teacher, link->CalcPicCourses()};
    }
    return std::nullopt;
}

} // namespace

void TScrb::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    TPicAgent *a = AgentAt(pos);
    // Recorded for any button, even over a gap, so a release can tell whether it ends on the
    // pressed tile.
    m_pressed = a;
    if (event->button() != Qt::LeftButton || !a)
        return;
    TStudioTab *tab = m_form->StudioTab();
    const TDim dim = tab->DIM();
    if (dim != TDim::班 && dim != TDim::师)
        return;
    // Pressing is refused with a message while the pattern is not full; m_pressed is cleared, so
    // the release selects nothing.
    if (!a->Parket->Patt()->IsFull()) {
        m_pressed = nullptr;
        notifier().information(QStringLiteral("提示"), QStringLiteral("请先进行单双周搭配组合后再进行排课操作！"));
        return;
    }
    int row = -1, col = -1;
    HoverCell(a, pos - TileRect(a).topLeft(), row, col);
    // A press in the head band or on a fixed lesson starts no drag, but m_pressed stays, so the
    // release still selects the tile.
    if (row < 0 || a->Parket->Fixed())
        return;
    m_form->Drag()->Press(viewport(), u'候', a, grabbedOfTile(a, row, col, dim, tab->Get分表MastObjActive()),
                          event->globalPosition().toPoint());
}

void TScrb::mouseReleaseEvent(QMouseEvent *event)
{
    // A release that ends a drag is consumed and changes no selection.
    if (m_form->Drag()->Release(event->globalPosition().toPoint()))
        return;
    TPicAgent *a = m_pressed;
    m_pressed = nullptr;
    // A tile is selected only when both press and release happened on it with the left button.
    if (event->button() != Qt::LeftButton || !a || a != AgentAt(event->position().toPoint()))
        return;
    // Ctrl toggles one tile; a plain click replaces the whole selection.
    if (event->modifiers() & Qt::ControlModifier) {
        a->Selected = !a->Selected;
        a->Selected ? m_selection.append(a) : (void)m_selection.removeOne(a);
    } else {
        for (TPicAgent *x : m_selection)
            x->Selected = false;
        m_selection = {a};
        a->Selected = true;
    }
    viewport()->update();
    setFocus();
}

void TScrb::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A double-click on empty pool area repacks every tile.
    if (!AgentAt(event->position().toPoint()))
        图表构建();
}

void TScrb::wheelEvent(QWheelEvent *event)
{
    // Each 120-unit wheel notch scrolls 25 pixels: a delta of 240 moves up 50, and a delta of 60
    // divides to 0 and does not scroll.
    verticalScrollBar()->setValue(verticalScrollBar()->value() - 25 * (event->angleDelta().y() / 120));
    event->accept();
}

} // namespace pk::候表
