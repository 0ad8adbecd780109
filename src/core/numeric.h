#pragma once

#include <QString>

#include <optional>

namespace pk {

// "Rounded" in this system means half to even (banker's rounding), as the
// stored numbers were produced that way.
double roundHalfEven(double v);
long long roundHalfEvenToInt(double v);

// Shortest decimal text that reads back to the same value.
QString floatToText(float v);
QString doubleToText(double v);

// The value as a 32-bit float, or nothing when the float cannot hold it: a
// larger number would become infinity, which is written to JSON as null and
// reads back as something else.
std::optional<float> finiteFloat(double v);

// A weight, strength or conversion rate as a 32-bit float: finite and not
// negative, as a negative one would turn penalties into rewards; nothing
// otherwise. kWeightRange says to the user what it may hold.
std::optional<float> weightFloat(double v);
inline constexpr char16_t kWeightRange[] = u"应在 0 到 3.4e38 之间";

// Strict decimal integer: optional sign, digits only, no blanks, in range.
bool parseDecimal(const QString &text, long long minValue, long long maxValue, long long &out);

} // namespace pk
