/*
 * Drives the course editor's cell menus, including nested submenus for settings per subdivision,
 * and checks the texts the grid shows for subdivided courses. ClickOn makes a course current and
 * opens the menu of one of its cells. ChoosePath walks submenus by caption and picks the last
 * entry, and AddMark runs the add-subdivision entry under a name prompt. Runtime returns the
 * captions that follow the "-" separator caption, which are the entries built for the course at
 * hand.
 */
#include "editors/school/course_editor.h"

#include "school_fixture.h"

using namespace pk;
using namespace pk::testing;

namespace {

class CourseEditor : public SchoolEditorTest {
protected:
    void Open() { OpenEditor(std::make_unique<TCourseKind>()); }
    QMenu *ClickOn(const char *course, const QString &field)
    {
        editor->SetCurrent(Course(course));
        return ClickCellOf(Course(course), field);
    }
    // Opens the menu on the course and picks the entry at the path of captions.
    void ChoosePath(const char *course, const QString &field, const QStringList &path)
    {
        QMenu *menu = ClickOn(course, field);
        ASSERT_NE(menu, nullptr);
        QMenu *m = menu;
        // Every caption except the last names an entry that holds a submenu, and the loop goes
        // down one level per caption.
        for (int i = 0; i + 1 < path.size(); ++i) {
            QAction *holder = Action(m, path[i]);
            ASSERT_TRUE(holder && holder->menu()) << path[i].toStdString();
            m = holder->menu();
        }
        // The top menu is closed before the entry in the innermost menu is chosen.
        menu->close();
        Choose(m, path.last());
    }
    QString AddMark(const char *course, const QString &mark)
    {
        return EnterName(mark, [this, course] { ChoosePath(course, QStringLiteral("Name_"), {U("添加分型课程")}); });
    }
    QStringList Runtime(const char *course, const QString &field, const char *menu)
    {
        QMenu *m = ClickOn(course, field);
        EXPECT_EQ(m, editor->Menu(U(menu)));
        if (!m)
            return {};
        const QStringList all = Captions(m);
        m->close();
        // indexOf gives -1 when there is no "-" caption, so mid(0) returns every caption.
        return all.mid(all.indexOf(QStringLiteral("-")) + 1);
    }
};

TEST_F(CourseEditor, SubdivisionMarksComeAndGoUnderTheMarkRule)
{
    Open();
    const QString name = QStringLiteral("Name_");
    EXPECT_EQ(TextOf(Course("英语"), name), U("英语"));
    // For an undivided course, each of these menus has nothing after its separator.
    for (const auto &[field, menu] : {std::pair{name, "pmName"}, {QStringLiteral("Importance"), "pmImportance"},
                                      {QStringLiteral("GH1"), "pmGH1"}, {QStringLiteral("LPE"), "pmLPE"}})
        EXPECT_TRUE(Runtime("英语", field, menu).isEmpty()) << menu << ": an undivided course has no entries";

    EXPECT_TRUE(AddMark("英语", QStringLiteral("A")).isEmpty());
    // Marks follow the course name after a "-" and are separated by commas.
    EXPECT_EQ(TextOf(Course("英语"), name), U("英语-A"));
    // Marks clash regardless of case: "a" clashes with "A".
    EXPECT_EQ(AddMark("英语", QStringLiteral("a")), U("与该科目其它分型标识重复！"));
    EXPECT_EQ(AddMark("英语", QString()), U("不得为空!"));
    EXPECT_TRUE(AddMark("英语", QStringLiteral("B")).isEmpty());
    EXPECT_EQ(TextOf(Course("英语"), name), U("英语-A,B"));
    EXPECT_EQ(Runtime("英语", name, "pmName"), (QStringList{U("移除科目分型:A"), U("移除科目分型:B")}));
    // Each subdivision gets its own entry for a separate setting.
    EXPECT_EQ(Runtime("英语", QStringLiteral("LPE"), "pmLPE"),
              (QStringList{U("针对科目分型\"英语-A\"单独设置"), U("针对科目分型\"英语-B\"单独设置")}));

    ChoosePath("英语", name, {U("移除科目分型:A")});
    EXPECT_EQ(TextOf(Course("英语"), name), U("英语-B"));
    ChoosePath("英语", name, {U("移除科目分型:B")});
    EXPECT_EQ(TextOf(Course("英语"), name), U("英语")) << "the last one gone, the course is whole again";
    EXPECT_FALSE(Course("英语")->Subdivided());
}

TEST_F(CourseEditor, SubdivisionSettingsForTheWholeCourseOrOne)
{
    Open();
    TCourse *math = Course("数学");
    ASSERT_EQ(math->FCoursubs.size(), 2) << "the account's book divides 数学 by grade";
    // Setting subdivision 0 to the opposite of subdivision 1 makes them differ first; the
    // whole-course 主科 then sets both, so the text shows 主 only once.
    math->MNT_LPEChange(math->FCoursubs[0], !math->FCoursubs[1]->FLPE);
    ChoosePath("数学", QStringLiteral("LPE"), {U("主科")});
    EXPECT_EQ(TextOf(math, QStringLiteral("LPE")), U("主"));
    // Setting only 高二 to 副科 shows both values in subdivision order.
    ChoosePath("数学", QStringLiteral("LPE"), {U("针对科目分型\"数学-高二\"单独设置"), U("副科")});
    EXPECT_EQ(TextOf(math, QStringLiteral("LPE")), U("主,副"));

    ChoosePath("数学", QStringLiteral("GH2"), {U("针对科目分型\"数学-高一\"单独设置"), U("不排")});
    ChoosePath("数学", QStringLiteral("GH2"), {U("针对科目分型\"数学-高二\"单独设置"), U("安排")});
    // GH2 is shown per subdivision, × for 高一 and √ for 高二, and index 2 of the first subdivision's
    // array holds that right.
    EXPECT_EQ(TextOf(math, QStringLiteral("GH2")), U("×,√"));
    EXPECT_FALSE(math->FCoursubs[0]->FGH12Array_有权[2]);
    EXPECT_EQ(TextOf(math, QStringLiteral("GH1")), math->GetUOS_GH12有权(1)) << "the other right is untouched";

    ChoosePath("数学", QStringLiteral("Importance"), {U("高")});
    ChoosePath("数学", QStringLiteral("Importance"), {U("针对科目分型\"数学-高一\"单独设置"), U("低")});
    // The whole course is set to 高, then 高一 is set to 低, which gives "低,高".
    EXPECT_EQ(TextOf(math, QStringLiteral("Importance")), U("低,高"));

    ChoosePath("数学", QStringLiteral("理"), {U("无此特性")});
    // 无此特性 empties the text and sets the trait's kind to dgkZero.
    EXPECT_TRUE(TextOf(math, QStringLiteral("理")).isEmpty());
    EXPECT_EQ(math->FKexArray_DG[TKex::理].DGK, TDGKind::dgkZero);
}

TEST_F(CourseEditor, NewAndRenameMeetTheModelsNameRules)
{
    Open();
    const struct {
        const char *name;
        const char *refusal;
    } cases[] = {
        {"", "科目名称不得为空！"},
        {"语-文", "科目名称不得包含中英文及数字之外的非法字符！"},
        {"3D打印", "科目名称的开头不得为数字！"},
        {"一二三四五六七八九十壹", "科目名称须尽量简短！"},
        {"语文", "科目名称不得与其他科目重复！"},
        {"张三", "科目名称不得与教师或教师组重复！"},
        {"物理", ""},
    };
    // Each name goes through New in order, and only 物理 is accepted; 张三, a teacher, is refused
    // under the rule that also covers teachers.
    for (const auto &c : cases)
        EXPECT_EQ(EnterName(U(c.name), [this] { editor->btnNew->click(); }), U(c.refusal)) << c.name;
    EXPECT_EQ(Rows(QStringLiteral("Name_")).last(), U("物理"));
    EXPECT_EQ(Course("物理")->FTeacherGroup->Name(), U("物理")) << "made with its teacher group";

    EXPECT_EQ(EnterName(U("英语"), [this] { ChoosePath("数学", QStringLiteral("Name_"), {U("重命名")}); }),
              U("科目名称不得与其他科目重复！"));
    EXPECT_TRUE(EnterName(U("算术"), [this] { ChoosePath("数学", QStringLiteral("Name_"), {U("重命名")}); }).isEmpty());
    // The rename keeps the subdivision marks 高一 and 高二.
    EXPECT_EQ(TextOf(Course("算术"), QStringLiteral("Name_")), U("算术-高一,高二"));
}

TEST_F(CourseEditor, BarredCoursesFollowRenameAndDelete)
{
    Open();
    QStringList listed;
    // PickOne answers the course picker that "添加前斥科目" opens, and listed receives the names it
    // offered.
    PickOne(U("英语"), &listed);
    ChoosePath("数学", QStringLiteral("前节排斥科目s"), {U("添加前斥科目")});
    EXPECT_TRUE(listed.contains(U("数学"))) << "the course itself is offered";
    PickOne(U("语文"));
    ChoosePath("数学", QStringLiteral("前节排斥科目s"), {U("添加前斥科目")});
    EXPECT_EQ(TextOf(Course("数学"), QStringLiteral("前节排斥科目s")), U("英语,语文"));
    listed.clear();
    PickOne(U("语文"), &listed);
    ChoosePath("数学", QStringLiteral("前节排斥科目s"), {U("添加前斥科目")});
    EXPECT_FALSE(listed.contains(U("英语"))) << "a barred course is not offered again";
    EXPECT_EQ(Runtime("数学", QStringLiteral("前节排斥科目s"), "pm前斥科目"),
              (QStringList{U("移除\"英语\""), U("移除\"语文\"")}));

    // Renamed or deleted while a filter hides the row that names it.
    TypeFilter(QStringLiteral("YY"));
    // The filter leaves only 英语 shown, so 数学's row is hidden during the rename and the deletion.
    ASSERT_EQ(editor->ShownItems(), QList<TObject *>{Course("英语")});
    EnterName(U("外语"), [this] { ChoosePath("英语", QStringLiteral("Name_"), {U("重命名")}); });
    // 数学's barred list follows the rename even though its row was hidden.
    EXPECT_EQ(Course("数学")->GetUISOf前节排斥科目s(), U("外语,语文"));
    TypeFilter(QStringLiteral("WY"));
    editor->SetCurrent(Course("外语"));
    editor->btnDel->click();
    EXPECT_EQ(tab->told, QStringList{U("科 外语")});
    TypeFilter(QString());
    EXPECT_EQ(TextOf(Course("数学"), QStringLiteral("前节排斥科目s")), U("语文"));

    ChoosePath("数学", QStringLiteral("前节排斥科目s"), {U("移除\"语文\"")});
    EXPECT_TRUE(TextOf(Course("数学"), QStringLiteral("前节排斥科目s")).isEmpty());

    editor->SetCurrent(Course("语文"));
    editor->btnDel->click();
    EXPECT_EQ(messages.Last(), U("该科目已制定有相关教学计划，当前不可以删除！"));
    // 语文 has a plan, so it is refused and told still holds only 外语.
    EXPECT_EQ(tab->told.size(), 1);
}

TEST_F(CourseEditor, CapNeedsALimitBeforeItsLevel)
{
    Open();
    // Choosing a level before any limit is set is refused, and the cell stays empty.
    ChoosePath("英语", QStringLiteral("RG单时班数上限"), {U("同一时间上课班级数不超限(尽量)")});
    EXPECT_EQ(messages.Last(), U("请先设置上限！"));
    EXPECT_TRUE(TextOf(Course("英语"), QStringLiteral("RG单时班数上限")).isEmpty());
    // The number dialog opens at 1; the handler sets 3 and must be registered before "设置上限.."
    // opens it.
    onModal<TfmNumGet>([](TfmNumGet *d) {
        EXPECT_EQ(d->RzGroupBox1->title(), U("科目同时上课班数上限"));
        EXPECT_EQ(d->Value(), 1);
        d->edWord->setValue(3);
        d->BtnOk->click();
    });
    ChoosePath("英语", QStringLiteral("RG单时班数上限"), {U("设置上限..")});
    ChoosePath("英语", QStringLiteral("RG单时班数上限"), {U("!同一时间上课班级数不超限(必须，哪怕影响整体排课效果)")});
    const TRuleGate &cap = Course("英语")->FRG单时班数上限;
    EXPECT_EQ(cap.Level, EType::R);
    EXPECT_EQ(cap.NWantAsInteger(), 3);
    // The "!" entry sets level R, and the cell text then begins with "!".
    EXPECT_TRUE(TextOf(Course("英语"), QStringLiteral("RG单时班数上限")).startsWith(u'!'));
}

} // namespace
