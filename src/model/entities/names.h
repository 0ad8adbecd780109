#pragma once

#include <QString>

namespace pk {

// What is wrong with an entity name, in the order the checks run: empty, a
// character other than a digit, a Latin letter or a CJK ideograph (the
// characters that join names in stored texts, "," "-" "~" "|" "&" among them,
// are all refused here), a leading digit where none is allowed, a width (CJK
// characters count 2) over the limit.
enum class TNameFault { None, Empty, BadChar, LeadingDigit, TooWide };

TNameFault checkNameShape(const QString &name, int maxWidth, bool leadingDigitAllowed);

} // namespace pk
