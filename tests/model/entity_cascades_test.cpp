/*
 * Checks that each edit to the school model carries through to every record that depends on it.
 * The edits covered are renames, grade and campus moves, custom group membership, deleting
 * elements and entities, exclusion groups, course pairs and combinations. The Cascades fixture
 * builds one school in SetUp, so every test starts from the same web of links. Each test makes a
 * change, checks a few records by hand, then calls expectConsistent with a label for that stage.
 * TheOracleSeesEachKindOfSlip tests the fault check itself by breaking derived records directly
 * and expecting entityFaults to report each one.
 */
#include "school_fixture.h"

using namespace pk;
using namespace pktest;

namespace {

// Decodes the literal as UTF-8, so the Chinese names in these tests become the same QString
// whatever the source's narrow-string encoding.
QString text(const char *utf8) { return QString::fromUtf8(utf8); }

// The school the cascades run on: every kind of link an entity can have.
class Cascades : public School {
protected:
    // Order matters here: courses, classes and teachers exist before the elements that join them,
    // and a group's members are added before any exception names them.
    void SetUp() override
    {
        open();
        yuwen = TCourse::MNT_New(text("语文"));
        math = TCourse::MNT_New(text("数学")); // 数学-高一, 数学-高二
        pe = TCourse::MNT_New(text("体育"));
        a1 = ban("A1", grade("高一"), xiao("东校"));
        a2 = ban("A2", grade("高一"), xiao("西校"));
        b1 = ban("B1", grade("高二"), xiao("东校"));
        zhang = TTeacher::MNT_New(text("张"));
        li = TTeacher::MNT_New(text("李"));
        wang = TTeacher::MNT_New(text("王"));
        field = TRes::MNT_New(text("操场"));
        eYuwenA1 = elem(yuwen, {a1}, {zhang}, 5);
        eYuwenA2 = elem(yuwen, {a2}, {zhang}, 5);
        // eMathA is one element spanning A1 and A2, taught by 李 under math's 高一 subdivision;
        // eMathB gives him 高二 as well.
        eMathA = elem(math, {a1, a2}, {li}, 6, math->FExts_Coursub.value(text("高一")));
        eMathB = elem(math, {b1}, {li}, 6, math->FExts_Coursub.value(text("高二")));
        // Only 体育 uses the room, and it passes no subdivision.
        ePeB = elem(pe, {b1}, {wang}, 2, nullptr, field);
        a1->MNT_ZhurenChange(zhang);

        trial = TBanGroup::MNT_GKCustomNew(text("实验班"));
        trial->MNT_GKCustomAddMember(a1);
        trial->MNT_GKCustomAddMember(b1);
        // A1 is already a member of the group, so this exception is valid; an exception for a
        // non-member is one of the slips the oracle must catch.
        trial->MNT_组设不排DH例外Add(0, 0, a1);
        trial->FRG组设预排例外表->WDHAddObj(0, 1, 1, b1);
        // 体育 is valid in this table because B1, a member, takes it; CustomGroupMembersComeAndGo
        // expects the setting to vanish once B1 leaves.
        trial->FRG指定时间不排节连组设[2]->CourseDHSet(pe, 1, 1, EType::R);
        core = TTeacherGroup::MNT_GKCustomNew(text("骨干"));
        core->MNT_GKCustomAddMember(zhang);
        core->MNT_GKCustomAddMember(wang);
        core->MNT_组设不排DH例外Add(1, 1, wang);
        // 李 belongs to 高一's teacher group only through eMathA, so grade changes can remove this
        // exception.
        grade("高一")->FTeacherGroup->MNT_组设不排DH例外Add(2, 2, li);
        // This pre-set value names A2, so deleting A2 must clear it.
        grade("高一")->FTeacherGroup->FRG组设预排表->WDHSet(0, 3, 0, yuwen, {a2});
        xiao("东校")->FBanGroup->MNT_组设不排DH例外Add(3, 3, b1);

        a1->FRG个设预排表->WDHSet(0, 0, 1, yuwen, {zhang});
        a1->FRG指定时间不排节连个设[1]->CourseDHSet(yuwen, 0, 2, EType::Y);
        zhang->FRG个设预排表->WDHSet(1, 1, 1, yuwen, {a1});
        inst->FBanGroupGKAll->FRG组设预排表->WDHSet(0, 4, 0, pe, {wang});
        TTmx::MNT_New({zhang, li})->MNT_DHSet(0, 0, EType::R);
        // Stored with 语文 first: FindItem(语文, 体育) succeeds and the reverse order does not.
        pe->MNT_前节排斥科目Add(yuwen);
        TCmx *cmx = nullptr;
        // The last argument is the combination kind: B1's kind-3 combination is filed in FCmx3s
        // and A1's kind-1 one in FCmx1s.
        b1->MNT_CourseCmxAdd(pe, math, cmx, EType::R, 3);
        a1->MNT_CourseCmxAdd(math, yuwen, cmx, EType::Y, 1);
    }

    // Raw pointers into the model; after a test deletes an entity, its pointer must not be used
    // again in that test.
    TCourse *yuwen, *math, *pe;
    TBan *a1, *a2, *b1;
    TTeacher *zhang, *li, *wang;
    TRes *field;
    TElem *eYuwenA1, *eYuwenA2, *eMathA, *eMathB, *ePeB;
    TBanGroup *trial;
    TTeacherGroup *core;
};

} // namespace

TEST_F(Cascades, TheSchoolAsBuiltIsConsistent)
{
    expectConsistent("built");
    // A few of the tallies the oracle recomputes, spelled out.
    EXPECT_EQ(li->FGrades_About.keys(), (QList<TGrade *>{grade("高一"), grade("高二")}));
    // Both math elements touch 东校, since A1 and B1 are there while A2 is at 西校.
    EXPECT_EQ(li->FXiaos_About.value(xiao("东校"))->FElems, (QList<TElem *>{eMathA, eMathB}));
    EXPECT_EQ(li->FCoursubs_About.size(), 2);
    EXPECT_TRUE(li->CheckIs主科教师());
    // A1 and B1, both members, each take math, so the group counts it twice.
    EXPECT_EQ(trial->FCourses.value(math), 2);
    EXPECT_TRUE(zhang->FTeacherGroups.contains(inst->FTeacherGroupGKZhuren));
    EXPECT_EQ(b1->FCmx3s.size(), 1);
    // A1's only kind-1 combination is the one recorded under math's entry for 语文.
    EXPECT_EQ(a1->FCourses_About.value(math)->mxCourses.value(yuwen), a1->FCmx1s.first());
}

TEST_F(Cascades, TheOracleSeesEachKindOfSlip)
{
    // Each slip is made and undone in turn; the oracle must name it.
    struct Slip {
        const char *what;
        std::function<void()> make, undo;
    };
    TGrade *g1 = grade("高一");
    TElem *spare = nullptr;
    // Each slip changes one derived record without the MNT_ routines, and its undo restores that
    // record exactly. A missing undo would leave the fault in place for every later slip and fail
    // the final check.
    const Slip slips[] = {
        {"a grade forgets a teacher", [&] { g1->FTeachers.removeOne(li); }, [&] { g1->FTeachers.append(li); }},
        {"a main subject dropped", [&] { li->FCoursubsLPE.removeLast(); },
         [&] { li->FCoursubsLPE.append(math->FCoursubs.last()); }},
        {"a class leaves a group's list only", [&] { a1->FBanGroups.removeOne(trial); },
         [&] { a1->FBanGroups.append(trial); }},
        {"a name left under an old key", [&] { inst->FNames_Ban.insert(text("旧名"), a1); },
         [&] { inst->FNames_Ban.remove(text("旧名")); }},
        {"a course count off by one", [&] { trial->CountCourse(math); }, [&] { trial->UncountCourse(math); }},
        {"an exception for a non-member", [&] { core->FRG组设不排例外表->DHAddObj(4, 0, li); },
         [&] { core->FRG组设不排例外表->DHRemoveObj(4, 0, li); }},
        {"a lesson count not kept", [&] { li->F课节数当作 += 1; }, [&] { li->F课节数当作 -= 1; }},
        {"an element without its class record",
         [&] {
             // The element is kept so the undo can rebuild A1's record for 语文 around it.
             spare = eYuwenA1;
             a1->FCourses_About.remove(yuwen);
         },
         [&] { a1->FCourses_About.insert(yuwen, std::make_unique<TBan::TCourseAbout>(spare), "test"); }},
    };
    for (const Slip &s : slips) {
        s.make();
        EXPECT_FALSE(entityFaults(*inst).isEmpty()) << s.what;
        s.undo();
    }
    // With every slip undone, the model must again have no faults.
    EXPECT_EQ(entityFaults(*inst), QStringList());
}

TEST_F(Cascades, Renames)
{
    TError2 err;
    // The check must accept the new name before MNT_ReName is called.
    ASSERT_TRUE(math->MNTCheckBefore_Rename(text("数理"), err));
    math->MNT_ReName(text("数理"));
    // Subdivision teacher groups are named from the course, so both grade groups move to their new
    // keys.
    EXPECT_NE(inst->FNames_TeacherGroup.value(text("数理-高一")), nullptr);
    EXPECT_EQ(inst->FNames_TeacherGroup.value(text("数学-高一")), nullptr);
    EXPECT_EQ(eMathA->GetCoursubTitle(), text("数理-高一"));
    expectConsistent("course renamed");

    zhang->MNT_ReName(text("章"));
    expectConsistent("teacher renamed");
    a2->MNT_ReName(text("A3"));
    expectConsistent("class renamed");
    field->MNT_Rename(text("体育馆"));
    expectConsistent("room renamed");
    // An element saves its classes as names joined by commas, so A2's new name shows up in the
    // saved element.
    EXPECT_EQ(eMathA->SaveToJosn().value(text("Bans")).toString(), text("A1,A3"));
}

TEST_F(Cascades, GradeAndCampusChanges)
{
    // B1 joins 高一: 李's 高二 tally empties and goes with its group, 王 is
    // now a 高一 teacher.
    b1->MNT_年级Change(grade("高一"));
    // B1's move leaves eMathB in 高一, so 李 has no 高二 element left.
    EXPECT_FALSE(li->FGrades_About.contains(grade("高二")));
    // 王 teaches only ePeB in B1, so he is now a 高一 teacher.
    EXPECT_TRUE(wang->FGrades_About.contains(grade("高一")));
    EXPECT_FALSE(li->FTeacherGroups.contains(grade("高二")->FTeacherGroup));
    expectConsistent("B1 to 高一");
    // Leaving 高一 for no grade takes 李 out of 高一's exception table too.
    a1->MNT_年级Change(nullptr);
    a2->MNT_年级Change(nullptr);
    b1->MNT_年级Change(nullptr);
    EXPECT_FALSE(li->FTeacherGroups.contains(grade("高一")->FTeacherGroup));
    // This table held only the exception for 李 set up in SetUp.
    EXPECT_TRUE(grade("高一")->FTeacherGroup->FRG组设不排例外表->CheckedDHItems().isEmpty());
    expectConsistent("no grades");
    // Only B1 and A1 get grades back; A2 stays without one for the rest of the test.
    b1->MNT_年级Change(grade("高二"));
    a1->MNT_年级Change(grade("高一"));
    expectConsistent("grades back");
    // B1 leaves 东校: its exception in the campus group goes with it.
    b1->MNT_校区Change(xiao("西校"));
    EXPECT_TRUE(xiao("东校")->FBanGroup->FRG组设不排例外表->CheckedDHItems().isEmpty());
    // B1 was 王's only class, so his campus tally holds just 西校.
    EXPECT_EQ(wang->FXiaos_About.keys(), QList<TXiao *>{xiao("西校")});
    expectConsistent("B1 to 西校");
    a2->MNT_校区Change(xiao("东校"));
    expectConsistent("A2 to 东校");
}

TEST_F(Cascades, CustomGroupMembersComeAndGo)
{
    trial->MNT_GKCustomRemoveMember(a1);
    // A1's exception at (0, 0) was the only entry in the table.
    EXPECT_TRUE(trial->FRG组设不排例外表->CheckedDHItems().isEmpty());
    // B1 has no 语文 element, so without A1 the group's count for 语文 falls to 0.
    EXPECT_EQ(trial->FCourses.value(yuwen, 0), 0);
    expectConsistent("A1 left the custom group");
    trial->MNT_GKCustomRemoveMember(b1);
    // The last class taking 体育 gone, its no-consecutive levels go too.
    EXPECT_FALSE(trial->FRG指定时间不排节连组设[2]->CheckNotEmpty());
    // The pre-set exception named B1, the last member.
    EXPECT_TRUE(trial->FRG组设预排例外表->CheckedWDHItems().isEmpty());
    expectConsistent("custom group empty");
    core->MNT_GKCustomRemoveMember(wang);
    EXPECT_TRUE(core->FRG组设不排例外表->CheckedDHItems().isEmpty());
    expectConsistent("王 left 骨干");
    TTeacherGroup::MNT_GKCustomDel(core);
    TBanGroup::MNT_GKCustomDel(trial);
    expectConsistent("custom groups deleted");
    // Only custom groups can be deleted this way; the all-classes group is refused with a fault
    // naming the routine.
    EXPECT_FAULT(TBanGroup::MNT_GKCustomDel(inst->FBanGroupGKAll), "TBanGroup.MNT_GKCustomDel");
}

TEST_F(Cascades, ElementsLeaveTheirTalliesAndCombinations)
{
    // Elements are removed with a plain delete, and the cascade runs from that delete.
    delete ePeB;
    // 体育 left B1's plan with its combination and 王 with his tallies.
    EXPECT_TRUE(b1->FCmx3s.isEmpty());
    EXPECT_TRUE(wang->FCourses_About.isEmpty());
    EXPECT_FALSE(wang->FTeacherGroups.contains(pe->FTeacherGroup));
    expectConsistent("体育 element gone");
    delete eMathA;
    // A1's kind-1 combination pairs math with 语文; dropping A1's math element removes it.
    EXPECT_TRUE(a1->FCmx1s.isEmpty());
    expectConsistent("combined element gone");
}

TEST_F(Cascades, Deletions)
{
    // 体育: its pair, its pre-set cells of the all-classes group, the custom
    // group's levels and its groups go with it.
    delete ePeB;
    TCourse::MNT_Del(pe);
    // The 语文–体育 pair was the only pair in the task.
    EXPECT_TRUE(inst->F前后节互斥科目对s.isEmpty());
    EXPECT_TRUE(yuwen->F后节排斥科目s.isEmpty());
    EXPECT_EQ(inst->FNames_TeacherGroup.value(text("体育")), nullptr);
    expectConsistent("体育 deleted");

    // 王: the custom group, its exceptions and the all-classes group's
    // pre-set value naming him.
    TTeacher::MNT_Del(wang);
    EXPECT_EQ(core->FCustomMembers, QList<TTeacher *>{zhang});
    // With 体育 and 王 both gone, nothing is left in the cell set in SetUp.
    EXPECT_TRUE(inst->FBanGroupGKAll->FRG组设预排表->CheckedWDHItems().isEmpty());
    expectConsistent("王 deleted");

    // 张 heads A1 and teaches: his elements go first, then the head-teacher
    // link is cleared by the deletion itself.
    delete eYuwenA1;
    delete eYuwenA2;
    TTeacher::MNT_Del(zhang);
    EXPECT_EQ(a1->FZhuren, nullptr);
    EXPECT_TRUE(inst->FZhurens.isEmpty());
    TCourse *course = nullptr;
    QList<TObject *> objs;
    // The cell keeps its course; only 张 is removed from its teacher list.
    EXPECT_TRUE(a1->FRG个设预排表->CheckWDH(0, 0, 1, course, objs));
    EXPECT_EQ(course, yuwen);
    EXPECT_TRUE(objs.isEmpty());
    expectConsistent("张 deleted");

    // A2: named in 高一's teacher-group pre-set value; its combined element
    // goes first.
    delete eMathA;
    TBan::MNT_Del(a2);
    // The cell stays but its class list, which named only A2, is now empty.
    EXPECT_TRUE(grade("高一")->FTeacherGroup->FRG组设预排表->CheckWDH(0, 3, 0, course, objs));
    EXPECT_TRUE(objs.isEmpty());
    expectConsistent("A2 deleted");
    TBan::MNT_Del(a1);
    // A1 is removed from the custom group, leaving B1 as the only member.
    EXPECT_EQ(trial->FCustomMembers, QList<TBan *>{b1});
    expectConsistent("A1 deleted");

    TRes::MNT_Del(field);
    expectConsistent("room deleted");
    TTmx::MNT_Del(inst->FTmxs.first());
    expectConsistent("exclusion group deleted");
}

TEST_F(Cascades, ExclusionGroupsAndPairs)
{
    TTmx *tmx = inst->FTmxs.first();
    // The caption joins the member teachers' names with commas, in the order they were added.
    EXPECT_EQ(tmx->Caption(), text("张,李"));
    // The cell (0, 0) was already set to R in SetUp; setting it again is refused.
    EXPECT_FAULT(tmx->MNT_DHSet(0, 0, EType::R), "TTmx.MNT_DHSet");
    tmx->MNT_TeacherAdd(wang);
    tmx->MNT_TeacherRemove(zhang);
    EXPECT_TRUE(zhang->FTmxs.isEmpty());
    expectConsistent("exclusion group changed");
    T前后节互斥科目对 *pair = nullptr;
    EXPECT_TRUE(T前后节互斥科目对::FindItem(yuwen, pe, pair));
    EXPECT_FALSE(T前后节互斥科目对::FindItem(pe, yuwen, pair));
    // Adding a pair that already exists is refused.
    EXPECT_FAULT(pe->MNT_前节排斥科目Add(yuwen), "TCourse.MNT_前节排斥科目Add");
    EXPECT_EQ(pe->前节排斥科目NamesString(), text("语文"));
    pe->MNT_前节排斥科目Remove(yuwen);
    expectConsistent("pair removed");
}

TEST_F(Cascades, CombinationsAreFiledByKindAndCopied)
{
    TCmx *day = b1->FCmx3s.first();
    // B1's combination was added as kind 3, so it appears only in B1's kind-3 list, at index 0.
    EXPECT_EQ(day->GetInt123(), 3);
    EXPECT_EQ(day->GetBanCmx2Index(), -1);
    EXPECT_EQ(day->GetBanCmx3Index(), 0);
    EXPECT_EQ(day->Get12OfCourse(pe), 2);
    // 语文 is not in this combination, so asking for its position faults.
    EXPECT_FAULT(day->Get12OfCourse(yuwen), "TCmx.Get12OfCourse");
    // The first kind is known to course 2's record only.
    TCmx *before = a1->FCmx1s.first();
    EXPECT_EQ(before->FCourses[2], math);
    EXPECT_TRUE(a1->FCourses_About.value(math)->mxCourses.contains(yuwen));
    EXPECT_FALSE(a1->FCourses_About.value(yuwen)->mxCourses.contains(math));

    // A2 takes A1's combinations of 数学: A2 teaches both courses.
    QString err;
    // A2 takes both courses (eMathA and eYuwenA2), so the combination can be copied.
    EXPECT_TRUE(a1->MNT_TryCopyCourseFeatToAnother_互斥科目(a2, math, err));
    EXPECT_EQ(a2->FCmx1s.size(), 1);
    EXPECT_EQ(a2->FCourses_About.value(math)->CalcUOSofCmxs(), text("语文不排前一节"));
    expectConsistent("combination copied");
    a1->MNT_CourseCmxRemove(math, yuwen);
    // The copy replaces A2's combinations instead of merging, so copying after the removal leaves
    // A2 with none.
    EXPECT_TRUE(a1->MNT_TryCopyCourseFeatToAnother_互斥科目(a2, math, err));
    EXPECT_TRUE(a2->FCmx1s.isEmpty());
    expectConsistent("combination removed and copied");
}
