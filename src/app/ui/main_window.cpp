#include "app/ui/main_window.h"

#include "app/archive_bytes.h"
#include "app/local_archives.h"
#include "app/soap_client.h"
#include "app/ui/archive_dialogs.h"
#include "app/ui/command.h"
#include "app/ui/dialog_parts.h"
#include "app/ui/engine_port.h"
#include "app/ui/progress_windows.h"
#include "app/ui/small_dialogs.h"
#include "app/ui/task_icons.h"
#include "app/ui/task_info_dialog.h"
#include "app/ui/window_hooks.h"
#include "app/widgets/file_dialogs.h"
#include "core/cmx_switch.h"
#include "core/current_task.h"
#include "core/notifier.h"
#include "core/progress.h"
#include "core/signin.h"
#include "engine/lessons/parket.h"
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
#include <QDesktopServices>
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

UrlOpener &openerSlot()
{
    static UrlOpener opener = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    return opener;
}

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

UrlOpener setUrlOpener(UrlOpener opener)
{
    UrlOpener previous = std::move(openerSlot());
    openerSlot() = std::move(opener);
    return previous;
}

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
            RunCommand([this, url] { openPage(url.toString()); });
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

void TMainForm::editor(QMenu *menu, const QString &caption, const std::function<bool()> &hooked,
                       const std::function<void()> &show)
{
    command(
        menu, caption,
        [this, show] {
            if (PrepareInstForEditing())
                show();
        },
        hooked);
}

void TMainForm::buildMenus()
{
    QWidget *header = findChild<QWidget *>(QStringLiteral("header"));
    const auto hooked = [](auto member) {
        return [member] { return bool(windowHooks().*member); };
    };

    // 任务
    auto *taskMenu = new QMenu(header);
    QAction *newTask = command(taskMenu, QStringLiteral("新建排课(Excel一键导入)"), [this] { TryNewTask(); },
                               hooked(&TWindowHooks::ShowNewTaskWizard));
    QAction *open = command(taskMenu, QStringLiteral("打开任务"), [this] { OpenTask(); });
    command(taskMenu, QStringLiteral("临时调整"), [this] { AdjustTask(); });
    QAction *save = command(taskMenu, QStringLiteral("保存"), [this] { SaveTask(); });
    save->setToolTip(QStringLiteral("保存当前任务实例"));
    command(taskMenu, QStringLiteral("复制备份为"), [this] { CopyTask(); })->setVisible(false);
    command(taskMenu, QStringLiteral("关闭当前任务"), [this] { CloseCurrentTask(); });
    QAction *cmx = command(taskMenu, QStringLiteral("TCMX加载 "), [] {});
    cmx->setCheckable(true);
    cmx->setChecked(loadCmxs());
    cmx->setVisible(false);
    connect(cmx, &QAction::toggled, this, [](bool on) { setLoadCmxs(on); });
    QAction *stepWizard = command(taskMenu, QStringLiteral("新建排课任务(分步向导)"), [] {}, [] { return false; });
    m_adminActions << stepWizard
                   << command(taskMenu, QStringLiteral("调式:打开本地原始Josn"), [this] { OpenRawTask(); })
                   << command(taskMenu, QStringLiteral("调式:存为本地原始Josn"), [this] { SaveRawTask(); });

    // 设置
    auto *setMenu = new QMenu(header);
    command(setMenu, QStringLiteral("任务基本信息"), [this] {
        if (CheckInstPresent())
            ShowInstSetting(this);
    });
    command(setMenu, QStringLiteral("任务标签"), [this] { ShowTaskLabels(this); })->setVisible(false);
    editor(setMenu, QStringLiteral("日次设置"), {}, [this] { ShowDayLabels(this); });
    editor(setMenu, QStringLiteral("节次起止时间"), {}, [this] {
        TInst *inst = currentTask();
        QString text = inst->GetSSOf节次起止时间标签Array();
        if (askText(QStringLiteral("请依次输入各节次起止时间,以逗号隔开"), text, QChar(), true))
            inst->Set节次起止时间标签ArrayBySS(text);
    });
    m_actions.last()->setVisible(false);
    editor(setMenu, QStringLiteral("科目"), hooked(&TWindowHooks::ShowCourses), [this] { windowHooks().ShowCourses(this); });
    editor(setMenu, QStringLiteral("班级"), hooked(&TWindowHooks::ShowBans), [this] { windowHooks().ShowBans(this); });
    editor(setMenu, QStringLiteral("班级组"), hooked(&TWindowHooks::ShowBanGroups),
           [this] { windowHooks().ShowBanGroups(this); });
    editor(setMenu, QStringLiteral("教师"), hooked(&TWindowHooks::ShowTeachers),
           [this] { windowHooks().ShowTeachers(this); });
    editor(setMenu, QStringLiteral("教师组"), hooked(&TWindowHooks::ShowTeacherGroups),
           [this] { windowHooks().ShowTeacherGroups(this); });
    editor(setMenu, QStringLiteral("场地"), hooked(&TWindowHooks::ShowReses), [this] { windowHooks().ShowReses(this); });
    editor(setMenu, QStringLiteral("各班教学计划"), hooked(&TWindowHooks::ShowBanCourses),
           [this] { windowHooks().ShowBanCourses(this, 0); });
    command(setMenu, QStringLiteral("学生选科名单"), [] {})->setVisible(false);
    editor(setMenu, QStringLiteral("合班课"), hooked(&TWindowHooks::ShowCombinedClasses),
           [this] { windowHooks().ShowCombinedClasses(this); });
    editor(setMenu, QStringLiteral("互斥教师"), hooked(&TWindowHooks::ShowTmxs), [this] { windowHooks().ShowTmxs(this); });
    QMenu *preset = setMenu->addMenu(QStringLiteral("指定时间预排"));
    editor(preset, QStringLiteral("班级指定时间预排"), hooked(&TWindowHooks::ShowPreschedule),
           [this] { windowHooks().ShowPreschedule(this, TDim::班); });
    editor(preset, QStringLiteral("教师指定时间预排"), hooked(&TWindowHooks::ShowPreschedule),
           [this] { windowHooks().ShowPreschedule(this, TDim::师); });
    QMenu *notAt = setMenu->addMenu(QStringLiteral("指定时间不排"));
    const std::pair<const char *, TDim> notAtItems[] = {{"科目指定时间不排课", TDim::科},
                                                         {"班级指定时间不排课", TDim::班},
                                                         {"教师指定时间不排课", TDim::师},
                                                         {"场地指定时间不排课", TDim::资}};
    for (const auto &[caption, dim] : notAtItems)
        editor(notAt, QString::fromUtf8(caption), hooked(&TWindowHooks::Show不排表),
               [this, dim = dim] { windowHooks().Show不排表(this, dim, nullptr); });
    editor(notAt, QStringLiteral("指定时间不排节连课"), hooked(&TWindowHooks::Show指定时间不排节连),
           [this] { windowHooks().Show指定时间不排节连(this, nullptr); });
    QMenu *spread = setMenu->addMenu(QStringLiteral("任意课时分布"));
    editor(spread, QStringLiteral("班级任意时间课数分布"), hooked(&TWindowHooks::ShowBistsCustom),
           [this] { windowHooks().ShowBistsCustom(this); });
    editor(spread, QStringLiteral("教师任意时间课数分布"), hooked(&TWindowHooks::ShowTistsCustom),
           [this] { windowHooks().ShowTistsCustom(this); });
    editor(spread, QStringLiteral("任意时间节连次数分布"), hooked(&TWindowHooks::ShowBistls),
           [this] { windowHooks().ShowBistls(this); });
    editor(setMenu, QStringLiteral("捆绑组合联排"), hooked(&TWindowHooks::ShowXPatts),
           [this] { windowHooks().ShowXPatts(this); });

    // 排课
    auto *pkMenu = new QMenu(header);
    command(pkMenu, QStringLiteral("全体自动排课"), [this] { TryDoPK(TScheduleRequest::AllLessons()); }, {});
    command(pkMenu, QStringLiteral("编排剩余课(其它保持不动)"), [this] { TryDoPK(TScheduleRequest::RemainingLessons()); },
            {});
    command(pkMenu, QStringLiteral("编排当前所选课(其它保持不动)"), [] {})->setVisible(false);
    command(
        pkMenu, QStringLiteral("自动排课（任意班级,自定义方式）"),
        [this] {
            TScheduleRequest request;
            request.Scope = TScheduleScope::Called;
            request.允许触动消极课子 = false;
            if (CheckInstPresent() && windowHooks().ShowPKDeskForAutoPK(this, request.Called, request.允许触动消极课子))
                TryDoPK(request);
        },
        hooked(&TWindowHooks::ShowPKDeskForAutoPK));
    command(
        pkMenu, QStringLiteral("全体撤销排课"),
        [this] { TryUnPK(currentTask() ? currentTask()->FSettledParkets : QList<TParket *>(), true); }, {});
    command(pkMenu, QStringLiteral("撤销当前所选课(其它保持不动)"), [] {})->setVisible(false);
    command(
        pkMenu, QStringLiteral("撤销排课（任意班级,自定义方式）"),
        [this] {
            QList<TParket *> lessons;
            if (CheckInstPresent() && windowHooks().ShowPKDeskForUndoPK(this, lessons))
                TryUnPK(lessons, true);
        },
        hooked(&TWindowHooks::ShowPKDeskForUndoPK));
    command(pkMenu, QStringLiteral("排课优化调节"), [this] { TuneRules(); }, hooked(&TWindowHooks::ShowRuleTuning));

    // 课表
    auto *viewMenu = new QMenu(header);
    const struct {
        TDim dim;
        const char *who;
    } viewDims[] = {{TDim::班, "班级"}, {TDim::师, "教师"}, {TDim::资, "场地"}};
    for (const auto &v : viewDims) {
        const QString who = QString::fromUtf8(v.who);
        const TDim dim = v.dim;
        command(viewMenu, who + QStringLiteral("总课表(简)"), [this, dim] { TryGoView(T表式::总简, dim); });
        command(viewMenu, who + QStringLiteral("总课表(详)"), [this, dim] { TryGoView(T表式::总详, dim); });
        command(viewMenu, who + QStringLiteral("分课表.."), [this, dim] { TryGoView(T表式::分详, dim); },
                hooked(&TWindowHooks::ShowCBTRSelect1));
    }

    // 查询分析: the windows expect a task.
    auto *queryMenu = new QMenu(header);
    const auto query = [this](const std::function<void()> &show) {
        return [this, show] {
            if (CheckInstPresent())
                show();
        };
    };
    command(queryMenu, QStringLiteral("空课教师查询"), query([this] { windowHooks().ShowTeacherFreeBusyQuery(this, 0); }),
            hooked(&TWindowHooks::ShowTeacherFreeBusyQuery));
    command(queryMenu, QStringLiteral("有课教师查询"), query([this] { windowHooks().ShowTeacherFreeBusyQuery(this, 1); }),
            hooked(&TWindowHooks::ShowTeacherFreeBusyQuery));
    command(queryMenu, QStringLiteral("教师课时综合统计"), query([this] { windowHooks().ShowTeacherLessonStats(this); }),
            hooked(&TWindowHooks::ShowTeacherLessonStats));
    command(queryMenu, QStringLiteral("教师各日课时分布"),
            query([this] { windowHooks().ShowTeacherDayDistribution(this); }),
            hooked(&TWindowHooks::ShowTeacherDayDistribution));
    command(queryMenu, QStringLiteral("教师各时课时分布"),
            query([this] { windowHooks().ShowTeacherPeriodDistribution(this); }),
            hooked(&TWindowHooks::ShowTeacherPeriodDistribution));
    editor(queryMenu, QStringLiteral("科目课时分布统计"), hooked(&TWindowHooks::ShowCourses),
           [this] { windowHooks().ShowCourses(this); });
    m_actions.last()->setVisible(false);

    // 系统
    auto *systemMenu = new QMenu(header);
    command(systemMenu, QStringLiteral("修改密码"), [this] { ChangePassword(); });
    m_adminActions << command(systemMenu, QStringLiteral("课表输出是否包含教师"), [this] { ShowXlsExportOptions(this); });
    command(systemMenu, QStringLiteral("数据存储位置"), [this] { ShowStorageLocation(this); })->setVisible(false);
    command(systemMenu, QStringLiteral("排课存档管理"), [this] {
        ShowStorages(this, [this](const QJsonObject &json, const TInstInfo &info, bool adjust) {
            OpenArchivedTask(json, u'网', info.Living, info.Name_, info.CTID_, adjust);
        });
    });
    command(systemMenu, QStringLiteral("关于"), [this] { ShowAbout(); });

    // 报表输出
    auto *printMenu = new QMenu(header);
    QAction *exportAction =
        command(printMenu, QStringLiteral("导出"), [this] { ExportResults(); }, hooked(&TWindowHooks::ExportTimetablesToXls));
    const struct {
        const char *caption;
        TWindowHooks::Show TWindowHooks::*hook;
    } prints[] = {{"班级课表（所有）", &TWindowHooks::PrintAllClassTimetables},
                  {"班级课表（选择..）", &TWindowHooks::PrintChosenClassTimetables},
                  {"教师课表(所有)", &TWindowHooks::PrintAllTeacherTimetables},
                  {"教师课表（选择..）", &TWindowHooks::PrintChosenTeacherTimetables}};
    for (const auto &p : prints) {
        const auto hook = p.hook;
        command(printMenu, QString::fromUtf8(p.caption), query([this, hook] { (windowHooks().*hook)(this); }),
                hooked(hook));
    }
    m_classGroupMenu = printMenu->addMenu(QStringLiteral("班级课表（分组）"));
    m_teacherGroupMenu = printMenu->addMenu(QStringLiteral("教师课表（分组）"));
    // One item per group of the current task, its index in the task's list as
    // the tag, listed when the menu opens.
    m_classGroupMenu->setEnabled(bool(windowHooks().PrintClassGroupTimetables));
    m_teacherGroupMenu->setEnabled(bool(windowHooks().PrintTeacherGroupTimetables));
    connect(m_classGroupMenu, &QMenu::aboutToShow, this, [this] {
        m_classGroupMenu->clear();
        const TInst *inst = currentInst();
        for (int i = 0; inst && i < inst->FBanGroups.size(); ++i) {
            QAction *a = m_classGroupMenu->addAction(inst->FBanGroups[i]->Name());
            a->setData(i);
            connect(a, &QAction::triggered, this, [this, i] {
                const TInst *now = currentInst();
                if (now && i < now->FBanGroups.size() && windowHooks().PrintClassGroupTimetables)
                    windowHooks().PrintClassGroupTimetables(this, now->FBanGroups[i]);
            });
        }
    });
    connect(m_teacherGroupMenu, &QMenu::aboutToShow, this, [this] {
        m_teacherGroupMenu->clear();
        const TInst *inst = currentInst();
        for (int i = 0; inst && i < inst->FTeacherGroups.size(); ++i) {
            QAction *a = m_teacherGroupMenu->addAction(inst->FTeacherGroups[i]->Name());
            a->setData(i);
            connect(a, &QAction::triggered, this, [this, i] {
                const TInst *now = currentInst();
                if (now && i < now->FTeacherGroups.size() && windowHooks().PrintTeacherGroupTimetables)
                    windowHooks().PrintTeacherGroupTimetables(this, now->FTeacherGroups[i]);
            });
        }
    });

    // The header's buttons.
    QHBoxLayout *row = m_headerRow;
    Q_UNUSED(newTask);
    Q_UNUSED(open);
    row->addWidget(toolButton(QStringLiteral("新建"), command(nullptr, QStringLiteral("新建"), [this] { TryNewTask(); },
                                                             hooked(&TWindowHooks::ShowNewTaskWizard))));
    row->addWidget(toolButton(QStringLiteral("打开"), command(nullptr, QStringLiteral("打开"), [this] { OpenTask(); })));
    row->addWidget(toolButton(QStringLiteral("保存"), save));
    m_autoButton = toolButton(QStringLiteral("自动排课"),
                              command(nullptr, QStringLiteral("自动排课"), [this] { TryDoPK(TScheduleRequest::AllLessons()); }));
    row->addWidget(m_autoButton);
    const char *dimCaptions[3] = {"班级课表", "教师课表", "场地课表"};
    for (int i = 0; i < 3; ++i) {
        QToolButton *b = toolButton(QString::fromUtf8(dimCaptions[i]));
        b->setCheckable(true);
        const TDim dim = kDims[i];
        connect(b, &QToolButton::clicked, this, [this, dim] { RunCommand([this, dim] { DimButtonClicked(dim); }); });
        m_dimButtons[i] = b;
        row->addWidget(b);
    }
    QAction *exportButton = command(nullptr, QStringLiteral("导出结果"), [this] { ExportResults(); },
                                    hooked(&TWindowHooks::ExportTimetablesToXls));
    exportButton->setToolTip(QStringLiteral("导出结果到Excel"));
    row->addWidget(toolButton(QStringLiteral("导出结果"), exportButton));
    row->addWidget(toolButton(QStringLiteral("课表输出"), command(nullptr, QStringLiteral("课表输出"), [this] { ExportResults(); },
                                                                 hooked(&TWindowHooks::ExportTimetablesToXls))));
    // The printed timetables are reached only through this menu: shown, by
    // the other outputs.
    row->addWidget(toolButton(QStringLiteral("报表输出"), nullptr, printMenu));
    row->addWidget(toolButton(QStringLiteral("优化调节"), command(nullptr, QStringLiteral("优化调节"), [this] { TuneRules(); },
                                                                 hooked(&TWindowHooks::ShowRuleTuning))));
    row->addWidget(toolButton(QStringLiteral("设置"), nullptr, setMenu));
    row->addWidget(toolButton(QStringLiteral("排课"), nullptr, pkMenu));
    row->addWidget(toolButton(QStringLiteral("任务"), nullptr, taskMenu));
    row->addWidget(toolButton(QStringLiteral("课表"), nullptr, viewMenu));
    row->addWidget(toolButton(QStringLiteral("查询分析"), nullptr, queryMenu));
    row->addWidget(toolButton(QStringLiteral("系统"), nullptr, systemMenu));
    row->addWidget(toolButton(QStringLiteral("留言"), command(nullptr, QStringLiteral("留言"), [this] { LeaveWord(); })));
    row->addWidget(toolButton(QStringLiteral("官网"), command(nullptr, QStringLiteral("官网"), [this] {
                                  openPage(signInState().ClientUser.BrandInfo.PageHome);
                              })));
    row->addWidget(toolButton(QStringLiteral("一看就会"), command(nullptr, QStringLiteral("一看就会"), [this] {
                                  openPage(signInState().ClientUser.BrandInfo.PageHelp);
                              })));
    row->addWidget(toolButton(QStringLiteral("不懂就问"), command(nullptr, QStringLiteral("不懂就问"), [this] {
                                  openPage(signInState().ClientUser.BrandInfo.PageHelp);
                              })));
    m_fenbanButton = toolButton(QStringLiteral("分班"), command(nullptr, QStringLiteral("分班"), [this] {
                                    openPage(signInState().ClientUser.BrandInfo.PageFenban);
                                }));
    row->addWidget(m_fenbanButton);
    Q_UNUSED(exportAction);
    row->addStretch();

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
    row->addLayout(services);

    m_blink = new QTimer(this);
    m_blink->setInterval(10000);
    connect(m_blink, &QTimer::timeout, this, [this] {
        QPalette palette = m_fenbanButton->palette();
        const bool blue = palette.color(QPalette::ButtonText) != QColor(Qt::blue);
        palette.setColor(QPalette::ButtonText, blue ? QColor(Qt::blue) : QColor(Qt::black));
        m_fenbanButton->setPalette(palette);
    });

    for (QMenu *menu : {taskMenu, setMenu, pkMenu, viewMenu, queryMenu, systemMenu, printMenu})
        connect(menu, &QMenu::aboutToShow, this, [this] { UpdateCommands(); });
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
    if (inst->FThescened)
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
    if (tab->Inst()->FThescened)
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
        openerSlot()(QUrl::fromLocalFile(file));
}

void TMainForm::TuneRules()
{
    if (!CheckInstPresent() || !CheckInstLiving() || !windowHooks().ShowRuleTuning)
        return;
    TStudioTabBase *tab = currentTab();
    if (!tab->Masked())
        tab->doMaskOn();
    if (tab->Inst()->FThescened)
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

void TMainForm::openPage(const QString &url)
{
    const QUrl u(url.trimmed());
    // Brand pages come from the account: only web pages are opened.
    if (!u.isValid() || (u.scheme() != QLatin1String("http") && u.scheme() != QLatin1String("https")))
        return;
    // Without a browser the desktop opens nothing: the user gets the address.
    if (!openerSlot()(u))
        notifier().information(kHint, QStringLiteral("无法自动打开网页，请将以下网址复制到浏览器中打开：\n") +
                                          u.toString(QUrl::PrettyDecoded));
}

void TMainForm::OpenQQChat()
{
    QString digits;
    for (QChar c : signInState().ClientUser.BrandInfo.ServiceQQ)
        if (c.isDigit() || c == u',')
            digits += c;
    const QStringList numbers = digits.split(u',', Qt::SkipEmptyParts);
    if (numbers.isEmpty())
        return;
    openPage(QStringLiteral("https://wpa.qq.com/msgrd?v=3&uin=%1&site=qq&menu=yes").arg(numbers.first()));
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
