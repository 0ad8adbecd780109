// Not a ctest test: pictures, on a real X display, of the course editor, the
// teaching plan scrolled to its last column and the main window's pool of
// waiting lessons, as a user sees them. Run under a virtual display:
//
//   xvfb-run -s "-screen 0 1280x800x24" build/tests/program/windows_shot
//
// It writes shot-courses.png, shot-plan-right.png, shot-main.png and
// shot-pool.png (the pool, three times enlarged) into build/artefacts.

#include "program_windows.h"
#include "app/ui/command.h"
#include "app/ui/main_window.h"
#include "app/ui/scheduling_engine.h"
#include "app/ui/window_hooks.h"
#include "constraints/constraint_windows.h"
#include "core/notifier.h"
#include "core/signin.h"
#include "editors/editor_windows.h"
#include "model/entities/course.h"
#include "model/inst.h"
#include "model/rules/rules.h"
#include "reports/report_windows.h"
#include "school_gen.h"
#include "studio/boards/engine_move_port.h"
#include "studio/boards/pool_board.h"
#include "studio/studio_tab.h"
#include "wizard/new_task_wizard.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace pk;

namespace {

QString artefact(const QString &name)
{
    QDir().mkpath(QStringLiteral(PAIKE_ARTEFACT_DIR));
    return QStringLiteral(PAIKE_ARTEFACT_DIR "/") + name;
}

QPixmap screenShot() { return QGuiApplication::primaryScreen()->grabWindow(0); }

// Runs the menu command, lets prepare act on the modal window it opens,
// then takes the screen and closes the window.
void shootModal(TMainForm &window, const char *caption, const QString &file,
                const std::function<void(QWidget *)> &prepare = {})
{
    QAction *a = window.Action(QString::fromUtf8(caption));
    ASSERT_NE(a, nullptr) << caption;
    bool shot = false;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *w = QApplication::activeModalWidget();
        if (shot || !w || !w->isVisible())
            return;
        shot = true;
        if (prepare)
            prepare(w);
        QTest::qWait(400);
        EXPECT_TRUE(screenShot().save(artefact(file)));
        if (auto *d = qobject_cast<QDialog *>(w))
            d->reject();
        else
            w->close();
    });
    poll.start();
    RunCommand([a] { a->trigger(); });
    EXPECT_TRUE(shot) << caption;
}

TEST(WindowsShot, CourseEditorPlanAndPool)
{
    ASSERT_NE(QGuiApplication::platformName(), QStringLiteral("offscreen")) << "run it on an X display";
    RegisterProgramWindows();
    ScopedSignIn signIn{QStringLiteral("tester"), pkgen::samplePayload()};
    RecordingNotifier notes;
    ScopedNotifier notifierScope{&notes};

    auto window = std::make_unique<TMainForm>();
    window->show();
    window->ShowTask(SmallWorkingSchool());
    // A course with a long quick code (DDYFZ).
    TCourse::MNT_New(QStringLiteral("道德与法治"));
    QTest::qWait(600);

    const QPixmap main = screenShot();
    EXPECT_TRUE(main.save(artefact(QStringLiteral("shot-main.png"))));
    if (auto *pool = window->findChild<候表::TScrb *>()) {
        // The main window as the X server holds it, cut to the pool's top left.
        const QPixmap own = QGuiApplication::primaryScreen()->grabWindow(window->winId());
        const QRect r(pool->viewport()->mapTo(window.get(), QPoint(0, 0)), pool->viewport()->size());
        const QPixmap part = own.copy(r.intersected(QRect(r.topLeft(), QSize(400, 120))));
        EXPECT_TRUE(part.scaled(part.size() * 3).save(artefact(QStringLiteral("shot-pool.png"))));
    } else {
        ADD_FAILURE() << "no pool in the main window";
    }

    shootModal(*window, "科目", QStringLiteral("shot-courses.png"));
    shootModal(*window, "各班教学计划", QStringLiteral("shot-plan-right.png"), [](QWidget *w) {
        auto *grid = w->findChild<QTableView *>(QStringLiteral("gd"));
        ASSERT_NE(grid, nullptr);
        grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
    });
    window.reset();
}

} // namespace

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    InitRules();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
