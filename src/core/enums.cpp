/*
 * Converts the program's small enums to and from their Chinese characters and texts, clips period
 * ranges to a day's stage sections, and reads and writes DGType grades. Character lookups use
 * tables laid out in declaration order, so a value's ordinal is its table index and parsing is a
 * linear search. Parsers come in pairs: a Try form that returns false on bad input, and a plain
 * form that raises with the function's name. DGType keeps an exponent n, a kind and Value = 2^n,
 * written either as an arrow and a number or as repeated 高 or 低.
 */
#include "core/enums.h"

#include "core/fault.h"
#include "core/numeric.h"

#include <algorithm>
#include <cmath>

namespace pk {

namespace {

// The value whose character in `chars`, laid out in declaration order, is c.
template <typename E, std::size_t N>
bool tryCharTo(const char16_t (&chars)[N], QChar c, E &e)
{
    // Linear search over N entries. e is written only on a match, so it keeps its old value when
    // the search fails.
    for (std::size_t i = 0; i < N; ++i) {
        if (c.unicode() == chars[i]) {
            e = static_cast<E>(i);
            return true;
        }
    }
    return false;
}

} // namespace

namespace KTypeHelper {

KType CharTo(QChar c)
{
    // Only 上 and 下 are accepted; any other character raises.
    if (c == u'上')
        return KType::上;
    if (c == u'下')
        return KType::下;
    raise("KTypeHelper.CharTo");
}

// Any value other than 上 maps to 下.
QChar ToChar(KType k) { return k == KType::上 ? QChar(u'上') : QChar(u'下'); }

QString ToTitle(KType k) { return k == KType::上 ? QStringLiteral("上半天") : QStringLiteral("下半天"); }

int ToIndex(KType k) { return ord(k); }

} // namespace KTypeHelper

namespace QTypeHelper {

namespace {
// Indexed by ordinal, so the order follows QType's declaration, as tryCharTo and ToCHCHAR assume.
constexpr char16_t kQChars[4] = {u'正', u'补', u'早', u'晚'};
}

bool TryCHCHARTo(QChar c, QType &q) { return tryCharTo(kQChars, c, q); }

QType CHCHARTo(QChar c)
{
    QType q;
    if (!TryCHCHARTo(c, q))
        raise("QTypeHelper.CHCHARTo");
    return q;
}

QChar ToCHCHAR(QType q) { return QChar(kQChars[ord(q)]); }

// For example, 正 gives "正课".
QString ToText(QType q) { return QString(ToCHCHAR(q)) + QStringLiteral("课"); }

// This sort order differs from the table order: 正, 早, 晚, then 补 last.
int ToOrder(QType q)
{
    switch (q) {
    case QType::正: return 0;
    case QType::早: return 1;
    case QType::晚: return 2;
    case QType::补: return 3;
    }
    raise("QTypeHelper.ToOrder");
}

// Only 早 and 晚 have a stage of their own; 正 and 补 raise.
SType GetS(QType q)
{
    if (q == QType::早)
        return SType::M;
    if (q == QType::晚)
        return SType::N;
    raise("QTypeHelper.GetS");
}

namespace {
// Clips [start, stop] to [lo, hi], touching ranges included, so [1,3] and [3,5] give [3,3].
// section is left unchanged when the ranges are disjoint.
bool intersect(int start, int stop, int lo, int hi, TShortSection &section)
{
    if (stop < lo || hi < start)
        return false;
    section.SetValue(std::max(start, lo), std::min(stop, hi));
    return true;
}
} // namespace

// 早 and 晚 use the stage cut. For 正 and 补, the day's mix decides which half-days hold that kind.
bool TryCutHSection(QType q, const TStageSections &stages, TAPX正补 dayMix, int start, int stop,
                    TShortSection &section)
{
    if (q == QType::早 || q == QType::晚)
        return STypeHelper::TryCutHSection(GetS(q), stages, start, stop, section);
    const TShortSection &a = stages[ord(SType::A)];
    const TShortSection &p = stages[ord(SType::P)];
    const bool regular = q == QType::正;
    switch (dayMix) {
    // On a day of one kind, the span runs from the morning's start to the afternoon's stop. With A
    // 1–4 and P 5–8, 正 asking 3–6 gets 3–6 and 补 gets nothing.
    case TAPX正补::A正P正:
        return regular && intersect(start, stop, a.Start, p.Stop, section);
    case TAPX正补::A补P补:
        return !regular && intersect(start, stop, a.Start, p.Stop, section);
    // On mixed days each kind gets only its own half-day: with A 1–4 and P 5–8, 补 asking 3–6 gets
    // 5–6.
    case TAPX正补::A正P补:
        return regular ? intersect(start, stop, a.Start, a.Stop, section)
                       : intersect(start, stop, p.Start, p.Stop, section);
    case TAPX正补::A补P正:
        return regular ? intersect(start, stop, p.Start, p.Stop, section)
                       : intersect(start, stop, a.Start, a.Stop, section);
    }
    return false;
}

} // namespace QTypeHelper

namespace STypeHelper {

QType GetQ(SType s)
{
    if (s == SType::M)
        return QType::早;
    if (s == SType::N)
        return QType::晚;
    raise("STypeHelper.GetQ");
}

// M and A form the first half of the day, P and N the second.
KType ToKType(SType s) { return (s == SType::M || s == SType::A) ? KType::上 : KType::下; }

int ToIndex(SType s) { return ord(s); }

QChar ToCHCHAR(SType s)
{
    static constexpr char16_t chars[4] = {u'早', u'上', u'下', u'晚'};
    return QChar(chars[ord(s)]);
}

QString ToText(SType s)
{
    switch (s) {
    case SType::M: return QStringLiteral("早课");
    case SType::A: return QStringLiteral("上午");
    case SType::P: return QStringLiteral("下午");
    case SType::N: return QStringLiteral("晚课");
    }
    raise("STypeHelper.ToText");
}

// Every stage may hold at most 9 periods.
int MaxHNUM(SType) { return 9; }

// The morning needs at least 2 periods and the afternoon at least 1, while 早 and 晚 may be empty.
int MinHNUM(SType s)
{
    switch (s) {
    case SType::A: return 2;
    case SType::P: return 1;
    default: return 0;
    }
}

bool TryCutHSection(SType s, const TStageSections &stages, int start, int stop, TShortSection &section)
{
    const TShortSection &a = stages[ord(SType::A)];
    const TShortSection &p = stages[ord(SType::P)];
    switch (s) {
    // 早 is what lies before the morning's start. With A starting at 3, the range 1–5 gives 1–2,
    // and a range starting at 3 or later gives none.
    case SType::M:
        if (start >= a.Start)
            return false;
        section.SetValue(start, std::min(stop, a.Start - 1));
        return true;
    // 晚 is what lies after the afternoon's stop. With P ending at 8, the range 5–10 gives 9–10,
    // and a range ending by 8 gives none.
    case SType::N:
        if (p.Stop >= stop)
            return false;
        section.SetValue(std::max(start, p.Stop + 1), stop);
        return true;
    case SType::A:
    // The morning and the afternoon clip to their own sections, touching bounds included.
    case SType::P: {
        const TShortSection &x = stages[ord(s)];
        if (stop < x.Start || x.Stop < start)
            return false;
        section.SetValue(std::max<int>(start, x.Start), std::min<int>(stop, x.Stop));
        return true;
    }
    }
    return false;
}

} // namespace STypeHelper

namespace TKexHelper {

namespace {
constexpr char16_t kKexChars[4] = {u'文', u'理', u'体', u'趣'};
}

bool TryParseCHCHAR(QChar c, TKex &k) { return tryCharTo(kKexChars, c, k); }

TKex ParseCHCHAR(QChar c)
{
    TKex k;
    if (!TryParseCHCHAR(c, k))
        raise("TKexHelper.ParseCHCHAR");
    return k;
}

QChar ToCHCHAR(TKex k) { return QChar(kKexChars[ord(k)]); }

} // namespace TKexHelper

namespace ETypeHelper {

namespace {
// Rows by notation, columns G, Y, R, eNull.
constexpr char16_t kNotation[5][4] = {
    {u'G', u'Y', u'R', u'?'},
    {u'\u221A', u'\u25CB', u'\u00D7', u'?'},
    {u'0', u'1', u'2', u'?'},
    {u'-', u'~', u'!', u'?'},
    {u'好', u'矬', u'错', u'?'},
};
} // namespace

// The row is chosen by notation and the column by the value's ordinal; eNull shows as '?' in every
// notation.
QChar ToNotationChar(EType e, TEQNotation notation) { return QChar(kNotation[ord(notation)][ord(e)]); }

bool TryParseNotationChar(TEQNotation notation, QChar c, EType &e)
{
    return tryCharTo(kNotation[ord(notation)], c, e);
}

bool TryParseChar勾圈叉(QChar c, EType &e) { return TryParseNotationChar(TEQNotation::en勾圈叉, c, e); }

EType ParseChar勾圈叉(QChar c)
{
    EType e;
    if (!TryParseChar勾圈叉(c, e))
        raise("ETypeHelper.ParseChar√○×");
    return e;
}

// eNull counts as no grade, so the other side wins. Otherwise the higher ordinal is worse, so Y
// and R give R.
EType CalcWorse(EType a, EType b)
{
    if (a == EType::eNull)
        return b;
    if (b == EType::eNull)
        return a;
    return ord(a) >= ord(b) ? a : b;
}

} // namespace ETypeHelper

// Packs one or two flags. For two, x01 means only the second is set and x10 only the first; any
// other count raises.
TX01 TotalWCheckeds(const bool *flags, int count)
{
    if (count == 1)
        return flags[0] ? TX01::x11 : TX01::x00;
    if (count == 2) {
        if (flags[0] && flags[1])
            return TX01::x11;
        if (flags[1])
            return TX01::x01;
        if (flags[0])
            return TX01::x10;
        return TX01::x00;
    }
    raise("TotalWCheckeds");
}

DGType DGType::Create(TDGKind kind)
{
    DGType g;
    switch (kind) {
    case TDGKind::dgk高: g.Set高(); break;
    case TDGKind::dgk中: g.Set中(); break;
    case TDGKind::dgk低: g.Set低(); break;
    case TDGKind::dgkZero: g.SetZero(); break;
    }
    return g;
}

// The kind follows the sign of n and Value is 2^n: n 3 gives 8, n -2 gives 0.25, and n 0 gives 1
// as 中.
void DGType::SetN(int value)
{
    n = value;
    DGK = value > 0 ? TDGKind::dgk高 : value < 0 ? TDGKind::dgk低 : TDGKind::dgk中;
    Value = std::ldexp(1.0f, value);
}

// n is left as it was; a zero grade is told apart by DGK, not by n.
void DGType::SetZero()
{
    DGK = TDGKind::dgkZero;
    Value = 0.0f;
}

namespace {
constexpr char16_t kUp = u'\u2191';   // ↑
constexpr char16_t kDown = u'\u2193'; // ↓
} // namespace

// n 3 writes "↑3", n 0 writes "1" and n -2 writes "↓2"; a zero grade writes an empty string.
QString DGType::ToFNS() const
{
    switch (DGK) {
    case TDGKind::dgk高: return QString(QChar(kUp)) + QString::number(n);
    case TDGKind::dgk中: return QStringLiteral("1");
    case TDGKind::dgk低: return QString(QChar(kDown)) + QString::number(-static_cast<long long>(n));
    case TDGKind::dgkZero: break;
    }
    return QString();
}

bool DGType::TryFNSTo(const QString &text)
{
    // An empty text and "0" both mean zero, so ToFNS's empty output reads back as zero.
    if (text.isEmpty() || text == QStringLiteral("0")) {
        SetZero();
        return true;
    }
    if (text == QStringLiteral("1")) {
        SetN(0);
        return true;
    }
    const QChar head = text.at(0);
    if (head != QChar(kUp) && head != QChar(kDown))
        return false;
    long long k = 0;
    // The digits after the arrow must form a decimal within the range; the lower bound INT32_MIN +
    // 1 keeps -k within int.
    if (!parseDecimal(text.mid(1), INT32_MIN + 1, INT32_MAX, k))
        return false;
    SetN(head == QChar(kUp) ? static_cast<int>(k) : -static_cast<int>(k));
    return true;
}

void DGType::FNSTo(const QString &text)
{
    if (!TryFNSTo(text))
        raise("DGType.FNSTo");
}

QString DGType::ToUOS() const
{
    switch (DGK) {
    // One 高 stands for n 1 and each further step adds an arrow, so n 3 writes "高↑↑"; 低 works the
    // same way downward.
    case TDGKind::dgk高: return QStringLiteral("高") + QString(std::max(n - 1, 0), QChar(kUp));
    case TDGKind::dgk中: return QStringLiteral("中");
    case TDGKind::dgk低: return QStringLiteral("低") + QString(std::max(-n - 1, 0), QChar(kDown));
    case TDGKind::dgkZero: break;
    }
    return QString();
}

bool DGType::TryParseString(const QString &text, const QString &emptyReplacement)
{
    // An empty text takes emptyReplacement, and if that is empty too the grade is zero.
    const QString s = text.isEmpty() ? emptyReplacement : text;
    if (s.isEmpty()) {
        SetZero();
        return true;
    }
    if (s.size() == 1 && s.at(0) == u'中') {
        SetN(0);
        return true;
    }
    const QChar c = s.at(0);
    if (c != u'高' && c != u'低')
        return false;
    // Every character must repeat the first, and the count gives the exponent: "高高" gives n 2 and
    // "低低低" gives n -3.
    for (QChar x : s)
        if (x != c)
            return false;
    const int k = static_cast<int>(s.size());
    SetN(c == u'高' ? k : -k);
    return true;
}

} // namespace pk
