// Building and tearing down the run-time state of a task: the order of the
// steps, what the entities hold in between, and that nothing else changes.

#include "runtime_fixture.h"

#include "core/notifier.h"
#include "model/entities/exclusions.h"

using namespace pk;
using namespace pktest;

namespace {

// A school with every kind of table the set-up merges: class and teacher
// groups with pre-set and not-scheduled values and exceptions, own tables,
// times without runs, a combined class and a main subject taught in step.
class RunTimeState : public RuntimeSchool {
protected:
    void SetUp() override
    {
        open();
        yuwen = mainCourse("语文");
        pe = TCourse::MNT_New(text("体育"));
        a1 = ban("A1", grade("高一"), xiao("东校"));
        a2 = ban("A2", grade("高一"), xiao("东校"));
        zhang = TTeacher::MNT_New(text("张"));
        wang = TTeacher::MNT_New(text("王"));
        field = TRes::MNT_New(text("操场"));
        elem(yuwen, {a1}, {zhang}, 5);
        elem(yuwen, {a2}, {zhang}, 5);
        elem(pe, {a1, a2}, {wang}, 2, nullptr, field);

        trial = TBanGroup::MNT_GKCustomNew(text("实验班"));
        trial->MNT_GKCustomAddMember(a1);
        trial->MNT_GKCustomAddMember(a2);
        trial->MNT_组设不排DHSet(0, 0, EType::R);
        trial->MNT_组设不排DH例外Add(0, 0, a1);
        trial->FRG组设预排表->WDHSet(0, 1, 1, pe, {wang});
        trial->FRG组设预排例外表->WDHAddObj(0, 1, 1, a2);
        trial->FRG指定时间不排节连组设[2]->CourseDHSet(pe, 1, 2, EType::R);
        core = TTeacherGroup::MNT_GKCustomNew(text("骨干"));
        core->MNT_GKCustomAddMember(zhang);
        core->MNT_GKCustomAddMember(wang);
        core->MNT_组设不排DHSet(2, 2, EType::Y);
        core->MNT_组设不排DH例外Add(2, 2, wang);
        a1->FRG个设预排表->WDHSet(0, 0, 1, yuwen, {zhang});
        a1->FRG指定时间不排节连个设[1]->CourseDHSet(yuwen, 0, 2, EType::Y);
        zhang->FRG个设预排表->WDHSet(1, 1, 1, yuwen, {a1});
        zhang->FRG单日课数上限.SetZidong();
        TTmx::MNT_New({zhang, wang})->MNT_DHSet(0, 0, EType::R);
    }

    TCourse *yuwen, *pe;
    TBan *a1, *a2;
    TTeacher *zhang, *wang;
    TRes *field;
    TBanGroup *trial;
    TTeacherGroup *core;
};

TEST_F(RunTimeState, BuildsAndTearsDownLeavingTheTaskAsItWas)
{
    const QJsonObject before = inst->SaveToJosn();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        inst->战阵开场();
        ASSERT_TRUE(inst->Thescened());
        for (TBan *b : inst->FBans) {
            EXPECT_TRUE(b->FRG预排表 && b->FRG不排表);
            for (int lll = 1; lll <= 3; ++lll)
                EXPECT_TRUE(b->FRG指定时间不排节连[lll]);
        }
        for (TTeacher *t : inst->FTeachers)
            EXPECT_TRUE(t->FRG预排表 && t->FRG不排表);
        for (TCoursub *s : inst->FCoursubs)
            EXPECT_TRUE(s->FRG不排表);
        for (TElem *e : inst->FElems)
            EXPECT_GT(e->FWeight, 0.0f);
        ASSERT_EQ(zhang->FTPGs.size(), 1);
        EXPECT_EQ(zhang->FRG单日课数上限.Level, EType::R);

        inst->战阵收场();
        EXPECT_FALSE(inst->Thescened());
        for (TBan *b : inst->FBans) {
            EXPECT_FALSE(b->FRG预排表 || b->FRG不排表 || b->FRG指定时间不排节连[2]);
            EXPECT_EQ(b->F课负QQPEnabled, 0.0f);
        }
        for (TTeacher *t : inst->FTeachers)
            EXPECT_FALSE(t->FRG预排表 || t->FRG不排表 || !t->FTPGs.isEmpty());
        for (TElem *e : inst->FElems)
            EXPECT_TRUE(e->FTPGs.isEmpty());
        EXPECT_EQ(jsonDiff(inst->SaveToJosn(), before), QStringList());
    }
    // The automatic cap stays automatic in the stored form.
    EXPECT_TRUE(zhang->FRG单日课数上限.zidong);
}

TEST_F(RunTimeState, BuildingTwiceOrTearingDownTwiceIsAFault)
{
    EXPECT_FAULT(inst->战阵收场(), "TInst.战阵收场");
    inst->战阵开场();
    EXPECT_FAULT(inst->战阵开场(), "TInst.战阵开场");
    EXPECT_TRUE(inst->Thescened());
    // Freed while built: the task tears its state down first (the sanitizer
    // build sees anything left behind).
}

TEST_F(RunTimeState, EmptyTaskBuildsAndTearsDown)
{
    inst.reset();
    open();
    inst->战阵开场();
    inst->战阵收场();
    EXPECT_FALSE(inst->Thescened());
}

TEST_F(RunTimeState, OnlyAValidTaskIsBuilt)
{
    TRes::MNT_New(text("机房"));
    RecordingNotifier recorder;
    ScopedNotifier scope(&recorder);
    TError2 err;
    EXPECT_FALSE(inst->Try战阵开场(err));
    EXPECT_FALSE(inst->Thescened());
    EXPECT_EQ(err.Text(), text("以下场地从未被使用!请检查修正！:\r\n机房"));
    EXPECT_TRUE(recorder.messages.empty()) << "the caller decides how to show it";

    TRes::MNT_Del(TRes::GetItem(text("机房")));
    EXPECT_TRUE(inst->Try战阵开场(err));
    EXPECT_TRUE(inst->Thescened());
    EXPECT_TRUE(inst->Try战阵开场(err)) << "already built";
    EXPECT_TRUE(err.IsEmpty());
}

TEST_F(RunTimeState, ClassTablesMergeTheGroupsButNotWhereTheyExceptTheClass)
{
    inst->战阵开场();
    // Not scheduled: the group's R at (0, 0) excepts A1.
    EXPECT_EQ(a1->FRG不排表->GetDH(0, 0), EType::G);
    EXPECT_EQ(a2->FRG不排表->GetDH(0, 0), EType::R);
    // Pre-set: A1's own value stays; the group's reaches A1 but not A2, which
    // it excepts.
    TCourse *course = nullptr;
    QList<TObject *> obj;
    ASSERT_TRUE(a1->FRG预排表->CheckWDH(0, 0, 1, course, obj));
    EXPECT_EQ(course, yuwen);
    ASSERT_TRUE(a1->FRG预排表->CheckWDH(0, 1, 1, course, obj));
    EXPECT_EQ(course, pe);
    EXPECT_EQ(obj, QList<TObject *>{wang});
    EXPECT_FALSE(a2->FRG预排表->CheckWDH(0, 1, 1, course, obj));
    // Times without runs: the own course level and the group's course level.
    EXPECT_EQ(a1->FRG指定时间不排节连[1]->CourseDHGet(yuwen, 0, 2), EType::Y);
    EXPECT_EQ(a2->FRG指定时间不排节连[1]->CourseDHGet(yuwen, 0, 2), EType::eNull);
    EXPECT_EQ(a2->FRG指定时间不排节连[2]->DHGetGYR(1, 2, pe), EType::R);
    EXPECT_EQ(a2->FRG指定时间不排节连[2]->DHGetGYR(1, 2, yuwen), EType::G);
    // Loads: the regular and the counted evening lessons of both courses.
    EXPECT_GT(a1->F课负QQPEnabled, 0.0f);
}

TEST_F(RunTimeState, TeacherTablesMergeTheGroups)
{
    // A second group pre-sets another course with the same classes at the
    // same time, and names Y where the first excepts the teacher.
    TTeacherGroup *other = TTeacherGroup::MNT_GKCustomNew(text("其他"));
    other->MNT_GKCustomAddMember(zhang);
    core->FRG组设预排表->WDHSet(0, 3, 0, yuwen, {a1, a2});
    other->FRG组设预排表->WDHSet(0, 3, 0, pe, {a2, a1});
    other->MNT_组设不排DHSet(2, 2, EType::R);
    inst->战阵开场();

    TCourse *course = nullptr;
    QList<TObject *> obj;
    ASSERT_TRUE(zhang->FRG预排表->CheckWDH(0, 3, 0, course, obj));
    EXPECT_EQ(course, nullptr) << "two different courses leave none";
    EXPECT_EQ(obj, (QList<TObject *>{a1, a2})) << "the same classes stay";
    ASSERT_TRUE(zhang->FRG预排表->CheckWDH(1, 1, 1, course, obj));
    EXPECT_EQ(course, yuwen) << "the teacher's own value";

    EXPECT_EQ(zhang->FRG不排表->GetDH(2, 2), EType::R);
    // 王 is excepted by 骨干 and not in 其他.
    EXPECT_EQ(wang->FRG不排表->GetDH(2, 2), EType::G);
    EXPECT_EQ(zhang->Calc不排组个叠加(2, 2), EType::R);
}

TEST_F(RunTimeState, SubdivisionIgnoresTheCourseWideLevelWhereItIsExcepted)
{
    inst.reset();
    open();
    TCourse *math = TCourse::MNT_New(text("数学")); // 数学-高一, 数学-高二
    TCoursub *first = math->FExts_Coursub.value(text("高一"));
    TCoursub *second = math->FExts_Coursub.value(text("高二"));
    ASSERT_TRUE(first && second);
    math->MNT_统设不排DHSet(1, 1, EType::R);
    math->MNT_统设不排DH例外Add(1, 1, first);
    second->MNT_分设不排DHSet(3, 0, EType::Y);
    inst->战阵开场();
    EXPECT_EQ(first->FRG不排表->GetDH(1, 1), EType::G);
    EXPECT_EQ(second->FRG不排表->GetDH(1, 1), EType::R);
    EXPECT_EQ(second->FRG不排表->GetDH(3, 0), EType::Y);
}

} // namespace
