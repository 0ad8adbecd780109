// An editing session through the editors leaves the same task as the same
// changes made in code, and the task saved and read back is the same again.
#include "editors/school/ban_editor.h"
#include "editors/school/course_editor.h"
#include "editors/school/group_kinds.h"
#include "editors/school/res_editor.h"
#include "editors/school/teacher_editor.h"

#include "school_fixture.h"

#include <QTreeWidget>

using namespace pk;
using namespace pk::testing;

namespace {

class EditingSession : public SchoolEditorTest {
protected:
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
        onModal<TfmNumGet>([value](TfmNumGet *d) {
            d->edWord->setValue(value);
            d->BtnOk->click();
        });
        ChooseOn(item, field, "设置上限..");
    }

    // The session, as the user makes it in the windows.
    void EditInTheWindows()
    {
        OpenEditor(std::make_unique<TTeacherKind>());
        EnterName(U("钱七"), [this] { editor->btnNew->click(); });
        Rename(Teacher("王五"), "王武");
        ChooseOn(Teacher("李四"), QStringLiteral("Importance"), "高");
        ChooseOn(Teacher("张三"), QStringLiteral("RG单日课数上限"), "!不超过6节(必须,哪怕影响整体排课效果)");
        ChooseOn(Teacher("钱七"), QStringLiteral("RG一天半天不多校"), "不排同一天(尽量)");
        editor->SetCurrent(Teacher("赵六"));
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
        editor.reset();

        TGroupEditor groups(nullptr, TeacherGroupKind());
        groups.show();
        onModal<TStringForm>([](TStringForm *d) {
            d->Edit1->setText(U("教研组"));
            d->btn_ok->click();
        });
        groups.btnNew->click();
        onModal<TFMCBTRSelects>([](TFMCBTRSelects *d) {
            for (int i = 0; i < d->lv->count(); ++i)
                if (d->lv->item(i)->text() == U("赵六") || d->lv->item(i)->text() == U("李四"))
                    d->lv->item(i)->setCheckState(Qt::Checked);
            d->btnOK->click();
        });
        groups.btnMembers->click();
    }

    // The same changes in code.
    void EditInCode()
    {
        TTeacher::MNT_New(U("钱七"));
        Teacher("王五")->MNT_ReName(U("王武"));
        Teacher("李四")->MNT_ImportanceChange(DGType::Create(TDGKind::dgk高));
        Teacher("张三")->FRG单日课数上限.SetYRNWant(EType::R, u' ', 6);
        Teacher("钱七")->FRG一天半天不多校.SetYR(EType::Y, u'日');
        Teacher("赵六")->MNT_MoveForward();
        Res("礼堂")->MNT_资源容量上限Set(30);
        TRes::MNT_New(U("操场"));
        Course("英语")->MNT_SolidSubNew(QStringLiteral("A"));
        Course("数学")->MNT_前节排斥科目Add(Course("语文"));
        Course("数学")->MNT_单时班数上限Set(3);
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

TEST_F(EditingSession, LeavesTheTaskThatTheSameChangesInCodeMake)
{
    EditInTheWindows();
    EXPECT_EQ(tab->told, QStringList{U("班 三班")});
    const QJsonObject edited = Inst().SaveToJosn();
    EXPECT_EQ(pktest::entityFaults(Inst()), QStringList());

    Build();
    EditInCode();
    const QJsonObject coded = Inst().SaveToJosn();
    EXPECT_EQ(pktest::jsonDiff(edited, coded), QStringList());

    // Saved and read back, the task saves the same again.
    Build();
    std::unique_ptr<TInst> back = TInst::CreateFromJosn(edited);
    EXPECT_EQ(pktest::entityFaults(*back), QStringList());
    EXPECT_EQ(pktest::jsonDiff(back->SaveToJosn(), edited), QStringList());
    back.reset();
    setCurrentTask(&Inst());
}

} // namespace
