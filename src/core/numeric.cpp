/*
 * Rounds half to even, narrows doubles to floats only when finite, writes shortest round-trip text
 * and parses strict decimal integers.
 */
#include "core/numeric.h"

#include <cfenv>
#include <charconv>
#include <cmath>
#include <limits>

namespace pk {

double roundHalfEven(double v)
{
    // The caller's rounding mode is saved and restored, so the forced nearest-even mode does not
    // leak; e.g. 2.5 gives 2 and 3.5 gives 4.
    const int previous = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(v);
    std::fesetround(previous);
    return r;
}

long long roundHalfEvenToInt(double v) { return static_cast<long long>(roundHalfEven(v)); }

std::optional<float> finiteFloat(double v)
{
    // Tested in double: converting a number beyond the float range is undefined.
    if (!(std::fabs(v) <= double(std::numeric_limits<float>::max())))
        return std::nullopt;
    return float(v);
}

std::optional<float> weightFloat(double v)
{
    const std::optional<float> f = finiteFloat(v);
    // NaN and infinity already fail finiteFloat; -0.0 passes, since it does not compare below 0.
    if (!f || *f < 0)
        return std::nullopt;
    return f;
}

namespace {

template <typename F>
QString shortestText(F v)
{
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return QString::fromLatin1(buf, int(res.ptr - buf));
}

} // namespace

QString floatToText(float v) { return shortestText(v); }
QString doubleToText(double v) { return shortestText(v); }

bool parseDecimal(const QString &text, long long minValue, long long maxValue, long long &out)
{
    const int n = int(text.size());
    int i = 0;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // An empty text or a lone sign is rejected.
    if (i == n)
        return false;
    // Accumulate as a negative number so that the minimum of the type fits.
    long long acc = 0;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return false;
        const int d = c - u'0';
        // Rejects a digit that would push acc below the long long minimum, before the
        // multiplication can overflow.
        if (acc < (std::numeric_limits<long long>::min() + d) / 10)
            return false;
        acc = acc * 10 - d;
    }
    if (!negative) {
        // A positive value equal in magnitude to the minimum cannot be negated, so
        // 9223372036854775808 fails while -9223372036854775808 passes.
        if (acc == std::numeric_limits<long long>::min())
            return false;
        acc = -acc;
    }
    if (acc < minValue || acc > maxValue)
        return false;
    out = acc;
    return true;
}

} // namespace pk
