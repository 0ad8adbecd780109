/*
 * Runs the program's start. A top-most busy window shows self-update progress. TStartup fills in
 * environment defaults, holds a single-instance lock file and runs the service checks in order.
 * ProgramMain ties these to the locale, the message-box notifier, the usage log, the sign-in and
 * the event loop. TStartup keeps the lock until it is destroyed or until an installed update is
 * started.
 */
#include "app/ui/startup.h"

#include "app/self_update.h"
#include "app/settings_file.h"
#include "app/soap_client.h"
#include "app/ui/command.h"
#include "app/ui/gui_notifier.h"
#include "app/ui/login_dialog.h"
#include "app/ui/main_window.h"
#include "core/notifier.h"
#include "core/signin.h"
#include "core/usage_log.h"
#include "paike_version.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QLockFile>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTranslator>
#include <QVBoxLayout>

namespace pk {

namespace {

const QString kError = QStringLiteral("错误");

// With WA_DeleteOnClose the form may be freed by closing it; these pointers then read null and
// SetDoingProgress skips the bar.
QPointer<QWidget> g_doing;
QPointer<QProgressBar> g_doingBar;

} // namespace

// ---- Busy window --------------------------------------------------------------------

void ShowDoingForm()
{
    // Any earlier busy window is deleted first, so only one exists.
    CloseDoingForm();
    auto *form = new QWidget(nullptr, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint
                                          | Qt::WindowTitleHint);
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->setWindowTitle(QCoreApplication::applicationName());
    auto *layout = new QVBoxLayout(form);
    layout->addWidget(new QLabel(QStringLiteral("正在更新程序,请您稍候..."), form));
    layout->addWidget(new QLabel(QStringLiteral("(请勿进行其它操作，稍后自行启动)"), form));
    auto *bar = new QProgressBar(form);
    bar->setRange(0, 100);
    bar->setFormat(QStringLiteral("%p%"));
    layout->addWidget(bar);
    g_doing = form;
    g_doingBar = bar;
    form->show();
    // Paints the window before the blocking update begins, without handling the user's clicks or
    // keys.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void SetDoingProgress(int percent)
{
    if (g_doingBar) {
        // Clamped: 120 shows 100 and -5 shows 0.
        g_doingBar->setValue(qBound(0, percent, 100));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

void CloseDoingForm()
{
    // The bar is a child of the form and goes with it; both pointers are then cleared explicitly.
    delete g_doing.data();
    g_doing = nullptr;
    g_doingBar = nullptr;
}

QWidget *doingForm() { return g_doing; }

// ---- Start-up -------------------------------------------------------------------------

TStartup::TStartup(TStartupEnvironment environment) : m_env(std::move(environment))
{
    if (m_env.executablePath.isEmpty())
        m_env.executablePath = QCoreApplication::applicationFilePath();
    if (m_env.runtimeFolder.isEmpty()) {
        // Falls back to the temporary folder when the platform gives no runtime location.
        m_env.runtimeFolder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (m_env.runtimeFolder.isEmpty())
            m_env.runtimeFolder = QDir::tempPath();
    }
    if (!m_env.startDetached)
        m_env.startDetached = [](const QString &program) {
            return QProcess::startDetached(program, {}, QFileInfo(program).absolutePath());
        };
}

TStartup::~TStartup() = default;

QString TStartup::ApplicationName() const { return QFileInfo(m_env.executablePath).completeBaseName(); }

QString TStartup::ExecutableFolder() const { return QFileInfo(m_env.executablePath).absolutePath() + u'/'; }

bool TStartup::CheckSingleInstance(bool showMessage)
{
    const QString title = ApplicationName();
    QDir().mkpath(m_env.runtimeFolder);
    // The lock is named after the title, as <runtime folder>/<title>.lock, so copies under another
    // file name do not exclude each other.
    auto lock = std::make_unique<QLockFile>(m_env.runtimeFolder + u'/' + title + QStringLiteral(".lock"));
    // A lock is stale only when its process is gone, never by its age.
    lock->setStaleLockTime(0);
    // tryLock(0) answers at once instead of waiting; on failure the unheld QLockFile is freed when
    // this scope ends.
    if (!lock->tryLock(0)) {
        if (showMessage)
            notifier().error(kError, title + QStringLiteral("已有运行实例!"));
        return false;
    }
    m_lock = std::move(lock);
    return true;
}

QString TStartup::GetClientVersion() const { return QStringLiteral(PAIKE_VERSION_TEXT); }

std::optional<TStartup::TOutcome> TStartup::update(const QString &url)
{
    TUpdateOutcome outcome;
    {
        ShowDoingForm();
        // The guard closes the busy window when this scope ends, even if InstallUpdate throws, so
        // the messages below appear with it already gone.
        const auto close = qScopeGuard([] { CloseDoingForm(); });
        outcome = InstallUpdate(m_env.executablePath, QUrl(url), serviceConfig().timeoutMs,
                                [](int percent) { SetDoingProgress(percent); });
    }
    switch (outcome.result) {
    case TUpdateResult::Installed:
        // The new program takes the lock once we have let it go.
        m_lock.reset();
        // A failed restart still counts as Updated: the files are replaced and the user is asked
        // to start the program again.
        if (!m_env.startDetached(QFileInfo(m_env.executablePath).absoluteFilePath()))
            notifier().information(QStringLiteral("提示"), QStringLiteral("程序已更新，请重新启动。"));
        return TOutcome::Updated;
    case TUpdateResult::FolderNotWritable:
        notifier().information(QStringLiteral("提示"),
                               QStringLiteral("程序所在文件夹不可写，无法自动更新；请用安装包更新到最新版本。"));
        // nullopt lets RunChecks go on with the running version.
        return std::nullopt;
    case TUpdateResult::Failed:
        break;
    }
    notifier().error(kError, QStringLiteral("ESD获取失败!请重新尝试！"));
    return TOutcome::UpdateFailed;
}

TStartup::TOutcome TStartup::RunChecks()
{
    // The lock is taken first, so a second instance stops before contacting the service or
    // updating.
    if (!CheckSingleInstance(true))
        return TOutcome::AlreadyRunning;
    const QString version = GetClientVersion();
    try {
        QString url;
        // A true answer leads to update with the address written into url.
        if (CreateSrClient()->CheckClientExeIllegal(version, url))
            if (const std::optional<TOutcome> ended = update(url))
                return *ended;
    } catch (...) {
        // Any exception from the service client is reported and ends the start as ServiceFailed.
        ShowCurrentException();
        return TOutcome::ServiceFailed;
    }
    if (!CheckCuliFile())
        return TOutcome::CuliMissing;
    try {
        setClientIPCity(CreateSrClient()->QueryClientIPCity());
    } catch (...) {
        ShowCurrentException();
        return TOutcome::ServiceFailed;
    }
    return TOutcome::Ready;
}

bool InstallQtTranslations()
{
    static QTranslator *installed = nullptr;
    // Later calls return true without loading again; after a failure installed stays null and the
    // next call tries again.
    if (installed)
        return true;
    auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator.get()))
        return false;
    // Released only once installed; the application object is its parent and owns it from here.
    installed = translator.release();
    return true;
}

void UseChineseLocale()
{
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    InstallQtTranslations();
}

int ProgramMain(TApplication &app, TStartupEnvironment environment)
{
    // The program speaks Chinese whatever the environment says (often C),
    // and so do Qt's own dialogs, buttons, dates and numbers.
    UseChineseLocale();
    TMessageBoxNotifier messageBoxes;
    ScopedNotifier notifierScope(&messageBoxes);
    TStartup startup(std::move(environment));
    // Set before RunChecks so the busy window's title is the executable's base name.
    app.setApplicationName(startup.ApplicationName());
    switch (startup.RunChecks()) {
    case TStartup::TOutcome::Ready: break;
    // An installed update exits with 0 so the newly started copy runs alone; every other outcome
    // but Ready exits with 1.
    case TStartup::TOutcome::Updated: return 0;
    default: return 1;
    }
    // The engine's usage log goes out without holding up the window.
    ScopedUsageLogWriter usageLog([](const QString &operation, const QString &note) {
        const TSignInState &s = signInState();
        // Entries made before sign-in are dropped.
        if (s.SignedIn())
            WriteUserLogWithoutWaiting(s.UserCode, s.Password, s.ClientIPCity, operation, note);
    });
    // The main window exists, still hidden, before the login dialog, which gets it as its owner.
    TMainForm mainWindow;
    if (!ShowLoginDialog(&mainWindow))
        return 1;
    mainWindow.DoAfterUserLogin();
    mainWindow.showMaximized();
    return app.exec();
}

} // namespace pk
