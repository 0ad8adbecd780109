/*
 * Builds the teacher query dialogs over the current task, and the functions that open them. The
 * free/busy query keeps its marks in a TFreeBusyQuery. Every click, head double-click, menu
 * command or button changes that query, and marksChanged then repaints the picker and refreshes
 * the teacher list. The lesson statistics dialog keeps its own marks and subject restrictions. It
 * fills its grid only when a grouping button runs RecountTeacherStats, which also hides the
 * columns that grouping does not use. The distribution windows count once when built, and ShowKind
 * rewrites the count columns for one lesson kind.
 */
#include "reports/teacher_windows.h"

#include "app/ui/dialog_parts.h"
#include "core/calendar.h"
#include "model/entities/coursub.h"
#include "model/entities/teacher.h"
#include "model/inst.h"
#include "reports/stats_grid.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QGuiApplication>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include <cmath>

namespace pk {
namespace reports {

namespace {

// The picker panel as the windows are designed.
constexpr int kPanelWidth = 420;
// The panel size both size functions are given; each falls back to fixed cell sizes when the panel
// is too small.
constexpr int kPanelHeight = 180;
// Silver marks non-working cells in both pickers; navy marks a chosen time.
const QColor kSilver(0xC0, 0xC0, 0xC0);
const QColor kNavy(0x00, 0x00, 0x80);
const QColor kPanelColour(0xF2, 0xF8, 0xFB);

// Rounds halves to even, as the sizes are specified.
int roundEven(double v) { return int(std::nearbyint(v)); }

// A centred, bold, 16-point heading in 黑体 for the top of each window.
QLabel *topicLabel(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    QFont f(QStringLiteral("黑体"));
    f.setPointSize(16);
    f.setBold(true);
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

// Wraps a single widget in a titled box; the box's layout reparents the widget.
QGroupBox *group(const QString &title, QWidget *content, QWidget *parent)
{
    auto *g = new QGroupBox(title, parent);
    auto *l = new QVBoxLayout(g);
    l->addWidget(content);
    return g;
}

// One checkable, unchecked item per subject from AllCoursubs, with the subject's pointer stored in
// UserRole; coursubOf reads it back when a check changes.
QListWidget *coursubList(const TInst &inst, QWidget *parent)
{
    auto *lv = new QListWidget(parent);
    for (TCoursub *c : AllCoursubs(inst)) {
        auto *item = new QListWidgetItem(c->Name(), lv);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void *>(c)));
    }
    return lv;
}

TCoursub *coursubOf(const QListWidgetItem *item) { return static_cast<TCoursub *>(item->data(Qt::UserRole).value<void *>()); }

// Heads in 宋体 7 point: the day's ID and the period's label.
void setupPicker(TDayPeriodPicker *picker, const TCalen &calen, const TPickerSizes &sizes)
{
    QFont heads(QStringLiteral("宋体"));
    heads.setPointSize(7);
    picker->DayHeadFont = heads;
    picker->HourHeadFont = heads;
    // The captions and the cell test read the calendar through a reference each time they run, so
    // the calendar must outlive the picker.
    picker->DayCaption = [&calen](int d) { return QString(calen.ArrayDays()[d]->ID); };
    picker->HourCaption = [&calen](int h) { return calen.ArrayHours()[h]->ID(); };
    picker->CellReacts = [&calen](int d, int h) { return calen.ArrayDHours()(d, h)->Work(); };
    picker->DayHeadHint = QStringLiteral("双击选择或反选该日次所有时点");
    picker->HourHeadHint = QStringLiteral("双击选择或反选该节次所有时点");
    // The 12 and 15 match what the size functions subtract from the panel's width and height.
    picker->SetFixed(calen.NUM_D(), calen.NUM_H(), 12, 15, sizes.XDayWidth, sizes.YHourHeight);
}

// Sets the picker on a panel in the panel colour with no margins; the picker, created without a
// parent, is reparented here.
QWidget *pickerPanel(TDayPeriodPicker *picker, QWidget *parent)
{
    auto *panel = new QWidget(parent);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, kPanelColour);
    panel->setPalette(pal);
    auto *l = new QHBoxLayout(panel);
    l->setContentsMargins(0, 0, 0, 0);
    picker->setParent(panel);
    l->addWidget(picker);
    return panel;
}

} // namespace

// The day width is built from its half, so it is always even. With a 420 by 180 panel, 5 days and
// 8 periods, the half is round((408 / 5 − 1) / 2) = round(40.3) = 40, so the width is 80. The
// height is round(165 / 8) − 1 = 21 − 1 = 20. With 10 periods, 16.5 rounds to even 16, giving 15.
// With 11 periods, 191 exceeds 180, so the height falls back to 15.
TPickerSizes FreeBusyPickerSizes(int panelWidth, int panelHeight, int days, int hours)
{
    TPickerSizes s;
    s.XDayWidthDiv2 = panelWidth < 13 * days + 12 ? 6 : roundEven((double(panelWidth - 12) / days - 1) / 2);
    s.XDayWidth = 2 * s.XDayWidthDiv2;
    s.YHourHeight = panelHeight < 16 * hours + 15 ? 15 : roundEven(double(panelHeight - 15) / hours) - 1;
    return s;
}

// Same rules without halving: 5 days in 420 pixels give round(81.6) − 1 = 81, and too narrow a
// panel gives 12. XDayWidthDiv2 stays 0.
TPickerSizes StatsPickerSizes(int panelWidth, int panelHeight, int days, int hours)
{
    TPickerSizes s;
    s.XDayWidth = panelWidth < 13 * days + 12 ? 12 : roundEven(double(panelWidth - 12) / days) - 1;
    s.YHourHeight = panelHeight < 16 * hours + 15 ? 15 : roundEven(double(panelHeight - 15) / hours) - 1;
    return s;
}

// Draws the week marks over the base picker, and only when both callbacks are set; non-working
// cells keep the base painting. With one week the whole cell shows its mark. With two, week 0
// fills the left half and week 1 the right half, navy when marked and white when not.
void TWeekHalvesPicker::paintEvent(QPaintEvent *event)
{
    TDayPeriodPicker::paintEvent(event);
    if (!WeekMarked || !Working)
        return;
    QPainter p(this);
    for (int d = 0; d < Days(); ++d)
        for (int h = 0; h < Hours(); ++h) {
            if (!Working(d, h))
                continue;
            const QRect r = CellRect(d, h);
            for (int w = 0; w < Weeks; ++w) {
                QRect part = r;
                if (Weeks == 2) {
                    part.setWidth(r.width() / 2);
                    if (w == 1)
                        part.moveLeft(r.left() + r.width() / 2);
                }
                p.fillRect(part, WeekMarked(w, d, h) ? kNavy : Qt::white);
            }
        }
}

// ---- free/busy

Tfm空课有课教师查询::Tfm空课有课教师查询(QWidget *owner, bool busy)
    : QDialog(owner), m_inst(*currentInst()), m_query(std::make_unique<TFreeBusyQuery>(m_inst, busy))
{
    // m_inst comes from currentInst() without a check; the Show functions below open the dialog
    // only when a current task exists.
    const TCalen &calen = *m_inst.FCalen;
    setWindowTitle(busy ? QStringLiteral("有课教师查询") : QStringLiteral("空课教师查询"));
    lbTopic = topicLabel(busy ? QStringLiteral("指定时间有课教师查询") : QStringLiteral("指定时间空课教师查询"), this);
    lvCoursubs = coursubList(m_inst, this);
    lvResults = new QListWidget(this);
    lvResults->setSelectionMode(QAbstractItemView::NoSelection);

    // Created without a parent; pickerPanel reparents it.
    m_picker = new TWeekHalvesPicker;
    m_picker->Weeks = calen.NUM_W();
    m_picker->Working = [&calen](int d, int h) { return calen.ArrayDHours()(d, h)->Work(); };
    // Marks are read from the query at paint time, so a repaint after any change is enough to show
    // it.
    m_picker->WeekMarked = [this](int w, int d, int h) { return m_query->Marked(w, d, h); };
    m_picker->CellColor = [&calen](int d, int h) { return calen.ArrayDHours()(d, h)->Work() ? QColor(Qt::white) : kSilver; };
    setupPicker(m_picker, calen, FreeBusyPickerSizes(kPanelWidth, kPanelHeight, calen.NUM_D(), calen.NUM_H()));
    const auto dh = [&calen](int d, int h) { return calen.ArrayDHours()(d, h); };
    // Every change to the marks goes through marksChanged, which repaints the picker and recounts
    // the results.
    m_picker->OnCellClick = [this, dh](int d, int h) {
        m_query->ToggleMark(dh(d, h));
        marksChanged();
    };
    // Toggles each working period of the day separately, so in a partly marked day the marked
    // cells become unmarked and the rest become marked.
    m_picker->OnDayHeadDoubleClick = [this, dh, &calen](int d) {
        for (int h = 0; h < calen.NUM_H(); ++h)
            if (dh(d, h)->Work())
                m_query->ToggleMark(dh(d, h));
        marksChanged();
    };
    // Toggles each working day of the period separately, as the day-head double-click does for
    // periods.
    m_picker->OnHourHeadDoubleClick = [this, dh, &calen](int h) {
        for (int d = 0; d < calen.NUM_D(); ++d)
            if (dh(d, h)->Work())
                m_query->ToggleMark(dh(d, h));
        marksChanged();
    };

    // Command indexes follow the captions: 0 marks every week, 1 only the odd week, 2 only the
    // even week, 3 clears. MenuCommand turns the index into week flags.
    pm = new QMenu(this);
    const QStringList captions{QStringLiteral("选中"), QStringLiteral("仅检测单周"), QStringLiteral("仅检测双周"),
                               QStringLiteral("清除")};
    for (int i = 0; i < captions.size(); ++i) {
        // The lambda reads the cell when the action is triggered, taking what the last right click
        // stored.
        QAction *a = pm->addAction(captions[i], this, [this, i] { MenuCommand(m_menuD, m_menuH, i); });
        // The single-week commands show only in a two-week calendar.
        a->setVisible(i == 0 || i == 3 || calen.NUM_W() == 2);
    }
    m_picker->OnCellRightDown = [this](int d, int h, QPoint at) {
        m_menuD = d;
        m_menuH = h;
        pm->popup(at);
    };

    // Checking or unchecking a subject changes the query's restriction and refreshes the results
    // at once.
    connect(lvCoursubs, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        m_query->SetRestricted(coursubOf(item), item->checkState() == Qt::Checked);
        RefreshResults();
    });
    auto *selectAll = new QPushButton(QStringLiteral("全部选择"), this);
    auto *clearAll = new QPushButton(QStringLiteral("清除选择"), this);
    auto *close = new QPushButton(QStringLiteral("关闭"), this);
    connect(selectAll, &QPushButton::clicked, this, [this] {
        m_query->MarkAll();
        marksChanged();
    });
    connect(clearAll, &QPushButton::clicked, this, [this] {
        m_query->ClearAll();
        marksChanged();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lbTopic);
    layout->addWidget(group(QStringLiteral("选择查询科目教师组（不选择表示不限）"), lvCoursubs, this));
    layout->addWidget(group(QStringLiteral("选择需要检测的时间"), pickerPanel(m_picker, this), this));
    layout->addWidget(group(QStringLiteral("查询结果"), lvResults, this));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(selectAll);
    buttons->addWidget(clearAll);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
    // The dialog takes the layout's size hint, so shrinking a list below also shrinks the window.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // On a short screen (768 pixels) the buttons would fall below its edge:
    // the two lists give up height first, the results' list before the other.
    if (const QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen()) {
        const int room = RoomOnScreen(screen).height();
        // Each pass recomputes the excess after the previous list shrank, and stops once
        // everything fits; no list goes below 90 pixels. A hint of 900 with 740 pixels of room
        // gives 160 to lose. A results list hinting 200 can only drop to 90, saving 110, so the
        // subject list gives up the other 50.
        for (QListWidget *list : {lvResults, lvCoursubs}) {
            const int excess = layout->sizeHint().height() - room;
            if (excess <= 0)
                break;
            list->setFixedHeight(std::max(90, list->sizeHint().height() - excess));
            // Makes the next sizeHint reflect the new fixed height.
            layout->invalidate();
        }
    }
    // Qt would centre it only once shown, taking the position for the frame's
    // while the window manager has not framed it yet: so tall a window then
    // has its title bar above the screen.
    layout->activate();
    PlaceOnScreen(this, owner);
}

Tfm空课有课教师查询::~Tfm空课有课教师查询() = default;

QStringList Tfm空课有课教师查询::ResultNames() const
{
    QStringList r;
    for (int i = 0; i < lvResults->count(); ++i)
        r << lvResults->item(i)->text();
    return r;
}

// Rebuilds the list from scratch on each call, one item per teacher in the order Results gives
// them.
void Tfm空课有课教师查询::RefreshResults()
{
    lvResults->clear();
    for (TTeacher *t : m_query->Results())
        new QListWidgetItem(t->Name(), lvResults);
}

void Tfm空课有课教师查询::MenuCommand(int d, int h, int command)
{
    // m_menuD and m_menuH stay -1 until a right click has recorded a cell.
    if (d < 0 || h < 0)
        return;
    TDHour *dh = m_inst.FCalen->ArrayDHours()(d, h);
    const int weeks = m_query->Weeks();
    // Command 0 starts every week flag true; the others start all false, and commands 1 and 2 then
    // set only week command − 1. With two weeks, command 2 gives {false, true}. Command 3 leaves
    // every flag false, which clears the cell.
    QVector<bool> flags(weeks, command == 0);
    if (command == 1 || command == 2)
        for (int w = 0; w < weeks; ++w)
            flags[w] = w == command - 1;
    m_query->SetMark(dh, flags);
    marksChanged();
}

void Tfm空课有课教师查询::marksChanged()
{
    // Repaints first so the marks show, then recounts the results from the new marks.
    m_picker->update();
    RefreshResults();
}

// ---- lesson statistics

namespace {

// One grid column of the lesson statistics. The table's order must match the order
// RecountTeacherStats builds each row in: seven fields, then one count per kind in AllQTypes
// order.
struct TStatsColumn {
    const char *title;
    // Shown in these groupings (bit per TSTATSMode).
    unsigned modes;
};
// bit places a mode at the bit of its enum value; kAll sets bits 0 to 4.
constexpr unsigned bit(TSTATSMode m) { return 1u << unsigned(m); }
constexpr unsigned kAll = 0x1F;
const TStatsColumn kStatsColumns[] = {
    {"教师", kAll},
    {"年级", bit(TSTATSMode::sm按年级) | bit(TSTATSMode::sm按年级科目)},
    {"年级数", bit(TSTATSMode::sm总体)},
    {"科目", bit(TSTATSMode::sm按科目) | bit(TSTATSMode::sm按年级科目) | bit(TSTATSMode::sm按课项)},
    {"科数", bit(TSTATSMode::sm总体)},
    {"班级", bit(TSTATSMode::sm按课项)},
    {"班数", bit(TSTATSMode::sm总体)},
    {"课数|正", kAll},
    {"课数|补", kAll},
    {"课数|早", kAll},
    {"课数|晚", kAll},
};

} // namespace

Tfm教师课时统计::Tfm教师课时统计(QWidget *owner) : QDialog(owner), m_inst(*currentInst())
{
    const TCalen &calen = *m_inst.FCalen;
    setWindowTitle(QStringLiteral("教师课时综合统计"));
    lvCoursubs = coursubList(m_inst, this);
    // Keeps FRestrictedCourubs free of duplicates. A change does not recount, so the grid only
    // updates on the next grouping button.
    connect(lvCoursubs, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        TCoursub *c = coursubOf(item);
        if (item->checkState() == Qt::Checked && !FRestrictedCourubs.contains(c))
            FRestrictedCourubs.append(c);
        else if (item->checkState() != Qt::Checked)
            FRestrictedCourubs.removeOne(c);
    });
    // Every working day-period starts marked.
    FDAHArray_是否检测 = QVector<bool>(calen.NUM_D() * calen.NUM_H(), false);
    // Each ToggleMark here flips an all-false flag to marked and adds the hour to F检测DHours.
    // m_picker is still null at this point, which is why ToggleMark checks it before updating a
    // cell.
    for (int d = 0; d < calen.NUM_D(); ++d)
        for (int h = 0; h < calen.NUM_H(); ++h)
            if (calen.ArrayDHours()(d, h)->Work())
                ToggleMark(d, h);

    m_picker = new TDayPeriodPicker;
    m_picker->CellColor = [this, &calen](int d, int h) {
        if (!calen.ArrayDHours()(d, h)->Work())
            return kSilver;
        // Flags are stored day by day: day d, period h sits at d × NUM_H + h.
        return FDAHArray_是否检测[d * calen.NUM_H() + h] ? kNavy : QColor(Qt::white);
    };
    setupPicker(m_picker, calen, StatsPickerSizes(kPanelWidth, kPanelHeight, calen.NUM_D(), calen.NUM_H()));
    m_picker->OnCellClick = [this](int d, int h) { ToggleMark(d, h); };
    // Toggles, rather than sets, each working period of the day; the period-head double-click does
    // the same down a period.
    m_picker->OnDayHeadDoubleClick = [this, &calen](int d) {
        for (int h = 0; h < calen.NUM_H(); ++h)
            if (calen.ArrayDHours()(d, h)->Work())
                ToggleMark(d, h);
    };
    m_picker->OnHourHeadDoubleClick = [this, &calen](int h) {
        for (int d = 0; d < calen.NUM_D(); ++d)
            if (calen.ArrayDHours()(d, h)->Work())
                ToggleMark(d, h);
    };

    gd = new TStatsGrid(this);
    QStringList titles;
    for (const TStatsColumn &c : kStatsColumns)
        titles << QString::fromUtf8(c.title);
    // Every column shows, and the grid has no rows, until the first recount hides the columns the
    // grouping does not use.
    gd->SetColumns(titles);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(topicLabel(QStringLiteral("教师课时综合统计"), this));
    auto *top = new QHBoxLayout;
    top->addWidget(group(QStringLiteral("科目范围（不选择表示不限）"), lvCoursubs, this));
    top->addWidget(group(QStringLiteral("选择需要统计的时间范围"), pickerPanel(m_picker, this), this));
    layout->addLayout(top);
    auto *buttons = new QHBoxLayout;
    auto *selectAll = new QPushButton(QStringLiteral("全部选择"), this);
    auto *clearAll = new QPushButton(QStringLiteral("清除选择"), this);
    // Toggles only unmarked working cells, so every working cell ends up marked.
    connect(selectAll, &QPushButton::clicked, this, [this, &calen] {
        for (int d = 0; d < calen.NUM_D(); ++d)
            for (int h = 0; h < calen.NUM_H(); ++h)
                if (calen.ArrayDHours()(d, h)->Work() && !FDAHArray_是否检测[d * calen.NUM_H() + h])
                    ToggleMark(d, h);
    });
    connect(clearAll, &QPushButton::clicked, this, [this] {
        // Iterates over a copy, since ToggleMark removes each hour from F检测DHours while the loop
        // runs.
        for (TDHour *dh : QList<TDHour *>(F检测DHours))
            ToggleMark(dh->Day->Index, dh->Hour->Index);
    });
    buttons->addWidget(selectAll);
    buttons->addWidget(clearAll);
    const struct {
        const char *caption;
        TSTATSMode mode;
    } modes[] = {{"总体统计", TSTATSMode::sm总体},
                 {"分年级统计", TSTATSMode::sm按年级},
                 {"分科目统计", TSTATSMode::sm按科目},
                 {"分年级分科目统计", TSTATSMode::sm按年级科目},
                 {"分科目分班级统计", TSTATSMode::sm按课项}};
    // Each button sets the grouping and recounts through SetMode.
    for (const auto &m : modes) {
        auto *b = new QPushButton(QString::fromUtf8(m.caption), this);
        const TSTATSMode mode = m.mode;
        connect(b, &QPushButton::clicked, this, [this, mode] { SetMode(mode); });
        buttons->addWidget(b);
    }
    auto *close = new QPushButton(QStringLiteral("关闭"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
    layout->addWidget(group(QStringLiteral("统计结果"), gd, this));
    resize(900, 640);
}

// Returns the first child button whose caption matches exactly, or nullptr when none does.
QPushButton *Tfm教师课时统计::Button(const QString &caption) const
{
    for (QPushButton *b : findChildren<QPushButton *>())
        if (b->text() == caption)
            return b;
    return nullptr;
}

void Tfm教师课时统计::ToggleMark(int d, int h)
{
    const TCalen &calen = *m_inst.FCalen;
    TDHour *dh = calen.ArrayDHours()(d, h);
    // d and h must lie inside the calendar, and the flags must already be sized for it.
    bool &mark = FDAHArray_是否检测[d * calen.NUM_H() + h];
    mark = !mark;
    // The list follows the flags: an hour is appended when marked and removed when unmarked. It
    // therefore holds each marked hour once, in the order it was marked.
    if (mark)
        F检测DHours.append(dh);
    else
        F检测DHours.removeOne(dh);
    if (m_picker)
        m_picker->UpdateCell(d, h);
}

void Tfm教师课时统计::RecountTeacherStats()
{
    // Updates are off while rows are replaced and columns hidden, and come back on at the end so
    // the grid repaints once.
    gd->setUpdatesEnabled(false);
    QList<QList<QVariant>> rows;
    for (const TStatsRow &r : reports::RecountTeacherStats(m_inst, FSTATSMode, FRestrictedCourubs, F检测DHours)) {
        // Values go in the column order of kStatsColumns.
        QList<QVariant> row{r.Teacher, r.Grade, r.GradeNUM, r.Course, r.CourseNUM, r.Bans, r.BanNUM};
        for (QType q : AllQTypes)
            row << QVariant(r.Counts[q]);
        rows << row;
    }
    gd->SetRows(rows);
    // Hides each column whose mode bits miss the current grouping. In sm按年级, for example, only 教师,
    // 年级 and the four 课数 columns stay.
    for (int c = 0; c < int(std::size(kStatsColumns)); ++c)
        gd->setColumnHidden(c, !(kStatsColumns[c].modes & bit(FSTATSMode)));
    gd->setUpdatesEnabled(true);
}

// ---- distributions

TDistributionWindow::TDistributionWindow(QWidget *owner, bool periods) : QDialog(owner), m_periods(periods)
{
    // Takes currentInst() without a check; the Show functions below check it.
    const TInst &inst = *currentInst();
    const TCalen &calen = *inst.FCalen;
    const QString topic = periods ? QStringLiteral("教师各时课数分布") : QStringLiteral("教师各日课数分布");
    setWindowTitle(topic);
    gd = new TStatsGrid(this);
    QStringList titles{QStringLiteral("教师"), QStringLiteral("总课数")};
    // The period window has teacher, total, five summary columns, then one column per period under
    // the shared upper title 节次. The day window has teacher, total and one column per day.
    if (periods) {
        titles << QStringLiteral("上午") << QStringLiteral("下午") << QStringLiteral("好节次") << QStringLiteral("最好节次")
               << QStringLiteral("同嫌节次");
        for (int h = 0; h < calen.NUM_H(); ++h)
            titles << QStringLiteral("节次|") + calen.ArrayHours()[h]->ID();
        m_hours = CountPeriodDistribution(inst);
    } else {
        for (int d = 0; d < calen.NUM_D(); ++d)
            titles << calen.ArrayDays()[d]->Title;
        m_days = CountDayDistribution(inst);
    }
    gd->SetColumns(titles);
    QList<QList<QVariant>> rows;
    const int n = int(periods ? m_hours.size() : m_days.size());
    // Each row starts with the teacher and 0.0 in every other column. Every count cell is
    // therefore a double item from the start: centred, sorted as a number, and present for
    // SetColumnValues to write into.
    for (int i = 0; i < n; ++i) {
        QList<QVariant> row{periods ? m_hours[i].Teacher : m_days[i].Teacher};
        for (int c = 1; c < titles.size(); ++c)
            row << QVariant(0.0);
        rows << row;
    }
    gd->SetRows(rows);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(topicLabel(topic, this));
    auto *kinds = new QHBoxLayout;
    // QButtonGroup is exclusive by default, so exactly one kind button stays checked.
    auto *groupOfKinds = new QButtonGroup(this);
    for (QType q : AllQTypes) {
        auto *b = new QToolButton(this);
        b->setText(QString(QTypeHelper::ToCHCHAR(q)));
        b->setCheckable(true);
        groupOfKinds->addButton(b);
        connect(b, &QToolButton::clicked, this, [this, q] { ShowKind(q); });
        m_kindButtons[q] = b;
        kinds->addWidget(b);
    }
    kinds->addStretch();
    auto *close = new QPushButton(QStringLiteral("关闭"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    kinds->addWidget(close);
    layout->addLayout(kinds);
    layout->addWidget(group(QStringLiteral("统计结果"), gd, this));
    // Opens on 正, checked and shown.
    m_kindButtons[QType::正]->setChecked(true);
    ShowKind(QType::正);
    resize(900, 520);
}

void TDistributionWindow::ShowKind(QType q)
{
    // Builds one column's values in the order of m_hours or m_days, which is the order SetRows
    // received the rows. SetColumnValues therefore lines them up whatever the current sort.
    const auto values = [&](const std::function<double(int row)> &f) {
        QList<QVariant> r;
        for (int i = 0; i < int(m_periods ? m_hours.size() : m_days.size()); ++i)
            r << QVariant(f(i));
        return r;
    };
    if (m_periods) {
        gd->SetColumnValues(1, values([&](int i) { return m_hours[i].QArray[q].Total; }));
        gd->SetColumnValues(2, values([&](int i) { return m_hours[i].QArray[q].APArray[0]; }));
        gd->SetColumnValues(3, values([&](int i) { return m_hours[i].QArray[q].APArray[1]; }));
        gd->SetColumnValues(4, values([&](int i) { return m_hours[i].QArray[q].GH12Array[0]; }));
        gd->SetColumnValues(5, values([&](int i) { return m_hours[i].QArray[q].GH12Array[1]; }));
        gd->SetColumnValues(6, values([&](int i) { return m_hours[i].QArray[q].同嫌; }));
        // The per-period columns start at 7, so the loop covers ColumnCount() − 7 periods; with 8
        // periods, h runs 0 to 7 over columns 7 to 14. Each lambda runs at once inside values, so
        // capturing h by reference is enough.
        for (int h = 0; h + 7 < gd->ColumnCount(); ++h)
            gd->SetColumnValues(7 + h, values([&](int i) { return m_hours[i].QArray[q].HArray[h]; }));
    } else {
        gd->SetColumnValues(1, values([&](int i) { return m_days[i].QArray[q].Total; }));
        // The per-day columns start at 2.
        for (int d = 0; d + 2 < gd->ColumnCount(); ++d)
            gd->SetColumnValues(2 + d, values([&](int i) { return m_days[i].QArray[q].DArray[d]; }));
    }
}

} // namespace reports

void ShowTeacherFreeBusyQuery(QWidget *owner, bool busy)
{
    // Each entry point does nothing without a current task; otherwise it runs the dialog modally,
    // and the dialog is destroyed when exec returns.
    if (!currentInst())
        return;
    reports::Tfm空课有课教师查询 w(owner, busy);
    w.exec();
}

void ShowTeacherLessonStats(QWidget *owner)
{
    if (!currentInst())
        return;
    reports::Tfm教师课时统计 w(owner);
    w.exec();
}

void ShowTeacherDayDistribution(QWidget *owner)
{
    if (!currentInst())
        return;
    reports::TDistributionWindow w(owner, false);
    w.exec();
}

void ShowTeacherPeriodDistribution(QWidget *owner)
{
    if (!currentInst())
        return;
    reports::TDistributionWindow w(owner, true);
    w.exec();
}

} // namespace pk
