/*
 * Small numeric helpers: filled and summed int arrays, byte min and max, mapping signs and changes
 * to TDR values of -1, 0 or 1, channel-wise colour averaging, and splitting a width into slots.
 * The mean, standard deviation, coefficient of variation and RMS functions for float, int32 and
 * byte arrays share templates that accumulate in double and round to float only at the end. Each
 * of them raises with its own name when given fewer than one value.
 */
#include "core/array_routines.h"

#include "core/fault.h"

#include <cmath>

namespace pk {

std::vector<std::int32_t> MakeFilledIntArray(int n, std::int32_t value)
{
    // A negative n gives an empty vector.
    return std::vector<std::int32_t>(static_cast<std::size_t>(std::max(n, 0)), value);
}

std::int32_t SumOfInts(const std::vector<std::int32_t> &values)
{
    // Summing in 64 bits keeps the running total from overflowing.
    std::int64_t sum = 0;
    for (std::int32_t v : values)
        sum += v;
    return static_cast<std::int32_t>(sum);
}

std::int8_t GetMaxOfShortInt(std::int8_t a, std::int8_t b) { return std::max(a, b); }
std::int8_t GetMinOfShortInt(std::int8_t a, std::int8_t b) { return std::min(a, b); }

std::int32_t GetMinOfIntArray(const std::vector<std::int32_t> &values)
{
    // An empty array raises instead of dereferencing end.
    if (values.empty())
        raise("GetMinOfIntArray");
    return *std::min_element(values.begin(), values.end());
}

// (3,5) gives 3 and true, (-2,-7) gives -2 and true, and (4,-1) gives 0 and false. A zero operand
// falls through to the last branch.
bool TrySameSignNearerZero(int a, int b, int &r)
{
    if (a >= 1 && b >= 1)
        r = std::min(a, b);
    else if (a < 0 && b < 0)
        r = std::max(a, b);
    else
        r = 0;
    return r != 0;
}

// Keeps the top byte of a and averages the low three bytes one by one, rounding down: channels
// 0x10 and 0x21 give 0x18.
std::uint32_t MixColors(std::uint32_t a, std::uint32_t b)
{
    std::uint32_t out = a & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t ca = (a >> shift) & 0xFFu;
        const std::uint32_t cb = (b >> shift) & 0xFFu;
        out |= ((ca + cb) / 2) << shift;
    }
    return out;
}

// false to true gives 1, true to false gives -1, and no change gives 0.
TDR BoolChangeToDR(bool before, bool after)
{
    if (before == after)
        return 0;
    return after ? 1 : -1;
}

TDR IntToDR(std::int64_t x) { return x > 0 ? 1 : x < 0 ? -1 : 0; }
TDR SingleToDR(float x) { return x > 0 ? 1 : x < 0 ? -1 : 0; }
TDR DoubleToDR(double x) { return x > 0 ? 1 : x < 0 ? -1 : 0; }
// The difference is taken in 64 bits, so INT32_MIN minus 1 gives -1 instead of wrapping to a
// positive value.
TDR CompareIntsToDR(std::int32_t a, std::int32_t b) { return IntToDR(std::int64_t(a) - std::int64_t(b)); }

namespace {

template <typename V>
float meanOf(const V *values, int n, const char *where)
{
    if (n < 1)
        raise(where);
    double sum = 0;
    for (int i = 0; i < n; ++i)
        sum += static_cast<double>(values[i]);
    return static_cast<float>(sum / n);
}

// Root mean square of the single-precision deviations from mean, without a
// temporary array.
template <typename V>
float deviationRms(const V *values, int n, float mean)
{
    double squares = 0;
    for (int i = 0; i < n; ++i) {
        // Rounded once to single precision: an integer beyond 2^24 made a
        // float first would lose digits before the subtraction.
        const float dev = static_cast<float>(static_cast<double>(values[i]) - static_cast<double>(mean));
        squares += double(dev) * double(dev);
    }
    // Divides by n, not n - 1, so this is the population deviation.
    return static_cast<float>(std::sqrt(squares / n));
}

// |SD / mean| with the mean computed once; 0 when the mean is 0.
template <typename V>
float cvOf(const V *values, int n, const char *where)
{
    const float mean = meanOf(values, n, where);
    const float sd = deviationRms(values, n, mean);
    // The deviation is still computed when the mean is 0; only the division is skipped.
    if (mean == 0.0f)
        return 0.0f;
    return std::fabs(sd / mean);
}

} // namespace

float CalcSinglesMean(const float *values, int n) { return meanOf(values, n, "CalcSinglesMean"); }

float CalcSinglesStdDev(const float *values, int n, float &mean)
{
    mean = meanOf(values, n, "CalcSinglesStdDev");
    return deviationRms(values, n, mean);
}

float CalcSinglesCV(const float *values, int n) { return cvOf(values, n, "CalcSinglesCV"); }

float CalcSinglesRMS(const float *values, int n)
{
    if (n < 1)
        raise("CalcSinglesRMS");
    // RMS is the deviation taken about 0 instead of the mean.
    return deviationRms(values, n, 0.0f);
}

float CalcIntsMean(const std::int32_t *values, int n) { return meanOf(values, n, "CalcIntsMean"); }

float CalcIntsStdDev(const std::int32_t *values, int n, float &mean)
{
    mean = meanOf(values, n, "CalcIntsStdDev");
    return deviationRms(values, n, mean);
}

float CalcIntsStdDev(const std::int32_t *values, int n)
{
    float mean = 0;
    // The mean is computed only to be discarded.
    return CalcIntsStdDev(values, n, mean);
}

float CalcBytesMean(const std::uint8_t *values, int n) { return meanOf(values, n, "CalcBytesMean"); }

float CalcBytesStdDev(const std::uint8_t *values, int n, float &mean)
{
    mean = meanOf(values, n, "CalcBytesStdDev");
    return deviationRms(values, n, mean);
}

float CalcBytesCV(const std::uint8_t *values, int n) { return cvOf(values, n, "CalcBytesCV"); }

// Shares space among n slots, giving one extra pixel to each of the first slots until the
// remainder is used up, with a one-pixel gap after each slot that space does not include. For
// space 10, n 3 and start 0, the widths are 4, 3, 3 and the lefts are 0, 5, 9. A negative space
// gives zero widths.
std::vector<TLeftWidth> SpreadSlots(int space, int n, int start)
{
    std::vector<TLeftWidth> slots;
    if (n <= 0)
        return slots;
    space = std::max(space, 0);
    const int each = space / n;
    int leftover = space - each * n;
    int at = start;
    for (int i = 0; i < n; ++i) {
        const int width = each + (leftover > 0 ? 1 : 0);
        if (leftover > 0)
            --leftover;
        slots.push_back({at, width});
        at += width + 1;
    }
    return slots;
}

} // namespace pk
