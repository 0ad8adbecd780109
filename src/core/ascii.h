#pragma once

#include <QChar>
#include <QString>

namespace pk {

// Case folding in this system touches ASCII letters only; QString::toUpper and
// Qt::CaseInsensitive fold all of Unicode, which the stored data never did.
inline char16_t asciiUpper(char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c; }
inline char16_t asciiLower(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }

QString asciiUpper(const QString &s);
QString asciiLower(const QString &s);
bool asciiEqualsIgnoreCase(const QString &a, const QString &b);
bool asciiStartsWithIgnoreCase(const QString &s, const QString &prefix);
bool asciiEndsWithIgnoreCase(const QString &s, const QString &suffix);
// Position of needle in s folding ASCII case only; -1 when absent.
int asciiIndexOfIgnoreCase(const QString &s, const QString &needle, int from = 0);

} // namespace pk
