// The pattern index on small hand-drawn patterns: what each item counts and
// sums, and which cells and keys it files under.

#include "pit_fixture.h"

#include "engine/runtime/run_time_state.h"
#include "model/entities/teacher_tpg.h"

using namespace pk;

namespace pktest {
namespace {

// Find returns null for a class or teacher that no lesson of the pattern touches, and the checks
// for the third teacher below rely on that.
TPITBan *banItem(const TPITO &o, const TBan *b) { return o.PITBans().Find(b); }
TPITTeacher *teacherItem(const TPITO &o, const TTeacher *t) { return o.PITTeachers().Find(t); }

// Two lessons at offsets 0 and 1 in each week give four week-hours. The class counts 4 in all, 2
// per week and 2 per offset, and there is one cell per (week, offset). That same cell is reached
// from the class by slot, from its hour item by week and from its week item by offset.
TEST_F(PITTest, DoublePeriodInEveryWeekOfATwoWeekCycle)
{
    open(2);
    TBan *b = ban("一班");
    TTeacher *t = teacher("张");
    TElem *e = elem(course("语文"), {b}, {t});
    // Each pattern cell is (element, week, offset).
    const TPITO &o = index(pattern({{e, 0, 0}, {e, 0, 1}, {e, 1, 0}, {e, 1, 1}}));

    const TPITBan *pb = banItem(o, b);
    ASSERT_NE(pb, nullptr);
    EXPECT_EQ(pb->课数, 4);
    ASSERT_EQ(pb->PITWeeks.size(), 2);
    ASSERT_EQ(pb->PITHoururs.size(), 2);
    EXPECT_EQ(pb->PITWHoururs.size(), 4);
    for (int w = 0; w < 2; ++w) {
        EXPECT_EQ(pb->PITWeeks.At(w)->课数, 2);
        EXPECT_EQ(pb->PITWeeks.At(w)->PITWHoururs.size(), 2);
    }
    for (int h = 0; h < 2; ++h) {
        const TPITBanHour *hour = pb->HArray_PITHourur(h);
        EXPECT_EQ(hour->课数, 2);
        EXPECT_EQ(hour->Bell, b->HArray_Bell()[h]);
        EXPECT_TRUE(hour->CalcEWA());
        EXPECT_EQ(hour->GetPicText(), QStringList{QStringLiteral("语文")});
        // The week-offset item is reachable from its class, week and hour items.
        for (int w = 0; w < 2; ++w) {
            const TPITBanWHour *cell = pb->PITWHoururs.At(o.Slot(w, h));
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->Elean, e->Elean(w, h));
            EXPECT_EQ(hour->PITWHoururs.At(w), cell);
            EXPECT_EQ(pb->PITWeeks.At(w)->PITWHoururs.At(h), cell);
        }
    }

    const TPITElem *pe = o.PITElems().Find(e);
    // The element's count equals the two-week value built by TWTASInt::Create(2, {2}). In week 1,
    // 课数 is 2 while 堂数 is 1.
    EXPECT_EQ(pe->课数(), TWTASInt::Create(2, {2}));
    EXPECT_EQ(pe->PITWeeks.At(1)->课数(), 2);
    EXPECT_EQ(pe->PITWeeks.At(1)->堂数(), 1);
    // One double period per week, known to the element, class and teacher.
    EXPECT_EQ(o.PIT节连s().size(), 2);
    for (const TPIT节连 *r : o.PIT节连s())
        EXPECT_EQ(r->lll, 2);
    EXPECT_EQ(pb->RunStartingAt(o.Slot(1, 0))->W, 1);
    EXPECT_EQ(teacherItem(o, t)->RunsStartingAt(o.Slot(0, 0)).size(), 1);
    EXPECT_EQ(runFaults(o), QStringList());

    // The course item files by slot: four slots, each with one class.
    const TPITCourse *pc = o.PITCourses().Find(e->FCourse);
    EXPECT_EQ(pc->PITWHoururs.size(), 4);
    EXPECT_EQ(pc->PITWHoururs.At(o.Slot(1, 1))->班数, 1);
}

// Offset 0 holds 语文 in week 0 and 数学 in week 1, so CalcEWA is false and the text lists week 0's
// course before week 1's. Offset 1 holds 语文 in both weeks.
TEST_F(PITTest, OddAndEvenWeekCoursesDifferAtEachOffset)
{
    open(2);
    TBan *b = ban("一班");
    TElem *a = elem(course("语文"), {b});
    TElem *m = elem(course("数学"), {b});
    const TPITO &o = index(pattern({{a, 0, 0}, {m, 1, 0}, {a, 0, 1}, {a, 1, 1}}));
    const TPITBan *pb = banItem(o, b);
    EXPECT_FALSE(pb->HArray_PITHourur(0)->CalcEWA());
    EXPECT_EQ(pb->HArray_PITHourur(0)->GetPicText(), (QStringList{QStringLiteral("语文"), QStringLiteral("数学")}));
    // The same element in both weeks reads as one text.
    EXPECT_TRUE(pb->HArray_PITHourur(1)->CalcEWA());
    EXPECT_EQ(pb->HArray_PITHourur(1)->GetPicText(), QStringList{QStringLiteral("语文")});
}

// An element with no teacher and no room is still filed under a null-keyed teacher item and a
// null-keyed room item. Their per-hour bells come from the task's placeholder arrays. The room
// item lists both lessons but has a usage of 0.
TEST_F(PITTest, ElementsWithoutTeacherOrRoomUseThePlaceholderCells)
{
    open(1);
    TElem *e = elem(course("语文"), {ban("一班")});
    const TPITO &o = index(pattern({{e, 0, 0}, {e, 0, 1}}));

    const TPITTeacher *nobody = teacherItem(o, nullptr);
    ASSERT_NE(nobody, nullptr);
    EXPECT_EQ(o.PITTeachers().size(), 1);
    EXPECT_EQ(nobody->课数, 2);
    EXPECT_EQ(nobody->PITHoururs.At(1)->Tell, inst->TeacherNo_HArray_Tell()[1]);
    EXPECT_EQ(nobody->Runs.PIT节连s.size(), 1);
    EXPECT_EQ(nobody->RunsAt(o.Slot(0, 1)).size(), 1);

    const TPITRes *noRoom = o.PITReses().Find(nullptr);
    ASSERT_NE(noRoom, nullptr);
    EXPECT_EQ(noRoom->RP用量, 0);
    EXPECT_EQ(noRoom->Eleans.size(), 2);
    EXPECT_EQ(noRoom->PITHoururs.At(0)->Rell, inst->ResNo_HArray_Rell()[0]);
    EXPECT_EQ(runFaults(o), QStringList());
}

// Lessons of a kind that does not count for classes still count, but add
// nothing to the weighted sums.
TEST_F(PITTest, ConversionSettingsDecideTheWeightedSums)
{
    // The same school is built once with regular lessons counting for class load and once without.
    // inst.reset() at the end of each round lets open() start afresh.
    for (const bool counted : {true, false}) {
        SCOPED_TRACE(counted);
        open(1);
        inst->FQECSetting[QType::正].折算率 = 0.5f;
        inst->FQECSetting[QType::正].Enabled_班级课量当作 = counted;
        TBan *b = ban("一班");
        TCourse *yuwen = course("语文"); // importance and liberal-arts grade 2 in the sample book
        const float importance = yuwen->FCoursubs.first()->FImportance.Value;
        const float grade = yuwen->FKexArray_DG[TKex::文].Value;
        ASSERT_GT(importance, 0);
        ASSERT_GT(grade, 0);
        TElem *e = elem(yuwen, {b});
        const TPITO &o = index(pattern({{e, 0, 0}, {e, 0, 1}, {e, 0, 2}}));
        // Worked numbers when counted: three lessons at rate 0.5 give a class load of 1.5 ×
        // importance and an element value of 1.5. When not counted, every weighted sum is 0, yet
        // 课数 is still 3.
        const float f = counted ? 1.0f : 0.0f;

        const TPITBan *pb = banItem(o, b);
        EXPECT_EQ(pb->课数, 3);
        EXPECT_FLOAT_EQ(pb->课负Enabled, f * 3 * 0.5f * importance);
        EXPECT_FLOAT_EQ(pb->PITWeeks.At(0)->课负Enabled, f * 3 * 0.5f * importance);
        const TPITElem *pe = o.PITElems().Find(e);
        EXPECT_EQ(pe->课数Total, 3);
        EXPECT_FLOAT_EQ(pe->课值Enabled, f * 1.5f);
        EXPECT_FLOAT_EQ(pe->PITWeeks.At(0)->课值Enabled, f * 1.5f);
        // Only characters the course is graded in have an item.
        ASSERT_NE(pb->PITKexs[int(TKex::文)], nullptr);
        // 语文 has an item under 文 but none under 体, and its 文 item holds all three lessons.
        EXPECT_EQ(pb->PITKexs[int(TKex::体)], nullptr);
        EXPECT_EQ(pb->PITKexs[int(TKex::文)]->Eleans.size(), 3);
        EXPECT_FLOAT_EQ(pb->PITKexs[int(TKex::文)]->KexValueEnabled, f * 3 * 0.5f * grade);
        EXPECT_FLOAT_EQ(pb->PITKexs[int(TKex::文)]->WArray_KexValueEnabled[0], f * 3 * 0.5f * grade);
        inst.reset();
    }
}

// An element weight of 0.5 over three lessons sums to an index weight of 1.5. The pattern's Weight
// matches CalcWeight(1, 1.5, 3) while the index exists, and it faults with "TPatt.Weight" once
// FreePITObj has run.
TEST_F(PITTest, WeightIsTheSumOfTheElementsWeights)
{
    open(1);
    TElem *e = elem(course("语文"), {ban("一班")});
    e->FWeight = 0.5f;
    TPatt *p = pattern({{e, 0, 0}, {e, 0, 1}, {e, 0, 2}});
    EXPECT_FLOAT_EQ(index(p).Weight(), 1.5f);
    EXPECT_DOUBLE_EQ(p->Weight(), TPatt::CalcWeight(1, 1.5, 3));
    p->FreePITObj();
    EXPECT_FAULT(p->Weight(), "TPatt.Weight");
}

// A joint element of two classes taught by two teachers of one exclusion
// group, needing two units of a room, on one campus of two.
TEST_F(PITTest, JointTeachersRoomsCampusesAndExclusionGroups)
{
    // Both classes are moved to 西校, the second campus, so campus counts land at index 1.
    open(1, QStringLiteral("东校,西校"));
    TBan *b1 = ban("一班");
    TBan *b2 = ban("二班");
    b1->MNT_校区Change(TXiao::GetItem(QStringLiteral("西校")));
    b2->MNT_校区Change(TXiao::GetItem(QStringLiteral("西校")));
    TTeacher *zhang = teacher("张");
    TTeacher *li = teacher("李");
    TTeacher *wang = teacher("王");
    // The exclusion group holds all three teachers, but only 张 and 李 teach the element.
    TTmx::MNT_New({zhang, li, wang});
    TRes *field = room("操场");
    // The element needs two units of the room per lesson, so each slot uses 2 and the two lessons
    // use 4.
    TElem *e = elem(course("体育"), {b1, b2}, {zhang, li}, {{field, 2}});
    const TPITO &o = index(pattern({{e, 0, 0}, {e, 0, 1}}));

    EXPECT_EQ(o.PITBans().size(), 2);
    EXPECT_EQ(o.PITCourses().Find(e->FCourse)->PITWHoururs.At(0)->班数, 2);
    for (TTeacher *t : {zhang, li}) {
        const TPITTeacher *pt = teacherItem(o, t);
        ASSERT_NE(pt, nullptr);
        EXPECT_EQ(pt->课数, 2);
        // The campus array is indexed in campus order: 东校 gets 0 and 西校 gets both lessons.
        EXPECT_EQ(pt->PITWeeks.At(0)->Array校区课数s[0], 0);
        EXPECT_EQ(pt->PITWeeks.At(0)->Array校区课数s[1], 2);
        EXPECT_EQ(pt->PITWHoururs.At(1)->Elems.size(), 1);
        EXPECT_EQ(pt->CoursubAboutOf(e->FCoursub)->课数, 2);
        EXPECT_EQ(pt->RunsAt(o.Slot(0, 0)).size(), 1);
    }
    // 王 is in the group but teaches nothing here, so he has no teacher item.
    EXPECT_EQ(teacherItem(o, wang), nullptr);

    // Each member teacher of the element appears once per member teacher.
    ASSERT_EQ(o.PITTmxs().size(), 1);
    const TPITTmxWHour *x = o.PITTmxs().Items().first()->PITWHoururs.At(o.Slot(0, 1));
    EXPECT_EQ(x->现身数Of(zhang), 2);
    EXPECT_EQ(x->现身数Of(li), 2);
    EXPECT_EQ(x->现身数Of(wang), 0);

    // Once the element has a room, there is no null-room placeholder item, only the room's own.
    const TPITRes *pr = o.PITReses().Find(field);
    ASSERT_NE(pr, nullptr);
    EXPECT_EQ(o.PITReses().size(), 1);
    EXPECT_EQ(pr->RP用量, 4);
    EXPECT_EQ(pr->PITWeeks.At(0)->RP用量, 4);
    EXPECT_EQ(pr->PITHoururs.At(0)->RP用量, 2);
    EXPECT_EQ(pr->PITWHoururs.At(1)->RP用量, 2);
    EXPECT_EQ(pr->PITHoururs.At(1)->Rell, field->HArray_Rell()[1]);
    EXPECT_EQ(runFaults(o), QStringList());
}

// The progress group spans both of t's elements. The regular pattern gives one group item counting
// its 2 lessons, and a pattern of kind 补 gives none.
TEST_F(PITTest, ProgressGroupsCountRegularLessonsOnly)
{
    open(1);
    TTeacher *t = teacher("张");
    TCourse *c = course("数学");
    TElem *e1 = elem(c, {ban("一班")}, {t});
    TElem *e2 = elem(c, {ban("二班")}, {t});
    TTeacherTPG tpg(t, c->FCoursubs.first(), {1, 0, 0}, {e1, e2});
    const TPITO &regular = index(pattern(QType::正, {{e1, 0, 0}, {e2, 0, 1}}));
    ASSERT_EQ(teacherItem(regular, t)->PITTPGs.size(), 1);
    EXPECT_EQ(teacherItem(regular, t)->PITTPGOf(&tpg)->课数, 2);
    const TPITO &extra = index(pattern(QType::补, {{e1, 0, 2}}));
    EXPECT_TRUE(teacherItem(extra, t)->PITTPGs.isEmpty());
    // The lists are emptied so the elements keep no entry for the local tpg after it goes out of
    // scope.
    e1->FTPGs.clear();
    e2->FTPGs.clear();
}

TEST_F(PITTest, ExclusionCountsKeepOnlyCoursesWithDayOrHalfDayExclusions)
{
    open(1);
    TBan *b = ban("一班");
    TCourse *yuwen = course("语文");
    TCourse *math = course("数学");
    TElem *a = elem(yuwen, {b});
    TElem *m = elem(math, {b});
    TElem *en = elem(course("英语"), {b});
    // The exclusion ties 语文 and 数学 in class b with kind cmxk一天半天不相容 and a day gate. The week
    // therefore counts 语文 2 and 数学 1, and 英语, which has no such exclusion, is left out of the map.
    TCmx::TSeedInfo seed;
    seed.Ban = b;
    seed.Course1 = yuwen;
    seed.Course2 = math;
    seed.Cmxk = TCmxk::cmxk一天半天不相容;
    seed.RG = TRuleGate::Create(EType::Y, u'日');
    new TCmx(seed); // the task owns it
    const TPITO &o = index(pattern({{a, 0, 0}, {a, 0, 1}, {en, 0, 2}, {m, 0, 3}}));
    const TPITBanWeek *week = banItem(o, b)->PITWeeks.At(0);
    EXPECT_EQ(week->课数, 4);
    EXPECT_EQ(week->Cmx23各科课数.size(), 2);
    EXPECT_EQ(week->Cmx23课数Of(yuwen), 2);
    EXPECT_EQ(week->Cmx23课数Of(math), 1);
    EXPECT_EQ(week->Cmx23课数Of(en->FCourse), 0);
}

// While the run-time state is built, patterns made by element maintenance
// get an index at once, and the indexes follow the element's teachers,
// rooms and subdivision.
TEST_F(PITTest, IndexesFollowElementMaintenanceWhileBuilt)
{
    // The element starts with two regular lessons a week. Setting F战阵 and calling BuildPITObjs
    // puts the task in the built state, so the doubles pattern made afterwards already has an
    // index.
    open(1);
    TBan *b = ban("一班");
    TElem *e = elem(course("语文"), {b});
    e->MNT_一周课数Change(QType::正, TWTASInt::Create(1, {2}));
    inst->F战阵 = std::make_unique<TSOW战阵>();
    TPatt::BuildPITObjs();
    e->MNT_非常节连数Change(QType::正, 2, TWTASInt::Create(1, {1}));
    TPatt *doubles = e->FPattSimpleWell[QType::正][2];
    ASSERT_NE(doubles, nullptr);
    ASSERT_NE(doubles->PITObj(), nullptr);

    TTeacher *t = teacher("张");
    TRes *r = room("机房");
    // Teacher and room are added after the index is built. The null teacher item goes away, the
    // teacher counts 2, and 3 room units × 2 lessons gives a usage of 6.
    e->MNT_教师Add(t);
    e->MNT_场地Add(r, 1);
    e->MNT_场地RPNumChange(r, 3);
    EXPECT_EQ(teacherItem(*doubles->PITObj(), nullptr), nullptr);
    EXPECT_EQ(teacherItem(*doubles->PITObj(), t)->课数, 2);
    EXPECT_EQ(doubles->PITObj()->PITReses().Find(r)->RP用量, 6);
    // After the subdivision is cleared, each regular pattern's kept index must dump the same as
    // one built from scratch.
    e->MNT_CoursubClear();
    for (TPatt *p : e->FPatts[QType::正]) {
        ASSERT_NE(p->PITObj(), nullptr);
        EXPECT_EQ(dumpIndex(*p->PITObj()), dumpIndex(TPITO(p)));
    }
    // The indexes are freed and F战阵 is reset so later tests start unbuilt.
    TPatt::FreePITObjs();
    inst->F战阵.reset();
}

} // namespace
} // namespace pktest
