#pragma once

// The new-task wizard's settings as values: the cycle choices, the text
// forms of the fields that the calendar dialogs fill, their defaults, and
// the guesses taken from a workbook's file name. No widgets here.

#include "core/calen_arrays.h"
#include "core/timaking.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace pk::wizard {

// The cycle box's choices, in order.
enum class TCycle : int { 不分单双周, 区分单双周, 大周循环 };
QStringList CycleTexts();
// 7 days for one week or an odd/even pair, 14 for the two-week grid.
int CycleDays(TCycle cycle);
// 2 for the odd/even cycle, 1 otherwise.
int CycleWeekCode(TCycle cycle);

// The day-part boxes: 早课, 上午, 下午, 晚课 with their choices.
struct TDayPart {
    QString Title;  // 早课 上午 下午 晚课
    QChar Mark;     // 早 上 下 晚: the file name's mark
    QString Label;  // 早课节数 …
    int Min;        // the box's choices
    int Max;
    int Default;
    int BoundMin;   // what the OK check allows
    int BoundMax;
};
const std::array<TDayPart, 4> &DayParts();
constexpr int kMaxDayHours = 16;

using TStageCounts = TSArray<std::uint8_t>;
TStageCounts StageCounts(const std::array<int, 4> &counts);

inline const QString k待定 = QStringLiteral("--待定--");
inline const QString k无 = QStringLiteral("无");

// ---- Make-up days: per day [morning, afternoon] ---------------------------------------

using TMakeUpDays = TDArray<TAPArray<bool>>;
// "一" both halves, "二上午" the morning, "三下午" the afternoon; "无" for none.
QString MakeUpDaysToText(const TMakeUpDays &days, const TDArray<QChar> &dayIDs);
// Items whose day is not among the IDs are dropped.
TMakeUpDays MakeUpDaysFromText(const QString &text, const TDArray<QChar> &dayIDs);

// ---- Long breaks ------------------------------------------------------------------------------

// The gaps a long break may be: within the early and morning periods, the
// afternoon and the evening; the two meal breaks are not offered. Each is
// "label-label"; gapIndexes gets the index of the period before each.
QStringList OfferedLongBreaks(const TStageCounts &counts, QList<int> *gapIndexes = nullptr);
// The period before the gap of a well-formed item; false otherwise.
bool LongBreakGap(const QString &item, const TStageCounts &counts, int &gapIndex);

// ---- Good and best periods -----------------------------------------------------------

// (period number from the first morning period, 1 good or 2 good and best)
using TGoodPeriods = QList<QPair<int, int>>;
// "3" good, "1(最好)" best; n at most morning + afternoon periods.
bool ParseGoodPeriod(const QString &item, int morning, int afternoon, int &n, int &grade);
QString GoodPeriodsToText(const TGoodPeriods &periods);
TGoodPeriods DefaultGoodPeriods(int morning, int afternoon);

// ---- Periods all teachers dislike ------------------------------------------------

QStringList DefaultDislikedPeriods(int morning);

// ---- Items of a field -------------------------------------------------------------------

// The comma-separated items of a field; none for "无" or an empty text.
QStringList FieldItems(const QString &text);
QString ItemsToField(const QStringList &items);

// ---- Rest presets ------------------------------------------------------------------------

inline const QString k详细自定义 = QStringLiteral("详细自定义..");
// "无休" and the presets that rest the last days of the cycle.
QStringList RestPresets(int days);

// ---- Guesses from the file name -------------------------------------------------------

struct TFileNameGuess {
    std::optional<int> SchoolKind; // index of TSchoolKind
    std::optional<TCycle> Cycle;
    std::array<std::optional<int>, 4> Counts;
    // The rest preset for a cycle of 7 days and for one of 14: the number of
    // last days at rest (0: none).
    std::optional<int> RestLastDays7;
    std::optional<int> RestLastDays14;

    std::optional<int> RestLastDays(int days) const { return days == 7 ? RestLastDays7 : RestLastDays14; }
};
// What the name says; counts outside their box's choices are left out.
TFileNameGuess GuessFromFileName(const QString &baseName);

// ---- Local task archives -------------------------------------------------------------

// The stored name for a new task in the folder: the name itself when
// "<name>.jsz" is free, else "<name>(n)" with the smallest free n from 2.
// Names compare without ASCII case.
QString FreeTaskFileName(const QString &folder, const QString &name);

} // namespace pk::wizard
