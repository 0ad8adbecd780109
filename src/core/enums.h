#pragma once

#include "core/arrayex.h"

#include <QChar>
#include <QString>

#include <array>
#include <cstdint>
#include <iterator>
#include <type_traits>

namespace pk {

// Closed sets shared by the whole system. Ordinals run from 0 in the order
// given; stored in records each takes one byte. Symbols that C++ does not
// accept in a name are spelled out in words (noted at the enumeration).

// Half-day.
enum class KType : std::uint8_t { 上, 下 };
// Lesson kind: regular, make-up, early, evening.
enum class QType : std::uint8_t { 正, 补, 早, 晚 };
// Stage of the day: early lessons, morning, afternoon, evening lessons.
enum class SType : std::uint8_t { M, A, P, N };
// Nature of a course: humanities, sciences, sports, interest.
enum class TKex : std::uint8_t { 文, 理, 体, 趣 };
// Dimension: time, course, class, teacher, room.
enum class TDim : std::uint8_t { 时, 科, 班, 师, 资 };
// Week selector: whole cycle, odd week, even week.
enum class TWeekKind : std::uint8_t { wkO, wk单, wk双 };
// Rule level: allowed, avoid (soft), forbidden (hard), unset.
enum class EType : std::uint8_t { G, Y, R, eNull };
// One-character notation of an EType. en勾圈叉 is the √○× notation and
// en－～！ the —～！ one (written with ASCII - ~ !).
enum class TEQNotation : std::uint8_t { enGYR, en勾圈叉, en012, en－～！, en好矬错 };
// Brief verdict of an evaluation.
enum class TEBrief : std::uint8_t { eqbOK, eqbOnly矬, eqbOnly错, eqbBoth矬错 };
// Direction of the soft (Y) and hard (R) sums under a change; 升 is ↑, 降 is ↓.
enum class TEQ黄红变化趋势 : std::uint8_t { Y升, Y降, R升, R降, Y升R升, Y升R降, Y降R升, Y降R降 };
// Strength of a rule setting.
enum class TRUTone : std::uint8_t { 尽量, 必须 };
// Tendency of a number limit: ≧ (至少), ≡ (恰好), ≦ (至多).
enum class TRNLTend : std::uint8_t { 至少, 恰好, 至多 };
// Kind of a grade.
enum class TDGKind : std::uint8_t { dgk高, dgk中, dgk低, dgkZero };
// Two week flags as one value, the first flag the high bit.
enum class TX01 : std::uint8_t { x00, x01, x10, x11 };
enum class T组个 : std::uint8_t { 组, 个 };
// Kind of an editor list.
enum class TFormKind : std::uint8_t { fk科统, fk科分, fk科统科分, fk班组, fk班个, fk班组班个, fk师组, fk师个, fk师组师个, fk资个 };
// Kind of a class time-range requirement.
enum class TBistKind : std::uint8_t { BistKindInnerGH1, BistKindInnerGH2, BistKindCustom };
// Kind of a teacher time-range requirement.
enum class TTistKind : std::uint8_t { TistKindCustom };
// The kinds of a day's morning and afternoon together (正 regular, 补 make-up).
enum class TAPX正补 : std::uint8_t { A正P正, A正P补, A补P正, A补P补 };

// Subranges. Enumeration subranges keep their enumeration's type; the bounds
// are given beside them for loops and array offsets.
using TDR = int;      // -1..1, a direction or sign
using TWNUM = int;    // 1..2
using T012 = int;     // 0..2
using T12 = int;      // 1..2
using T123 = int;     // 1..3
using GHType = int;   // 0..2
using TGH12 = int;    // 1..2: good periods, best periods
using LLType = int;   // 0..8
using LLLType = int;  // 1..3: single period, runs of 2 and 3
using LL12Type = int; // 1..2
using MLLLType = int; // 2..3
using TGYR = EType;   // G..R
using TYR = EType;    // Y..R
using TCV = QType;    // 正..补
using TMastDim = TDim; // 班..资
using TBT = TDim;     // 班..师

// Ordinal of an enumeration value, for indexing arrays laid out in
// declaration order.
template <typename E>
constexpr int ord(E e)
{
    static_assert(std::is_enum_v<E>);
    return static_cast<int>(e);
}

inline constexpr std::array<KType, 2> AllKTypes{KType::上, KType::下};
inline constexpr std::array<QType, 4> AllQTypes{QType::正, QType::补, QType::早, QType::晚};
inline constexpr std::array<SType, 4> AllSTypes{SType::M, SType::A, SType::P, SType::N};
inline constexpr std::array<TKex, 4> AllTKexes{TKex::文, TKex::理, TKex::体, TKex::趣};
inline constexpr std::array<EType, 3> AllGYR{EType::G, EType::Y, EType::R};
inline constexpr std::array<TEQNotation, 5> AllNotations{
    TEQNotation::enGYR, TEQNotation::en勾圈叉, TEQNotation::en012, TEQNotation::en－～！, TEQNotation::en好矬错};

// An inclusive range of period indexes.
struct TShortSection {
    std::int8_t Start = 0;
    std::int8_t Stop = 0;

    static TShortSection Create(int start, int stop)
    {
        TShortSection s;
        s.SetValue(start, stop);
        return s;
    }
    void SetValue(int start, int stop)
    {
        Start = static_cast<std::int8_t>(start);
        Stop = static_cast<std::int8_t>(stop);
    }
    int CalcLength() const { return Stop - Start + 1; }
    friend bool operator==(const TShortSection &, const TShortSection &) = default;
};

// Period ranges of the four stages, indexed by SType.
using TStageSections = std::array<TShortSection, 4>;

// An entity index with a day and a period index.
struct TBrDH {
    std::int32_t Br = 0;
    std::int32_t D = 0;
    std::int32_t H = 0;

    static TBrDH Create(int br, int d, int h) { return TBrDH{br, d, h}; }
    friend bool operator==(const TBrDH &, const TBrDH &) = default;
};

namespace KTypeHelper {
KType CharTo(QChar c);
QChar ToChar(KType k);
QString ToTitle(KType k);
int ToIndex(KType k);
} // namespace KTypeHelper

namespace QTypeHelper {
QType CHCHARTo(QChar c);
bool TryCHCHARTo(QChar c, QType &q);
QChar ToCHCHAR(QType q);
QString ToText(QType q);
// Position in the order 正, 早, 晚, 补.
int ToOrder(QType q);
SType GetS(QType q);
bool TryCutHSection(QType q, const TStageSections &stages, TAPX正补 dayMix, int start, int stop,
                    TShortSection &section);
} // namespace QTypeHelper

namespace STypeHelper {
QType GetQ(SType s);
KType ToKType(SType s);
int ToIndex(SType s);
QChar ToCHCHAR(SType s);
QString ToText(SType s);
int MaxHNUM(SType s);
int MinHNUM(SType s);
bool TryCutHSection(SType s, const TStageSections &stages, int start, int stop, TShortSection &section);
} // namespace STypeHelper

namespace TKexHelper {
TKex ParseCHCHAR(QChar c);
bool TryParseCHCHAR(QChar c, TKex &k);
QChar ToCHCHAR(TKex k);
} // namespace TKexHelper

namespace ETypeHelper {
QChar ToNotationChar(EType e, TEQNotation notation);
bool TryParseNotationChar(TEQNotation notation, QChar c, EType &e);
// The √○× notation; ParseChar勾圈叉 raises "ETypeHelper.ParseChar√○×".
bool TryParseChar勾圈叉(QChar c, EType &e);
EType ParseChar勾圈叉(QChar c);
// The more severe of two levels (G < Y < R); an unset level yields the other.
EType CalcWorse(EType a, EType b);
} // namespace ETypeHelper

// One flag per week of the cycle (1 or 2 weeks) as a TX01.
TX01 TotalWCheckeds(const bool *flags, int count);
template <typename Flags>
TX01 TotalWCheckeds(const Flags &flags)
{
    bool buf[2] = {false, false};
    const int n = lengthOf(flags);
    for (int i = 0; i < n && i < 2; ++i)
        buf[i] = static_cast<bool>(flags[i]);
    return TotalWCheckeds(buf, n);
}

// A grade: n levels above (高) or below (低) the middle (中), or none.
// Value = 2^n is kept by SetN.
struct DGType {
    TDGKind DGK = TDGKind::dgkZero;
    std::int32_t n = 0;
    float Value = 0.0f;

    static DGType Create(TDGKind kind);
    void SetN(int value);
    void Set高() { SetN(1); }
    void Set中() { SetN(0); }
    void Set低() { SetN(-1); }
    // n is left as it was.
    void SetZero();
    void MakeUp() { SetN(n + 1); }
    void MakeDown() { SetN(n - 1); }

    QString ToFNS() const;
    bool TryFNSTo(const QString &text);
    // Raises "DGType.FNSTo"; kDGTypeFNSRange says to the user what it may hold.
    void FNSTo(const QString &text);
    QString ToUOS() const;
    bool TryParseString(const QString &text, const QString &emptyReplacement);

    // Two grades differ when their values differ.
    friend bool operator!=(const DGType &a, const DGType &b) { return a.Value != b.Value; }
    friend bool operator==(const DGType &a, const DGType &b) { return a.Value == b.Value; }
};
inline constexpr char16_t kDGTypeFNSRange[] = u"程度应为 0、1，或 ↑、↓ 后接整数";

} // namespace pk
