// Patterns: kinds, length and fullness from the week-hours, the filing of an
// element without subdivision, shared figures, picking lessons, the weight
// formula and the board texts of the pattern records.

#include "lesson_fixture.h"

using namespace pk;
using namespace pktest;

namespace {

// Adds nothing to LessonTest; it only gives the tests below their suite name.
class Patt : public LessonTest {};

} // namespace

TEST_F(Patt, KindLengthAndFullnessFollowTheWeekHours)
{
    open(twoWeekCalen(), {QStringLiteral("语文"), QStringLiteral("数学")}, {QStringLiteral("一班"), QStringLiteral("二班")});
    TElem *yu = elem("语文", ban("一班"), weekly({0}));
    TElem *shu = elem("数学", ban("一班"), weekly({0}));
    TElem *other = elem("语文", ban("二班"), weekly({0}));
    // Expected values per case: NOH is the highest offset plus one (offsets 0 and 2 give 3, offset
    // 3 gives 4), SidedW is 0 when only week 0 holds lessons and -1 otherwise, and a pattern is
    // full only when every week holds the same offsets, whatever the course.
    struct Case {
        const char *name;
        QList<TElean *> eleans;
        TPTK kind;
        int noh;
        int sidedW;
        bool full;
    };
    const Case cases[] = {
        {"offsets 0 and 2 of every week", {yu->Elean(0, 0), yu->Elean(1, 0), yu->Elean(0, 2), yu->Elean(1, 2)}, TPTK::xpt, 3, -1, true},
        {"a run in the odd week only", {yu->Elean(0, 0), yu->Elean(0, 1)}, TPTK::sspt, 2, 0, false},
        {"a run in every week", {shu->Elean(0, 0), shu->Elean(1, 0)}, TPTK::swpt, 1, -1, true},
        {"odd week 语文, even week 数学", {yu->Elean(0, 3), shu->Elean(1, 3)}, TPTK::xpt, 4, -1, true},
        {"two classes in the odd week", {yu->Elean(0, 1), other->Elean(0, 1)}, TPTK::xpt, 2, 0, false},
        {"one week of two periods, the other of one", {other->Elean(0, 0), other->Elean(0, 1), other->Elean(1, 0)},
         TPTK::xpt, 2, -1, false},
    };
    for (const Case &c : cases) {
        TPatt *p = TPatt::Create(QType::正, c.eleans);
        EXPECT_EQ(p->PTK(), c.kind) << c.name;
        EXPECT_EQ(p->NOH(), c.noh) << c.name;
        EXPECT_EQ(p->SidedW(), c.sidedW) << c.name;
        EXPECT_EQ(p->IsFull(), c.full) << c.name;
        // Only a full pattern gets a figure, so a one-week or uneven pattern keeps FPigure null.
        EXPECT_EQ(p->FPigure != nullptr, c.full) << c.name;
        // The model must stay free of faults while each pattern exists, not only after it is
        // freed.
        EXPECT_EQ(lessonFaults(*inst), QStringList()) << c.name;
        p->Destroy();
    }
    // No figure outlives the patterns of the loop.
    EXPECT_TRUE(inst->FPigures.isEmpty());

    // A lesson of a pattern without a figure has no place to go.
    TPatt *odd = TPatt::Create(QType::正, {yu->Elean(0, 0)});
    // Adding a lesson to a pattern without a figure is allowed; only placing it faults, and the
    // lesson stays unplaced.
    TParket *lesson = odd->AddParketAnyOne();
    EXPECT_FAULT(lesson->PutOn(dh(0, 0)), "TParket.PutOn");
    EXPECT_FALSE(lesson->Settled());
    ASSERT_TRUE(odd->RemoveParketAnyOne());
    odd->Destroy();

    // Week-hours the task cannot hold are refused before anything registers.
    EXPECT_FAULT(TPatt::Create(QType::正, {}), "TPatt.Create");
    EXPECT_FAULT(TPatt::Create(QType::正, {yu->Elean(0, 0), yu->Elean(0, 0)}), "TPatt.Create");
    // The same week and offset of one class, taken by two courses, is refused, as is a week-hour
    // given twice on the line above.
    EXPECT_FAULT(TPatt::Create(QType::正, {yu->Elean(0, 0), shu->Elean(0, 0)}), "TPatt.Create");
    EXPECT_FAULT(TPatt::Create(QType::正, {yu->Elean(0, 4)}), "TPatt.Create");
    EXPECT_TRUE(inst->FPatts.isEmpty());
    expectConsistent("created and freed");
}

TEST_F(Patt, ElementWithoutSubdivisionIsFiledUnderItsCourseOnly)
{
    open(oneWeekCalen(), {QStringLiteral("语文")}, {QStringLiteral("一班")});
    // A null third argument makes the element without a subdivision; its week-hours are set on the
    // next line before its pattern is taken.
    TElem *e = TElem::MNT_单班课New(ban("一班"), course("语文"), nullptr);
    e->MNT_一周课数Change(QType::正, weekly({1}));
    TPatt *p = well(e);
    EXPECT_EQ(p->FCourses_.Keys(), QList<TCourse *>{course("语文")});
    EXPECT_TRUE(p->FCoursubs_.isEmpty());
    // The course's first subdivision lists no regular pattern, so the pattern is reachable from
    // the course alone.
    EXPECT_TRUE(course("语文")->FCoursubs.first()->FPatts[QType::正].isEmpty());
    expectConsistent("no subdivision");
}

TEST_F(Patt, PatternsOfOneShapeShareAFigureUntilTheLastGoes)
{
    open(twoWeekCalen(), {QStringLiteral("语文"), QStringLiteral("数学")}, {QStringLiteral("一班")});
    TElem *yu = elem("语文", ban("一班"), weekly({2}));
    TElem *shu = elem("数学", ban("一班"), weekly({2}));
    TPatt *first = TPatt::Create(QType::正, {yu->Elean(0, 0), shu->Elean(1, 0)});
    TPatt *second = TPatt::Create(QType::正, {shu->Elean(0, 0), yu->Elean(1, 0)});
    ASSERT_NE(first->FPigure, nullptr);
    EXPECT_EQ(first->FPigure, second->FPigure);
    EXPECT_EQ(first->FPigure, well(yu)->FPigure) << "one class at offset 0 in both weeks";
    EXPECT_EQ(inst->FPigures.size(), 1);
    first->Destroy();
    second->Destroy();
    // Destroying both built patterns leaves the figure, still held by the elements' own patterns;
    // it goes only when the last element holding that shape is deleted.
    EXPECT_EQ(inst->FPigures.size(), 1);
    TElem::MNT_Del(yu);
    EXPECT_EQ(inst->FPigures.size(), 1);
    TElem::MNT_Del(shu);
    EXPECT_TRUE(inst->FPigures.isEmpty());
    expectConsistent("figures gone");
}

TEST_F(Patt, PickingALessonPrefersWaitingThenPlacedFromTheLast)
{
    open(oneWeekCalen(), {QStringLiteral("语文")}, {QStringLiteral("一班")});
    TElem *e = elem("语文", ban("一班"), weekly({4}));
    // Four lessons: l[0] and l[1] are placed, l[1] and l[3] are locked, and l[2] and l[3] wait.
    const QList<TParket *> l = well(e)->FParkets.toList();
    l[0]->PutOn(dh(0, 0));
    l[1]->PutOn(dh(0, 1));
    l[3]->Fix();
    l[1]->Fix();
    struct Case {
        QList<TParket *> among; // empty: any
        bool skipFixed;
        TParket *want;
    };
    // Traced: with any lesson allowed, the last waiting one is l[3], or l[2] when locked ones are
    // skipped; among l[0] and l[1], both placed, the last is l[1], or l[0] when the locked l[1] is
    // skipped; l[1] and l[3] are both locked, so skipping them gives null.
    const Case cases[] = {
        {{}, false, l[3]},
        {{}, true, l[2]},
        {{l[0], l[1]}, false, l[1]},
        {{l[0], l[1]}, true, l[0]},
        {{l[1], l[3]}, true, nullptr},
    };
    for (const Case &c : cases)
        EXPECT_EQ(well(e)->GetParketAnyOne(c.among.isEmpty() ? nullptr : &c.among, c.skipFixed), c.want);
    // Once l[2] is placed, the only waiting lesson is locked, so the pick falls to the placed
    // unlocked lessons l[0] and l[2], and the later one wins.
    l[2]->PutOn(dh(1, 0));
    EXPECT_EQ(well(e)->GetParketAnyOne(nullptr, true), l[2]) << "only locked lessons wait: the last unlocked placed one";
}

TEST_F(Patt, RemovingALessonFromAnEmptyPatternIsReported)
{
    open(oneWeekCalen(), {QStringLiteral("语文")}, {QStringLiteral("一班")});
    TElem *e = elem("语文", ban("一班"), weekly({1}));
    // Offsets 0 and 2 of the one week; the pattern starts with no lessons, so the first removal
    // has nothing to take.
    TPatt *p = TPatt::Create(QType::正, {e->Elean(0, 0), e->Elean(0, 2)});
    RecordingNotifier notes;
    ScopedNotifier scope(&notes);
    EXPECT_FALSE(p->RemoveParketAnyOne());
    ASSERT_EQ(notes.messages.size(), 1u);
    EXPECT_EQ(notes.messages[0].text, QStringLiteral("RPAO"));
    // The last waiting lesson goes first; a placed one is taken off first.
    TParket *a = p->AddParketAnyOne();
    TParket *b = p->AddParketAnyOne();
    a->PutOn(dh(0, 0));
    EXPECT_TRUE(p->RemoveParketAnyOne());
    EXPECT_EQ(p->FParkets.toList(), QList<TParket *>{a});
    Q_UNUSED(b);
    // The remaining lesson a is placed, so removing it takes it off first: its cell goes empty and
    // no lesson stays settled.
    EXPECT_TRUE(p->RemoveParketAnyOne());
    EXPECT_EQ(ban("一班")->FArrayDHours(0, 0)->FBellet, nullptr);
    EXPECT_TRUE(inst->FSettledParkets.isEmpty());
    p->Destroy();
}

TEST_F(Patt, WeightGrowsWithClassesCubedAndLengthCubed)
{
    // The first and third arguments are cubed and the second is a plain factor: 2³·1.5·2³ = 96 and
    // 1³·0.25·3³ = 6.75.
    EXPECT_DOUBLE_EQ(TPatt::CalcWeight(2, 1.5, 2), 96.0);
    EXPECT_DOUBLE_EQ(TPatt::CalcWeight(1, 0.25, 3), 6.75);
}

TEST_F(Patt, RecordsGiveTheBoardTexts)
{
    open(twoWeekCalen(), {QStringLiteral("语文"), QStringLiteral("数学")}, {QStringLiteral("一班")},
         {QStringLiteral("张")});
    TElem *yu = elem("语文", ban("一班"), weekly({2}), {teacher("张")});
    TElem *shu = elem("数学", ban("一班"), weekly({2}), {teacher("张")});
    TPatt *pairOf = TPatt::Create(QType::正, {yu->Elean(0, 0), shu->Elean(1, 0)});
    TPatt::TBellAbout *bell = nullptr;
    ASSERT_TRUE(pairOf->TryGetBellAbout(ban("一班"), 0, bell));
    // The two weeks hold different courses, so CalcEWA is false and the texts list one course per
    // week, in week order.
    EXPECT_FALSE(bell->CalcEWA());
    EXPECT_EQ(bell->GetPicText(), (QStringList{QStringLiteral("语文"), QStringLiteral("数学")}));
    EXPECT_EQ(bell->CalcPicCourses(), (QList<QList<TCourse *>>{{course("语文")}, {course("数学")}}));
    const TPatt::TTellAbout *tell = pairOf->TellAboutOf(teacher("张")->HArray_Tell()[0]);
    ASSERT_NE(tell, nullptr);
    EXPECT_FALSE(tell->CalcEWA());
    EXPECT_EQ(tell->CalcPicCourses(), (QList<QList<TCourse *>>{{course("语文")}, {course("数学")}}));
    // Both elements are taught only by 张, and TeacherNEO returns that teacher.
    EXPECT_EQ(pairOf->TeacherNEO(), teacher("张"));

    TPatt::TBellAbout *same = nullptr;
    ASSERT_TRUE(well(yu)->TryGetBellAbout(ban("一班"), 0, same));
    // 语文's own pattern holds the same course in both weeks, so CalcEWA is true and a single text
    // stands for both.
    EXPECT_TRUE(same->CalcEWA());
    EXPECT_EQ(same->GetPicText(), QStringList{QStringLiteral("语文")});
    EXPECT_EQ(pairOf->GetTellitesAtPostime(dh(3, 2)), QList<TTeacherDHour *>{teacher("张")->FArrayDHours(3, 2)});
    pairOf->Destroy();
}
