/*
 * Runs the main window: it builds the central column, signs the user out on destruction, and
 * carries out scheduling, account, export and view commands on the task of the active page. The
 * active page is the shared state: currentTab() and currentTask() read it from m_pages, and
 * onPageChanged pushes it into the global current-task and studio-tab slots. Each command opens
 * with guard calls that show a message and answer false. Every guard after CheckInstPresent
 * dereferences the current task, so CheckInstPresent must come first. g_mainForm holds the live
 * window for mainForm().
 */
#include "app/ui/main_window.h"

#include "app/soap_client.h"
#include "app/ui/command.h"
#include "app/ui/desktop_open.h"
#include "app/ui/dialog_parts.h"
#include "app/ui/engine_port.h"
#include "app/ui/main_window_common.h"
#include "app/ui/progress_windows.h"
#include "app/ui/small_dialogs.h"
#include "app/ui/window_hooks.h"
#include "app/widgets/file_dialogs.h"
#include "core/current_task.h"
#include "core/notifier.h"
#include "core/progress.h"
#include "core/signin.h"
#include "model/lessons/parket.h"
#include "model/inst.h"
#include "paike_version.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSet>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace pk {

using namespace main_window_detail;

namespace {

// Cap on the sign-out call at teardown: a configured 30000 ms becomes 5000, while 2000 stays 2000.
constexpr int kLogoutTimeoutMs = 5000;

// Set by the constructor; the destructor clears it only while it still points at that window.
TMainForm *g_mainForm = nullptr;

} // namespace

TMainForm *mainForm() { return g_mainForm; }

// ---- Construction -----------------------------------------------------------------

TMainForm::TMainForm(QWidget *parent) : QMainWindow(parent), m_progress(std::make_unique<TWindowProgressSink>(this))
{
    g_mainForm = this;
    setWindowTitle(QStringLiteral("Bexalo 2021"));
    setMinimumSize(800, 600);
    // The first, un-maximised size; a smaller screen gets what it holds.
    QSize first(1094, 680);
    if (const QScreen *screen = QApplication::primaryScreen())
        first = first.boundedTo(RoomOnScreen(screen));
    // The minimum wins over the screen: a 700×500 room bounds the first size to 700×500, which is
    // then expanded to 800×600.
    resize(first.expandedTo(minimumSize()));
    PlaceOnScreen(this);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setCentralWidget(central);

    buildHeader();
    buildMenus();

    // Pages start hidden, and the browser shows the welcome page; both take stretch 1 in the
    // column.
    m_pages = new QTabWidget(central);
    m_pages->setObjectName(QStringLiteral("pg"));
    m_pages->setDocumentMode(true);
    m_pages->hide();
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int index) { onPageChanged(index); });

    m_browser = new QTextBrowser(central);
    m_browser->setObjectName(QStringLiteral("wb"));
    // The browser follows no link itself; anchorClicked below decides what each link does.
    m_browser->setOpenLinks(false);
    m_browser->setOpenExternalLinks(false);
    m_browser->setContextMenuPolicy(Qt::NoContextMenu);
    // The new-task link is matched case-insensitively and starts TryNewTask; any other link opens
    // as a web page.
    connect(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
        if (url.toString().compare(kNewTaskLink, Qt::CaseInsensitive) == 0)
            RunCommand([this] { TryNewTask(); });
        else
            RunCommand([url] { OpenWebPage(url.toString()); });
    });

    // The header and footer are found by object name, so buildHeader and buildFooter must run
    // before these lookups.
    layout->addWidget(findChild<QWidget *>(QStringLiteral("header")));
    layout->addWidget(m_pages, 1);
    layout->addWidget(m_browser, 1);
    buildFooter();
    layout->addWidget(findChild<QWidget *>(QStringLiteral("footer")));

    // Starts in the no-task state with commands refreshed; the progress sink is installed last,
    // once the window is built.
    loadWelcomePage();
    CSPInstNone();
    UpdateCommands();
    setProgressSink(m_progress.get());
}

TMainForm::~TMainForm()
{
    // Resets the sink only if it is still this window's, so a sink installed by someone else
    // stays.
    if (&progressSink() == m_progress.get())
        setProgressSink(nullptr);
    // Pages go before the sign-out: their tasks may read the account.
    while (m_pages->count() > 0) {
        // The tab is removed before its page is deleted, so the tab widget never holds a deleted
        // page.
        QWidget *page = m_pages->widget(0);
        m_pages->removeTab(0);
        delete page;
    }
    setCurrentTask(nullptr);
    // The state is read before DoBeforeUserLogout rewrites it, and the sign-out below uses these
    // credentials.
    const TSignInState state = signInState();
    DoBeforeUserLogout();
    if (state.SignedIn()) {
        try {
            ServiceConfig config = serviceConfig();
            // qMin keeps whichever timeout is shorter.
            config.timeoutMs = qMin(config.timeoutMs, kLogoutTimeoutMs);
            ISr(config).Logout(state.UserCode, state.Password, state.ClientIPCity);
        } catch (...) {
            // Signing out is a courtesy to the service; leaving goes on.
        }
        // Runs even when Logout threw, because the catch swallows the error.
        signOut();
    }
    if (g_mainForm == this)
        g_mainForm = nullptr;
}

// ---- Lookups -------------------------------------------------------------------------------

QToolButton *TMainForm::Button(const QString &caption) const
{
    // Linear search by object name; the first match wins, and the result is nullptr when none
    // matches.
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
    // Every page is taken to be a TStudioTabBase; with no pages currentWidget gives null, so the
    // result is null.
    return m_pages ? static_cast<TStudioTabBase *>(m_pages->currentWidget()) : nullptr;
}

TInst *TMainForm::currentTask() const
{
    TStudioTabBase *tab = currentTab();
    return tab ? tab->Inst() : nullptr;
}

void TMainForm::UpdateCommands()
{
    // Each registered action is enabled by its own predicate, and the auto button only while a
    // page is open.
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
    // Dereferences the current task, so CheckInstPresent must pass first.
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
    // When the run-time state is missing, the engine's check runs first; on a refusal nothing is
    // built and false comes back.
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
    // A masked page stays masked; any run-time state is torn down so the task can be edited.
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
        // The scope guard re-enables the window even when Schedule throws.
        const auto enable = qScopeGuard([this] { setEnabled(true); });
        enginePort().Schedule(inst, request);
    }
    // A masked page is unmasked; an unmasked one is refreshed after the bulk change.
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
    // Asks only when askWhenAll is set and the call covers every placed lesson; a No ends the
    // command with nothing withdrawn.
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
    // With nothing placed the answer is false, so no question is asked.
    if (inst.FSettledParkets.isEmpty())
        return false;
    // Duplicate calls collapse in the set: with placed {a,b}, called {a,b,c} gives true and called
    // {a} gives false.
    const QSet<TParket *> taken(called.cbegin(), called.cend());
    for (TParket *p : inst.FSettledParkets)
        if (!taken.contains(p))
            return false;
    return true;
}

void TMainForm::onPageChanged(int index)
{
    // An index of -1 means no page, which clears the current tab and task and falls back to the
    // no-task state.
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
    // Commands are refreshed only when the new-task action exists; opening a task is always
    // offered, scheduling is not, and all dimension buttons go up.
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

// ---- Account --------------------------------------------------------------------------------------

bool TMainForm::askText(const QString &prompt, QString &text, QChar mask, bool allowEmpty)
{
    // An installed hook replaces the built-in prompt entirely.
    if (const auto &hook = windowHooks().ShowStringForm)
        return hook(this, prompt, text, mask, allowEmpty);
    // Cancel returns false and leaves text untouched; when empties are refused, an empty entry
    // reopens the prompt until text comes or the user cancels.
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
    // Both prompts allow empty text, so an empty new password can get through when both entries
    // match.
    if (!askText(QStringLiteral("请输入新密码"), first, u'*', true)
        || !askText(QStringLiteral("请再输一遍"), second, u'*', true))
        return;
    if (first != second) {
        notifier().information(kHint, QStringLiteral("两次输入不一致！"));
        return;
    }
    TSignInState state = signInState();
    // The stored password changes only after the service call returns.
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
    // Each line gets CRLF after it, the last one too: ["a","b"] becomes "a\r\nb\r\n".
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
    // A negative count from the engine's check asks before exporting; answering No ends the
    // export.
    if (enginePort().Teacher单时课数禁超一孬(*currentTask()) < 0
        && !notifier().question(kHint, QStringLiteral("少数教师同一时间多节课尚未调整，是否确定导出结果？")))
        return;
    QString file;
    // Offers the executable's folder and the task name plus "_结果输出" as the default file.
    if (!SelectSaveFile(this, QStringLiteral("结果输出"), ExecutableFolder(), file,
                        currentTask()->Name() + QStringLiteral("_结果输出"), QStringLiteral("xls"),
                        QStringLiteral("Excel97-2003(*.xls)|*.xls")))
        return;
    // The file is opened only when the export hook reports success.
    if (windowHooks().ExportTimetablesToXls(this, file))
        OpenWrittenFile(file);
}

void TMainForm::TuneRules()
{
    // The same preparation as PrepareInstForEditing, but this command also needs the tuning hook
    // installed.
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
    // 班 maps to fk班个, 师 to fk师个, and any other dimension to fk资个.
    const TFormKind kind = dim == TDim::班 ? TFormKind::fk班个 : dim == TDim::师 ? TFormKind::fk师个 : TFormKind::fk资个;
    return pick(this, title, dim, chosen, preselected, kind);
}

void TMainForm::TryGoView(T表式 style, TDim dim)
{
    if (!CheckInstPresent())
        return;
    TStudioTabBase *tab = currentTab();
    // The mask state is read before the view change; only a masked page needs the run-time state
    // built and is unmasked afterwards.
    const bool masked = tab->Masked();
    if (masked && !EnsureInstScened())
        return;
    TObject *mast = nullptr;
    // Only the 分详 style needs a chosen master; the page's current master is preselected, and a
    // cancelled pick leaves the view as it was.
    if (style == T表式::分详) {
        const QString title = dim == TDim::班 ? QStringLiteral("请选择班级")
            : dim == TDim::师                 ? QStringLiteral("请选择教师")
                                              : QStringLiteral("请选择场地");
        if (!pickMaster(title, dim, mast, tab->Get分表MastObj(dim)))
            return;
    }
    tab->课表视图Go(style, dim, mast);
    // The buttons follow the dimension the page reports after the change.
    PressDimButton(tab->DIM());
    if (masked)
        tab->doMaskOff();
}

void TMainForm::DimButtonClicked(TDim dim)
{
    TStudioTabBase *tab = currentTab();
    if (!tab) {
        // With no page, every button is put back to the 时 state before the message.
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
    // If the run-time state can't be built, the buttons return to the page's dimension so they
    // match the unchanged view.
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
    // The first pressed button counts, in kDims order; with none pressed the answer is 时.
    for (int i = 0; i < 3; ++i)
        if (m_dimButtons[i]->isChecked())
            return kDims[i];
    return TDim::时;
}

void TMainForm::PressDimButton(TDim dim)
{
    // An index outside 0..2 leaves all three buttons up.
    const int pressed = dimIndex(dim);
    for (int i = 0; i < 3; ++i)
        m_dimButtons[i]->setChecked(i == pressed);
}

// ---- Brand ---------------------------------------------------------------------------------------

void TMainForm::OpenQQChat()
{
    QString digits;
    // Keeps only digits and commas: "12a3, 456" becomes "123,456".
    for (QChar c : signInState().ClientUser.BrandInfo.ServiceQQ)
        if (c.isDigit() || c == u',')
            digits += c;
    // Empty pieces are dropped and the first number is used, so "123,456" opens a chat with 123;
    // with no number nothing opens.
    const QStringList numbers = digits.split(u',', Qt::SkipEmptyParts);
    if (numbers.isEmpty())
        return;
    OpenWebPage(QStringLiteral("https://wpa.qq.com/msgrd?v=3&uin=%1&site=qq&menu=yes").arg(numbers.first()));
}

void TMainForm::ShowAbout()
{
    const TBrandInfo &brand = signInState().ClientUser.BrandInfo;
    // The dialog lives on the stack and is modal, so its labels go with it when exec returns.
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
    // Branding is applied again at every show, and commands are refreshed with it.
    ApplyBrand();
    UpdateCommands();
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    bool closed = false;
    // The close is ignored unless CloseAllTasks reports that every page closed.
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
    // Once maximised, the window remembers it; a later restore, but not a minimize or full screen,
    // is undone.
    if (state & Qt::WindowMaximized)
        m_keepMaximized = true;
    else if (m_keepMaximized && !(state & (Qt::WindowMinimized | Qt::WindowFullScreen)))
        QTimer::singleShot(0, this, [this] { setWindowState(windowState() | Qt::WindowMaximized); });
}

} // namespace pk
