/*
 * Implements the pre-scheduling dialog and the grid widget it edits through. TPrescheduleGrid lays
 * out one column per day and one row per period from the calendar given to Setup. It keeps per
 * day-period split marks that turn a working cell into odd-week and even-week halves, and it
 * tracks hover and a selection. The grid never reads the model: it asks its Content callback what
 * to paint and reports left presses through OnCellPress. TFM预排表 supplies both callbacks:
 * ContentGet reads the current master's preschedule table (plus a group's exception table), and a
 * press opens a popup whose fixed and per-value actions write back to the model and repaint only
 * the touched cell. A master must be set by SetMaster before any cell command has a table to act
 * on.
 */
#include "constraints/preschedule_table.h"

#include "constraints/constraint_common.h"
#include "constraints/master_bar.h"
#include "core/calendar.h"
#include "core/fault.h"
#include "core/notifier.h"
#include "editors/guarded.h"
#include "editors/pickers.h"
#include "model/entities/ban.h"
#include "model/entities/course.h"
#include "model/entities/groups.h"
#include "model/entities/teacher.h"
#include "model/inst.h"
#include "model/registry.h"
#include "model/plan/elem.h"
#include "model/tables/preset_table.h"

#include <QAction>
#include <QComboBox>
#include <QButtonGroup>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace pk {

// ======================================================================
// TPrescheduleGrid

const QColor TPrescheduleGrid::kHaving(0x91, 0xB3, 0xD9);

TPrescheduleGrid::TPrescheduleGrid(QWidget *parent) : QWidget(parent)
{
    // Needed so mouseMoveEvent fires with no button held; the hover outline depends on it.
    setMouseTracking(true);
}

void TPrescheduleGrid::Setup(const TCalen &calen)
{
    // Only the address is kept, so the calendar must outlive the grid.
    FCalen = &calen;
    FDays = calen.NUM_D();
    FHours = calen.NUM_H();
    FWeeks = calen.NUM_W();
    // One mark per day-period, indexed d * FHours + h: with 8 periods, day 2 period 3 is slot 19.
    // Every mark starts unsplit.
    FSplited.assign(size_t(FDays * FHours), false);
    rebuild();
}

void TPrescheduleGrid::rebuild()
{
    // A new layout destroys every cell: the selection goes with them; the
    // split marks stay.
    FSelection.clear();
    // The hovered cell may no longer exist in the new layout, so hover is dropped as well.
    FHover = Hit();
    // The 60 and 40 here are the same values that HourHeadRect and DayHeadRect hard-code for the
    // head strips; keep them in step.
    FColumns = picker_geometry::CreateDALeftWidths(width(), FDays, 60);
    FRows = picker_geometry::CreateHATopHeights(height(), FHours, 40);
    update();
}

void TPrescheduleGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Every resize rebuilds, so any resize also empties the selection.
    rebuild();
}

bool TPrescheduleGrid::Split(int d, int h) const
{
    // Before Setup FDays and FHours are 0, so every query answers false instead of indexing
    // FSplited.
    if (d < 0 || d >= FDays || h < 0 || h >= FHours)
        return false;
    return FSplited[size_t(d * FHours + h)];
}

void TPrescheduleGrid::SetSplit(int d, int h, bool split)
{
    // Raises unless the cycle has exactly two weeks, a calendar is set, the slot is a working one,
    // and the state really changes. Splitting an already split slot raises, so callers check Split
    // or HasCell first.
    if (FWeeks != 2 || !FCalen || !FCalen->CheckWork_DH(d, h) || Split(d, h) == split)
        pk::raise("TScrb.SetSplit");
    FSplited[size_t(d * FHours + h)] = split;
    // The cells of the old shape vanish: any selected cell at this day-period, of whichever week
    // kind, is dropped.
    FSelection.removeIf([&](const TCell &c) { return c.d == d && c.h == h; });
    // A hover on the replaced cell would outline a cell that no longer exists.
    if (FHover.part == Part::Cell && FHover.cell.d == d && FHover.cell.h == h)
        FHover = Hit();
    update();
}

QList<TPrescheduleGrid::TCell> TPrescheduleGrid::Cells() const
{
    QList<TCell> r;
    if (!FCalen)
        return r;
    for (int d = 0; d < FDays; ++d)
        for (int h = 0; h < FHours; ++h) {
            // Non-working periods produce no cell at all, so they are never painted, hit or
            // offered a menu.
            if (!FCalen->CheckWork_DH(d, h))
                continue;
            // A split slot yields two cells, odd then even: three working periods with one split
            // give four cells.
            if (Split(d, h)) {
                r.append({d, h, TWeekKind::wk单});
                r.append({d, h, TWeekKind::wk双});
            } else
                r.append({d, h, TWeekKind::wkO});
        }
    return r;
}

bool TPrescheduleGrid::HasCell(const TCell &cell) const
{
    if (!FCalen || cell.d < 0 || cell.d >= FDays || cell.h < 0 || cell.h >= FHours
        || !FCalen->CheckWork_DH(cell.d, cell.h))
        return false;
    // A cell exists only when its week kind matches the split state. After (1,2) is split,
    // {1,2,wkO} answers false. This is how commands reject a cell remembered from a popup whose
    // slot has since been split or merged.
    return Split(cell.d, cell.h) == (cell.wk != TWeekKind::wkO);
}

QRect TPrescheduleGrid::CellRect(const TCell &cell) const
{
    // Answers a null rect for cells that do not exist or are not yet covered by the layout;
    // UpdateCell relies on that.
    if (!HasCell(cell) || cell.d >= FColumns.size() || cell.h >= FRows.size())
        return QRect();
    const TLeftWidth col = FColumns[cell.d];
    const TTopHeight row = FRows[cell.h];
    // The odd half takes the larger half of the column, the even half the
    // rest, with no gap between them.
    const int w1 = (col.Width + 1) / 2;
    switch (cell.wk) {
    case TWeekKind::wk单: return QRect(col.Left, row.Top, w1, row.Height);
    case TWeekKind::wk双: return QRect(col.Left + w1, row.Top, col.Width - w1, row.Height);
    default: return QRect(col.Left, row.Top, col.Width, row.Height);
    }
}

QRect TPrescheduleGrid::DayHeadRect(int d) const
{
    if (d < 0 || d >= FColumns.size())
        return QRect();
    // Day heads are a fixed 40-pixel strip along the top, one column wide.
    return QRect(FColumns[d].Left, 0, FColumns[d].Width, 40);
}

QRect TPrescheduleGrid::HourHeadRect(int h) const
{
    if (h < 0 || h >= FRows.size())
        return QRect();
    // Hour heads are a fixed 60-pixel strip down the left side, one row tall.
    return QRect(0, FRows[h].Top, 60, FRows[h].Height);
}

QRect TPrescheduleGrid::MainArea(const QRect &cell) const
{
    // Rounded up: a 41-pixel cell gives ceil(30.75) = 31 pixels to the main text.
    const int m = int(std::ceil(0.75 * cell.height()));
    return QRect(cell.left(), cell.top(), cell.width(), m);
}

QRect TPrescheduleGrid::SubArea(const QRect &cell) const
{
    // Uses the same split point as MainArea, so the two areas tile the cell; the 41-pixel cell
    // leaves 10 pixels here.
    const int m = int(std::ceil(0.75 * cell.height()));
    return QRect(cell.left(), cell.top() + m, cell.width(), cell.height() - m);
}

void TPrescheduleGrid::UpdateCell(const TCell &cell)
{
    const QRect r = CellRect(cell);
    // A cell that is not laid out repaints nothing instead of the whole widget.
    if (r.isValid())
        update(r);
}

TPrescheduleGrid::Hit TPrescheduleGrid::hitAt(QPoint p) const
{
    // Heads are tested before cells. A miss everywhere returns a Hit with part None and index -1.
    for (int d = 0; d < FDays; ++d)
        if (DayHeadRect(d).contains(p))
            return Hit{Part::DayHead, {}, d};
    for (int h = 0; h < FHours; ++h)
        if (HourHeadRect(h).contains(p))
            return Hit{Part::HourHead, {}, h};
    // A linear scan over every cell, rebuilt at each call; the first rectangle that contains the
    // point wins.
    for (const TCell &c : Cells())
        if (CellRect(c).contains(p))
            return Hit{Part::Cell, c, -1};
    return Hit();
}

QRect TPrescheduleGrid::rectOf(const Hit &hit) const
{
    switch (hit.part) {
    case Part::DayHead: return DayHeadRect(hit.index);
    case Part::HourHead: return HourHeadRect(hit.index);
    case Part::Cell: return CellRect(hit.cell);
    // None maps to an empty rect, so update(rectOf(None)) schedules no repaint.
    default: return QRect();
    }
}

void TPrescheduleGrid::paintText(QPainter &p, const QRect &r, const QString &text, const QFont &font)
{
    if (text.isEmpty())
        return;
    p.setFont(font);
    p.setPen(Qt::black);
    const QFontMetrics fm(font);
    // Measured in a large box so multi-line text reports its full height. With a 30-pixel area and
    // a 12-pixel text the top offset is 9. Text taller than the area gets a negative offset and
    // spills evenly past both edges.
    const QRect measured = fm.boundingRect(QRect(0, 0, 10000, 10000), Qt::TextExpandTabs, text);
    const int top = r.top() + (r.height() - measured.height()) / 2;
    p.drawText(QRect(r.left(), top, r.width(), measured.height()), Qt::AlignHCenter | Qt::TextExpandTabs, text);
}

void TPrescheduleGrid::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    if (!FCalen)
        return;
    // Stops one short of the last row because each line sits one pixel above the next row's top.
    for (int h = 0; h + 1 < FRows.size(); ++h) {
        unsigned rgb = 0;
        // The period decides whether a line follows it and fills rgb with its colour.
        if (FCalen->ArrayHours()[h]->Check是否绘制后隔线(rgb)) {
            p.setPen(QColor::fromRgb(rgb));
            const int y = FRows[h + 1].Top - 1;
            p.drawLine(0, y, width(), y);
        }
    }
    // A hovered frame takes the hover colour even when selected. Selection adds a second inner
    // rectangle, giving a two-pixel border.
    const auto frame = [&](const QRect &r, bool hovered, bool selected) {
        if (!hovered && !selected)
            return;
        p.setPen(hovered ? colours::kOutlineHover : colours::kOutlineSelected);
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(0, 0, -1, -1));
        if (selected)
            p.drawRect(r.adjusted(1, 1, -2, -2));
    };
    const QFont dayFont = editorFont(QStringLiteral("宋体"), 9);
    QFont hourFont = font();
    hourFont.setPointSize(9);
    for (int d = 0; d < FDays; ++d) {
        const QRect r = DayHeadRect(d);
        p.fillRect(r, TDayPeriodPicker::kHeadColour);
        paintText(p, r, FCalen->ArrayDays()[d]->Title, dayFont);
        frame(r, FHover == Hit{Part::DayHead, {}, d}, false);
    }
    for (int h = 0; h < FHours; ++h) {
        const QRect r = HourHeadRect(h);
        p.fillRect(r, TDayPeriodPicker::kHeadColour);
        paintText(p, r, FCalen->ArrayHours()[h]->ID(), hourFont);
        frame(r, FHover == Hit{Part::HourHead, {}, h}, false);
    }
    const QFont mainFont = editorFont(QStringLiteral("宋体"), 9);
    const QFont subFont = editorFont(QStringLiteral("楷体"), 7);
    for (const TCell &c : Cells()) {
        const QRect r = CellRect(c);
        p.fillRect(r, Qt::white);
        // Content is read at every paint, so a model change shows once the cell is repainted.
        // Without a Content callback, cells stay plain white.
        const QList<TPart> parts = Content ? Content(c) : QList<TPart>();
        // At most two parts are drawn; a part whose having is false leaves its area white.
        for (int i = 0; i < parts.size() && i < 2; ++i) {
            if (!parts[i].having)
                continue;
            QRect area = r;
            // Two parts halve the cell by the same rule as CellRect, so a plain cell whose weeks
            // differ looks split but keeps one outline.
            if (parts.size() == 2) {
                const int w1 = (r.width() + 1) / 2;
                area = i == 0 ? QRect(r.left(), r.top(), w1, r.height())
                              : QRect(r.left() + w1, r.top(), r.width() - w1, r.height());
            }
            p.fillRect(area, kHaving);
            paintText(p, MainArea(area), parts[i].main, mainFont);
            paintText(p, SubArea(area), parts[i].sub, subFont);
        }
        // Framed last so the outline sits on top of the fills and text.
        frame(r, FHover == Hit{Part::Cell, c, -1}, IsSelected(c));
    }
}

void TPrescheduleGrid::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const Hit hit = hitAt(event->position().toPoint());
    // Presses on heads and on empty space change nothing.
    if (hit.part != Part::Cell)
        return;
    if (event->modifiers() & Qt::ControlModifier) {
        // Ctrl toggles the cell: removeOne fails when the cell is absent, and the cell is then
        // appended.
        if (!FSelection.removeOne(hit.cell))
            FSelection.append(hit.cell);
    } else
        FSelection = {hit.cell};
    update();
    // The callback comes after the selection changed; it gets the cell's lower left corner so a
    // menu opens just below the cell.
    if (OnCellPress)
        OnCellPress(hit.cell, mapToGlobal(CellRect(hit.cell).bottomLeft()));
}

void TPrescheduleGrid::mouseDoubleClickEvent(QMouseEvent *event) { event->accept(); }

void TPrescheduleGrid::mouseMoveEvent(QMouseEvent *event)
{
    const Hit hit = hitAt(event->position().toPoint());
    // Moves within one cell or head cause no repaint.
    if (hit == FHover)
        return;
    // Both updates are deferred, so the later paint already sees the new FHover and clears the old
    // outline.
    update(rectOf(FHover));
    FHover = hit;
    update(rectOf(hit));
}

void TPrescheduleGrid::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    // Without this, the last outline would stay after the pointer leaves the widget.
    update(rectOf(FHover));
    FHover = Hit();
}

// ======================================================================
// TFM预排表

QString TFM预排表::CalcNameOfMasterObject(TObject *master)
{
    // The four types are tried in this order and the first match wins; any other object, or null,
    // yields an empty name.
    if (auto *g = dynamic_cast<TBanGroup *>(master))
        return g->Name();
    if (auto *b = dynamic_cast<TBan *>(master))
        return b->Name();
    if (auto *g = dynamic_cast<TTeacherGroup *>(master))
        return g->Name();
    if (auto *t = dynamic_cast<TTeacher *>(master))
        return t->Name();
    return QString();
}

TFM预排表::TFM预排表(QWidget *owner, TBT bt) : QDialog(owner), FBT(bt)
{
    // Only classes (班) and teachers (师) have a preschedule table; any other dimension raises.
    if (bt != TDim::班 && bt != TDim::师)
        pk::raise("TFM预排表.Create");
    const TInst &inst = taskFor("TFM预排表.Create");
    setFixedSize(832, 485);
    // Groups come before single members; this order is the one masterBar lists and the one whose
    // first item is opened below.
    if (bt == TDim::班)
        FMasterObjects = AsObjects(inst.FBanGroups) + AsObjects(inst.FBans);
    else
        FMasterObjects = AsObjects(inst.FTeacherGroups) + AsObjects(inst.FTeachers);

    lbTopic = new QLabel(this);
    QFont topic(QStringLiteral("黑体"));
    topic.setPixelSize(16);
    topic.setBold(true);
    lbTopic->setFont(topic);
    lbTopic->setGeometry(10, 2, 500, 20);
    auto *sub = new QLabel(QStringLiteral("如需要预先安排部分课程至指定时间，请在此设置。"), this);
    QFont kai(QStringLiteral("楷体"));
    kai.setPixelSize(15);
    sub->setFont(kai);
    sub->setStyleSheet(QStringLiteral("color: #3D7A7A"));
    sub->setGeometry(10, 22, 600, 19);

    // The grid fills the panel inside a 10-pixel border.
    plScrb = new QWidget(this);
    plScrb->setGeometry(0, 41, 681, 444);
    plScrb->setAutoFillBackground(true);
    QPalette pal = plScrb->palette();
    pal.setColor(QPalette::Window, QColor(0xF2, 0xF8, 0xFB));
    plScrb->setPalette(pal);
    FScrb = new TPrescheduleGrid(plScrb);
    FScrb->setGeometry(10, 10, 661, 424);
    // The grid stores a pointer to the calendar editorCalen returns.
    FScrb->Setup(editorCalen("TFM预排表.Create"));
    // The grid reads the model through PartsOf at every paint and never keeps any content itself.
    FScrb->Content = [this](const TCell &c) { return PartsOf(c); };
    FScrb->OnCellPress = [this](const TCell &c, QPoint at) { PopupCellMenu(c, at); };

    masterBar = new TMasterBar(this);
    masterBar->setGeometry(686, 45, 140, 26);
    masterBar->cbMasters->setToolTip(QStringLiteral("双击选择要查看的班级"));
    if (bt == TDim::班)
        masterBar->SetPicker(QStringLiteral("请选择班级或班级组"), TDim::班, TFormKind::fk班组班个, true);
    else
        masterBar->SetPicker(QStringLiteral("请选择教师或教师组"), TDim::师, TFormKind::fk师组师个, true);
    QStringList names;
    for (TObject *o : FMasterObjects)
        names.append(CalcNameOfMasterObject(o));
    masterBar->SetMasters(FMasterObjects, names);
    // Choosing in the bar goes through SetMaster, which ignores objects outside FMasterObjects.
    masterBar->OnChoose = [this](TObject *o) { SetMaster(o); };

    rdgroup操作内容 = new QGroupBox(QStringLiteral("当前操作内容"), this);
    rdgroup操作内容->setGeometry(686, 80, 140, 100);
    auto *rdLayout = new QVBoxLayout(rdgroup操作内容);
    FContentGroup = new QButtonGroup(this);
    const QStringList texts = bt == TDim::班
                                  ? QStringList{QStringLiteral("科目"), QStringLiteral("任课教师"),
                                                QStringLiteral("科目+任课教师")}
                                  : QStringList{QStringLiteral("科目"), QStringLiteral("任课班级"),
                                                QStringLiteral("科目+任课班级")};
    for (int i = 0; i < 3; ++i) {
        auto *rd = new QRadioButton(texts[i], rdgroup操作内容);
        rdLayout->addWidget(rd);
        // The button ids 0, 1 and 2 are the values 预排操作内容 returns and on which ValueItems and
        // Clear branch.
        FContentGroup->addButton(rd, i);
        rd操作内容.append(rd);
    }
    rd操作内容[0]->setChecked(true);

    btnClose = new QPushButton(QStringLiteral("关闭"), this);
    btnClose->setGeometry(716, 445, 90, 28);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);

    pm = new QMenu(this);
    mi单双周合并 = pm->addAction(QStringLiteral("单双周合并"));
    mi单双周拆分 = pm->addAction(QStringLiteral("单双周拆分"));
    mi清除 = pm->addAction(QStringLiteral("清除"));
    mi例外设置 = pm->addAction(QStringLiteral("设置例外"));
    mi例外清空 = pm->addAction(QStringLiteral("清空例外"));
    // PreparePopup appends the value items after this separator and removes them again on the next
    // popup.
    pm->addSeparator();
    // Fixed items act on FPopupCell, the cell the menu was prepared for, not on the selection.
    connect(mi单双周合并, &QAction::triggered, this, [this] { MergeCell(FPopupCell); });
    connect(mi单双周拆分, &QAction::triggered, this, [this] { SplitCell(FPopupCell); });
    connect(mi清除, &QAction::triggered, this, [this] { Clear(FPopupCell); });
    connect(mi例外设置, &QAction::triggered, this, [this] { SetExceptions(FPopupCell); });
    connect(mi例外清空, &QAction::triggered, this, [this] { ClearExceptions(FPopupCell); });

    // Opening the first master also enables the grid; with no masters nothing is set and the grid
    // stays disabled.
    if (!FMasterObjects.isEmpty())
        SetMaster(FMasterObjects.first());
    lbTopic->setText(bt == TDim::班 ? QStringLiteral("班级指定时间预排课") : QStringLiteral("教师指定时间预排课"));
    setWindowTitle(lbTopic->text());
    // Without a master there is nothing to edit: the grid stays grey.
    FScrb->setEnabled(FMasterObject != nullptr);
}

// checkedId answers -1 while no button is checked, which is clamped to 0.
int TFM预排表::预排操作内容() const { return std::max(0, FContentGroup->checkedId()); }

void TFM预排表::Set预排操作内容(int index)
{
    // Out-of-range indices are ignored and leave the current choice unchanged.
    if (index >= 0 && index < rd操作内容.size())
        rd操作内容[index]->setChecked(true);
}

void TFM预排表::SetMaster(TObject *value)
{
    // Null, the current master, or an object not in the list is ignored, so reselecting costs
    // nothing.
    if (!value || value == FMasterObject || !FMasterObjects.contains(value))
        return;
    FMasterObject = value;
    // Only groups have an exception table, so it is cleared before the type test sets it again.
    F例外表 = nullptr;
    if (auto *g = dynamic_cast<TBanGroup *>(value)) {
        F组个 = T组个::组;
        F预排表 = g->FRG组设预排表.get();
        F例外表 = g->FRG组设预排例外表.get();
    } else if (auto *b = dynamic_cast<TBan *>(value)) {
        F组个 = T组个::个;
        F预排表 = b->FRG个设预排表.get();
    } else if (auto *g = dynamic_cast<TTeacherGroup *>(value)) {
        F组个 = T组个::组;
        F预排表 = g->FRG组设预排表.get();
        F例外表 = g->FRG组设预排例外表.get();
    } else if (auto *t = dynamic_cast<TTeacher *>(value)) {
        F组个 = T组个::个;
        F预排表 = t->FRG个设预排表.get();
    } else
        pk::raise("TFM预排表.SetMaster");
    // A single master needs its preschedule table; a group needs its exception table as well.
    // Anything less raises.
    if (!F预排表 || (F组个 == T组个::组 && !F例外表))
        pk::raise("TFM预排表.SetMaster");
    masterBar->Show(value);
    FScrb->setEnabled(true);
    // The whole grid repaints because every cell now shows another master's content.
    FScrb->update();
}

QList<TFM预排表::TWeekContent> TFM预排表::ContentGet(const TCell &cell) const
{
    QList<TWeekContent> parts;
    if (!F预排表)
        return parts;
    // One value per week of the cycle; groups take their objects from the exception table, single
    // masters from each week's own Obj.
    const TRG预排表::TDHValues values = F预排表->GetDH(cell.d, cell.h);
    const TRG预排例外表::TDHWAArray exceptions =
        F例外表 ? F例外表->GetDHWAArray(cell.d, cell.h) : TRG预排例外表::TDHWAArray();
    // value(w) returns an empty list when the exception array has no entry for week w.
    for (int w = 0; w < values.size(); ++w)
        parts.append({values[w].Course, F例外表 ? exceptions.value(w) : values[w].Obj});
    // A split half shows only its own week: week 0 for the odd half, week 1 for the even half.
    if (cell.wk == TWeekKind::wk单)
        return parts.mid(0, 1);
    if (cell.wk == TWeekKind::wk双)
        return parts.mid(1, 1);
    // A plain cell collapses to one part when both weeks agree: Math with {A} in both weeks gives
    // one part, but English in the even week keeps two.
    if (parts.size() == 2 && parts[0].course == parts[1].course && SameMembers(parts[0].objs, parts[1].objs))
        parts.removeLast();
    return parts;
}

QList<int> TFM预排表::CoveredWeeks(const TCell &cell) const
{
    switch (cell.wk) {
    case TWeekKind::wk单: return {0};
    case TWeekKind::wk双: return {1};
    // A plain cell covers both weeks only in a two-week cycle.
    default: return FScrb->Weeks() == 2 ? QList<int>{0, 1} : QList<int>{0};
    }
}

QString TFM预排表::ObjNames(const QList<TObject *> &objs) const
{
    QStringList names;
    for (TObject *o : objs)
        names.append(CalcNameOfMasterObject(o));
    // Names are joined with '_'; an empty list gives an empty string.
    return names.join(u'_');
}

QList<TPrescheduleGrid::TPart> TFM预排表::PartsOf(const TCell &cell) const
{
    QList<TPrescheduleGrid::TPart> parts;
    for (const TWeekContent &c : ContentGet(cell)) {
        TPrescheduleGrid::TPart part;
        // A part is filled when it has either a course or objects, so objects alone still colour
        // the area.
        part.having = c.course || !c.objs.isEmpty();
        part.main = c.course ? c.course->Name() : QString();
        if (!c.objs.isEmpty())
            part.sub = IsGroup() ? QString::number(c.objs.size()) + QStringLiteral("例外..") : ObjNames(c.objs);
        parts.append(part);
    }
    return parts;
}

QList<TFM预排表::TValue> TFM预排表::ValueItems() const
{
    QList<TValue> r;
    if (!FMasterObject)
        return r;
    const TInst &inst = taskFor("TFM预排表.ValueItems");
    const int content = 预排操作内容();
    auto *ban = dynamic_cast<TBan *>(FMasterObject);
    auto *teacher = dynamic_cast<TTeacher *>(FMasterObject);
    // A group is offered every course of the task, and only for content 0; under contents 1 and 2
    // its menu has no value items.
    if (IsGroup()) {
        if (content == 0)
            for (TCourse *c : inst.FCourses)
                r.append({TValue::Course, c, {}, c->Name()});
        return r;
    }
    if (content == 0) {
        for (TCourse *c : inst.FCourses)
            if (ban ? ban->CheckCourse(c) : teacher->CheckCourse(c))
                r.append({TValue::Course, c, {}, c->Name()});
    } else if (content == 1) {
        // Content 1 offers each teacher set of a class, or each class set of a teacher, as one
        // item.
        QList<QList<TObject *>> sets;
        if (ban)
            for (const QList<TTeacher *> &set : ban->Get任课教师Objs())
                sets.append(AsObjects(set));
        else
            for (const QList<TBan *> &set : teacher->Get任课班级Objs())
                sets.append(AsObjects(set));
        for (const QList<TObject *> &set : sets)
            r.append({TValue::Obj, nullptr, set, ObjNames(set)});
    } else {
        // Content 2 offers one item per plan element: its course with its teachers (for a class)
        // or classes (for a teacher), captioned "course names".
        for (TElem *e : ban ? ban->FElems : teacher->FElems) {
            const QList<TObject *> objs = ban ? AsObjects(e->FTeachers) : AsObjects(e->FBans);
            r.append({TValue::CourseObj, e->FCourse, objs, e->FCourse->Name() + u' ' + ObjNames(objs)});
        }
    }
    return r;
}

void TFM预排表::PreparePopup(const TCell &cell)
{
    for (QAction *a : FPopupDynamicMIs) {
        // Deletion is deferred to the event loop rather than done at once.
        pm->removeAction(a);
        a->deleteLater();
    }
    FPopupDynamicMIs.clear();
    // Saved for the fixed items, which read it when triggered.
    FPopupCell = cell;
    const bool twoWeeks = FScrb->Weeks() == 2;
    // Merge is offered only on halves, split only on plain cells, and neither outside a two-week
    // cycle.
    mi单双周合并->setEnabled(twoWeeks && cell.wk != TWeekKind::wkO);
    mi单双周拆分->setEnabled(twoWeeks && cell.wk == TWeekKind::wkO);
    // Exceptions exist only for groups, so these items are hidden for single masters.
    mi例外设置->setVisible(IsGroup());
    mi例外清空->setVisible(IsGroup());
    // Each item carries its value's index: the value never travels as text.
    FPopupValues = ValueItems();
    for (int i = 0; i < FPopupValues.size(); ++i) {
        auto *a = new QAction(FPopupValues[i].caption, pm);
        a->setData(i);
        connect(a, &QAction::triggered, this, [this, a] {
            const int index = a->data().toInt();
            // The index is checked against the current FPopupValues before use.
            if (index >= 0 && index < FPopupValues.size())
                ApplyValue(FPopupCell, FPopupValues[index]);
        });
        pm->addAction(a);
        FPopupDynamicMIs.append(a);
    }
}

void TFM预排表::PopupCellMenu(const TCell &cell, const QPoint &globalPos)
{
    // Without a master there are no tables to act on, so no menu opens.
    if (!FMasterObject)
        return;
    PreparePopup(cell);
    PopupMenu(pm, globalPos);
}

void TFM预排表::ApplyValue(const TCell &cell, const TValue &value)
{
    Guarded([&] {
        // The cell may have been split or merged since the menu opened; HasCell then fails and
        // nothing is written.
        if (!F预排表 || !FScrb->HasCell(cell))
            return;
        const QList<TWeekContent> parts = ContentGet(cell);
        const TRG预排表::TDHValues values = F预排表->GetDH(cell.d, cell.h);
        // A course value compares only courses, an object value only objects, and a combined value
        // both.
        const auto differs = [&](const TWeekContent &p) {
            switch (value.kind) {
            case TValue::Course: return p.course != value.course;
            case TValue::Obj: return !SameMembers(p.objs, value.objs);
            default: return p.course != value.course || !SameMembers(p.objs, value.objs);
            }
        };
        // When every shown part already matches, nothing is written and nothing repaints.
        if (std::none_of(parts.begin(), parts.end(), differs))
            return;
        // Each covered week is written only where it differs: choosing Math on a plain cell with
        // odd Math and even English writes only week 1.
        for (int w : CoveredWeeks(cell)) {
            const TRG预排表::TWDHValue &v = values[w];
            switch (value.kind) {
            case TValue::Course:
                if (v.Course != value.course)
                    F预排表->WDHSetCourse(w, cell.d, cell.h, value.course);
                break;
            case TValue::Obj:
                if (!SameMembers(v.Obj, value.objs))
                    F预排表->WDHSetObj(w, cell.d, cell.h, value.objs);
                break;
            case TValue::CourseObj:
                if (!v.CheckSameTo(value.course, value.objs))
                    F预排表->WDHSet(w, cell.d, cell.h, value.course, value.objs);
                break;
            }
        }
        FScrb->UpdateCell(cell);
    });
}

void TFM预排表::Clear(const TCell &cell)
{
    Guarded([&] {
        if (!F预排表 || !FScrb->HasCell(cell))
            return;
        const QList<TWeekContent> parts = ContentGet(cell);
        // The checks run over the shown parts, but the write then goes to every covered week.
        const bool hasCourse = std::any_of(parts.begin(), parts.end(), [](const TWeekContent &p) { return p.course; });
        // A group's objects are its exceptions, which "清除" leaves alone.
        const bool hasObjs = !IsGroup() && std::any_of(parts.begin(), parts.end(),
                                                      [](const TWeekContent &p) { return !p.objs.isEmpty(); });
        // Content 0 clears courses, 1 clears objects, and 2 clears both. For a group hasObjs is
        // false, so content 1 writes nothing and content 2 writes only when a course is present.
        const int content = 预排操作内容();
        for (int w : CoveredWeeks(cell)) {
            if (content == 0 && hasCourse)
                F预排表->WDHSetCourse(w, cell.d, cell.h, nullptr);
            else if (content == 1 && hasObjs)
                F预排表->WDHSetObj(w, cell.d, cell.h, {});
            else if (content == 2 && (hasCourse || hasObjs))
                F预排表->WDHSet(w, cell.d, cell.h, nullptr, {});
        }
        FScrb->UpdateCell(cell);
    });
}

void TFM预排表::SetExceptions(const TCell &cell)
{
    Guarded([&] {
        if (!IsGroup() || !F例外表 || !FScrb->HasCell(cell))
            return;
        const QList<TWeekContent> parts = ContentGet(cell);
        // One chosen list would overwrite two different week lists, so the user must split the
        // slot first. Weeks that differ only in course still proceed.
        if (parts.size() == 2 && !SameMembers(parts[0].objs, parts[1].objs)) {
            notifier().information(QStringLiteral("提示"),
                                   QStringLiteral("当前单双周例外项不一致，请先拆分单双周，然后分别查看设置！"));
            return;
        }
        TObject *group = FMasterObject;
        // The first shown part's exceptions seed the dialog's selection.
        const QList<TObject *> current = parts.isEmpty() ? QList<TObject *>() : parts.first().objs;
        QList<TObject *> chosen = current;
        const bool bans = FBT == TDim::班;
        // A false result, such as a cancel, leaves the model untouched.
        if (!ShowCBTRSelects(this,
                             bans ? QStringLiteral("班级组指定时间预排--例外班级设置")
                                  : QStringLiteral("教师组指定时间预排--例外教师设置"),
                             FBT, bans ? TFormKind::fk班个 : TFormKind::fk师个, group, 1, 0, {}, chosen))
            return;
        if (group != FMasterObject)
            return;
        // An unchanged choice writes nothing.
        if (std::all_of(parts.begin(), parts.end(), [&](const TWeekContent &p) { return SameMembers(p.objs, chosen); }))
            return;
        const TRG预排例外表::TDHWAArray lists = F例外表->GetDHWAArray(cell.d, cell.h);
        // SyncMembers brings each covered week's list to the chosen one, calling WDHRemoveObj and
        // WDHAddObj for members that differ.
        for (int w : CoveredWeeks(cell))
            SyncMembers<TObject>(
                lists.value(w), chosen, [&](TObject *m) { F例外表->WDHRemoveObj(w, cell.d, cell.h, m); },
                [&](TObject *m) { F例外表->WDHAddObj(w, cell.d, cell.h, m); });
        FScrb->UpdateCell(cell);
    });
}

void TFM预排表::ClearExceptions(const TCell &cell)
{
    Guarded([&] {
        if (!IsGroup() || !F例外表 || !FScrb->HasCell(cell))
            return;
        // Read into a local copy first, so removals do not change the list being iterated.
        const TRG预排例外表::TDHWAArray lists = F例外表->GetDHWAArray(cell.d, cell.h);
        for (int w : CoveredWeeks(cell))
            for (TObject *m : lists.value(w))
                F例外表->WDHRemoveObj(w, cell.d, cell.h, m);
        FScrb->UpdateCell(cell);
    });
}

void TFM预排表::SplitCell(const TCell &cell)
{
    Guarded([&] {
        // Splitting outside a two-week cycle is treated as an error and raises.
        if (FScrb->Weeks() != 2)
            pk::raise("TFM预排表.mi单双周拆分Click");
        // Only an existing plain cell is split. HasCell with wkO proves the slot is unsplit, so
        // SetSplit's own check for a real change holds.
        if (cell.wk == TWeekKind::wkO && FScrb->HasCell(cell))
            FScrb->SetSplit(cell.d, cell.h, true);
    });
}

void TFM预排表::MergeCell(const TCell &cell)
{
    Guarded([&] {
        if (FScrb->Weeks() != 2)
            pk::raise("TFM预排表.mi单双周合并Click");
        // Only an existing half is merged; HasCell with a half's week kind proves the slot is
        // split.
        if (cell.wk != TWeekKind::wkO && FScrb->HasCell(cell))
            FScrb->SetSplit(cell.d, cell.h, false);
    });
}

void ShowPreschedule(QWidget *owner, TBT bt)
{
    // Runs modally; the dialog lives on the stack and is destroyed when exec returns.
    TFM预排表 window(owner, bt);
    window.exec();
}

} // namespace pk
