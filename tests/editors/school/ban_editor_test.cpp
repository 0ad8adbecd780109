/*
 * Drives the class editor through its buttons, cell menus and name prompts, and checks both the
 * refusals the model gives and the changes it records. ChooseOn makes a class current and then
 * picks an entry from the menu of one of its cells. EnterName answers the name prompt that its
 * action opens and returns the refusal text, which the tests compare with an empty string when the
 * name is accepted.
 */
#include "editors/school/ban_editor.h"

#include "school_fixture.h"

using namespace pk;
using namespace pk::testing;

namespace {

class BanEditor : public SchoolEditorTest {
protected:
    void Open() { OpenEditor(std::make_unique<TBanKind>()); }
    void ChooseOn(const char *ban, const QString &field, const char *caption)
    {
        editor->SetCurrent(Ban(ban));
        Choose(ClickCellOf(Ban(ban), field), U(caption));
    }
};

TEST_F(BanEditor, NewRenameAndDeleteAreCheckedByTheModel)
{
    Open();
    const struct {
        const char *name;
        const char *refusal;
    } cases[] = {
        {"", "班级名称不得为空！"},
        {"一-班", "班级名称不得包含中英文及数字之外的非法字符!"},
        {"高一五班级", "班级名称须尽量简短！(不得超过8个字母数字或4个汉字)"},
        {"高一", "班级名称不得与其他班级或班级组重复！"}, // the grade's class group
        {"一班", "班级名称不得与其他班级或班级组重复！"},
        {"12345678", ""},
    };
    // Each name goes through New in order, and only the last is accepted; 高一五班级 has five Chinese
    // characters, over the limit its message states.
    for (const auto &c : cases)
        EXPECT_EQ(EnterName(U(c.name), [this] { editor->btnNew->click(); }), U(c.refusal)) << c.name;
    TBan *added = Ban("12345678");
    EXPECT_EQ(Rows(), Names(Inst().FBans));
    // The new class joins the group of all classes and has no grade.
    EXPECT_TRUE(Inst().FBanGroupGKAll->Members().contains(added));
    EXPECT_TRUE(TextOf(added, QStringLiteral("Grade")).isEmpty());

    // 东校 is a class group, so renaming to it is refused like a clash with a class name.
    EXPECT_EQ(EnterName(U("东校"), [this] { ChooseOn("二班", QStringLiteral("Name"), "重命名"); }),
              U("班级名称不得与其他班级或班级组重复！"));
    EXPECT_TRUE(EnterName(U("二班"), [this] { ChooseOn("二班", QStringLiteral("Name"), "重命名"); }).isEmpty())
        << "its own name is allowed";

    editor->SetCurrent(Ban("一班"));
    editor->btnDel->click();
    // 一班 has a teaching plan, so it is kept and the task's page hears nothing; 三班 has none, and
    // its deletion is reported as "班 三班".
    EXPECT_EQ(messages.Last(), U("该班级已制定有相关教学计划，当前不可以删除！"));
    EXPECT_TRUE(tab->told.isEmpty());
    editor->SetCurrent(Ban("三班"));
    editor->btnDel->click();
    EXPECT_EQ(tab->told, QStringList{U("班 三班")});
    EXPECT_EQ(Rows(), (QStringList{U("一班"), U("二班"), U("12345678")}));
}

TEST_F(BanEditor, GradeCampusAndHeadTeacher)
{
    Open();
    const QString grade = QStringLiteral("Grade"), campus = QStringLiteral("Xiao"), head = QStringLiteral("Zhuren");
    // The grade menu lists "-" and then the grades.
    EXPECT_EQ(Captions(editor->Menu(QStringLiteral("pm年级"))), (QStringList{U("-"), U("高一"), U("高二")}));
    ChooseOn("二班", grade, "高二");
    EXPECT_EQ(Ban("二班")->FGrade, TGrade::GetItem(U("高二")));
    EXPECT_EQ(TextOf(Ban("二班"), grade), U("高二"));
    // Changing the grade also puts the class into that grade's class group.
    EXPECT_TRUE(TGrade::GetItem(U("高二"))->FBanGroup->Members().contains(Ban("二班")));
    ChooseOn("二班", campus, "东校");
    EXPECT_EQ(TextOf(Ban("二班"), campus), U("东校"));

    // PickOne answers the teacher picker that "设置.." opens.
    PickOne(U("李四"));
    ChooseOn("一班", head, "设置..");
    EXPECT_EQ(Ban("一班")->FZhuren, Teacher("李四"));
    EXPECT_EQ(TextOf(Ban("一班"), head), U("李四"));
    PickOne(U("李四"));
    ChooseOn("二班", head, "设置..");
    EXPECT_EQ(Ban("二班")->FZhuren, Teacher("李四")) << "a teacher may head two classes";
    EXPECT_EQ(Inst().FTeacherGroupGKZhuren->Members(), QList<TTeacher *>{Teacher("李四")});
    ChooseOn("一班", head, "清除");
    EXPECT_EQ(Ban("一班")->FZhuren, nullptr);
    EXPECT_TRUE(TextOf(Ban("一班"), head).isEmpty());
    // Clearing an empty head-teacher cell again shows no message.
    ChooseOn("一班", head, "清除");
    EXPECT_EQ(messages.Count(), 0);

    // A class group's members, found by name under the group, order locked.
    editor->cbGroups->setCurrentIndex(editor->cbGroups->findText(U("东校")));
    // Under a campus, the rows follow that group's own member order.
    EXPECT_EQ(Rows(), (QStringList{U("一班"), U("三班"), U("二班")})) << "the campus's order";
    editor->cbGroups->setCurrentIndex(editor->cbGroups->findText(U("高一")));
    EXPECT_EQ(Rows(), QStringList{U("一班")});
    // Rows cannot be moved in a group view, but cells can still be edited.
    EXPECT_FALSE(Reorderable());
    Choose(ClickCellOf(Ban("一班"), QStringLiteral("Importance")), U("高"));
    EXPECT_EQ(Ban("一班")->FImportance.DGK, TDGKind::dgk高);
}

TEST_F(BanEditor, GradeAndCampusColumnsShowOnlyWhenTheTaskHasThem)
{
    const struct {
        bool grades, campuses;
    } cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    // Each case rebuilds the task with its flags and then checks the grade and campus columns and
    // menus together.
    for (const auto &c : cases) {
        Build({5, c.grades, c.campuses});
        Open();
        EXPECT_EQ(editor->gd->isColumnHidden(editor->ColumnOf(QStringLiteral("Grade"))), !c.grades);
        EXPECT_EQ(editor->gd->isColumnHidden(editor->ColumnOf(QStringLiteral("Xiao"))), !c.campuses);
        EXPECT_EQ(editor->Menu(QStringLiteral("pm年级")) != nullptr, c.grades);
        EXPECT_EQ(editor->Menu(QStringLiteral("pm校区")) != nullptr, c.campuses);
    }
}

} // namespace
