// Small schools with lessons placed by hand, whose rule values and verdicts
// are known: a teacher double-booked, lessons in not-scheduled times, a room
// over its capacity, a teacher over the daily limit, an illegal gap, a
// time-range requirement not met and a progress group out of step.

#include "../runtime/runtime_fixture.h"

#include "core/calendar.h"
#include "model/lessons/parket.h"
#include "model/lessons/patt.h"
#include "model/rules/rules.h"
#include "engine/tree/hit.h"
#include "engine/tree/hit_ban.h"
#include "engine/tree/hit_teacher.h"
#include "engine/tree/verdicts.h"
#include "model/requirements/requirements.h"

using namespace pk;
using namespace pktest;

namespace {

// A rule's report reduced to plain values, so a test can compare it with EXPECT_EQ and see it
// printed when the check fails.
struct Verdict {
    TEBrief brief = TEBrief::eqbOK;
    // "title|Y" per listed item, in order.
    QStringList items;
};

// Each test starts from one week of 5 days with 4 morning and 3 afternoon periods, two courses,
// one teacher and two classes, and no lessons yet; the test adds elements and places their lessons
// by hand.
class HITFixture : public RuntimeSchool {
protected:
    void SetUp() override
    {
        openWith(1, 4);
        // Called before any entity exists, so the rules judge with the task's new-task switches
        // rather than whatever the opened JSON holds.
        inst->SetNewTaskRuleSwitches();
        yuwen = TCourse::MNT_New(text("语文"));
        shuxue = TCourse::MNT_New(text("数学"));
        zhang = TTeacher::MNT_New(text("张"));
        c1 = klass(text("C1"));
        c2 = klass(text("C2"));
    }
    // tree() leaves the state built, so a test may end with it still up; it is taken down here
    // before the base fixture frees the task.
    void TearDown() override
    {
        if (inst && inst->Thescened())
            inst->战阵收场();
        RuntimeSchool::TearDown();
    }

    // Puts the element's next waiting lesson at day d, period h.
    void put(TElem *e, int d, int h)
    {
        // Only lessons of the regular kind (QType::正) are searched, and the first unsettled one in
        // pattern order and then lesson order is taken.
        for (TPatt *p : e->FPatts[QType::正])
            for (TParket *k : p->FParkets)
                if (!k->Settled()) {
                    k->PutOn(currentCalen()->ArrayDHours()(d, h));
                    return;
                }
        // FAIL() returns from this helper only, so the calling test goes on and may fail again
        // later.
        FAIL() << "no waiting lesson";
    }

    const THITO &tree()
    {
        // Built lazily: a test that changes placements or settings calls 战阵收场 first, and the next
        // call here then builds a fresh tree that sees the changes.
        if (!inst->Thescened())
            inst->战阵开场();
        return *THITO::Of(*inst);
    }

    // `rule` is a rule class number; `part` is read only when the rule reports in parts. A level
    // of R becomes "|R", and every other level becomes "|Y".
    Verdict verdict(int rule, int part = 0)
    {
        tree();
        const TRule &r = *ruleManager().Find(TRuleClass{rule});
        TEReport report;
        if (r.Parted())
            r.GetEReportParted(part, report);
        else
            r.GetEReport(report);
        Verdict v{report.Brief, {}};
        for (const auto &[item, level] : report.NaoHITEMs)
            v.items.append(item->HITITLE() + (level == EType::R ? QStringLiteral("|R") : QStringLiteral("|Y")));
        return v;
    }

    TCourse *yuwen = nullptr, *shuxue = nullptr;
    TTeacher *zhang = nullptr;
    TBan *c1 = nullptr, *c2 = nullptr;
};

TEST_F(HITFixture, NothingPlacedBreaksNoCountingRule)
{
    lessons(yuwen, {c1}, {zhang}, 2);
    // With lessons made but none placed, every listed rule should report OK and list no item.
    for (int rule : {1, 2, 3, 5, 6, 9, 10, 14, 15, 16, 17, 18, 19, 21, 22, 23, 24, 25, 31, 33, 34, 35, 37, 38, 39, 40}) {
        const Verdict v = verdict(rule);
        EXPECT_EQ(v.brief, TEBrief::eqbOK) << rule;
        EXPECT_TRUE(v.items.isEmpty()) << rule;
    }
}

TEST_F(HITFixture, TeacherTeachingTwoClassesAtOnceIsHard)
{
    TElem *a = lessons(yuwen, {c1}, {zhang}, 1);
    TElem *b = lessons(shuxue, {c2}, {zhang}, 1);
    // Both of 张's lessons go to day 0, period 0, in different classes: one clash.
    put(a, 0, 0);
    put(b, 0, 0);
    const Verdict v = verdict(21);
    EXPECT_EQ(v.brief, TEBrief::eqbOnly错);
    ASSERT_EQ(v.items.size(), 1);
    EXPECT_TRUE(v.items[0].startsWith(text("张 "))) << v.items[0].toStdString();
    EXPECT_TRUE(v.items[0].endsWith(QStringLiteral("|R")));
    // One lesson too many, the teacher of middle importance and weight 1.
    EXPECT_FLOAT_EQ(rule<TRU教师单时课数禁超一>().GetHITO孬值(0, EType::R), -1.0f);
    EXPECT_FLOAT_EQ(rule<TRU教师单时课数禁超一>().GetHITO孬值(0, EType::Y), 0.0f);
    // The hard breach reaches the root total as a negative 错.
    EXPECT_LT(tree().EVTotal.错, 0);
}

TEST_F(HITFixture, LessonsInNotScheduledTimesOfTeacherAndClass)
{
    // Teacher R at (1, 2) and class Y at (2, 0). The third lesson at (3, 0) hits neither, so each
    // rule lists exactly one item.
    zhang->MNT_个设不排DHSet(1, 2, EType::R);
    c1->MNT_个设不排DHSet(2, 0, EType::Y);
    TElem *e = lessons(yuwen, {c1}, {zhang}, 3);
    put(e, 1, 2);
    put(e, 2, 0);
    put(e, 3, 0);
    const Verdict teacher = verdict(18);
    EXPECT_EQ(teacher.brief, TEBrief::eqbOnly错);
    ASSERT_EQ(teacher.items.size(), 1);
    EXPECT_TRUE(teacher.items[0].endsWith(QStringLiteral("|R")));
    const Verdict klass = verdict(10);
    EXPECT_EQ(klass.brief, TEBrief::eqbOnly矬);
    ASSERT_EQ(klass.items.size(), 1);
    EXPECT_TRUE(klass.items[0].startsWith(text("C1 ")));
    EXPECT_TRUE(klass.items[0].endsWith(QStringLiteral("|Y")));
    // One lesson at a marked cell: (1 − 1, −1), weighted 1.
    EXPECT_FLOAT_EQ(rule<TRU教师指定日节不排>().GetHITO孬值(0, EType::R), -1.0f);
    EXPECT_FLOAT_EQ(rule<TRU班级指定日节不排>().GetHITO孬值(0, EType::Y), -1.0f);
}

TEST_F(HITFixture, RoomOverItsCapacity)
{
    TRes *lab = TRes::MNT_New(text("实验室"));
    // Capacity 1: at (0, 1) both elements use the lab, which is one breach. At (1, 1) only b uses
    // it, which is within the cap.
    lab->FRG容量上限.SetYRNWant(EType::R, u' ', 1);
    TTeacher *li = TTeacher::MNT_New(text("李"));
    TElem *a = lessons(yuwen, {c1}, {zhang}, 1);
    TElem *b = lessons(shuxue, {c2}, {li}, 2);
    a->MNT_场地Add(lab, 1);
    b->MNT_场地Add(lab, 1);
    put(a, 0, 1);
    put(b, 0, 1);
    put(b, 1, 1);
    const Verdict v = verdict(39);
    EXPECT_EQ(v.brief, TEBrief::eqbOnly错);
    ASSERT_EQ(v.items.size(), 1);
    EXPECT_TRUE(v.items[0].startsWith(text("实验室 ")));
    EXPECT_TRUE(v.items[0].endsWith(QStringLiteral("|R")));
    // A room without a capacity setting and not-scheduled times gives nothing.
    lab->FRG容量上限.SetG();
    // The setting changed after the tree was built; tearing down makes the next verdict rebuild
    // with the lab switched off.
    inst->战阵收场();
    EXPECT_EQ(verdict(39).brief, TEBrief::eqbOK);
    EXPECT_EQ(tree().EV资源单时用量不超限.错, 0);
}

TEST_F(HITFixture, TeacherOverTheDailyLimit)
{
    // A Y cap of 1 a day: day 0 holds two lessons and breaks it, day 1 holds one and does not. The
    // R read-out therefore stays 0.
    zhang->FRG单日课数上限.SetYRNWant(EType::Y, u' ', 1);
    TElem *e = lessons(yuwen, {c1}, {zhang}, 3);
    put(e, 0, 0);
    put(e, 0, 1);
    put(e, 1, 0);
    const Verdict v = verdict(25);
    EXPECT_EQ(v.brief, TEBrief::eqbOnly矬);
    ASSERT_EQ(v.items.size(), 1) << v.items.join(u',').toStdString();
    EXPECT_TRUE(v.items[0].endsWith(QStringLiteral("|Y")));
    EXPECT_LT(rule<TRU教师单日课数上限>().GetHITO孬值(0, EType::Y), 0);
    EXPECT_EQ(rule<TRU教师单日课数上限>().GetHITO孬值(0, EType::R), 0);
}

TEST_F(HITFixture, GapInTheMorningIsAnIllegalEmptyPeriod)
{
    TElem *e = lessons(yuwen, {c1}, {zhang}, 2);
    // Periods 0 and 2 of day 0 leave period 1 empty between them, which is one gap of the regular
    // kind.
    put(e, 0, 0);
    put(e, 0, 2);
    const Verdict v = verdict(11);
    EXPECT_EQ(v.brief, TEBrief::eqbOnly矬);
    EXPECT_EQ(v.items, QStringList{text("C1|Y")});
    const THITBan *s = tree().HITBans.Find(c1);
    EXPECT_EQ(s->非法空课数[QType::正], 1);
    // Nothing in the kind's read-out: the rule reports through its verdict.
    EXPECT_EQ(rule<TRU班级非法空课尽量少>().GetHITO孬值(0, EType::Y), 0);
}

TEST_F(HITFixture, TimeRangeRequirementNotMet)
{
    lessons(yuwen, {c1}, {zhang}, 3);
    // The element is taken from C1's list; the check on yuwen only guards against no element
    // having been made.
    TElem *e = yuwen->FElems.isEmpty() ? nullptr : c1->FElems.first();
    ASSERT_TRUE(e);
    TBist::TSeedInfo seed;
    seed.Bans = {c1};
    seed.CourseLtd = true;
    seed.Courses = {yuwen};
    // Starts from an empty map; the two DHChange calls mark the cells that count, (0, 0) and (1,
    // 0). With ≥ 2 at level R, the placements below meet it only once.
    seed.TimapDH = TTimapDH::CreateNoAll();
    seed.TimapDH.DHChange(TDH::Create(0, 0));
    seed.TimapDH.DHChange(TDH::Create(1, 0));
    seed.RG.SetYRNWant(EType::R, u'≥', 2);
    new TBist(seed);
    put(e, 0, 0);
    put(e, 2, 0);
    const Verdict v = verdict(4, int(TBistKind::BistKindCustom));
    EXPECT_EQ(v.brief, TEBrief::eqbOnly错);
    ASSERT_EQ(v.items.size(), 1);
    EXPECT_EQ(v.items[0], text("C1 语文|R"));
    inst->战阵收场();
    // The third lesson lands on (1, 0), so two lessons now sit in the counted cells and the
    // requirement is met.
    put(e, 1, 0);
    EXPECT_EQ(verdict(4, int(TBistKind::BistKindCustom)).brief, TEBrief::eqbOK);
}

TEST_F(HITFixture, ProgressGroupOutOfStepOnceEveryLessonIsPlaced)
{
    // A main subject, so that 张's two classes form a progress group that rule 26 judges.
    TCourse *main = mainCourse("英语");
    TElem *a = lessons(main, {c1}, {zhang}, 2);
    TElem *b = lessons(main, {c2}, {zhang}, 2);
    // Class 1 takes both its lessons before class 2 begins.
    put(a, 0, 0);
    put(a, 1, 0);
    put(b, 2, 0);
    // Not judged while any lesson of the group is still unplaced.
    EXPECT_EQ(verdict(26).brief, TEBrief::eqbOK) << "a lesson is still waiting";
    inst->战阵收场();
    put(b, 3, 0);
    const Verdict spread = verdict(26);
    EXPECT_EQ(spread.brief, TEBrief::eqbOnly错);
    ASSERT_EQ(spread.items.size(), 1);
    EXPECT_TRUE(spread.items[0].endsWith(QStringLiteral("|R")));
    const float spreadValue = tree().EV教师正课进度对齐.孬;

    // In step: both classes on the same days.
    inst->战阵收场();
    // All lessons are taken off so that put() finds them waiting again from the first; the state
    // was torn down just above, before they move.
    for (TElem *e : {a, b})
        for (TPatt *p : e->FPatts[QType::正])
            for (TParket *k : p->FParkets)
                if (k->Settled())
                    k->TakeOff();
    put(a, 0, 0);
    put(b, 0, 1);
    put(a, 1, 0);
    put(b, 1, 1);
    // The value is negative for a breach, so classes kept in step give a larger (less negative)
    // value than the spread placement.
    EXPECT_GT(tree().EV教师正课进度对齐.孬, spreadValue);
}

} // namespace
