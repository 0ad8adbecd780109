/*
 * Tests the teacher editor over the school fixture's model: its rule menus, title and cell clicks,
 * the name dialogs behind New and rename, the delete, up and down buttons, and the group combo.
 * Each test optionally calls Build to set the calendar and then Open to create the editor. It acts
 * through the editor's widgets and checks both the model, through Inst() and Teacher(), and the
 * rows and cells on screen. The fixture's shared editor, messages and tab members carry state
 * between the calls of a test.
 */
#include "editors/school/teacher_editor.h"

#include "school_fixture.h"

using namespace pk;
using namespace pk::testing;

namespace {

class TeacherEditor : public SchoolEditorTest {
protected:
    // Tests that call Build with a calendar call this afterwards, so the rule menus are made from
    // that calendar.
    void Open() { OpenEditor(std::make_unique<TTeacherKind>()); }
    // The captions of a built sub-menu of a rule menu.
    QStringList SubCaptions(const char *menu, const char *holder) const
    {
        // Action yields null when the holder caption is absent or the menu has not been built.
        QAction *a = Action(editor->Menu(U(menu)), U(holder));
        // A missing holder or sub-menu gives the marker list "(none)". It equals neither an empty
        // list nor a numbered one, so the test fails visibly instead of matching an empty range.
        return a && a->menu() ? Captions(a->menu()) : QStringList{U("(none)")};
    }
    // Fills format with each n from `from` to `to` inclusive. For example, ("不超过%1天(尽量)", 1, 4)
    // gives four captions, and to < from gives an empty list.
    static QStringList Numbered(const char *format, int from, int to)
    {
        // Order matters here because EXPECT_EQ compares the lists entry by entry, in the menu's
        // order.
        QStringList r;
        for (int n = from; n <= to; ++n)
            r.append(U(format).arg(n));
        return r;
    }
};

TEST_F(TeacherEditor, DayAndHalfDayEntriesFollowTheTasksCalendar)
{
    const struct {
        int days;
        int dayTop, halfTop;
    } cases[] = {{5, 5, 10}, {1, 1, 2}};
    for (const auto &c : cases) {
        Build({c.days, true, true});
        Open();
        EXPECT_EQ(SubCaptions("pm有课日数多少", "不少于(尽量)"), Numbered("不少于%1天(尽量)", 2, c.dayTop));
        EXPECT_EQ(SubCaptions("pm有课日数多少", "!不少于(必须,哪怕影响整体排课效果)"),
                  Numbered("!不少于%1天(必须)", 2, c.dayTop));
        // Not-more entries stop one below the top: with 5 days they run 1 to 4, while not-fewer
        // entries run 2 to 5.
        EXPECT_EQ(SubCaptions("pm有课日数多少", "不超过(尽量)"), Numbered("不超过%1天(尽量)", 1, c.dayTop - 1));
        EXPECT_EQ(SubCaptions("pm有课口数多少", "不少于(尽量)"), Numbered("不少于%1个半天(尽量)", 2, c.halfTop));
        EXPECT_EQ(SubCaptions("pm有课口数多少", "!不超过(必须,哪怕影响整体排课效果)"),
                  Numbered("!不超过%1个半天(必须)", 1, c.halfTop - 1));
    }
    // An entry sets the teacher's gate: level, mode and number.
    Build();
    Open();
    // The cell menu acts on the current teacher, so the row is made current before its cell is
    // clicked.
    editor->SetCurrent(Teacher("李四"));
    QMenu *menu = ClickCellOf(Teacher("李四"), QStringLiteral("RG有课日数多少"));
    ASSERT_NE(menu, nullptr);
    QAction *holder = Action(menu, U("!不超过(必须,哪怕影响整体排课效果)"));
    ASSERT_TRUE(holder && holder->menu());
    // The entry sits inside a sub-menu, so the holder's menu is taken before choosing in it.
    Choose(holder->menu(), U("!不超过4天(必须)"));
    // The menu is closed after the choice so it does not linger into the checks.
    menu->close();
    const TRuleGate &g = Teacher("李四")->FRG有课日数多少;
    // The hard not-more entry sets level R, mode ≤ and number 4.
    EXPECT_EQ(g.Level, EType::R);
    EXPECT_EQ(g.Mode, QChar(u'≤'));
    EXPECT_EQ(g.NWant, 4.0f);
    // An R-level gate's cell text leads with '!'.
    EXPECT_TRUE(TextOf(Teacher("李四"), QStringLiteral("RG有课日数多少")).startsWith(u'!'));
}

TEST_F(TeacherEditor, TitleClickSetsEveryShownTeacher)
{
    // 赵六 starts automatic and 张三 already holds R with 6. The title choice must still clear 赵六's
    // automatic flag and leave 张三 at the same values.
    Teacher("赵六")->FRG单日课数上限.SetZidong();
    Teacher("张三")->FRG单日课数上限.SetYRNWant(EType::R, u' ', 6);
    Open();
    TypeFilter(QStringLiteral("Z")); // 张三 ZS, 赵六 ZL, 王五 WW and 李四 LS are hidden
    ASSERT_EQ(Rows(), (QStringList{U("张三"), U("赵六")}));
    Choose(ClickTitle(QStringLiteral("RG单日课数上限")), U("!不超过6节(必须,哪怕影响整体排课效果)"));
    for (const char *who : {"张三", "赵六"}) {
        const TRuleGate &g = Teacher(who)->FRG单日课数上限;
        EXPECT_EQ(g.Level, EType::R) << who;
        EXPECT_EQ(g.NWant, 6.0f) << who;
        EXPECT_FALSE(g.zidong) << who;
        const QModelIndex cell = Cell(RowOf(Teacher(who)), QStringLiteral("RG单日课数上限"));
        EXPECT_TRUE(cell.data().toString().startsWith(u'!')) << who;
        // A hard gate's cell is drawn in pure red.
        EXPECT_EQ(cell.data(Qt::ForegroundRole).value<QColor>(), QColor(0xFF, 0, 0)) << who;
    }
    for (const char *who : {"李四", "王五"}) {
        // Teachers hidden by the filter keep level G, and keep no automatic flag.
        EXPECT_EQ(Teacher(who)->FRG单日课数上限.Level, EType::G) << who << " is filtered out";
        EXPECT_FALSE(Teacher(who)->FRG单日课数上限.zidong) << who;
    }
}

TEST_F(TeacherEditor, NewAndRenameMeetTheModelsNameRules)
{
    // A teacher group named 教研组 exists, so a teacher name equal to a group name can be checked for
    // refusal.
    TTeacherGroup::MNT_GKCustomNew(U("教研组"));
    Open();
    const struct {
        const char *name;
        const char *refusal; // empty: accepted
    } cases[] = {
        {"", "教师名称不得为空！"},
        {"张-三", "教师名称不得包含中英文及数字之外的非法字符!"},
        {"一二三四五六七八九十壹", "教师名称须尽量简短！(不得超过20个字母数字或10个汉字)"},
        {"李四", "教师名称不得与其他教师或教师组重复！"},
        {"教研组", "教师名称不得与其他教师或教师组重复！"},
        {"一二三四五六七八九十", ""},
    };
    // Eleven characters are refused and ten are accepted, matching the length rule's message. The
    // accepted name is taken from then on.
    for (const auto &c : cases) {
        // EnterName returns the refusal message, or an empty string when the name was accepted.
        EXPECT_EQ(EnterName(U(c.name), [this] { editor->btnNew->click(); }), U(c.refusal)) << c.name;
        // The same names as a new name for 王五, the accepted one being taken now.
        const char *refusal = *c.refusal ? c.refusal : "教师名称不得与其他教师或教师组重复！";
        editor->SetCurrent(Teacher("王五"));
        EXPECT_EQ(EnterName(U(c.name), [this] { Choose(ClickCellOf(Teacher("王五"), QStringLiteral("Name")), U("重命名")); }),
                  U(refusal))
            << c.name;
    }
    // The accepted new teacher is appended after the four existing ones, and the rows show the
    // same order.
    EXPECT_EQ(Names(Inst().FTeachers), (QStringList{U("张三"), U("李四"), U("王五"), U("赵六"), U("一二三四五六七八九十")}));
    EXPECT_EQ(Rows(), Names(Inst().FTeachers));
    // A new teacher joins the all-teachers group.
    EXPECT_TRUE(Inst().FTeacherGroupGKAll->Members().contains(Teacher("一二三四五六七八九十")));

    // A rename keeps the row and, with an automatic code, shows the new one.
    editor->SetCurrent(Teacher("王五"));
    EnterName(U("钱七"), [this] { Choose(ClickCellOf(Teacher("王五"), QStringLiteral("Name")), U("重命名")); });
    ASSERT_NE(Inst().FNames_Teacher.value(U("钱七")), nullptr);
    // The automatic quick code follows the new name.
    EXPECT_EQ(TextOf(TTeacher::GetItem(U("钱七")), QStringLiteral("KJM")), QStringLiteral("QQ"));
}

TEST_F(TeacherEditor, DeleteIsRefusedWhileTheTeacherTeachesAndTellsThePageOtherwise)
{
    TTeacherGroup *group = TTeacherGroup::MNT_GKCustomNew(U("教研组"));
    // 李四 joins a custom group, so the deletion can be seen to drop the membership too.
    group->MNT_GKCustomAddMember(Teacher("李四"));
    Open();
    editor->SetCurrent(Teacher("张三"));
    editor->btnDel->click();
    // 张三 has teaching plans, so deletion is refused with a message. The page is not told, and all
    // four teachers remain.
    EXPECT_EQ(messages.Last(), U("该教师已制定有相关教学计划，当前不可以删除！"));
    EXPECT_TRUE(tab->told.isEmpty());
    EXPECT_EQ(Inst().FTeachers.size(), 4);

    editor->SetCurrent(Teacher("李四"));
    editor->btnDel->click();
    // A successful delete tells the page once, with the prefix 师 before the name.
    EXPECT_EQ(tab->told, QStringList{U("师 李四")});
    EXPECT_EQ(Names(Inst().FTeachers), (QStringList{U("张三"), U("王五"), U("赵六")}));
    EXPECT_EQ(Rows(), Names(Inst().FTeachers));
    EXPECT_TRUE(group->Members().isEmpty());
}

TEST_F(TeacherEditor, RowsFollowTheModelThroughMovesAndGroups)
{
    Open();
    // Moving the first teacher up or the last one down changes nothing. Each step checks the model
    // order and the shown rows together.
    const struct {
        const char *who;
        bool up;
        const char *order;
    } steps[] = {
        {"张三", true, "张三,李四,王五,赵六"},
        {"赵六", false, "张三,李四,王五,赵六"},
        {"王五", true, "张三,王五,李四,赵六"},
        {"张三", false, "王五,张三,李四,赵六"},
    };
    for (const auto &s : steps) {
        ASSERT_TRUE(editor->SetCurrent(Teacher(s.who)));
        (s.up ? editor->btnUp : editor->btnDown)->click();
        EXPECT_EQ(Names(Inst().FTeachers).join(u','), U(s.order)) << s.who;
        EXPECT_EQ(Rows(), Names(Inst().FTeachers)) << s.who;
    }

    // The course's teacher group shows its one teacher, and the order is locked.
    const int course = editor->cbGroups->findText(U("语文"));
    ASSERT_GE(course, 0);
    editor->cbGroups->setCurrentIndex(course);
    EXPECT_EQ(Rows(), QStringList{U("张三")});
    // Within a course group the rows cannot be reordered.
    EXPECT_FALSE(Reorderable());
    // Index 0 is the all-teachers group, where reordering is allowed again.
    editor->cbGroups->setCurrentIndex(0);
    EXPECT_EQ(editor->cbGroups->currentText(), Inst().FTeacherGroupGKAll->Name());
    EXPECT_TRUE(Reorderable());
}

} // namespace
