/*
 * Reads what one cell of a class, teacher or room shows at a day-period, and paints such cells and
 * their menu for the boards. CalcCellContent walks the entity's cell week by week and turns each
 * week's elements into a TAbout holding main and second texts. It also records whether every week
 * is alike (EWA) and the ground colour per week. paintCellGround, paintCellTexts and
 * paintCellFrame draw that content, with text colours taken from the form's marks. The cell menu
 * reads the same TAbout lists to toggle marks in the tab's per-dimension hashes and to open entity
 * boards.
 */
#include "studio/boards/board_common.h"

#include "core/calendar.h"
#include "core/current_task.h"
#include "model/lessons/cells.h"
#include "model/lessons/parket.h"
#include "model/entities/ban.h"
#include "model/entities/course.h"
#include "model/entities/res.h"
#include "model/entities/teacher.h"
#include "model/plan/elem.h"

#include "studio/studio_tab.h"

#include <QColorDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QPainter>

#include <algorithm>

namespace pk::boards {

// The point size is set on top of the family, and bold is the only style it changes.
QFont boardFont(const QString &family, int pointSize, bool bold)
{
    QFont f(family);
    f.setPointSize(pointSize);
    f.setBold(bold);
    return f;
}

void drawCentredText(QPainter &p, const QRect &r, const QString &text, const QColor &bg, const QColor &fg)
{
    if (text.isEmpty())
        return;
    // Tabs become eight spaces, so the width that is measured is the width of the text that is
    // drawn.
    QString shown = text;
    shown.replace(u'\t', QStringLiteral("        "));
    const QStringList lines = shown.split(u'\n');
    // A text wider or taller than its cell (a two-character short name in a
    // brief cell) is drawn smaller rather than cut, down to a size still read.
    constexpr int kSmallestPixels = 7;
    QFont f = p.font();
    QFontMetricsF fm(f);
    // The widest line's advance decides whether the text fits across the cell.
    const auto widest = [&lines](const QFontMetricsF &m) {
        qreal w = 0;
        for (const QString &line : lines)
            w = std::max(w, m.horizontalAdvance(line));
        return w;
    };
    // Width is checked for every text, height only for a single line; the 0.5 lets fractional
    // advances pass, so a 20.4-wide text still fits a 20-pixel cell.
    const auto tooBig = [&](const QFontMetricsF &m) {
        return widest(m) > r.width() + 0.5 || (lines.size() == 1 && m.tightBoundingRect(shown).height() > r.height());
    };
    // The font shrinks one pixel at a time from its resolved pixel size until the text fits or 7
    // pixels is reached. For example, 12 px goes to 11, 10 and so on, and stops at 7 even if the
    // text is still too wide; the clip below then cuts what is left.
    for (int px = QFontInfo(f).pixelSize(); tooBig(fm) && px > kSmallestPixels;) {
        f.setPixelSize(--px);
        fm = QFontMetricsF(f);
    }
    // save and restore keep the caller's font, clip and pen, because callers draw several texts in
    // a row with one painter.
    p.save();
    p.setFont(f);
    p.setClipRect(r, Qt::IntersectClip);
    // The backing width is capped at the cell, so the opaque ground never spills past r.
    const qreal w = std::min(widest(fm), qreal(r.width()));
    const QRectF ink = fm.tightBoundingRect(shown);
    if (lines.size() == 1 && !ink.isEmpty()) {
        // One line is centred on its glyphs: the line box of a CJK font is
        // taller than its glyphs, and than a small cell.
        const qreal baseline = r.top() + (r.height() - ink.height()) / 2.0 - ink.top();
        // One pixel more above and below the ink covers antialiased edges; the box is then clipped
        // to r.
        const QRectF box(r.left() + (r.width() - w) / 2.0, baseline + ink.top() - 1, w, ink.height() + 2);
        p.fillRect(box.intersected(QRectF(r)), bg);
        p.setPen(fg);
        // x uses the full advance, not the capped w, so a text too wide for the cell is centred
        // and loses the same amount at both ends.
        p.drawText(QPointF(r.left() + (r.width() - fm.horizontalAdvance(shown)) / 2.0, baseline), shown);
    } else {
        // Several lines: the backing is line height times line count, capped to the cell, and Qt's
        // AlignCenter places the lines.
        const qreal h = std::min(fm.height() * lines.size(), qreal(r.height()));
        p.fillRect(QRectF(r.left() + (r.width() - w) / 2.0, r.top() + (r.height() - h) / 2.0, w, h), bg);
        p.setPen(fg);
        p.drawText(r, Qt::AlignCenter, shown);
    }
    p.restore();
}

// The board background goes first, so any part of r outside the halves keeps it. A one-week cell
// takes week 0's ground over all of r; otherwise each half takes its own week's ground. A drag
// source is blue throughout.
void paintCellGround(QPainter &p, const QRect &r, const std::array<QRect, 2> &halves, int weeks, const TCellContent &cc,
                     bool source)
{
    p.fillRect(r, kBoardBackground);
    if (weeks == 1)
        p.fillRect(r, source ? kBlue : cc.Ground[0]);
    else
        for (std::size_t w = 0; w < 2; ++w)
            p.fillRect(halves[w], source ? kBlue : cc.Ground[w]);
}

void paintCellTexts(QPainter &p, TStudioForm *form, const TCellContent &cc, const TCellTextLayout &layout, bool source,
                    const std::function<bool(int)> &overlaps)
{
    // Starts black; CheckMarkedColor may replace it with a mark colour of the week's elements.
    const auto textColour = [form](const TAbout &about) {
        QColor c(Qt::black);
        form->CheckMarkedColor(markablesOf(about), c);
        return c;
    };
    const auto draw = [&](const TAbout &about, const QColor &ground, bool overlap, const QFont &mainFont, const QRect &main,
                          const QFont &subFont, const QRect &sub) {
        const QColor fg = textColour(about);
        p.setFont(mainFont);
        // Only the main line's backing turns blue where the held lesson overlaps; the second line
        // keeps the week's ground.
        drawCentredText(p, main, about.TextMain, overlap ? kBlue : ground, fg);
        if (layout.HasSub) {
            p.setFont(subFont);
            drawCentredText(p, sub, about.TextSub, ground, fg);
        }
    };
    if (!cc.EWA) {
        // The bound of two matches the two-entry Ground and layout arrays; any further weeks are
        // not drawn. A week with no elements is skipped and shows only its ground.
        for (int w = 0; w < cc.Abouts.size() && w < 2; ++w) {
            const TAbout &about = cc.Abouts[w];
            if (about.Elems.isEmpty())
                continue;
            const auto k = std::size_t(w);
            draw(about, source ? kBlue : cc.Ground[k], overlaps(w), layout.MainFont, layout.Main[k], layout.SubFont,
                 layout.Sub[k]);
        }
    } else if (!cc.Abouts.isEmpty() && !cc.Abouts[0].Elems.isEmpty()) {
        // A cell alike in every week draws its single TAbout once, in the whole-cell rects and
        // fonts.
        draw(cc.Abouts[0], source ? kBlue : cc.Ground[0], overlaps(0), layout.WholeMainFont, layout.WholeMain,
             layout.WholeSubFont, layout.WholeSub);
    }
}

void paintCellFrame(QPainter &p, const QRect &r, bool hovered, bool selected)
{
    // Hover takes the blue pen even on a selected cell; selection adds an inner rectangle, which
    // makes the frame two pixels thick.
    if (!hovered && !selected)
        return;
    p.setPen(hovered ? kBlue : kNavy);
    p.setBrush(Qt::NoBrush);
    // A one-pixel pen's rectangle covers one pixel past width and height, so shrinking by one
    // keeps the outline inside r.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    if (selected)
        p.drawRect(r.adjusted(1, 1, -2, -2));
}

void drawPadlock(QPainter &p, int x, int y, bool small)
{
    const QColor gold(255, 200, 0), dark(160, 110, 0);
    // Small: a 2×2 shackle over a 4×3 body, 4×5 in all. Large: a shackle bar and two sides over an
    // 8×5 body with a 2×2 keyhole, 8×8 in all.
    if (small) {
        p.fillRect(x + 1, y, 2, 2, dark); // shackle
        p.fillRect(x, y + 2, 4, 3, gold);
        return;
    }
    p.fillRect(x + 2, y, 4, 1, dark);
    p.fillRect(x + 1, y + 1, 1, 3, dark);
    p.fillRect(x + 6, y + 1, 1, 3, dark);
    p.fillRect(x, y + 3, 8, 5, gold);
    p.fillRect(x + 3, y + 5, 2, 2, dark); // keyhole
}

bool separatorAfter(int h, QColor &colour)
{
    // No calendar or an out-of-range period gives no line.
    const TCalen *calen = currentCalen();
    if (!calen || h < 0 || h >= calen->NUM_H())
        return false;
    unsigned c = 0;
    // The hour decides whether a line follows it and fills c; QColor::fromRgb(QRgb) ignores alpha,
    // so only the red, green and blue bytes count.
    if (!calen->ArrayHours()[h]->Check是否绘制后隔线(c))
        return false;
    colour = QColor::fromRgb(QRgb(c)); // 0xRRGGBB
    return true;
}

TDim dimOf(const TObject *entity)
{
    // Anything that is not a class, teacher or room, nullptr and courses included, maps to
    // TDim::时; buildCellMenu relies on this to reach the course marks.
    if (dynamic_cast<const TBan *>(entity))
        return TDim::班;
    if (dynamic_cast<const TTeacher *>(entity))
        return TDim::师;
    if (dynamic_cast<const TRes *>(entity))
        return TDim::资;
    return TDim::时;
}

QString nameOf(const TObject *entity)
{
    // Empty for courses and anything else, which is why the menu reads a course's name directly.
    if (auto *b = dynamic_cast<const TBan *>(entity))
        return b->Name();
    if (auto *t = dynamic_cast<const TTeacher *>(entity))
        return t->Name();
    if (auto *r = dynamic_cast<const TRes *>(entity))
        return r->Name();
    return QString();
}

namespace {

template <typename T>
void appendOnce(QList<T *> &list, T *item)
{
    // Skips nullptr and repeats, keeping the order of first appearance.
    if (item && !list.contains(item))
        list.append(item);
}

QStringList namesOf(const QList<TBan *> &items)
{
    QStringList r;
    for (const TBan *b : items)
        r.append(b->Name());
    return r;
}

QStringList namesOf(const QList<TTeacher *> &items)
{
    QStringList r;
    for (const TTeacher *t : items)
        r.append(t->Name());
    return r;
}

// The elements placed per week of the cycle at the entity's day-period.
QList<QList<TElem *>> elemsPerWeek(const TObject *entity, int d, int h)
{
    // A missing day-period cell gives an empty outer list. A class week holds zero or one element;
    // teacher and room weeks collect every linked element. A free week is an empty inner list, so
    // positions still match week numbers.
    QList<QList<TElem *>> weeks;
    if (auto *b = dynamic_cast<const TBan *>(entity)) {
        if (const TBanDHour *c = b->FArrayDHours(d, h))
            for (const TBanWDHour *wc : c->WArray)
                weeks.append(wc->Elem() ? QList<TElem *>{wc->Elem()} : QList<TElem *>{});
    } else if (auto *t = dynamic_cast<const TTeacher *>(entity)) {
        if (const TTeacherDHour *c = t->FArrayDHours(d, h))
            for (const TTeacherWDHour *wc : c->WArray) {
                QList<TElem *> es;
                for (const TParketElemWHour *l : wc->FEleanets)
                    es.append(l->FElem);
                weeks.append(es);
            }
    } else if (auto *r = dynamic_cast<const TRes *>(entity)) {
        if (const TResDHour *c = r->FArrayDHours(d, h))
            for (const TResWDHour *wc : c->WArray) {
                QList<TElem *> es;
                for (const TParketElemWHour *l : wc->FEleanets)
                    es.append(l->FElem);
                weeks.append(es);
            }
    }
    return weeks;
}

bool sameElems(const QList<TElem *> &a, const QList<TElem *> &b)
{
    // The order is ignored: {A, B} and {B, A} count as the same.
    if (a.size() != b.size())
        return false;
    for (TElem *e : a)
        if (!b.contains(e))
            return false;
    return true;
}

TAbout aboutOf(const QList<TElem *> &elems, const TObject *entity, TTextStyle style)
{
    // Courses and Bans keep one entry per element, while Teachers and Reses are de-duplicated. For
    // a room, 资源用数 sums that room's need over the elements; the default of 0 adds nothing for
    // elements that do not need it.
    TAbout a;
    a.Elems = elems;
    const TRes *room = dynamic_cast<const TRes *>(entity);
    for (TElem *e : elems) {
        a.Courses.append(e->FCourse);
        a.Bans.append(e->FBans);
        for (TTeacher *t : e->FTeachers)
            appendOnce(a.Teachers, t);
        for (TRes *r : e->FResNeeds.keys())
            appendOnce(a.Reses, r);
        if (room)
            a.资源用数 += e->FResNeeds.value(const_cast<TRes *>(room), 0);
    }
    if (room)
        a.TextMain = elems.isEmpty() ? QString() : QString::number(a.资源用数);
    else
        a.TextMain = style == TTextStyle::简 ? TCourse::ToSimplestNameSS(a.Courses) : TCourse::ToNameSS(a.Courses, u',');
    // The second line exists only in the detailed styles and only for an occupied week. It lists
    // teachers on a class cell and the de-duplicated classes on any other cell.
    if (style != TTextStyle::简 && !elems.isEmpty()) {
        if (dynamic_cast<const TBan *>(entity))
            a.TextSub = namesOf(a.Teachers).join(u',');
        else {
            QList<TBan *> bans;
            for (TBan *b : a.Bans)
                appendOnce(bans, b);
            a.TextSub = namesOf(bans).join(u',');
        }
    }
    return a;
}

} // namespace

TCellContent CalcCellContent(const TObject *entity, int d, int h, TTextStyle style)
{
    // Built marks the content as read; HideDropTarget clears it so the next paint reads the cell
    // again.
    TCellContent c;
    c.Built = true;
    const QList<QList<TElem *>> weeks = entity ? elemsPerWeek(entity, d, h) : QList<QList<TElem *>>{};
    // With no entity or no cell, a single empty TAbout is returned and EWA keeps its default true,
    // so painters always find Abouts[0].
    if (weeks.isEmpty()) {
        c.Abouts.append(TAbout{});
        return c;
    }
    // Only weeks 0 and 1 are compared: three weeks whose first two match still count as alike and
    // keep one TAbout.
    c.EWA = weeks.size() == 1 || sameElems(weeks[1], weeks[0]);
    const int entries = c.EWA ? 1 : int(weeks.size());
    for (int w = 0; w < entries; ++w)
        c.Abouts.append(aboutOf(weeks[w], entity, style));
    for (int w = 0; w < int(weeks.size()) && w < 2; ++w)
        c.Ground[w] = weeks[w].isEmpty() ? QColor(Qt::white) : kOccupied;
    return c;
}

QList<QList<TCourse *>> CalcPicCourses(const TObject *entity, int d, int h)
{
    // Only class and teacher cells have picture courses; a room or unknown entity gives an empty
    // list.
    if (auto *b = dynamic_cast<const TBan *>(entity))
        if (const TBanDHour *c = b->FArrayDHours(d, h))
            return c->CalcPicCourses();
    if (auto *t = dynamic_cast<const TTeacher *>(entity))
        if (const TTeacherDHour *c = t->FArrayDHours(d, h))
            return c->CalcPicCourses();
    return {};
}

TParket *placedLesson(const TObject *entity, int d, int h)
{
    // Only a class cell's FBellet link names a lesson; teacher and room cells give nullptr.
    if (auto *b = dynamic_cast<const TBan *>(entity))
        if (const TBanDHour *c = b->FArrayDHours(d, h); c && c->FBellet)
            return c->FBellet->FParket;
    return nullptr;
}

QList<TElemMarkables> markablesOf(const TAbout &about)
{
    QList<TElemMarkables> r;
    // One entry per element, in the same order as about.Elems.
    for (const TElem *e : about.Elems) {
        TElemMarkables m;
        m.Course = e->FCourse;
        for (TBan *b : e->FBans)
            m.Bans.append(b);
        for (TTeacher *t : e->FTeachers)
            m.Teachers.append(t);
        for (TRes *x : e->FResNeeds.keys())
            m.Reses.append(x);
        r.append(m);
    }
    return r;
}

QList<TParket *> lessonsOfCells(const QList<QPair<const TObject *, QPoint>> &cells, bool fixed)
{
    QList<TParket *> lessons;
    // Each QPoint carries the day in x and the period in y. Only lessons whose Fixed() equals
    // fixed are kept, so one call yields only locked or only unlocked lessons.
    for (const auto &[entity, dh] : cells)
        if (TParket *p = placedLesson(entity, dh.x(), dh.y()); p && p->Fixed() == fixed && !lessons.contains(p))
            lessons.append(p);
    return lessons;
}

QList<TObject *> relatedAt(const TObject *entity, int d, int h)
{
    QList<TObject *> r;
    // A room or any other entity gives an empty list.
    if (auto *b = dynamic_cast<const TBan *>(entity)) {
        if (const TBanDHour *c = b->FArrayDHours(d, h))
            for (TTeacher *t : c->Get相关Teachers())
                r.append(t);
    } else if (auto *t = dynamic_cast<const TTeacher *>(entity)) {
        if (const TTeacherDHour *c = t->FArrayDHours(d, h))
            for (TBan *x : c->Get相关Bans())
                r.append(x);
    }
    return r;
}

std::function<bool(QColor &)> &colourPicker()
{
    // A function-local static returned by reference, so a caller can assign a replacement. The
    // default opens the colour dialog at c; a cancelled dialog gives an invalid colour, returns
    // false and leaves c as it was.
    static std::function<bool(QColor &)> pick = [](QColor &c) {
        const QColor chosen = QColorDialog::getColor(c);
        if (!chosen.isValid())
            return false;
        c = chosen;
        return true;
    };
    return pick;
}

void goEntityBoard(TStudioForm *form, const TObject *entity)
{
    if (!entity)
        return;
    // The call is deferred to the event loop, so the current event, such as a menu action,
    // finishes first. Both the QPointer check and the singleShot context drop the call if the tab
    // is gone by then.
    QPointer<TStudioTab> tab(form->StudioTab());
    QTimer::singleShot(0, tab, [tab, entity] {
        if (tab)
            tab->课表视图Go(T表式::分详, dimOf(entity), const_cast<TObject *>(entity));
    });
}

void buildCellMenu(QMenu &menu, TStudioForm *form, const TCellContent &content)
{
    TStudioTab *tab = form->StudioTab();
    const TDim dim = tab->DIM();
    QList<const TObject *> courses, first, second;
    // Items repeated across weeks are added once; first and second later become the highlight and
    // open items, in that order.
    const auto add = [](QList<const TObject *> &list, const TObject *o) {
        if (o && !list.contains(o))
            list.append(o);
    };
    for (const TAbout &a : content.Abouts) {
        for (TCourse *c : a.Courses)
            add(courses, c);
        // class view: teachers, rooms; teacher view: classes, rooms; room view: classes, teachers
        for (TBan *b : a.Bans)
            if (dim != TDim::班)
                add(first, b);
        for (TTeacher *t : a.Teachers)
            if (dim != TDim::师)
                add(dim == TDim::班 ? first : second, t);
        for (TRes *r : a.Reses)
            if (dim != TDim::资)
                add(second, r);
    }
    // Returns a reference into the tab's hash for the object's dimension. Courses fall to the
    // default branch because dimOf yields TDim::时 for them.
    const auto marksOf = [tab](const TObject *o) -> QHash<const TObject *, QColor> & {
        switch (dimOf(o)) {
        case TDim::班: return tab->FMarkedBans;
        case TDim::师: return tab->FMarkedTeachers;
        case TDim::资: return tab->FMarkedReses;
        default: return tab->FMarkedCourses;
        }
    };
    const auto highlight = [&](const TObject *o, const QString &name) {
        QAction *a = menu.addAction(QStringLiteral("突显\"") + name + QStringLiteral("\"相关文字"));
        a->setCheckable(true);
        a->setChecked(marksOf(o).contains(o));
        // Triggering toggles the mark: a marked object is unmarked, and an unmarked one gets the
        // chosen colour, starting from red. A cancelled dialog returns before the repaint and
        // leaves the object unmarked. The connection uses form as its context, so it ends with the
        // form.
        QObject::connect(a, &QAction::triggered, form, [form, o, marksOf] {
            QHash<const TObject *, QColor> &marks = marksOf(o);
            if (marks.contains(o)) {
                marks.remove(o);
            } else {
                QColor c(Qt::red);
                if (!colourPicker()(c))
                    return;
                marks.insert(o, c);
            }
            form->RepaintBoards();
        });
    };
    for (const TObject *c : courses)
        highlight(c, static_cast<const TCourse *>(c)->Name());
    // Classes or teachers come before rooms, so highlight items and open items appear in the same
    // order.
    QList<const TObject *> related = first + second;
    for (const TObject *o : related)
        highlight(o, nameOf(o));
    if (!courses.isEmpty() || !related.isEmpty())
        menu.addSeparator();
    for (const TObject *o : related) {
        QAction *a = menu.addAction(QStringLiteral("打开\"") + nameOf(o) + QStringLiteral("\"课表"));
        QObject::connect(a, &QAction::triggered, form, [form, o] { goEntityBoard(form, o); });
    }
}

void execCellMenu(TStudioForm *form, const TCellContent &content, QPoint globalPos)
{
    QMenu menu;
    buildCellMenu(menu, form, content);
    // A cell with nothing to offer, such as a free cell, shows no menu at all.
    if (!menu.isEmpty())
        menu.exec(globalPos);
}

} // namespace pk::boards
