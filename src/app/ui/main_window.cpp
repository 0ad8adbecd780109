#include "app/ui/main_window.h"

#include "app/archive_bytes.h"
#include "app/local_archives.h"
#include "app/soap_client.h"
#include "app/ui/archive_dialogs.h"
#include "app/ui/command.h"
#include "app/ui/desktop_open.h"
#include "app/ui/dialog_parts.h"
#include "app/ui/engine_port.h"
#include "app/ui/progress_windows.h"
#include "app/ui/small_dialogs.h"
#include "app/ui/task_icons.h"
#include "app/ui/task_info_dialog.h"
#include "app/ui/window_hooks.h"
#include "app/widgets/file_dialogs.h"
#include "app/widgets/flow_layout.h"
#include "core/cmx_switch.h"
#include "core/current_task.h"
#include "core/notifier.h"
#include "core/progress.h"
#include "core/signin.h"
#include "model/lessons/parket.h"
#include "model/entities/ban.h"
#include "model/entities/groups.h"
#include "model/entities/res.h"
#include "model/entities/teacher.h"
#include "model/inst.h"
#include "paike_version.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSet>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace pk {

namespace {

const QString kHint = QStringLiteral("提示");
const QString kError = QStringLiteral("错误");
const QString kNewTaskLink = QStringLiteral("http://NewTask/");
constexpr int kLogoutTimeoutMs = 5000;

TMainForm *g_mainForm = nullptr;

int dimIndex(TDim dim)
{
    switch (dim) {
    case TDim::班: return 0;
    case TDim::师: return 1;
    case TDim::资: return 2;
    default: return -1;
    }
}

const TDim kDims[3] = {TDim::班, TDim::师, TDim::资};

// Labels that answer a click and a right click.
class TClickLabel final : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> clicked;
    std::function<void(const QPoint &)> rightClicked;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && clicked)
            RunCommand(clicked);
        else if (event->button() == Qt::RightButton && rightClicked)
            rightClicked(event->globalPosition().toPoint());
        QLabel::mouseReleaseEvent(event);
    }
};

QString welcomeHtml(const TBrandInfo &brand)
{
    QString page = QStringLiteral(
        "<html><body style=\"font-family:'宋体'\">"
        "<h2 style=\"color:#000080\">%1排课</h2>"
        "<p>欢迎使用。请从“任务”菜单打开已有的排课任务，或者</p>"
        "<p style=\"font-size:large\"><a href=\"%2\">新建排课任务（Excel一键导入）</a></p>");
    page = page.arg(brand.NameCH.toHtmlEscaped(), kNewTaskLink);
    const QUrl welcome(brand.PageWelcome);
    if (welcome.isValid() && (welcome.scheme() == QLatin1String("http") || welcome.scheme() == QLatin1String("https")))
        page += QStringLiteral("<p><a href=\"%1\">访问我们的网站</a></p>").arg(welcome.toString().toHtmlEscaped());
    return page + QStringLiteral("</body></html>");
}

} // namespace

TMainForm *mainForm() { return g_mainForm; }

// ---- Construction -----------------------------------------------------------------

TMainForm::TMainForm(QWidget *parent) : QMainWindow(parent), m_progress(std::make_unique<TWindowProgressSink>(this))
{
    g_mainForm = this;
    setWindowTitle(QStringLiteral("Bexalo 2021"));
    setMinimumSize(800, 600);
    resize(1094, 680);
    if (const QScreen *screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setCentralWidget(central);

    buildHeader();
    buildMenus();

    m_pages = new QTabWidget(central);
    m_pages->setObjectName(QStringLiteral("pg"));
    m_pages->setDocumentMode(true);
    m_pages->hide();
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int index) { onPageChanged(index); });

    m_browser = new QTextBrowser(central);
    m_browser->setObjectName(QStringLiteral("wb"));
    m_browser->setOpenLinks(false);
    m_browser->setOpenExternalLinks(false);
    m_browser->setContextMenuPolicy(Qt::NoContextMenu);
    connect(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
        if (url.toString().compare(kNewTaskLink, Qt::CaseInsensitive) == 0)
            RunCommand([this] { TryNewTask(); });
        else
            RunCommand([url] { OpenWebPage(url.toString()); });
    });

    layout->addWidget(findChild<QWidget *>(QStringLiteral("header")));
    layout->addWidget(m_pages, 1);
    layout->addWidget(m_browser, 1);
    buildFooter();
    layout->addWidget(findChild<QWidget *>(QStringLiteral("footer")));

    loadWelcomePage();
    CSPInstNone();
    UpdateCommands();
    setProgressSink(m_progress.get());
}

TMainForm::~TMainForm()
{
    if (&progressSink() == m_progress.get())
        setProgressSink(nullptr);
    // Pages go before the sign-out: their tasks may read the account.
    while (m_pages->count() > 0) {
        QWidget *page = m_pages->widget(0);
        m_pages->removeTab(0);
        delete page;
    }
    setCurrentTask(nullptr);
    const TSignInState state = signInState();
    DoBeforeUserLogout();
    if (state.SignedIn()) {
        try {
            ServiceConfig config = serviceConfig();
            config.timeoutMs = qMin(config.timeoutMs, kLogoutTimeoutMs);
            ISr(config).Logout(state.UserCode, state.Password, state.ClientIPCity);
        } catch (...) {
            // Signing out is a courtesy to the service; leaving goes on.
        }
        signOut();
    }
    if (g_mainForm == this)
        g_mainForm = nullptr;
}

QAction *TMainForm::command(QMenu *menu, const QString &caption, const std::function<void()> &run,
                            const std::function<bool()> &available)
{
    auto *action = new QAction(caption, this);
    action->setObjectName(caption);
    connect(action, &QAction::triggered, this, [run] { RunCommand(run); });
    if (menu)
        menu->addAction(action);
    m_actions.append(action);
    if (available)
        m_availability.emplace_back(action, available);
    return action;
}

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
        // The menu took the pointer's events: the button never heard it leave
        // and would stay framed until the pointer crossed it again.
        connect(menu, &QMenu::aboutToHide, button, [button] {
            QTimer::singleShot(0, button, [button] {
                if (button->underMouse() && !button->rect().contains(button->mapFromGlobal(QCursor::pos()))) {
                    QEvent leave(QEvent::Leave);
                    QApplication::sendEvent(button, &leave);
                    button->setAttribute(Qt::WA_UnderMouse, false);
                    button->update();
                }
            });
        });
    }
    m_buttons.append(button);
    return button;
}

void TMainForm::buildHeader()
{
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("header"));
    header->setAutoFillBackground(true);
    QPalette palette = header->palette();
    palette.setColor(QPalette::Window, QColor(233, 241, 248));
    header->setPalette(palette);
    auto *row = new QHBoxLayout(header);

    const auto label = [this, header](const QString &name) {
        auto *l = new TClickLabel(header);
        l->setObjectName(name);
        return l;
    };
    auto *topicEN = label(QStringLiteral("lbTopicEN"));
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
    enum Guard { None, Task, Editing };
    const char *caption;
    std::function<void()> run = {};
    std::function<bool()> available = {};
    Guard guard = None;
    bool hidden = false;
    bool admin = false;
    // The sub-menu the item sits in, made where its first item comes.
    const char *submenu = nullptr;
    const char *toolTip = nullptr;
};

namespace {

template <typename Member>
std::function<bool()> hooked(Member member)
{
    return [member] { return bool(windowHooks().*member); };
}

} // namespace

QAction *TMainForm::entry(QMenu *menu, const MenuEntry &e)
{
    std::function<void()> run = e.run ? e.run : [] {};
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
    QAction *action = command(menu, QString::fromUtf8(e.caption), run, e.available);
    if (e.toolTip)
        action->setToolTip(QString::fromUtf8(e.toolTip));
    if (e.hidden)
        action->setVisible(false);
    if (e.admin)
        m_adminActions << action;
    return action;
}

QMenu *TMainForm::menuOf(const std::vector<MenuEntry> &entries)
{
    auto *menu = new QMenu(findChild<QWidget *>(QStringLiteral("header")));
    QList<QMenu *> submenus;
    for (const MenuEntry &e : entries) {
        QMenu *into = menu;
        if (e.submenu) {
            const QString title = QString::fromUtf8(e.submenu);
            const auto found = std::find_if(submenus.begin(), submenus.end(),
                                            [&](const QMenu *m) { return m->title() == title; });
            into = found != submenus.end() ? *found : submenus.emplace_back(menu->addMenu(title));
        }
        entry(into, e);
    }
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
    QAction *cmx = Action(QStringLiteral("TCMX加载 "));
    cmx->setCheckable(true);
    cmx->setChecked(loadCmxs());
    connect(cmx, &QAction::toggled, this, [](bool on) { setLoadCmxs(on); });
    return menu;
}

QMenu *TMainForm::buildSettingsMenu()
{
    std::vector<MenuEntry> entries{
        {.caption = "任务基本信息", .run = [this] { ShowInstSetting(this); }, .guard = MenuEntry::Task},
        {.caption = "任务标签", .run = [this] { ShowTaskLabels(this); }, .hidden = true},
        {.caption = "日次设置", .run = [this] { ShowDayLabels(this); }, .guard = MenuEntry::Editing},
        {.caption = "节次起止时间",
         .run =
             [this] {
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
        TWindowHooks::Show TWindowHooks::*hook;
    } editors[] = {{"科目", &TWindowHooks::ShowCourses},           {"班级", &TWindowHooks::ShowBans},
                   {"班级组", &TWindowHooks::ShowBanGroups},       {"教师", &TWindowHooks::ShowTeachers},
                   {"教师组", &TWindowHooks::ShowTeacherGroups},   {"场地", &TWindowHooks::ShowReses}};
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
    entries.insert(entries.end(), rest.begin(), rest.end());
    return menuOf(entries);
}

QMenu *TMainForm::buildSchedulingMenu()
{
    return menuOf({
        {.caption = "全体自动排课", .run = [this] { TryDoPK(TScheduleRequest::AllLessons()); }},
        {.caption = "编排剩余课(其它保持不动)", .run = [this] { TryDoPK(TScheduleRequest::RemainingLessons()); }},
        {.caption = "编排当前所选课(其它保持不动)", .hidden = true},
        {.caption = "自动排课（任意班级,自定义方式）",
         .run =
             [this] {
                 TScheduleRequest request;
                 request.Scope = TScheduleScope::Called;
                 request.允许触动消极课子 = false;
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
                 QList<TParket *> lessons;
                 if (CheckInstPresent() && windowHooks().ShowPKDeskForUndoPK(this, lessons))
                     TryUnPK(lessons, true);
             },
         .available = hooked(&TWindowHooks::ShowPKDeskForUndoPK)},
        {.caption = "排课优化调节", .run = [this] { TuneRules(); }, .available = hooked(&TWindowHooks::ShowRuleTuning)},
    });
}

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
        const TDim dim = d.dim;
        entries.push_back({.caption = d.overviewShort, .run = [this, dim] { TryGoView(T表式::总简, dim); }});
        entries.push_back({.caption = d.overviewFull, .run = [this, dim] { TryGoView(T表式::总详, dim); }});
        entries.push_back({.caption = d.single, .run = [this, dim] { TryGoView(T表式::分详, dim); },
                           .available = hooked(&TWindowHooks::ShowCBTRSelect1)});
    }
    return menuOf(entries);
}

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
    m_classGroupMenu = menu->addMenu(QStringLiteral("班级课表（分组）"));
    m_teacherGroupMenu = menu->addMenu(QStringLiteral("教师课表（分组）"));
    m_classGroupMenu->setEnabled(bool(windowHooks().PrintClassGroupTimetables));
    m_teacherGroupMenu->setEnabled(bool(windowHooks().PrintTeacherGroupTimetables));
    connect(m_classGroupMenu, &QMenu::aboutToShow, this, [this] { fillGroupReportMenu(TDim::班); });
    connect(m_teacherGroupMenu, &QMenu::aboutToShow, this, [this] { fillGroupReportMenu(TDim::师); });
    return menu;
}

// One item per group of the current task, its index in the task's list as
// the tag, listed when the menu opens.
void TMainForm::fillGroupReportMenu(TDim dim)
{
    const bool bans = dim == TDim::班;
    QMenu *menu = bans ? m_classGroupMenu : m_teacherGroupMenu;
    menu->clear();
    const auto count = [bans](const TInst *inst) {
        return !inst ? 0 : bans ? inst->FBanGroups.size() : inst->FTeacherGroups.size();
    };
    const TInst *inst = currentInst();
    for (int i = 0; i < count(inst); ++i) {
        QAction *a = menu->addAction(bans ? inst->FBanGroups[i]->Name() : inst->FTeacherGroups[i]->Name());
        a->setData(i);
        connect(a, &QAction::triggered, this, [this, bans, i, count] {
            const TInst *now = currentInst();
            if (i >= count(now))
                return;
            const TWindowHooks &hooks = windowHooks();
            if (bans && hooks.PrintClassGroupTimetables)
                hooks.PrintClassGroupTimetables(this, now->FBanGroups[i]);
            else if (!bans && hooks.PrintTeacherGroupTimetables)
                hooks.PrintTeacherGroupTimetables(this, now->FTeacherGroups[i]);
        });
    }
}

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
    const auto openPageOf = [](QString TBrandInfo::*page) {
        return [page] { OpenWebPage(signInState().ClientUser.BrandInfo.*page); };
    };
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
    auto *row = new TFlowLayout(strip);
    m_headerRow->addWidget(strip, 1);
    int dimIndexOf = 0;
    for (const auto &b : buttons) {
        QToolButton *button = toolButton(QString::fromUtf8(b.caption), b.action, b.menu);
        row->addWidget(button);
        if (!b.action && !b.menu) {
            button->setCheckable(true);
            const TDim dim = kDims[dimIndexOf];
            connect(button, &QToolButton::clicked, this,
                    [this, dim] { RunCommand([this, dim] { DimButtonClicked(dim); }); });
            m_dimButtons[dimIndexOf++] = button;
        }
    }
    m_autoButton = Button(QStringLiteral("自动排课"));
    m_fenbanButton = Button(QStringLiteral("分班"));
    buildServiceLabels();
}

void TMainForm::buildServiceLabels()
{
    QWidget *header = findChild<QWidget *>(QStringLiteral("header"));
    auto *call = new TClickLabel(header);
    call->setObjectName(QStringLiteral("lbServiceCall"));
    auto *qq = new TClickLabel(header);
    qq->setObjectName(QStringLiteral("lbServiceQQ"));
    qq->setToolTip(QStringLiteral("点击立即咨询在线客服，\n鼠标右键复制QQ号"));
    qq->clicked = [this] { OpenQQChat(); };
    qq->rightClicked = [this](const QPoint &at) {
        if (!m_qqMenu) {
            m_qqMenu = new QMenu(this);
            QString digits;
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

    m_blink = new QTimer(this);
    m_blink->setInterval(10000);
    connect(m_blink, &QTimer::timeout, this, [this] {
        QPalette palette = m_fenbanButton->palette();
        const bool blue = palette.color(QPalette::ButtonText) != QColor(Qt::blue);
        palette.setColor(QPalette::ButtonText, blue ? QColor(Qt::blue) : QColor(Qt::black));
        m_fenbanButton->setPalette(palette);
    });
}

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
    label(QStringLiteral("lbFooter1"), QStringLiteral("版本 ") + QStringLiteral(PAIKE_VERSION_TEXT));
    label(QStringLiteral("lbFooter2"), QString());
}

void TMainForm::loadWelcomePage()
{
    const QString local = ExecutableFolder() + QStringLiteral("/Welcome.html");
    QString html;
    if (QFileInfo(local).isFile()) {
        QFile f(local);
        if (f.open(QIODevice::ReadOnly) && f.size() < (4 << 20))
            html = QString::fromUtf8(f.readAll());
    }
    if (html.isEmpty())
        html = welcomeHtml(signInState().ClientUser.BrandInfo);
    // Shown as rich text only: the browser runs no scripts and loads nothing remote.
    m_browser->setHtml(html);
    m_browser->setVisible(m_pages->count() == 0);
}

// ---- Lookups -------------------------------------------------------------------------------

QToolButton *TMainForm::Button(const QString &caption) const
{
    for (QToolButton *b : m_buttons)
        if (b->objectName() == caption)
            return b;
    return nullptr;
}

QAction *TMainForm::Action(const QString &caption) const
{
    for (QAction *a : m_actions)
        if (a->objectName() == caption)
            return a;
    return nullptr;
}

QLabel *TMainForm::Label(const QString &name) const { return findChild<QLabel *>(name); }

TStudioTabBase *TMainForm::currentTab() const
{
    return m_pages ? static_cast<TStudioTabBase *>(m_pages->currentWidget()) : nullptr;
}

TInst *TMainForm::currentTask() const
{
    TStudioTabBase *tab = currentTab();
    return tab ? tab->Inst() : nullptr;
}

void TMainForm::UpdateCommands()
{
    for (const auto &[action, available] : m_availability)
        action->setEnabled(available());
    if (m_autoButton && m_pages)
        m_autoButton->setEnabled(m_pages->count() > 0);
}

// ---- Guards ----------------------------------------------------------------------------------

bool TMainForm::CheckInstPresent()
{
    if (currentTask())
        return true;
    notifier().information(kHint, QStringLiteral("当前没有任务实例！"));
    return false;
}

bool TMainForm::CheckInstNotLSTZ()
{
    if (!currentTask()->IsLSTZ())
        return true;
    notifier().information(kHint, QStringLiteral("当前为临时调整，无法进行有关操作！"));
    return false;
}

bool TMainForm::CheckInstLiving()
{
    if (currentTask()->FLiving)
        return true;
    notifier().information(kHint, QStringLiteral("当前任务处于休眠状态未激活，无法进行有关操作！"));
    return false;
}

bool TMainForm::EnsureInstScened()
{
    TInst *inst = currentTask();
    if (inst->Thescened())
        return true;
    if (!enginePort().CheckBefore战阵开场(*inst))
        return false;
    enginePort().战阵开场(*inst);
    return true;
}

bool TMainForm::PrepareInstForEditing()
{
    if (!CheckInstPresent() || !CheckInstLiving())
        return false;
    TStudioTabBase *tab = currentTab();
    if (!tab->Masked())
        tab->doMaskOn();
    if (tab->Inst()->Thescened())
        enginePort().战阵收场(*tab->Inst());
    return true;
}

// ---- Scheduling ---------------------------------------------------------------------------------

void TMainForm::warnWhenLessonsWait()
{
    if (currentTask() && !currentTask()->FWaitingParkets.isEmpty())
        notifier().warning(QStringLiteral("警告"), QStringLiteral("有少数课未得到安排，请检查有关设置并予以调整。\n"
                                                                  "强烈建议您启用“优化调节”功能选项，完美提升排课效果！！"));
}

bool TMainForm::TryDoPK(const TScheduleRequest &request)
{
    if (!CheckInstPresent() || !CheckInstNotLSTZ() || !CheckInstLiving() || !EnsureInstScened())
        return false;
    TInst &inst = *currentTask();
    TStudioTabBase *tab = currentTab();
    {
        // Whatever the run does, the window comes back.
        setEnabled(false);
        const auto enable = qScopeGuard([this] { setEnabled(true); });
        enginePort().Schedule(inst, request);
    }
    if (tab->Masked())
        tab->doMaskOff();
    else
        tab->RefreshAfter课表大排大撤();
    warnWhenLessonsWait();
    return true;
}

bool TMainForm::TryUnPK(const QList<TParket *> &called, bool askWhenAll)
{
    if (!CheckInstPresent() || !CheckInstNotLSTZ() || !CheckInstLiving() || !EnsureInstScened())
        return false;
    if (askWhenAll && takesEveryPlacedLesson(*currentTask(), called)
        && !notifier().questionDefaultNo(kHint, QStringLiteral("确定要撤销全部已排课程吗？")))
        return false;
    enginePort().SOWUnSettles(*currentTask(), called);
    TStudioTabBase *tab = currentTab();
    if (tab->Masked())
        tab->doMaskOff();
    else
        tab->RefreshAfter课表大排大撤();
    return true;
}

bool TMainForm::takesEveryPlacedLesson(const TInst &inst, const QList<TParket *> &called)
{
    if (inst.FSettledParkets.isEmpty())
        return false;
    const QSet<TParket *> taken(called.cbegin(), called.cend());
    for (TParket *p : inst.FSettledParkets)
        if (!taken.contains(p))
            return false;
    return true;
}

bool TMainForm::TryNewTask()
{
    if (!windowHooks().ShowNewTaskWizard)
        return false;
    const auto resync = qScopeGuard([this] { syncCurrentToPage(); });
    std::unique_ptr<TInst> task;
    bool scheduleAtOnce = false;
    if (!windowHooks().ShowNewTaskWizard(this, task, scheduleAtOnce) || !task)
        return false;
    TInst *inst = task.get();
    setCurrentTask(inst);
    const bool scened = enginePort().CheckBefore战阵开场(*inst);
    if (scened)
        enginePort().战阵开场(*inst);
    TStudioTabBase *tab = ShowTask(std::move(task));
    if (!scened) {
        tab->doMaskOn();
        return true;
    }
    tab->RefreshAllEQs();
    if (scheduleAtOnce) {
        {
            setEnabled(false);
            const auto enable = qScopeGuard([this] { setEnabled(true); });
            // Lessons the wizard placed keep their places.
            TScheduleRequest request = TScheduleRequest::AllLessons();
            request.TakeOffFirst = false;
            enginePort().Schedule(*inst, request);
        }
        tab->RefreshAfter课表大排大撤();
        warnWhenLessonsWait();
    }
    return true;
}

// ---- Pages -------------------------------------------------------------------------------------

TStudioTabBase *TMainForm::ShowTask(std::unique_ptr<TInst> inst)
{
    TInst *raw = inst.get();
    TStudioTabBase *tab = windowHooks().CreateStudioTab ? windowHooks().CreateStudioTab(std::move(inst))
                                                        : new TStudioTabBase(std::move(inst));
    setCurrentTask(raw);
    tab->RememberSavedState();
    const int index = m_pages->addTab(tab, TaskImage(tab->GetTabImageIndex()), tab->Caption());
    m_pages->show();
    m_browser->hide();
    m_pages->setCurrentIndex(index);
    onPageChanged(index);
    return tab;
}

void TMainForm::OpenArchivedTask(const QJsonObject &json, QChar place, bool living, const QString &name,
                                 const QString &CTID, bool adjust)
{
    // A failed read frees the half-read task and leaves no task current.
    const auto resync = qScopeGuard([this] { syncCurrentToPage(); });
    std::unique_ptr<TInst> inst = TInst::CreateFromJosn正式(json, place, CTID, name, living);
    if (adjust)
        inst = TInst::CreateFromJosn调整(json, std::move(inst));
    TInst *raw = inst.get();
    setCurrentTask(raw);
    // The run-time state is built only for a task that passes validation;
    // one that fails opens masked, its message shown.
    const bool scened = enginePort().CheckBefore战阵开场(*raw);
    if (scened)
        enginePort().战阵开场(*raw);
    TStudioTabBase *tab = ShowTask(std::move(inst));
    if (scened)
        tab->RefreshAllEQs();
    else
        tab->doMaskOn();
}

void TMainForm::onPageChanged(int index)
{
    TStudioTabBase *tab = index >= 0 ? static_cast<TStudioTabBase *>(m_pages->widget(index)) : nullptr;
    setCurrentStudioTab(tab);
    setCurrentTask(tab ? tab->Inst() : nullptr);
    if (tab) {
        tab->Activated();
        PressDimButton(tab->DIM());
        CSPInstCertain();
    } else {
        CSPInstNone();
    }
}

void TMainForm::syncCurrentToPage() { onPageChanged(m_pages->currentIndex()); }

void TMainForm::CSPInstNone()
{
    if (Action(QStringLiteral("新建排课(Excel一键导入)")))
        UpdateCommands();
    if (QAction *open = Action(QStringLiteral("打开任务")))
        open->setEnabled(true);
    if (m_autoButton)
        m_autoButton->setEnabled(false);
    for (QToolButton *b : m_dimButtons)
        if (b)
            b->setChecked(false);
}

void TMainForm::CSPInstCertain()
{
    // Scheduling is offered again once a page is there.
    if (m_autoButton)
        m_autoButton->setEnabled(true);
}

bool TMainForm::CloseTab(TStudioTabBase *tab)
{
    const int index = m_pages->indexOf(tab);
    if (index < 0)
        return true;
    TInst *inst = tab->Inst();
    if (!inst->IsLSTZ() && inst->FLiving) {
        m_pages->setCurrentIndex(index);
        if (tab->HasUnsavedChanges()) {
            // 取消 keeps the page open with its changes.
            switch (notifier().questionYesNoCancel(
                kHint, QStringLiteral("任务“%1”有尚未保存的修改，是否先保存？").arg(inst->Name()))) {
            case Notifier::Answer::Yes:
                if (!SaveTask())
                    return false;
                break;
            case Notifier::Answer::No:
                break;
            case Notifier::Answer::Cancel:
                return false;
            }
        }
    }
    if (QToolButton *b = m_dimButtons[qMax(0, dimIndex(tab->DIM()))])
        b->setChecked(false);
    m_pages->removeTab(index);
    delete tab;
    syncCurrentToPage();
    if (m_pages->count() == 0) {
        m_pages->hide();
        m_browser->show();
    }
    return true;
}

bool TMainForm::CloseCurrentTask()
{
    TStudioTabBase *tab = currentTab();
    return tab ? CloseTab(tab) : true;
}

bool TMainForm::CloseAllTasks()
{
    while (m_pages->count() > 0) {
        m_pages->setCurrentIndex(0);
        if (!CloseTab(static_cast<TStudioTabBase *>(m_pages->widget(0))))
            return false;
    }
    return true;
}

// ---- Archives -------------------------------------------------------------------------------------

namespace {

QJsonObject readArchive(QChar place, const QString &name, const QString &forWhat)
{
    std::optional<QJsonObject> json;
    if (place == u'地') {
        const std::optional<QString> path = LocalArchivePath(name);
        if (!path)
            throw ArchiveError(QStringLiteral("任务名称不能用作文件名：") + name);
        json = LoadJsonFile(*path);
    } else {
        const TSignInState &s = signInState();
        std::optional<QByteArray> attachment;
        if (!CreateSrClient()->LoadInst(s.UserCode, s.Password, s.ClientIPCity, name, forWhat, attachment)
            || !attachment)
            throw ArchiveError(QStringLiteral("无法从云上读取任务：") + name);
        json = JsonFromAttachment(*attachment);
    }
    if (!json)
        throw ArchiveError(QStringLiteral("任务存档的内容不是有效的 JSON 对象！"));
    return *json;
}

} // namespace

void TMainForm::OpenTask()
{
    QChar place;
    bool living = false;
    QString name, ctid;
    if (!OpenTaskDialog(this, QStringLiteral("选择要打开的排课实例"), place, living, name, ctid))
        return;
    OpenArchivedTask(readArchive(place, name, QStringLiteral("打开任务")), place, living, name, ctid, false);
}

void TMainForm::AdjustTask()
{
    QChar place;
    bool living = false;
    QString name, ctid;
    if (!OpenTaskDialog(this, QStringLiteral("选择要临时调整的排课实例"), place, living, name, ctid))
        return;
    OpenArchivedTask(readArchive(place, name, QStringLiteral("临时调整")), place, living, name, ctid, true);
}

bool TMainForm::SaveTask()
{
    if (!CheckInstPresent() || !CheckInstNotLSTZ() || !CheckInstLiving() || !EnsureInstScened())
        return false;
    TInst &inst = *currentTask();
    const QString unexpected = QStringLiteral("出现意外错误，请重新尝试！");
    if (inst.F存储位置 == u'网') {
        try {
            const TSignInState &s = signInState();
            QString ret;
            if (!CreateSrClient()->SaveInst(s.UserCode, s.Password, s.ClientIPCity, inst.Name(),
                                            AttachmentFromJson(inst.SaveToJosn()), ret)) {
                notifier().error(kError, ret);
                return false;
            }
        } catch (...) {
            notifier().error(kError, unexpected);
            return false;
        }
    } else {
        try {
            const std::optional<QString> path = LocalArchivePath(inst.Name());
            if (!path) {
                notifier().error(kError, QStringLiteral("任务名称不能用作文件名：") + inst.Name());
                return false;
            }
            QDir().mkpath(LocalDataFolder());
            // Written aside and renamed: a failed save keeps the old archive.
            writeArchiveFile(*path, AttachmentFromJson(inst.SaveToJosn()));
        } catch (...) {
            notifier().error(kError, unexpected);
            return false;
        }
    }
    currentTab()->RememberSavedState();
    notifier().information(kHint, QStringLiteral("保存成功！"));
    return true;
}

void TMainForm::CopyTask()
{
    if (!CheckInstPresent() || !CheckInstNotLSTZ())
        return;
    QString newName;
    if (!AskName(this, QStringLiteral("请输入复制转存之后的任务名称"), newName))
        return;
    const TSignInState &s = signInState();
    const std::unique_ptr<ISr> sr = CreateSrClient();
    QString stored, ret;
    sr->CopyInst(s.UserCode, s.Password, s.ClientIPCity, currentTask()->Name(), newName, stored);
    if (!sr->MakeInstLiving(s.UserCode, s.Password, s.ClientIPCity, stored, ret)) {
        notifier().error(kError, ret);
        return;
    }
    notifier().information(QString(), QStringLiteral("当前任务已成功复制转存！"));
}

void TMainForm::OpenRawTask()
{
    QString file;
    if (!SelectOpenFile(this, QStringLiteral("请选择本地原始PK文件"), QStringLiteral("原始PK文件(*.PK)|*.PK"), file,
                        ExecutableFolder()))
        return;
    const std::optional<QJsonObject> json = jsonFromArchiveText(readArchiveFile(file));
    if (!json)
        throw ArchiveError(QStringLiteral("文件的内容不是有效的 JSON 对象：") + file);
    OpenArchivedTask(*json, u'地', true, QFileInfo(file).completeBaseName(), QStringLiteral("CTID未加载"), false);
}

void TMainForm::SaveRawTask()
{
    if (!CheckInstPresent())
        return;
    TSaveFileDialog dialog(this, QStringLiteral("存为本地原始PK文件"), ExecutableFolder(), currentTask()->Name(),
                           QStringLiteral("pk"));
    dialog.setNameFilter(FilterTextToQt(QStringLiteral("原始PK文件 (*.pk)|*.PK")));
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QString file = dialog.selectedFiles().value(0);
    if (file.isEmpty())
        return;
    if (file.right(2).toUpper() != QLatin1String("PK"))
        file += QStringLiteral(".pk");
    if (QFileInfo::exists(file)
        && !notifier().question(kHint, QStringLiteral("已存在同名文件,继续执行将导致原文件被删除！是否继续?")))
        return;
    writeArchiveFile(file, archiveTextFromJson(currentTask()->SaveToJosn()));
}

// ---- Account --------------------------------------------------------------------------------------

bool TMainForm::askText(const QString &prompt, QString &text, QChar mask, bool allowEmpty)
{
    if (const auto &hook = windowHooks().ShowStringForm)
        return hook(this, prompt, text, mask, allowEmpty);
    for (;;) {
        bool ok = false;
        const QString entered = QInputDialog::getText(this, prompt, prompt,
                                                      mask.isNull() ? QLineEdit::Normal : QLineEdit::Password, text, &ok);
        if (!ok)
            return false;
        if (allowEmpty || !entered.isEmpty()) {
            text = entered;
            return true;
        }
    }
}

void TMainForm::ChangePassword()
{
    QString first, second;
    if (!askText(QStringLiteral("请输入新密码"), first, u'*', true)
        || !askText(QStringLiteral("请再输一遍"), second, u'*', true))
        return;
    if (first != second) {
        notifier().information(kHint, QStringLiteral("两次输入不一致！"));
        return;
    }
    TSignInState state = signInState();
    CreateSrClient()->ChangePassword(state.UserCode, state.Password, state.ClientIPCity, first);
    state.Password = first;
    setSignInState(state);
    notifier().information(kHint, QStringLiteral("密码修改成功！"));
}

void TMainForm::LeaveWord()
{
    QStringList lines;
    if (!ShowTextWrite(this, QStringLiteral("您有任何建议或评论，请在此给我们留言："), lines))
        return;
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    const TSignInState &s = signInState();
    CreateSrClient()->LeaveWord(s.UserCode, s.Password, s.ClientIPCity, text);
    notifier().information(kHint, QStringLiteral("感谢您的留言，我们将认真阅览！"));
}

// ---- Export, tuning, views ---------------------------------------------------------------------------

void TMainForm::ExportResults()
{
    if (!CheckInstPresent() || !EnsureInstScened())
        return;
    if (!windowHooks().ExportTimetablesToXls)
        return;
    if (enginePort().Teacher单时课数禁超一孬(*currentTask()) < 0
        && !notifier().question(kHint, QStringLiteral("少数教师同一时间多节课尚未调整，是否确定导出结果？")))
        return;
    QString file;
    if (!SelectSaveFile(this, QStringLiteral("结果输出"), ExecutableFolder(), file,
                        currentTask()->Name() + QStringLiteral("_结果输出"), QStringLiteral("xls")))
        return;
    if (windowHooks().ExportTimetablesToXls(this, file))
        OpenWrittenFile(file);
}

void TMainForm::TuneRules()
{
    if (!CheckInstPresent() || !CheckInstLiving() || !windowHooks().ShowRuleTuning)
        return;
    TStudioTabBase *tab = currentTab();
    if (!tab->Masked())
        tab->doMaskOn();
    if (tab->Inst()->Thescened())
        enginePort().战阵收场(*tab->Inst());
    windowHooks().ShowRuleTuning(this);
}

bool TMainForm::pickMaster(const QString &title, TDim dim, TObject *&chosen, TObject *preselected)
{
    const auto &pick = windowHooks().ShowCBTRSelect1;
    if (!pick)
        return false;
    const TFormKind kind = dim == TDim::班 ? TFormKind::fk班个 : dim == TDim::师 ? TFormKind::fk师个 : TFormKind::fk资个;
    return pick(this, title, dim, chosen, preselected, kind);
}

void TMainForm::TryGoView(T表式 style, TDim dim)
{
    if (!CheckInstPresent())
        return;
    TStudioTabBase *tab = currentTab();
    const bool masked = tab->Masked();
    if (masked && !EnsureInstScened())
        return;
    TObject *mast = nullptr;
    if (style == T表式::分详) {
        const QString title = dim == TDim::班 ? QStringLiteral("请选择班级")
            : dim == TDim::师                 ? QStringLiteral("请选择教师")
                                              : QStringLiteral("请选择场地");
        if (!pickMaster(title, dim, mast, tab->Get分表MastObj(dim)))
            return;
    }
    tab->课表视图Go(style, dim, mast);
    PressDimButton(tab->DIM());
    if (masked)
        tab->doMaskOff();
}

void TMainForm::DimButtonClicked(TDim dim)
{
    TStudioTabBase *tab = currentTab();
    if (!tab) {
        PressDimButton(TDim::时);
        CheckInstPresent();
        return;
    }
    const T表式 style = tab->表式();
    TObject *mast = style == T表式::分详 ? tab->Get分表MastObj(dim) : nullptr;
    if (!tab->Masked()) {
        PressDimButton(dim);
        tab->课表视图Go(style, dim, mast);
        return;
    }
    if (!EnsureInstScened()) {
        PressDimButton(tab->DIM());
        return;
    }
    PressDimButton(dim);
    tab->课表视图Go(style, dim, mast);
    tab->doMaskOff();
}

TDim TMainForm::DIM() const
{
    for (int i = 0; i < 3; ++i)
        if (m_dimButtons[i]->isChecked())
            return kDims[i];
    return TDim::时;
}

void TMainForm::PressDimButton(TDim dim)
{
    const int pressed = dimIndex(dim);
    for (int i = 0; i < 3; ++i)
        m_dimButtons[i]->setChecked(i == pressed);
}

// ---- Brand ---------------------------------------------------------------------------------------

void TMainForm::OpenQQChat()
{
    QString digits;
    for (QChar c : signInState().ClientUser.BrandInfo.ServiceQQ)
        if (c.isDigit() || c == u',')
            digits += c;
    const QStringList numbers = digits.split(u',', Qt::SkipEmptyParts);
    if (numbers.isEmpty())
        return;
    OpenWebPage(QStringLiteral("https://wpa.qq.com/msgrd?v=3&uin=%1&site=qq&menu=yes").arg(numbers.first()));
}

void TMainForm::ShowAbout()
{
    const TBrandInfo &brand = signInState().ClientUser.BrandInfo;
    QDialog about(this);
    about.setWindowTitle(QStringLiteral("关于"));
    auto *layout = new QVBoxLayout(&about);
    layout->addWidget(new QLabel(QStringLiteral("Bexalo学校系列软件之排课"), &about));
    layout->addWidget(new QLabel(QStringLiteral("版本 ") + QStringLiteral(PAIKE_VERSION_TEXT), &about));
    layout->addWidget(new QLabel(brand.Producer, &about));
    layout->addWidget(new QLabel(QStringLiteral("如果您对本产品有任何要求和建议请联系:"), &about));
    layout->addWidget(new QLabel(brand.PageHome, &about));
    layout->addWidget(new QLabel(brand.ServiceCall, &about));
    auto *ok = new QPushButton(QStringLiteral("确定"), &about);
    connect(ok, &QPushButton::clicked, &about, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignRight);
    about.exec();
}

void TMainForm::ApplyBrand()
{
    const TClientUser &user = signInState().ClientUser;
    const TBrandInfo &brand = user.BrandInfo;
    Label(QStringLiteral("lbTopicEN"))
        ->setText(brand.NameEN.isEmpty() ? QStringLiteral("PK") : brand.NameEN.left(1).toUpper() + QStringLiteral("PK"));
    Label(QStringLiteral("lbTopicCH"))->setText(brand.NameCH + QStringLiteral("排课"));
    Label(QStringLiteral("lbServiceCall"))->setText(brand.ServiceCall);
    Label(QStringLiteral("lbServiceQQ"))->setText(brand.ServiceQQ);
    Label(QStringLiteral("lbFooter2"))->setText(signInState().ClientIPCity);
    Button(QStringLiteral("官网"))->setVisible(!brand.PageHome.isEmpty());
    Button(QStringLiteral("一看就会"))->setVisible(!brand.PageHelp.isEmpty());
    Button(QStringLiteral("不懂就问"))->setVisible(false);
    m_fenbanButton->setVisible(!brand.PageFenban.isEmpty());
    m_fenbanButton->setText(brand.NameCH + QStringLiteral("分班"));
    if (brand.PageFenban.isEmpty())
        m_blink->stop();
    else
        m_blink->start();
    const bool admin = user.IsAdministrator();
    for (QAction *a : m_adminActions)
        a->setVisible(admin);

    const bool partner = user.UserKind.contains(QStringLiteral("OEM")) && user.School.contains(QStringLiteral("Tolvane"));
    if (partner) {
        setWindowTitle(QStringLiteral("排课系统"));
        Label(QStringLiteral("lbTopicCH"))->setText(QStringLiteral("Tolvane排课"));
        Label(QStringLiteral("lbCompany"))->setText(QStringLiteral("Tolvane信息"));
        for (const char *name : {"lbTopicEN", "lbServiceCall", "lbServiceQQ", "lbBexalo", "lbFooter1", "lbFooter2"})
            Label(QString::fromUtf8(name))->hide();
        Button(QStringLiteral("官网"))->hide();
        Button(QStringLiteral("留言"))->hide();
        Action(QStringLiteral("关于"))->setVisible(false);
    }
    loadWelcomePage();
    fitHeader();
}

void TMainForm::fitHeader()
{
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QWidget *header = findChild<QWidget *>(QStringLiteral("header"));
    const int need = header->sizeHint().width() + (width() - centralWidget()->width());
    const QScreen *screen = this->screen() ? this->screen() : QApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    const int wanted = room.isValid() ? std::min(need, room.width()) : need;
    if (wanted <= width())
        return;
    resize(wanted, height());
    if (room.isValid())
        move(std::max(room.left(), std::min(x(), room.right() - frameGeometry().width() + 1)), y());
}

void TMainForm::DoAfterUserLogin() { UpdateCommands(); }

void TMainForm::DoBeforeUserLogout()
{
    // The course-name books go with the account.
    TSignInState state = signInState();
    state.UcBooks.reset();
    setSignInState(state);
}

// ---- Window -----------------------------------------------------------------------------------------

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    ApplyBrand();
    UpdateCommands();
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    bool closed = false;
    RunCommand([&] { closed = CloseAllTasks(); });
    if (!closed) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void TMainForm::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    // The window works maximised: a restore (double click on the caption,
    // the system menu) is undone.
    const Qt::WindowStates state = windowState();
    if (state & Qt::WindowMaximized)
        m_keepMaximized = true;
    else if (m_keepMaximized && !(state & (Qt::WindowMinimized | Qt::WindowFullScreen)))
        QTimer::singleShot(0, this, [this] { setWindowState(windowState() | Qt::WindowMaximized); });
}

} // namespace pk
