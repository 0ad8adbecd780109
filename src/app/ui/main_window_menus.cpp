// The main window's header (brand labels, the buttons, the service labels),
// its menus and its footer.
#include "app/ui/main_window.h"

#include "app/ui/archive_dialogs.h"
#include "app/ui/command.h"
#include "app/ui/desktop_open.h"
#include "app/ui/dialog_parts.h"
#include "app/ui/main_window_common.h"
#include "app/ui/small_dialogs.h"
#include "app/ui/task_info_dialog.h"
#include "app/ui/window_hooks.h"
#include "app/widgets/flow_layout.h"
#include "app/widgets/menu_arrow.h"
#include "core/cmx_switch.h"
#include "core/current_task.h"
#include "core/signin.h"
#include "model/entities/groups.h"
#include "model/inst.h"
#include "paike_version.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace pk {

using namespace main_window_detail;

namespace {

// Labels that answer a click and a right click.
class TClickLabel final : public QLabel {
public:
    using QLabel::QLabel;
    // Run through RunCommand on a left-button release; while it is empty, a left click gets only
    // QLabel's own handling.
    std::function<void()> clicked;
    // Called directly, not through RunCommand, with the release's global position, so a popup can
    // open where the right click happened.
    std::function<void(const QPoint &)> rightClicked;

protected:
    // Acts on release rather than press; a button with no matching callback is simply ignored
    // here.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && clicked)
            RunCommand(clicked);
        else if (event->button() == Qt::RightButton && rightClicked)
            rightClicked(event->globalPosition().toPoint());
        // Passed on after the callback so QLabel's own release handling still runs for every
        // button.
        QLabel::mouseReleaseEvent(event);
    }
};

// Builds the fallback welcome page: the brand's Chinese name in the heading, the new-task link
// that points at kNewTaskLink, and a site link only when PageWelcome is a usable web address.
QString welcomeHtml(const TBrandInfo &brand)
{
    QString page = QStringLiteral(
        "<html><body style=\"font-family:'宋体'\">"
        "<h2 style=\"color:#000080\">%1排课</h2>"
        "<p>欢迎使用。请从“任务”菜单打开已有的排课任务，或者</p>"
        "<p style=\"font-size:large\"><a href=\"%2\">新建排课任务（Excel一键导入）</a></p>");
    // Both placeholders are filled in one arg() call, which substitutes in a single pass, so a
    // "%2" inside the escaped brand name is kept as text rather than replaced by the link.
    page = page.arg(brand.NameCH.toHtmlEscaped(), kNewTaskLink);
    const QUrl welcome(brand.PageWelcome);
    // An empty, unparsable or non-web PageWelcome (any scheme but http or https, such as file)
    // adds no link; the URL is escaped again before it goes into the href.
    if (welcome.isValid() && (welcome.scheme() == QLatin1String("http") || welcome.scheme() == QLatin1String("https")))
        page += QStringLiteral("<p><a href=\"%1\">访问我们的网站</a></p>").arg(welcome.toString().toHtmlEscaped());
    return page + QStringLiteral("</body></html>");
}

} // namespace

// ---- Header ----------------------------------------------------------------------------------

QAction *TMainForm::command(QMenu *menu, const QString &caption, const std::function<void()> &run,
                            const std::function<bool()> &available)
{
    // The action is a child of the window, so it lives as long as the window; its object name is
    // the caption, the same text that later lookups such as Action("保存") pass.
    auto *action = new QAction(caption, this);
    action->setObjectName(caption);
    // run is captured by value, so the caller's std::function may go away afterwards; every
    // trigger goes through RunCommand.
    connect(action, &QAction::triggered, this, [run] { RunCommand(run); });
    if (menu)
        menu->addAction(action);
    // Every action is listed in m_actions, including the header buttons' own actions made with a
    // null menu.
    m_actions.append(action);
    // Only actions that come with an availability predicate are paired in m_availability; the
    // others get no entry there.
    if (available)
        m_availability.emplace_back(action, available);
    return action;
}

// Makes one header button: with an action it takes that action's text and triggering through
// setDefaultAction, without one it just shows the caption, and with a menu it opens that menu on
// press.
QToolButton *TMainForm::toolButton(const QString &caption, QAction *action, QMenu *menu)
{
    auto *button = new QToolButton(this);
    button->setObjectName(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(true);
    if (action)
        button->setDefaultAction(action);
    else
        button->setText(caption);
    if (menu) {
        button->setMenu(menu);
        button->setPopupMode(QToolButton::InstantPopup);
        KeepTextClearOfMenuArrow(button, {button->text()});
        // The menu took the pointer's events: the button never heard it leave
        // and would stay framed until the pointer crossed it again.
        connect(menu, &QMenu::aboutToHide, button, [button] {
            // Deferred by a zero-delay timer so the check runs once the menu is gone and the
            // cursor position reflects where the pointer is now.
            QTimer::singleShot(0, button, [button] {
                // Only a button still flagged as under the mouse while the cursor is outside its
                // rect gets the synthetic leave; a pointer that is still over the button keeps its
                // hover frame.
                if (button->underMouse() && !button->rect().contains(button->mapFromGlobal(QCursor::pos()))) {
                    QEvent leave(QEvent::Leave);
                    QApplication::sendEvent(button, &leave);
                    // The flag is cleared as well and a repaint asked for, so the raised frame
                    // drawn from that state goes at once.
                    button->setAttribute(Qt::WA_UnderMouse, false);
                    button->update();
                }
            });
        });
    }
    // Kept in m_buttons whatever the button's kind: action, menu or plain caption.
    m_buttons.append(button);
    return button;
}

// Creates the tinted header with one horizontal row holding the two brand labels; their text comes
// later from ApplyBrand, and the row is kept so buildMenus and buildServiceLabels can append the
// button strip and service labels after them, which makes this run before those two.
void TMainForm::buildHeader()
{
    auto *header = new QWidget(this);
    // This object name is how menuOf, buildMenus, buildServiceLabels and fitHeader find the header
    // with findChild.
    header->setObjectName(QStringLiteral("header"));
    // Without auto-fill the palette's Window colour would not be painted behind the row.
    header->setAutoFillBackground(true);
    QPalette palette = header->palette();
    palette.setColor(QPalette::Window, QColor(233, 241, 248));
    header->setPalette(palette);
    auto *row = new QHBoxLayout(header);

    // Each label gets an object name so ApplyBrand can reach it through Label() by that name.
    const auto label = [this, header](const QString &name) {
        auto *l = new TClickLabel(header);
        l->setObjectName(name);
        return l;
    };
    auto *topicEN = label(QStringLiteral("lbTopicEN"));
    // One 18-point bold font, taken from the first label, is shared by both brand labels.
    QFont big = topicEN->font();
    big.setPointSize(18);
    big.setBold(true);
    topicEN->setFont(big);
    auto *topicCH = label(QStringLiteral("lbTopicCH"));
    topicCH->setFont(big);
    row->addWidget(topicEN);
    row->addWidget(topicCH);
    row->addSpacing(12);
    m_headerRow = row;
}

// ---- Menus ---------------------------------------------------------------------------------

// One menu item: its caption, what it runs, when it is offered and where it
// sits. The guard runs before the work; hidden items stay reachable by
// Action() for the lookups but are not shown; administrator items show for
// administrators only (ApplyBrand).
struct TMainForm::MenuEntry {
    // Task runs the item only after CheckInstPresent succeeds, Editing only after
    // PrepareInstForEditing succeeds; None runs it unconditionally.
    enum Guard { None, Task, Editing };
    // UTF-8 text; it becomes both the visible caption and the action's object name.
    const char *caption;
    // May be empty: entry then puts a no-op in its place, so the action still exists and can be
    // wired another way, as the TCMX item is through toggled.
    std::function<void()> run = {};
    // Left empty, the action is never registered for availability checks.
    std::function<bool()> available = {};
    Guard guard = None;
    bool hidden = false;
    bool admin = false;
    // The sub-menu the item sits in, made where its first item comes.
    const char *submenu = nullptr;
    const char *toolTip = nullptr;
};

namespace {

// Turns a pointer to a TWindowHooks member into a predicate that is true while that hook is set;
// windowHooks() is read at each call, not when the predicate is made.
template <typename Member>
std::function<bool()> hooked(Member member)
{
    return [member] { return bool(windowHooks().*member); };
}

} // namespace

// Wraps run in the entry's guard, so the check happens each time the item is triggered rather than
// when the menu is built, then registers the action through command.
QAction *TMainForm::entry(QMenu *menu, const MenuEntry &e)
{
    std::function<void()> run = e.run ? e.run : [] {};
    // For example, 日次设置 carries the Editing guard: triggered while PrepareInstForEditing returns
    // false, ShowDayLabels is never called.
    if (e.guard == MenuEntry::Task)
        run = [this, run] {
            if (CheckInstPresent())
                run();
        };
    else if (e.guard == MenuEntry::Editing)
        run = [this, run] {
            if (PrepareInstForEditing())
                run();
        };
    // Captions are UTF-8 char literals, hence fromUtf8 here and for the tooltip.
    QAction *action = command(menu, QString::fromUtf8(e.caption), run, e.available);
    if (e.toolTip)
        action->setToolTip(QString::fromUtf8(e.toolTip));
    // A hidden action is still made, listed and found by its caption; only its visibility is off.
    if (e.hidden)
        action->setVisible(false);
    // Their visibility is set later by ApplyBrand from IsAdministrator, overriding whatever is set
    // here.
    if (e.admin)
        m_adminActions << action;
    return action;
}

// Builds one popup menu from the entries in order; a named sub-menu is created where its first
// entry comes and reused for later entries with the same title.
QMenu *TMainForm::menuOf(const std::vector<MenuEntry> &entries)
{
    // The header is the menu's parent, so the menu is deleted along with the header.
    auto *menu = new QMenu(findChild<QWidget *>(QStringLiteral("header")));
    // Only sub-menus made in this call are searched, so equal titles in two different menus give
    // two separate sub-menus.
    QList<QMenu *> submenus;
    for (const MenuEntry &e : entries) {
        QMenu *into = menu;
        if (e.submenu) {
            const QString title = QString::fromUtf8(e.submenu);
            const auto found = std::find_if(submenus.begin(), submenus.end(),
                                            [&](const QMenu *m) { return m->title() == title; });
            // In the settings menu, for instance, 班级指定时间预排 creates 指定时间预排 right after 互斥教师, and
            // 教师指定时间预排 finds it and goes into the same sub-menu.
            into = found != submenus.end() ? *found : submenus.emplace_back(menu->addMenu(title));
        }
        entry(into, e);
    }
    // Each opening refreshes the commands' state before the items are shown.
    connect(menu, &QMenu::aboutToShow, this, [this] { UpdateCommands(); });
    return menu;
}

QMenu *TMainForm::buildTaskMenu()
{
    QMenu *menu = menuOf({
        {.caption = "新建排课(Excel一键导入)", .run = [this] { TryNewTask(); },
         .available = hooked(&TWindowHooks::ShowNewTaskWizard)},
        {.caption = "打开任务", .run = [this] { OpenTask(); }},
        {.caption = "临时调整", .run = [this] { AdjustTask(); }},
        {.caption = "保存", .run = [this] { SaveTask(); }, .toolTip = "保存当前任务实例"},
        {.caption = "复制备份为", .run = [this] { CopyTask(); }, .hidden = true},
        {.caption = "关闭当前任务", .run = [this] { CloseCurrentTask(); }},
        {.caption = "TCMX加载 ", .hidden = true},
        {.caption = "新建排课任务(分步向导)", .available = [] { return false; }, .admin = true},
        {.caption = "调式:打开本地原始Josn", .run = [this] { OpenRawTask(); }, .admin = true},
        {.caption = "调式:存为本地原始Josn", .run = [this] { SaveRawTask(); }, .admin = true},
    });
    // The caption ends in a space and the lookup must match it exactly; this entry has no run, so
    // its effect comes only from toggled below.
    QAction *cmx = Action(QStringLiteral("TCMX加载 "));
    cmx->setCheckable(true);
    // Starts from the stored loadCmxs() setting, and each toggle writes the new state back through
    // setLoadCmxs.
    cmx->setChecked(loadCmxs());
    connect(cmx, &QAction::toggled, this, [](bool on) { setLoadCmxs(on); });
    return menu;
}

// Builds the settings menu in three runs kept in order: the fixed task items, one item per school
// editor, then the remaining items with their sub-menus.
QMenu *TMainForm::buildSettingsMenu()
{
    std::vector<MenuEntry> entries{
        {.caption = "任务基本信息", .run = [this] { ShowInstSetting(this); }, .guard = MenuEntry::Task},
        {.caption = "任务标签", .run = [this] { ShowTaskLabels(this); }, .hidden = true},
        {.caption = "日次设置", .run = [this] { ShowDayLabels(this); }, .guard = MenuEntry::Editing},
        {.caption = "节次起止时间",
         .run =
             [this] {
                 // Period start and end times are edited as one comma-separated string; the
                 // current value is offered and written back only when askText returns true.
                 TInst *inst = currentTask();
                 QString text = inst->GetSSOf节次起止时间标签Array();
                 if (askText(QStringLiteral("请依次输入各节次起止时间,以逗号隔开"), text, QChar(), true))
                     inst->Set节次起止时间标签ArrayBySS(text);
             },
         .guard = MenuEntry::Editing, .hidden = true},
    };
    // The school's editors, each behind its hook.
    const struct {
        const char *caption;
        // A pointer to a TWindowHooks member of type Show, used both to call the editor and to
        // test whether it is installed.
        TWindowHooks::Show TWindowHooks::*hook;
    } editors[] = {{"科目", &TWindowHooks::ShowCourses},           {"班级", &TWindowHooks::ShowBans},
                   {"班级组", &TWindowHooks::ShowBanGroups},       {"教师", &TWindowHooks::ShowTeachers},
                   {"教师组", &TWindowHooks::ShowTeacherGroups},   {"场地", &TWindowHooks::ShowReses}};
    // Each editor's item captures its member pointer by value, calls the hook with the window and
    // is offered only while that hook is set; all six carry the Editing guard.
    for (const auto &e : editors)
        entries.push_back({.caption = e.caption, .run = [this, hook = e.hook] { (windowHooks().*hook)(this); },
                           .available = hooked(e.hook), .guard = MenuEntry::Editing});
    const std::vector<MenuEntry> rest{
        {.caption = "各班教学计划", .run = [this] { windowHooks().ShowBanCourses(this, 0); },
         .available = hooked(&TWindowHooks::ShowBanCourses), .guard = MenuEntry::Editing},
        {.caption = "学生选科名单", .hidden = true},
        {.caption = "合班课", .run = [this] { windowHooks().ShowCombinedClasses(this); },
         .available = hooked(&TWindowHooks::ShowCombinedClasses), .guard = MenuEntry::Editing},
        {.caption = "互斥教师", .run = [this] { windowHooks().ShowTmxs(this); },
         .available = hooked(&TWindowHooks::ShowTmxs), .guard = MenuEntry::Editing},
        {.caption = "班级指定时间预排", .run = [this] { windowHooks().ShowPreschedule(this, TDim::班); },
         .available = hooked(&TWindowHooks::ShowPreschedule), .guard = MenuEntry::Editing, .submenu = "指定时间预排"},
        {.caption = "教师指定时间预排", .run = [this] { windowHooks().ShowPreschedule(this, TDim::师); },
         .available = hooked(&TWindowHooks::ShowPreschedule), .guard = MenuEntry::Editing, .submenu = "指定时间预排"},
        {.caption = "科目指定时间不排课", .run = [this] { windowHooks().Show不排表(this, TDim::科, nullptr); },
         .available = hooked(&TWindowHooks::Show不排表), .guard = MenuEntry::Editing, .submenu = "指定时间不排"},
        {.caption = "班级指定时间不排课", .run = [this] { windowHooks().Show不排表(this, TDim::班, nullptr); },
         .available = hooked(&TWindowHooks::Show不排表), .guard = MenuEntry::Editing, .submenu = "指定时间不排"},
        {.caption = "教师指定时间不排课", .run = [this] { windowHooks().Show不排表(this, TDim::师, nullptr); },
         .available = hooked(&TWindowHooks::Show不排表), .guard = MenuEntry::Editing, .submenu = "指定时间不排"},
        {.caption = "场地指定时间不排课", .run = [this] { windowHooks().Show不排表(this, TDim::资, nullptr); },
         .available = hooked(&TWindowHooks::Show不排表), .guard = MenuEntry::Editing, .submenu = "指定时间不排"},
        {.caption = "指定时间不排节连课", .run = [this] { windowHooks().Show指定时间不排节连(this, nullptr); },
         .available = hooked(&TWindowHooks::Show指定时间不排节连), .guard = MenuEntry::Editing,
         .submenu = "指定时间不排"},
        {.caption = "班级任意时间课数分布", .run = [this] { windowHooks().ShowBistsCustom(this); },
         .available = hooked(&TWindowHooks::ShowBistsCustom), .guard = MenuEntry::Editing, .submenu = "任意课时分布"},
        {.caption = "教师任意时间课数分布", .run = [this] { windowHooks().ShowTistsCustom(this); },
         .available = hooked(&TWindowHooks::ShowTistsCustom), .guard = MenuEntry::Editing, .submenu = "任意课时分布"},
        {.caption = "任意时间节连次数分布", .run = [this] { windowHooks().ShowBistls(this); },
         .available = hooked(&TWindowHooks::ShowBistls), .guard = MenuEntry::Editing, .submenu = "任意课时分布"},
        {.caption = "捆绑组合联排", .run = [this] { windowHooks().ShowXPatts(this); },
         .available = hooked(&TWindowHooks::ShowXPatts), .guard = MenuEntry::Editing},
    };
    // Appended after the editors so the menu keeps the table's order.
    entries.insert(entries.end(), rest.begin(), rest.end());
    return menuOf(entries);
}

// Builds the scheduling menu: whole-task scheduling and unscheduling, remaining lessons, and the
// desk-driven custom variants.
QMenu *TMainForm::buildSchedulingMenu()
{
    return menuOf({
        {.caption = "全体自动排课", .run = [this] { TryDoPK(TScheduleRequest::AllLessons()); }},
        {.caption = "编排剩余课(其它保持不动)", .run = [this] { TryDoPK(TScheduleRequest::RemainingLessons()); }},
        {.caption = "编排当前所选课(其它保持不动)", .hidden = true},
        {.caption = "自动排课（任意班级,自定义方式）",
         .run =
             [this] {
                 // The custom request starts with scope Called and the flag off; the desk fills
                 // request.Called and may change the flag.
                 TScheduleRequest request;
                 request.Scope = TScheduleScope::Called;
                 request.允许触动消极课子 = false;
                 // CheckInstPresent runs first, so the desk is never shown without a task, and
                 // TryDoPK runs only when the desk also returns true.
                 if (CheckInstPresent() &&
                     windowHooks().ShowPKDeskForAutoPK(this, request.Called, request.允许触动消极课子))
                     TryDoPK(request);
             },
         .available = hooked(&TWindowHooks::ShowPKDeskForAutoPK)},
        {.caption = "全体撤销排课",
         .run = [this] { TryUnPK(currentTask() ? currentTask()->FSettledParkets : QList<TParket *>(), true); }},
        {.caption = "撤销当前所选课(其它保持不动)", .hidden = true},
        {.caption = "撤销排课（任意班级,自定义方式）",
         .run =
             [this] {
                 // Filled by the desk with the lessons to take off; when the desk returns false
                 // nothing is undone.
                 QList<TParket *> lessons;
                 if (CheckInstPresent() && windowHooks().ShowPKDeskForUndoPK(this, lessons))
                     TryUnPK(lessons, true);
             },
         .available = hooked(&TWindowHooks::ShowPKDeskForUndoPK)},
        {.caption = "排课优化调节", .run = [this] { TuneRules(); }, .available = hooked(&TWindowHooks::ShowRuleTuning)},
    });
}

// Builds the timetable menu: for each of class, teacher and room, a short overview, a detailed
// overview and a single timetable, in that order.
QMenu *TMainForm::buildViewMenu()
{
    std::vector<MenuEntry> entries;
    const struct {
        TDim dim;
        const char *overviewShort, *overviewFull, *single;
    } dims[] = {{TDim::班, "班级总课表(简)", "班级总课表(详)", "班级分课表.."},
                {TDim::师, "教师总课表(简)", "教师总课表(详)", "教师分课表.."},
                {TDim::资, "场地总课表(简)", "场地总课表(详)", "场地分课表.."}};
    for (const auto &d : dims) {
        // Copied so each lambda captures the dimension by value.
        const TDim dim = d.dim;
        entries.push_back({.caption = d.overviewShort, .run = [this, dim] { TryGoView(T表式::总简, dim); }});
        entries.push_back({.caption = d.overviewFull, .run = [this, dim] { TryGoView(T表式::总详, dim); }});
        // Only the single-timetable item depends on a hook; the two overviews are always offered.
        entries.push_back({.caption = d.single, .run = [this, dim] { TryGoView(T表式::分详, dim); },
                           .available = hooked(&TWindowHooks::ShowCBTRSelect1)});
    }
    return menuOf(entries);
}

// Builds the query menu; the two teacher-availability items share one hook and differ only in the
// integer they pass.
QMenu *TMainForm::buildQueryMenu()
{
    // The windows expect a task.
    return menuOf({
        {.caption = "空课教师查询", .run = [this] { windowHooks().ShowTeacherFreeBusyQuery(this, 0); },
         .available = hooked(&TWindowHooks::ShowTeacherFreeBusyQuery), .guard = MenuEntry::Task},
        {.caption = "有课教师查询", .run = [this] { windowHooks().ShowTeacherFreeBusyQuery(this, 1); },
         .available = hooked(&TWindowHooks::ShowTeacherFreeBusyQuery), .guard = MenuEntry::Task},
        {.caption = "教师课时综合统计", .run = [this] { windowHooks().ShowTeacherLessonStats(this); },
         .available = hooked(&TWindowHooks::ShowTeacherLessonStats), .guard = MenuEntry::Task},
        {.caption = "教师各日课时分布", .run = [this] { windowHooks().ShowTeacherDayDistribution(this); },
         .available = hooked(&TWindowHooks::ShowTeacherDayDistribution), .guard = MenuEntry::Task},
        {.caption = "教师各时课时分布", .run = [this] { windowHooks().ShowTeacherPeriodDistribution(this); },
         .available = hooked(&TWindowHooks::ShowTeacherPeriodDistribution), .guard = MenuEntry::Task},
        {.caption = "科目课时分布统计", .run = [this] { windowHooks().ShowCourses(this); },
         .available = hooked(&TWindowHooks::ShowCourses), .guard = MenuEntry::Editing, .hidden = true},
    });
}

// Builds the system menu; the archive item hands ShowStorages a callback that opens the chosen
// archive as a cloud task (place 网) with the living flag, name and CTID from its TInstInfo.
QMenu *TMainForm::buildSystemMenu()
{
    return menuOf({
        {.caption = "修改密码", .run = [this] { ChangePassword(); }},
        {.caption = "课表输出是否包含教师", .run = [this] { ShowXlsExportOptions(this); }, .admin = true},
        {.caption = "数据存储位置", .run = [this] { ShowStorageLocation(this); }, .hidden = true},
        {.caption = "排课存档管理",
         .run =
             [this] {
                 ShowStorages(this, [this](const QJsonObject &json, const TInstInfo &info, bool adjust) {
                     OpenArchivedTask(json, u'网', info.Living, info.Name_, info.CTID_, adjust);
                 });
             }},
        {.caption = "关于", .run = [this] { ShowAbout(); }},
    });
}

QMenu *TMainForm::buildPrintMenu()
{
    // Makes a task-guarded entry that calls the given hook with the window and is offered only
    // while that hook is set.
    const auto print = [this](const char *caption, TWindowHooks::Show TWindowHooks::*hook) {
        return MenuEntry{.caption = caption, .run = [this, hook] { (windowHooks().*hook)(this); },
                         .available = hooked(hook), .guard = MenuEntry::Task};
    };
    QMenu *menu = menuOf({
        {.caption = "导出", .run = [this] { ExportResults(); }, .available = hooked(&TWindowHooks::ExportTimetablesToXls)},
        print("班级课表（所有）", &TWindowHooks::PrintAllClassTimetables),
        print("班级课表（选择..）", &TWindowHooks::PrintChosenClassTimetables),
        print("教师课表(所有)", &TWindowHooks::PrintAllTeacherTimetables),
        print("教师课表（选择..）", &TWindowHooks::PrintChosenTeacherTimetables),
    });
    // The two group sub-menus are added by hand after the other entries, so they are not made by
    // command and are not in m_availability.
    m_classGroupMenu = menu->addMenu(QStringLiteral("班级课表（分组）"));
    m_teacherGroupMenu = menu->addMenu(QStringLiteral("教师课表（分组）"));
    // Enabled once, from whether the hooks are set at build time; nothing here re-evaluates it
    // later.
    m_classGroupMenu->setEnabled(bool(windowHooks().PrintClassGroupTimetables));
    m_teacherGroupMenu->setEnabled(bool(windowHooks().PrintTeacherGroupTimetables));
    // Filled afresh each time they are about to open, so they list the current task's groups of
    // that moment.
    connect(m_classGroupMenu, &QMenu::aboutToShow, this, [this] { fillGroupReportMenu(TDim::班); });
    connect(m_teacherGroupMenu, &QMenu::aboutToShow, this, [this] { fillGroupReportMenu(TDim::师); });
    return menu;
}

// One item per group of the current task, its index in the task's list as
// the tag, listed when the menu opens.
void TMainForm::fillGroupReportMenu(TDim dim)
{
    // Only 班 picks the class groups; any other dimension picks the teacher groups.
    const bool bans = dim == TDim::班;
    QMenu *menu = bans ? m_classGroupMenu : m_teacherGroupMenu;
    // Drops the previous opening's items; actions created by addAction belong to the menu and go
    // with it.
    menu->clear();
    // No current task counts as zero groups, so the menu then opens empty.
    const auto count = [bans](const TInst *inst) {
        return !inst ? 0 : bans ? inst->FBanGroups.size() : inst->FTeacherGroups.size();
    };
    const TInst *inst = currentInst();
    for (int i = 0; i < count(inst); ++i) {
        QAction *a = menu->addAction(bans ? inst->FBanGroups[i]->Name() : inst->FTeacherGroups[i]->Name());
        a->setData(i);
        // The click captures the index, not a group pointer, and re-reads the current task when
        // triggered: with three groups listed and a switch to a task with two, clicking index 2
        // finds 2 >= 2 and does nothing; no task at all gives count 0 and the same.
        connect(a, &QAction::triggered, this, [this, bans, i, count] {
            const TInst *now = currentInst();
            if (i >= count(now))
                return;
            const TWindowHooks &hooks = windowHooks();
            // The hook is tested again at click time since the sub-menu's enabled state was fixed
            // at build time.
            if (bans && hooks.PrintClassGroupTimetables)
                hooks.PrintClassGroupTimetables(this, now->FBanGroups[i]);
            else if (!bans && hooks.PrintTeacherGroupTimetables)
                hooks.PrintTeacherGroupTimetables(this, now->FTeacherGroups[i]);
        });
    }
}

// Builds all seven menus before the buttons, so Action("保存") below finds the task menu's 保存
// action, then lays the header's buttons into a wrapping strip and adds the service labels.
void TMainForm::buildMenus()
{
    QMenu *task = buildTaskMenu();
    QMenu *settings = buildSettingsMenu();
    QMenu *scheduling = buildSchedulingMenu();
    QMenu *views = buildViewMenu();
    QMenu *queries = buildQueryMenu();
    QMenu *system = buildSystemMenu();
    QMenu *print = buildPrintMenu();

    // The header's buttons, left to right: a button runs its own command or
    // opens a menu; the timetable buttons come after 自动排课.
    const auto own = [this](MenuEntry e) { return entry(nullptr, e); };
    // The page is read from the sign-in state when clicked, not when the button is made.
    const auto openPageOf = [](QString TBrandInfo::*page) {
        return [page] { OpenWebPage(signInState().ClientUser.BrandInfo.*page); };
    };
    // The 保存 button shares the task menu's action, so button and item enable, disable and trigger
    // as one; the three entries with neither action nor menu are the timetable buttons, matched to
    // kDims by position.
    const struct {
        const char *caption;
        QAction *action;
        QMenu *menu;
    } buttons[] = {
        {"新建", own({.caption = "新建", .run = [this] { TryNewTask(); }, .available = hooked(&TWindowHooks::ShowNewTaskWizard)}),
         nullptr},
        {"打开", own({.caption = "打开", .run = [this] { OpenTask(); }}), nullptr},
        {"保存", Action(QStringLiteral("保存")), nullptr},
        {"自动排课", own({.caption = "自动排课", .run = [this] { TryDoPK(TScheduleRequest::AllLessons()); }}), nullptr},
        {"班级课表", nullptr, nullptr},
        {"教师课表", nullptr, nullptr},
        {"场地课表", nullptr, nullptr},
        {"导出结果",
         own({.caption = "导出结果", .run = [this] { ExportResults(); },
              .available = hooked(&TWindowHooks::ExportTimetablesToXls), .toolTip = "导出结果到Excel"}),
         nullptr},
        {"课表输出",
         own({.caption = "课表输出", .run = [this] { ExportResults(); },
              .available = hooked(&TWindowHooks::ExportTimetablesToXls)}),
         nullptr},
        // The printed timetables are reached only through this menu: shown,
        // by the other outputs.
        {"报表输出", nullptr, print},
        {"优化调节",
         own({.caption = "优化调节", .run = [this] { TuneRules(); }, .available = hooked(&TWindowHooks::ShowRuleTuning)}),
         nullptr},
        {"设置", nullptr, settings},
        {"排课", nullptr, scheduling},
        {"任务", nullptr, task},
        {"课表", nullptr, views},
        {"查询分析", nullptr, queries},
        {"系统", nullptr, system},
        {"留言", own({.caption = "留言", .run = [this] { LeaveWord(); }}), nullptr},
        {"官网", own({.caption = "官网", .run = openPageOf(&TBrandInfo::PageHome)}), nullptr},
        {"一看就会", own({.caption = "一看就会", .run = openPageOf(&TBrandInfo::PageHelp)}), nullptr},
        {"不懂就问", own({.caption = "不懂就问", .run = openPageOf(&TBrandInfo::PageHelp)}), nullptr},
        {"分班", own({.caption = "分班", .run = openPageOf(&TBrandInfo::PageFenban)}), nullptr},
    };
    // A window narrower than the row shows the buttons on two lines, every
    // caption whole.
    auto *strip = new QWidget(findChild<QWidget *>(QStringLiteral("header")));
    strip->setObjectName(QStringLiteral("toolStrip"));
    // TFlowLayout moves buttons onto further lines when the row is too narrow for all of them.
    auto *row = new TFlowLayout(strip);
    // Stretch 1 lets the strip take the row's spare width after the brand labels.
    m_headerRow->addWidget(strip, 1);
    // Counts the action-less, menu-less entries; there are exactly three, 班级课表, 教师课表 and 场地课表,
    // matching kDims and the m_dimButtons slots 0 to 2.
    int dimIndexOf = 0;
    for (const auto &b : buttons) {
        QToolButton *button = toolButton(QString::fromUtf8(b.caption), b.action, b.menu);
        row->addWidget(button);
        if (!b.action && !b.menu) {
            // Checkable so the button shows which timetable dimension is open; CloseTab unchecks
            // it when that page goes.
            button->setCheckable(true);
            const TDim dim = kDims[dimIndexOf];
            connect(button, &QToolButton::clicked, this,
                    [this, dim] { RunCommand([this, dim] { DimButtonClicked(dim); }); });
            m_dimButtons[dimIndexOf++] = button;
        }
    }
    // Looked up by caption once the strip exists; ApplyBrand and the blink timer work on these
    // two.
    m_autoButton = Button(QStringLiteral("自动排课"));
    m_fenbanButton = Button(QStringLiteral("分班"));
    // Added after the strip so the service labels sit at the right end of the header row.
    buildServiceLabels();
}

// Adds the phone and QQ labels in a column at the end of the header row and sets up the timer that
// blinks the 分班 button.
void TMainForm::buildServiceLabels()
{
    QWidget *header = findChild<QWidget *>(QStringLiteral("header"));
    auto *call = new TClickLabel(header);
    call->setObjectName(QStringLiteral("lbServiceCall"));
    auto *qq = new TClickLabel(header);
    qq->setObjectName(QStringLiteral("lbServiceQQ"));
    qq->setToolTip(QStringLiteral("点击立即咨询在线客服，\n鼠标右键复制QQ号"));
    // A left click opens the chat through RunCommand.
    qq->clicked = [this] { OpenQQChat(); };
    qq->rightClicked = [this](const QPoint &at) {
        // The copy menu is built on the first right click and then reused, so it reflects
        // ServiceQQ as it was at that moment.
        if (!m_qqMenu) {
            m_qqMenu = new QMenu(this);
            QString digits;
            // Keeps only digits and commas: "QQ: 123, 456" becomes "123,456" and yields two copy
            // items; empty parts as in "1,,2" are skipped, and a value with no digits gives an
            // empty menu.
            for (QChar c : signInState().ClientUser.BrandInfo.ServiceQQ)
                if (c.isDigit() || c == u',')
                    digits += c;
            for (const QString &number : digits.split(u',', Qt::SkipEmptyParts)) {
                QAction *copy = m_qqMenu->addAction(QStringLiteral("QQ号复制:") + number);
                connect(copy, &QAction::triggered, this, [number] { QGuiApplication::clipboard()->setText(number); });
            }
        }
        m_qqMenu->popup(at);
    };
    auto *services = new QVBoxLayout;
    services->addWidget(call);
    services->addWidget(qq);
    m_headerRow->addLayout(services);

    // Every 10 seconds the 分班 button's text colour flips; ApplyBrand starts the timer only when
    // PageFenban is set and stops it otherwise.
    m_blink = new QTimer(this);
    m_blink->setInterval(10000);
    connect(m_blink, &QTimer::timeout, this, [this] {
        QPalette palette = m_fenbanButton->palette();
        // Any colour but blue turns blue, so the first tick from the default colour turns it blue
        // and the next one black.
        const bool blue = palette.color(QPalette::ButtonText) != QColor(Qt::blue);
        palette.setColor(QPalette::ButtonText, blue ? QColor(Qt::blue) : QColor(Qt::black));
        m_fenbanButton->setPalette(palette);
    });
}

// Builds the footer row: two fixed labels on the left, the version and an empty label on the
// right; ApplyBrand fills or hides them later.
void TMainForm::buildFooter()
{
    auto *footer = new QWidget(this);
    footer->setObjectName(QStringLiteral("footer"));
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(6, 2, 6, 2);
    const auto label = [footer, row](const QString &name, const QString &text) {
        auto *l = new QLabel(text, footer);
        l->setObjectName(name);
        row->addWidget(l);
        return l;
    };
    label(QStringLiteral("lbCompany"), QStringLiteral("Bexalo信息"));
    label(QStringLiteral("lbBexalo"), QStringLiteral("Bexalo学校系列软件"));
    row->addStretch();
    // The version text comes from the PAIKE_VERSION_TEXT macro.
    label(QStringLiteral("lbFooter1"), QStringLiteral("版本 ") + QStringLiteral(PAIKE_VERSION_TEXT));
    // Empty until ApplyBrand writes ClientIPCity into it.
    label(QStringLiteral("lbFooter2"), QString());
}

// A readable Welcome.html beside the executable takes precedence; otherwise the page built from
// the brand is used.
void TMainForm::loadWelcomePage()
{
    const QString local = ExecutableFolder() + QStringLiteral("/Welcome.html");
    QString html;
    if (QFileInfo(local).isFile()) {
        QFile f(local);
        // Read only when it opens and is under 4 MiB (4 << 20 = 4,194,304 bytes); a larger,
        // unreadable or empty file falls back to the built page.
        if (f.open(QIODevice::ReadOnly) && f.size() < (4 << 20))
            html = QString::fromUtf8(f.readAll());
    }
    if (html.isEmpty())
        html = welcomeHtml(signInState().ClientUser.BrandInfo);
    // Shown as rich text only: the browser runs no scripts and loads nothing remote.
    m_browser->setHtml(html);
    // The browser stays hidden while any task page is open.
    m_browser->setVisible(m_pages->count() == 0);
}

// ---- Brand ---------------------------------------------------------------------------------------

void TMainForm::ApplyBrand()
{
    // Applies the signed-in user's brand to the header, footer, buttons and admin items, then
    // reloads the welcome page and re-fits the header, in that order since both depend on the new
    // texts.
    const TClientUser &user = signInState().ClientUser;
    const TBrandInfo &brand = user.BrandInfo;
    Label(QStringLiteral("lbTopicEN"))
        ->setText(brand.NameEN.isEmpty() ? QStringLiteral("PK") : brand.NameEN.left(1).toUpper() + QStringLiteral("PK"));
    Label(QStringLiteral("lbTopicCH"))->setText(brand.NameCH + QStringLiteral("排课"));
    Label(QStringLiteral("lbServiceCall"))->setText(brand.ServiceCall);
    Label(QStringLiteral("lbServiceQQ"))->setText(brand.ServiceQQ);
    Label(QStringLiteral("lbFooter2"))->setText(signInState().ClientIPCity);
    // A button whose page is empty is hidden; 不懂就问 stays hidden whatever the brand.
    Button(QStringLiteral("官网"))->setVisible(!brand.PageHome.isEmpty());
    Button(QStringLiteral("一看就会"))->setVisible(!brand.PageHelp.isEmpty());
    Button(QStringLiteral("不懂就问"))->setVisible(false);
    // The 分班 button's visibility, caption and blinking all follow PageFenban.
    m_fenbanButton->setVisible(!brand.PageFenban.isEmpty());
    m_fenbanButton->setText(brand.NameCH + QStringLiteral("分班"));
    if (brand.PageFenban.isEmpty())
        m_blink->stop();
    else
        m_blink->start();
    const bool admin = user.IsAdministrator();
    // Administrators see every admin item; everyone else sees none of them.
    for (QAction *a : m_adminActions)
        a->setVisible(admin);

    // Substring tests on the user kind and the school; when both match, the window gets a plain
    // title and a reduced header and footer.
    const bool partner = user.UserKind.contains(QStringLiteral("OEM")) && user.School.contains(QStringLiteral("Tolvane"));
    if (partner) {
        setWindowTitle(QStringLiteral("排课系统"));
        Label(QStringLiteral("lbTopicCH"))->setText(QStringLiteral("Tolvane排课"));
        Label(QStringLiteral("lbCompany"))->setText(QStringLiteral("Tolvane信息"));
        // These labels are hidden rather than cleared, so the text set above stays but is not
        // shown.
        for (const char *name : {"lbTopicEN", "lbServiceCall", "lbServiceQQ", "lbBexalo", "lbFooter1", "lbFooter2"})
            Label(QString::fromUtf8(name))->hide();
        Button(QStringLiteral("官网"))->hide();
        Button(QStringLiteral("留言"))->hide();
        Action(QStringLiteral("关于"))->setVisible(false);
    }
    // Reloaded here because the built page depends on the brand.
    loadWelcomePage();
    fitHeader();
}

// Widens a normal window to fit the header's preferred width, never beyond the screen and never
// narrowing it; maximized and full-screen windows are left alone.
void TMainForm::fitHeader()
{
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QWidget *header = findChild<QWidget *>(QStringLiteral("header"));
    // The header's preferred width plus whatever width the window has outside its central widget.
    const int need = header->sizeHint().width() + (width() - centralWidget()->width());
    const QScreen *screen = this->screen() ? this->screen() : QApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    // With no valid screen geometry the need is used uncapped.
    const int wanted = room.isValid() ? std::min(need, RoomOnScreen(screen).width()) : need;
    // Only widens: a window already wide enough keeps its size.
    if (wanted <= width())
        return;
    QRect placed = geometry();
    placed.setWidth(wanted);
    // Keeps the widened window inside the available area: with an area from x 0 to 1919, a frame
    // of 8 on each side and wanted 1500, the left edge is clamped between 8 and 412, so a window
    // at x 600 moves to 412.
    if (room.isValid())
        placed.moveLeft(std::max(room.left() + kAssumedFrame.left(),
                                 std::min(placed.left(), room.right() - kAssumedFrame.right() - wanted + 1)));
    setGeometry(placed);
}

} // namespace pk
