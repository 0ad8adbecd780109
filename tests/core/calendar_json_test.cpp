/*
 * Checks reading a calendar from a JSON object with TCalen::CreateFromJosn and writing it back
 * with SaveToJosn. A round trip must return the very object that was read, and older or absent
 * keys must fall back to defaults. Each malformed value must be refused with a named Fault that
 * leaves neither the fixture's calen nor the task's FCalen set. The malformed cases start from a
 * valid object built by calenJson and overwrite or remove a single key, so each expected fault
 * belongs to that key alone.
 */
#include "calen_test_support.h"

#include "core/calendar.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace pk;
using namespace pk::test;

namespace {

class CalendarJson : public CalenFixture {};

// Returns an empty object when the text is not valid JSON or not an object, which is why the
// round-trip loop first asserts that its input is non-empty.
QJsonObject parse(const char *json) { return QJsonDocument::fromJson(QByteArray(json)).object(); }

TEST_F(CalendarJson, WrittenBackEqualsWhatWasRead)
{
    // The checks below compare whole objects, so each case must hold exactly the keys, spellings
    // and value types the writer emits; a dropped or added key fails the test.
    const char *cases[] = {
        // one week: early and evening periods, make-up half-days, rest periods, lists
        R"({"NXH":1,"天数":7,"DayIDs":"一二三四五六日","DayTitles":"周一,周二,周三,周四,周五,周六,周日",
            "早节数":1,"上午节数":4,"下午节数":3,"晚节数":2,"上午补课日次":"0000010","下午补课日次":"0000011",
            "大间":"2","作息时间":"1111111111,1111111111,1111111111,1111111111,1111111111,1111111000,0000000000",
            "好节次":"1,2,5","最好节次":"1","师同嫌节次":"7,8"})",
        // two-week cycle of 14 days, no early or evening periods
        R"({"NXH":2,"天数":14,"DayIDs":"⑴⑵⑶⑷⑸⑹⑺⑻⑼⑽⑾⑿⒀⒁","DayTitles":"a,b,c,d,e,f,g,h,i,j,k,l,m,n",
            "早节数":0,"上午节数":5,"下午节数":4,"晚节数":0,"上午补课日次":"00000000000001","下午补课日次":"00000000000010",
            "大间":"1,6","作息时间":"111111111,111111111,111111111,111111111,111111111,111111111,000000000,111111111,111111111,111111111,111111111,111111111,111110000,000000000",
            "好节次":"0,1,2","最好节次":"1,2","师同嫌节次":""})",
    };
    for (const char *json : cases) {
        const QJsonObject in = parse(json);
        ASSERT_FALSE(in.isEmpty());
        calen = TCalen::CreateFromJosn(in);
        const QJsonObject out = calen->SaveToJosn();
        EXPECT_EQ(out, in) << QJsonDocument(out).toJson().toStdString();
        // Resetting first destroys the old calendar before the next read builds a new one;
        // assigning directly would build the new calendar while the old one still exists.
        calen.reset();
        calen = TCalen::CreateFromJosn(out);
        EXPECT_EQ(calen->SaveToJosn(), in);
    }
}

TEST_F(CalendarJson, OlderKeysAndDefaults)
{
    // Both NXH 1 and the old 周数 "2" are given, yet the calendar ends with two weeks and writes NXH
    // 2, so 周数 wins; with 天数 absent it gets seven days with the default weekday IDs and titles.
    calen = TCalen::CreateFromJosn(parse(R"({"周数":"2","NXH":1,"上午节数":4,"下午节数":4,
        "上午补课日次":"0000000","下午补课日次":"0000000","作息时间":"11111111,11111111,11111111,11111111,11111111,11111111,11111111"})"));
    EXPECT_EQ(calen->NUM_W(), 2);
    EXPECT_EQ(calen->NUM_D(), 7);
    EXPECT_EQ(calen->ArrayDays()[6]->ID, QChar(u'日'));
    EXPECT_EQ(calen->ArrayDays()[6]->Title, QStringLiteral("星期日"));
    const QJsonObject out = calen->SaveToJosn();
    // The old key is read but never written back, and an empty break list is written as an empty
    // string.
    EXPECT_FALSE(out.contains(QStringLiteral("周数")));
    EXPECT_EQ(out.value(QStringLiteral("NXH")).toInt(), 2);
    EXPECT_EQ(out.value(QStringLiteral("大间")).toString(), QString());
}

// One refusal case: key is set to the parsed value text, or removed when value is null, and fault
// is the text faultOf must report.
struct Bad {
    const char *name;
    const char16_t *key;   // key to set (nullptr: none)
    const char *value;     // JSON value text; nullptr: remove the key
    const char *fault;
};

void PrintTo(const Bad &b, std::ostream *os) { *os << b.name; }

class MalformedCalendar : public CalenFixture, public ::testing::WithParamInterface<Bad> {};

TEST_P(MalformedCalendar, IsRefusedAndNothingIsLeft)
{
    const Bad &b = GetParam();
    // One week of seven days with one early, four morning, three afternoon and one evening period,
    // so a day has 9 periods and 8 gaps between them.
    QJsonObject o = calenJson({.nxh = 1, .days = 7, .m = 1, .a = 4, .p = 3, .n = 1});
    const QString key = QString::fromUtf16(b.key);
    // Wrapping the text in brackets lets fromJson parse bare values such as 3, true or "x", which
    // it does not accept as a whole document; element 0 is that value.
    if (b.value)
        o.insert(key, QJsonDocument::fromJson(QByteArray("[") + b.value + "]").array().at(0));
    else
        o.remove(key);
    EXPECT_EQ(faultOf([&] { calen = TCalen::CreateFromJosn(o); }), QString::fromUtf8(b.fault));
    // A refused read must leave calen empty and the task without a current calendar.
    EXPECT_EQ(calen, nullptr);
    EXPECT_EQ(task.FCalen, nullptr);
}

// The wrap cases use values that would turn valid if kept in eight bits: 263 days becomes 7,
// evening 256 becomes 0 and best period 257 becomes 1, so each must be refused. DayTooLong passes
// the evening check but the day's 1+4+3+9 = 17 periods are refused under 节数. WorkRestShortDay
// gives one day 8 digits against 9 periods, and BreakPastGrid names gap 8 where only gaps 0 to 7
// exist.
const Bad kBad[] = {
    {"NxhOutOfRange", u"NXH", "3", "TCalen.CreateFromJosn.NXH"},
    {"OldWeeksNotANumber", u"周数", "\"two\"", "TCalen.CreateFromJosn.周数"},
    {"DaysAsBadText", u"天数", "\"7 \"", "TCalen.CreateFromJosn.天数"},
    {"MorningAsBoolean", u"上午节数", "true", "TCalen.CreateFromJosn.上午节数"},
    {"NoDays", u"天数", "0", "TCalen.CreateFromJosn.天数"},
    {"TooManyDays", u"天数", "21", "TCalen.CreateFromJosn.天数"},
    {"DaysWrapAt256", u"天数", "263", "TCalen.CreateFromJosn.天数"},
    {"FractionalDays", u"天数", "6.5", "TCalen.CreateFromJosn.天数"},
    {"IdsTooShort", u"DayIDs", "\"一二三\"", "TCalen.CreateFromJosn.DayIDs"},
    {"IdsNotText", u"DayIDs", "7", "TCalen.CreateFromJosn.DayIDs"},
    {"TitlesTooMany", u"DayTitles", "\"a,b,c,d,e,f,g,h\"", "TCalen.CreateFromJosn.DayTitles"},
    {"TitlesTooFew", u"DayTitles", "\"a,b\"", "TCalen.CreateFromJosn.DayTitles"},
    {"TitlesPastAnyWeek", u"DayTitles", "\",,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,,\"", "TCalen.CreateFromJosn.DayTitles"},
    {"TitleWithWideComma", u"DayTitles", "\"a,b,c，d,e,f,g\"", "TCalen.CreateFromJosn.DayTitles"},
    {"MorningMissing", u"上午节数", nullptr, "TCalen.CreateFromJosn.上午节数"},
    {"MorningTooFew", u"上午节数", "1", "TCalen.CreateFromJosn.上午节数"},
    {"AfternoonMissing", u"下午节数", nullptr, "TCalen.CreateFromJosn.下午节数"},
    {"EarlyTooMany", u"早节数", "10", "TCalen.CreateFromJosn.早节数"},
    {"EveningNegative", u"晚节数", "-1", "TCalen.CreateFromJosn.晚节数"},
    {"EveningByteWrap", u"晚节数", "256", "TCalen.CreateFromJosn.晚节数"},
    {"DayTooLong", u"晚节数", "9", "TCalen.CreateFromJosn.节数"},
    {"MakeUpTooShort", u"上午补课日次", "\"000\"", "TDAP正补表.ReadFrom补课日次FNS"},
    {"MakeUpMissing", u"下午补课日次", nullptr, "TDAP正补表.ReadFrom补课日次FNS"},
    {"MakeUpBadChar", u"下午补课日次", "\"000000x\"", "TDAP正补表.ReadFrom补课日次FNS"},
    {"WorkRestMissing", u"作息时间", nullptr, "TDH作息表.ReadFromFNS"},
    {"WorkRestDayTooMany", u"作息时间", "\"111111111,111111111,111111111,111111111,111111111,111111111,111111111,111111111\"", "TDH作息表.ReadFromFNS"},
    {"WorkRestShortDay", u"作息时间", "\"111111111,111111111,111111111,111111111,111111111,111111111,11111111\"", "T作息Helper.Char01To"},
    {"BreakPastGrid", u"大间", "\"8\"", "TCalen.CreateFromJosn.大间"},
    {"BreakNegative", u"大间", "\"-1\"", "TCalen.CreateFromJosn.大间"},
    {"BreakEmptyItem", u"大间", "\"1,,2\"", "TCalen.CreateFromJosn.大间"},
    {"BreakNotText", u"大间", "2", "TCalen.CreateFromJosn.大间"},
    {"GoodPastGrid", u"好节次", "\"9\"", "TCalen.CreateFromJosn.好节次"},
    {"BestWraps", u"最好节次", "\"257\"", "TCalen.CreateFromJosn.最好节次"},
    {"DislikedNotNumber", u"师同嫌节次", "\"x\"", "TCalen.CreateFromJosn.师同嫌节次"},
};

INSTANTIATE_TEST_SUITE_P(Checks, MalformedCalendar, ::testing::ValuesIn(kBad),
                         [](const ::testing::TestParamInfo<Bad> &i) { return std::string(i.param.name); });

TEST_F(CalendarJson, WeekGridOfMoreThan255PeriodsIsRefused)
{
    // Each day of 9+4 = 13 periods is accepted alone, but 20 days make a week grid of 260 periods,
    // past 255, refused under 节数.
    QJsonObject o = calenJson({.nxh = 0, .days = 20, .a = 9, .p = 4});
    EXPECT_EQ(faultOf([&] { calen = TCalen::CreateFromJosn(o); }), QStringLiteral("TCalen.CreateFromJosn.节数"));
}

} // namespace

namespace {

// Every key given every odd value: the reader either builds a calendar that
// writes back what it read, or refuses with a fault; it never crashes and
// never leaves a calendar behind.
TEST_F(CalendarJson, OddValuesUnderEveryKeyAreReadOrRefused)
{
    const char16_t *keys[] = {u"NXH", u"周数", u"天数", u"DayIDs", u"DayTitles", u"早节数", u"上午节数", u"下午节数",
                              u"晚节数", u"上午补课日次", u"下午补课日次", u"大间", u"作息时间", u"好节次", u"最好节次",
                              u"师同嫌节次"};
    // The values span wrong JSON types, the edges 127/128 and 255/256, huge and fractional
    // numbers, signed, spaced and quoted numbers, lists with empty items, and text shaped like
    // valid IDs, titles and grids for keys that do not take them.
    const char *values[] = {"null", "true", "-1", "0", "1", "2", "3", "7", "9", "16", "127", "128", "255", "256",
                            "65536", "1e300", "-0.5", "\"\"", "\"0\"", "\"9\"", "\"-1\"", "\"1,2\"", "\"1,,2\"",
                            "\"127\"", "\"128\"", "\"\\\"1\"", "\"\\\"1,2\\\"\"", "\" \"", "\"1 2\"", "\"+1\"",
                            "\"0000000\"", "\"1111111\"", "\"一二三四五六日\"", "\"a,b,c,d,e,f,g\"",
                            "\"111111111,111111111,111111111,111111111,111111111,111111111,111111111\"", "[1]", "{}"};
    for (const char16_t *k : keys) {
        for (const char *v : values) {
            QJsonObject o = calenJson({.nxh = 1, .days = 7, .m = 1, .a = 4, .p = 3, .n = 1,
                                       .bigBreaks = QStringLiteral("2"), .good = QStringLiteral("1,2"),
                                       .best = QStringLiteral("1"), .dislike = QStringLiteral("8")});
            const QString key = QString::fromUtf16(k);
            o.insert(key, QJsonDocument::fromJson(QByteArray("[") + v + "]").array().at(0));
            const std::string what = key.toStdString() + " = " + v;
            // Only Fault is caught; any other exception ends the test as a failure.
            try {
                calen = TCalen::CreateFromJosn(o);
            } catch (const Fault &) {
                EXPECT_EQ(calen, nullptr) << what;
                EXPECT_EQ(task.FCalen, nullptr) << what;
                continue;
            }
            // An accepted odd value may be changed on reading, so the check is that a second read
            // and write reproduces the first write, not the input.
            const QJsonObject out = calen->SaveToJosn();
            calen.reset();
            calen = TCalen::CreateFromJosn(out);
            EXPECT_EQ(calen->SaveToJosn(), out) << what;
            calen.reset();
        }
    }
}

} // namespace
