/*
 * Checks the calendar-shaped arrays that are sized from the current calendar's day and period
 * counts, or from counts passed in when no calendar exists. Fixture cases first build a calendar
 * with make, and each array type then reads its lengths from it. The nested arrays are a single
 * row-major block that can be indexed level by level or with a call operator. The list forms
 * accept a fixed number of values, and some wrong counts are faults named after the routine.
 */
#include "calen_test_support.h"

#include "core/calen_arrays.h"
#include "core/calendar.h"

using namespace pk;
using namespace pk::test;

namespace {

class CalenArrays : public CalenFixture {};

TEST_F(CalenArrays, NestedArrayIsOneBlockIndexedOuterFirst)
{
    // With no early or evening periods, 4 + 4 gives 8 hours a day over 5 days.
    make({.days = 5, .a = 4, .p = 4});
    auto a = TDHour::CreateArray<int>();
    ASSERT_EQ(a.Length(), 5);
    ASSERT_EQ(a[0].Length(), 8);
    for (int d = 0; d < 5; ++d)
        for (int h = 0; h < 8; ++h)
            a[d][h] = d * 100 + h;
    // Element [d][h] sits at d * H + h of the one block.
    EXPECT_EQ(a.data()[3 * 8 + 5], 305);
    // Consecutive days are adjacent in memory, each row 8 ints long.
    EXPECT_EQ(&a[1][0], &a[0][0] + 8);
    EXPECT_EQ(a(4, 7), 407);

    TDHour::FillArray(a, 7);
    for (int v : a)
        EXPECT_EQ(v, 7);
    // 5 days × 8 hours = 40 elements.
    EXPECT_EQ(a.count(), 40u);

    auto w = TWDHour::CreateArray<bool>(true);
    // With this shape the leading week level has length 1.
    EXPECT_EQ(w.dims(), (std::array<int, 3>{1, 5, 8}));
    EXPECT_TRUE(w[0][4][7]);
}

TEST_F(CalenArrays, WeekListForm)
{
    const struct { int weeks; std::initializer_list<bool> values; std::vector<bool> expected; } cases[] = {
        {1, {true, false}, {true}},
        {2, {true, false}, {true, false}},
        {2, {true}, {true, true}},
        {2, {true, true, true}, {false, false}},
        {2, {}, {false, false}},
    };
    for (const auto &c : cases) {
        auto a = TWeek::CreateArrayFrom<bool>(c.weeks, c.values);
        ASSERT_EQ(a.Length(), c.weeks);
        for (int i = 0; i < c.weeks; ++i)
            EXPECT_EQ(a[i], c.expected[std::size_t(i)]) << c.weeks << " " << c.values.size();
    }
    TWArray<QString> src = TWeek::CreateArrayFrom<QString>(2, {QStringLiteral("x"), QStringLiteral("y")});
    TWArray<QString> dst;
    TWeek::CopyArray(src, dst);
    EXPECT_EQ(dst, src);
    // Copying an empty array empties the destination instead of leaving the old contents.
    TWeek::CopyArray(TWArray<QString>(), dst);
    EXPECT_EQ(dst.Length(), 0);
}

TEST_F(CalenArrays, HourListFormIsStrict)
{
    make({.days = 5, .a = 4, .p = 4});
    auto eight = THour::CreateArrayFrom<int>({1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ(eight[7], 8);
    auto one = THour::CreateArrayFrom<int>({9});
    EXPECT_EQ(one.Length(), 8);
    EXPECT_EQ(one[5], 9);
    auto none = THour::CreateArrayFrom<int>({});
    EXPECT_EQ(none.Length(), 8);
    EXPECT_EQ(none[0], 0);
    // Unlike the week form, a list that is neither one value nor one per hour is a fault.
    EXPECT_EQ(faultOf([] { THour::CreateArrayFrom<int>({1, 2, 3, 4, 5}); }), QStringLiteral("THour.CreateArray"));
}

TEST_F(CalenArrays, FixedInnerLevelsAreFilledWhole)
{
    TCalen &c = make({.days = 3, .a = 2, .p = 1});
    // Three days with two morning periods and one afternoon period yield 2 as NUM_J.
    EXPECT_EQ(c.NUM_J(), 2);
    auto dj = TDJian::CreateArray<int>(5);
    // The outer length is the day count and the inner length is NUM_J.
    EXPECT_EQ(dj.dims(), (std::array<int, 2>{3, 2}));

    auto wq = TWQob::CreateArray<int>();
    TWQob::FillArray(wq, 4);
    for (QType q : {QType::正, QType::补, QType::早, QType::晚})
        EXPECT_EQ(wq[0][q], 4);
    auto wk = TWKob::CreateArray<QString>(QStringLiteral("k"));
    EXPECT_EQ(wk[0][KType::下], QStringLiteral("k"));
    auto wdk = TWDKob::CreateArray<int>();
    EXPECT_EQ(wdk.dims(), (std::array<int, 2>{1, 3}));
    EXPECT_EQ(wdk[0][2][KType::上], 0);

    TKArray<int> k{};
    TKob::FillArray(k, 3);
    // Both KType slots hold 3.
    EXPECT_EQ(k[KType::上] + k[KType::下], 6);
}

TEST(CalenArraysNoCalendar, GivenCountsAndResizeInPlace)
{
    // Before a calendar exists counts are given; a calendar with no gaps is
    // sized the same way (J = 0).
    auto dj = TDJian::CreateArraySized<int>(4, 0);
    EXPECT_EQ(dj.dims(), (std::array<int, 2>{4, 0}));
    TDJian::FillArray(dj, 1); // nothing to fill
    EXPECT_EQ(dj.count(), 0u);

    auto a = TDHour::CreateArraySized<int>(2, 3);
    a(1, 2) = 12;
    a(0, 0) = 1;
    // Resizing keeps the elements inside both the old and the new shape and zeroes the rest.
    a.resize({3, 2});
    EXPECT_EQ(a(0, 0), 1);
    EXPECT_EQ(a(2, 1), 0);
    // Widening again does not restore the value at column 2: shrinking had already dropped it.
    a.resize({3, 4});
    EXPECT_EQ(a(1, 2), 0); // was cut off at width 2
    // 128 days is rejected by the creation routine.
    EXPECT_EQ(faultOf([] { TDHour::CreateArraySized<int>(128, 1); }), QStringLiteral("TCalenArrays.CreateArray"));

    // A moved-from array is empty, not a shape without a block.
    auto moved = std::move(a);
    EXPECT_EQ(moved(0, 0), 1);
    EXPECT_EQ(a.Length(), 0); // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(a.count(), 0u);
    EXPECT_EQ(a.begin(), a.end());
    a = TDHour::CreateArraySized<int>(1, 1);
    moved = std::move(a);
    EXPECT_EQ(moved.dims(), (std::array<int, 2>{1, 1}));
    EXPECT_TRUE(a.isEmpty());
    // Without a calendar, the form that reads counts from it faults.
    EXPECT_EQ(faultOf([] { TDHour::CreateArray<int>(); }), QStringLiteral("TCalenArrays.Count"));

    auto heads = CreateCountedArray<int>(3, 1);
    EXPECT_EQ(heads.Length(), 3);
    EXPECT_EQ(heads[2], 1);
    auto runs = CreateCountedArray<TLLLArray<int>>(2);
    // The inner index starts at 1, so [3] is a valid slot.
    runs[1][3] = 5; // runs of 3, 1-based
    EXPECT_EQ(runs[1][3], 5);

    TGH12Array<int> gh{};
    gh[1] = 10;
    gh[2] = 20;
    // The array is 1-based, so index 1 lands in v[0].
    EXPECT_EQ(gh.v[0], 10);
    TAPArray<int> ap{};
    ap[SType::P] = 2;
    EXPECT_EQ(ap.v[1], 2);
}

} // namespace
