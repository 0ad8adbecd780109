/*
 * Checks the free array, number, direction and statistics routines through fixed inputs whose
 * expected results can be worked by hand. Each test calls the routines directly, with no shared
 * state between tests. Object arrays are compared by pointer identity. The statistics cases fix
 * the divisor as the item count, a population spread, and show that an empty input is reported
 * through EXPECT_FAULT rather than answered with a number.
 */
#include "core/array_routines.h"

#include "expect_fault.h"

#include <gtest/gtest.h>

using namespace pk;

TEST(ObjectRoutines, MembershipByIdentity)
{
    // The three ints have equal values, so any match below can come only from comparing addresses.
    int x = 0, y = 0, z = 0;
    const std::vector<int *> xy{&x, &y};
    EXPECT_TRUE(CheckObjInArray(&x, xy));
    EXPECT_FALSE(CheckObjInArray(&z, xy));
    EXPECT_TRUE(CheckArraysIntersect(std::vector<int *>{&z, &y}, xy));
    EXPECT_FALSE(CheckListsIntersect(std::vector<int *>{&z}, xy));
    // An empty first list has nothing to share with the second.
    EXPECT_FALSE(CheckArraysIntersect(std::vector<int *>{}, xy));
    // Only a is checked against b, and repeats are not counted.
    EXPECT_TRUE(CheckSameObjArrays(std::vector<int *>{&x, &x}, xy));
    EXPECT_FALSE(CheckSameObjArrays(xy, std::vector<int *>{&x}));
    EXPECT_FALSE(CheckSameObjArrays(std::vector<int *>{&x, &z}, xy));
    // The copy holds the same pointers in the same order, not copies of the ints.
    EXPECT_EQ(CopyObjArray(xy), xy);
}

TEST(NumberRoutines, Basics)
{
    EXPECT_EQ(MakeFilledIntArray(3, -2), (std::vector<std::int32_t>{-2, -2, -2}));
    EXPECT_TRUE(MakeFilledIntArray(0, 5).empty());
    EXPECT_EQ(SumOfInts({1, 2, -5}), -2);
    EXPECT_EQ(GetMaxOfShortInt(-3, 2), 2);
    EXPECT_EQ(GetMinOfShortInt(-3, 2), -3);
    EXPECT_EQ(GetMinOfIntArray({4, -1, 7}), -1);
    // An empty array has no minimum, so the call is expected to fault rather than return a
    // default.
    EXPECT_FAULT(GetMinOfIntArray({}), "GetMinOfIntArray");
}

TEST(NumberRoutines, TrySameSignNearerZero)
{
    // The pattern is that two nonzero values of the same sign give true and the one of smaller
    // magnitude. Mixed signs or a zero give false and write 0 over the 99 the loop presets.
    const struct { int a, b, r; bool ok; } cases[] = {
        {3, 5, 3, true}, {5, 3, 3, true}, {-3, -5, -3, true}, {-5, -3, -3, true},
        {-3, 5, 0, false}, {0, 4, 0, false}, {0, 0, 0, false}, {1, 1, 1, true},
    };
    for (const auto &c : cases) {
        int r = 99;
        EXPECT_EQ(TrySameSignNearerZero(c.a, c.b, r), c.ok) << c.a << "," << c.b;
        EXPECT_EQ(r, c.r);
    }
}

TEST(NumberRoutines, MixColors)
{
    const std::uint32_t red = 0x000000FF, blue = 0x00FF0000;
    // Each byte is averaged separately: (0xFF + 0x00) / 2 = 0x7F in both the red and the blue
    // byte.
    EXPECT_EQ(MixColors(red, blue), 0x007F007Fu);
    EXPECT_EQ(MixColors(0x12000001, 0x34000002), 0x12000001u); // top byte of a, (1+2)/2 = 1
    EXPECT_EQ(MixColors(0x00FFFFFF, 0x00FFFFFF), 0x00FFFFFFu);
}

TEST(Directions, Signs)
{
    EXPECT_EQ(BoolChangeToDR(false, true), 1);
    EXPECT_EQ(BoolChangeToDR(true, false), -1);
    EXPECT_EQ(BoolChangeToDR(true, true), 0);
    EXPECT_EQ(BoolChangeToDR(false, false), 0);
    EXPECT_EQ(IntToDR(-7), -1);
    EXPECT_EQ(IntToDR(0), 0);
    EXPECT_EQ(SingleToDR(0.25f), 1);
    EXPECT_EQ(SingleToDR(-0.0f), 0);
    EXPECT_EQ(DoubleToDR(std::nan("")), 0);
    // Subtracting 1 from INT32_MIN would overflow, so the sign must come from comparing the values
    // directly.
    EXPECT_EQ(CompareIntsToDR(INT32_MIN, 1), -1); // no overflow in a - b
    EXPECT_EQ(CompareIntsToDR(3, 3), 0);
}

TEST(Statistics, SinglesAndInts)
{
    const float same[] = {2, 2, 2};
    EXPECT_EQ(CalcSinglesCV(same, 3), 0.0f);
    const float zeros[] = {0, 0};
    EXPECT_EQ(CalcSinglesCV(zeros, 2), 0.0f);
    const float oneThree[] = {1, 3};
    // Mean 2, deviations -1 and 1, population variance (1 + 1) / 2 = 1, so the CV is 1 / 2 = 0.5.
    EXPECT_FLOAT_EQ(CalcSinglesCV(oneThree, 2), 0.5f);
    const float neg[] = {-1, -3};
    EXPECT_FLOAT_EQ(CalcSinglesCV(neg, 2), 0.5f); // absolute value
    float mean = 0;
    EXPECT_FLOAT_EQ(CalcSinglesStdDev(oneThree, 2, mean), 1.0f);
    EXPECT_FLOAT_EQ(mean, 2.0f);
    EXPECT_FLOAT_EQ(CalcSinglesMean(oneThree, 1), 1.0f); // first n items only
    const float rms[] = {3, 4};
    // (9 + 16) / 2 = 12.5, so the root mean square is sqrt(12.5).
    EXPECT_FLOAT_EQ(CalcSinglesRMS(rms, 2), std::sqrt(12.5f));

    const std::int32_t ints[] = {1, 2, 3, 4};
    // Mean 2.5, squared deviations 2.25 + 0.25 + 0.25 + 2.25 = 5, 5 / 4 = 1.25, sqrt ≈ 1.118034.
    EXPECT_NEAR(CalcIntsStdDev(ints, 4), 1.118034f, 1e-6);
    EXPECT_FLOAT_EQ(CalcIntsStdDev(ints, 4, mean), CalcIntsStdDev(ints, 4));
    EXPECT_FLOAT_EQ(mean, 2.5f);
    EXPECT_FLOAT_EQ(CalcIntsMean(ints, 3), 2.0f);
    EXPECT_FAULT(CalcIntsStdDev(ints, 0), "CalcIntsStdDev");

    // Deviations of integers beyond 2^24 are taken before rounding: the mean
    // 16777218 is exact, the deviations are -1 and 1.
    const std::int32_t big[] = {16777217, 16777219};
    EXPECT_EQ(CalcIntsStdDev(big, 2, mean), 1.0f);
    EXPECT_EQ(mean, 16777218.0f);
    EXPECT_FAULT(CalcSinglesCV(oneThree, 0), "CalcSinglesCV");
    EXPECT_FAULT(CalcBytesCV(nullptr, 0), "CalcBytesCV");
}

TEST(Statistics, Bytes)
{
    const std::uint8_t days[] = {2, 2, 0, 4, 2};
    float mean = 0;
    EXPECT_FLOAT_EQ(CalcBytesMean(days, 5), 2.0f);
    // Mean 2, squared deviations 0 + 0 + 4 + 4 + 0 = 8, 8 / 5 = 1.6.
    EXPECT_NEAR(CalcBytesStdDev(days, 5, mean), std::sqrt(1.6f), 1e-6);
    EXPECT_NEAR(CalcBytesCV(days, 5), std::sqrt(1.6f) / 2, 1e-6);
    const std::uint8_t none[] = {0, 0, 0};
    // A zero mean gives a CV of 0 instead of dividing by zero.
    EXPECT_EQ(CalcBytesCV(none, 3), 0.0f);
}
