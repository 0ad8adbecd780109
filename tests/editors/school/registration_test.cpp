// The main window opens the editors through the hooks the editors register.
#include "app/local_archives.h"
#include "app/soap_client.h"
#include "app/ui/main_window.h"
#include "app/ui/window_hooks.h"
#include "editors/editor_windows.h"
#include "editors/group_editor.h"
#include "editors/plan/plan_editor.h"
#include "editors/plan/xpatt_overview.h"

#include "school_fixture.h"

#include <QLabel>
#include <QTemporaryDir>

using namespace pk;
using namespace pk::testing;

namespace {

class Registration : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InitRules(); }

    QTemporaryDir dir;
    ScopedLocalDataFolder data{dir.path() + QStringLiteral("/datas")};
    // No service answers here: the sign-out at the end fails at once.
    ScopedServiceConfig service{ServiceConfig{QStringLiteral("http://127.0.0.1:9"), 5000}};
    ScopedSignIn signIn{QStringLiteral("tester"), pktest::samplePayload()};
    Messages messages;
    ScopedWindowHooks hooks{TWindowHooks{}};
    ScopedPickSource picks{nullptr};
};

TEST_F(Registration, MenuEntriesOpenTheEditorsOnTheCurrentTask)
{
    RegisterEditorWindows();
    auto window = std::make_unique<TMainForm>();
    QJsonObject jo = pktest::taskObject();
    pktest::addKindGroups(jo);
    TStudioTabBase *page = window->ShowTask(
        TInst::CreateFromJosn正式(jo, u'地', QStringLiteral("20240101000000"), QStringLiteral("任务"), true));
    TTeacher::MNT_New(U("张三"));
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
    PickOne(U("张三"), &listed);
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

} // namespace
