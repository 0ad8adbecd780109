// The main window opens the editors through the hooks the editors register.
#include "app/local_archives.h"
#include "app/soap_client.h"
#include "app/ui/engine_port.h"
#include "app/ui/main_window.h"
#include "app/ui/window_hooks.h"
#include "editors/editor_windows.h"
#include "editors/group_editor.h"
#include "editors/pk_desk.h"
#include "editors/plan/plan_editor.h"
#include "editors/plan/xpatt_overview.h"

#include "school_fixture.h"

#include "model/lessons/parket.h"
#include "engine/runtime/run_time_state.h"

#include <QCheckBox>

#include <QLabel>
#include <QTemporaryDir>

using namespace pk;
using namespace pk::testing;

namespace {

// Unlike the school fixture, it starts with empty hooks and no pick or desk source, so whatever
// opens later must come through RegisterEditorWindows.
class Registration : public ::testing::Test {
protected:
    // Declared first because the data folder is built from its path, and members are destroyed in
    // reverse order.
    QTemporaryDir dir;
    ScopedLocalDataFolder data{dir.path() + QStringLiteral("/datas")};
    // No service answers here: the sign-out at the end fails at once.
    ScopedServiceConfig service{ServiceConfig{QStringLiteral("http://127.0.0.1:9"), 5000}};
    ScopedSignIn signIn{QStringLiteral("tester"), pktest::samplePayload()};
    Messages messages;
    ScopedWindowHooks hooks{TWindowHooks{}};
    ScopedPickSource picks{nullptr};
    ScopedPKDeskSource desk{nullptr};
};

// The scheduler as the shell calls it: what each run was handed.
class RecordingEngine final : public TEnginePort {
public:
    // Always lets a run open.
    bool CheckBefore战阵开场(TInst &) override { return true; }
    // Opening creates the task's F战阵 object and closing resets it.
    void 战阵开场(TInst &inst) override { inst.F战阵 = std::make_unique<TSOW战阵>(); }
    void 战阵收场(TInst &inst) override { inst.F战阵.reset(); }
    // Withdrawal lands here, and each call appends its lesson list as one entry.
    void SOWUnSettles(TInst &, const QList<TParket *> &parkets) override { unsettled.append(parkets); }
    // Records each request's lessons, move permission and take-off flag, then returns an empty
    // summary. Any scope other than Called fails the test.
    TScheduleSummary Schedule(TInst &, const TScheduleRequest &r) override
    {
        EXPECT_EQ(r.Scope, TScheduleScope::Called);
        called.append(r.Called);
        modes.append(r.允许触动消极课子);
        takeOffFirst.append(r.TakeOffFirst);
        return {};
    }
    float Teacher单时课数禁超一孬(const TInst &) override { return 0; }

    QList<QList<TParket *>> called, unsettled;
    QList<bool> modes, takeOffFirst;
};

TEST_F(Registration, MenuEntriesOpenTheEditorsOnTheCurrentTask)
{
    // Runs before the window is made, so its menu entries reach the editors' hooks.
    RegisterEditorWindows();
    auto window = std::make_unique<TMainForm>();
    QJsonObject jo = pktest::taskObject();
    pktest::addKindGroups(jo);
    // The page is kept so the test can check that opening an editor masks it.
    TStudioTabBase *page = window->ShowTask(
        TInst::CreateFromJosn正式(jo, u'地', QStringLiteral("20240101000000"), QStringLiteral("任务"), true));
    // Added after the task opens, so the picker has a teacher to list.
    TTeacher::MNT_New(U("张三"));
    // Refreshes the command states so the enabled checks below see the current task.
    window->UpdateCommands();

    const struct {
        const char *entry;
        const char *title;
    } lists[] = {{"教师", "教师设置"}, {"场地", "场地设置"}, {"科目", "科目设置"}, {"班级", "班级设置"}};
    for (const auto &l : lists) {
        QAction *a = window->Action(U(l.entry));
        ASSERT_NE(a, nullptr) << l.entry;
        ASSERT_TRUE(a->isEnabled()) << l.entry;
        QString title;
        int rows = -1;
        // The handler is queued before the trigger because each editor opens modally.
        onModal<TListEditor>([&title, &rows](TListEditor *e) {
            title = e->lbTitle->text();
            rows = e->gd->model()->rowCount();
            e->btnClose->click();
        });
        a->trigger();
        EXPECT_EQ(title, U(l.title));
        EXPECT_TRUE(page->Masked()) << "the guard masks the page first";
    }

    for (const char *entry : {"教师组", "班级组"}) {
        QAction *a = window->Action(U(entry));
        ASSERT_TRUE(a && a->isEnabled()) << entry;
        QString title;
        onModal<TGroupEditor>([&title](TGroupEditor *g) {
            title = g->windowTitle();
            g->btnExit->click();
        });
        a->trigger();
        EXPECT_EQ(title, U(entry));
    }

    // The views' picker lists the task's teachers.
    TObject *chosen = nullptr;
    QStringList listed;
    // Queued before the hook call. It also records what the picker listed.
    PickOne(U("张三"), &listed);
    // Goes through the registered hook rather than a menu, asking for a single teacher.
    ASSERT_TRUE(windowHooks().ShowCBTRSelect1(window.get(), U("请选择教师"), TDim::师, chosen, nullptr,
                                              TFormKind::fk师个));
    EXPECT_EQ(listed, QStringList{U("张三")});
    EXPECT_EQ(chosen, TTeacher::GetItem(U("张三")));

    // The teaching plan opens at the first class; the combinations overview too.
    TBan::MNT_New(U("一班"));
    TBan::MNT_New(U("二班"));
    QString shown;
    onModal<TFMBanCourses>([&shown](TFMBanCourses *d) {
        shown = d->lbBan->text();
        d->btnClose->click();
    });
    window->Action(U("各班教学计划"))->trigger();
    EXPECT_EQ(shown, U("一班"));
    bool overview = false;
    onModal<TFMXPatts>([&overview](TFMXPatts *d) {
        overview = true;
        d->btnClose->click();
    });
    window->Action(U("捆绑组合联排"))->trigger();
    EXPECT_TRUE(overview);
    window.reset();
}

// The scheduling menu's custom scope: the registered dialog reads the task's
// classes and lessons, and the scheduler gets the lessons chosen there with
// the permission to move placed ones (the scheduler itself is a recorder here).
TEST_F(Registration, CustomScopeHandsTheChosenLessonsToTheScheduler)
{
    RegisterEditorWindows();
    // Declared before the port scope so the engine outlives it.
    RecordingEngine engine;
    ScopedEnginePort port{&engine};
    auto window = std::make_unique<TMainForm>();
    QJsonObject jo = pktest::taskObject();
    pktest::addKindGroups(jo);
    window->ShowTask(TInst::CreateFromJosn正式(jo, u'地', QStringLiteral("20240101000000"), QStringLiteral("任务"), true));
    TCourse *course = TCourse::MNT_New(U("语文"));
    QList<TParket *> lessons[2];
    for (int i = 0; i < 2; ++i) {
        TBan *ban = TBan::MNT_New(i == 0 ? U("一班") : U("二班"));
        TElem *e = TElem::MNT_单班课New(ban, course, course->FCoursubs.first());
        // Each class gets the count that the check below sees as two lessons.
        e->MNT_一周课数Change(QType::正, TWTASInt::Create(1, {2}));
        // Lessons are told apart by their class list alone.
        for (TParket *p : currentInst()->FParkets)
            if (p->GetBans() == QList<TBan *>{ban})
                lessons[i].append(p);
        ASSERT_EQ(lessons[i].size(), 2);
    }
    TParket *placed = lessons[1][0];
    // Only the first 二班 lesson is placed, and 一班 has none placed.
    placed->PutOn(currentCalen()->ArrayDHours()(0, 0));
    window->UpdateCommands();

    const struct {
        const char *what;
        bool remainingOnly, mayMove;
        QList<TParket *> called;
    } runs[] = {
        {"二班, placed or not", false, false, lessons[1]},
        {"二班's remaining lessons, moving placed ones", true, true, {lessons[1][1]}},
    };
    // Each run clears the recorders so the comparisons see only that run's call.
    for (const auto &r : runs) {
        engine.called.clear();
        engine.takeOffFirst.clear();
        engine.modes.clear();
        onModal<TfmPKDesk>([&r](TfmPKDesk *d) {
            EXPECT_EQ(d->windowTitle(), U("自动排课"));
            // Row 0 is 一班, the first class made, so unticking it leaves only 二班 in scope.
            d->lv->item(0)->setCheckState(Qt::Unchecked);
            if (r.remainingOnly)
                d->ck再限于剩余未排->click();
            if (r.mayMove)
                d->ck允许触动消极课子->click();
            d->btnOK->click();
        });
        QAction *a = window->Action(U("自动排课（任意班级,自定义方式）"));
        ASSERT_TRUE(a && a->isEnabled());
        a->trigger();
        // With every lesson in scope both 二班 lessons go out. Limiting to the remaining lessons
        // leaves only the unplaced lessons[1][1].
        EXPECT_EQ(engine.called, QList<QList<TParket *>>{r.called}) << r.what;
        EXPECT_EQ(engine.modes, QList<bool>{r.mayMove}) << r.what;
        EXPECT_EQ(engine.takeOffFirst, QList<bool>{true}) << r.what << ": placed lessons of the scope are taken off first";
    }

    // Withdrawal: the placed lessons of the chosen classes.
    engine.unsettled.clear();
    onModal<TfmPKDesk>([](TfmPKDesk *d) {
        EXPECT_EQ(d->windowTitle(), U("撤销排课"));
        // All classes stay ticked, and only the one placed lesson is withdrawn.
        d->btnOK->click();
    });
    window->Action(U("撤销排课（任意班级,自定义方式）"))->trigger();
    EXPECT_EQ(engine.unsettled, QList<QList<TParket *>>{{placed}});

    // A cancel runs nothing.
    engine.called.clear();
    // The cancel must reach the scheduler with no call recorded.
    onModal<TfmPKDesk>([](TfmPKDesk *d) { d->btnCancel->click(); });
    window->Action(U("自动排课（任意班级,自定义方式）"))->trigger();
    EXPECT_TRUE(engine.called.isEmpty());
    window.reset();
}

} // namespace
