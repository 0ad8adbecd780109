// Every window of the program, opened as a user opens it, at its first size:
// no visible button, label, check box, tab, grid column title (also those
// reached by scrolling) or class caption of a pool tile shows less than its
// whole text in the installed fonts; the file dialogs also show every column
// of their lists whole, in each locale environment the program may start in.

#include "program_windows.h"
#include "window_fit.h"
#include "app/ui/command.h"
#include "app/ui/login_dialog.h"
#include "app/ui/main_window.h"
#include "app/ui/scheduling_engine.h"
#include "app/ui/window_hooks.h"
#include "constraints/constraint_windows.h"
#include "core/current_task.h"
#include "core/notifier.h"
#include "core/signin.h"
#include "editors/editor_windows.h"
#include "model/inst.h"
#include "reports/report_windows.h"
#include "school_gen.h"
#include "studio/boards/engine_move_port.h"
#include "studio/studio_tab.h"
#include "wizard/new_task_wizard.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>
#include <utility>
#include <vector>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTimer>

using namespace pk;

namespace {

// A picture of the window as first shown, kept in the build folder's
// artefacts (windows-<n>.png, numbered in the order they came) to be looked at.
void keepPicture(QWidget *window)
{
    static int shown = 0;
    QDir().mkpath(QStringLiteral(PAIKE_ARTEFACT_DIR));
    window->grab().save(QStringLiteral(PAIKE_ARTEFACT_DIR "/windows-%1.png").arg(++shown, 2, 10, QChar(u'0')));
}

// Looks at every modal window that comes up, once, at its first size, then
// closes it.
class ModalWatcher {
public:
    ModalWatcher()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }
    QStringList cuts;
    QStringList seen;

private:
    void poll()
    {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || !w->isVisible())
            return;
        // Marked on the window itself: a new dialog may take the address of
        // one closed before.
        if (!w->property("fitLookedAt").toBool()) {
            w->setProperty("fitLookedAt", true);
            seen.append(QString::fromLatin1(w->metaObject()->className()) + u' ' + w->windowTitle());
            cuts.append(cutTexts(w));
            keepPicture(w);
        }
        if (auto *d = qobject_cast<QDialog *>(w))
            d->reject();
        else
            w->close();
        if (w->isVisible())
            w->hide();
    }

    QTimer m_timer;
};

class WindowsFit : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegisterProgramWindows();
    }

    ScopedSignIn signIn{QStringLiteral("tester"), pkgen::samplePayload()};
    RecordingNotifier notes;
    ScopedNotifier notifierScope{&notes};
};

// The sign-in windows, the main window before and with a task, and every
// window its menus open (more than 40 come up modal), each at its first size.
TEST_F(WindowsFit, NoTextIsCutAtTheWindowsFirstSize)
{
    QStringList cuts;
    QStringList opened;
    {
        TCuLoginForm login(nullptr, TLocalInfoRemember{}, QStringLiteral("Bexalo"));
        login.show();
        cuts += cutTexts(&login);
        TcuUPRememberForm remember(nullptr, TLocalInfoRemember{}, QString(), QString());
        remember.show();
        cuts += cutTexts(&remember);
    }

    auto window = std::make_unique<TMainForm>();
    window->show();
    QCoreApplication::processEvents();
    cuts += cutTexts(window.get());

    window->ShowTask(SmallWorkingSchool());
    QCoreApplication::processEvents();
    cuts += cutTexts(window.get());
    keepPicture(window.get());

    ModalWatcher watcher;
    for (const TWindowCommand &command : kWindowCommands) {
        const char *caption = command.caption;
        QAction *a = window->Action(QString::fromUtf8(caption));
        if (!a || !a->isEnabled()) {
            opened.append(QString::fromUtf8(caption) + QStringLiteral(" (not available)"));
            continue;
        }
        RunCommand([a] { a->trigger(); });
        QCoreApplication::processEvents();
        opened.append(QString::fromUtf8(caption));
    }
    cuts += watcher.cuts;
    window.reset();
    EXPECT_EQ(currentTask(), nullptr);

    QStringList said;
    for (const RecordingNotifier::Message &m : notes.messages)
        said << m.text;
    EXPECT_GT(watcher.seen.size(), 40) << "windows seen: " << watcher.seen.join(u'|').toStdString()
                                       << "\nmessages: " << said.join(u'|').toStdString()
                                       << "\ncommands: " << opened.join(u'|').toStdString();
    RecordProperty("windows", int(watcher.seen.size()));
    std::printf("%d windows looked at: %s\n", int(watcher.seen.size()), qPrintable(watcher.seen.join(u'|')));
    EXPECT_TRUE(cuts.isEmpty()) << cuts.size() << " texts cut:\n" << cuts.join(u'\n').toStdString();
}

// The program's file dialogs at their first size, in a program started with
// LANG unset and with C.UTF-8 (the locale is read at start-up, so each runs
// in a process of its own, file_dialogs_fit): every column inside the view,
// the titles and the size, kind and date of each file whole, and every
// filter shown by its name with its pattern once.
TEST_F(WindowsFit, FileDialogsInEachLocaleEnvironment)
{
    const QStringList expected = {
        QStringLiteral("结果输出\tExcel97-2003(*.xls)"),
        QStringLiteral("请选择本地原始PK文件\t原始PK文件(*.PK)"),
        QStringLiteral("存为本地原始PK文件\t原始PK文件 (*.pk)"),
        QStringLiteral("请选择Excel名单文件(97-2003格式)\tExcel97-2003(*.xls)"),
        QStringLiteral("请选择需要导入的排课存档(PKS格式)\t排课存档文件(*.pks)"),
        QStringLiteral("存档导出\t排课存档文件(*.pks)"),
    };
    // The program's folder, where its file dialogs open: the program itself
    // (linked, or copied where a link cannot be made) beside a folder and
    // files of the kinds it writes, one of 1000 KB.
    QTemporaryDir folder(QFileInfo(QStringLiteral(PAIKE_FILE_DIALOGS_FIT)).absolutePath() +
                         QStringLiteral("/file-dialogs-XXXXXX"));
    ASSERT_TRUE(folder.isValid());
    const QString program = folder.filePath(QStringLiteral("file_dialogs_fit"));
    ASSERT_TRUE(::link(PAIKE_FILE_DIALOGS_FIT, QFile::encodeName(program).constData()) == 0 ||
                QFile::copy(QStringLiteral(PAIKE_FILE_DIALOGS_FIT), program));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("旧课表")));
    const struct {
        const char *name;
        qint64 size;
    } files[] = {{"一中_结果输出.xls", 2048}, {"上学期课表.xls", 1024000}, {"一中.pks", 700}, {"一中.pk", 5000}};
    for (const auto &f : files) {
        QFile file(folder.filePath(QString::fromUtf8(f.name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(f.size)) << f.name;
        file.close();
        ASSERT_TRUE(file.open(QIODevice::ReadWrite) &&
                    file.setFileTime(QDateTime(QDate(2026, 12, 15), QTime(23, 59)), QFileDevice::FileModificationTime));
    }

    const struct {
        const char *tag;
        std::vector<std::pair<const char *, const char *>> set;
    } environments[] = {
        {"lang-unset", {}},
        {"c-utf8", {{"LANG", "C.UTF-8"}, {"LC_ALL", "C.UTF-8"}}},
    };
    for (const auto &e : environments) {
        // Qt keeps the dialogs' columns in the user's settings: each run is a first use.
        QTemporaryDir config;
        ASSERT_TRUE(config.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString &key : env.keys())
            if (key == QLatin1String("LANG") || key == QLatin1String("LANGUAGE") || key.startsWith(QLatin1String("LC_")))
                env.remove(key);
        for (const auto &[key, value] : e.set)
            env.insert(QString::fromLatin1(key), QString::fromLatin1(value));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        QProcess child;
        child.setProcessEnvironment(env);
        child.start(program, {QString::fromLatin1(e.tag)});
        ASSERT_TRUE(child.waitForFinished(300000)) << e.tag;
        const QString out = QString::fromUtf8(child.readAllStandardOutput());
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << e.tag;
        EXPECT_EQ(child.exitCode(), 0) << e.tag << "\n" << child.readAllStandardError().toStdString();
        QStringList dialogs, cuts;
        for (const QString &line : out.split(u'\n', Qt::SkipEmptyParts)) {
            if (line.startsWith(QLatin1String("dialog\t")))
                dialogs << line.mid(7);
            else if (line.startsWith(QLatin1String("cut\t")))
                cuts << line.mid(4);
        }
        EXPECT_EQ(dialogs, expected) << e.tag << "\n" << out.toStdString();
        EXPECT_TRUE(cuts.isEmpty()) << e.tag << ": " << cuts.size() << " texts cut:\n"
                                    << cuts.join(u'\n').toStdString();
    }
}

} // namespace
