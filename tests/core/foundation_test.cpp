/*
 * Checks the small shared pieces. Fault carries a qualified name and is caught as
 * std::runtime_error. The notifier can be replaced by a recorder for a scope. The numeric helpers
 * round half to even, write floats in their shortest round-trip form and parse decimals strictly.
 * The ASCII helpers fold case only for ASCII letters, and the current-task guard restores the
 * previous task when it ends.
 */
#include "core/ascii.h"
#include "core/fault.h"
#include "core/notifier.h"
#include "core/numeric.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

using namespace pk;

TEST(Fault, CarriesTheQualifiedName)
{
    try {
        // raise always throws, so FAIL runs only if it returns. what() gives the same text as
        // where().
        raise("TDay.IDToIndex");
        FAIL();
    } catch (const Fault &f) {
        EXPECT_EQ(f.where(), QStringLiteral("TDay.IDToIndex"));
        EXPECT_STREQ(f.what(), "TDay.IDToIndex");
    }
    EXPECT_THROW(raise(QStringLiteral("TWTASInt.Inc")), std::runtime_error);
}

TEST(Notifier, ScopedRecorderSeesMessagesAndIsRemovedAfter)
{
    RecordingNotifier rec;
    // answer is what question returns while the recorder is installed.
    rec.answer = false;
    {
        ScopedNotifier scope(&rec);
        notifier().error(QStringLiteral("请检查修正有关设置："), QStringLiteral("a\r\nb"));
        notifier().information(QString(), QStringLiteral("请先设置上限！"));
        EXPECT_FALSE(notifier().question(QStringLiteral("c"), QStringLiteral("q?")));
    }
    ASSERT_EQ(rec.messages.size(), 3u);
    EXPECT_EQ(rec.messages[0].kind, RecordingNotifier::Kind::Error);
    EXPECT_EQ(rec.messages[0].text, QStringLiteral("a\r\nb"));
    EXPECT_EQ(rec.messages[1].text, QStringLiteral("请先设置上限！"));
    // Outside the scope messages no longer reach the recorder.
    notifier().error(QString(), QStringLiteral("x"));
    EXPECT_EQ(rec.messages.size(), 3u);
}

TEST(Numeric, RoundHalfEven)
{
    // Ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Values off the tie, such as
    // 2.4999 and 2.5001, round to the nearest.
    const struct { double in; double out; } cases[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, -0.0}, {-1.5, -2}, {-2.5, -2},
        {2.4999, 2}, {2.5001, 3}, {7, 7},
    };
    for (const auto &c : cases)
        EXPECT_EQ(roundHalfEven(c.in), c.out) << c.in;
    EXPECT_EQ(roundHalfEvenToInt(12.5), 12);
}

TEST(Numeric, FloatTextIsShortestRoundTrip)
{
    // The text is the shortest that reads back to the same float. 1/3 needs eight digits, and a
    // whole value has no decimal point.
    const struct { float in; const char *out; } cases[] = {
        {0.5f, "0.5"}, {1.0f, "1"}, {0.1f, "0.1"}, {0.75f, "0.75"}, {123456.7f, "123456.7"},
        {1.0f / 3.0f, "0.33333334"}, {-2.25f, "-2.25"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(floatToText(c.in), QString::fromLatin1(c.out));
        EXPECT_EQ(floatToText(c.in).toFloat(), c.in);
    }
    EXPECT_EQ(doubleToText(0.1), QStringLiteral("0.1"));
}

TEST(Numeric, StrictDecimal)
{
    // Only an optional sign followed by decimal digits is accepted. Spaces, a point, a hex prefix
    // or a value outside lo..hi all fail and leave v at -999. LLONG_MIN parses even though its
    // magnitude is one more than LLONG_MAX.
    const struct { const char *text; long long lo, hi; bool ok; long long value; } cases[] = {
        {"12", -128, 127, true, 12},
        {"+7", -128, 127, true, 7},
        {"-128", -128, 127, true, -128},
        {"128", -128, 127, false, 0},
        {"-129", -128, 127, false, 0},
        {"", -128, 127, false, 0},
        {"-", -128, 127, false, 0},
        {" 1", -128, 127, false, 0},
        {"1 ", -128, 127, false, 0},
        {"1.0", -128, 127, false, 0},
        {"0x10", -128, 127, false, 0},
        {"99999999999999999999", LLONG_MIN, LLONG_MAX, false, 0},
        {"-9223372036854775808", LLONG_MIN, LLONG_MAX, true, LLONG_MIN},
        {"9223372036854775807", LLONG_MIN, LLONG_MAX, true, LLONG_MAX},
        {"9223372036854775808", LLONG_MIN, LLONG_MAX, false, 0},
    };
    for (const auto &c : cases) {
        long long v = -999;
        EXPECT_EQ(parseDecimal(QString::fromLatin1(c.text), c.lo, c.hi, v), c.ok) << c.text;
        if (c.ok)
            EXPECT_EQ(v, c.value) << c.text;
        else
            EXPECT_EQ(v, -999) << c.text;
    }
}

TEST(Ascii, FoldsOnlyAsciiLetters)
{
    // Full-width and accented letters keep their case.
    EXPECT_EQ(asciiUpper(QStringLiteral("abzÄäｂ1")), QStringLiteral("ABZÄäｂ1"));
    EXPECT_TRUE(asciiEqualsIgnoreCase(QStringLiteral("ClassA"), QStringLiteral("CLASSa")));
    EXPECT_FALSE(asciiEqualsIgnoreCase(QStringLiteral("ä"), QStringLiteral("Ä")));
    EXPECT_TRUE(asciiStartsWithIgnoreCase(QStringLiteral("Math-A"), QStringLiteral("MATH")));
    EXPECT_TRUE(asciiEndsWithIgnoreCase(QStringLiteral("Math-A"), QStringLiteral("-a")));
    EXPECT_FALSE(asciiEndsWithIgnoreCase(QStringLiteral("A"), QStringLiteral("-a")));
    EXPECT_EQ(asciiIndexOfIgnoreCase(QStringLiteral("xxAbC"), QStringLiteral("abc")), 2);
    EXPECT_EQ(asciiIndexOfIgnoreCase(QStringLiteral("xx"), QStringLiteral("abc")), -1);
}

#include "core/current_task.h"

TEST(CurrentTask, ScopeGuardRestoresThePreviousTask)
{
    // Guards nest: each one restores the task that was current when it was made, back to null at
    // the end.
    TInstBase outer, inner;
    EXPECT_EQ(currentTask(), nullptr);
    EXPECT_EQ(currentCalen(), nullptr);
    {
        ScopedCurrentTask a(&outer);
        {
            ScopedCurrentTask b(&inner);
            EXPECT_EQ(currentTask(), &inner);
        }
        EXPECT_EQ(currentTask(), &outer);
    }
    EXPECT_EQ(currentTask(), nullptr);
}
