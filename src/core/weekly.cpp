/*
 * Implements TWTASInt arithmetic and text form, plus the word tables of the group kinds. Every
 * step that changes a count widens to long long and passes through checked, which raises under the
 * routine's name when the result leaves the 32-bit range. Create fills Seprs and derives Total
 * from their sum. Change, addScaled and the operators move each week and Total by matching
 * amounts. The kind helpers map words by array position to enum order, so each word table must
 * follow its enum's declaration order.
 */
#include "core/weekly.h"

#include "core/calen_arrays.h"
#include "core/text_utils.h"

#include <QStringList>

#include <limits>

namespace pk {

namespace {

// A count no week cycle can hold is a caller's fault, never a wrapped sum.
std::int32_t checked(long long v, const char *where)
{
    // Values outside the int32 range raise instead of being narrowed.
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        raise(where);
    return static_cast<std::int32_t>(v);
}

} // namespace

TWTASInt TWTASInt::Create(int weekCount, const std::vector<int> &values)
{
    if (weekCount < 0)
        raise("TWTASInt.Create");
    TWTASInt r;
    r.Seprs.assign(static_cast<std::size_t>(weekCount), 0);
    // One value fills every week; exactly two set weeks 0 and 1 as far as weekCount reaches; any
    // other count leaves zeros. weekCount 2 with {3,2} gives Seprs [3,2] and Total 5.
    if (values.size() == 1) {
        for (auto &s : r.Seprs)
            s = values[0];
    } else if (values.size() == 2) {
        for (std::size_t w = 0; w < r.Seprs.size() && w < 2; ++w)
            r.Seprs[w] = values[w];
    }
    long long total = 0;
    for (int s : r.Seprs)
        total += s;
    r.Total = checked(total, "TWTASInt.Create");
    return r;
}

TWTASInt TWTASInt::Create(int weekCount, std::initializer_list<int> values)
{
    return Create(weekCount, std::vector<int>(values));
}

TWTASInt TWTASInt::Create() { return Create(calenCount(CalAxis::W), std::vector<int>{}); }

TWTASInt TWTASInt::Create(std::initializer_list<int> values)
{
    return Create(calenCount(CalAxis::W), std::vector<int>(values));
}

TWTASInt TWTASInt::FNSTo(const QString &text) { return FNSTo(calenCount(CalAxis::W), text); }

TWTASInt TWTASInt::FNSTo(int weekCount, const QString &text)
{
    // The pieces go through Create, so a single piece fills every week.
    const QList<int> pieces = StrArrayToIntArray(FNSToWArray(weekCount, text));
    return Create(weekCount, std::vector<int>(pieces.begin(), pieces.end()));
}

QString TWTASInt::ToFNS() const
{
    // With no weeks, only Total can be shown.
    if (Seprs.empty())
        return QString::number(Total);
    bool same = true;
    for (int s : Seprs)
        same = same && s == Seprs.front();
    // [3,3] prints "3" and [3,2] prints "3|2".
    if (same)
        return QString::number(Seprs.front());
    QStringList parts;
    for (int s : Seprs)
        parts << QString::number(s);
    return parts.join(u'|');
}

void TWTASInt::Change(int w, int changeNum)
{
    if (w < 0 || w >= WeekCount())
        raise("TWTASInt.Change");
    // The week is updated first, then Total; [3,2] with Total 5 and Change(1,-1) becomes [3,1]
    // with Total 4.
    Seprs[static_cast<std::size_t>(w)] =
        checked(static_cast<long long>(Seprs[static_cast<std::size_t>(w)]) + changeNum, "TWTASInt.Change");
    Total = checked(static_cast<long long>(Total) + changeNum, "TWTASInt.Change");
}

void TWTASInt::addScaled(const TWTASInt &other, int sign, const char *where)
{
    if (other.Seprs.size() != Seprs.size())
        raise(where);
    for (std::size_t w = 0; w < Seprs.size(); ++w)
        Seprs[w] = checked(static_cast<long long>(Seprs[w]) + sign * static_cast<long long>(other.Seprs[w]), where);
    Total = checked(static_cast<long long>(Total) + sign * static_cast<long long>(other.Total), where);
}

void TWTASInt::DoInverse()
{
    // Negating the int32 minimum does not fit, so checked raises for it.
    Total = checked(-static_cast<long long>(Total), "TWTASInt.DoInverse");
    for (auto &s : Seprs)
        s = checked(-static_cast<long long>(s), "TWTASInt.DoInverse");
}

TWTASInt TWTASInt::GetInverse() const
{
    TWTASInt r = *this;
    r.DoInverse();
    return r;
}

bool TWTASInt::CheckEqualToAnother(const TWTASInt &other) const
{
    return Total == other.Total && Seprs == other.Seprs;
}

int TWTASInt::CheckSeprs负数位() const
{
    int n = 0;
    for (int s : Seprs)
        n += s < 0 ? 1 : 0;
    return n;
}

void TWTASInt::CheckWellAndWSided(int &wellNum, int &sidedNum, int &sidedW) const
{
    // With one week, the whole count is shared and nothing is one-sided.
    if (Seprs.size() == 1) {
        wellNum = Seprs[0];
        sidedNum = 0;
        sidedW = -1;
        return;
    }
    if (Seprs.size() != 2)
        raise("TWTASInt.CheckWellAndWSided");
    const int a = Seprs[0];
    const int b = Seprs[1];
    // Weeks of opposite sign raise; a zero week combines with either sign.
    if ((a > 0 && b < 0) || (a < 0 && b > 0))
        raise("TWTASInt.CheckWellAndWSided");
    const long long absA = a < 0 ? -static_cast<long long>(a) : a;
    const long long absB = b < 0 ? -static_cast<long long>(b) : b;
    // [3,5] gives well 3, sided 2 in week 1; [-5,-3] compares 5 with 3 and gives well -3, sided -2
    // in week 0.
    if (absA == absB) {
        wellNum = a;
        sidedNum = 0;
        sidedW = -1;
    } else if (absA < absB) {
        wellNum = a;
        sidedNum = b - a;
        sidedW = 1;
    } else {
        wellNum = b;
        sidedNum = a - b;
        sidedW = 0;
    }
}

TWTASInt operator+(const TWTASInt &a, const TWTASInt &b)
{
    // Unequal lengths raise under the operator's name before addScaled can raise under its own.
    if (a.Seprs.size() != b.Seprs.size())
        raise("TWTASInt.Add");
    TWTASInt r = a;
    r.addScaled(b, 1, "TWTASInt.Add");
    return r;
}

TWTASInt operator-(const TWTASInt &a, const TWTASInt &b)
{
    if (a.Seprs.size() != b.Seprs.size())
        raise("TWTASInt.Subtract");
    TWTASInt r = a;
    r.addScaled(b, -1, "TWTASInt.Subtract");
    return r;
}

TWTASInt operator*(const TWTASInt &a, int n)
{
    TWTASInt r = a;
    // Multiplication is done in long long and each result is checked.
    r.Total = checked(static_cast<long long>(r.Total) * n, "TWTASInt.Multiply");
    for (auto &s : r.Seprs)
        s = checked(static_cast<long long>(s) * n, "TWTASInt.Multiply");
    return r;
}

namespace {
// Each word's position is the ordinal of its enum value.
const char *const kBGKWords[] = {"ALL", "XIAO", "GRADE", "CUSTOM"};
const char *const kTGKWords[] = {"ALL", "ZHUREN", "GRADE", "COURSE", "COURSUB", "CUSTOM"};

// The value whose word in `words`, laid out in declaration order, is the text.
template <typename E, std::size_t N>
E wordTo(const char *const (&words)[N], const QString &text, const char *where)
{
    for (std::size_t i = 0; i < N; ++i)
        if (text == QLatin1String(words[i]))
            return static_cast<E>(i);
    raise(where);
}
} // namespace

namespace TBGKHelper {

TBGK FNSTo(const QString &text) { return wordTo<TBGK>(kBGKWords, text, "TBGKHelper.FNSTo"); }

// ord(k) indexes the word table directly.
QString ToFNS(TBGK k) { return QString::fromLatin1(kBGKWords[ord(k)]); }

} // namespace TBGKHelper

namespace TTGKHelper {

TTGK FNSTo(const QString &text) { return wordTo<TTGK>(kTGKWords, text, "TTGKHelper.FNSTo"); }

QString ToFNS(TTGK k) { return QString::fromLatin1(kTGKWords[ord(k)]); }

} // namespace TTGKHelper

TX01 MakeTX01(bool first, bool second)
{
    if (first && second)
        return TX01::x11;
    if (first)
        return TX01::x10;
    if (second)
        return TX01::x01;
    return TX01::x00;
}

namespace LLLTypeHelper {

QString ToText(LLLType lll, bool withKe)
{
    QString t;
    // Only 1, 2 and 3 have a text; any other value raises.
    if (lll == 1)
        t = QStringLiteral("单节");
    else if (lll == 2 || lll == 3)
        t = QString::number(lll) + QStringLiteral("节连");
    else
        raise("LLLTypeHelper.ToText");
    if (withKe)
        t += u'课';
    return t;
}

} // namespace LLLTypeHelper

} // namespace pk
