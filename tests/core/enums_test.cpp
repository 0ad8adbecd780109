/*
 * Checks the helpers that convert the scheduling enums to and from characters, texts, indexes and
 * orders, plus the small records built on them. Most helpers pair a lookup that raises a named
 * internal fault on bad input with a Try form that returns false and leaves its output untouched.
 * The section tests share one four-stage day layout. They check how a requested hour range is
 * clipped to one stage, or to the part of the day a lesson type may use under a given mix. The
 * DGType tests cover the grade, whose Value is kept as two to the power n, and its two text forms.
 */
#include "core/enums.h"

#include "expect_fault.h"

#include <gtest/gtest.h>

using namespace pk;

namespace {
// ch wraps one UTF-16 unit and s decodes a UTF-8 literal, so the tables can hold Chinese text
// directly.
QChar ch(char16_t c) { return QChar(c); }
QString s(const char *t) { return QString::fromUtf8(t); }
} // namespace

TEST(KTypeHelper, CharactersTitlesAndIndexes)
{
    const struct { KType k; char16_t c; const char *title; int index; } cases[] = {
        {KType::上, u'上', "上半天", 0},
        {KType::下, u'下', "下半天", 1},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(KTypeHelper::ToChar(c.k), ch(c.c));
        EXPECT_EQ(KTypeHelper::CharTo(ch(c.c)), c.k);
        EXPECT_EQ(KTypeHelper::ToTitle(c.k), s(c.title));
        EXPECT_EQ(KTypeHelper::ToIndex(c.k), c.index);
    }
    // A character outside the table is a fault, not a default value.
    EXPECT_FAULT(KTypeHelper::CharTo(ch(u'中')), "KTypeHelper.CharTo");
}

TEST(QTypeHelper, CharactersTextsAndOrder)
{
    // Order differs from declaration order: 早 is 1 and 晚 is 2, between 正 at 0 and 补 at 3.
    const struct { QType q; char16_t c; const char *text; int order; } cases[] = {
        {QType::正, u'正', "正课", 0},
        {QType::补, u'补', "补课", 3},
        {QType::早, u'早', "早课", 1},
        {QType::晚, u'晚', "晚课", 2},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(QTypeHelper::ToCHCHAR(c.q), ch(c.c));
        EXPECT_EQ(QTypeHelper::CHCHARTo(ch(c.c)), c.q);
        EXPECT_EQ(QTypeHelper::ToText(c.q), s(c.text));
        EXPECT_EQ(QTypeHelper::ToOrder(c.q), c.order);
    }
    // On failure the output keeps its prior value, which the next check confirms.
    QType q = QType::晚;
    EXPECT_FALSE(QTypeHelper::TryCHCHARTo(ch(u'课'), q));
    EXPECT_EQ(q, QType::晚);
    EXPECT_FAULT(QTypeHelper::CHCHARTo(ch(u'A')), "QTypeHelper.CHCHARTo");
    // Only 早 and 晚 have a stage of their own, M and N. 正 and 补 have none and fault.
    EXPECT_EQ(QTypeHelper::GetS(QType::早), SType::M);
    EXPECT_EQ(QTypeHelper::GetS(QType::晚), SType::N);
    EXPECT_FAULT(QTypeHelper::GetS(QType::正), "QTypeHelper.GetS");
    EXPECT_FAULT(QTypeHelper::GetS(QType::补), "QTypeHelper.GetS");
}

TEST(STypeHelper, StageForms)
{
    // M and A belong to 上, while P and N belong to 下. The minimum hour count is 0 for M and N, 2
    // for A and 1 for P. The maximum is 9 for every stage.
    const struct { SType st; int index; char16_t c; const char *text; KType k; int minH; } cases[] = {
        {SType::M, 0, u'早', "早课", KType::上, 0},
        {SType::A, 1, u'上', "上午", KType::上, 2},
        {SType::P, 2, u'下', "下午", KType::下, 1},
        {SType::N, 3, u'晚', "晚课", KType::下, 0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(STypeHelper::ToIndex(c.st), c.index);
        EXPECT_EQ(STypeHelper::ToCHCHAR(c.st), ch(c.c));
        EXPECT_EQ(STypeHelper::ToText(c.st), s(c.text));
        EXPECT_EQ(STypeHelper::ToKType(c.st), c.k);
        EXPECT_EQ(STypeHelper::MinHNUM(c.st), c.minH);
        EXPECT_EQ(STypeHelper::MaxHNUM(c.st), 9);
    }
    // GetQ is the reverse of QTypeHelper::GetS and faults on the same gaps, A and P.
    EXPECT_EQ(STypeHelper::GetQ(SType::M), QType::早);
    EXPECT_EQ(STypeHelper::GetQ(SType::N), QType::晚);
    EXPECT_FAULT(STypeHelper::GetQ(SType::A), "STypeHelper.GetQ");
    EXPECT_FAULT(STypeHelper::GetQ(SType::P), "STypeHelper.GetQ");
}

TEST(TKexHelper, Characters)
{
    // The table is indexed by ord(k), so it must follow TKex's declaration order.
    const char16_t chars[] = {u'文', u'理', u'体', u'趣'};
    for (TKex k : AllTKexes) {
        EXPECT_EQ(TKexHelper::ToCHCHAR(k), ch(chars[ord(k)]));
        EXPECT_EQ(TKexHelper::ParseCHCHAR(ch(chars[ord(k)])), k);
    }
    TKex k = TKex::体;
    EXPECT_FALSE(TKexHelper::TryParseCHCHAR(ch(u'数'), k));
    EXPECT_EQ(k, TKex::体);
    EXPECT_FAULT(TKexHelper::ParseCHCHAR(ch(u'数')), "TKexHelper.ParseCHCHAR");
}

TEST(ETypeHelper, NotationTableBothWays)
{
    // Each row holds the G, Y and R characters of one notation. eNull is '?' in every notation.
    const struct { TEQNotation n; char16_t g, y, r; } rows[] = {
        {TEQNotation::enGYR, u'G', u'Y', u'R'},
        {TEQNotation::en勾圈叉, u'\u221A', u'\u25CB', u'\u00D7'},
        {TEQNotation::en012, u'0', u'1', u'2'},
        {TEQNotation::en－～！, u'-', u'~', u'!'},
        {TEQNotation::en好矬错, u'好', u'矬', u'错'},
    };
    for (const auto &row : rows) {
        const struct { EType e; char16_t c; } cells[] = {
            {EType::G, row.g}, {EType::Y, row.y}, {EType::R, row.r}, {EType::eNull, u'?'}};
        // Both directions are checked for each cell, so '?' must also parse back to eNull.
        for (const auto &cell : cells) {
            EXPECT_EQ(ETypeHelper::ToNotationChar(cell.e, row.n), ch(cell.c)) << ord(row.n);
            EType parsed = EType::G;
            EXPECT_TRUE(ETypeHelper::TryParseNotationChar(row.n, ch(cell.c), parsed));
            EXPECT_EQ(parsed, cell.e);
        }
    }
    // The reverse accepts exactly the notation's own characters.
    EType e = EType::Y;
    EXPECT_FALSE(ETypeHelper::TryParseNotationChar(TEQNotation::enGYR, ch(u'g'), e));
    EXPECT_FALSE(ETypeHelper::TryParseNotationChar(TEQNotation::en－～！, ch(u'\uFF5E'), e)); // full-width ～
    EXPECT_FALSE(ETypeHelper::TryParseNotationChar(TEQNotation::en－～！, ch(u'\u2014'), e)); // —
    EXPECT_FALSE(ETypeHelper::TryParseNotationChar(TEQNotation::en012, ch(u'G'), e));
    EXPECT_EQ(e, EType::Y);
    // This is the raising form for the 勾圈叉 notation. Its fault name spells the symbols √○× rather
    // than the identifier.
    EXPECT_EQ(ETypeHelper::ParseChar勾圈叉(ch(u'\u00D7')), EType::R);
    EXPECT_FAULT(ETypeHelper::ParseChar勾圈叉(ch(u'x')), "ETypeHelper.ParseChar√○×");
}

TEST(ETypeHelper, CalcWorse)
{
    using E = EType;
    // CalcWorse is symmetric, with R worse than Y and Y worse than G. eNull yields the other
    // argument, so two eNulls give eNull.
    const struct { E a, b, worse; } cases[] = {
        {E::G, E::G, E::G}, {E::Y, E::Y, E::Y}, {E::R, E::R, E::R},
        {E::G, E::Y, E::Y}, {E::Y, E::G, E::Y},
        {E::G, E::R, E::R}, {E::R, E::G, E::R}, {E::Y, E::R, E::R}, {E::R, E::Y, E::R},
        {E::eNull, E::Y, E::Y}, {E::R, E::eNull, E::R}, {E::eNull, E::eNull, E::eNull},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ETypeHelper::CalcWorse(c.a, c.b), c.worse) << ord(c.a) << ord(c.b);
}

TEST(TotalWCheckeds, FlagsPerWeek)
{
    // With one week, false gives x00 and true gives x11. With two weeks, each bit is one week's
    // flag, so {false, true} is x01. Three weeks or none fault.
    EXPECT_EQ(TotalWCheckeds(std::array<bool, 1>{false}), TX01::x00);
    EXPECT_EQ(TotalWCheckeds(std::array<bool, 1>{true}), TX01::x11);
    EXPECT_EQ(TotalWCheckeds(std::array<bool, 2>{true, true}), TX01::x11);
    EXPECT_EQ(TotalWCheckeds(std::array<bool, 2>{false, true}), TX01::x01);
    EXPECT_EQ(TotalWCheckeds(std::array<bool, 2>{true, false}), TX01::x10);
    EXPECT_EQ(TotalWCheckeds(std::array<bool, 2>{false, false}), TX01::x00);
    EXPECT_FAULT(TotalWCheckeds(std::array<bool, 3>{true, true, true}), "TotalWCheckeds");
    EXPECT_FAULT(TotalWCheckeds(std::array<bool, 0>{}), "TotalWCheckeds");
}

namespace {
// Early 0..1, morning 2..5, afternoon 6..8, evening 9..10.
TStageSections stages()
{
    // The four stages meet end to start with no gap, which the boundary cases below lean on.
    return {TShortSection::Create(0, 1), TShortSection::Create(2, 5), TShortSection::Create(6, 8),
            TShortSection::Create(9, 10)};
}
} // namespace

TEST(STypeHelper, TryCutHSection)
{
    // The result is the stage clipped to start..stop, and the call fails when they do not overlap.
    // For A with 4..7, max(2,4)=4 and min(5,7)=5 give 4..5. With 6..7 the range starts past A's
    // end at 5.
    const struct { SType st; int start, stop; bool ok; int a, b; } cases[] = {
        {SType::M, 0, 10, true, 0, 1},
        {SType::M, 1, 1, true, 1, 1},
        {SType::M, 2, 10, false, 0, 0}, // Start >= A.Start
        {SType::A, 0, 10, true, 2, 5},
        {SType::A, 4, 7, true, 4, 5},
        {SType::A, 6, 7, false, 0, 0},
        {SType::P, 0, 10, true, 6, 8},
        {SType::P, 5, 6, true, 6, 6},
        {SType::P, 0, 5, false, 0, 0},
        {SType::N, 0, 10, true, 9, 10},
        {SType::N, 10, 10, true, 10, 10},
        {SType::N, 0, 8, false, 0, 0}, // Stop <= P.Stop
    };
    for (const auto &c : cases) {
        // The -7..-7 sentinel shows that a failed cut leaves sec as it was.
        TShortSection sec = TShortSection::Create(-7, -7);
        EXPECT_EQ(STypeHelper::TryCutHSection(c.st, stages(), c.start, c.stop, sec), c.ok)
            << ord(c.st) << " " << c.start << ".." << c.stop;
        const TShortSection want = c.ok ? TShortSection::Create(c.a, c.b) : TShortSection::Create(-7, -7);
        EXPECT_EQ(sec, want) << ord(c.st);
    }
}

TEST(QTypeHelper, TryCutHSectionByDayMix)
{
    using M = TAPX正补;
    // The mix says whether A and P hold 正 or 补 lessons. 正 under A正P正 spans both stages, 2..8, so 补
    // has nothing to cut. 补 under A补P补 with 5..7 spans both stages and clips to 5..7. 早 and 晚
    // ignore the mix and use M and N.
    const struct { QType q; M mix; int start, stop; bool ok; int a, b; } cases[] = {
        {QType::正, M::A正P正, 0, 10, true, 2, 8},
        {QType::补, M::A正P正, 0, 10, false, 0, 0},
        {QType::补, M::A正P正, 3, 3, false, 0, 0},
        {QType::正, M::A正P补, 0, 10, true, 2, 5},
        {QType::补, M::A正P补, 0, 10, true, 6, 8},
        {QType::正, M::A补P正, 0, 10, true, 6, 8},
        {QType::补, M::A补P正, 3, 10, true, 3, 5},
        {QType::正, M::A补P补, 0, 10, false, 0, 0},
        {QType::补, M::A补P补, 5, 7, true, 5, 7},
        {QType::正, M::A正P补, 6, 10, false, 0, 0},
        {QType::早, M::A补P补, 0, 10, true, 0, 1},
        {QType::晚, M::A正P正, 0, 10, true, 9, 10},
    };
    for (const auto &c : cases) {
        TShortSection sec;
        EXPECT_EQ(QTypeHelper::TryCutHSection(c.q, stages(), c.mix, c.start, c.stop, sec), c.ok)
            << ord(c.q) << " mix " << ord(c.mix);
        if (c.ok) {
            EXPECT_EQ(sec, TShortSection::Create(c.a, c.b)) << ord(c.q) << " mix " << ord(c.mix);
        }
    }
}

TEST(SmallRecords, ShortSectionAndBrDH)
{
    // CalcLength counts both ends, so 2..5 has 4 hours.
    EXPECT_EQ(TShortSection::Create(2, 5).CalcLength(), 4);
    EXPECT_EQ(TShortSection::Create(3, 3).CalcLength(), 1);
    const TBrDH b = TBrDH::Create(7, 2, 3);
    EXPECT_EQ(b.Br, 7);
    EXPECT_EQ(b.D, 2);
    EXPECT_EQ(b.H, 3);
    // Checks at compile time that these enums take one byte each.
    static_assert(sizeof(QType) == 1 && sizeof(EType) == 1 && sizeof(TX01) == 1);
}

TEST(DGType, SettersKeepValueAsPowerOfTwo)
{
    // Value follows n as 2^n: dgk高 sets n to 1 and Value to 2. Each MakeDown lowers n by one,
    // giving 1.0 and then 0.5.
    DGType g = DGType::Create(TDGKind::dgk高);
    EXPECT_EQ(g.n, 1);
    EXPECT_EQ(g.Value, 2.0f);
    g.MakeDown();
    EXPECT_EQ(g.DGK, TDGKind::dgk中);
    EXPECT_EQ(g.Value, 1.0f);
    g.MakeDown();
    EXPECT_EQ(g.DGK, TDGKind::dgk低);
    EXPECT_EQ(g.Value, 0.5f);
    // SetZero changes kind and Value but keeps n at -1.
    g.SetZero();
    EXPECT_EQ(g.DGK, TDGKind::dgkZero);
    EXPECT_EQ(g.Value, 0.0f);
    EXPECT_EQ(g.n, -1); // left as it was
    // != compares kinds, so two zero grades are equal.
    EXPECT_TRUE(DGType::Create(TDGKind::dgk中) != DGType::Create(TDGKind::dgk低));
    EXPECT_FALSE(DGType::Create(TDGKind::dgkZero) != DGType::Create(TDGKind::dgkZero));
}

TEST(DGType, TextForms)
{
    // ToFNS writes ↑n, "1" for n 0, or ↓ followed by the magnitude. ToUOS writes 高 or 低 with one
    // arrow for each step past the first, and 中 for 0. TryFNSTo reads the FNS form back to the
    // same n and kind.
    const struct { int n; const char *fns; const char *uos; } cases[] = {
        {1, "↑1", "高"}, {3, "↑3", "高↑↑"}, {0, "1", "中"}, {-1, "↓1", "低"}, {-2, "↓2", "低↓"},
    };
    for (const auto &c : cases) {
        DGType g;
        g.SetN(c.n);
        EXPECT_EQ(g.ToFNS(), s(c.fns));
        EXPECT_EQ(g.ToUOS(), s(c.uos));
        DGType back = DGType::Create(TDGKind::dgkZero);
        ASSERT_TRUE(back.TryFNSTo(s(c.fns))) << c.fns;
        EXPECT_EQ(back.n, c.n);
        EXPECT_EQ(back.DGK, g.DGK);
    }
    const DGType zero = DGType::Create(TDGKind::dgkZero);
    EXPECT_EQ(zero.ToFNS(), QString());
    EXPECT_EQ(zero.ToUOS(), QString());
}

TEST(DGType, TryFNSTo)
{
    // Empty and "0" give zero and leave n at 5. A failed parse changes neither kind nor n, so the
    // kind stays dgk高 from SetN(5). A bare number other than 0 or 1 is rejected.
    const struct { const char *text; bool ok; TDGKind kind; int n; } cases[] = {
        {"", true, TDGKind::dgkZero, 5},
        {"0", true, TDGKind::dgkZero, 5},
        {"1", true, TDGKind::dgk中, 0},
        {"↑2", true, TDGKind::dgk高, 2},
        {"↓3", true, TDGKind::dgk低, -3},
        {"↑", false, TDGKind::dgk高, 5},
        {"↓a", false, TDGKind::dgk高, 5},
        {"↑ 1", false, TDGKind::dgk高, 5},
        {"2", false, TDGKind::dgk高, 5},
        {"高", false, TDGKind::dgk高, 5},
    };
    for (const auto &c : cases) {
        DGType g;
        g.SetN(5);
        EXPECT_EQ(g.TryFNSTo(s(c.text)), c.ok) << c.text;
        EXPECT_EQ(g.DGK, c.kind) << c.text;
        EXPECT_EQ(g.n, c.n) << c.text;
    }
    DGType g;
    // FNSTo is the raising form of TryFNSTo.
    EXPECT_FAULT(g.FNSTo(s("↑")), "DGType.FNSTo");
}

TEST(DGType, TryParseString)
{
    // Repeats count steps: 高高高 is n 3 and 低低 is n -2. An empty text parses the second argument
    // instead, and if that is empty too the result is zero with n untouched. Mixed kinds, a
    // repeated 中 and foreign characters fail and change nothing.
    const struct { const char *text; const char *empty; bool ok; TDGKind kind; int n; } cases[] = {
        {"中", "", true, TDGKind::dgk中, 0},
        {"高", "", true, TDGKind::dgk高, 1},
        {"低", "", true, TDGKind::dgk低, -1},
        {"高高高", "", true, TDGKind::dgk高, 3},
        {"低低", "", true, TDGKind::dgk低, -2},
        {"", "", true, TDGKind::dgkZero, 9},
        {"", "低", true, TDGKind::dgk低, -1},
        {"高低", "", false, TDGKind::dgk高, 9},
        {"中中", "", false, TDGKind::dgk高, 9},
        {"好", "", false, TDGKind::dgk高, 9},
    };
    for (const auto &c : cases) {
        DGType g;
        g.SetN(9);
        EXPECT_EQ(g.TryParseString(s(c.text), s(c.empty)), c.ok) << c.text;
        EXPECT_EQ(g.DGK, c.kind) << c.text;
        EXPECT_EQ(g.n, c.n) << c.text;
    }
}
