#pragma once

#include "core/fault.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <limits>
#include <stdexcept>

namespace pk {

struct TError2;

// The standard conversion error: a text that should hold a number does not,
// or the number does not fit its field. Unlike pk::Fault it comes from data
// (a cell, a stored list), so callers may catch it and tell the user.
class ConvertError : public std::runtime_error {
public:
    explicit ConvertError(const QString &text);
    QString text() const { return m_text; }

private:
    QString m_text;
};

// The standard integer conversion: strict decimal (optional sign, digits
// only, no blanks) within [minValue, maxValue]; anything else raises
// ConvertError ("'x' is not a valid integer value").
long long strToInt(const QString &text, long long minValue = std::numeric_limits<std::int32_t>::min(),
                   long long maxValue = std::numeric_limits<std::int32_t>::max());

// ---- Name characters -------------------------------------------------------

// Class 0 a CJK ideograph U+4E00..U+9FA5, 1 'A'..'Z', 2 'a'..'z', 3 '0'..'9'.
enum NameCharClass : int { nccCJK = 0, nccUpper = 1, nccLower = 2, nccDigit = 3 };

bool IsNameChar(QChar c);
bool ClassifyNameChar(QChar c, int &cls);
// False at the first character that is not a name character; otherwise the
// first character's class and the weighted length (CJK counts 2). An empty
// text gives true, length 0 and firstClass left as it was.
bool ClassifyNameChars(const QString &text, int &firstClass, int &weightedLength);
QString StripToNameChars(const QString &text);
QString RemoveSpaces(const QString &text);

// Normaliser for typed texts and workbook cells: optional ASCII upper case,
// blanks (ASCII and ideographic) removed, bar look-alikes to '|', the usual
// full-width signs to ASCII, CR and LF removed.
void NormalizeInputText(QString &text, bool upperCase);

// Name checks: the message goes into the error's keynote; true when the
// text passes. A course's short name has no leading digit and a weighted
// length of at most 4; a subdivision mark may start with a digit and may
// reach 10.
bool CheckCourseShortName(const QString &text, TError2 &error);
bool CheckCoursubMark(const QString &text, TError2 &error);

// Quick-search code of a name: its pinyin initials, characters without an
// initial dropped.
QString MakeKJM(const QString &name);

// ---- Splitting and joining -------------------------------------------------

// Pieces between separators, empty pieces kept; the empty text gives none.
QStringList SplitByChar(const QString &text, QChar separator);
QString JoinWithChar(const QStringList &texts, QChar separator);
// Appends the pieces split at separators outside brackets (depth counted
// with the current character included).
void SplitOutsideBrackets(const QString &text, QChar separator, QChar open, QChar close,
                          QStringList &pieces);
// One text per week of the cycle from "a|b"; one piece serves every week.
// Raises "FNSToWArray" when the count does not fit.
QStringList FNSToWArray(int weekCount, const QString &text);
QList<int> StrArrayToIntArray(const QStringList &texts);

// Comma text (',' and blanks separate, "..." taken whole) to 8-bit integers,
// appended in order; an item that is not an integer in -128..127, an empty
// item included, raises ConvertError.
template <typename ArrayOfInt8>
void CommaTextToShortInts(const QString &text, ArrayOfInt8 &array);
QStringList CommaTextItems(const QString &text);

template <typename ArrayOfInt8>
QString ShortIntsToCommaText(const ArrayOfInt8 &array);

QList<QChar> StrToCharArray(const QString &text);
QString CharArrayToStr(const QList<QChar> &chars);

// A day-by-period grid as text: for each day a row of one character per
// period, rows joined by ','.
template <typename CellChar>
QString GridToText(int days, int periods, CellChar cellChar);
// Calls onCell(d, h, c) for every cell of such a text in order, c being '\0'
// past the end of a short row; first raises `where` when the text has another
// number of rows.
template <typename OnCell>
void ReadGridText(const QString &text, int days, int periods, const char *where, OnCell onCell);

QChar BooleanToChar01(bool flag);
// '1' true, '0' false; anything else raises "Char01ToBoolean".
bool Char01ToBoolean(QChar c);

// ---- Numbers at the front of a text ---------------------------------------
// The read characters are removed from the text; nothing is removed on
// failure.

// A lone leading '0', or '1'..'9' with the digits after it, as 16 bits; a
// value above 65535 counts as no number.
bool TryPickupLeadingInt(QString &text, quint16 &value);
// A decimal number ("12", "0.5", "3.") whose first digit must stand at the
// 1-based position startPos.
bool TryPickupFloat(QString &text, float &value, int startPos = 1);
// 零..十, 十一..十九, optionally preceded by 负.
bool TryParseChineseNumeral(const QString &text, int &value);
// Spreadsheet column letters of 1..676 (A..YZ); raises "InttoAABBCC" outside.
QString InttoAABBCC(int n);

// ---- String arrays (ASCII letters compared without case) ------------------

bool CheckStrInArray(const QString &text, const QStringList &texts);
bool CheckSameStrArrays(const QStringList &a, const QStringList &b);
bool CompareStrArrays(const QStringList &a, const QStringList &b, QStringList &onlyInA,
                      QStringList &onlyInB);

// ---- templates -------------------------------------------------------------

template <typename ArrayOfInt8>
void CommaTextToShortInts(const QString &text, ArrayOfInt8 &array)
{
    // Convert every item before appending, so that a bad item leaves the
    // caller's array as it was.
    QList<std::int8_t> values;
    for (const QString &item : CommaTextItems(text))
        values.append(static_cast<std::int8_t>(strToInt(item, -128, 127)));
    for (std::int8_t v : values)
        array.Append(v);
}

template <typename ArrayOfInt8>
QString ShortIntsToCommaText(const ArrayOfInt8 &array)
{
    QString r;
    for (int i = 0; i < int(array.GetLen()); ++i) {
        if (i > 0)
            r += u',';
        r += QString::number(int(array[i]));
    }
    return r;
}

template <typename CellChar>
QString GridToText(int days, int periods, CellChar cellChar)
{
    QString r;
    for (int d = 0; d < days; ++d) {
        if (d > 0)
            r += u',';
        for (int h = 0; h < periods; ++h)
            r += cellChar(d, h);
    }
    return r;
}

template <typename OnCell>
void ReadGridText(const QString &text, int days, int periods, const char *where, OnCell onCell)
{
    const QStringList rows = SplitByChar(text, u',');
    if (rows.size() != days)
        raise(where);
    for (int d = 0; d < days; ++d) {
        const QString &row = rows[d];
        for (int h = 0; h < periods; ++h)
            onCell(d, h, h < row.size() ? row[h] : QChar(u'\0'));
    }
}

} // namespace pk
