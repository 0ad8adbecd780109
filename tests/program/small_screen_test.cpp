// Every window of the program, opened as a user opens it, on a screen of
// 1024 × 768 (screen-1024x768.json, the offscreen platform's configuration):
// each lies inside the screen's available area with room for a title bar
// above it, no tool bar puts commands behind its extension button, and the
// print preview shows its pages in at least half the screen's height.
//
// The screen's windows get no frame, as a window manager's frame is unknown
// to the program until the window is framed: a window placed by its frame's
// corner at the screen's top shows here, as there, at the screen's top edge.

#include "program_windows.h"
#include "../app/local_service.h"
#include "app/archive_bytes.h"
#include "app/soap_client.h"
#include "app/ui/command.h"
#include "app/ui/login_dialog.h"
#include "app/ui/main_window.h"
#include "core/notifier.h"
#include "core/signin.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QPrintPreviewWidget>
#include <QScreen>
#include <QTimer>
#include <QToolBar>

using namespace pk;

namespace {

// A title bar as window managers draw it; it must fit above each window.
constexpr int kTitleBar = 30;

QString rectText(const QRect &r)
{
    return QStringLiteral("%1,%2 %3×%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// What of the window lies outside the available area or hides, one line each.
QStringList misplaced(QWidget *w)
{
    QStringList r;
    const QString name = QString::fromLatin1(w->metaObject()->className()) + u' ' + w->windowTitle() + u' ';
    const QRect room = w->screen()->availableGeometry();
    if (!room.contains(w->frameGeometry()))
        r << name + QStringLiteral("frame %1 outside %2").arg(rectText(w->frameGeometry()), rectText(room));
    if (w->geometry().top() - kTitleBar < room.top())
        r << name + QStringLiteral("title bar above the screen: window at %1").arg(rectText(w->geometry()));
    // A preview sized by its tool bar alone shows its pages in a strip.
    if (const auto *pages = w->findChild<QPrintPreviewWidget *>(); pages && pages->height() < room.height() / 2)
        r << name + QStringLiteral("pages shown %1 high").arg(pages->height());
    for (const QToolBar *bar : w->findChildren<QToolBar *>()) {
        const auto *more = bar->findChild<QWidget *>(QStringLiteral("qt_toolbar_ext_button"));
        if (bar->isVisible() && more && more->isVisible())
            r << name + QStringLiteral("tool bar %1 wide puts commands behind its extension button")
                            .arg(bar->width());
    }
    return r;
}

// Looks at every modal window that comes up, once, then closes it; where
// inside names an action of the first window, that action is triggered
// instead and the window it opens is looked at too.
class ModalWatcher {
public:
    explicit ModalWatcher(QString inside = {}) : m_inside(std::move(inside))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }
    QStringList misplacedParts;
    QStringList seen;

private:
    void poll()
    {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || !w->isVisible())
            return;
        if (!w->property("screenLookedAt").toBool()) {
            w->setProperty("screenLookedAt", true);
            seen.append(QString::fromLatin1(w->metaObject()->className()) + u' ' + w->windowTitle());
            misplacedParts += misplaced(w);
            if (!m_inside.isEmpty()) {
                QAction *a = w->findChild<QAction *>(m_inside);
                m_inside.clear();
                if (a) {
                    // From an event of its own: this timer does not fire
                    // again while its handler waits in a nested window.
                    QTimer::singleShot(0, a, [a] { RunCommand([a] { a->trigger(); }); });
                    return;
                }
                misplacedParts << QStringLiteral("no action to open inside ") + seen.last();
            }
        }
        if (auto *d = qobject_cast<QDialog *>(w))
            d->reject();
        else
            w->close();
        if (w->isVisible())
            w->hide();
    }

    QString m_inside;
    QTimer m_timer;
};

// An administrator (some commands are theirs) signed in to the local account
// service, with the school in the cloud for the archive windows.
class SmallScreen : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterProgramWindows(); }

    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1024, 768))
            << "the offscreen screen is not the configured one";
        const QString user = QStringLiteral("tester");
        const QString password = QStringLiteral("pw-屏幕");
        ASSERT_NE(service.port(), 0);
        ASSERT_TRUE(service.addUser(user, password));
        config = std::make_unique<ScopedServiceConfig>(ServiceConfig{service.baseAddress(), 20000});
        TSignInState state;
        state.UserCode = user;
        state.Password = password;
        state.ClientIPCity = QStringLiteral("127.0.0.1 本机");
        state.ClientUser = pkgen::samplePayload().ClientUser;
        state.ClientUser.UserKind = QStringLiteral("qorel");
        state.UcBooks = pkgen::samplePayload().UcBooks;
        signIn = std::make_unique<ScopedSignIn>(state);
        const std::unique_ptr<TInst> school = SmallWorkingSchool();
        QString answer;
        ASSERT_TRUE(CreateSrClient()->NewInst(user, password, state.ClientIPCity, school->FName, false,
                                              QStringLiteral("存档导入"), AttachmentFromJson(school->SaveToJosn()),
                                              answer))
            << answer.toStdString();
    }

    LocalService service;
    std::unique_ptr<ScopedServiceConfig> config;
    std::unique_ptr<ScopedSignIn> signIn;
    RecordingNotifier notes;
    ScopedNotifier notifierScope{&notes};
};

QString said(const RecordingNotifier &notes)
{
    QStringList r;
    for (const RecordingNotifier::Message &m : notes.messages)
        r << m.text;
    return r.join(u'|');
}

// The windows shown before any task: the sign-in windows and the main
// window at its first, un-maximised size, before and with a task.
TEST_F(SmallScreen, TheFirstWindowsLieInsideTheScreen)
{
    QStringList wrong;
    TCuLoginForm login(nullptr, TLocalInfoRemember{}, QStringLiteral("Bexalo"));
    login.show();
    wrong += misplaced(&login);
    TcuUPRememberForm remember(nullptr, TLocalInfoRemember{}, QString(), QString());
    remember.show();
    wrong += misplaced(&remember);

    auto window = std::make_unique<TMainForm>();
    window->show();
    QCoreApplication::processEvents();
    wrong += misplaced(window.get());
    window->ShowTask(SmallWorkingSchool());
    QCoreApplication::processEvents();
    wrong += misplaced(window.get());
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// One row per command of the main window's menus; a row with an action
// opens that action's window inside the first one too.
struct WindowRow {
    TWindowCommand command;
    const char *inside = nullptr;
};

void PrintTo(const WindowRow &row, std::ostream *out) { *out << row.command.name; }

std::vector<WindowRow> windowRows()
{
    std::vector<WindowRow> rows;
    for (const TWindowCommand &command : kWindowCommands)
        rows.push_back({command});
    const TWindowCommand more[] = {
        {"adjust_task", "临时调整"},
        {"open_raw_task", "调式:打开本地原始Josn"},
        {"save_raw_task", "调式:存为本地原始Josn"},
        {"print_all_teachers", "教师课表(所有)"},
    };
    for (const TWindowCommand &command : more)
        rows.push_back({command});
    // The preview's own page setup where no printer is installed.
    rows.push_back({{"print_page_setup", "班级课表（所有）"}, "页面设置"});
    return rows;
}

class SmallScreenWindow : public SmallScreen, public ::testing::WithParamInterface<WindowRow> {};

TEST_P(SmallScreenWindow, LiesInsideTheScreen)
{
    const WindowRow &row = GetParam();
    auto window = std::make_unique<TMainForm>();
    window->show();
    window->ShowTask(SmallWorkingSchool());
    QCoreApplication::processEvents();
    QAction *a = window->Action(QString::fromUtf8(row.command.caption));
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->isEnabled());
    ModalWatcher watcher(row.inside ? QString::fromUtf8(row.inside) : QString());
    RunCommand([a] { a->trigger(); });
    QCoreApplication::processEvents();
    window.reset();

    EXPECT_EQ(watcher.seen.size(), row.inside ? 2 : 1)
        << "windows: " << watcher.seen.join(u'|').toStdString() << "\nmessages: " << said(notes).toStdString();
    EXPECT_TRUE(watcher.misplacedParts.isEmpty()) << watcher.misplacedParts.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Commands, SmallScreenWindow, ::testing::ValuesIn(windowRows()),
                         [](const ::testing::TestParamInfo<WindowRow> &info) {
                             return std::string(info.param.command.name);
                         });

} // namespace
