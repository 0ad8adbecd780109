#pragma once

#include "core/arrayex.h"
#include "core/enums.h"
#include "core/fault.h"

#include <QString>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace pk {

// A count per week of the cycle (item 0 the odd week 单, item 1 the even week
// 双) with its total over the cycle. Every operation keeps Total equal to the
// sum of Seprs. Text form: "3" (every week 3) or "3|2" (odd week first).
struct TWTASInt {
    std::int32_t Total = 0;
    std::vector<std::int32_t> Seprs;

    // weekCount weeks; one value sets every week, as many values as weeks set
    // them in order, any other number leaves every week 0.
    static TWTASInt Create(int weekCount, std::initializer_list<int> values);
    static TWTASInt Create(int weekCount, const std::vector<int> &values);
    // The same for the current calendar's number of weeks; raises
    // "TCalenArrays.Count" when no calendar is current.
    static TWTASInt Create();
    static TWTASInt Create(std::initializer_list<int> values);
    // From a per-week array (a TWArray or any container with size() and []).
    template <typename WArray>
    static TWTASInt CreateFromWArray(const WArray &seprs)
    {
        TWTASInt r;
        const int n = lengthOf(seprs);
        r.Seprs.resize(static_cast<std::size_t>(n));
        for (int w = 0; w < n; ++w) {
            r.Seprs[static_cast<std::size_t>(w)] = static_cast<std::int32_t>(seprs[w]);
            r.Total += r.Seprs[static_cast<std::size_t>(w)];
        }
        return r;
    }
    TWTASInt Clone() const { return *this; }

    // Raises "FNSToWArray" for no piece or more pieces than weeks; a piece
    // that is not a decimal integer raises ConvertError.
    static TWTASInt FNSTo(int weekCount, const QString &text);
    static TWTASInt FNSTo(const QString &text); // current calendar
    // The text form: one number when every week is equal, else joined by "|".
    QString ToFNS() const;

    int WeekCount() const { return static_cast<int>(Seprs.size()); }

    // Every change, sum and product raises (under its routine's name) rather
    // than leave a count past 32 bits.
    void Change(int w, int changeNum);
    template <typename WArray>
    void Change(const WArray &changeNum)
    {
        if (lengthOf(changeNum) != WeekCount())
            raise("TWTASInt.Change");
        for (int w = 0; w < WeekCount(); ++w)
            Change(w, static_cast<int>(changeNum[w]));
    }
    void Change(const TWTASInt &other) { addScaled(other, 1, "TWTASInt.Change"); }
    void Inc(const TWTASInt &other) { addScaled(other, 1, "TWTASInt.Inc"); }
    void Dec(const TWTASInt &other) { addScaled(other, -1, "TWTASInt.Dec"); }
    void DoInverse();
    TWTASInt GetInverse() const;

    bool CheckEqualToAnother(const TWTASInt &other) const;
    friend bool operator==(const TWTASInt &a, const TWTASInt &b) { return a.CheckEqualToAnother(b); }
    friend bool operator!=(const TWTASInt &a, const TWTASInt &b) { return !a.CheckEqualToAnother(b); }

    // flags[w] := week w is negative; answers the number of negative weeks.
    // A flags array of another length raises "TWTASInt.CheckSeprs负数位置".
    template <typename Flags>
    int CheckSeprs负数位(Flags &flags) const
    {
        if (lengthOf(flags) != WeekCount())
            raise("TWTASInt.CheckSeprs负数位置");
        for (int w = 0; w < WeekCount(); ++w)
            flags[w] = Seprs[static_cast<std::size_t>(w)] < 0;
        return CheckSeprs负数位();
    }
    int CheckSeprs负数位() const;

    // Splits the count into the part both weeks share (wellNum) and the part
    // one week has more (sidedNum, in week sidedW; -1 for none).
    void CheckWellAndWSided(int &wellNum, int &sidedNum, int &sidedW) const;

    friend TWTASInt operator+(const TWTASInt &a, const TWTASInt &b);
    friend TWTASInt operator-(const TWTASInt &a, const TWTASInt &b);
    friend TWTASInt operator*(const TWTASInt &a, int n);
    friend TWTASInt operator*(int n, const TWTASInt &a) { return a * n; }

private:
    void addScaled(const TWTASInt &other, int sign, const char *where);
};

// Kind of a class group and its stored word.
enum class TBGK : std::uint8_t { bgkAll, bgkXiao, bgkGrade, bgkCustom };
// Kind of a teacher group and its stored word.
enum class TTGK : std::uint8_t { tgkAll, tgkZhuren, tgkGrade, tgkCourse, tgkCoursub, tgkCustom };

namespace TBGKHelper {
// Exact, upper-case words; anything else raises "TBGKHelper.FNSTo".
TBGK FNSTo(const QString &text);
QString ToFNS(TBGK k);
} // namespace TBGKHelper

namespace TTGKHelper {
// Exact, upper-case words; anything else raises "TTGKHelper.FNSTo".
TTGK FNSTo(const QString &text);
QString ToFNS(TTGK k);
} // namespace TTGKHelper

TX01 MakeTX01(bool first, bool second);

namespace LLLTypeHelper {
// "单节", "2节连", "3节连", with "课" appended when withKe.
QString ToText(LLLType lll, bool withKe);
} // namespace LLLTypeHelper

} // namespace pk
