#pragma once

#include <QString>

namespace pk {

// "Rounded" in this system means half to even (banker's rounding), as the
// stored numbers were produced that way.
double roundHalfEven(double v);
long long roundHalfEvenToInt(double v);

// Shortest decimal text that reads back to the same value.
QString floatToText(float v);
QString doubleToText(double v);

// Strict decimal integer: optional sign, digits only, no blanks, in range.
bool parseDecimal(const QString &text, long long minValue, long long maxValue, long long &out);

} // namespace pk
