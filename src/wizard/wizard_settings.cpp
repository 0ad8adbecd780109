/*
 * Implements the wizard's settings as plain values: cycle lengths and week codes, the day-part box
 * ranges, and the conversions between comma-separated field texts and the structured make-up days,
 * long breaks and good periods. Defaults for good and disliked periods come from the morning and
 * afternoon counts, and the rest presets depend on the cycle's day count. GuessFromFileName reads
 * school kind, cycle, counts and rest presets from marks in a file name. FreeTaskFileName scans a
 * folder for a task name whose archive does not clash.
 */
#include "wizard/wizard_settings.h"

#include "core/ascii.h"
#include "core/calendar.h"
#include "core/text_utils.h"

#include <QDir>
#include <QSet>

namespace pk::wizard {

QStringList CycleTexts()
{
    // The order must match TCycle, because GuessFromFileName turns a list index straight into a
    // TCycle.
    return {QStringLiteral("不分单双周"), QStringLiteral("区分单双周"), QStringLiteral("大周循环")};
}

int CycleDays(TCycle cycle) { return cycle == TCycle::大周循环 ? 14 : 7; }

int CycleWeekCode(TCycle cycle) { return cycle == TCycle::区分单双周 ? 2 : 1; }

const std::array<TDayPart, 4> &DayParts()
{
    static const std::array<TDayPart, 4> parts = {{
        {QStringLiteral("早课"), u'早', QStringLiteral("早课节数"), 0, 2, 0, 0, 9},
        {QStringLiteral("上午"), u'上', QStringLiteral("上午节数"), 2, 9, 4, 2, 9},
        {QStringLiteral("下午"), u'下', QStringLiteral("下午节数"), 1, 9, 3, 1, 9},
        {QStringLiteral("晚课"), u'晚', QStringLiteral("晚课节数"), 0, 5, 0, 0, 9},
    }};
    return parts;
}

TStageCounts StageCounts(const std::array<int, 4> &counts)
{
    TStageCounts s;
    // Each count is narrowed to uint8_t without a range check, so the caller's counts must already
    // be non-negative and small.
    s[SType::M] = std::uint8_t(counts[0]);
    s[SType::A] = std::uint8_t(counts[1]);
    s[SType::P] = std::uint8_t(counts[2]);
    s[SType::N] = std::uint8_t(counts[3]);
    return s;
}

QStringList FieldItems(const QString &text)
{
    // An empty text and 无 both mean no items, the inverse of ItemsToField, which writes 无 for an
    // empty list.
    if (text.isEmpty() || text == k无)
        return {};
    return SplitByChar(text, u',');
}

QString ItemsToField(const QStringList &items) { return items.isEmpty() ? k无 : items.join(u','); }

// ---- Make-up days ------------------------------------------------------------------------------

QString MakeUpDaysToText(const TMakeUpDays &days, const TDArray<QChar> &dayIDs)
{
    QStringList items;
    // Days past the shorter of the two arrays are skipped instead of being indexed.
    for (int d = 0; d < days.Length() && d < dayIDs.Length(); ++d) {
        const bool a = days[d][SType::A];
        const bool p = days[d][SType::P];
        // A day with both halves is written as its bare ID; a day with only the morning set and ID
        // 一 gives 一上午.
        if (a && p)
            items.append(QString(dayIDs[d]));
        else if (a)
            items.append(dayIDs[d] + QStringLiteral("上午"));
        else if (p)
            items.append(dayIDs[d] + QStringLiteral("下午"));
    }
    return ItemsToField(items);
}

TMakeUpDays MakeUpDaysFromText(const QString &text, const TDArray<QChar> &dayIDs)
{
    // The result always has one entry per day ID, and every entry stays false until an item sets
    // it.
    TMakeUpDays days({dayIDs.Length()});
    for (const QString &item : FieldItems(text)) {
        int d = -1;
        // Items that are empty, or whose first character is not a known day ID, are skipped
        // silently.
        if (item.isEmpty() || !TDay::TryParseIDToIndex(dayIDs, item[0], d))
            continue;
        // A one-character item marks both halves; a second character other than 上 or 下 matches no
        // branch and sets nothing.
        if (item.size() == 1) {
            days[d][SType::A] = true;
            days[d][SType::P] = true;
        } else if (item[1] == u'上') {
            days[d][SType::A] = true;
        } else if (item[1] == u'下') {
            days[d][SType::P] = true;
        }
    }
    return days;
}

// ---- Long breaks ------------------------------------------------------------------------------

QStringList OfferedLongBreaks(const TStageCounts &counts, QList<int> *gapIndexes)
{
    const int M = counts[SType::M], A = counts[SType::A], P = counts[SType::P], N = counts[SType::N];
    // The parts of the day whose inner gaps may be long: early with morning,
    // afternoon, evening.
    const QList<QPair<int, int>> parts = {{0, M + A}, {M + A, M + A + P}, {M + A + P, M + A + P + N}};
    QStringList captions;
    // The index list is cleared first so that it matches the captions one for one.
    if (gapIndexes)
        gapIndexes->clear();
    for (const auto &[first, end] : parts)
        for (int h = first; h + 1 < end; ++h) {
            captions.append(THour::IndexToID(counts, h) + u'-' + THour::IndexToID(counts, h + 1));
            if (gapIndexes)
                gapIndexes->append(h);
        }
    return captions;
}

bool LongBreakGap(const QString &item, const TStageCounts &counts, int &gapIndex)
{
    const QStringList labels = SplitByChar(item, u'-');
    int before = -1, after = -1;
    if (labels.size() != 2 || !THour::CheckUIString节序(counts, labels[0], before)
        || !THour::CheckUIString节序(counts, labels[1], after) || after != before + 1)
        return false;
    QList<int> gaps;
    // Two consecutive periods may still straddle a meal break, so the gap must also be one that
    // OfferedLongBreaks lists.
    OfferedLongBreaks(counts, &gaps);
    if (!gaps.contains(before))
        return false;
    gapIndex = before;
    return true;
}

// ---- Good and best periods -----------------------------------------------------------

namespace {
const QString k最好 = QStringLiteral("(最好)");
}

bool ParseGoodPeriod(const QString &item, int morning, int afternoon, int &n, int &grade)
{
    QString number = item;
    // The grade starts as good and becomes best only when the suffix is stripped.
    grade = 1;
    if (number.endsWith(k最好)) {
        number.chop(k最好.size());
        grade = 2;
    }
    try {
        // The range 1 to morning + afternoon is passed to strToInt; any ConvertError it raises
        // becomes false, and n is then left unset.
        n = int(strToInt(number, 1, morning + afternoon));
    } catch (const ConvertError &) {
        return false;
    }
    return true;
}

QString GoodPeriodsToText(const TGoodPeriods &periods)
{
    QStringList items;
    for (const auto &[n, grade] : periods)
        items.append(QString::number(n) + (grade == 2 ? k最好 : QString()));
    return ItemsToField(items);
}

TGoodPeriods DefaultGoodPeriods(int morning, int afternoon)
{
    // Two morning periods give period 1 best and period 2 good; any other morning gives 1 and 2
    // best and 3 good. An afternoon of more than one period adds period morning + 1 as good, so 4
    // and 3 give 1(最好),2(最好),3,5.
    TGoodPeriods r = morning == 2 ? TGoodPeriods{{1, 2}, {2, 1}} : TGoodPeriods{{1, 2}, {2, 2}, {3, 1}};
    if (afternoon > 1)
        r.append({morning + 1, 1});
    return r;
}

QStringList DefaultDislikedPeriods(int morning)
{
    // Only a morning of more than three periods names a disliked period, its last one; a morning
    // of 5 gives "5".
    return morning > 3 ? QStringList{QString::number(morning)} : QStringList();
}

// ---- Rest presets ------------------------------------------------------------------------

QStringList RestPresets(int days)
{
    QStringList r{QStringLiteral("无休")};
    // Seven-day cycles get weekday-named presets and any other day count gets presets counted in
    // days. In both lists, index i lines up with a guess of i last days at rest.
    if (days == 7)
        r << QStringLiteral("周日单休") << QStringLiteral("周六周日双休");
    else
        r << QStringLiteral("周末休一天") << QStringLiteral("周末休二天") << QStringLiteral("周末休三天")
          << QStringLiteral("周末休四天");
    return r;
}

// ---- Guesses from the file name -------------------------------------------------------

TFileNameGuess GuessFromFileName(const QString &name)
{
    TFileNameGuess g;
    auto has = [&](const char16_t *text) { return name.contains(QString::fromUtf16(text)); };
    // The tests run in order and the first match wins, so a name containing both 职 and 高中 guesses
    // index 4.
    if (has(u"院") || has(u"卫") || has(u"技") || has(u"职") || has(u"专"))
        g.SchoolKind = 4;
    else if (has(u"高中"))
        g.SchoolKind = 3;
    else if (has(u"初中"))
        g.SchoolKind = 2;
    else if (has(u"小学"))
        g.SchoolKind = 1;
    else if (has(u"学前") || has(u"幼儿园"))
        g.SchoolKind = 0;

    const QStringList cycles = CycleTexts();
    for (int i = 0; i < cycles.size(); ++i)
        if (name.contains(cycles[i])) {
            g.Cycle = TCycle(i);
            break;
        }

    for (int part = 0; part < 4; ++part) {
        const TDayPart &dp = DayParts()[size_t(part)];
        // The first mark and digit pair found ends the search for that part even when the count is
        // out of range, so 上1 in a name leaves the morning unguessed.
        for (int n = 0; n <= 9; ++n)
            if (name.contains(QString(dp.Mark) + QString::number(n))) {
                // A count the box does not offer is no guess.
                if (n >= dp.Min && n <= dp.Max)
                    g.Counts[size_t(part)] = n;
                break;
            }
    }

    // The two-day phrase is tested before 周日单休, and either 不休 or 无休 means no rest.
    if (has(u"周六周日双休"))
        g.RestLastDays7 = 2;
    else if (has(u"周日单休"))
        g.RestLastDays7 = 1;
    else if (has(u"不休") || has(u"无休"))
        g.RestLastDays7 = 0;
    const char16_t *presets[] = {u"周末休一天", u"周末休二天", u"周末休三天", u"周末休四天"};
    // The lowest day count whose phrase appears in the name wins.
    for (int i = 0; i < 4; ++i)
        if (has(presets[i])) {
            g.RestLastDays14 = i + 1;
            break;
        }
    return g;
}

// ---- Local task archives -------------------------------------------------------------

QString FreeTaskFileName(const QString &folder, const QString &name)
{
    static const QString ext = QStringLiteral(".jsz");
    QSet<int> taken;
    // Only files ending in .jsz, in any ASCII case, count; a file with the bare name takes slot 1.
    for (const QString &file : QDir(folder).entryList(QDir::Files)) {
        if (!asciiEndsWithIgnoreCase(file, ext))
            continue;
        const QString base = file.left(file.size() - ext.size());
        if (asciiEqualsIgnoreCase(base, name)) {
            taken.insert(1);
            continue;
        }
        const qsizetype open = base.indexOf(u'(');
        const qsizetype close = base.indexOf(u')');
        // A numbered file needs the name right before its first '(' and must end with ')'; the
        // number is read between the first '(' and the first ')'.
        if (open < 0 || close <= open || !base.endsWith(u')') || !asciiEqualsIgnoreCase(base.left(open), name))
            continue;
        try {
            // A non-numeric number is ignored. For example, task.jsz and task(2).JSZ in the folder
            // make the result task(3).
            taken.insert(int(strToInt(base.mid(open + 1, close - open - 1), 0)));
        } catch (const ConvertError &) {
        }
    }
    // Without a file of the bare name, the name is returned as is, even when numbered copies
    // exist.
    if (!taken.contains(1))
        return name;
    int n = 2;
    while (taken.contains(n))
        ++n;
    return name + u'(' + QString::number(n) + u')';
}

} // namespace pk::wizard
