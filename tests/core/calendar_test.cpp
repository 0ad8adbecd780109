/*
 * Checks the calendar model that TCalen builds: that it is the task's current calendar until
 * destroyed, how days, periods, gaps, segments, weeks and lesson kinds point at one another, and
 * the label and code texts for periods and days. It also covers the work/rest grid, counts of
 * period runs, good-period lists and typical maps, titles, separator colours and the refusal of
 * bad input. Most tests build through the fixture's make with a CalenShape, and static lookups
 * such as THour::GetItem and TDHour::GetItem are checked against the most recently made calendar.
 */
#include "calen_test_support.h"

#include "core/calendar.h"
#include "core/calendar_runs.h"
#include "core/text_utils.h"

#include <QJsonDocument>

using namespace pk;
using namespace pk::test;

namespace {

class Calendar : public CalenFixture {};

// Collects each period's short or rich label, in period order, for the label checks below.
QStringList labels(const TCalen &c, bool rich)
{
    QStringList r;
    for (THour *h : c.ArrayHours())
        r.append(rich ? h->IDRich() : h->ID());
    return r;
}

TEST_F(Calendar, BuiltFromJsonIsTheCurrentCalendarUntilDestroyed)
{
    // Five days of 1+4+3+2 = 10 periods in one week give NUM_WDH 1×5×10 = 50.
    TCalen &c = make({.days = 5, .m = 1, .a = 4, .p = 3, .n = 2, .bigBreaks = QStringLiteral("2")});
    EXPECT_EQ(currentCalen(), &c);
    EXPECT_EQ(c.NUM_W(), 1);
    EXPECT_EQ(c.NUM_WDH(), 50);
    calen.reset();
    EXPECT_EQ(task.FCalen, nullptr);
}

TEST_F(Calendar, AxesAreCrossLinked)
{
    TCalen &c = make({.nxh = 2, .days = 5, .m = 1, .a = 4, .p = 3, .n = 2, .bigBreaks = QStringLiteral("2")});
    ASSERT_EQ(c.NUM_W(), 2);
    // Periods here are early 0, morning 1-4, afternoon 5-7 and evening 8-9, and gap k lies between
    // periods k and k+1. Big break 2, Jian午间 at gap 4 and Jian晚间 at gap 7 cut the day into
    // segments [0-2], [3-4], [5-7] and [8-9], so period 6 is in the afternoon, in segment 2, with
    // gap 5 before it.
    TDHour *dh = c.ArrayDHours()(3, 6);
    EXPECT_EQ(dh->Code, QStringLiteral("D3H6"));
    EXPECT_EQ(dh->Hour->Stage->S, SType::P);
    EXPECT_EQ(dh->Hour->Kob->K, KType::下);
    EXPECT_EQ(dh->Qob->Q, QType::正);
    EXPECT_EQ(dh->DSegment->Segment->Index, 2);
    EXPECT_EQ(dh->DJian前->Jian->Index, 5);
    EXPECT_EQ(dh->DJian前->DHour后, dh);
    EXPECT_EQ(dh->ArrayWDHours[1]->DHour, dh);
    TWDHour *wdh = c.ArrayWDHours()(1, 3, 6);
    EXPECT_EQ(wdh->WDay, c.ArrayWDays()(1, 3));
    EXPECT_EQ(wdh->WHour->Week->Index, 1);
    EXPECT_EQ(wdh->WDSegmenta->Segmenta->Stage->S, SType::P);
    EXPECT_EQ(wdh->WDQob->DQob, dh->DQob);
    EXPECT_EQ(c.ArrayWDHours()(0, 3, 0)->前WDJian(), nullptr);
    EXPECT_EQ(c.ArrayWDHours()(0, 3, 9)->后WDJian(), nullptr);
    EXPECT_EQ(c.ArrayWDHours()(0, 3, 4)->后WDJian()->Jian->Kind, TJianKind::jk午间);

    // A segment running from the early periods into the morning holds two segmentas.
    TSegment *first = c.ArraySegments()[0];
    EXPECT_NE(first->ArraySegmentas[SType::M], nullptr);
    EXPECT_NE(first->ArraySegmentas[SType::A], nullptr);
    EXPECT_EQ(first->ArraySegmentas[SType::P], nullptr);
    // Kob 上 holds segments [0-2] and [3-4], and stage A holds the segmentas [1-2] and [3-4].
    EXPECT_EQ(c.ArrayKobs()[KType::上]->Segments.size(), 2u);
    EXPECT_EQ(c.ArrayStages()[SType::A]->Segmentas.size(), 2u);
    EXPECT_EQ(c.Jian午间()->Index, 4);
    EXPECT_EQ(c.Jian晚间()->Index, 7);
    ASSERT_EQ(c.Jians大间().size(), 1u);
    EXPECT_EQ(c.ArrayWeeks()[0]->WJians大间.size(), 1u);
    EXPECT_EQ(c.ArrayWDays()(1, 2)->WDJian午晚间Array[TJianKind::jk晚间]->Jian->Index, 7);
    // The longest segmenta is [5-7] with 3 periods, while each morning one holds 2.
    EXPECT_EQ(c.SEGANOHMax(), 3);
    EXPECT_EQ(c.SEGANOHMaxAP()[SType::A], 2);
    EXPECT_EQ(c.SEGANOHMaxAP()[SType::P], 3);
    // Each of the five days has one early period, and week 1 has 5 days × 2 evening periods = 10.
    EXPECT_EQ(c.ArrayQobs()[QType::早]->DHours.size(), 5u);
    EXPECT_EQ(c.ArrayWQobs()[1][QType::晚]->WDHours.size(), 10u);
    // The 下 half of a day holds two stages, the afternoon and the evening.
    EXPECT_EQ(c.ArrayWDKobs()(0, 0)[KType::下]->WDStages.size(), 2u);
}

TEST_F(Calendar, NoEveningStageMeansNoEveningBreak)
{
    TCalen &c = make({.days = 5, .a = 4, .p = 3});
    // Seven periods leave gaps 0 to 5; without an evening stage only Jian午间 cuts the day, giving
    // two segments.
    EXPECT_EQ(c.NUM_J(), 6);
    EXPECT_EQ(c.JIndex晚间(), 6); // past the last gap
    EXPECT_FALSE(c.Has晚间());
    EXPECT_EQ(c.Jian晚间(), nullptr);
    EXPECT_EQ(c.ArrayDays()[0]->DJian晚间, nullptr);
    EXPECT_EQ(c.ArrayStages()[SType::N], nullptr);
    EXPECT_EQ(c.ArrayQobs()[QType::晚], nullptr);
    EXPECT_EQ(c.ArrayQobs()[QType::早], nullptr);
    EXPECT_EQ(c.ArraySegments().Length(), 2);
    EXPECT_EQ(c.SaveToJosn().value(QStringLiteral("晚节数")).toInt(), 0);
}

TEST_F(Calendar, PeriodLabels)
{
    TCalen &c = make({.days = 5, .a = 4, .p = 3, .n = 2});
    // Daytime periods are numbered straight through morning and afternoon, and several evening
    // periods are numbered after the 晚 prefix.
    EXPECT_EQ(labels(c, false).join(u' '), QStringLiteral("1 2 3 4 5 6 7 晚1 晚2"));
    EXPECT_EQ(labels(c, true).join(u' '), QStringLiteral("第1节 第2节 第3节 第4节 第5节 第6节 第7节 晚课1 晚课2"));
    TCalen &d = make({.days = 5, .m = 1, .a = 4, .p = 3, .n = 1});
    // A lone early or evening period is labelled without a number.
    EXPECT_EQ(labels(d, false).join(u' '), QStringLiteral("早 1 2 3 4 5 6 7 晚"));
    EXPECT_EQ(labels(d, true).front(), QStringLiteral("早课"));
    EXPECT_EQ(labels(d, true).back(), QStringLiteral("晚课"));
    TSArray<std::uint8_t> counts{};
    counts[SType::M] = 2;
    counts[SType::A] = 4;
    counts[SType::P] = 3;
    counts[SType::N] = 2;
    // With counts 2, 4, 3, 2, index 1 is the second early period, indexes 2 to 8 carry labels 1 to
    // 7 so index 6 is "5", and index 10 is the second evening period.
    EXPECT_EQ(THour::IndexToID(counts, 1), QStringLiteral("早2"));
    EXPECT_EQ(THour::IndexToID(counts, 6), QStringLiteral("5"));
    EXPECT_EQ(THour::IndexToID(counts, 10), QStringLiteral("晚2"));
}

TEST(PeriodText, UserTextsToPeriods)
{
    TSArray<std::uint8_t> counts{};
    counts[SType::M] = 1;
    counts[SType::A] = 4;
    counts[SType::P] = 4;
    counts[SType::N] = 1;
    // Counts 1, 4, 4, 1 give early 0, morning 1-4, afternoon 5-8 and evening 9, so 第1节 to 第8节 map
    // to indexes 1 to 8; 第10节 and 晚自习2 name periods that do not exist, and 末节 alone means the
    // day's last period.
    const struct { const char16_t *text; int index; } cases[] = {
        {u"上午末节", 4}, {u"下午第2节", 6}, {u"早课", 0}, {u"晚自习", 9}, {u"第8节", 8}, {u"第10节", -1},
        {u"三", 3}, {u"第200节", -1}, {u"早读", 0}, {u"上午第一节", 1}, {u"下午首节", 5}, {u"晚自习2", -1},
        {u"末节", 9}, {u"上5", -1}, {u"第0节", -1}, {u"第节", -1}, {u"第99999999999999999999节", -1},
        {u"", 1}, {u"下", 5},
    };
    for (const auto &c : cases) {
        int index = -1;
        const bool ok = THour::CheckUIString节序(counts, QString::fromUtf16(c.text), index);
        EXPECT_EQ(ok ? index : -1, c.index) << QString::fromUtf16(c.text).toStdString();
    }
    QString rest;
    // The range character and the remaining text come back separately; text without a range prefix
    // yields a space.
    EXPECT_EQ(THour::CheckUIIString节次范围标识(QStringLiteral("早自修3"), rest), QChar(u'早'));
    EXPECT_EQ(rest, QStringLiteral("3"));
    EXPECT_EQ(THour::CheckUIIString节次范围标识(QStringLiteral("5"), rest), QChar(u' '));
    EXPECT_EQ(rest, QStringLiteral("5"));
}

TEST(DayLabels, Defaults)
{
    const struct { int nxh, n; const char16_t *ids; const char16_t *firstTitle, *lastTitle; } cases[] = {
        {1, 7, u"一二三四五六日", u"星期一", u"星期日"},
        {2, 7, u"一二三四五六日", u"星期一", u"星期日"},
        {0, 7, u"⑴⑵⑶⑷⑸⑹⑺", u"第⑴天", u"第⑺天"},
        {2, 5, u"⑴⑵⑶⑷⑸", u"第⑴天", u"第⑸天"},
        {1, 14, u"⑴⑵⑶⑷⑸⑹⑺⑻⑼⑽⑾⑿⒀⒁", u"星期⑴", u"星期⒁"},
        {2, 14, u"⑴⑵⑶⑷⑸⑹⑺⑻⑼⑽⑾⑿⒀⒁", u"星期⑴", u"星期⒁"},
    };
    for (const auto &c : cases) {
        // Seven-day cycles with NXH 1 or 2 get weekday IDs; the other shapes get circled numbers,
        // titled with 第…天, or with 星期 for fourteen days under NXH 1 or 2.
        const TDArray<QChar> ids = TDay::GetIDArray_Default(c.nxh, c.n);
        QString joined;
        for (QChar ch : ids)
            joined += ch;
        EXPECT_EQ(joined, QString::fromUtf16(c.ids)) << c.nxh << " " << c.n;
        const TDArray<QString> titles = TDay::GetTitleArray_Default(c.nxh, c.n);
        EXPECT_EQ(titles[0], QString::fromUtf16(c.firstTitle));
        EXPECT_EQ(titles[c.n - 1], QString::fromUtf16(c.lastTitle));
    }
    EXPECT_EQ(faultOf([] { TDay::GetID_Default(1, 7, 7); }), QStringLiteral("GetIDDefault"));
    EXPECT_EQ(faultOf([] { TDay::GetTitle_Default(1, 7, -1); }), QStringLiteral("TDay.GetTitleDefault"));
    // Splitting keeps empty items and does not check the count against the day number, so "a,,b,"
    // gives 4 titles for a seven-day calendar.
    EXPECT_EQ(TDay::FNS_TO_TitleArray(1, 7, QStringLiteral("a,,b,")).Length(), 4);
    EXPECT_EQ(TDay::IDToIndex(TDay::GetIDArray_Default(1, 7), QChar(u'三')), 2);
    EXPECT_EQ(faultOf([] { TDay::IDToIndex(TDay::GetIDArray_Default(1, 7), QChar(u'X')); }),
              QStringLiteral("TDay.IDToIndex"));
}

TEST(DayPeriodText, LeftPickup)
{
    // The expected rest shows what each call consumed: D05 with five days returns 0 and leaves 5,
    // D12 with fourteen returns 12, D5 is past five days and faults with its text consumed, and X1
    // has no leading D, faults and stays unchanged.
    const struct { const char16_t *text; int days; int index; const char16_t *rest; } cases[] = {
        {u"D2H5√", 5, 2, u"H5√"}, {u"D12", 14, 12, u""}, {u"D05", 5, 0, u"5"},
        {u"X1", 5, -1, u"X1"},     {u"D5", 5, -1, u""},   {u"DH1", 5, -1, u"H1"},
    };
    for (const auto &c : cases) {
        QString text = QString::fromUtf16(c.text);
        int got = -1;
        const QString fault = faultOf([&] { got = TDay::LeftPickupDIndex(text, c.days); });
        EXPECT_EQ(got, c.index) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(fault, c.index >= 0 ? QString() : QStringLiteral("TDay.LeftPickupDIndex"));
        EXPECT_EQ(text, QString::fromUtf16(c.rest));
    }
    QString h = QStringLiteral("H7x");
    EXPECT_EQ(THour::LeftPickupHIndex(h, 8), 7);
    EXPECT_EQ(h, QStringLiteral("x"));
    h = QStringLiteral("H8");
    EXPECT_EQ(faultOf([&] { THour::LeftPickupHIndex(h, 8); }), QStringLiteral("THour.LeftPickupHIndex"));
}

TEST_F(Calendar, CodesAndPlacementCodes)
{
    make({.days = 14, .a = 4, .p = 4});
    // Codes must be exactly D<day>H<period> within 14 days and 8 periods; reversed order, trailing
    // text, and negative or missing numbers are refused.
    const struct { const char16_t *code; int d, h; } syntax[] = {
        {u"D0H0", 0, 0}, {u"D13H7", 13, 7}, {u"D14H0", -1, -1}, {u"D1H-1", -1, -1}, {u"D1", -1, -1},
        {u"H3D1", -1, -1}, {u"D1H8", -1, -1}, {u"DxH1", -1, -1}, {u"D1H1x", -1, -1},
    };
    for (const auto &c : syntax) {
        int d = -1, h = -1;
        const bool ok = TDHour::CheckCodeSyntax(QString::fromUtf16(c.code), d, h);
        EXPECT_EQ(ok, c.d >= 0) << QString::fromUtf16(c.code).toStdString();
        if (ok) {
            EXPECT_EQ(d, c.d);
            EXPECT_EQ(h, c.h);
        }
    }
    // A jo code is the day number followed by a two-digit period, so day 12, period 3 gives 1203.
    const struct { int d, h; const char *jo; } jo[] = {{0, 5, "005"}, {4, 7, "407"}, {12, 3, "1203"}, {13, 0, "1300"}};
    for (const auto &c : jo) {
        TDHour *dh = TDHour::GetItem(c.d, c.h);
        EXPECT_EQ(dh->GetJoCode(), QString::fromLatin1(c.jo));
        EXPECT_EQ(TDHour::GetItemByJoCode(QString::fromLatin1(c.jo)), dh);
        EXPECT_EQ(dh->GetCode(), QStringLiteral("D%1H%2").arg(c.d).arg(c.h));
    }
    EXPECT_EQ(THour::GetItem(3)->GetJoCode(), QStringLiteral("03"));
    EXPECT_EQ(THour::GetItemByJoCode(QStringLiteral("03")), THour::GetItem(3));
    EXPECT_EQ(THour::GetItemByJoCode(QStringLiteral("3")), THour::GetItem(3));
    for (const char *bad : {"1408", "05", "0x5", "-105", "108", "99999999999999999999"})
        EXPECT_EQ(faultOf([&] { TDHour::GetItemByJoCode(QString::fromLatin1(bad)); }),
                  QStringLiteral("TDHour.GetItemByJoCode"))
            << bad;
    // Period jo codes accept one or two digits, but 12 is past the eight periods.
    EXPECT_EQ(faultOf([] { THour::GetItemByJoCode(QStringLiteral("12")); }), QStringLiteral("THour.GetItemByJoCode"));

    TDHour *dh = TDHour::GetItem(3, 2);
    // D3H2 plus 3 periods is D3H5 and minus 2 is D3H0; subtracting the difference (1, -1) gives
    // D2H3, and D3H2 minus D1H5 is (2, -3).
    EXPECT_EQ(dh->GetAnother_AddHourDiff(3), TDHour::GetItem(3, 5));
    EXPECT_EQ(dh->GetAnother_SubtractHourDiff(2), TDHour::GetItem(3, 0));
    EXPECT_EQ(dh->GetAnother_SubtractDiff(TDH::Create(1, -1)), TDHour::GetItem(2, 3));
    EXPECT_EQ(dh->GetDiff_SubtractAnother(TDHour::GetItem(1, 5)), TDH::Create(2, -3));
    EXPECT_EQ(TWHour::CreateArray<int>().Length(), 1);
    EXPECT_EQ(calen->ArrayWHours()(0, 2)->GetNeighbor(1)->Hour->Index, 3);
}

TEST_F(Calendar, WorkRestCellsAndDays)
{
    // Day 5 rests in the afternoon, day 6 all day.
    TCalen &c = make({.days = 7, .a = 4, .p = 4,
                      .workRest = QStringLiteral("11111111,11111111,11111111,11111111,11111111,11110000,00000000")});
    // Eight periods over seven days make 56 cells; day 5's afternoon (4) and all of day 6 (8)
    // rest, leaving 44 working, and the first resting cell in order is D5H4.
    EXPECT_TRUE(c.ArrayDHours()(5, 4)->Rest());
    EXPECT_FALSE(c.ArrayDHours()(5, 4)->Work());
    EXPECT_FALSE(c.CheckWork_DH(6, 0));
    EXPECT_EQ(c.WorkDHours().size(), 44u);
    EXPECT_EQ(c.RestDHours().size(), 12u);
    EXPECT_EQ(c.RestDHours().front(), c.ArrayDHours()(5, 4));
    // Only day 6 rests entirely; days 0 to 5 have some work and days 5 and 6 some rest, so day 5
    // and the calendar as a whole are mixed.
    EXPECT_EQ(c.Get全息日数(), 1);
    EXPECT_EQ(c.GetWorkDayArray(), (QList<std::int8_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(c.GetAllDayArray().size(), 7);
    EXPECT_EQ(c.一周有作天数(), 6);
    EXPECT_EQ(c.一周有息天数(), 2);
    EXPECT_EQ(c.作息SUM().作息X, T作息X::作息Mix);
    EXPECT_EQ(c.ArrayDays()[5]->作息SUM.作息X, T作息X::作息Mix);
    EXPECT_TRUE(c.ArrayDays()[6]->Check全息());
    EXPECT_FALSE(c.ArrayDays()[6]->CheckWork());
    EXPECT_EQ(c.ArrayDays()[5]->ArrayDKobs[KType::下]->作息SUM.作息X, T作息X::息All);
}

// What a week holds of a kind: working periods only, and blocks only within
// one run of working periods of a segment part.
TEST_F(Calendar, RunsAWeekHoldsOfAKind)
{
    struct Case {
        const char *name;
        CalenShape shape;
        QType q;
        int singles, doubles, triples;
    };
    // Runs are counted without overlap and never cross Jian午间, a big break or a rest period. In
    // the second case day 0 rests at period 1 and big break 5 splits the afternoon into runs 0,
    // 2-3, 4-5 and 6-7: 7 singles, 3 doubles, no triple. The other four days give 8, 4 and 1 each,
    // for totals of 39, 19 and 4. The make-up afternoon leaves 正 nine half-days of 4 periods: 36,
    // 18 and 9.
    const Case cases[] = {
        {"two rest days", {.days = 7, .a = 4, .p = 4,
                           .workRest = QStringLiteral("11111111,11111111,11111111,11111111,11111111,00000000,00000000")},
         QType::正, 40, 20, 10},
        {"a rest period and a big break cut runs", {.a = 4, .p = 4, .bigBreaks = QStringLiteral("5"),
                                                   .workRest = QStringLiteral("10111111,11111111,11111111,11111111,11111111")},
         QType::正, 39, 19, 4},
        {"regular with one make-up afternoon", {.m = 1, .a = 4, .p = 4, .n = 2, .pMakeUp = QStringLiteral("00001")},
         QType::正, 36, 18, 9},
        {"make-up", {.m = 1, .a = 4, .p = 4, .n = 2, .pMakeUp = QStringLiteral("00001")}, QType::补, 4, 2, 1},
        {"early", {.m = 1, .a = 4, .p = 4, .n = 2}, QType::早, 5, 0, 0},
        {"evening", {.m = 1, .a = 4, .p = 4, .n = 2}, QType::晚, 10, 5, 0},
        {"no such kind", {.a = 4, .p = 4}, QType::补, 0, 0, 0},
    };
    for (const Case &c : cases) {
        const TCalen &calen = make(c.shape);
        EXPECT_EQ(CalcWeekRuns(calen, c.q, 1), c.singles) << c.name;
        EXPECT_EQ(CalcWeekRuns(calen, c.q, 2), c.doubles) << c.name;
        EXPECT_EQ(CalcWeekRuns(calen, c.q, 3), c.triples) << c.name;
    }
}

TEST_F(Calendar, GoodPeriodsAndTypicalMaps)
{
    // Periods are morning 0-3 and afternoon 4-6, and day 4's morning is make-up time. Good periods
    // 1 and 4 print 1-based as 2,5, and a best period counts only when it is also good, so the
    // best list is 2 alone.
    TCalen &c = make({.days = 5, .a = 4, .p = 3, .aMakeUp = QStringLiteral("00001"),
                      .good = QStringLiteral("1,4"), .best = QStringLiteral("1,6")});
    EXPECT_EQ(c.GetSSOfGH12Hours(1), QStringLiteral("2,5"));
    EXPECT_EQ(c.GetSSOfGH12Hours(2), QStringLiteral("2"));
    EXPECT_EQ(THour::GetItem(6)->GH, 0); // best but not good
    EXPECT_EQ(THour::GetItem(1)->GH, 2);
    // With make-up time there is a GH1 and a GH2 map for each of 正 and 补.
    ASSERT_EQ(c.TypicalTimapDHs().size(), 4u);
    // Day 4's morning is make-up time: its good period joins the 补 lists.
    EXPECT_EQ(c.ArrayQobs()[QType::补]->GH12Array_DHours[1].size(), 1u);
    // Period 4 on all five days plus period 1 on days 0 to 3; day 4's period 1 sits in the 补 list
    // instead.
    EXPECT_EQ(c.ArrayQobs()[QType::正]->GH12Array_DHours[1].size(), 4u + 5u);
    const TTimapDH &g1 = c.TypicalTimapDHs().at(TTimapDHTYP::timapdhtyp正GH1);
    EXPECT_EQ(c.CheckTimapDH_TYP(TTimapDH::CreateOfCopy(g1)), TTimapDHTYP::timapdhtyp正GH1);
    EXPECT_EQ(c.CheckTimapDH_TYP(TTimapDH::CreateNoAll()), TTimapDHTYP::timapdhtypNon);
    TDQob *mk = nullptr;
    EXPECT_TRUE(c.ArrayDays()[4]->CheckQ(QType::补, mk));
    // HSection holds the first and last period of the make-up stretch, both inclusive, here the
    // morning's 0 to 3.
    EXPECT_EQ(mk->HSection.Start, 0);
    EXPECT_EQ(mk->HSection.Stop, 3);
    EXPECT_EQ(c.ArrayDays()[4]->ArrayDStages[SType::A]->Qob->Q, QType::补);
    EXPECT_FALSE(c.ArrayDays()[0]->QChecked(QType::补));

    TCalen &same = make({.days = 5, .a = 4, .p = 3, .good = QStringLiteral("0"), .best = QStringLiteral("0")});
    ASSERT_EQ(same.TypicalTimapDHs().size(), 2u); // no make-up time: only the 正 maps
    // With identical good and best sets the GH2 map equals the GH1 map and is reported as 正GH1.
    EXPECT_EQ(same.CheckTimapDH_TYP(same.TypicalTimapDHs().at(TTimapDHTYP::timapdhtyp正GH2)),
              TTimapDHTYP::timapdhtyp正GH1);

    // A good early period joins the calendar's good periods but no lesson
    // kind's list; a resting good period stays out of the typical map.
    TCalen &early = make({.days = 5, .m = 1, .a = 4, .p = 3,
                          .workRest = QStringLiteral("11111111,11111111,11111111,11111111,10111111"),
                          .good = QStringLiteral("0,1")});
    EXPECT_EQ(early.GH12Array_Hours()[1].size(), 2u);
    EXPECT_EQ(early.ArrayQobs()[QType::早]->GH12Array_DHours[1].size(), 0u);
    EXPECT_EQ(early.ArrayQobs()[QType::正]->GH12Array_DHours[1].size(), 5u);
    const TTimapDH &earlyGood = early.TypicalTimapDHs().at(TTimapDHTYP::timapdhtyp正GH1);
    EXPECT_EQ(earlyGood.ToFNS(), QStringLiteral("01000000,01000000,01000000,01000000,00000000"));

    TCalen &none = make({.days = 5, .a = 4, .p = 3});
    // Without good periods no typical map is built and the good-period text is empty.
    EXPECT_TRUE(none.TypicalTimapDHs().empty());
    EXPECT_EQ(none.GetSSOfGH12Hours(1), QString());
}

TEST_F(Calendar, TitlesAndSeparators)
{
    TCalen &one = make({.days = 7, .a = 4, .p = 4, .bigBreaks = QStringLiteral("1")});
    EXPECT_EQ(one.ArrayDHours()(0, 0)->Title(), QStringLiteral("星期一 第1节"));
    EXPECT_EQ(one.ArrayWDays()(0, 0)->Title(), QStringLiteral("星期一"));
    EXPECT_EQ(one.ArrayWDHours()(0, 0, 0)->Title(), QStringLiteral("星期一 第1节"));
    EXPECT_EQ(one.ArrayWDQobs()(0, 0)[QType::正]->Title(), QStringLiteral("星期一 正课"));
    EXPECT_EQ(one.ArrayWDKobs()(0, 0)[KType::上]->Title(), QStringLiteral("星期一 上半天"));
    EXPECT_EQ(one.ArrayWDJians()(0, 0, 3)->Title(), QStringLiteral("星期一午间"));
    // A single-week calendar has no week title, so asking for one faults, and its week ID is the
    // null character.
    EXPECT_EQ(faultOf([&] { one.ArrayWeeks()[0]->Title(); }), QStringLiteral("TWeek.Title"));
    EXPECT_EQ(one.ArrayWeeks()[0]->ID, QChar(u'\0'));
    // The big break at gap 1 titles as 2‖3 with ID 2-3, and the ordinary gap 0 as 1|2.
    EXPECT_EQ(one.ArrayJians()[1]->CalcNativeTitle(), QStringLiteral("2‖3"));
    EXPECT_EQ(one.ArrayJians()[1]->ID(), QStringLiteral("2-3"));
    EXPECT_EQ(one.ArrayJians()[0]->CalcTitle(), QStringLiteral("1|2"));
    EXPECT_EQ(one.GetSSOfJIndexs大间(), QStringLiteral("2-3"));
    EXPECT_EQ(one.ArraySegments()[0]->ID(), QStringLiteral("[1-2]"));
    EXPECT_EQ(one.ArraySegments()[0]->Title(), QStringLiteral("节段[1-2]"));
    EXPECT_EQ(one.ArrayDSegmentas()(0, 1)->Title(), QStringLiteral("星期一[3-4]"));
    EXPECT_EQ(one.ArrayQobs()[QType::正]->Title(), QStringLiteral("正课"));

    // The separator is black after the day's last period 7, red after the morning's last period 3
    // and fuchsia after period 1, where the big break lies; period 0 has none and leaves the
    // colour untouched.
    unsigned colour = 7;
    EXPECT_TRUE(THour::GetItem(7)->Check是否绘制后隔线(colour));
    EXPECT_EQ(colour, kLineBlack);
    EXPECT_TRUE(THour::GetItem(3)->Check是否绘制后隔线(colour));
    EXPECT_EQ(colour, kLineRed);
    EXPECT_TRUE(THour::GetItem(1)->Check是否绘制后隔线(colour));
    EXPECT_EQ(colour, kLineFuchsia);
    colour = 7;
    EXPECT_FALSE(THour::GetItem(0)->Check是否绘制后隔线(colour));
    EXPECT_EQ(colour, 7u);

    TCalen &two = make({.nxh = 2, .days = 7, .a = 4, .p = 4, .bigBreaks = QStringLiteral("5")});
    // With two weeks, titles gain 单周 or 双周: first for days, kinds and gaps, and in brackets after
    // periods and segmentas.
    EXPECT_EQ(two.ArrayWDays()(1, 0)->Title(), QStringLiteral("双周 星期一"));
    EXPECT_EQ(two.ArrayWDHours()(0, 0, 0)->Title(), QStringLiteral("星期一 第1节(单周)"));
    EXPECT_EQ(two.ArrayWDQobs()(0, 0)[QType::正]->Title(), QStringLiteral("单周 星期一 正课"));
    EXPECT_EQ(two.ArrayWDJians()(1, 0, 3)->Title(), QStringLiteral("双周 星期一午间"));
    EXPECT_EQ(two.ArrayWDSegmentas()(0, 0, 2)->Title(), QStringLiteral("星期一[7-8](单周)"));
    // Jian午间 at gap 3 and big break 5 give segments [1-4], [5-6] and [7-8] in 1-based labels.
    EXPECT_EQ(two.ArraySegments()[2]->ID(), QStringLiteral("[7-8]"));
    EXPECT_EQ(two.ArraySegmentas()[1]->Title(), QStringLiteral("[5-6]"));
    EXPECT_EQ(two.ArrayJians()[4]->Hour前->ID(), QStringLiteral("5"));
}

TEST_F(Calendar, SingleSegmentLabel)
{
    TCalen &c = make({.days = 5, .a = 2, .p = 1, .n = 1});
    // A segment of one period shows that label alone, so the lone afternoon period is [3] and the
    // lone evening period [晚].
    EXPECT_EQ(c.ArraySegments()[1]->ID(), QStringLiteral("[3]"));
    EXPECT_EQ(c.ArraySegments()[2]->ID(), QStringLiteral("[晚]"));
}

TEST_F(Calendar, DayLabelsCanChangeButNotTakeAComma)
{
    TCalen &c = make({.days = 7, .a = 4, .p = 4});
    c.SetDayTitle(2, QStringLiteral("周三"));
    c.SetDayID(2, QChar(u'叁'));
    EXPECT_EQ(c.ArrayDays()[2]->Title, QStringLiteral("周三"));
    // Period titles take the current day title, so the change shows at once, and the writer
    // carries both the new ID and the new title.
    EXPECT_EQ(c.ArrayDHours()(2, 0)->Title(), QStringLiteral("周三 第1节"));
    const QJsonObject o = c.SaveToJosn();
    EXPECT_EQ(o.value(QStringLiteral("DayIDs")).toString(), QStringLiteral("一二叁四五六日"));
    EXPECT_TRUE(o.value(QStringLiteral("DayTitles")).toString().contains(QStringLiteral(",周三,")));
    // The ASCII and the full-width comma are both refused, since the titles are written
    // comma-separated, and a refused title leaves the old one in place.
    for (const char16_t *bad : {u"周三,下", u"周三，下"})
        EXPECT_EQ(faultOf([&] { c.SetDayTitle(2, QString::fromUtf16(bad)); }), QStringLiteral("TCalen.SetDayTitle"));
    EXPECT_EQ(c.ArrayDays()[2]->Title, QStringLiteral("周三"));
    EXPECT_EQ(faultOf([&] { c.SetDayTitle(7, QStringLiteral("x")); }), QStringLiteral("TCalen.SetDayTitle"));
    EXPECT_EQ(faultOf([&] { c.SetDayID(-1, QChar(u'x')); }), QStringLiteral("TCalen.SetDayID"));
}

TEST_F(Calendar, RecordMissingADecideStepIsRefused)
{
    enum Skip { None, Kinds, WorkRest, Breaks };
    for (Skip skip : {None, Kinds, WorkRest, Breaks}) {
        // Each pass skips one Decide step, and the constructor must refuse the incomplete record
        // with TCalen.Create.
        TTimaking t = TTimaking::Create(1, 5, TDay::GetIDArray_Default(1, 5), TDay::GetTitleArray_Default(1, 5));
        t.Decide一天节数MAPN(1, 4, 3, 0);
        if (skip != Kinds)
            t.DecideDAP正补表By补课日次(QStringLiteral("00000"), QStringLiteral("00001"));
        // Resting D4H7, the last afternoon period, on the day whose afternoon is make-up lets the
        // accepted calendar check both settings on one cell.
        if (skip != WorkRest)
            t.DecideDH作息表By公休时间({TDH::Create(4, 7)});
        if (skip != Breaks)
            t.Decide大间({2});
        t.Decide好节次({1});
        t.Decide最好节次({});
        std::unique_ptr<TCalen> c;
        EXPECT_EQ(faultOf([&] { c = std::make_unique<TCalen>(t); }),
                  skip == None ? QString() : QStringLiteral("TCalen.Create"))
            << skip;
        // The current-calendar pointer is null after a refusal and points to the new calendar
        // after success.
        EXPECT_EQ(task.FCalen, c.get());
        if (c) {
            EXPECT_EQ(c->ArrayDHours()(4, 7)->Qob->Q, QType::补);
            EXPECT_TRUE(c->ArrayDHours()(4, 7)->Rest());
        }
    }
}

TEST(CalendarNoTask, NeedsACurrentTask)
{
    // Without the fixture no task is current, so even the default shape is refused under
    // TCalen.Create.
    EXPECT_EQ(faultOf([] { TCalen::CreateFromJosn(calenJson({})); }), QStringLiteral("TCalen.Create"));
    EXPECT_EQ(currentCalen(), nullptr);
}

} // namespace
