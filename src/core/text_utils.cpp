/*
 * Text helpers for names and stored forms. They parse bounded integers, classify and check name
 * characters, normalise typed text, split and join, read comma-text lists, pick numbers off the
 * front of a text, and read small Chinese numerals. They also make column letters and compare
 * string lists without ASCII case. Most stand alone: the name checks build on ClassifyNameChar,
 * and the list comparisons on CheckStrInArray. Failures return false, set the error's keynote,
 * throw ConvertError, or raise with the routine's name.
 */
#include "core/text_utils.h"

#include "core/ascii.h"
#include "core/errors.h"
#include "core/fault.h"
#include "core/numeric.h"
#include "core/os_utils.h"

#include <charconv>
#include <cmath>

namespace pk {

ConvertError::ConvertError(const QString &text)
    : std::runtime_error(QStringLiteral("'%1' is not a valid integer value").arg(text).toStdString()),
      m_text(text)
{
}

long long strToInt(const QString &text, long long minValue, long long maxValue)
{
    long long v = 0;
    // Any text that parseDecimal refuses for the given bounds becomes a ConvertError carrying the
    // original text.
    if (!parseDecimal(text, minValue, maxValue, v))
        throw ConvertError(text);
    return v;
}

// ---- Name characters -------------------------------------------------------

bool ClassifyNameChar(QChar c, int &cls)
{
    const char16_t u = c.unicode();
    // Only the CJK Unified Ideographs block up to U+9FA5, ASCII letters and ASCII digits are name
    // characters. On false, cls is left unset.
    if (u >= 0x4E00 && u <= 0x9FA5)
        cls = nccCJK;
    else if (u >= u'A' && u <= u'Z')
        cls = nccUpper;
    else if (u >= u'a' && u <= u'z')
        cls = nccLower;
    else if (u >= u'0' && u <= u'9')
        cls = nccDigit;
    else
        return false;
    return true;
}

bool IsNameChar(QChar c)
{
    int cls;
    return ClassifyNameChar(c, cls);
}

bool ClassifyNameChars(const QString &text, int &firstClass, int &weightedLength)
{
    int length = 0;
    // A CJK character weighs 2 and any other 1, so "语文A" gives 5. Empty text returns true with
    // weight 0 and leaves firstClass untouched.
    for (int i = 0; i < text.size(); ++i) {
        int cls;
        if (!ClassifyNameChar(text[i], cls))
            return false;
        if (i == 0)
            firstClass = cls;
        length += cls == nccCJK ? 2 : 1;
    }
    weightedLength = length;
    return true;
}

QString StripToNameChars(const QString &text)
{
    QString r;
    r.reserve(text.size());
    for (QChar c : text)
        if (IsNameChar(c))
            r += c;
    return r;
}

QString RemoveSpaces(const QString &text)
{
    QString r = text;
    // Only the ASCII space is removed; the ideographic space and other blanks stay.
    r.remove(u' ');
    return r;
}

void NormalizeInputText(QString &text, bool upperCase)
{
    QString r;
    r.reserve(text.size());
    for (QChar qc : text) {
        char16_t c = qc.unicode();
        // The ASCII upper-casing happens before the mapping below, so it touches only ASCII
        // letters and never the mapped full-width marks.
        if (upperCase)
            c = asciiUpper(c);
        switch (c) {
        case u' ':
        case u'\u3000': // ideographic space: workbook cells carry it as padding
        case u'\r':
        case u'\n':
            continue;
        // Characters drawn as a vertical bar all become the ASCII '|'.
        case u'\uFE31':
        case u'\u4E28':
        case u'\u2502':
        case u'\u2223':
            c = u'|';
            break;
        // Full-width punctuation is mapped to its ASCII counterpart, so later parsing needs to
        // look for only one form.
        case u'，': c = u','; break;
        case u'。': c = u'.'; break;
        case u'：': c = u':'; break;
        case u'“':
        case u'”': c = u'"'; break;
        case u'；': c = u';'; break;
        case u'？': c = u'?'; break;
        case u'×': c = u'*'; break;
        case u'！': c = u'!'; break;
        case u'≈':
        case u'～': c = u'~'; break;
        case u'【': c = u'['; break;
        case u'】': c = u']'; break;
        case u'（': c = u'('; break;
        case u'）': c = u')'; break;
        default: break;
        }
        r += QChar(c);
    }
    text = r;
}

namespace {

bool checkName(const QString &text, TError2 &error, bool digitFirstAllowed, int maxLength)
{
    // The checks run in a fixed order: empty, illegal character, leading digit, then weighted
    // length. Only the first failure's keynote is set.
    if (text.isEmpty()) {
        error.SetKeynote(QStringLiteral("不得为空!"));
        return false;
    }
    int firstClass = -1;
    int length = 0;
    if (!ClassifyNameChars(text, firstClass, length)) {
        error.SetKeynote(QStringLiteral("不允许包含非法字符!"));
        return false;
    }
    if (!digitFirstAllowed && firstClass == nccDigit) {
        error.SetKeynote(QStringLiteral("开头不能为数字!"));
        return false;
    }
    if (length > maxLength) {
        error.SetKeynote(QStringLiteral("字符串不能过长!"));
        return false;
    }
    return true;
}

} // namespace

// A short course name may not start with a digit and may weigh at most 4: two CJK characters fill
// it, so "数学课" (weight 6) is too long. A mark may start with a digit and weigh up to 10.
bool CheckCourseShortName(const QString &text, TError2 &error) { return checkName(text, error, false, 4); }

bool CheckCoursubMark(const QString &text, TError2 &error) { return checkName(text, error, true, 10); }

QString MakeKJM(const QString &name) { return ToPinyinInitials(name, QString()); }

// ---- Splitting and joining -------------------------------------------------

QStringList SplitByChar(const QString &text, QChar separator)
{
    // QString::split on an empty text would give one empty piece; this returns an empty list
    // instead.
    if (text.isEmpty())
        return {};
    return text.split(separator, Qt::KeepEmptyParts);
}

QString JoinWithChar(const QStringList &texts, QChar separator) { return texts.join(separator); }

void SplitOutsideBrackets(const QString &text, QChar separator, QChar open, QChar close,
                          QStringList &pieces)
{
    if (text.isEmpty())
        return;
    // A separator splits only at bracket depth zero, and the brackets stay inside the pieces. With
    // ',' '(' ')', "a,(b,c),d" gives "a", "(b,c)", "d". Pieces are appended to whatever the list
    // already holds.
    int depth = 0;
    QString piece;
    for (QChar c : text) {
        if (c == open)
            ++depth;
        else if (c == close)
            --depth;
        if (c == separator && depth == 0) {
            pieces.append(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    pieces.append(piece);
}

QStringList FNSToWArray(int weekCount, const QString &text)
{
    const QStringList pieces = SplitByChar(text, u'|');
    // The text must hold one piece per week or a single piece for every week. With weekCount 3,
    // "x" gives x,x,x, while "x|y" raises.
    if (weekCount < 1 || pieces.isEmpty() || pieces.size() > weekCount)
        raise("FNSToWArray");
    if (pieces.size() == weekCount)
        return pieces;
    if (pieces.size() != 1)
        raise("FNSToWArray");
    QStringList r;
    for (int w = 0; w < weekCount; ++w)
        r.append(pieces.first());
    return r;
}

QList<int> StrArrayToIntArray(const QStringList &texts)
{
    QList<int> r;
    r.reserve(texts.size());
    // Each text goes through strToInt with its default bounds, so a bad one throws ConvertError
    // and no partial list is returned.
    for (const QString &t : texts)
        r.append(int(strToInt(t)));
    return r;
}

QStringList CommaTextItems(const QString &text)
{
    // The comma-text reading of the string lists the stored forms were
    // written with: ',' and blanks (any character up to ' ') separate, a
    // double-quoted item is taken whole ("" inside stands for one quote), and a
    // comma followed by nothing or by another comma yields an empty item. A NUL
    // counts as a blank: it ends no item of its own, so the scan always moves on.
    QStringList items;
    const int n = int(text.size());
    auto blank = [&](int i) { return i < n && text[i].unicode() <= u' '; };
    int i = 0;
    while (blank(i))
        ++i;
    while (i < n) {
        QString item;
        // A quote that is never closed takes the whole rest of the text as one item.
        if (text[i] == u'"') {
            ++i;
            while (i < n) {
                if (text[i] == u'"') {
                    if (i + 1 < n && text[i + 1] == u'"') {
                        item += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
        } else {
            while (i < n && text[i].unicode() > u' ' && text[i] != u',')
                item += text[i++];
        }
        items.append(item);
        while (blank(i))
            ++i;
        // A comma at the very end adds a final empty item, so "a," gives "a" and "". Between two
        // commas, the non-quoted branch reads nothing, so "a,,b" gives "a", "", "b".
        if (i < n && text[i] == u',') {
            if (i + 1 == n)
                items.append(QString());
            do
                ++i;
            while (blank(i));
        }
    }
    return items;
}

QList<QChar> StrToCharArray(const QString &text)
{
    QList<QChar> r;
    r.reserve(text.size());
    for (QChar c : text)
        r.append(c);
    return r;
}

QString CharArrayToStr(const QList<QChar> &chars)
{
    QString r;
    r.reserve(chars.size());
    for (QChar c : chars)
        r += c;
    return r;
}

QChar BooleanToChar01(bool flag) { return flag ? u'1' : u'0'; }

bool Char01ToBoolean(QChar c)
{
    if (c == u'1')
        return true;
    if (c == u'0')
        return false;
    // Only '0' and '1' are accepted; any other character raises.
    raise("Char01ToBoolean");
}

// ---- Numbers at the front of a text ---------------------------------------

namespace {
bool isDigit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }
} // namespace

bool TryPickupLeadingInt(QString &text, quint16 &value)
{
    if (text.isEmpty() || !isDigit(text[0]))
        return false;
    int end = 1;
    // A leading '0' is taken alone, so "007" yields 0 and leaves "07" in text.
    if (text[0] != u'0')
        while (end < text.size() && isDigit(text[end]))
            ++end;
    long long v = 0;
    if (!parseDecimal(text.left(end), 0, 65535, v))
        return false; // too large for 16 bits: no number rather than a wrapped one
    value = quint16(v);
    // The digits are removed only on success; a refused number leaves text unchanged.
    text.remove(0, end);
    return true;
}

bool TryPickupFloat(QString &text, float &value, int startPos)
{
    const int n = int(text.size());
    int first = 0;
    while (first < n && !isDigit(text[first]))
        ++first;
    // startPos is 1-based and must point at the first digit. For "x1.5y" with startPos 2, the
    // number 1.5 is read and text becomes "xy". Any text before the number stays.
    if (first == n || first + 1 != startPos)
        return false;
    int i = first;
    bool dot = false;
    // A '0' followed by another digit is refused, so "05" is not read as 5.
    if (text[i] == u'0') {
        ++i;
        if (i < n && isDigit(text[i]))
            return false;
    }
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (isDigit(c))
            continue;
        if (c != u'.')
            break;
        if (dot)
            return false;
        // A dot must be followed by a digit unless it ends the text. "1.x" and "1.5.2" are
        // refused, while a final "1." reads as 1 once the dot is chopped.
        if (i + 1 < n && !isDigit(text[i + 1]))
            return false;
        dot = true;
    }
    QByteArray digits = text.mid(first, i - first).toLatin1();
    if (digits.endsWith('.'))
        digits.chop(1);
    float v = 0;
    // The fixed format refuses exponents. The whole digit run must be consumed, and a value too
    // large for a float (infinite) is refused.
    const auto res = std::from_chars(digits.constData(), digits.constData() + digits.size(), v,
                                     std::chars_format::fixed);
    if (res.ec != std::errc() || res.ptr != digits.constData() + digits.size() || !std::isfinite(v))
        return false;
    value = v;
    text.remove(first, i - first);
    return true;
}

bool TryParseChineseNumeral(const QString &text, int &value)
{
    static const QString digits = QStringLiteral("零一二三四五六七八九十");
    QString t = text;
    int sign = 1;
    // A single character gives 0 to 10, and "十" followed by a digit from 一 to 九 gives 11 to 19,
    // with an optional leading 负. So "负十三" is -13, while "二十" and a lone "负" are refused.
    if (t.startsWith(u'负')) {
        sign = -1;
        t.remove(0, 1);
    }
    if (t.size() == 1) {
        const int d = int(digits.indexOf(t[0]));
        if (d < 0)
            return false;
        value = sign * d;
        return true;
    }
    if (t.size() == 2 && t[0] == u'十') {
        const int d = int(digits.indexOf(t[1]));
        if (d < 1 || d > 9)
            return false;
        value = sign * (10 + d);
        return true;
    }
    return false;
}

QString InttoAABBCC(int n)
{
    if (n < 1 || n > 676)
        raise("InttoAABBCC");
    if (n <= 26)
        return QString(QChar(u'A' + n - 1));
    // Above 26, two letters are formed with Z standing for a remainder of 0. For example, 27 gives
    // "AA", 52 gives "AZ", and 676 gives "YZ".
    const int rest = n % 26;
    const int firstIndex = n / 26 - (rest == 0 ? 1 : 0);
    const QChar second = rest == 0 ? QChar(u'Z') : QChar(u'A' + rest - 1);
    return QString(QChar(u'A' + firstIndex - 1)) + second;
}

// ---- String arrays ---------------------------------------------------------

bool CheckStrInArray(const QString &text, const QStringList &texts)
{
    for (const QString &t : texts)
        if (asciiEqualsIgnoreCase(text, t))
            return true;
    return false;
}

bool CheckSameStrArrays(const QStringList &a, const QStringList &b)
{
    // Equal size plus mutual membership, with duplicates not counted: ["a","a","b"] and
    // ["a","b","b"] count as the same.
    if (a.size() != b.size())
        return false;
    for (const QString &t : a)
        if (!CheckStrInArray(t, b))
            return false;
    for (const QString &t : b)
        if (!CheckStrInArray(t, a))
            return false;
    return true;
}

bool CompareStrArrays(const QStringList &a, const QStringList &b, QStringList &onlyInA,
                      QStringList &onlyInB)
{
    // Both outputs are cleared first. Sizes are not compared, so the result is true whenever
    // neither list holds a text the other lacks.
    onlyInA.clear();
    onlyInB.clear();
    for (const QString &t : a)
        if (!CheckStrInArray(t, b))
            onlyInA.append(t);
    for (const QString &t : b)
        if (!CheckStrInArray(t, a))
            onlyInB.append(t);
    return onlyInA.isEmpty() && onlyInB.isEmpty();
}

} // namespace pk
