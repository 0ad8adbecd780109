#pragma once

#include <QString>

namespace pk {

struct TError2;

// What is wrong with an entity name, in the order the checks run: empty, a
// character other than a digit, a Latin letter or a CJK ideograph (the
// characters that join names in stored texts, "," "-" "~" "|" "&" among them,
// are all refused here), a leading digit where none is allowed, a width (CJK
// characters count 2) over the limit.
enum class TNameFault { None, Empty, BadChar, LeadingDigit, TooWide };

TNameFault checkNameShape(const QString &name, int maxWidth, bool leadingDigitAllowed);

// A kind's messages for the faults of its names.
struct TNameMessages {
    const char *badChar;
    const char *leadingDigit;
    const char *tooWide;
};

// The name check of an entity kind: true when the name passes; otherwise
// strErr holds the kind's message (empty for an empty name).
bool checkNameText(const QString &name, int maxWidth, bool leadingDigitAllowed, const TNameMessages &messages,
                   QString &strErr);

// Fills the keynote and answers false unless ok: the checks before a
// maintenance operation run as a chain of these.
bool refuseUnless(bool ok, const QString &keynote, TError2 &err);

} // namespace pk
