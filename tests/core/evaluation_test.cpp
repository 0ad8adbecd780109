/*
 * Checks three evaluation types. TEVHaonao holds a two-part value. TEVGeneral keeps three sums, 好,
 * 矬 and 错, and compares them in a fixed order. T周期影响波 is a weeks-by-days grid of weights. The
 * tests cover arithmetic, the three-way comparison, the brief classification, the change trend and
 * the unit wave, and check that the comparison never raises a message. The last test sizes the
 * wave from a calendar set up by a fixture, and creating a wave before one exists is a fault.
 */
#include "core/evaluation.h"
#include "core/notifier.h"

#include "expect_fault.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

using namespace pk;

TEST(TEVHaonao, ArithmeticAndQueries)
{
    TEVHaonao v;
    EXPECT_FALSE(v.Having());
    v.SetValue(1, -0.5f);
    EXPECT_TRUE(v.IsEqual(1, -0.5f));
    // Scale multiplies both parts: (1,-0.5)·2 is (2,-1). Plus with factor 3 adds 3·(0,-1) to give
    // (2,-4), and Minus undoes it. GetIV negates both parts.
    v.Scale(2);
    EXPECT_TRUE(v.IsEqual(2, -1));
    TEVHaonao w;
    w.SetValue(0, -1);
    v.Plus(w, 3);
    EXPECT_TRUE(v.IsEqual(2, -4));
    v.Minus(w, 3);
    EXPECT_TRUE(v.IsEqual(2, -1));
    EXPECT_TRUE((v + w).IsEqual(2, -2));
    EXPECT_TRUE((v - w).IsEqual(2, 0));
    EXPECT_TRUE(v.GetIV().IsEqual(-2, 1));
    // A value whose first part is zero still counts as having something.
    TEVHaonao only孬;
    only孬.SetValue(0, -1);
    EXPECT_TRUE(only孬.Having());
}

TEST(TEVHaonao, BriefAndTrend)
{
    TEVHaonao met;
    met.SetValue(1, 0);
    // A zero second part is eqbOK for any level. A non-zero one reads as 矬 under Y and 错 under R,
    // while G and eNull fault.
    EXPECT_EQ(met.CalcEBrief(EType::Y), TEBrief::eqbOK);
    EXPECT_EQ(met.CalcEBrief(EType::G), TEBrief::eqbOK);
    TEQ黄红变化趋势 t = TEQ黄红变化趋势::Y升;
    EXPECT_FALSE(met.TryGetYRChangeTrend(EType::G, t)); // no raise for a zero 孬

    TEVHaonao bad;
    bad.SetValue(0, -1);
    EXPECT_EQ(bad.CalcEBrief(EType::Y), TEBrief::eqbOnly矬);
    EXPECT_EQ(bad.CalcEBrief(EType::R), TEBrief::eqbOnly错);
    EXPECT_FAULT(bad.CalcEBrief(EType::G), "TEVHaonao.CalcEBrief");
    EXPECT_FAULT(bad.CalcEBrief(EType::eNull), "TEVHaonao.CalcEBrief");

    // A positive second part gives 升 and a negative one gives 降, for the level passed in.
    const struct { float nao; EType e; TEQ黄红变化趋势 trend; } cases[] = {
        {1, EType::Y, TEQ黄红变化趋势::Y升},
        {-1, EType::Y, TEQ黄红变化趋势::Y降},
        {2, EType::R, TEQ黄红变化趋势::R升},
        {-2, EType::R, TEQ黄红变化趋势::R降},
    };
    for (const auto &c : cases) {
        TEVHaonao v;
        v.SetValue(0, c.nao);
        ASSERT_TRUE(v.TryGetYRChangeTrend(c.e, t));
        EXPECT_EQ(t, c.trend);
    }
    EXPECT_FAULT(bad.TryGetYRChangeTrend(EType::G, t), "TEVHaonao.TryGetYRChangeTrend");
}

TEST(TEVGeneral, PlusAndMinusByLevel)
{
    TEVHaonao vc;
    vc.SetValue(0.5f, -2);
    // Plus always adds the first part to 好. It adds the second part to 矬 for Y or to 错 for R, and
    // G and eNull add nothing else. Factor 2 triples the sums, and the two Minus calls return them
    // to zero.
    const struct { EType e; double h, c, r; } cases[] = {
        {EType::G, 0.5, 0, 0},
        {EType::eNull, 0.5, 0, 0},
        {EType::Y, 0.5, -2, 0},
        {EType::R, 0.5, 0, -2},
    };
    for (const auto &c : cases) {
        TEVGeneral g;
        g.Plus(vc, c.e);
        EXPECT_EQ(g.好, c.h);
        EXPECT_EQ(g.矬, c.c);
        EXPECT_EQ(g.错, c.r);
        g.Plus(vc, c.e, 2);
        EXPECT_EQ(g.好, 3 * c.h);
        EXPECT_EQ(g.矬, 3 * c.c);
        EXPECT_EQ(g.错, 3 * c.r);
        g.Minus(vc, c.e);
        g.Minus(vc, c.e, 2);
        EXPECT_EQ(g.CompareToValue(0, 0, 0), 0);
    }
    TEVGeneral a, b;
    a.SetValue(1, -1, -2);
    b.SetValue(0.5f, -0.5f, -1);
    // a is exactly twice b, so a-2b is zero. After b is added back, a-b is zero again.
    a.Minus(b, 2);
    EXPECT_EQ(a.DR(), 0);
    a.Plus(b);
    const TEVGeneral d = a - b;
    EXPECT_EQ(d.DR(), 0);
}

TEST(TEVGeneral, CompareOrderIsErrorThenSoftThenGood)
{
    // 错 is compared first, then 矬, then 好, and the larger value is better. So 错 -1 against -2 wins
    // by 1 whatever the other sums.
    const struct { float h, c, e; float vh, vc, ve; int dr; } cases[] = {
        {0, 0, -1, 100, -100, -2, 1},   // a smaller hard violation wins whatever else
        {100, 0, -2, 0, -100, -1, -1},
        {0, -1, -1, 5, -2, -1, 1},      // equal 错: 矬 decides
        {5, -2, -1, 0, -1, -1, -1},
        {2, -1, -1, 1, -1, -1, 1},      // equal 错 and 矬: 好 decides
        {1, -1, -1, 2, -1, -1, -1},
        {1, -1, -1, 1, -1, -1, 0},
    };
    for (const auto &c : cases) {
        TEVGeneral g;
        g.SetValue(c.h, c.c, c.e);
        EXPECT_EQ(g.CompareToValue(c.vh, c.vc, c.ve), c.dr);
        TEVGeneral o;
        o.SetValue(c.vh, c.vc, c.ve);
        EXPECT_EQ(g.CompareToAnother(o), c.dr);
    }
}

TEST(TEVGeneral, CompareToAnotherRoundsOtherToSingleWithoutMessages)
{
    // Mid-scheduling the comparison must never stop at a message.
    RecordingNotifier rec;
    ScopedNotifier scope(&rec);
    // The other's sums are rounded to single precision: 0.1 as double and as
    // float differ, and the rounding decides the tie.
    TEVGeneral mine;
    // mine holds 0.1f widened to double, and other's 0.1 rounds to that same float, so they tie.
    mine.好 = double(0.1f);
    TEVGeneral other;
    other.好 = 0.1;
    EXPECT_EQ(mine.CompareToAnother(other), 0);

    // Beyond the single range the other's sums act as infinities.
    TEVGeneral huge;
    // -1e300 rounds to minus infinity in single precision. The unrounded -1e39 on this side is
    // finite and larger, so it wins.
    huge.错 = -1e300;
    TEVGeneral small;
    small.错 = -1e39;
    EXPECT_EQ(small.CompareToAnother(huge), 1);
    TEVGeneral negInf;
    negInf.错 = -std::numeric_limits<double>::infinity();
    EXPECT_EQ(negInf.CompareToAnother(huge), 0);
    // Just past FLT_MAX but inside the rounding half-ulp it stays FLT_MAX.
    TEVGeneral nearMax;
    // The float spacing near FLT_MAX is 2^104, so adding 2^100 stays under the half step of 2^103
    // and rounds back to FLT_MAX.
    nearMax.错 = -(double(FLT_MAX) + std::ldexp(1.0, 100));
    TEVGeneral atMax;
    atMax.错 = -double(FLT_MAX);
    EXPECT_EQ(atMax.CompareToAnother(nearMax), 0);

    // A NaN compares equal and the next field decides.
    TEVGeneral nan;
    // The NaN 错 ties in both directions, 矬 ties at zero, and 好 1 against 0 decides.
    nan.错 = std::numeric_limits<double>::quiet_NaN();
    nan.好 = 1;
    TEVGeneral plain;
    plain.错 = -5;
    EXPECT_EQ(nan.CompareToAnother(plain), 1);
    EXPECT_EQ(plain.CompareToAnother(nan), -1);

    // Infinities compare as values: minus infinity is worse than any sum.
    TEVGeneral inf;
    inf.错 = -5;
    inf.矬 = std::numeric_limits<double>::infinity();
    // plain's 矬 of 0 is below inf's +infinity, so plain is worse.
    EXPECT_EQ(plain.CompareToAnother(inf), -1);
    EXPECT_EQ(negInf.CompareToAnother(plain), -1);
    EXPECT_TRUE(rec.messages.empty());
}

TEST(TEVGeneral, BriefCheckAndTrend)
{
    // The brief reads the signs of 矬 and 错. Both zero is OK, and exactly one negative names that
    // one. Any other mix, including a positive 矬, gives eqbBoth矬错. CheckYR is true only when some
    // part is negative and none is positive.
    const struct { float c, e; TEBrief brief; bool yr; } cases[] = {
        {0, 0, TEBrief::eqbOK, false},
        {-1, 0, TEBrief::eqbOnly矬, true},
        {0, -1, TEBrief::eqbOnly错, true},
        {-1, -2, TEBrief::eqbBoth矬错, true},
        {1, 0, TEBrief::eqbBoth矬错, false},
    };
    for (const auto &c : cases) {
        TEVGeneral g;
        g.SetValue(0, c.c, c.e);
        EXPECT_EQ(g.CalcEBrief(), c.brief) << c.c << "," << c.e;
        EXPECT_EQ(g.CheckYR(), c.yr);
    }
    using T = TEQ黄红变化趋势;
    // Each non-zero part gives 升 when positive and 降 when negative. When both are non-zero, the
    // trend names both.
    const struct { float c, e; T trend; } trends[] = {
        {1, 0, T::Y升}, {-1, 0, T::Y降}, {0, 1, T::R升}, {0, -1, T::R降},
        {1, 1, T::Y升R升}, {1, -1, T::Y升R降}, {-1, 1, T::Y降R升}, {-1, -1, T::Y降R降},
    };
    for (const auto &c : trends) {
        TEVGeneral g;
        g.SetValue(0, c.c, c.e);
        T t = T::Y升;
        ASSERT_TRUE(g.TryGetYRChangeTrend(t));
        EXPECT_EQ(t, c.trend);
    }
    TEVGeneral zero;
    T t;
    EXPECT_FALSE(zero.TryGetYRChangeTrend(t));
}

TEST(T周期影响波, UnitWave)
{
    // One five-day week with the unit at day 0 falls by 1/5 a day: 1, 0.8, 0.6, 0.4, 0.2.
    const auto wave = T周期影响波::CreateAs单元波(1, 5, 0, 0);
    const std::vector<float> expected{1.0f, 0.8f, 0.6f, 0.4f, 0.2f};
    ASSERT_EQ(wave.ToArray().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_FLOAT_EQ(wave.ToArray()[i], expected[i]) << i;

    // Two weeks of three days, unit at week 1 day 1 (position 4): forward
    // distance wraps around the cycle.
    const auto w2 = T周期影响波::CreateAs单元波(2, 3, 1, 1);
    // The cycle has six positions. From position 4, day 2 of week 1 is 1 step ahead, giving 5/6.
    // Day 0 of week 0 is 2 steps ahead (4→5→0), giving 4/6. Day 0 of week 1 is 5 steps ahead,
    // giving 1/6.
    EXPECT_FLOAT_EQ(w2.at(1, 1), 1.0f);
    EXPECT_FLOAT_EQ(w2.at(1, 2), 5 / 6.0f);
    EXPECT_FLOAT_EQ(w2.at(0, 0), 4 / 6.0f);
    EXPECT_FLOAT_EQ(w2.at(1, 0), 1 / 6.0f); // the day before
    // Day 5 lies outside a five-day week.
    EXPECT_FAULT(T周期影响波::CreateAs单元波(1, 5, 0, 5), "T周期影响波.CreateAs单元波");
}

TEST(T周期影响波, ArithmeticAndFluctuation)
{
    T周期影响波 zero(1, 4);
    EXPECT_TRUE(zero.CheckIsZero());
    EXPECT_EQ(zero.Calc波动率(), 0.0f);

    T周期影响波 a(1, 2);
    a.at(0, 0) = 1;
    a.at(0, 1) = 3;
    EXPECT_FLOAT_EQ(a.Calc波动率(), 0.5f);
    T周期影响波 flat(1, 2);
    flat.at(0, 0) = 2;
    flat.at(0, 1) = 2;
    EXPECT_EQ(flat.Calc波动率(), 0.0f);

    const T周期影响波 sum = a + flat;
    EXPECT_EQ(sum.ToArray(), (std::vector<float>{3, 5}));
    T周期影响波 b(a);
    // A factor of 0.5 subtracts half of flat, {1-1, 3-1} = {0, 2}. Plus with the same factor
    // restores a.
    b.Minus(flat, 0.5f);
    EXPECT_EQ(b.ToArray(), (std::vector<float>{0, 2}));
    b.Plus(flat, 0.5f);
    EXPECT_EQ(b.ToArray(), a.ToArray());
    b.Clear();
    EXPECT_TRUE(b.CheckIsZero());
    T周期影响波 c;
    c.Copy(a);
    EXPECT_EQ(c.ToArray(), a.ToArray());
    // Waves of different sizes, two days against four, cannot be added.
    EXPECT_FAULT(a.Plus(zero), "T周期影响波.Plus");
}

#include "calen_test_support.h"

namespace {
using CurrentCalendar = test::CalenFixture;
} // namespace

TEST_F(CurrentCalendar, InfluenceWaveSizedFromTheCalendar)
{
    // Before make sets up a calendar, Create faults inside TCalenArrays.Count.
    EXPECT_FAULT(T周期影响波::Create(), "TCalenArrays.Count");
    make({.nxh = 1, .days = 5});
    const T周期影响波 unit = T周期影响波::CreateAs单元波(0, 0);
    EXPECT_EQ(unit.ToArray(), T周期影响波::CreateAs单元波(1, 5, 0, 0).ToArray());
    make({.nxh = 2, .days = 7});
    const T周期影响波 zero = T周期影响波::Create();
    EXPECT_EQ(zero.WeekCount(), 2);
    EXPECT_EQ(zero.DayCount(), 7);
    EXPECT_TRUE(zero.CheckIsZero());
    // With 2 weeks of 7 days there are 14 positions, and the unit at week 1 day 6 is position 13.
    // Position 0 is one step ahead of it, so its weight is 1 - 1/14 = 13/14.
    EXPECT_FLOAT_EQ(T周期影响波::CreateAs单元波(1, 6).at(0, 0), 13.0f / 14.0f);
}
