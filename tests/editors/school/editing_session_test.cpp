// An editing session through the editors leaves the same task as the same
// changes made in code: the same saved form, and the same verdict of the
// validation before scheduling; the task saved and read back is the same
// again and gets that verdict too.
#include "editors/plan/plan_editor.h"
#include "editors/school/ban_editor.h"
#include "editors/school/course_editor.h"
#include "editors/school/group_kinds.h"
#include "editors/school/res_editor.h"
#include "editors/school/teacher_editor.h"

#include "school_fixture.h"
#include "../../model/lessons/lesson_oracle.h"

#include <QTreeWidget>

#include <functional>

using namespace pk;
using namespace pk::testing;

namespace {

class EditingSession : public SchoolEditorTest {
protected:
    // Makes the item current and then picks the caption from the menu of its cell.
    void ChooseOn(TObject *item, const QString &field, const char *caption)
    {
        editor->SetCurrent(item);
        Choose(ClickCellOf(item, field), U(caption));
    }
    void Rename(TObject *item, const char *name)
    {
        EnterName(U(name), [this, item] { ChooseOn(item, QStringLiteral("Name"), "重命名"); });
    }
    void Limit(TObject *item, const QString &field, int value)
    {
        // The handler is registered before the "设置上限.." entry opens the number dialog.
        onModal<TfmNumGet>([value](TfmNumGet *d) {
            d->edWord->setValue(value);
            d->BtnOk->click();
        });
        ChooseOn(item, field, "设置上限..");
    }

    // The session, as the user makes it in the windows.
    void EditInTheWindows()
    {
        // Each OpenEditor replaces the previous editor; the steps follow EditInCode one for one.
        OpenEditor(std::make_unique<TTeacherKind>());
        EnterName(U("钱七"), [this] { editor->btnNew->click(); });
        Rename(Teacher("王五"), "王武");
        ChooseOn(Teacher("李四"), QStringLiteral("Importance"), "高");
        ChooseOn(Teacher("张三"), QStringLiteral("RG单日课数上限"), "!不超过6节(必须,哪怕影响整体排课效果)");
        ChooseOn(Teacher("钱七"), QStringLiteral("RG一天半天不多校"), "不排同一天(尽量)");
        editor->SetCurrent(Teacher("赵六"));
        // btnUp on 赵六 corresponds to MNT_MoveForward in EditInCode.
        editor->btnUp->click();

        OpenEditor(std::make_unique<TResKind>());
        Limit(Res("礼堂"), QStringLiteral("RG容量上限"), 30);
        EnterName(U("操场"), [this] { editor->btnNew->click(); });

        OpenEditor(std::make_unique<TCourseKind>());
        EnterName(U("A"), [this] { ChooseOn(Course("英语"), QStringLiteral("Name_"), "添加分型课程"); });
        PickOne(U("语文"));
        ChooseOn(Course("数学"), QStringLiteral("前节排斥科目s"), "添加前斥科目");
        Limit(Course("数学"), QStringLiteral("RG单时班数上限"), 3);
        ChooseOn(Course("英语"), QStringLiteral("LPE"), "主科");

        OpenEditor(std::make_unique<TBanKind>());
        ChooseOn(Ban("二班"), QStringLiteral("Grade"), "高二");
        PickOne(U("李四"));
        ChooseOn(Ban("一班"), QStringLiteral("Zhuren"), "设置..");
        editor->SetCurrent(Ban("三班"));
        editor->btnDel->click();
        // The class editor is released before the group editor opens on its own.
        editor.reset();

        TGroupEditor groups(nullptr, TeacherGroupKind());
        groups.show();
        // Two handlers are registered in order: the name prompt for New, then the member checklist
        // for Members, each before the button that opens it.
        onModal<TStringForm>([](TStringForm *d) {
            d->Edit1->setText(U("教研组"));
            d->btn_ok->click();
        });
        groups.btnNew->click();
        onModal<TFMCBTRSelects>([](TFMCBTRSelects *d) {
            // 赵六 and 李四 are checked by caption, the same two members EditInCode adds.
            for (int i = 0; i < d->lv->count(); ++i)
                if (d->lv->item(i)->text() == U("赵六") || d->lv->item(i)->text() == U("李四"))
                    d->lv->item(i)->setCheckState(Qt::Checked);
            d->btnOK->click();
        });
        groups.btnMembers->click();
    }

    // A plan row's cell menu in the teaching-plan editor.
    QMenu *PlanCell(TFMBanCourses &plan, const char *course, const char *field)
    {
        // The row is the course's index in RowCourses; a course with no row gives -1 and so an
        // invalid index.
        const int row = int(plan.RowCourses().indexOf(Course(course)));
        const QModelIndex i = plan.gd->model()->index(row, plan.ColumnOf(U(field)));
        plan.gd->setCurrentIndex(i);
        // The click lands at the centre of the cell, and the popup that opens is returned.
        QTest::mouseClick(plan.gd->viewport(), Qt::LeftButton, {}, plan.gd->visualRect(i).center());
        return qobject_cast<QMenu *>(QApplication::activePopupWidget());
    }
    // Gives the shown class the course with a weekly count and a teacher.
    void PlanCourse(TFMBanCourses &plan, const char *course, int regular, const char *teacher)
    {
        // Adds the course's row, sets its regular weekly count, and adds the teacher chosen in the
        // picker.
        Choose(plan.pmNew, U(course));
        Choose(PlanCell(plan, course, "一周节数正"), QString::number(regular));
        PickOne(U(teacher));
        Choose(PlanCell(plan, course, "Teachers"), U("添加教师"));
    }

    // Every class and teacher with a plan, every room used, through the
    // editors.
    void ReadyInTheWindows()
    {
        OpenEditor(std::make_unique<TTeacherKind>());
        editor->SetCurrent(Teacher("赵六"));
        editor->btnDel->click();
        OpenEditor(std::make_unique<TResKind>());
        editor->SetCurrent(Res("礼堂"));
        editor->btnDel->click();
        OpenEditor(std::make_unique<TCourseKind>());
        editor->SetCurrent(Course("数学"));
        editor->btnDel->click();
        editor.reset();

        TFMBanCourses plan(nullptr, 0);
        plan.show();
        PlanCourse(plan, "英语", 3, "王五");
        // btnRight moves to the next class, so the four rows go to 一班, 二班 and twice to 三班, as in
        // ReadyInCode.
        plan.btnRight->click();
        PlanCourse(plan, "语文", 4, "李四");
        plan.btnRight->click();
        PlanCourse(plan, "语文", 4, "李四");
        PlanCourse(plan, "英语", 3, "王五");
    }
    void ReadyInCode()
    {
        TTeacher::MNT_Del(Teacher("赵六"));
        TRes::MNT_Del(Res("礼堂"));
        TCourse::MNT_Del(Course("数学"));
        const struct {
            const char *ban, *course;
            int regular;
            const char *teacher;
        } plan[] = {{"一班", "英语", 3, "王五"}, {"二班", "语文", 4, "李四"}, {"三班", "语文", 4, "李四"},
                    {"三班", "英语", 3, "王五"}};
        for (const auto &p : plan) {
            // Each plan row becomes a single-class element on the course's first subdivision, with
            // the weekly count and the teacher.
            TElem *e = TElem::MNT_单班课New(Ban(p.ban), Course(p.course), Course(p.course)->FCoursubs.first());
            e->MNT_一周课数Change(QType::正, TWTASInt::Create(1, {p.regular}));
            e->MNT_教师Add(Teacher(p.teacher));
        }
    }

    // The same changes in code.
    void EditInCode()
    {
        TTeacher::MNT_New(U("钱七"));
        Teacher("王五")->MNT_ReName(U("王武"));
        Teacher("李四")->MNT_ImportanceChange(DGType::Create(TDGKind::dgk高));
        // Corresponds to the "!不超过6节" entry chosen for 张三 in EditInTheWindows.
        Teacher("张三")->FRG单日课数上限.SetYRNWant(EType::R, u' ', 6);
        // Corresponds to the entry chosen for 钱七 in EditInTheWindows.
        Teacher("钱七")->FRG一天半天不多校.SetYR(EType::Y, u'日');
        Teacher("赵六")->MNT_MoveForward();
        Res("礼堂")->MNT_资源容量上限Set(30);
        TRes::MNT_New(U("操场"));
        Course("英语")->MNT_SolidSubNew(QStringLiteral("A"));
        Course("数学")->MNT_前节排斥科目Add(Course("语文"));
        Course("数学")->MNT_单时班数上限Set(3);
        // Sets LPE on every subdivision that lacks it, as the whole-course 主科 entry does.
        for (TCoursub *sub : Course("英语")->FCoursubs)
            if (!sub->FLPE)
                Course("英语")->MNT_LPEChange(sub, true);
        Ban("二班")->MNT_年级Change(TGrade::GetItem(U("高二")));
        Ban("一班")->MNT_ZhurenChange(Teacher("李四"));
        TBan::MNT_Del(Ban("三班"));
        TTeacherGroup *group = TTeacherGroup::MNT_GKCustomNew(U("教研组"));
        group->MNT_GKCustomAddMember(Teacher("李四"));
        group->MNT_GKCustomAddMember(Teacher("赵六"));
    }
};

// What the validation before scheduling says of a task: "passes", or the
// failed check's keynote and offending items.
QString Verdict(const TInst &inst)
{
    TError2 err;
    // On failure, the keynote and the comma-joined offending items are separated by a space, the
    // form the expected verdicts use.
    return inst.CheckBefore战阵开场(err) ? QStringLiteral("passes") : err.Keynote + u' ' + err.Details.join(u',');
}

TEST_F(EditingSession, LeavesTheTaskThatTheSameChangesInCodeMake)
{
    // The deletions ReadyInTheWindows reports to the task's page, in the order they are made.
    const QStringList ready{U("师 赵六"), U("资 礼堂"), U("科 数学")};
    const struct {
        const char *what;
        std::function<void()> inTheWindows, inCode;
        const char *verdict;
        QStringList told; // what the task's page heard of before deletions
    } sessions[] = {
        {"teachers, rooms, courses, classes and a group", [this] { EditInTheWindows(); }, [this] { EditInCode(); },
         "以下科目尚未正确设置教学计划!请检查修正！ 数学-高一,数学-高二,英语-A", {U("班 三班")}},
        {"a school made ready", [this] { ReadyInTheWindows(); }, [this] { ReadyInCode(); }, "passes", ready},
        {"a new class without a campus",
         [this] {
             ReadyInTheWindows();
             OpenEditor(std::make_unique<TBanKind>());
             EnterName(U("四班"), [this] { editor->btnNew->click(); });
             ChooseOn(Ban("四班"), QStringLiteral("Grade"), "高二");
             editor.reset();
         },
         [this] {
             ReadyInCode();
             TBan::MNT_New(U("四班"))->MNT_年级Change(TGrade::GetItem(U("高二")));
         },
         "以下班级尚未正确设置所属校区!请检查修正！ 四班", ready},
    };
    // Each session builds a fresh task, edits it in the windows, then saves and judges it; it then
    // rebuilds, makes the same changes in code, and compares the saved form and the verdict.
    for (const auto &s : sessions) {
        Build();
        s.inTheWindows();
        // The editor is released before told is read and the task is saved.
        editor.reset();
        EXPECT_EQ(tab->told, s.told) << s.what;
        const QJsonObject edited = Inst().SaveToJosn();
        const QString verdict = Verdict(Inst());
        EXPECT_EQ(verdict.toStdString(), s.verdict) << s.what;
        EXPECT_EQ(pktest::allFaults(Inst()), QStringList()) << s.what;

        Build();
        s.inCode();
        EXPECT_EQ(pktest::jsonDiff(edited, Inst().SaveToJosn()), QStringList()) << s.what;
        EXPECT_EQ(Verdict(Inst()), verdict) << s.what;

        // Saved and read back, the task saves the same again and is judged the same.
        std::unique_ptr<TInst> back = TInst::CreateFromJosn(edited);
        EXPECT_EQ(back->FReadNotes, QStringList()) << s.what;
        EXPECT_EQ(pktest::allFaults(*back), QStringList()) << s.what;
        EXPECT_EQ(pktest::jsonDiff(back->SaveToJosn(), edited), QStringList()) << s.what;
        EXPECT_EQ(Verdict(*back), verdict) << s.what;
        back.reset();
        // The fixture's task is made current again before the next session's Build.
        setCurrentTask(&Inst());
    }
}

} // namespace
