// Not a ctest test of its own: every file dialog of the program, opened as
// a user opens it (the menus, the wizard's workbook field, the archive
// window's import and export against the local account service), each at
// its first size once it lists its folder, in whatever locale environment
// this program was started in. The locale is read at start-up, so the test
// WindowsFit.FileDialogsInEachLocaleEnvironment starts it once per
// environment. It prints a line per dialog,
// "dialog<TAB>title<TAB>filter<TAB>...", and a line per text that does not
// show whole, "cut<TAB>text"; pictures of the dialogs go to the build
// folder's artefacts as file-dialog-<tag>-<n>.png, tag the first argument
// (on a real display, with file-dialog-<tag>-<n>-screen.png of the screen).

#include "file_list_fit.h"
#include "program_windows.h"
#include "window_fit.h"
#include "../app/local_service.h"
#include "app/archive_bytes.h"
#include "app/soap_client.h"
#include "app/ui/archive_dialogs.h"
#include "app/ui/command.h"
#include "app/ui/main_window.h"
#include "app/ui/startup.h"
#include "core/notifier.h"
#include "core/signin.h"
#include "model/inst.h"
#include "model/rules/rules.h"
#include "school_gen.h"
#include "wizard/settings_panel.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <cstdio>
#include <functional>

using namespace pk;

namespace {

// Watches the modal windows as they come: a file dialog is looked at once
// it lists its folder, then closed; a window that leads to one (the wizard,
// the archive window) has that command given once, then is closed; any
// other window is closed.
class FileDialogWatcher {
public:
    explicit FileDialogWatcher(QString tag) : m_tag(std::move(tag))
    {
        m_clock.start();
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }
    QStringList lines;

private:
    void poll()
    {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || w->property("fitBusy").toBool())
            return;
        if (auto *dialog = qobject_cast<QFileDialog *>(w)) {
            if (!ready(*dialog))
                return;
            look(*dialog);
            dialog->reject();
            return;
        }
        // The next command of a window that leads to a file dialog, given
        // from outside this poll: the dialog runs its own loop.
        const int step = w->property("fitStep").toInt();
        const QList<std::function<void()>> steps = stepsOf(w);
        if (step < steps.size()) {
            w->setProperty("fitStep", step + 1);
            w->setProperty("fitBusy", true);
            QTimer::singleShot(0, w, [w, command = steps[step]] {
                command();
                w->setProperty("fitBusy", false);
            });
            return;
        }
        if (auto *d = qobject_cast<QDialog *>(w))
            d->reject();
        else
            w->close();
    }

    // What the user does in a window to reach its file dialogs.
    static QList<std::function<void()>> stepsOf(QWidget *w)
    {
        if (auto *wizard = dynamic_cast<wizard::TfmNewTask *>(w))
            return {[wizard] { wizard->edXLSFile->Button()->click(); }};
        if (auto *archives = dynamic_cast<TfmStorages *>(w)) {
            const auto press = [archives](const char *caption) {
                archives->findChild<QPushButton *>(QString::fromUtf8(caption))->click();
            };
            return {[press] { press("导入存档"); },
                    [archives, press] {
                        archives->List()->setCurrentItem(archives->List()->topLevelItem(0));
                        press("导出存档");
                    }};
        }
        return {};
    }

    // Listed, and a moment more for the columns to follow the list; a folder
    // that does not list within five seconds is looked at as it stands.
    bool ready(QFileDialog &dialog)
    {
        const qint64 now = m_clock.elapsed();
        if (!dialog.property("fitSeenAt").isValid())
            dialog.setProperty("fitSeenAt", now);
        if (!fileListLoaded(dialog) && now - dialog.property("fitSeenAt").toLongLong() < 5000)
            return false;
        if (!dialog.property("fitListedAt").isValid())
            dialog.setProperty("fitListedAt", now);
        return now - dialog.property("fitListedAt").toLongLong() >= 100;
    }

    void look(QFileDialog &dialog)
    {
        QStringList line{QStringLiteral("dialog"), dialog.windowTitle()};
        if (const auto *box = dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo")))
            for (int i = 0; i < box->count(); ++i)
                line << box->itemText(i);
        lines << line.join(u'\t');
        for (const QString &cut : cutTexts(&dialog) + fileListCuts(dialog))
            lines << QStringLiteral("cut\t") + cut;
        QDir().mkpath(QStringLiteral(PAIKE_ARTEFACT_DIR));
        const QString picture = QStringLiteral(PAIKE_ARTEFACT_DIR "/file-dialog-%1-%2").arg(m_tag).arg(++m_shown);
        dialog.grab().save(picture + QStringLiteral(".png"));
        // On a real display also the screen, as the user sees it.
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            QGuiApplication::primaryScreen()->grabWindow(0).save(picture + QStringLiteral("-screen.png"));
    }

    QString m_tag;
    int m_shown = 0;
    QElapsedTimer m_clock;
    QTimer m_timer;
};

} // namespace

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    // As the program starts: Chinese whatever the environment says.
    UseChineseLocale();
    InitRules();
    RegisterProgramWindows();

    // An administrator (the raw task files are theirs) with one task in the
    // cloud, for the archive window's export.
    const QString user = QStringLiteral("tester");
    const QString password = QStringLiteral("pw-文件");
    LocalService service;
    if (service.port() == 0 || !service.addUser(user, password)) {
        std::printf("no account service\n");
        return 1;
    }
    ScopedServiceConfig config{ServiceConfig{service.baseAddress(), 20000}};
    TSignInState state;
    state.UserCode = user;
    state.Password = password;
    state.ClientIPCity = QStringLiteral("127.0.0.1 本机");
    state.ClientUser = pkgen::samplePayload().ClientUser;
    state.ClientUser.UserKind = QStringLiteral("qorel");
    state.UcBooks = pkgen::samplePayload().UcBooks;
    ScopedSignIn signIn{state};
    RecordingNotifier notes;
    ScopedNotifier notifierScope{&notes};

    std::unique_ptr<TInst> school = SmallWorkingSchool();
    QString answer;
    if (!CreateSrClient()->NewInst(user, password, state.ClientIPCity, school->FName, false,
                                   QStringLiteral("存档导入"), AttachmentFromJson(school->SaveToJosn()), answer)) {
        std::printf("no archive: %s\n", qPrintable(answer));
        return 1;
    }

    auto window = std::make_unique<TMainForm>();
    window->show();
    window->ShowTask(std::move(school));
    QCoreApplication::processEvents();

    FileDialogWatcher watcher(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("here"));
    for (const char *caption :
         {"导出结果", "调式:打开本地原始Josn", "调式:存为本地原始Josn", "新建排课(Excel一键导入)", "排课存档管理"}) {
        QAction *a = window->Action(QString::fromUtf8(caption));
        if (!a || !a->isEnabled()) {
            std::printf("missing\t%s\n", caption);
            continue;
        }
        RunCommand([a] { a->trigger(); });
        QCoreApplication::processEvents();
    }
    window.reset();
    for (const QString &line : watcher.lines)
        std::printf("%s\n", qPrintable(line));
    for (const RecordingNotifier::Message &m : notes.messages)
        std::printf("said\t%s\n", qPrintable(m.text));
    return 0;
}
