/*
 * Upper-cases, lower-cases, compares and searches QStrings folding only the ASCII letters a–z and
 * A–Z, one UTF-16 unit at a time. Every comparison goes through equalAt, and the callers check the
 * lengths first.
 */
#include "core/ascii.h"

namespace pk {

QString asciiUpper(const QString &s)
{
    QString r = s;
    for (QChar &c : r)
        c = QChar(asciiUpper(c.unicode()));
    return r;
}

QString asciiLower(const QString &s)
{
    QString r = s;
    for (QChar &c : r)
        c = QChar(asciiLower(c.unicode()));
    return r;
}

namespace {

// Precondition: pos + part.size() <= s.size(). The public functions check this before calling, and
// equalAt itself reads s without bounds checks.
bool equalAt(const QString &s, int pos, const QString &part)
{
    for (int i = 0; i < part.size(); ++i)
        if (asciiUpper(s[pos + i].unicode()) != asciiUpper(part[i].unicode()))
            return false;
    return true;
}

} // namespace

bool asciiEqualsIgnoreCase(const QString &a, const QString &b)
{
    return a.size() == b.size() && equalAt(a, 0, b);
}

bool asciiStartsWithIgnoreCase(const QString &s, const QString &prefix)
{
    return prefix.size() <= s.size() && equalAt(s, 0, prefix);
}

bool asciiEndsWithIgnoreCase(const QString &s, const QString &suffix)
{
    return suffix.size() <= s.size() && equalAt(s, int(s.size() - suffix.size()), suffix);
}

int asciiIndexOfIgnoreCase(const QString &s, const QString &needle, int from)
{
    if (from < 0)
        from = 0;
    // With an empty needle this returns from, clamped to 0, while from <= s.size(). It returns -1
    // when from is past the end.
    for (int i = from; i + needle.size() <= s.size(); ++i)
        if (equalAt(s, i, needle))
            return i;
    return -1;
}

} // namespace pk
