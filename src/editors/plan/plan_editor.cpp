/*
 * Shows one class's teaching plan as a table, one row per course the class takes, with columns for
 * the subdivision, the weekly and 2- or 3-lesson block counts per lesson kind, joint classes,
 * teachers, rooms, exclusive courses and the half-day/day gate. A cell click stores the element's
 * index in FpmTaget and the column's field in FClickedField, then pops up the menu whose object
 * name the column carries. That menu's aboutToShow handler rebuilds its actions from those two
 * values, and each action resolves Target() again when it fires. Edits call the element's
 * MNTCheckBefore_* check, then the matching MNT_* call, then Refresh. The arrows, the combo and
 * the class picker all switch classes through ShowBan, and each handler runs inside Guarded.
 */
#include "editors/plan/plan_editor.h"

#include "core/calendar.h"
#include "core/calendar_runs.h"
#include "core/current_task.h"
#include "core/errors.h"
#include "core/fault.h"
#include "core/notifier.h"
#include "editors/guarded.h"
#include "editors/list_editor.h"
#include "editors/pickers.h"
#include "editors/plan/element_dialogs.h"
#include "editors/plan/plan_copy.h"
#include "model/rules/rules.h"
#include "model/entities/ban.h"
#include "model/entities/course.h"
#include "model/entities/coursub.h"
#include "model/entities/exclusions.h"
#include "model/entities/res.h"
#include "model/entities/teacher.h"
#include "model/inst.h"
#include "model/registry.h"
#include "model/plan/elem.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace pk {

namespace {

// Unchecked cast: ShowBan and AddCourse put only courses into the model, so every row object is a
// TCourse.
TCourse *C(TObject *o) { return static_cast<TCourse *>(o); }

// The count columns: "一周节数正" … "3节连课次数晚"; the length 1 stands for the
// weekly lesson count.
struct CountField {
    QType q;
    // 1 for the weekly count column, otherwise the block length, 2 or 3.
    int lll;
};

// Matches the field by prefix and reads the lesson kind from its last character, so "2节连课次数晚"
// gives lll 2 and the kind for '晚'. Any other field, such as "Teachers", returns false, which is
// how the count menu and double-click skip other columns. The empty check must come first because
// field.back() needs at least one character.
bool ParseCountField(const QString &field, CountField &cf)
{
    if (field.isEmpty())
        return false;
    int lll = 0;
    if (field.startsWith(QStringLiteral("一周节数")))
        lll = 1;
    else if (field.startsWith(QStringLiteral("2节连课次数")))
        lll = 2;
    else if (field.startsWith(QStringLiteral("3节连课次数")))
        lll = 3;
    else
        return false;
    cf.lll = lll;
    return QTypeHelper::TryCHCHARTo(field.back(), cf.q);
}

// TitleClick matches the column field against this value, and only this column opens a batch menu
// from its header.
const QString kGateField = QStringLiteral("RG一天半天不多堂");

// The largest count a count menu lists.
constexpr int kMenuCounts = 20;

// Menu() finds menus by object name among the dialog's direct children, so the name given here
// must equal the menu name the column carries, and the parent must be the dialog.
QMenu *NewMenu(QWidget *parent, const char *name)
{
    auto *m = new QMenu(parent);
    m->setObjectName(QString::fromUtf8(name));
    return m;
}

} // namespace

// Holds pointers only; each menu is a child of the dialog and is found through it.
struct TFMBanCourses::Menus {
    QMenu *pmCoursub, *pm一周节数, *pm2节连课次数, *pm3节连课次数, *pm合班, *pmTeachers, *pmResNeeds, *pm互斥科目,
        *pm一天半天不多堂;
};

// BuildColumns must run before the grid exists, because SetUpListGrid and ColumnOf both read
// FModel.
TFMBanCourses::TFMBanCourses(QWidget *owner, int banIndex) : QDialog(owner), FMenus(new Menus{})
{
    const TInst &inst = taskFor("TFMBanCourses.Create");
    setWindowTitle(QStringLiteral("教学计划"));
    resize(874, 506);

    // Top strip: the title, the class, the note.
    auto *title = new QLabel(QStringLiteral("班级教学计划"), this);
    lbBan = new QLabel(this);
    lbBan->setObjectName(QStringLiteral("lbBan"));
    for (QLabel *l : {title, lbBan}) {
        QFont f(QStringLiteral("黑体"));
        f.setPixelSize(16);
        f.setBold(true);
        l->setFont(f);
    }
    auto *note = new QLabel(
        QStringLiteral("提示：窗口右上角切换各班分别进行设置，相同设置项可通过“应用到其他班级”批量快速复制。"), this);
    QFont nf(QStringLiteral("楷体"));
    nf.setPixelSize(15);
    note->setFont(nf);
    note->setStyleSheet(QStringLiteral("color: #3D7A7A;"));
    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(title);
    titleRow->addWidget(lbBan);
    titleRow->addStretch();

    // The grid.
    BuildColumns();
    gd = new QTableView(this);
    gd->setObjectName(QStringLiteral("gd"));
    SetUpListGrid(gd, FModel);
    gd->setSelectionMode(QAbstractItemView::SingleSelection);
    gd->horizontalHeader()->setMinimumHeight(40);
    gd->setColumnWidth(ColumnOf(QStringLiteral("Coursub")), 90);
    // Sizes every column between the first and last count columns, relying on BuildColumns
    // appending the 3 × kind count columns next to each other in that order.
    for (int c = ColumnOf(QStringLiteral("一周节数正")); c <= ColumnOf(QStringLiteral("3节连课次数晚")); ++c)
        gd->setColumnWidth(c, 34);
    FitColumnsToTitles(gd);

    // Right strip.
    auto *panel = new QWidget(this);
    panel->setFixedWidth(130);
    auto *pl = new QVBoxLayout(panel);
    pl->setContentsMargins(4, 0, 0, 0);
    auto *nav = new QHBoxLayout;
    btnLeft = new QPushButton(QStringLiteral("◀"), panel);
    btnLeft->setObjectName(QStringLiteral("btnLeft"));
    btnLeft->setToolTip(QStringLiteral("Move Left"));
    edBan = new QComboBox(panel);
    edBan->setObjectName(QStringLiteral("edBan"));
    edBan->setToolTip(QStringLiteral("双击选择要查看的班级"));
    // Sends double-clicks on the combo to eventFilter, which opens the class picker instead.
    edBan->installEventFilter(this);
    btnRight = new QPushButton(QStringLiteral("▶"), panel);
    btnRight->setObjectName(QStringLiteral("btnRight"));
    btnRight->setToolTip(QStringLiteral("Move Right"));
    for (QPushButton *b : {btnLeft, btnRight})
        b->setFixedWidth(22);
    nav->addWidget(btnLeft);
    nav->addWidget(edBan, 1);
    nav->addWidget(btnRight);
    pl->addLayout(nav);
    btnNew = new QPushButton(QStringLiteral("添加"), panel);
    btnNew->setObjectName(QStringLiteral("btnNew"));
    pmNew = new QMenu(btnNew);
    pmNew->setObjectName(QStringLiteral("pmNew"));
    btnNew->setMenu(pmNew);
    RzButton3 = new QPushButton(QStringLiteral("删除"), panel);
    RzButton3->setObjectName(QStringLiteral("RzButton3"));
    RzButton5 = new QPushButton(QStringLiteral("应用到其它班级"), panel);
    RzButton5->setObjectName(QStringLiteral("RzButton5"));
    btnClose = new QPushButton(QStringLiteral("关闭"), panel);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    for (QPushButton *b : {btnNew, RzButton3, RzButton5})
        pl->addWidget(b);
    pl->addStretch();
    pl->addWidget(btnClose);

    auto *body = new QHBoxLayout;
    body->addWidget(gd, 1);
    body->addWidget(panel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(titleRow);
    layout->addWidget(note);
    layout->addLayout(body, 1);

    BuildMenus();
    // One entry per course of the task, in course order.
    for (TCourse *c : inst.FCourses) {
        QAction *a = pmNew->addAction(c->FName);
        // pmNewPopup enables actions by position, so the actions must stay in inst.FCourses order,
        // one per course.
        connect(a, &QAction::triggered, this, [this, c] { Guarded([&] { AddCourse(c); }); });
    }
    connect(pmNew, &QMenu::aboutToShow, this, [this] { Guarded([this] { pmNewPopup(); }); });
    for (TBan *b : inst.FBans)
        edBan->addItem(b->Name());

    connect(gd, &QTableView::clicked, this, [this](const QModelIndex &i) { Guarded([&] { CellClick(i); }); });
    connect(gd, &QTableView::doubleClicked, this, [this](const QModelIndex &i) { Guarded([&] { CellDblClick(i); }); });
    connect(gd->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int c) { Guarded([&] { TitleClick(c); }); });
    connect(btnLeft, &QPushButton::clicked, this, [this] { Guarded([this] { btnLeftClick(); }); });
    connect(btnRight, &QPushButton::clicked, this, [this] { Guarded([this] { btnRightClick(); }); });
    connect(RzButton3, &QPushButton::clicked, this, [this] { Guarded([this] { btnDelClick(); }); });
    // Opens the copy dialog for the shown class. It then refreshes, because the copy can change
    // plan data that this table displays.
    connect(RzButton5, &QPushButton::clicked, this, [this] {
        Guarded([this] {
            if (TBan *b = Ban())
                Show教学计划应用到其它(this, b);
            Refresh();
        });
    });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    // A negative index falls back to the first class.
    connect(edBan, &QComboBox::activated, this, [this](int i) { Guarded([&] { ShowBan(i < 0 ? 0 : i); }); });

    // Runs last so that edBan is already filled when ShowBan sets its current index. An
    // out-of-range banIndex is replaced by 0.
    ShowBan(banIndex);
}

TFMBanCourses::~TFMBanCourses() { delete FMenus; }

void TFMBanCourses::BuildColumns()
{
    QList<TListColumn> cols;
    // Wraps a text function so that it yields an empty string when the shown class has no element
    // for the row's course.
    const auto elemText = [this](std::function<QString(TElem *, TCourse *)> f) {
        return [this, f](TObject *o) {
            TElem *e = ElemOf(C(o));
            return e ? f(e, C(o)) : QString();
        };
    };
    cols.append(TextColumn(QStringLiteral("Coursub"), QStringLiteral("科目"),
                           elemText([](TElem *e, TCourse *) { return e->GetCoursubTitle(); }), QStringLiteral("pmCoursub")));
    const struct {
        const char16_t *field, *title;
        int lll;
        const char *menu;
    } groups[] = {{u"一周节数", u"一周节数", 1, "pm一周节数"},
                  {u"2节连课次数", u"2节连课次数", 2, "pm2节连课次数"},
                  {u"3节连课次数", u"3节连课次数", 3, "pm3节连课次数"}};
    // Makes one column per group and lesson kind, for example field "一周节数正" with title "一周节数|正".
    // The lambdas outlive this function, so they copy q and lll rather than referring to g.
    for (const auto &g : groups)
        for (QType q : AllQTypes) {
            const QString k = QTypeHelper::ToCHCHAR(q);
            const int lll = g.lll;
            cols.append(TextColumn(QString::fromUtf16(g.field) + k, QString::fromUtf16(g.title) + u'|' + k,
                                   elemText([q, lll](TElem *e, TCourse *) {
                                       return lll == 1 ? e->CalcStringOf一周节数(q) : e->CalcStringOf多节连数(q, lll);
                                   }),
                                   QString::fromUtf8(g.menu)));
        }
    cols.append(TextColumn(QStringLiteral("BansOther"), QStringLiteral("合班"),
                           elemText([this](TElem *e, TCourse *) { return e->CalcSSOfOtherBans(Ban()); }),
                           QStringLiteral("pm合班")));
    cols.append(TextColumn(QStringLiteral("Teachers"), QStringLiteral("教师"),
                           elemText([](TElem *e, TCourse *) { return TTeacher::ToNameSS(e->FTeachers, u','); }),
                           QStringLiteral("pmTeachers")));
    cols.append(TextColumn(QStringLiteral("ResNeeds"), QStringLiteral("场地"),
                           elemText([](TElem *e, TCourse *) { return e->CalcUOSOfResNeeds(); }),
                           QStringLiteral("pmResNeeds")));
    // Reads the class's TCourseAbout rather than the element, so this column does not go through
    // elemText.
    cols.append(TextColumn(
        QStringLiteral("Cmxs"), QStringLiteral("互斥科目"),
        [this](TObject *o) {
            TBan *b = Ban();
            const TBan::TCourseAbout *about = b ? b->FCourses_About.value(C(o)) : nullptr;
            return about ? about->CalcUOSofCmxs() : QString();
        },
        QStringLiteral("pm互斥科目")));
    // The header hint goes with TitleClick, which opens this column's menu for all rows at once.
    TListColumn gate = TextColumn(
        kGateField, QStringLiteral("两次上课不排同半天同一天"),
        elemText([](TElem *e, TCourse *) { return e->FRG一天半天不多堂.ToUOS(rule<TRU课素一天半天不多堂>()); }),
        QStringLiteral("pm一天半天不多堂"));
    gate.colouring = TCellColouring::RuleSetting;
    gate.batch = true;
    gate.hint = QStringLiteral("点击列头批量设置");
    cols.append(gate);
    FModel = new TListTableModel(cols, this);
}

// Linear search over the columns; returns -1 when no column has the field.
int TFMBanCourses::ColumnOf(const QString &field) const
{
    const QList<TListColumn> &cols = FModel->Columns();
    for (int i = 0; i < cols.size(); ++i)
        if (cols[i].field == field)
            return i;
    return -1;
}

QString TFMBanCourses::CellText(int row, const QString &field) const
{
    return FModel->index(row, ColumnOf(field)).data().toString();
}

QMenu *TFMBanCourses::Menu(const QString &name) const
{
    return findChild<QMenu *>(name, Qt::FindDirectChildrenOnly);
}

// Looks the class up in the task on every call, and gives null when FBanIndex is -1 or out of
// range.
TBan *TFMBanCourses::Ban() const
{
    const TInst &inst = taskFor("TFMBanCourses.Ban");
    return FBanIndex >= 0 && FBanIndex < inst.FBans.size() ? inst.FBans[FBanIndex] : nullptr;
}

// Null when the shown class does not take the course; most cell handlers stop on that.
TElem *TFMBanCourses::ElemOf(TCourse *course) const
{
    TBan *b = Ban();
    const TBan::TCourseAbout *about = b ? b->FCourses_About.value(course) : nullptr;
    return about ? about->Elem : nullptr;
}

TCourse *TFMBanCourses::RowCourse(int row) const { return C(FModel->ItemAt(row)); }

QList<TCourse *> TFMBanCourses::RowCourses() const
{
    QList<TCourse *> r;
    for (TObject *o : FModel->Rows())
        r.append(C(o));
    return r;
}

void TFMBanCourses::ShowBan(int index)
{
    const TInst &inst = taskFor("TFMBanCourses.ShowBan");
    // With no classes, the index goes to -1 and the adding, deleting, copying and class-picking
    // controls are turned off.
    if (inst.FBans.isEmpty()) {
        // Nothing to show: no class, no rows, nothing to act on.
        FBanIndex = -1;
        lbBan->clear();
        FModel->Fill({});
        for (QWidget *w : {static_cast<QWidget *>(btnNew), static_cast<QWidget *>(RzButton3),
                           static_cast<QWidget *>(RzButton5), static_cast<QWidget *>(edBan)})
            w->setEnabled(false);
        return;
    }
    if (index < 0 || index >= inst.FBans.size())
        index = 0;
    FBanIndex = index;
    TBan *b = inst.FBans[index];
    lbBan->setText(b->Name());
    edBan->setCurrentIndex(index);
    QList<TCourse *> courses = b->FCourses_About.keys();
    // Sorts by course index so that rows follow course order whatever order the keys come in.
    std::sort(courses.begin(), courses.end(), [](TCourse *a, TCourse *c) { return a->Index() < c->Index(); });
    QList<TObject *> rows;
    for (TCourse *c : courses)
        rows.append(c);
    FModel->Fill(rows);
    // Selecting the first row gives btnDelClick a current row straight away.
    if (!rows.isEmpty())
        gd->setCurrentIndex(FModel->index(0, 0));
}

void TFMBanCourses::Refresh() { FModel->RefreshAll(); }

void TFMBanCourses::btnLeftClick()
{
    if (FBanIndex > 0)
        ShowBan(FBanIndex - 1);
}

void TFMBanCourses::btnRightClick()
{
    // Stops at the last class: with 3 classes, index 2 is not below 2, so nothing moves.
    if (FBanIndex >= 0 && FBanIndex < taskFor("TFMBanCourses.btnRightClick").FBans.size() - 1)
        ShowBan(FBanIndex + 1);
}

bool TFMBanCourses::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edBan && event->type() == QEvent::MouseButtonDblClick) {
        Guarded([this] { edBanDblClick(); });
        // Returning true consumes the double-click so the combo does not also handle it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFMBanCourses::edBanDblClick()
{
    TBan *b = Ban();
    if (!b)
        return;
    TObject *chosen = nullptr;
    // On confirmation, jumps to the chosen class by its index in the task's class list.
    if (ShowCBTRSelect1(this, QStringLiteral("请选择目标班级"), TDim::班, TFormKind::fk班个, nullptr, {b}, chosen))
        ShowBan(static_cast<TBan *>(chosen)->Index());
}

// ---- adding and deleting ----------------------------------------------------

void TFMBanCourses::pmNewPopup()
{
    TBan *b = Ban();
    const QList<TCourse *> &courses = taskFor("TFMBanCourses.pmNewPopup").FCourses;
    const QList<QAction *> actions = pmNew->actions();
    // Enables only courses the shown class does not yet take, matching the check in AddCourse;
    // with no class, every action is disabled.
    for (int i = 0; i < actions.size() && i < courses.size(); ++i)
        actions[i]->setEnabled(b && !b->CheckCourse(courses[i]));
}

void TFMBanCourses::AddCourse(TCourse *course)
{
    TBan *b = Ban();
    if (!b || b->CheckCourse(course))
        return;
    // A subdivided course starts with its subdivision pending (null). Otherwise the element takes
    // the course's first coursub, which needs the list to be non-empty.
    TElem::MNT_单班课New(b, course, course->Subdivided() ? nullptr : course->FCoursubs.first());
    // Appends at the bottom instead of refilling, so the new row stays out of course order until
    // the next ShowBan.
    FModel->Append(course);
}

void TFMBanCourses::btnDelClick()
{
    const int row = gd->currentIndex().row();
    if (row < 0 || row >= FModel->rowCount())
        return;
    TCourse *course = RowCourse(row);
    TElem *e = ElemOf(course);
    if (!e)
        return;
    TError2 err;
    // The check fills err and shows its dialog on refusal; the element and the row are then left
    // unchanged.
    if (!TElem::MNTCheckBefore_Del(e, err)) {
        err.Dialog();
        return;
    }
    TElem::MNT_Del(e);
    FModel->Remove(course);
}

// ---- cell menus -------------------------------------------------------------

void TFMBanCourses::BuildMenus()
{
    Menus &m = *FMenus;
    m.pmCoursub = NewMenu(this, "pmCoursub");
    connect(m.pmCoursub, &QMenu::aboutToShow, this, [this] { Guarded([this] { pmCoursubPopup(); }); });

    for (QMenu **slot : {&m.pm一周节数, &m.pm2节连课次数, &m.pm3节连课次数}) {
        // Picks the object name by comparing slot addresses, because all three count menus share
        // CountMenuPopup and differ only by name.
        const char *name = slot == &m.pm一周节数 ? "pm一周节数" : slot == &m.pm2节连课次数 ? "pm2节连课次数" : "pm3节连课次数";
        QMenu *menu = *slot = NewMenu(this, name);
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { Guarded([this, menu] { CountMenuPopup(menu); }); });
    }

    m.pm合班 = NewMenu(this, "pm合班");
    connect(m.pm合班->addAction(QStringLiteral("设置合班")), &QAction::triggered, this,
            [this] { Guarded([this] { pm合班Set(); }); });
    connect(m.pm合班->addAction(QStringLiteral("撤销合班")), &QAction::triggered, this,
            [this] { Guarded([this] { pm合班Del(); }); });

    m.pmTeachers = NewMenu(this, "pmTeachers");
    connect(m.pmTeachers, &QMenu::aboutToShow, this, [this] { Guarded([this] { pmTeachersPopup(); }); });
    m.pmResNeeds = NewMenu(this, "pmResNeeds");
    connect(m.pmResNeeds, &QMenu::aboutToShow, this, [this] { Guarded([this] { pmResNeedsPopup(); }); });
    m.pm互斥科目 = NewMenu(this, "pm互斥科目");
    connect(m.pm互斥科目, &QMenu::aboutToShow, this, [this] { Guarded([this] { pm互斥科目Popup(); }); });

    m.pm一天半天不多堂 = NewMenu(this, "pm一天半天不多堂");
    const struct {
        const char16_t *caption;
        EType level;
        char16_t mode;
        int image;
    } gates[] = {{u"无所谓", EType::G, u' ', 0},
                 {u"不排同半天(尽量)", EType::Y, u'口', 1},
                 {u"不排同一天(尽量)", EType::Y, u'日', 1},
                 {u"!不排同半天(必须,哪怕影响整体排课效果)", EType::R, u'口', 2},
                 {u"!不排同一天(必须,哪怕影响整体排课效果)", EType::R, u'日', 2}};
    for (const auto &g : gates) {
        QAction *a = m.pm一天半天不多堂->addAction(LevelIcon(g.image), QString::fromUtf16(g.caption));
        const EType level = g.level;
        const QChar mode(g.mode);
        connect(a, &QAction::triggered, this, [this, level, mode] { Guarded([&] { SetGate(level, mode); }); });
    }
}

void TFMBanCourses::CountMenuPopup(QMenu *menu)
{
    menu->clear();
    CountField cf{};
    // The count field comes from the last cell click; without a count field the menu stays empty.
    if (!ParseCountField(FClickedField, cf))
        return;
    // Copies cf into the action so that each entry keeps the kind and length it was built for.
    const auto act = [this, cf](bool ask, int value) {
        if (TElem *e = Target())
            CountChange(e, cf.q, cf.lll, ask, value);
    };
    connect(menu->addAction(QStringLiteral("设置")), &QAction::triggered, this,
            [act] { Guarded([&] { act(true, 0); }); });
    // The values a week of the calendar can hold: no more lessons of the kind
    // than it has working periods of it, no more blocks than fit in their
    // runs. Past kMenuCounts the menu would outgrow the screen; "设置" takes
    // the larger counts.
    const int most = std::min(MostPerWeek(cf.q, cf.lll), kMenuCounts);
    // With MostPerWeek at 30 the entries run 0–20; without a calendar it returns 0 and only "0" is
    // listed.
    for (int n = 0; n <= most; ++n)
        connect(menu->addAction(QString::number(n)), &QAction::triggered, this,
                [act, n] { Guarded([&] { act(false, n); }); });
}

// The calendar bound for the count menu and for the "设置" value dialog; 0 when the task has no
// calendar.
int TFMBanCourses::MostPerWeek(QType q, int lll) const
{
    const TCalen *calen = taskFor("TFMBanCourses.MostPerWeek").FCalen;
    return calen ? CalcWeekRuns(*calen, q, lll) : 0;
}

void TFMBanCourses::PopUnder(QMenu *menu, const QModelIndex &index)
{
    // Maps the cell's bottom-left corner from viewport coordinates to the screen, so the menu
    // opens just under the clicked cell.
    menu->popup(gd->viewport()->mapToGlobal(gd->visualRect(index).bottomLeft()));
}

TElem *TFMBanCourses::Target() const
{
    const QList<TElem *> &elems = taskFor("TFMBanCourses.Target").FElems;
    // FpmTaget indexes the task's element list, so a stale or -1 index gives null rather than a
    // dangling pointer.
    return FpmTaget >= 0 && FpmTaget < elems.size() ? elems[FpmTaget] : nullptr;
}

TCourse *TFMBanCourses::TargetCourse() const
{
    TElem *e = Target();
    return e ? e->FCourse : nullptr;
}

void TFMBanCourses::CellClick(const QModelIndex &index)
{
    if (FModel->rowCount() == 0 || !index.isValid())
        return;
    const QString field = FModel->Columns().value(index.column()).field;
    TCourse *course = RowCourse(index.row());
    TElem *e = ElemOf(course);
    if (!e)
        return;
    QMenu *menu = Menu(FModel->Columns().value(index.column()).menu);
    if (!menu)
        return;
    // The subdivision menu opens only for subdivided courses; other courses have a fixed coursub.
    if (menu == FMenus->pmCoursub && !course->Subdivided())
        return;
    // Both values must be set before popup(), because the menu's aboutToShow handler reads them
    // while the menu is being shown.
    FpmTaget = e->GetIndex();
    FClickedField = field;
    PopUnder(menu, index);
}

void TFMBanCourses::TitleClick(int column)
{
    if (FModel->rowCount() == 0 || FModel->Columns().value(column).field != kGateField)
        return;
    // -1 tells SetGate to act on every row instead of one element.
    FpmTaget = -1;
    FClickedField = kGateField;
    QHeaderView *h = gd->horizontalHeader();
    // Opens the menu under the left edge of the header section that was clicked.
    FMenus->pm一天半天不多堂->popup(h->viewport()->mapToGlobal(QPoint(h->sectionViewportPosition(column), h->height())));
}

// Only count cells respond, and they go straight to the value dialog, skipping the menu.
void TFMBanCourses::CellDblClick(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    CountField cf{};
    const QString field = FModel->Columns().value(index.column()).field;
    TElem *e = ElemOf(RowCourse(index.row()));
    if (e && ParseCountField(field, cf))
        CountChange(e, cf.q, cf.lll, true, 0);
}

void TFMBanCourses::CountChange(TElem *elem, QType q, int lll, bool askValue, int value)
{
    const TCalen &calen = *taskFor("TFMBanCourses.CountChange").FCalen;
    // The current value is the weekly count for lll 1, otherwise the block count of that length.
    const TWTASInt present = lll == 1 ? elem->F课节数[q] : elem->FNol[q][lll];
    TWTASInt wanted = TWTASInt::Create(calen.NUM_W(), {value});
    if (askValue) {
        wanted = present;
        if (!ShowWInt(this, QString(), MostPerWeek(q, lll), wanted))
            return;
    }
    // The model takes a change, not a target value. With 4 present and 6 chosen, the change is +2.
    TWTASInt change = wanted;
    change.Dec(present);
    TError2 err;
    if (lll == 1) {
        // The check runs first; on refusal its dialog is shown and nothing changes.
        if (!elem->MNTCheckBefore_一周课数Change(q, change, err)) {
            err.Dialog();
            return;
        }
        elem->MNT_一周课数Change(q, change);
    } else {
        if (!elem->MNTCheckBefore_非常节连数Change(q, lll, change, err)) {
            err.Dialog();
            return;
        }
        elem->MNT_非常节连数Change(q, lll, change);
    }
    Refresh();
}

void TFMBanCourses::pmCoursubPopup()
{
    QMenu *m = FMenus->pmCoursub;
    m->clear();
    TElem *e = Target();
    if (!e)
        return;
    // Does nothing when the choice equals the current coursub. Otherwise the old coursub is
    // cleared before the new one is set; choosing null only clears, leaving the subdivision
    // pending.
    const auto choose = [this](TCoursub *sub) {
        TElem *el = Target();
        if (!el || el->FCoursub == sub)
            return;
        if (el->FCoursub)
            el->MNT_CoursubClear();
        if (sub)
            el->MNT_CoursubSetup(sub);
        Refresh();
    };
    for (TCoursub *sub : e->FCourse->FCoursubs) {
        QAction *a = m->addAction(QStringLiteral("科目分型设定为\"") + sub->Name() + u'"');
        connect(a, &QAction::triggered, this, [choose, sub] { Guarded([&] { choose(sub); }); });
    }
    m->addSeparator();
    connect(m->addAction(QStringLiteral("科目分型待定")), &QAction::triggered, this,
            [choose] { Guarded([&] { choose(nullptr); }); });
}

void TFMBanCourses::pm合班Set()
{
    TElem *e = Target();
    TBan *shown = Ban();
    if (!e || !shown)
        return;
    // An element already shared by more than one class has to be split before it can join a new
    // group.
    if (e->FBans.size() > 1) {
        notifier().information(QStringLiteral("提示"), QStringLiteral("请先撤销原合班课！"));
        return;
    }
    // Only classes with a single-class element of the same course and
    // subdivision can join.
    QList<TObject *> excluded;
    for (TBan *b : taskFor("TFMBanCourses.pm合班Set").FBans) {
        const TBan::TCourseAbout *about = b->FCourses_About.value(e->FCourse);
        // A class can be offered only if it is not the shown class, takes the same course, and its
        // element is single-class with the same coursub.
        const bool fits = b != shown && about && about->Elem->FBans.size() == 1 && about->Elem->FCoursub == e->FCoursub;
        if (!fits)
            excluded.append(b);
    }
    QList<TObject *> chosen;
    if (!ShowCBTRSelects(this, QStringLiteral("请选择要合班的班级"), TDim::班, TFormKind::fk班个, nullptr, 1, 0, excluded,
                         chosen))
        return;
    // Every chosen class passed the test above, so each one has an element for the course. The
    // clicked element comes first in the list.
    QList<TElem *> elems{e};
    for (TObject *o : chosen)
        elems.append(static_cast<TBan *>(o)->FCourses_About.value(e->FCourse)->Elem);
    TError2 err;
    if (!TElem::MNTCheckBefore_合班课New(elems, err)) {
        err.Dialog();
        return;
    }
    TElem::MNT_合班课New(elems);
    Refresh();
}

void TFMBanCourses::pm合班Del()
{
    TElem *e = Target();
    // Only joint elements, those shared by more than one class, can be split.
    if (!e || e->FBans.size() <= 1)
        return;
    TError2 err;
    if (!TElem::MNTCheckBefore_合班课Del(e, err)) {
        err.Dialog();
        return;
    }
    TElem::MNT_合班课Del(e);
    Refresh();
}

void TFMBanCourses::pmTeachersPopup()
{
    QMenu *m = FMenus->pmTeachers;
    m->clear();
    TElem *e = Target();
    if (!e)
        return;
    connect(m->addAction(QStringLiteral("添加教师")), &QAction::triggered, this, [this] {
        Guarded([this] {
            TElem *el = Target();
            if (!el)
                return;
            // The current teachers go to the picker along with the request.
            QList<TObject *> present(el->FTeachers.begin(), el->FTeachers.end());
            TObject *chosen = nullptr;
            if (ShowCBTRSelect1(this, QStringLiteral("请选择教师"), TDim::师, TFormKind::fk师个, nullptr, present, chosen)) {
                el->MNT_教师Add(static_cast<TTeacher *>(chosen));
                Refresh();
            }
        });
    });
    m->addSeparator();
    for (TTeacher *t : e->FTeachers)
        connect(m->addAction(QStringLiteral("移除") + t->Name()), &QAction::triggered, this, [this, t] {
            Guarded([&] {
                // Membership is checked again when the action fires, because the element may have
                // changed since the menu was built.
                if (TElem *el = Target(); el && el->FTeachers.contains(t)) {
                    el->MNT_教师Remove(t);
                    Refresh();
                }
            });
        });
}

void TFMBanCourses::pmResNeedsPopup()
{
    QMenu *m = FMenus->pmResNeeds;
    m->clear();
    TElem *e = Target();
    if (!e)
        return;
    connect(m->addAction(QStringLiteral("添加场地")), &QAction::triggered, this, [this] {
        Guarded([this] {
            TElem *el = Target();
            TRes *res = nullptr;
            qint16 num = 0;
            if (el && ShowElemResNeedNew(this, el, res, num)) {
                el->MNT_场地Add(res, num);
                Refresh();
            }
        });
    });
    m->addSeparator();
    // Takes the rooms at popup time. The adjust and remove actions check again that the room is
    // still needed.
    const QList<TRes *> needs = e->FResNeeds.keys();
    for (TRes *r : needs)
        connect(m->addAction(r->FName + QStringLiteral("占用数调整")), &QAction::triggered, this, [this, r] {
            Guarded([&] {
                TElem *el = Target();
                qint16 num = 0;
                // Changes the room count only when the dialog is confirmed with a different
                // number.
                if (el && el->FResNeeds.contains(r) && ShowElemResNeedEdit(this, el, r, num) &&
                    num != el->FResNeeds.value(r)) {
                    el->MNT_场地RPNumChange(r, num);
                    Refresh();
                }
            });
        });
    m->addSeparator();
    for (TRes *r : needs)
        connect(m->addAction(QStringLiteral("移除") + r->FName), &QAction::triggered, this, [this, r] {
            Guarded([&] {
                if (TElem *el = Target(); el && el->FResNeeds.contains(r)) {
                    el->MNT_场地Remove(r);
                    Refresh();
                }
            });
        });
}

void TFMBanCourses::pm互斥科目Popup()
{
    QMenu *m = FMenus->pm互斥科目;
    m->clear();
    TBan *b = Ban();
    TCourse *course = TargetCourse();
    const TBan::TCourseAbout *about = b && course ? b->FCourses_About.value(course) : nullptr;
    if (!about)
        return;
    connect(m->addAction(QStringLiteral("添加互斥科目..")), &QAction::triggered, this, [this, b, course] {
        Guarded([&] {
            TCmx *cmx = nullptr;
            TCourse *other = nullptr;
            if (ShowCmxAdd(this, b, course, cmx, other))
                Refresh();
        });
    });
    m->addSeparator();
    // One removal entry per exclusive course, each showing that pair's rule text after the name.
    for (TCourse *other : about->mxCourses.keys())
        connect(m->addAction(QStringLiteral("移除互斥科目:") + other->FName + about->CalcUOSofCmxRG(other)),
                &QAction::triggered, this, [this, b, course, other] {
                    Guarded([&] {
                        b->MNT_CourseCmxRemove(course, other);
                        Refresh();
                    });
                });
}

// Collects every row's element after a header click (FpmTaget < 0), or only the clicked element
// otherwise.
void TFMBanCourses::SetGate(EType level, QChar mode)
{
    QList<TElem *> targets;
    if (FpmTaget < 0) {
        for (TCourse *c : RowCourses())
            if (TElem *e = ElemOf(c))
                targets.append(e);
    } else if (TElem *e = Target()) {
        targets.append(e);
    }
    for (TElem *e : targets) {
        TRuleGate &g = e->FRG一天半天不多堂;
        if (level == EType::G) {
            // An element is skipped when it already has the chosen setting and its zidong flag is
            // clear; one with zidong set is always rewritten. For example, "不排同一天(尽量)" from the
            // header sets Y and '日' on each row element except those already Y '日' with zidong
            // clear.
            if (!g.zidong && g.Level == EType::G)
                continue;
            g.SetG();
        } else {
            if (!g.zidong && g.Level == level && g.Mode == mode)
                continue;
            g.SetYR(level, mode);
        }
    }
    Refresh();
}

void ShowBanCourses(QWidget *owner, int banIndex)
{
    // The dialog lives on the stack and runs modally, so it is destroyed as soon as exec()
    // returns.
    TFMBanCourses d(owner, banIndex);
    d.exec();
}

} // namespace pk
