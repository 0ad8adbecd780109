/*
 * Checks the per-week integer value TWTASInt and the small helpers beside it. The tests cover
 * building a value from a week count and values, the text form read by FNSTo and written by ToFNS,
 * arithmetic and in-place changes, and the checks on signs and on how two weeks differ. Each case
 * compares Seprs, the per-week values, with Total, which every case shows as their sum. Operations
 * that mix values with different week counts must fault and leave the target as it was. The last
 * test runs under a calendar fixture, where the week count comes from the calendar set by make
 * instead of from an argument.
 */
#include "core/text_utils.h"
#include "core/weekly.h"

#include "expect_fault.h"

#include <gtest/gtest.h>

#include <array>

using namespace pk;

namespace {
QString s(const char *t) { return QString::fromUtf8(t); }
// Builds a two-week value from its two per-week numbers, so w2(3, 2) has Seprs {3, 2} and Total 5.
TWTASInt w2(int a, int b) { return TWTASInt::Create(2, {a, b}); }
} // namespace

TEST(TWTASInt, CreateFromValues)
{
    // A single value fills every week, and a list as long as the weeks is taken as it is; the
    // other rows pin what a longer or an empty list gives.
    const struct { int weeks; std::vector<int> values; std::vector<int> seprs; int total; } cases[] = {
        {1, {4}, {4}, 4},
        {2, {4}, {4, 4}, 8},
        {2, {3, 2}, {3, 2}, 5},
        {1, {3, 2}, {3}, 3},
        {2, {1, 2, 3}, {0, 0}, 0},
        {2, {}, {0, 0}, 0},
    };
    for (const auto &c : cases) {
        const TWTASInt v = TWTASInt::Create(c.weeks, c.values);
        EXPECT_EQ(v.Seprs, c.seprs);
        EXPECT_EQ(v.Total, c.total);
    }
    // The array's length supplies the week count, and Total is -1 + 5 = 4.
    const TWTASInt fromArray = TWTASInt::CreateFromWArray(std::array<int, 2>{-1, 5});
    EXPECT_EQ(fromArray, w2(-1, 5));
    EXPECT_EQ(fromArray.Total, 4);
}

TEST(TWTASInt, TextForm)
{
    // The last field is what ToFNS writes back: equal weeks collapse to one number, so two weeks
    // read from "4" print as "4" again.
    const struct { int weeks; const char *text; std::vector<int> seprs; int total; const char *back; } cases[] = {
        {1, "4", {4}, 4, "4"},
        {2, "4", {4, 4}, 8, "4"},
        {2, "3|2", {3, 2}, 5, "3|2"},
        {2, "-1|0", {-1, 0}, -1, "-1|0"},
    };
    for (const auto &c : cases) {
        const TWTASInt v = TWTASInt::FNSTo(c.weeks, s(c.text));
        EXPECT_EQ(v.Seprs, c.seprs) << c.text;
        EXPECT_EQ(v.Total, c.total) << c.text;
        EXPECT_EQ(v.ToFNS(), s(c.back));
    }
    // A text with a different number of parts than weeks faults under "FNSToWArray" instead of
    // being cut or padded. A part that is not a number, or one beyond int range, throws
    // ConvertError.
    EXPECT_FAULT(TWTASInt::FNSTo(1, s("4|2")), "FNSToWArray");
    EXPECT_FAULT(TWTASInt::FNSTo(2, s("1|2|3")), "FNSToWArray");
    EXPECT_THROW(TWTASInt::FNSTo(2, s("3|x")), ConvertError);
    EXPECT_THROW(TWTASInt::FNSTo(1, s("99999999999")), ConvertError); // no silent wrap
}

TEST(TWTASInt, Arithmetic)
{
    // Subtraction and scalar multiplication work week by week and recompute Total: {3,2} - {1,1} =
    // {2,1}, Total 3.
    const TWTASInt d = w2(3, 2) - w2(1, 1);
    EXPECT_EQ(d.Seprs, (std::vector<int>{2, 1}));
    EXPECT_EQ(d.Total, 3);
    const TWTASInt m = w2(3, 2) * -1;
    EXPECT_EQ(m.Seprs, (std::vector<int>{-3, -2}));
    EXPECT_EQ(m.Total, -5);
    EXPECT_EQ(w2(3, 2) + w2(1, -4), w2(4, -2));
    EXPECT_EQ(2 * w2(1, 2), w2(2, 4));
    EXPECT_EQ(w2(3, 2).GetInverse(), m);

    // Change, Inc and Dec add to the value in place rather than replace it. Change(1, 3) adds 3 to
    // week index 1, and Change with a whole value or array adds each of its weeks.
    TWTASInt v = w2(0, 0);
    v.Change(1, 3);
    EXPECT_EQ(v, w2(0, 3));
    v.Change(std::array<int, 2>{1, 1});
    EXPECT_EQ(v, w2(1, 4));
    v.Inc(w2(1, 1));
    EXPECT_EQ(v, w2(2, 5));
    v.Dec(w2(2, 2));
    EXPECT_EQ(v, w2(0, 3));
    v.Change(w2(5, 0));
    EXPECT_EQ(v, w2(5, 3));
    v.DoInverse();
    EXPECT_EQ(v, w2(-5, -3));
    EXPECT_EQ(v.Total, -8);

    // The copy is independent.
    TWTASInt c = v.Clone();
    c.Change(0, 1);
    EXPECT_EQ(v, w2(-5, -3));
}

TEST(TWTASInt, MismatchedWeeksRaiseAndChangeNothing)
{
    // Each call below pairs a two-week value with a one-week one, and the fault text names the
    // operation. The final checks show that neither the weeks nor Total moved.
    TWTASInt v = w2(1, 2);
    const TWTASInt one = TWTASInt::Create(1, {7});
    EXPECT_FAULT(v.Inc(one), "TWTASInt.Inc");
    EXPECT_FAULT(v.Dec(one), "TWTASInt.Dec");
    EXPECT_FAULT(v.Change(std::array<int, 1>{1}), "TWTASInt.Change");
    EXPECT_FAULT((void)(v + one), "TWTASInt.Add");
    EXPECT_FAULT((void)(v - one), "TWTASInt.Subtract");
    EXPECT_EQ(v, w2(1, 2));
    EXPECT_EQ(v.Total, 3);
}

TEST(TWTASInt, Equality)
{
    EXPECT_TRUE(w2(1, 2).CheckEqualToAnother(w2(1, 2)));
    EXPECT_TRUE(w2(1, 2) != w2(2, 1));
    // Both values total 2, so equality must compare the week count and each week, not only Total.
    EXPECT_TRUE(TWTASInt::Create(1, {2}) != TWTASInt::Create(2, {1, 1})); // same total, other weeks
}

TEST(TWTASInt, NegativeWeeks)
{
    // flags starts with a true in week 1 to show that the call writes every entry, not only the
    // negative ones. It returns the number of negative weeks.
    std::array<bool, 2> flags{false, true};
    EXPECT_EQ(w2(-1, 2).CheckSeprs负数位(flags), 1);
    EXPECT_EQ(flags, (std::array<bool, 2>{true, false}));
    EXPECT_EQ(w2(-1, -2).CheckSeprs负数位(), 2);
    std::array<bool, 1> wrong{};
    EXPECT_FAULT(w2(-1, 2).CheckSeprs负数位(wrong), "TWTASInt.CheckSeprs负数位置");
}

TEST(TWTASInt, CheckWellAndWSided)
{
    // Per the rows, well is the week value nearer zero, sided is the other week minus it, and w is
    // the index of that other week, or -1 when both weeks are equal. For 3|2: well 2, sided 3 - 2
    // = 1, w 0.
    const struct { int a, b; int well, sided, w; } cases[] = {
        {3, 2, 2, 1, 0}, {2, 3, 2, 1, 1}, {-1, -3, -1, -2, 1}, {0, 4, 0, 4, 1},
        {2, 2, 2, 0, -1}, {0, 0, 0, 0, -1}, {-4, 0, 0, -4, 0},
    };
    for (const auto &c : cases) {
        // Starting each output at 99 shows that every output is written in every case.
        int well = 99, sided = 99, w = 99;
        w2(c.a, c.b).CheckWellAndWSided(well, sided, w);
        EXPECT_EQ(well, c.well) << c.a << "|" << c.b;
        EXPECT_EQ(sided, c.sided) << c.a << "|" << c.b;
        EXPECT_EQ(w, c.w) << c.a << "|" << c.b;
    }
    int well, sided, w;
    TWTASInt::Create(1, {5}).CheckWellAndWSided(well, sided, w);
    EXPECT_EQ(well, 5);
    EXPECT_EQ(sided, 0);
    EXPECT_EQ(w, -1);
    // A positive and a negative week, as in 1|-1, fault, and so do three weeks; one week gives
    // sided 0 and w -1.
    EXPECT_FAULT(w2(1, -1).CheckWellAndWSided(well, sided, w), "TWTASInt.CheckWellAndWSided");
    EXPECT_FAULT(TWTASInt::Create(3, {1}).CheckWellAndWSided(well, sided, w), "TWTASInt.CheckWellAndWSided");
}

TEST(GroupKinds, Words)
{
    // Each kind must round-trip through its word. FNSTo accepts only the exact upper-case word of
    // its own enum, so other casing, another enum's word and an empty string all fault.
    const struct { TBGK k; const char *word; } bgk[] = {
        {TBGK::bgkAll, "ALL"}, {TBGK::bgkXiao, "XIAO"}, {TBGK::bgkGrade, "GRADE"}, {TBGK::bgkCustom, "CUSTOM"}};
    for (const auto &c : bgk) {
        EXPECT_EQ(TBGKHelper::ToFNS(c.k), s(c.word));
        EXPECT_EQ(TBGKHelper::FNSTo(s(c.word)), c.k);
    }
    const struct { TTGK k; const char *word; } tgk[] = {
        {TTGK::tgkAll, "ALL"}, {TTGK::tgkZhuren, "ZHUREN"}, {TTGK::tgkGrade, "GRADE"},
        {TTGK::tgkCourse, "COURSE"}, {TTGK::tgkCoursub, "COURSUB"}, {TTGK::tgkCustom, "CUSTOM"}};
    for (const auto &c : tgk) {
        EXPECT_EQ(TTGKHelper::ToFNS(c.k), s(c.word));
        EXPECT_EQ(TTGKHelper::FNSTo(s(c.word)), c.k);
    }
    EXPECT_FAULT(TBGKHelper::FNSTo(s("xiao")), "TBGKHelper.FNSTo");
    EXPECT_FAULT(TBGKHelper::FNSTo(s("ZHUREN")), "TBGKHelper.FNSTo");
    EXPECT_FAULT(TTGKHelper::FNSTo(s("Course")), "TTGKHelper.FNSTo");
    EXPECT_FAULT(TTGKHelper::FNSTo(QString()), "TTGKHelper.FNSTo");
}

TEST(MakeTX01, Flags)
{
    // The first flag sets the left digit of the result's name and the second sets the right.
    EXPECT_EQ(MakeTX01(true, true), TX01::x11);
    EXPECT_EQ(MakeTX01(true, false), TX01::x10);
    EXPECT_EQ(MakeTX01(false, true), TX01::x01);
    EXPECT_EQ(MakeTX01(false, false), TX01::x00);
}

TEST(LLLTypeHelper, Texts)
{
    // A run of 1 reads 单节 and longer runs read N节连; the second argument appends 课, and a run of 4
    // faults.
    const struct { int lll; bool ke; const char *text; } cases[] = {
        {1, true, "单节课"}, {1, false, "单节"}, {2, true, "2节连课"}, {2, false, "2节连"}, {3, false, "3节连"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LLLTypeHelper::ToText(c.lll, c.ke), s(c.text));
    EXPECT_FAULT(LLLTypeHelper::ToText(4, false), "LLLTypeHelper.ToText");
}

#include "calen_test_support.h"

namespace {
using CurrentCalendar = test::CalenFixture;
} // namespace

TEST_F(CurrentCalendar, WeeklyCountsTakeTheCalendarsWeeks)
{
    // Until make sets up a calendar, the overloads without a week count fault on
    // "TCalenArrays.Count".
    EXPECT_FAULT(TWTASInt::Create(), "TCalenArrays.Count"); // no calendar yet

    // After make({.nxh = 2}) the overloads without a week count give two weeks, so FNSTo("4")
    // fills both weeks and Total is 8.
    make({.nxh = 2});
    EXPECT_EQ(TWTASInt::Create(), w2(0, 0));
    EXPECT_EQ(TWTASInt::Create({3}), w2(3, 3));
    EXPECT_EQ(TWTASInt::FNSTo(s("4")).Total, 8);
    EXPECT_EQ(TWTASInt::FNSTo(s("3|2")), w2(3, 2));

    // The calendar's own per-week arrays work with every array form.
    TWArray<int> change = TWArray<int>::from({1, -2});
    // TWArray values work wherever std::array does: in creation, in Change, which adds 1|-2 again
    // to give 2|-4, and in the negative-week flags.
    TWTASInt v = TWTASInt::CreateFromWArray(change);
    EXPECT_EQ(v, w2(1, -2));
    v.Change(change);
    EXPECT_EQ(v, w2(2, -4));
    TWArray<bool> flags = TWArray<bool>::from({true, true});
    EXPECT_EQ(v.CheckSeprs负数位(flags), 1);
    EXPECT_FALSE(flags[0]);
    EXPECT_TRUE(flags[1]);
    // The flags false, true fold into TX01::x01, matching MakeTX01(false, true).
    EXPECT_EQ(TotalWCheckeds(flags), TX01::x01);

    // Remaking with one week makes Create keep only the first value and makes FNSTo fault on two
    // parts.
    make({.nxh = 1});
    EXPECT_EQ(TWTASInt::Create({3, 2}), TWTASInt::Create(1, {3}));
    EXPECT_FAULT(TWTASInt::FNSTo(s("4|2")), "FNSToWArray");
}
