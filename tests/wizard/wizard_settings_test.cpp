// The wizard's settings as values: text forms, defaults, file-name guesses
// and the free name of a local archive.
#include "core/calendar.h"
#include "wizard/wizard_settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pk;
using namespace pk::wizard;

namespace {

// Packs four period counts into a TStageCounts in the order the cases use: the 早 part, morning,
// afternoon and the 晚 part, so stages(1, 4, 3, 1) has nine periods.
TStageCounts stages(int m, int a, int p, int n) { return StageCounts({m, a, p, n}); }

TEST(WizardSettings, LongBreaksAreOfferedWithinThePartsOfTheDay)
{
    // With morning 4 and afternoon 3, the pair 4-5 would cross from one part into the next, so
    // only pairs inside a part are offered: three in the morning, two in the afternoon.
    EXPECT_EQ(OfferedLongBreaks(stages(0, 4, 3, 0)), (QStringList{"1-2", "2-3", "3-4", "5-6", "6-7"}));
    // The early period joins the morning; the meal breaks are never offered.
    QList<int> gaps;
    EXPECT_EQ(OfferedLongBreaks(stages(1, 4, 3, 1), &gaps), (QStringList{"早-1", "1-2", "2-3", "3-4", "5-6", "6-7"}));
    // Each gap is the number of the pair's first period when the early period counts as 0: 早-1
    // gives 0, 5-6 gives 5, and the missing 4 is the skipped pair 4-5.
    EXPECT_EQ(gaps, (QList<int>{0, 1, 2, 3, 5, 6}));
    // An afternoon of one period has no pair, and an evening pair carries the 晚 prefix on both
    // ends.
    EXPECT_EQ(OfferedLongBreaks(stages(0, 2, 1, 2)), (QStringList{"1-2", "晚1-晚2"}));
}

TEST(WizardSettings, ALongBreakIsTwoNeighbouringPeriodsOfOnePart)
{
    const TStageCounts s = stages(1, 4, 3, 1);
    struct Case {
        const char *item;
        bool ok;
        int gap;
    };
    // A prefixed item such as 上午2-上午3 names the same gap as 2-3; pairs across parts, reversed or
    // non-adjacent pairs, a single number, three numbers and the empty text all fail.
    for (const Case &c : {Case{"早-1", true, 0}, Case{"2-3", true, 2}, Case{"上午2-上午3", true, 2}, Case{"5-6", true, 5},
                          Case{"4-5", false, -1}, Case{"7-晚", false, -1}, Case{"2-4", false, -1}, Case{"3-2", false, -1},
                          Case{"2", false, -1}, Case{"1-2-3", false, -1}, Case{"", false, -1}}) {
        int gap = -1;
        EXPECT_EQ(LongBreakGap(QString::fromUtf8(c.item), s, gap), c.ok) << c.item;
        if (c.ok) {
            EXPECT_EQ(gap, c.gap) << c.item;
        }
    }
}

TEST(WizardSettings, MakeUpDaysReadTheirDaysByID)
{
    const TDArray<QChar> ids = TDay::GetIDArray_Default(1, 7);
    // A bare day ID sets both halves of that day, while a 上午 or 下午 suffix sets only one; days are
    // indexed by their position in the ID array.
    const TMakeUpDays days = MakeUpDaysFromText(QStringLiteral("一,三上午,六下午"), ids);
    EXPECT_TRUE(days[0][SType::A] && days[0][SType::P]);
    EXPECT_TRUE(days[2][SType::A] && !days[2][SType::P]);
    EXPECT_TRUE(!days[5][SType::A] && days[5][SType::P]);
    EXPECT_EQ(MakeUpDaysToText(days, ids), QStringLiteral("一,三上午,六下午"));
    EXPECT_EQ(MakeUpDaysToText(MakeUpDaysFromText(k无, ids), ids), k无);
    // After a change to the 14-day cycle no item names a day any more.
    const TDArray<QChar> ids14 = TDay::GetIDArray_Default(1, 14);
    EXPECT_EQ(MakeUpDaysToText(MakeUpDaysFromText(QStringLiteral("一,三上午"), ids14), ids14), k无);
}

TEST(WizardSettings, GoodPeriodsDefaultAndParse)
{
    // With morning 4 and afternoon 3 the defaults are periods 1 and 2 as 最好, then 3 and 5, the
    // first afternoon period; with 5 and 4 that period moves to 6. A two-period morning gets a
    // single 最好, and with an afternoon of one period no afternoon period is listed.
    EXPECT_EQ(GoodPeriodsToText(DefaultGoodPeriods(4, 3)), QStringLiteral("1(最好),2(最好),3,5"));
    EXPECT_EQ(GoodPeriodsToText(DefaultGoodPeriods(5, 4)), QStringLiteral("1(最好),2(最好),3,6"));
    EXPECT_EQ(GoodPeriodsToText(DefaultGoodPeriods(2, 3)), QStringLiteral("1(最好),2,3"));
    EXPECT_EQ(GoodPeriodsToText(DefaultGoodPeriods(2, 1)), QStringLiteral("1(最好),2"));
    // With 4 the default names period 4, the last of the four; with 3 it is empty and writes as
    // k无.
    EXPECT_EQ(ItemsToField(DefaultDislikedPeriods(4)), QStringLiteral("4"));
    EXPECT_EQ(ItemsToField(DefaultDislikedPeriods(3)), k无);
    int n = 0, grade = 0;
    // Period numbers run over both parts, so with 4 and 3 the highest accepted is 7; 最好 gives
    // grade 2, while 8, 0, a missing number, an unknown mark, a sign or empty text are refused.
    EXPECT_TRUE(ParseGoodPeriod(QStringLiteral("7(最好)"), 4, 3, n, grade));
    EXPECT_EQ(n, 7);
    EXPECT_EQ(grade, 2);
    for (const char *bad : {"8", "0", "最好", "1(好)", "-1", ""})
        EXPECT_FALSE(ParseGoodPeriod(QString::fromUtf8(bad), 4, 3, n, grade)) << bad;
}

TEST(WizardSettings, RestPresetsFollowTheCycle)
{
    EXPECT_EQ(RestPresets(7), (QStringList{"无休", "周日单休", "周六周日双休"}));
    EXPECT_EQ(RestPresets(14), (QStringList{"无休", "周末休一天", "周末休二天", "周末休三天", "周末休四天"}));
}

// An empty optional means the file name must give no value for that setting; counts follow the
// part order used by stages.
struct GuessCase {
    const char *name;
    std::optional<int> kind;
    std::optional<TCycle> cycle;
    std::array<std::optional<int>, 4> counts;
    std::optional<int> rest7;
    std::optional<int> rest14;
};

TEST(WizardSettings, FileNamesSuggestSettingsWithinTheBoxesChoices)
{
    const std::optional<int> none;
    const std::optional<TCycle> anyCycle;
    for (const GuessCase &c : {
             // 上5下4 fills the morning and afternoon counts, and 周六周日双休 gives two rest days at the
             // end of a 7-day week; 2024 in the second name is read as no count, and 上1 in the
             // fifth name gives no count either.
             GuessCase{"一中高中上5下4周六周日双休区分单双周", 3, TCycle::区分单双周, {none, 5, 4, none}, 2, none},
             GuessCase{"市卫校2024秋", 4, anyCycle, {}, none, none},
             GuessCase{"实验初中早1晚2周日单休", 2, anyCycle, {1, none, none, 2}, 1, none},
             // 早5 and 晚7 are beyond their boxes: no guess.
             GuessCase{"幼儿园早5晚7不休", 0, anyCycle, {}, 0, none},
             GuessCase{"小学大周循环周末休三天上1", 1, TCycle::大周循环, {}, none, 3},
             GuessCase{"排课", none, anyCycle, {}, none, none},
         }) {
        const TFileNameGuess g = GuessFromFileName(QString::fromUtf8(c.name));
        EXPECT_EQ(g.SchoolKind, c.kind) << c.name;
        EXPECT_EQ(g.Cycle, c.cycle) << c.name;
        for (int p = 0; p < 4; ++p)
            EXPECT_EQ(g.Counts[size_t(p)], c.counts[size_t(p)]) << c.name << " part " << p;
        EXPECT_EQ(g.RestLastDays7, c.rest7) << c.name;
        EXPECT_EQ(g.RestLastDays14, c.rest14) << c.name;
    }
}

TEST(WizardSettings, AFreeTaskFileNameSkipsTheNumbersTaken)
{
    struct Case {
        QStringList files;
        QString expected;
    };
    for (const Case &c : {
             // Numbering starts at 2 and the lowest free number wins; the plain name comes back
             // whenever its own file is free, even when numbered ones exist.
             Case{{}, "高一"},
             Case{{"高一.jsz", "高一(3).jsz"}, "高一(2)"},
             Case{{"高一(2).jsz"}, "高一"},
             Case{{"高一.jsz", "高一(2).JSZ", "高一(3).jsz"}, "高一(4)"},
             // Latin letters compare without case; other names do not count.
             Case{{"grade1.JSZ", "GRADE1(2).jsz"}, "Grade1(3)"},
             Case{{"高一.jsz", "高一二.jsz", "高一(x).jsz", "高一(5.jsz", "高一.txt"}, "高一(2)"},
         }) {
        QTemporaryDir dir;
        for (const QString &f : c.files) {
            QFile file(QDir(dir.path()).filePath(f));
            // Opening for writing creates an empty file; only its name matters to the free-name
            // search.
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        // The base name is the expected text before its first '(', so the grade1 files are
        // searched as Grade1 and the answer keeps that spelling.
        const QString name = c.expected.left(c.expected.indexOf(u'(') < 0 ? c.expected.size() : c.expected.indexOf(u'('));
        EXPECT_EQ(FreeTaskFileName(dir.path(), name), c.expected) << c.files.join(u' ').toStdString();
    }
}

} // namespace
