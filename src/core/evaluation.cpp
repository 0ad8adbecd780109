/*
 * Derives verdicts and change trends from evaluation values, orders accumulated evaluations field
 * by field, and builds and combines cyclic waves held as flat float arrays of weeks times days.
 */
#include "core/evaluation.h"

#include "core/array_routines.h"
#include "core/calen_arrays.h"
#include "core/fault.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace pk {

TEBrief TEVHaonao::CalcEBrief(EType e) const
{
    // A zero 孬 means the rule is met whatever the level; otherwise only Y and R have a verdict,
    // and G or eNull raise.
    if (孬 == 0.0f)
        return TEBrief::eqbOK;
    if (e == EType::Y)
        return TEBrief::eqbOnly矬;
    if (e == EType::R)
        return TEBrief::eqbOnly错;
    raise("TEVHaonao.CalcEBrief");
}

bool TEVHaonao::TryGetYRChangeTrend(EType e, TEQ黄红变化趋势 &trend) const
{
    if (孬 == 0.0f)
        return false;
    // Any nonzero 孬 gives a direction: positive reads as rising, negative as falling.
    const bool up = 孬 > 0.0f;
    if (e == EType::Y)
        trend = up ? TEQ黄红变化趋势::Y升 : TEQ黄红变化趋势::Y降;
    else if (e == EType::R)
        trend = up ? TEQ黄红变化趋势::R升 : TEQ黄红变化趋势::R降;
    else
        raise("TEVHaonao.TryGetYRChangeTrend");
    return true;
}

namespace {

TDR compareField(double mine, double theirs)
{
    if (mine > theirs)
        return 1;
    if (mine < theirs)
        return -1;
    return 0; // equal, or a NaN on either side
}

// Rounds to single precision as a float conversion would, but defines the
// overflow: beyond the largest float (after rounding) the result is infinite.
double toSingle(double v)
{
    if (std::isnan(v))
        return v;
    // Values between FLT_MAX and this limit round down to FLT_MAX, as nearest rounding would; from
    // the limit up they overflow to infinity.
    const double limit = double(FLT_MAX) + std::ldexp(1.0, 103); // FLT_MAX + half an ulp
    if (v >= limit)
        return std::numeric_limits<double>::infinity();
    if (v <= -limit)
        return -std::numeric_limits<double>::infinity();
    if (v > FLT_MAX)
        return FLT_MAX;
    if (v < -FLT_MAX)
        return -FLT_MAX;
    return static_cast<float>(v);
}

} // namespace

TDR TEVGeneral::CompareToValue(double h, double c, double e) const
{
    // The first field that differs decides the result; e.g. 错 of -1 against -2 returns 1 without
    // looking at 矬.
    if (TDR r = compareField(错, e))
        return r;
    if (TDR r = compareField(矬, c))
        return r;
    return compareField(好, h);
}

TDR TEVGeneral::CompareToAnother(const TEVGeneral &other) const
{
    return CompareToValue(toSingle(other.好), toSingle(other.矬), toSingle(other.错));
}

TEBrief TEVGeneral::CalcEBrief() const
{
    // The sums are compared with exact zero; e.g. 矬 -0.5 with 错 0 gives eqbOnly矬.
    if (矬 == 0 && 错 == 0)
        return TEBrief::eqbOK;
    if (矬 < 0 && 错 == 0)
        return TEBrief::eqbOnly矬;
    if (矬 == 0 && 错 < 0)
        return TEBrief::eqbOnly错;
    return TEBrief::eqbBoth矬错;
}

bool TEVGeneral::TryGetYRChangeTrend(TEQ黄红变化趋势 &trend) const
{
    // The signs of the two sums pick one of the eight trends; when both are zero the result is
    // false and trend is left untouched.
    const int y = 矬 > 0 ? 1 : 矬 < 0 ? -1 : 0;
    const int r = 错 > 0 ? 1 : 错 < 0 ? -1 : 0;
    using T = TEQ黄红变化趋势;
    if (r == 0) {
        if (y == 0)
            return false;
        trend = y > 0 ? T::Y升 : T::Y降;
    } else if (y == 0) {
        trend = r > 0 ? T::R升 : T::R降;
    } else if (y > 0) {
        trend = r > 0 ? T::Y升R升 : T::Y升R降;
    } else {
        trend = r > 0 ? T::Y降R升 : T::Y降R降;
    }
    return true;
}

T周期影响波::T周期影响波(int weekCount, int dayCount)
    : m_weeks(weekCount), m_days(dayCount),
      FData(static_cast<std::size_t>(std::max(weekCount, 0) * std::max(dayCount, 0)), 0.0f)
{
    // Negative counts are clamped to an empty array before the raise, so the vector is never asked
    // for a negative size.
    if (weekCount < 0 || dayCount < 0)
        raise("T周期影响波.Create");
}

T周期影响波 T周期影响波::Create() { return T周期影响波(calenCount(CalAxis::W), calenCount(CalAxis::D)); }

T周期影响波 T周期影响波::CreateAs单元波(int w, int d)
{
    return CreateAs单元波(calenCount(CalAxis::W), calenCount(CalAxis::D), w, d);
}

T周期影响波 T周期影响波::CreateAs单元波(int weekCount, int dayCount, int w, int d)
{
    T周期影响波 wave(weekCount, dayCount);
    const int n = weekCount * dayCount;
    // The bounds check also rejects empty cycles, since no w or d fits a zero count.
    if (w < 0 || w >= weekCount || d < 0 || d >= dayCount)
        raise("T周期影响波.CreateAs单元波");
    const int origin = w * dayCount + d;
    for (int i = 0; i < n; ++i) {
        // k is the forward distance from the origin around the cycle; e.g. n 10, origin 8: i 8
        // gives 1.0, i 9 gives 0.9, i 0 gives 0.8, i 7 gives 0.1.
        int k = i - origin;
        if (k < 0)
            k += n;
        wave.FData[static_cast<std::size_t>(i)] = float(n - k) / float(n);
    }
    return wave;
}

void T周期影响波::Clear() { std::fill(FData.begin(), FData.end(), 0.0f); }

void T周期影响波::Plus(const T周期影响波 &other, float s)
{
    if (other.FData.size() != FData.size())
        raise("T周期影响波.Plus");
    for (std::size_t i = 0; i < FData.size(); ++i)
        FData[i] += s * other.FData[i];
}

void T周期影响波::Minus(const T周期影响波 &other, float s)
{
    if (other.FData.size() != FData.size())
        raise("T周期影响波.Minus");
    for (std::size_t i = 0; i < FData.size(); ++i)
        FData[i] -= s * other.FData[i];
}

bool T周期影响波::CheckIsZero() const
{
    for (float v : FData)
        if (v != 0.0f)
            return false;
    return true;
}

float T周期影响波::Calc波动率() const
{
    // An all-zero wave reports 0 without calling CalcSinglesCV.
    if (CheckIsZero())
        return 0.0f;
    return CalcSinglesCV(FData.data(), static_cast<int>(FData.size()));
}

} // namespace pk
