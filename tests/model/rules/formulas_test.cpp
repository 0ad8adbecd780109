// The rules' value formulas against worked examples: each table row is a
// case computed by hand from the rule's description, not from the code.

#include "core/rule_gate.h"
#include "model/rules/rules.h"
#include "model/object.h"

#include "../../core/calen_test_support.h"
#include "../../core/expect_fault.h"

#include <gtest/gtest.h>

#include <QList>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

using namespace pk;

namespace {

constexpr double kTol = 1e-4;

::testing::AssertionResult isEV(const TEVHaonao &v, double h, double n)
{
    // Both 好 and 孬 must be within kTol; the failure message prints the actual pair before the
    // expected one, so a failing table row shows both.
    if (std::fabs(v.好 - h) <= kTol && std::fabs(v.孬 - n) <= kTol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << v.好 << ", " << v.孬 << "), expected (" << h << ", " << n << ")";
}

::testing::AssertionResult isEV(const TEVGeneral &v, double h, double c, double e)
{
    // Three-component form for TEVGeneral: 好, 矬 and 错 are each held to the same margin, matched in
    // that order against h, c and e.
    if (std::fabs(v.好 - h) <= kTol && std::fabs(v.矬 - c) <= kTol && std::fabs(v.错 - e) <= kTol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << v.好 << ", " << v.矬 << ", " << v.错 << "), expected (" << h
                                         << ", " << c << ", " << e << ")";
}

// A result that no formula gives, to see whether a formula wrote it.
const TEVHaonao kUntouched{42.0f, -42.0f};

// ---- Counts at a marked time -------------------------------------------------

struct MarkedRule {
    // Rule label such as "#2", used only in trace and failure messages.
    const char *name;
    // Maps a lesson count to the rule's value.
    TEVHaonao (*calc)(int);
    // Maps a change in that count to the change in value.
    TEVHaonao (*change)(int);
};

// These five rules share one formula, so every row in the two tests below is run against all of
// them.
const MarkedRule kMarkedRules[] = {
    {"#2", TRU科目指定日节不排::CalcEV, TRU科目指定日节不排::CalcEVChange},
    {"#3", TRU班级指定时间不排节连::CalcEV, TRU班级指定时间不排节连::CalcEVChange},
    {"#10", TRU班级指定日节不排::CalcEV, TRU班级指定日节不排::CalcEVChange},
    {"#18", TRU教师指定日节不排::CalcEV, TRU教师指定日节不排::CalcEVChange},
    {"#38", TRU资源指定日节不排::CalcEV, TRU资源指定日节不排::CalcEVChange},
};

TEST(RuleFormulas, MarkedTimeCostsOnePerLesson)
{
    // Rows fit h = 1 - n and bad = -n: five lessons at marked times give (-4, -5), and no lesson
    // gives the full (1, 0).
    const struct {
        int n;
        double h, bad;
    } cases[] = {{0, 1, 0}, {1, 0, -1}, {2, -1, -2}, {5, -4, -5}};
    for (const MarkedRule &r : kMarkedRules)
        for (const auto &c : cases) {
            // The trace names the rule and count, which the nested loops would otherwise hide on a
            // failure.
            SCOPED_TRACE(std::string(r.name) + " n=" + std::to_string(c.n));
            EXPECT_TRUE(isEV(r.calc(c.n), c.h, c.bad));
        }
}

// The what-if layer uses the change instead of recounting: it must be the
// exact difference of the values before and after.
TEST(RuleFormulas, MarkedTimeChangeIsTheDifferenceOfValues)
{
    for (const MarkedRule &r : kMarkedRules) {
        // One more lesson lowers both parts by one, matching calc(1) - calc(0) = (0, -1) - (1, 0).
        EXPECT_TRUE(isEV(r.change(1), -1, -1)) << r.name;
        EXPECT_TRUE(isEV(r.change(-1), 1, 1)) << r.name;
        // c starts at -n so n + c never goes below zero; every change up to +3 is checked from
        // each count 0 to 4.
        for (int n = 0; n <= 4; ++n)
            for (int c = -n; c <= 3; ++c) {
                SCOPED_TRACE(std::string(r.name) + " n=" + std::to_string(n) + " c=" + std::to_string(c));
                const TEVHaonao diff = r.calc(n + c) - r.calc(n);
                // Compared with EXPECT_EQ, without kTol, because the change must equal the
                // difference exactly.
                EXPECT_EQ(r.change(c).好, diff.好);
                EXPECT_EQ(r.change(c).孬, diff.孬);
            }
    }
}

// ---- More than one at the same time -------------------------------------------

TEST(RuleFormulas, MoreThanOneCostsEachOneBeyondTheFirst)
{
    const struct {
        const char *name;
        TEVHaonao (*calc)(int);
    } rules[] = {{"#21", TRU教师单时课数禁超一::CalcEV},
                 {"#23", TRU教师区间不多趟::CalcEV},
                 {"#40", TRU教师指定日节互斥::CalcEV}};
    // Rows fit a cost of max(0, n - 1): one lesson is as free as none, and three give (-1, -2),
    // two beyond the first.
    const struct {
        int n;
        double h, bad;
    } cases[] = {{0, 1, 0}, {1, 1, 0}, {2, 0, -1}, {3, -1, -2}};
    for (const auto &r : rules)
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(r.name) + " n=" + std::to_string(c.n));
            EXPECT_TRUE(isEV(r.calc(c.n), c.h, c.bad));
        }
}

// ---- Relative excess over a limit ------------------------------------------------

TEST(RuleFormulas, RelativeExcessIsMeasuredAgainstTheLimit)
{
    // Every rule as (n, L), whatever its own argument order.
    const struct {
        // Rules #24 and #25 take the limit first, so each lambda reorders its arguments to (n, L).
        const char *name;
        std::function<TEVHaonao(int, int)> calc;
    } rules[] = {
        {"#1", [](int n, int L) { return TRU科目单时班数上限::CalcEV(n, L); }},
        {"#24", [](int n, int L) { return TRU教师单口课数上限::CalcEV(L, n); }},
        {"#25", [](int n, int L) { return TRU教师单日课数上限::CalcEV(L, n); }},
        {"#39", [](int n, int L) { return TRU资源单时用量不超限::CalcEV(n, L); }},
    };
    // Rows fit bad = -max(0, n - L) / L and h = 1 + bad: n = 6, L = 4 gives -2 / 4 = -0.5 and h
    // 0.5; n = 10, L = 2 gives -4 and h -3. Staying under the limit never lifts h above 1.
    const struct {
        int n, L;
        double h, bad;
    } cases[] = {
        {6, 4, 0.5, -0.5},
        {4, 3, 2.0 / 3, -1.0 / 3},
        {3, 2, 0.5, -0.5},
        {2, 2, 1, 0},
        {0, 3, 1, 0},
        {10, 2, -3, -4},
        // A limit of 0 is no limit, never a division by zero.
        {0, 0, 1, 0},
        {5, 0, 1, 0},
    };
    for (const auto &r : rules)
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(r.name) + " n=" + std::to_string(c.n) + " L=" + std::to_string(c.L));
            EXPECT_TRUE(isEV(r.calc(c.n, c.L), c.h, c.bad));
        }
}

// ---- Absolute excess -------------------------------------------------------------

TEST(RuleFormulas, AbsoluteExcessCountsLessonsBeyondTheLimit)
{
    // #20: L wanted at most, n lessons at disliked periods.
    EXPECT_TRUE(isEV(TRU教师同嫌课量上限::CalcEV(4, 4), 1, 0));
    // Staying under the limit earns nothing above 1.
    EXPECT_TRUE(isEV(TRU教师同嫌课量上限::CalcEV(4, 0), 1, 0));
    // Two over the limit of 4 gives bad -2 and h = 1 - 2.
    EXPECT_TRUE(isEV(TRU教师同嫌课量上限::CalcEV(4, 6), -1, -2));
    // Here a limit of 0 does count: one lesson is one in excess, unlike the relative rules, where
    // 0 means no limit.
    EXPECT_TRUE(isEV(TRU教师同嫌课量上限::CalcEV(0, 1), 0, -1));

    // #26: d the accumulated difference against the allowed L.
    EXPECT_TRUE(isEV(TRU教师正课进度对齐::CalcEV(3, 3), 1, 0));
    EXPECT_TRUE(isEV(TRU教师正课进度对齐::CalcEV(3, 1), 1, 0));
    // Same shape as #20: a difference of 5 against 3 allowed gives (-1, -2).
    EXPECT_TRUE(isEV(TRU教师正课进度对齐::CalcEV(3, 5), -1, -2));
}

TEST(RuleFormulas, RunsWithinTheLimitCountTheirLessons)
{
    // Expected h is the sum of each run's lessons up to L, and bad is minus the sum of each run's
    // excess: run 3 at L = 2 gives (2, -1), run 1 gives (1, 0), total (3, -1).
    const struct {
        int L;
        std::vector<int> runs;
        double h, bad;
    } cases[] = {
        {2, {3, 1}, 3, -1}, // (2, -1) + (1, 0)
        {3, {3, 2, 1}, 6, 0},
        {2, {4}, 2, -2},
        {4, {}, 0, 0},
    };
    for (const auto &c : cases) {
        // The segment starts at its default value, which the empty case expects to be (0, 0); each
        // run's value is then added with Plus.
        TEVHaonao segment;
        for (int r : c.runs)
            segment.Plus(TRU教师单趟课数上限::CalcEV(c.L, r));
        EXPECT_TRUE(isEV(segment, c.h, c.bad)) << "L=" << c.L;
    }
}

// ---- Span of a teacher's day ------------------------------------------------------

class SpanOfDay : public test::CalenFixture {
protected:
    // Returns a per-period count of length periods; a period listed twice gets 2. Each listed
    // index must be below periods.
    static std::vector<int> lessonsAt(int periods, std::initializer_list<int> at)
    {
        std::vector<int> h(std::size_t(periods), 0);
        for (int p : at)
            h[std::size_t(p)] += 1;
        return h;
    }
};

TEST_F(SpanOfDay, BreaksInsideTheSpanLengthenIt)
{
    // Five morning periods with a big break after period 1; noon after 4.
    make({.a = 5, .p = 3, .bigBreaks = QStringLiteral("1")});
    // Rows fit bad = -(span - L) / L: periods 0 to 4 span 5 plus 0.5 for the big break, so 5.5
    // against L = 5 gives -0.1 and h 0.9; against L = 4 with the noon break, 1.5 / 4 = 0.375.
    const struct {
        std::initializer_list<int> at;
        int L;
        double h, bad;
    } cases[] = {
        {{0, 4}, 5, 0.9, -0.1}, // span 5 + 0.5
        {{0, 4}, 6, 1, 0},
        {{2}, 1, 1, 0}, // a single lesson spans 1
        {{}, 1, 1, 0},
        {{2, 5}, 4, 0.625, -0.375},  // 4 + noon 1.5 = 5.5
        {{0, 1}, 2, 1, 0},           // the big break lies after the last lesson
        {{0, 4}, 0, 1, 0},           // no limit
        {{0, 0, 4, 4}, 5, 0.9, -0.1}, // two lessons in one period count once
    };
    for (const auto &c : cases) {
        // Every vector here has 8 entries; CalcEV checks the length against the current calendar,
        // as NeedsTheDayOfTheCurrentCalendar shows.
        const std::vector<int> h = lessonsAt(8, c.at);
        EXPECT_TRUE(isEV(TRU教师一天之内课时跨度上限::CalcEV(h, c.L), c.h, c.bad)) << "L=" << c.L;
    }
}

TEST_F(SpanOfDay, NoonAndEveningBreaksWeighMore)
{
    make({.a = 4, .p = 4, .n = 2});
    // Periods 3 to 8: 6 + noon 1.5 + evening 2.
    const std::vector<int> h = lessonsAt(10, {3, 8});
    // A span of 9.5 against L = 8 exceeds by 1.5, and 1.5 / 8 = 0.1875 gives bad -0.1875 and h
    // 0.8125.
    EXPECT_TRUE(isEV(TRU教师一天之内课时跨度上限::CalcEV(h, 8), 0.8125, -0.1875));
    EXPECT_TRUE(isEV(TRU教师一天之内课时跨度上限::CalcEV(h, 10), 1, 0));
}

TEST_F(SpanOfDay, NeedsTheDayOfTheCurrentCalendar)
{
    make({.a = 4, .p = 4});
    const std::vector<int> longer(9, 1);
    // A vector of 9 entries does not match this calendar's day and must fault under the method's
    // name.
    EXPECT_FAULT(TRU教师一天之内课时跨度上限::CalcEV(longer, 3), "TRU教师一天之内课时跨度上限.CalcEV");
    // Once the fixture's calendar is reset, the formula must fault even for an 8-entry vector.
    calen.reset();
    const std::vector<int> h(8, 0);
    EXPECT_FAULT(TRU教师一天之内课时跨度上限::CalcEV(h, 3), "TRU教师一天之内课时跨度上限.CalcEV");
}

// ---- Small counts ------------------------------------------------------------------

TEST(RuleFormulas, BlocksFewerThanExpectedAreIllegalJoins)
{
    // Rows fit h = second argument and bad = second minus first: (3, 1) gives h 1 and bad -2; (0,
    // 0) gives (0, 0), not the full 1.
    EXPECT_TRUE(isEV(TRU课素不得非法连堂::CalcEV(2, 2), 2, 0));
    EXPECT_TRUE(isEV(TRU课素不得非法连堂::CalcEV(3, 2), 2, -1));
    EXPECT_TRUE(isEV(TRU课素不得非法连堂::CalcEV(3, 1), 1, -2));
    EXPECT_TRUE(isEV(TRU课素不得非法连堂::CalcEV(0, 0), 0, 0));
}

TEST(RuleFormulas, EmptyPeriodsBeyondWhatRemainsToPlace)
{
    // Rows fit bad = -max(0, E - (N - P)) and h = 1 + bad: with N = 5 and P = 3, two periods
    // remain, so E = 2 is free and E = 3 costs one.
    const struct {
        int N, P, E;
        double h, bad;
    } cases[] = {
        {5, 0, 0, 1, 0}, // nothing placed, nothing lost
        {5, 3, 2, 1, 0},
        {5, 3, 3, 0, -1},
        {5, 5, 2, -1, -2},
        {0, 0, 0, 1, 0},
    };
    for (const auto &c : cases)
        EXPECT_TRUE(isEV(TRU班级非法空课尽量少::CalcEV(c.N, c.P, c.E), c.h, c.bad))
            << c.N << " " << c.P << " " << c.E;
}

TEST(RuleFormulas, TwoCoursesInOneHalfDayOrDay)
{
    // Rows fit bad = -x·y and h = 1 + bad: (2, 2) gives bad -4 and h -3, and a zero on either side
    // costs nothing.
    const struct {
        int x, y;
        double h, bad;
    } cases[] = {{0, 0, 1, 0}, {2, 0, 1, 0}, {0, 3, 1, 0}, {1, 1, 0, -1}, {2, 1, -1, -2}, {2, 2, -3, -4}};
    for (const auto &c : cases)
        EXPECT_TRUE(isEV(TRU班级科目一天半天不相容::CalcEV(c.x, c.y), c.h, c.bad)) << c.x << " " << c.y;
}

TEST(RuleFormulas, LessonsOnBothSidesOfAMealBreak)
{
    // Lessons on both sides cost exactly one, whatever their counts: (1, 1) and (2, 1) both give
    // (0, -1).
    EXPECT_TRUE(isEV(TRU教师饭从容::CalcEV(1, 1), 0, -1));
    EXPECT_TRUE(isEV(TRU教师饭从容::CalcEV(2, 1), 0, -1));
    EXPECT_TRUE(isEV(TRU教师饭从容::CalcEV(1, 0), 1, 0));
    EXPECT_TRUE(isEV(TRU教师饭从容::CalcEV(0, 2), 1, 0));
    EXPECT_TRUE(isEV(TRU教师饭从容::CalcEV(0, 0), 1, 0));
}

// ---- Course pairs and pre-scheduled lessons ------------------------------------------

struct Course {};
// Derives from TObject so that a Person * can go into the QList<TObject *> lists below.
struct Person : TObject {};

// An ordered pair: F前科 and F后科 are matched to the before and after courses in that order.
struct Pair {
    const Course *F前科;
    const Course *F后科;
};

TEST(RuleFormulas, OrderedPairMatchesOnlyInItsOrder)
{
    const Course A, B, C;
    const Pair ab{&A, &B};
    const QList<const Pair *> pairs{&ab};
    const Course *none = nullptr;
    // Only A then B matches the pair. The reverse order, another course, or a null on either side
    // leaves (1, 0), and an empty pair list matches nothing.
    const struct {
        const Course *before, *after;
        double h, bad;
    } cases[] = {
        {&A, &B, 0, -1},
        {&B, &A, 1, 0},
        {&A, &C, 1, 0},
        {none, &B, 1, 0},
        {&A, none, 1, 0},
    };
    for (const auto &c : cases)
        EXPECT_TRUE(isEV(TRU班级前后节互斥科目对::CalcEV(c.before, c.after, pairs), c.h, c.bad));
    EXPECT_TRUE(isEV(TRU班级前后节互斥科目对::CalcEV(&A, &B, QList<const Pair *>()), 1, 0));
}

struct Cmx {
    TA12Array<const Course *> FCourses;
    TRuleGate FRG;
};

// Fills positions 1 and 2 of FCourses and sets the gate's Level; position 0 is left as
// constructed.
Cmx cmx(const Course *first, const Course *second, EType level)
{
    Cmx c;
    c.FCourses[1] = first;
    c.FCourses[2] = second;
    c.FRG.Level = level;
    return c;
}

struct Ban {
    QList<const Cmx *> FCmx1s;
};

TEST(RuleFormulas, AdjacentPairTakesTheLevelOfThePairFound)
{
    const Course A, B, C;
    const Cmx abR = cmx(&A, &B, EType::R), acY = cmx(&A, &C, EType::Y), cbG = cmx(&C, &B, EType::G);
    const Cmx abY = cmx(&A, &B, EType::Y);
    // Order matters: abR comes before abY, so the A-B lookup stops at R.
    const Ban ban{{&abR, &acY, &cbG, &abY}};
    // h, soft and hard are expected for 好, 矬 and 错. A Y pair sets 矬 to -1, an R pair sets 错 to -1,
    // each with 好 at 0; an unmatched pair, or one at G, gives (1, 0, 0).
    const struct {
        const Course *before, *after;
        double h, soft, hard;
    } cases[] = {
        {&A, &C, 0, -1, 0},
        {&A, &B, 0, 0, -1}, // the first pair found decides
        {&B, &A, 1, 0, 0},
        {&C, &B, 1, 0, 0}, // a pair at neither Y nor R breaks nothing
        {&C, &A, 1, 0, 0},
    };
    for (const auto &c : cases) {
        TEVGeneral result;
        // Every component starts at 42, so a row passes only if the formula writes all three.
        result.SetValue(42, 42, 42);
        // Argument order is the ban, the course before, the result, then the course after.
        TRU班级科目前后节次不相邻::CalcEV(&ban, c.before, result, c.after);
        EXPECT_TRUE(isEV(result, c.h, c.soft, c.hard));
    }
}

// What the pre-scheduling rules read of an element.
struct Elem {
    const Course *FCourse;
    QList<Person *> FTeachers;
    QList<Person *> FBans;
};

TEST(RuleFormulas, ClassPreScheduledCellWantsTheNamedLesson)
{
    const Course math, art;
    Person t1, t2;
    const Elem byT1{&math, {&t1}, {}}, byT2T1{&math, {&t2, &t1}, {}}, artByT2T1{&art, {&t2, &t1}, {}};
    const QList<TObject *> t1t2{&t1, &t2}, nobody;
    // With no course, only the teacher set is compared and order is ignored; with a course, the
    // course must match too; with no teachers, the course alone decides. A missing element fails
    // the cell.
    const struct {
        const char *what;
        const Course *course;
        // Held by reference; t1t2 and nobody outlive the loop.
        const QList<TObject *> &teachers;
        const Elem *elem;
        double h, bad;
    } cases[] = {
        {"teachers only, one missing", nullptr, t1t2, &byT1, 0, -1},
        {"teachers only, in another order", nullptr, t1t2, &byT2T1, 1, 0},
        {"teachers only, other course", nullptr, t1t2, &artByT2T1, 1, 0},
        {"course and teachers", &math, t1t2, &byT2T1, 1, 0},
        {"course and teachers, other course", &math, t1t2, &artByT2T1, 0, -1},
        {"course only", &art, nobody, &artByT2T1, 1, 0},
        {"course only, other course", &math, nobody, &artByT2T1, 0, -1},
        {"empty cell", &math, t1t2, nullptr, 0, -1},
    };
    for (const auto &c : cases) {
        // Starting from kUntouched proves that the formula writes the result on every row.
        TEVHaonao result = kUntouched;
        TRU班级指定周日节预排::CalcEV(c.course, c.teachers, result, c.elem);
        EXPECT_TRUE(isEV(result, c.h, c.bad)) << c.what;
    }
    TEVHaonao result;
    const Course *none = nullptr;
    // With neither a course nor teachers the cell names nothing, and the call must fault.
    EXPECT_FAULT(TRU班级指定周日节预排::CalcEV(none, nobody, result, &byT1), "TRU班级指定周日节预排.CalcEV");
}

TEST(RuleFormulas, TeacherPreScheduledCellCountsTheLessonsThatDoNotMatch)
{
    const Course math, art;
    Person c1, c2;
    const Elem mathC1{&math, {}, {&c1}}, mathC1C2{&math, {}, {&c2, &c1}}, artC1{&art, {}, {&c1}};
    const QList<TObject *> c1Only{&c1}, nobody;
    using Elems = QList<const Elem *>;
    // Each element is matched on FCourse and on FBans, taken as a set, against the classes. bad is
    // minus the number that fail and h is 1 when at least one matches: {c2, c1} differs from {c1},
    // so only mathC1C2 fails the set row. With no element at all, the result is (0, -1).
    const struct {
        const char *what;
        const Course *course;
        const QList<TObject *> &classes;
        Elems elems;
        double h, bad;
    } cases[] = {
        {"one of two matches", &math, nobody, {&mathC1, &artC1}, 1, -1},
        {"all match", &math, nobody, {&mathC1, &mathC1C2}, 1, 0},
        {"none matches", &art, c1Only, {&mathC1, &mathC1C2}, 0, -2},
        {"classes as a set", nullptr, c1Only, {&mathC1, &artC1, &mathC1C2}, 1, -1},
        {"no lesson", &math, c1Only, {}, 0, -1},
    };
    for (const auto &c : cases) {
        TEVHaonao result = kUntouched;
        TRU教师指定周日节预排::CalcEV(c.course, c.classes, result, c.elems);
        EXPECT_TRUE(isEV(result, c.h, c.bad)) << c.what;
    }
    TEVHaonao result;
    const Course *none = nullptr;
    // As with the class rule, no course and an empty filter must fault.
    EXPECT_FAULT(TRU教师指定周日节预排::CalcEV(none, nobody, result, Elems{&mathC1}), "TRU教师指定周日节预排.CalcEV");
}

// ---- Requirements in three directions -------------------------------------------------

TEST(RuleFormulas, RequirementJudgesTheCountInTheSettingsDirection)
{
    using Calc = void (*)(QChar, int, TEVHaonao &, float, float);
    const struct {
        const char *name;
        Calc calc;
    } rules[] = {{"#4", TRU课素时区分布::CalcEV},
                 {"#5", TRU班级指定时间节连分布::CalcEV},
                 {"#19", TRU教师指定时间课数分布::CalcEV}};
    // Rows fit bad = -|n - W|, counted only in the direction the mode forbids, and h = 1 + bad.
    // With W = 4, n = 2 is two short for = and ≥ but fine for ≤, and n = 2 against W = 2.5 gives
    // (0.5, -0.5).
    const struct {
        char16_t mode;
        int n;
        float W;
        double h, bad;
    } cases[] = {
        {u'=', 2, 4, -1, -2},   {u'≥', 2, 4, -1, -2},  {u'≤', 2, 4, 1, 0},
        {u'=', 6, 4, -1, -2},   {u'≥', 6, 4, 1, 0},    {u'≤', 6, 4, -1, -2},
        {u'=', 4, 4, 1, 0},     {u'≥', 4, 4, 1, 0},    {u'≤', 4, 4, 1, 0},
        {u'=', 2, 2.5, 0.5, -0.5}, // W need not be whole
        {u'≥', 40, 2, 1, 0},       // however far above
        {u'≤', 0, 0, 1, 0},
    };
    for (const auto &r : rules)
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(r.name) + " " + QString(QChar(c.mode)).toStdString() + " n=" +
                         std::to_string(c.n) + " W=" + std::to_string(c.W));
            // The settled ratio is not used: a partial timetable is judged as it is.
            for (float sr : {1.0f, 0.25f}) {
                TEVHaonao result = kUntouched;
                r.calc(QChar(c.mode), c.n, result, sr, c.W);
                EXPECT_TRUE(isEV(result, c.h, c.bad));
            }
        }
    for (const auto &r : rules) {
        TEVHaonao result = kUntouched;
        // A mode other than =, ≥ and ≤ must leave the result unwritten.
        r.calc(QChar(u' '), 2, result, 1, 4);
        EXPECT_TRUE(isEV(result, kUntouched.好, kUntouched.孬)) << r.name;
    }
}

// ---- Half-days and days with lessons ----------------------------------------------------

TEST(RuleFormulas, HalfDaysOrDaysWithLessonsByMode)
{
    using Calc = void (*)(int, int, TEVHaonao &, float, QChar, std::span<const int>);
    const struct {
        const char *name;
        Calc calc;
    } rules[] = {{"#28", TRU教师有课口数多少::CalcEV}, {"#29", TRU教师有课日数多少::CalcEV}};
    // For ≤ the excess is weighted by the mean of q: five entries summing to 10 average 2, so one
    // over W = 4 gives bad -2 and h -1. With everything placed, room on the allowed side adds to
    // h: A = 2 under ≤ 4, or A = 6 under ≥ 4, gives h 3. Nothing placed gives (0, 0), not the full
    // 1.
    const struct {
        const char *what;
        char16_t mode;
        int W, A;
        float SR;
        std::vector<int> q;
        double h, bad;
    } cases[] = {
        // At most: the excess weighed by the average lessons of one place.
        {"one too many", u'≤', 4, 5, 1, {2, 2, 1, 3, 2}, -1, -2},
        {"fewer than allowed, half placed", u'≤', 4, 3, 0.5, {3, 3, 3}, 1, 0},
        {"fewer than allowed, all placed", u'≤', 4, 2, 1, {5, 5}, 3, 0},
        {"exactly allowed", u'≤', 4, 4, 1, {1, 1, 1, 1}, 1, 0},
        {"nothing placed", u'≤', 4, 0, 0, {}, 0, 0},
        // At least: the wanted number in proportion to the placed share.
        {"half placed, ahead of the share", u'≥', 4, 3, 0.5, {1, 1, 1}, 1, 0},
        {"all placed, one short", u'≥', 4, 3, 1, {1, 1, 1}, 0, -1},
        {"all placed, enough", u'≥', 4, 6, 1, {1, 1, 1, 1, 1, 1}, 3, 0},
        {"half placed, behind the share", u'≥', 8, 2, 0.5, {1, 1}, -0.5, -1},
        // Exactly: as the time-range requirements judge a count.
        {"exactly met", u'=', 4, 4, 0.5, {1, 1, 1, 1}, 1, 0},
        {"one short", u'=', 4, 3, 1, {1, 1, 1}, 0, -1},
        {"two over", u'=', 4, 6, 1, {1, 1, 1, 1, 1, 1}, -1, -2},
    };
    for (const auto &r : rules)
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(r.name) + " " + c.what);
            TEVHaonao result = kUntouched;
            // Argument order is W, A, result, SR, mode, then q.
            r.calc(c.W, c.A, result, c.SR, QChar(c.mode), c.q);
            EXPECT_TRUE(isEV(result, c.h, c.bad));
        }
    for (const auto &r : rules) {
        TEVHaonao result = kUntouched;
        // An unknown mode must leave the result as kUntouched.
        r.calc(4, 2, result, 1, QChar(u' '), std::vector<int>{1, 1});
        EXPECT_TRUE(isEV(result, kUntouched.好, kUntouched.孬)) << r.name;
    }
}

// ---- Evenness over the days -----------------------------------------------------------

T周期影响波 waveOf(int weeks, std::initializer_list<float> values)
{
    // days = size / weeks, so the values must fill whole weeks: 5 values over 2 weeks give days =
    // 2, and the fifth value would land in a third week.
    const int days = int(values.size()) / weeks;
    T周期影响波 wave(weeks, days);
    int i = 0;
    for (float v : values) {
        // Row-major: value i goes to week i / days, day i % days.
        wave.at(i / days, i % days) = v;
        ++i;
    }
    return wave;
}

TEST(RuleFormulas, EvennessOfAWave)
{
    using Calc = void (*)(const T周期影响波 &, TEVHaonao &, float);
    const Calc c7 = TRU课素周期影响均衡::CalcEV, c12 = TRU班级课性周期影响均衡::CalcEV,
               c13 = TRU班级课负周期影响均衡::CalcEV;
    const T周期影响波 zero = waveOf(1, {0, 0, 0, 0, 0});
    const T周期影响波 even = waveOf(2, {2, 2, 2, 2, 2, 2});
    // Each wave below has mean 1, so its population standard deviation equals its named
    // coefficient: 1.12 and 0.88 each differ from 1 by 0.12.
    const T周期影响波 cv012 = waveOf(1, {1.12f, 0.88f}); // coefficient of variation 0.12
    const T周期影响波 cv05 = waveOf(1, {1.5f, 0.5f, 1.5f, 0.5f});
    const T周期影响波 cv0086 = waveOf(1, {1.086f, 0.914f});
    const T周期影响波 cv0101 = waveOf(1, {1.101f, 0.899f});
    // The settled ratio scales the result: #13 on an even wave gives 1.5 at SR 1 and 0.75 at SR
    // 0.5, while #12 at SR 1.5 keeps its SR 1 value.
    const struct {
        const char *what;
        Calc calc;
        const T周期影响波 &wave;
        float SR;
        double h, bad;
    } cases[] = {
        {"#7 nothing", c7, zero, 1, 1.7, 0},
        {"#12 nothing", c12, zero, 1, 1.0 / 0.9, 0},
        {"#13 nothing", c13, zero, 1, 1.5, 0},
        {"#7 even", c7, even, 1, 1.7, 0},
        {"#13 even, half settled", c13, even, 0.5, 0.75, 0},
        {"#7 0.12", c7, cv012, 1, 0.3, -0.7},
        {"#12 0.12", c12, cv012, 1, -0.02 / 0.09, -0.02 / 0.09},
        {"#13 0.12", c13, cv012, 1, 0.9, 0},
        {"#13 0.5", c13, cv05, 1, -1, -1},
        {"#7 0.5, a quarter settled", c7, cv05, 0.25, -7.3 / 4, -8.3 / 4},
        // Just past the threshold: #7 grades a breach one above its margin,
        // #12 continues from 0 without a step.
        {"#7 just above", c7, cv0086, 1, 0.98, -0.02},
        {"#12 just above", c12, cv0101, 1, -0.001 / 0.09, -0.001 / 0.09},
        {"#12 settled beyond 1 is not scaled", c12, zero, 1.5, 1.0 / 0.9, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TEVHaonao result = kUntouched;
        c.calc(c.wave, result, c.SR);
        EXPECT_TRUE(isEV(result, c.h, c.bad));
    }
}

TEST(RuleFormulas, EvennessOfATeachersDays)
{
    const struct {
        const char *what;
        int n;
        std::vector<int> q;
        float SR;
        double h, bad;
    } cases[] = {
        {"one day", 1, {5}, 1, 1.5, 0},
        {"even", 3, {3, 3, 3}, 1, 1.5, 0},
        {"4 and 2", 2, {4, 2}, 1, 1 - 1.0 / 6, -1.0 / 6},
        {"5 and 1", 2, {5, 1}, 1, 1 - 11.0 / 6, -11.0 / 6},
        {"at the threshold", 2, {13, 7}, 1, 0, 0},
        {"4 and 2, half settled", 2, {4, 2}, 0.5, (1 - 1.0 / 6) / 2, -1.0 / 12},
        {"only the first n are read", 2, {4, 2, 9, 9}, 1, 1 - 1.0 / 6, -1.0 / 6},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TEVHaonao result = kUntouched;
        // The settled ratio scales both parts: {4, 2} gives (1 - 1/6, -1/6) at SR 1 and half of
        // each at SR 0.5. Entries past n are ignored.
        TRU教师有课日课数尽量均衡::CalcEV(c.n, c.q, result, c.SR);
        EXPECT_TRUE(isEV(result, c.h, c.bad));
    }
    TEVHaonao result;
    // n = 3 with only two counts must fault.
    EXPECT_FAULT(TRU教师有课日课数尽量均衡::CalcEV(3, std::vector<int>{1, 2}, result, 1),
                 "TRU教师有课日课数尽量均衡.CalcEV");
}

// ---- Spread over halves, groups, campuses, blocks and days ---------------------------

TEST(RuleFormulas, SpreadOfCounts)
{
    using Counts = std::vector<int>;
    // In every row h is exactly 1 above bad, and a list with at most one positive entry costs
    // nothing; #33 treats a negative count like an absent group. The #31 lambdas read q[0] and
    // q[1], so their rows need two entries.
    const struct {
        const char *what;
        std::function<TEVHaonao(const Counts &)> calc;
        Counts counts;
        double h, bad;
    } cases[] = {
        {"#8 blocks 2 and 1", [](const Counts &q) { return TRU课素一天半天不多堂::CalcEV(q); }, {2, 1}, -0.5, -1.5},
        {"#8 one block", [](const Counts &q) { return TRU课素一天半天不多堂::CalcEV(q); }, {3}, 1, 0},
        {"#8 no block", [](const Counts &q) { return TRU课素一天半天不多堂::CalcEV(q); }, {}, 1, 0},
        {"#8 three blocks", [](const Counts &q) { return TRU课素一天半天不多堂::CalcEV(q); }, {1, 1, 1}, -1, -2},
        {"#31 morning only", [](const Counts &q) { return TRU教师一天不多口::CalcEV(q[0], q[1]); }, {3, 0}, 1, 0},
        {"#31 afternoon only", [](const Counts &q) { return TRU教师一天不多口::CalcEV(q[0], q[1]); }, {0, 2}, 1, 0},
        {"#31 both", [](const Counts &q) { return TRU教师一天不多口::CalcEV(q[0], q[1]); }, {2, 1}, -0.5, -1.5},
        {"#33 two groups", [](const Counts &g) { return TRU教师一天不多强备课组::CalcEV(g); }, {2, 0, 1}, -0.5, -1.5},
        {"#33 one group", [](const Counts &g) { return TRU教师一天不多强备课组::CalcEV(g); }, {0, 4, 0}, 1, 0},
        {"#33 below zero is absent", [](const Counts &g) { return TRU教师一天不多强备课组::CalcEV(g); }, {2, -1}, 1, 0},
        {"#34 one campus", [](const Counts &k) { return TRU教师一天半天不多校::CalcEV(k); }, {0, 2, 0}, 1, 0},
        {"#34 three campuses", [](const Counts &k) { return TRU教师一天半天不多校::CalcEV(k); }, {1, 1, 1}, -1, -2},
    };
    for (const auto &c : cases)
        EXPECT_TRUE(isEV(c.calc(c.counts), c.h, c.bad)) << c.what;
}

TEST(RuleFormulas, HeadsOfAProgressGroupSumOverEveryDay)
{
    using Heads = TWArray<TDArray<T课头Array<int>>>;
    // The loop sets one head per day, alternating between positions 0 and 1 of the last dimension.
    Heads oneWeek(Heads::Dims{1, 5, 2});
    for (int d = 0; d < 5; ++d)
        oneWeek(0, d, d % 2) = 1;
    // The total sums a per-day value over every week and day: a day with one head or none gives 1,
    // so 5 days give 5.
    EXPECT_TRUE(isEV(TRU教师同组正课一天不多头::CalcEV(oneWeek), 5, 0));
    oneWeek(0, 2, 1) = 1; // day 2 now teaches both heads, one lane each
    // Day 2, with counts 1 and 1, now gives (0, -1) and lowers the total to 4.
    EXPECT_TRUE(isEV(TRU教师同组正课一天不多头::CalcEV(oneWeek), 4, -1));

    Heads twoWeeks(Heads::Dims{2, 6, 3});
    // 2 weeks of 6 empty days give 12.
    EXPECT_TRUE(isEV(TRU教师同组正课一天不多头::CalcEV(twoWeeks), 12, 0));
    twoWeeks(1, 5, 0) = 2;
    twoWeeks(1, 5, 2) = 1;
    // A day with counts 2 and 1 gives (-0.5, -1.5), the same as #8's {2, 1} row, so the total
    // becomes 11 - 0.5.
    EXPECT_TRUE(isEV(TRU教师同组正课一天不多头::CalcEV(twoWeeks), 11 - 0.5, -1.5));
}

TEST(RuleFormulas, WeekendAndWeekStartOfATwoWeekCycle)
{
    using Days = TWArray<TDArray<int>>;
    Days w(Days::Dims{2, 6});
    // Two pairs are judged, each pairing the sixth day of one week with the first day of the
    // other; with no lessons each pair gives 1.
    EXPECT_TRUE(isEV(TRU教师周末周首不都有课::CalcEV(w), 2, 0));
    w(0, 5) = 1;
    w(1, 0) = 1;
    // Week 0's day 5 and week 1's day 0 both have lessons, so that pair drops to (0, -1).
    EXPECT_TRUE(isEV(TRU教师周末周首不都有课::CalcEV(w), 1, -1));
    w(1, 5) = 2;
    w(0, 0) = 1;
    // The second pair wraps round: week 1's day 5 against week 0's day 0, counts 2 and 1, gives
    // (-0.5, -1.5); the sum is (-0.5, -2.5).
    EXPECT_TRUE(isEV(TRU教师周末周首不都有课::CalcEV(w), -0.5, -2.5));

    // Seven days: still the sixth day against the first.
    Days seven(Days::Dims{2, 7});
    seven(0, 6) = 3;
    seven(1, 0) = 3;
    // Index 6 is not judged: lessons there and on week 1's first day still leave (2, 0), because
    // week 0's day 5 is empty.
    EXPECT_TRUE(isEV(TRU教师周末周首不都有课::CalcEV(seven), 2, 0));

    // One week, or fewer than six days: the rule has nothing to judge.
    const struct {
        int weeks, days;
    } outside[] = {{1, 6}, {1, 7}, {2, 5}, {1, 5}};
    for (const auto &o : outside) {
        Days full(Days::Dims{o.weeks, o.days});
        // Every day holds 2, which would break each pair, yet CalcEV must return (0, 0) wherever
        // AppliesTo is false.
        full.fill(2);
        EXPECT_FALSE(TRU教师周末周首不都有课::AppliesTo(o.weeks, o.days));
        EXPECT_TRUE(isEV(TRU教师周末周首不都有课::CalcEV(full), 0, 0)) << o.weeks << "x" << o.days;
    }
    EXPECT_TRUE(TRU教师周末周首不都有课::AppliesTo(2, 6));
}

// ---- Settled ratio ----------------------------------------------------------------------

TEST(RuleFormulas, SettledRatioOfNothingPlannedIsOne)
{
    // Settled over planned, with nothing planned counted as fully settled: 3 of 4 gives 0.75.
    EXPECT_EQ(CalcSettledRatio(0, 0), 1.0f);
    EXPECT_EQ(CalcSettledRatio(0, 4), 0.0f);
    EXPECT_EQ(CalcSettledRatio(3, 4), 0.75f);
    EXPECT_EQ(CalcSettledRatio(4, 4), 1.0f);
}

} // namespace
