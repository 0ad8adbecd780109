/*
 * Tests the timetable layout record TTimaking and three tables it builds on. These are the
 * work-rest table TDH作息表, the per-day table TDAP正补表 read from 补课日次 strings, and the day-and-period
 * choice map TTimapDH. A TTimaking is made by Create from nxh and a day count, then filled by
 * Decide calls. The layout tests make these calls in order: period counts, then 补课日次, then breaks
 * and rest times. They then read the section, segment and gap arrays derived from them. Text forms
 * are comma-separated rows of 0 and 1, one row per day. A malformed input raises a fault, which
 * the tests check by its name through faultOf.
 */
#include "calen_test_support.h"

#include "core/timaking.h"
#include "core/timap.h"

using namespace pk;
using namespace pk::test;

namespace {

// Bounds are inclusive: sec(1, 4) covers four periods, and an empty stretch has its end before its
// start, as in sec(0, -1) below.
TShortSection sec(int a, int b) { return TShortSection{std::int8_t(a), std::int8_t(b)}; }

// Uses the default day IDs and titles for nxh and days, so only those two numbers vary between
// tests.
TTimaking startRecord(int nxh, int days)
{
    return TTimaking::Create(nxh, days, TDay::GetIDArray_Default(nxh, days), TDay::GetTitleArray_Default(nxh, days));
}

TEST(Timaking, CycleCodeGivesWeeks)
{
    // nxh 0 and nxh 1 give one week; nxh 2 gives two.
    EXPECT_EQ(startRecord(0, 5).F周数, 1);
    EXPECT_EQ(startRecord(1, 7).F周数, 1);
    EXPECT_EQ(startRecord(2, 7).F周数, 2);
}

TEST(Timaking, LayoutOfEarlyMorningAfternoonEveningWithBigBreak)
{
    TTimaking t = startRecord(1, 5);
    // One M period, four A, three P and two N give ten periods a day, numbered 0 to 9. So M is 0,
    // A is 1 to 4, P is 5 to 7 and N is 8 to 9. 上 covers M and A, and 下 covers P and N.
    t.Decide一天节数MAPN(1, 4, 3, 2);
    t.DecideDAP正补表By补课日次(QStringLiteral("00000"), QStringLiteral("00000"));
    t.Decide大间({2});

    EXPECT_EQ(t.FSArray_HSection[SType::M], sec(0, 0));
    EXPECT_EQ(t.FSArray_HSection[SType::A], sec(1, 4));
    EXPECT_EQ(t.FSArray_HSection[SType::P], sec(5, 7));
    EXPECT_EQ(t.FSArray_HSection[SType::N], sec(8, 9));
    EXPECT_EQ(t.FKArray_HSection[KType::上], sec(0, 4));
    EXPECT_EQ(t.FKArray_HSection[KType::下], sec(5, 9));
    // A gap is numbered by the period it follows: 午间 is gap 4, between A and P, and 晚间 is gap 7,
    // between P and N.
    EXPECT_EQ(t.FJIndex午间, 4);
    EXPECT_EQ(t.FJIndex晚间, 7);

    const TJianKind expectedKinds[] = {TJianKind::jk无间, TJianKind::jk无间, TJianKind::jk大间, TJianKind::jk无间,
                                       TJianKind::jk午间, TJianKind::jk无间, TJianKind::jk无间, TJianKind::jk晚间,
                                       TJianKind::jk无间};
    // Ten periods leave nine gaps. Gap 2 is the requested big break, and every gap other than 2, 4
    // and 7 has none.
    ASSERT_EQ(t.FNUM_J, 9);
    for (int j = 0; j < 9; ++j)
        EXPECT_EQ(t.FJArray_JianKind[j], expectedKinds[j]) << j;

    // Segments split the day at the big break, the 午间 gap and the 晚间 gap.
    const struct { TShortSection r; KType k; } segs[] = {
        {sec(0, 2), KType::上}, {sec(3, 4), KType::上}, {sec(5, 7), KType::下}, {sec(8, 9), KType::下}};
    ASSERT_EQ(t.FNUM_SEG, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(t.FSEGArray_HSection[i], segs[i].r) << i;
        EXPECT_EQ(t.FSEGArray_K[i], segs[i].k) << i;
    }
    // Each segment is split again where its section changes, so segment 0 (periods 0 to 2) holds M
    // period 0 and A periods 1 to 2.
    const struct { TShortSection r; SType s; int seg; } segas[] = {
        {sec(0, 0), SType::M, 0}, {sec(1, 2), SType::A, 0}, {sec(3, 4), SType::A, 1},
        {sec(5, 7), SType::P, 2}, {sec(8, 9), SType::N, 3}};
    ASSERT_EQ(t.FNUM_SEGA, 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(t.FSEGAArray_HSection[i], segas[i].r) << i;
        EXPECT_EQ(t.FSEGAArray_S[i], segas[i].s) << i;
        EXPECT_EQ(t.FSEGAArray_SEG[i], segas[i].seg) << i;
    }
    // Period 4 lies in segment 1, period 2 in sub-segment 1, and period 8 in N.
    EXPECT_EQ(t.FHArray_SEG[4], 1);
    EXPECT_EQ(t.FHArray_SEGA[2], 1);
    EXPECT_EQ(t.FHArray_S[8], SType::N);
    // Weekly counts over 5 days: 早 is 1 × 5, 晚 is 2 × 5, and 正 (A and P) is 7 × 5 = 35.
    EXPECT_EQ(t.F一周节数QArray[QType::早], 5);
    EXPECT_EQ(t.F一周节数QArray[QType::晚], 10);
    EXPECT_EQ(t.F一周节数QArray[QType::正], 35);
}

TEST(Timaking, MakeUpAfternoonOfTheSixthDay)
{
    TTimaking t = startRecord(0, 6);
    t.Decide一天节数MAPN(0, 4, 3, 0);
    // Only the P string marks a day, the sixth (index 5), so its three P periods are 补. The 正
    // periods are then 6 × 4 from A plus 5 × 3 from P.
    t.DecideDAP正补表By补课日次(QStringLiteral("000000"), QStringLiteral("000001"));
    t.Decide大间({});
    t.DecideDH作息表By公休时间({});

    EXPECT_EQ(t.F一周节数QArray[QType::补], 3);
    EXPECT_EQ(t.F一周节数QArray[QType::正], 6 * 4 + 5 * 3);
    // Period 4 is the first P period: on day 5 it is 补, and on day 4 it is 正.
    EXPECT_EQ(t.FDAHArray_Q(5, 4), QType::补);
    EXPECT_EQ(t.FDAHArray_Q(4, 4), QType::正);
    EXPECT_TRUE(t.FDAQArray_Checked[5][QType::正]);
    EXPECT_EQ(t.FDAQArray_HSection[5][QType::正], sec(0, 3));
    EXPECT_EQ(t.FDAQArray_HSection[5][QType::补], sec(4, 6));
    EXPECT_FALSE(t.FDAQArray_Checked[0][QType::补]);
    EXPECT_EQ(t.FDAP正补表.DArray_APX[5], TAPX正补::A正P补);
    // Every day still has 正 A periods, so all six days count for 正 and one day counts for 补.
    EXPECT_EQ(t.FQArray_WorkDayCount[QType::补], 1);
    EXPECT_EQ(t.FQArray_WorkDayCount[QType::正], 6);
    // No early or evening periods.
    EXPECT_FALSE(t.FSArray_Checked[SType::M]);
    EXPECT_FALSE(t.FSArray_Checked[SType::N]);
    EXPECT_FALSE(t.FQArray_Checked[QType::早]);
    EXPECT_FALSE(t.FDAQArray_Checked[0][QType::晚]);
    EXPECT_EQ(t.FDAP正补表.SaveTo补课日次FNS(SType::P), QStringLiteral("000001"));
}

TEST(Timaking, RefusesWhatTheWizardRefuses)
{
    const TDArray<QChar> ids = TDay::GetIDArray_Default(1, 7);
    TDArray<QString> titles = TDay::GetTitleArray_Default(1, 7);
    // Every Create refusal faults with the same name. The three refused cases are nxh 3, 6 days
    // with arrays made for 7, and a title holding a full-width comma.
    EXPECT_EQ(faultOf([&] { TTimaking::Create(3, 7, ids, titles); }), QStringLiteral("TTimaking.Create"));
    EXPECT_EQ(faultOf([&] { TTimaking::Create(1, 6, ids, titles); }), QStringLiteral("TTimaking.Create"));
    titles[2] = QStringLiteral("周三，上");
    EXPECT_EQ(faultOf([&] { TTimaking::Create(1, 7, ids, titles); }), QStringLiteral("TTimaking.Create"));

    // Each row is one refused set of counts for M, A, P and N. The rows include 10 for M or N, 9
    // for A, and a negative N.
    const struct { int m, a, p, n; } bad[] = {{0, 1, 3, 0}, {0, 4, 0, 0}, {10, 4, 4, 0}, {0, 4, 4, 10},
                                             {4, 9, 4, 0}, {0, 4, 4, -1}};
    for (const auto &b : bad) {
        TTimaking t = startRecord(1, 7);
        EXPECT_EQ(faultOf([&] { t.Decide一天节数MAPN(b.m, b.a, b.p, b.n); }),
                  QStringLiteral("TTimaking.Decide一天节数MAPN"))
            << b.m << b.a << b.p << b.n;
    }
    // 20 days of 13 periods exceed 255 periods a week.
    TTimaking wide = startRecord(0, 20);
    EXPECT_EQ(faultOf([&] { wide.Decide一天节数MAPN(0, 9, 4, 0); }), QStringLiteral("TTimaking.Decide一天节数MAPN"));

    TTimaking t = startRecord(1, 7);
    t.Decide一天节数MAPN(0, 4, 4, 0);
    // With 8 periods there are 7 gaps, numbered 0 to 6, so gap 7 is refused. Period 8 is past 0 to
    // 7, and -1 is below that range.
    EXPECT_EQ(faultOf([&] { t.Decide大间({7}); }), QStringLiteral("TTimaking.Decide大间"));
    EXPECT_EQ(faultOf([&] { t.Decide好节次({8}); }), QStringLiteral("TTimaking.Decide好节次"));
    EXPECT_EQ(faultOf([&] { t.Decide最好节次({-1}); }), QStringLiteral("TTimaking.Decide最好节次"));
}

TEST(WorkRestTable, TextForms)
{
    // Day 1 period 2 is rest. Each day is a row with 1 for work and 0 for rest.
    TDH作息表 t = TDH作息表::CreateOf公休时间(2, 3, {TDH::Create(1, 2)});
    EXPECT_EQ(t.ToFNS(), QStringLiteral("111,110"));
    EXPECT_EQ(TDH作息表::FNSTo(2, 3, QStringLiteral("111,110")), t);
    // Characters past the period count are ignored.
    EXPECT_EQ(TDH作息表::FNSTo(2, 3, QStringLiteral("1110,1101")), t);

    // A row count other than the day count faults in ReadFromFNS. A row that is short, or that
    // holds a character other than 0 or 1, faults in the character conversion.
    const struct { const char16_t *text; const char *fault; } bad[] = {
        {u"111,110,111", "TDH作息表.ReadFromFNS"},
        {u"111", "TDH作息表.ReadFromFNS"},
        {u"", "TDH作息表.ReadFromFNS"},
        {u"111,11", "T作息Helper.Char01To"},
        {u"1x1,111", "T作息Helper.Char01To"},
    };
    for (const auto &b : bad)
        EXPECT_EQ(faultOf([&] { TDH作息表::FNSTo(2, 3, QString::fromUtf16(b.text)); }), QString::fromUtf8(b.fault))
            << QString::fromUtf16(b.text).toStdString();
}

TEST(WorkRestTable, EditsSumsAndOverview)
{
    TDH作息表 t = TDH作息表::Create(5, 8);
    const TDArray<QChar> ids = TDay::GetIDArray_Default(1, 7);
    // A new table is all work, and with no rest its overview reads 无.
    EXPECT_EQ(t.Get公休概述Overview(ids), QStringLiteral("无"));
    EXPECT_EQ(t.SumOfAll().作息X, T作息X::作All);

    // New days start as work. After Set末N日休(0) the table has no rest, so the toggle at (5,7) does
    // not survive, leaving 7 × 8 = 56 work periods.
    t.ChangeDNUM(7);
    t.作息反转AtDH(5, 7);
    t.Set末N日休(0);
    EXPECT_EQ(t.SumOfAll(), T作息SUM::Create(56, 0));
    // Now day 5 rests only in period 7 and day 6 rests in all 8 periods. The overview shows this
    // as 六‥ for the partly resting day and 日 for the whole one, using the day IDs.
    t.作息反转AtDH(5, 7);
    for (int h = 0; h < 8; ++h)
        t.作息反转AtDH(6, h);
    EXPECT_EQ(t.Get公休概述Overview(ids), QStringLiteral("六‥,日"));
    EXPECT_EQ(t.SumOfD(5).作息X, T作息X::作息Mix);
    EXPECT_EQ(t.SumOfD(6).作息X, T作息X::息All);
    // Period 7 is work on days 0 to 4 and rest on days 5 and 6, giving 5 and 2.
    EXPECT_EQ(t.SumOfH(7), T作息SUM::Create(5, 2));
    EXPECT_EQ(t.SumOfD(5, sec(0, 3)).作息X, T作息X::作All);

    // Added periods copy the mark of the period before them.
    t.ChangeHNUM(9);
    EXPECT_EQ(t.at(5, 8), T作息::息);
    EXPECT_EQ(t.at(4, 8), T作息::作);
    // Added days, unlike added periods, start as work even though day 6 before them is all rest.
    t.ChangeDNUM(9);
    EXPECT_EQ(t.SumOfD(8).作息X, T作息X::作All);
    // The rest cells are periods 7 and 8 of day 5, plus all 9 periods of day 6.
    EXPECT_EQ(t.Get息时DHArray().size(), 2 + 9);

    // A sum of zero work and zero rest faults. Day 9 is past days 0 to 8.
    EXPECT_EQ(faultOf([] { T作息XHelper::WRTo(0, 0); }), QStringLiteral("T作息XHelper.WRTo"));
    EXPECT_EQ(faultOf([&] { t.作息反转AtDH(9, 0); }), QStringLiteral("TDH作息表.作息反转AtDH"));
}

TEST(RegularMakeUpTable, TextForms)
{
    TDAP正补表 t = TDAP正补表::Create(3);
    // The first string is for A and the second for P. The fourth character of the P string is past
    // the 3 days and is not used, as the saved 110 shows.
    t.ReadFrom补课日次FNS(QStringLiteral("100"), QStringLiteral("1101"));
    EXPECT_EQ(t.DArray_APX[0], TAPX正补::A补P补);
    EXPECT_EQ(t.DArray_APX[1], TAPX正补::A正P补);
    EXPECT_EQ(t.DArray_APX[2], TAPX正补::A正P正);
    // Days 0 and 1 have a 补 P, so the count is 2.
    EXPECT_EQ(t.CalcQS(QType::补, SType::P), 2);
    EXPECT_EQ(t.SaveTo补课日次FNS(SType::A), QStringLiteral("100"));
    EXPECT_EQ(t.SaveTo补课日次FNS(SType::P), QStringLiteral("110"));
    // An A string that is too short, holds a character other than 0 or 1, or is empty faults.
    for (const char16_t *bad : {u"10", u"10x", u""})
        EXPECT_EQ(faultOf([&] { t.ReadFrom补课日次FNS(QString::fromUtf16(bad), QStringLiteral("000")); }),
                  QStringLiteral("TDAP正补表.ReadFrom补课日次FNS"));
}

TEST(TimeMap, ChoosingAndTextForm)
{
    TTimapDH m = TTimapDH::CreateNoAll(2, 3);
    // DHChange toggles a cell. CheckedDHs keeps the chosen cells in the order they were chosen,
    // and ToFNS writes one row per day with 1 for each chosen cell.
    m.DHChange(TDH::Create(0, 1));
    m.DHChange(TDH::Create(1, 2));
    EXPECT_EQ(m.ToFNS(), QStringLiteral("010,001"));
    m.DHChange(TDH::Create(0, 1));
    EXPECT_FALSE(m.Checked(TDH::Create(0, 1)));
    ASSERT_EQ(m.CheckedDHs.GetLen(), 1);
    m.DHChange(TDH::Create(0, 1));
    EXPECT_EQ(m.CheckedDHs[1], TDH::Create(0, 1)); // chosen again: goes last
    m.CheckDH(TDH::Create(1, 2));
    EXPECT_EQ(m.CheckedDHs[0], TDH::Create(1, 2)); // already chosen: order kept

    // Reading text lists cells day by day and period by period, so (0,1) comes first here.
    // CheckSameTo compares the chosen cells rather than their order, and it fails for a map of a
    // different size.
    TTimapDH other = TTimapDH::FNSTo(2, 3, QStringLiteral("010,001"));
    EXPECT_TRUE(other.CheckSameTo(m));
    EXPECT_EQ(other.CheckedDHs[0], TDH::Create(0, 1));
    EXPECT_FALSE(other.CheckSameTo(TTimapDH::CreateNoAll(2, 4)));

    TTimapDH empty = TTimapDH::CreateNoAll(5, 8);
    EXPECT_EQ(empty.ToFNS(), QStringLiteral("00000000,00000000,00000000,00000000,00000000"));
    EXPECT_EQ(TTimapDH::FNSTo(5, 8, empty.ToFNS()).CheckedDHs.GetLen(), 0);

    // A wrong row count faults in FNSTo, while a bad or short row faults in Char01ToBoolean. Day 2
    // does not exist in a 2-day map.
    EXPECT_EQ(faultOf([] { TTimapDH::FNSTo(2, 3, QStringLiteral("010")); }), QStringLiteral("TTimapDH.FNSTo"));
    EXPECT_EQ(faultOf([] { TTimapDH::FNSTo(2, 3, QStringLiteral("010,0a0")); }), QStringLiteral("Char01ToBoolean"));
    EXPECT_EQ(faultOf([] { TTimapDH::FNSTo(2, 3, QStringLiteral("010,00")); }), QStringLiteral("Char01ToBoolean"));
    EXPECT_EQ(faultOf([&] { m.DHChange(TDH::Create(2, 0)); }), QStringLiteral("TTimapDH.DHChange"));

    TDH作息表 wr = TDH作息表::CreateOf公休时间(2, 3, {TDH::Create(1, 2)});
    // m holds (0,1), a work period, and (1,2), the rest period, giving 1 and 1. An empty map sums
    // to nothing and faults the same way as WRTo(0, 0).
    EXPECT_EQ(wr.SumOfTimapDH(m), T作息SUM::Create(1, 1));
    EXPECT_EQ(faultOf([&] { wr.SumOfTimapDH(empty.CreateNoAll(2, 3)); }), QStringLiteral("T作息XHelper.WRTo"));
}

TEST(TimeMap, MapsOfLessonKinds)
{
    // M and N are empty stretches, while A is periods 0 to 3 and P is periods 4 to 6.
    TSArray<TShortSection> stages{};
    stages[SType::M] = sec(0, -1);
    stages[SType::A] = sec(0, 3);
    stages[SType::P] = sec(4, 6);
    stages[SType::N] = sec(7, 6);
    TDAP正补表 plain = TDAP正补表::Create(2);
    // With no 补 days and no M periods, the 补 and 早 maps are empty. 正 takes all 7 periods of both
    // days, which is 14 cells.
    EXPECT_EQ(TTimapDH::CreateOfQ(2, 7, stages, QType::补, plain).CheckedDHs.GetLen(), 0);
    EXPECT_EQ(TTimapDH::CreateOfQ(2, 7, stages, QType::早, plain).CheckedDHs.GetLen(), 0);
    EXPECT_EQ(TTimapDH::CreateOfQ(2, 7, stages, QType::正, plain).CheckedDHs.GetLen(), 14);
    TDAP正补表 mixed = TDAP正补表::Create(2);
    mixed.ReadFrom补课日次FNS(QStringLiteral("01"), QStringLiteral("00"));
    // Day 1's A is marked in the A string, so the 补 map holds only its periods 0 to 3.
    EXPECT_EQ(TTimapDH::CreateOfQ(2, 7, stages, QType::补, mixed).ToFNS(), QStringLiteral("0000000,1111000"));
}

} // namespace
