// Text forms of time: identifiers, titles, labels, codes and the readers of
// the period texts users type.

#include "core/calendar.h"
#include "core/fault.h"
#include "core/numeric.h"
#include "core/text_utils.h"

#include <limits>

namespace pk {

namespace {

// Gives static helpers that take no calendar a named failure when none is current.
const TCalen &calenOrRaise(const char *where)
{
    const TCalen *c = currentCalen();
    if (!c)
        raise(where);
    return *c;
}

bool allDigits(const QString &s)
{
    // Empty text is rejected here, before any parsing; only ASCII 0 to 9 count as digits.
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

QString bracketed(const QString &first, const QString &last, int noh)
{
    // A one-period run prints as "[x]"; NOH 3 with end IDs 1 and 3 gives "[1-3]".
    if (noh == 1)
        return QStringLiteral("[") + first + QStringLiteral("]");
    return QStringLiteral("[") + first + QStringLiteral("-") + last + QStringLiteral("]");
}

} // namespace

// ---- TWeek ------------------------------------------------------------------------

QChar TWeek::IndexToID(int w)
{
    // Week 0 is the odd week and 1 the even week; any other index gives the null character.
    if (w == 0)
        return QChar(u'单');
    if (w == 1)
        return QChar(u'双');
    return QChar(u'\0');
}

QString TWeek::Title() const
{
    // A week title only exists when the cycle has more than one week.
    if (Calen->NUM_W() == 1)
        raise("TWeek.Title");
    return QString(ID) + QStringLiteral("周");
}

// ---- TDay -------------------------------------------------------------------------

QChar TDay::GetID_Default(int nxh, int n, int i)
{
    if (i < 0 || i >= n || i >= calen_limits::MaxDays)
        raise("GetIDDefault");
    static const char16_t week[] = u"一二三四五六日";
    // Weekday characters are used only when nxh is nonzero and the cycle is exactly 7 days;
    // otherwise the ID is a character counted up from a fixed code point by day index.
    if (nxh != 0 && n == 7)
        return QChar(week[i]);
    return QChar(char16_t(0x2474 + i));
}

TDArray<QChar> TDay::GetIDArray_Default(int nxh, int n)
{
    TDArray<QChar> r({n});
    for (int i = 0; i < n; ++i)
        r[i] = GetID_Default(nxh, n, i);
    return r;
}

TDArray<QChar> TDay::FNS_TO_IDArray(int nxh, int n, const QString &text)
{
    // Non-empty text gives one ID per character, so the result's length follows the text, not n.
    if (text.isEmpty())
        return GetIDArray_Default(nxh, n);
    TDArray<QChar> r({int(text.size())});
    for (int i = 0; i < text.size(); ++i)
        r[i] = text[i];
    return r;
}

QString TDay::GetTitle_Default(int nxh, int n, int i)
{
    if (i < 0 || i >= n || i >= calen_limits::MaxDays)
        raise("TDay.GetTitleDefault");
    const QString id(GetID_Default(nxh, n, i));
    // For a 14-day cycle the title gets 星期 but its ID comes from the non-weekday branch of
    // GetID_Default, because n is not 7.
    if (nxh != 0 && (n == 7 || n == 14))
        return QStringLiteral("星期") + id;
    return QStringLiteral("第") + id + QStringLiteral("天");
}

TDArray<QString> TDay::GetTitleArray_Default(int nxh, int n)
{
    TDArray<QString> r({n});
    for (int i = 0; i < n; ++i)
        r[i] = GetTitle_Default(nxh, n, i);
    return r;
}

TDArray<QString> TDay::FNS_TO_TitleArray(int nxh, int n, const QString &text)
{
    if (text.isEmpty())
        return GetTitleArray_Default(nxh, n);
    // Empty text means default titles; otherwise titles are comma separated, and more than 127
    // raises.
    const QStringList pieces = SplitByChar(text, u',');
    if (pieces.size() > 127)
        raise("TDay.FNS_TO_TitleArray");
    TDArray<QString> r({int(pieces.size())});
    for (int i = 0; i < pieces.size(); ++i)
        r[i] = pieces[i];
    return r;
}

bool TDay::TryParseIDToIndex(const TDArray<QChar> &ids, QChar c, int &index)
{
    // The first match wins, and index is left untouched when nothing matches.
    for (int i = 0; i < ids.Length(); ++i)
        if (ids[i] == c) {
            index = i;
            return true;
        }
    return false;
}

int TDay::IDToIndex(const TDArray<QChar> &ids, QChar c)
{
    int i = 0;
    if (!TryParseIDToIndex(ids, c, i))
        raise("TDay.IDToIndex");
    return i;
}

int TDay::LeftPickupDIndex(QString &text) { return LeftPickupDIndex(text, calenOrRaise("TDay.LeftPickupDIndex").NUM_D()); }

// The leading 'D' is removed from text before TryPickupLeadingInt reads the number; with 5 days
// only 0 to 4 pass.
int TDay::LeftPickupDIndex(QString &text, int dayCount)
{
    if (!text.startsWith(u'D'))
        raise("TDay.LeftPickupDIndex");
    text.remove(0, 1);
    quint16 v = 0;
    if (!TryPickupLeadingInt(text, v) || int(v) > dayCount - 1)
        raise("TDay.LeftPickupDIndex");
    return v;
}

// ---- THour ------------------------------------------------------------------------

QString THour::IndexToID(const TSArray<std::uint8_t> &counts, int p)
{
    // Period indexes run through stages M, A, P and N in that order. With counts M1 A4 P3 N2, p=6
    // falls in P at index 1 and prints 4+1+1 = "6".
    const int M = counts[SType::M], A = counts[SType::A], P = counts[SType::P];
    if (p < M)
        return IndexToID(counts, SType::M, p);
    if (p < M + A)
        return IndexToID(counts, SType::A, p - M);
    if (p < M + A + P)
        return IndexToID(counts, SType::P, p - M - A);
    return IndexToID(counts, SType::N, p - M - A - P);
}

QString THour::IndexToID(SType s, int i) { return IndexToID(calenOrRaise("THour.IndexToID").SArray_NOH(), s, i); }

QString THour::IndexToID(const TSArray<std::uint8_t> &counts, SType s, int i)
{
    switch (s) {
    // 早 and 晚 get a number only when their stage has more than one period; afternoon numbers
    // continue after the morning's.
    case SType::M: return counts[SType::M] == 1 ? QStringLiteral("早") : QStringLiteral("早") + QString::number(i + 1);
    case SType::A: return QString::number(i + 1);
    case SType::P: return QString::number(counts[SType::A] + i + 1);
    case SType::N: return counts[SType::N] == 1 ? QStringLiteral("晚") : QStringLiteral("晚") + QString::number(i + 1);
    }
    return QString();
}

QString THour::IndexToIDRich(SType s, int i)
{
    return IndexToIDRich(calenOrRaise("THour.IndexToIDRich").SArray_NOH(), s, i);
}

QString THour::IndexToIDRich(const TSArray<std::uint8_t> &counts, SType s, int i)
{
    switch (s) {
    case SType::M:
        return counts[SType::M] == 1 ? QStringLiteral("早课") : QStringLiteral("早课") + QString::number(i + 1);
    case SType::A: return QStringLiteral("第") + QString::number(i + 1) + QStringLiteral("节");
    case SType::P: return QStringLiteral("第") + QString::number(counts[SType::A] + i + 1) + QStringLiteral("节");
    case SType::N:
        return counts[SType::N] == 1 ? QStringLiteral("晚课") : QStringLiteral("晚课") + QString::number(i + 1);
    }
    return QString();
}

QString THour::ID() const { return IndexToID(Calen->SArray_NOH(), Stage->S, IndexInStage); }
QString THour::IDRich() const { return IndexToIDRich(Calen->SArray_NOH(), Stage->S, IndexInStage); }

QString THour::GetJoCode() const
{
    // Indexes 0 to 9 are zero-padded to two digits, so 7 gives "07" and 12 gives "12".
    return Index <= 9 ? QStringLiteral("0") + QString::number(Index) : QString::number(Index);
}

bool THour::TryJoCodeToIndex(const QString &code, int hourCount, int &h)
{
    if (!allDigits(code))
        return false;
    // Only the character after a leading zero is kept, so "07" reads as 7; the result must stay
    // below hourCount.
    const QString digits = code.startsWith(u'0') ? code.mid(1, 1) : code;
    long long v = 0;
    if (!parseDecimal(digits, 0, 1000, v) || v >= hourCount)
        return false;
    h = int(v);
    return true;
}

THour *THour::GetItemByJoCode(const QString &code)
{
    const TCalen &c = calenOrRaise("THour.GetItemByJoCode");
    int h = 0;
    if (!TryJoCodeToIndex(code, c.NUM_H(), h))
        raise("THour.GetItemByJoCode");
    return c.ArrayHours()[h];
}

int THour::LeftPickupHIndex(QString &text) { return LeftPickupHIndex(text, calenOrRaise("THour.LeftPickupHIndex").NUM_H()); }

int THour::LeftPickupHIndex(QString &text, int hourCount)
{
    // Works like the day reader: the 'H' is removed and the index must stay below hourCount.
    if (!text.startsWith(u'H'))
        raise("THour.LeftPickupHIndex");
    text.remove(0, 1);
    quint16 v = 0;
    if (!TryPickupLeadingInt(text, v) || int(v) > hourCount - 1)
        raise("THour.LeftPickupHIndex");
    return v;
}

bool THour::Check是否绘制后隔线(unsigned &colour) const
{
    // The last period always draws a black line; otherwise the gap after it decides, with noon and
    // evening gaps red, a big gap fuchsia and any other gap no line.
    if (IsLast()) {
        colour = kLineBlack;
        return true;
    }
    switch (Jian后->Kind) {
    case TJianKind::jk午间:
    case TJianKind::jk晚间: colour = kLineRed; return true;
    case TJianKind::jk大间: colour = kLineFuchsia; return true;
    default: return false;
    }
}

// Reads an optional stage prefix, returns its first character and puts the remainder in rest; ' '
// means no prefix. "上午第2节" gives '上' and "第2节", "早自习1" gives '早' and "1", and "晚2" gives '晚' and
// "2".
QChar THour::CheckUIIString节次范围标识(const QString &text, QString &rest)
{
    if (text.isEmpty()) {
        rest.clear();
        return QChar(u' ');
    }
    const QChar first = text[0];
    auto at = [&](int i) { return i < text.size() ? text[i] : QChar(u'\0'); };
    int len = 1;
    if (first == u'上' || first == u'下') {
        if (at(1) == u'午')
            len = 2;
    } else if (first == u'早') {
        const QChar c1 = at(1), c2 = at(2);
        if (c1 == u'上' || c1 == u'晨')
            len = 2;
        else if (c1 == u'自')
            len = (c2 == u'习' || c2 == u'修') ? 3 : 2;
        else if (c1 == u'读')
            len = c2 == u'课' ? 3 : 2;
        else if (c1 == u'课')
            len = 2;
    } else if (first == u'晚') {
        const QChar c1 = at(1), c2 = at(2);
        if (c1 == u'上' || c1 == u'课')
            len = 2;
        else if (c1 == u'自')
            len = (c2 == u'习' || c2 == u'修') ? 3 : 2;
    } else {
        // Text without a known prefix is passed on whole, as in the empty case.
        rest = text;
        return QChar(u' ');
    }
    rest = text.mid(len);
    return first;
}

bool THour::CheckUIString节位标识(const QString &text, long long &position)
{
    static const QStringList firsts = {QStringLiteral("首"), QStringLiteral("首节"), QStringLiteral("首一节")};
    static const QStringList lasts = {QStringLiteral("末"), QStringLiteral("末节"), QStringLiteral("最末节"),
                                      QStringLiteral("最末一节"), QStringLiteral("最后节"), QStringLiteral("最后一节")};
    // Empty text or a "first" word means position 1; a "last" word is marked by -1, which no
    // parsed number can produce because values of 0 or below are rejected.
    if (text.isEmpty() || firsts.contains(text)) {
        position = 1;
        return true;
    }
    if (lasts.contains(text)) {
        position = -1;
        return true;
    }
    // An optional 第 and 节 are stripped, then a decimal is tried before a Chinese numeral, so "第三节"
    // leaves "三" and gives 3.
    QString s = text;
    if (s.startsWith(u'第'))
        s.remove(0, 1);
    if (s.endsWith(u'节'))
        s.chop(1);
    long long v = 0;
    if (!parseDecimal(s, std::numeric_limits<long long>::min() / 2, std::numeric_limits<long long>::max() / 2, v)) {
        int cn = 0;
        if (!TryParseChineseNumeral(s, cn))
            return false;
        v = cn;
    }
    if (v <= 0)
        return false;
    position = v;
    return true;
}

bool THour::CheckUIString节序(const TSArray<std::uint8_t> &counts, const QString &text, int &index)
{
    const int M = counts[SType::M], A = counts[SType::A], P = counts[SType::P], N = counts[SType::N];
    QString rest;
    // Splits the text into a stage prefix and a 1-based position within it, then maps both to a
    // 0-based index across the whole day.
    const QChar prefix = CheckUIIString节次范围标识(text, rest);
    long long n = 0;
    if (!CheckUIString节位标识(rest, n))
        return false;
    const bool last = n == -1;
    // "Last" takes the range's final index; otherwise n may not exceed limit and the index is
    // base+n-1. With M1 A4 P3 N2, "下午第2节" gives limit 3, base 5 and index 6.
    auto pick = [&](long long limit, int base, int lastIndex) {
        if (last) {
            index = lastIndex;
            return true;
        }
        if (n > limit)
            return false;
        index = base + int(n) - 1;
        return true;
    };
    switch (prefix.unicode()) {
    // Without a prefix, counting starts at the first A period, skipping M, so morning-stage
    // periods can only be reached through 早.
    case u' ': return pick(A + P + N, M, M + A + P + N - 1);
    case u'上': return pick(A, M, M + A - 1);
    case u'下': return pick(P, M + A, M + A + P - 1);
    // 早 and 晚 fail before pick runs when their stage has no periods.
    case u'早': return M > 0 && pick(M, 0, M - 1);
    case u'晚': return N > 0 && pick(N, M + A + P, M + A + P + N - 1);
    default: return false;
    }
}

// ---- Gaps, segments, segmentas ---------------------------------------------------------

QString TJian::CalcNativeTitle() const
{
    switch (Kind) {
    case TJianKind::jk午间: return QStringLiteral("午间");
    case TJianKind::jk晚间: return QStringLiteral("晚间");
    // A big gap joins the period IDs with ‖; any other gap that is not noon or evening uses |.
    case TJianKind::jk大间: return Hour前->ID() + QStringLiteral("‖") + Hour后->ID();
    default: return Hour前->ID() + QStringLiteral("|") + Hour后->ID();
    }
}

QString TJian::ID() const { return Hour前->ID() + QStringLiteral("-") + Hour后->ID(); }

QString TSegment::ID() const { return bracketed(Hours.front()->ID(), Hours.back()->ID(), NOH); }

QString TSegmenta::Title() const { return bracketed(Hours.front()->ID(), Hours.back()->ID(), NOH); }

// ---- Cells -----------------------------------------------------------------------------

QString TDHour::GetCode() const { return Day->GetCode() + Hour->GetCode(); }

bool TDHour::CheckCodeSyntax(const QString &code, int &d, int &h)
{
    const TCalen &c = calenOrRaise("TDHour.CheckCodeSyntax");
    // For "D12H3", p=1 and q=4, so the day text is mid(1,2)="12" and the hour text is mid(4)="3".
    const int p = int(code.indexOf(u'D')) + 1; // 1-based, 0 when absent
    const int q = int(code.indexOf(u'H')) + 1;
    const QString dayText = q - 2 > 0 ? code.mid(p, q - 2) : QString();
    const QString hourText = code.mid(q);
    long long dd = 0, hh = 0;
    if (!parseDecimal(dayText, -1000000, 1000000, dd) || !parseDecimal(hourText, -1000000, 1000000, hh))
        return false;
    // Both indexes must fall inside the current calendar's day and period counts.
    if (dd < 0 || dd > c.NUM_D() - 1 || hh < 0 || hh > c.NUM_H() - 1)
        return false;
    d = int(dd);
    h = int(hh);
    return true;
}

// The unpadded day number followed by the two-digit period code; day 12, period 3 gives "1203".
QString TDHour::GetJoCode() const { return QString::number(Day->Index) + Hour->GetJoCode(); }

bool TDHour::TryJoCodeToDH(const QString &code, int dayCount, int hourCount, int &d, int &h)
{
    // The period is always the last two digits; the day takes the rest, so a
    // day from 10 on gives four digits ("1203").
    if (code.size() < 3 || !allDigits(code))
        return false;
    long long dd = 0;
    // The day must stay below dayCount.
    if (!parseDecimal(code.left(code.size() - 2), 0, 1000000, dd) || dd >= dayCount)
        return false;
    int hh = 0;
    // The last two digits go through the period reader, so "1203" gives day 12 and period 3.
    if (!THour::TryJoCodeToIndex(code.right(2), hourCount, hh))
        return false;
    d = int(dd);
    h = hh;
    return true;
}

TDHour *TDHour::GetItemByJoCode(const QString &code)
{
    const TCalen &c = calenOrRaise("TDHour.GetItemByJoCode");
    int d = 0, h = 0;
    if (!TryJoCodeToDH(code, c.NUM_D(), c.NUM_H(), d, h))
        raise("TDHour.GetItemByJoCode");
    return c.ArrayDHours()(d, h);
}

QString TDHour::Title() const { return Day->Title + QStringLiteral(" ") + Hour->Title(); }

QString TWDay::Title() const
{
    // A one-week calendar leaves out the week title; otherwise the week comes first, followed by a
    // space.
    return Week->Calen->NUM_W() == 1 ? Day->Title : Week->Title() + QStringLiteral(" ") + Day->Title;
}

QString TDKob::Title() const { return Day->Title + QStringLiteral(" ") + Kob->Title(); }

QString TWDKob::Title() const
{
    return Week->Calen->NUM_W() == 1 ? DKob->Title() : Week->Title() + QStringLiteral(" ") + DKob->Title();
}

QString TDSegment::Title() const { return Day->Title + QStringLiteral(" ") + Segment->Title(); }

QString TWDSegment::Title() const
{
    return Week->Calen->NUM_W() == 1 ? DSegment->Title() : Week->Title() + QStringLiteral(" ") + DSegment->Title();
}

QString TDSegmenta::Title() const { return Day->Title + Segmenta->Title(); }

QString TWDSegmenta::Title() const
{
    // Here and in TWDHour the week is appended in parentheses instead of put in front.
    return Week->Calen->NUM_W() == 1 ? DSegmenta->Title()
                                     : DSegmenta->Title() + QStringLiteral("(") + Week->Title() + QStringLiteral(")");
}

QString TWDHour::Title() const
{
    return Week->Calen->NUM_W() == 1 ? DHour->Title()
                                     : DHour->Title() + QStringLiteral("(") + Week->Title() + QStringLiteral(")");
}

QString TWDJian::Title() const { return WDay->Title() + Jian->CalcTitle(); }

QString TWDQob::Title() const
{
    const QString tail = Day->Title + QStringLiteral(" ") + Qob->Title();
    return Week->Calen->NUM_W() == 1 ? tail : Week->Title() + QStringLiteral(" ") + tail;
}

} // namespace pk
