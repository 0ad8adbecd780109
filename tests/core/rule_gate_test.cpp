/*
 * Tests TRuleGate, the per-rule setting of level, mode, wanted number and automatic flags, against
 * rules built from a GateRuleDecl. A gate is always read and written through a rule. ToFNS gives
 * the short stored text in the rule's notation, FNSParse reads it back and faults on bad input,
 * and ToUOS gives the text shown to users. The rule's declared tends, modes, automatic-number flag
 * and green-empty choice decide what each text holds.
 */
#include "core/rule.h"
#include "core/rule_gate.h"

#include "expect_fault.h"

#include <gtest/gtest.h>

#include <climits>

using namespace pk;

namespace {

// A rule made to order for the gate's text forms.
struct GateRuleDecl {
    // The notation the short text uses for level marks.
    TEQNotation notation = TEQNotation::enGYR;
    // When true, a green gate writes as an empty string; otherwise it writes its notation's green
    // mark, "√" under 勾圈叉.
    bool gEmpty = true;
    // Which of ≥, = and ≤ the rule allows. As the TRule tests show, one true tend gives a single
    // unnamed mode, and two or more give one mode per sign.
    std::array<bool, 3> tends{}; // none: no number limit
    // Whether the number may be left to the program, written "n".
    bool nlAuto = false;
    // Extra modes registered after the base ones; a character or name used twice faults.
    QList<QPair<QChar, QString>> modes{}; // own modes
};

class GateRule : public TRule {
public:
    explicit GateRule(GateRuleDecl d) : d(std::move(d)) {}
    TRuleClass RuleClass() const override { return TRuleClass{900}; }
    QString ClassName() const override { return QStringLiteral("TRU测试"); }
    QString GetHITClass() const override { return {}; }
    bool DeclareYEnabled() const override { return true; }
    bool DeclareREnabled() const override { return true; }
    bool DeclareNL() const override { return d.tends[0] || d.tends[1] || d.tends[2]; }
    void DeclareNLTends(std::array<bool, 3> &t) const override { t = d.tends; }
    bool DeclareNLAuto() const override { return d.nlAuto; }
    TEQNotation DeclareFNSEQN() const override { return d.notation; }
    bool DeclareFNSGEmpty() const override { return d.gEmpty; }
    // The base registration runs first, giving the modes the tends imply, and the declared modes
    // follow.
    void RegistModes() override
    {
        TRule::RegistModes();
        for (const auto &m : d.modes)
            RegistMode(m.first, m.second);
    }

private:
    GateRuleDecl d;
};

// All three signs with an automatic number, so the mode is written, as in "Y≤4" and "R=n".
std::unique_ptr<GateRule> threeTends() // like the time-range requirement rules
{
    return TRule::Create<GateRule>(GateRuleDecl{.tends = {true, true, true}, .nlAuto = true});
}

// Only the at-most tend, so the one mode ' ' is never written and a gate reads "Y4".
std::unique_ptr<GateRule> atMostOnly(TEQNotation n = TEQNotation::enGYR, bool nlAuto = false)
{
    return TRule::Create<GateRule>(GateRuleDecl{.notation = n, .tends = {false, false, true}, .nlAuto = nlAuto});
}

// No number limit and two named modes, written by their character as in "R日".
std::unique_ptr<GateRule> halfDayDay()
{
    return TRule::Create<GateRule>(GateRuleDecl{.modes = {{u'口', QStringLiteral("不排同半天")},
                                                          {u'日', QStringLiteral("不排同一天")}}});
}

// A soft (Y) gate with the given mode and number; NAuto ends up false.
TRuleGate soft(QChar mode, float n)
{
    TRuleGate g;
    g.SetYRNWant(EType::Y, mode, n);
    return g;
}

} // namespace

TEST(TRuleGate, SettersAndEnabled)
{
    TRuleGate g = TRuleGate::Create(EType::R, u'日');
    EXPECT_FALSE(g.zidong);
    EXPECT_TRUE(g.Enabled());
    EXPECT_EQ(g.Mode, u'日');
    // SetZidong only raises the flag. SetG clears it and makes the gate green, the one level that
    // is not Enabled.
    g.SetZidong();
    EXPECT_TRUE(g.zidong);
    EXPECT_EQ(g.Level, EType::R); // only the flag changes
    g.SetG();
    EXPECT_FALSE(g.zidong);
    EXPECT_FALSE(g.Enabled());
    // Setting an automatic number raises NAuto, and setting a wanted number clears it, whatever
    // came before.
    g.SetYRNAuto(EType::Y, u'=');
    EXPECT_TRUE(g.NAuto);
    g.SetYRNWant(EType::Y, u'=', 3);
    EXPECT_FALSE(g.NAuto);
    EXPECT_TRUE(TRuleGate::CreateZidong().zidong);
    EXPECT_FALSE(TRuleGate::CreateGreen().Enabled());

    // CopyFromAnother takes the level and number from g but keeps the target's own zidong flag.
    TRuleGate z = TRuleGate::CreateZidong();
    z.CopyFromAnother(g);
    EXPECT_TRUE(z.zidong); // kept
    EXPECT_EQ(z.Level, EType::Y);
    EXPECT_EQ(z.NWant, 3.0f);
}

TEST(TRuleGate, NWantRoundsHalfToEven)
{
    // The int form rounds half to even, and the byte form also clamps to 0..255. So −1.5 rounds to
    // −2 yet gives byte 0, 255.5 rounds to 256 and gives 255, and out-of-range floats saturate at
    // INT_MAX or INT_MIN.
    const struct { float in; int asInt; int asByte; } cases[] = {
        {0.5f, 0, 0}, {1.5f, 2, 2}, {2.5f, 2, 2}, {3.5f, 4, 4}, {2.4f, 2, 2}, {-1.5f, -2, 0},
        {255.5f, 256, 255}, {1e10f, INT_MAX, 255}, {-1e10f, INT_MIN, 0},
    };
    for (const auto &c : cases) {
        TRuleGate g = soft(u' ', c.in);
        EXPECT_EQ(g.NWantAsInteger(), c.asInt) << c.in;
        EXPECT_EQ(int(g.NWantAsByte()), c.asByte) << c.in;
    }
}

TEST(TRuleGate, Sameness)
{
    // Equality looks only at what the level makes meaningful: mode and number vanish for green,
    // and the number vanishes for an automatic gate. NAuto, and the level hidden under zidong,
    // still count.
    TRuleGate a = soft(u'=', 3), b = soft(u'≤', 5);
    EXPECT_FALSE(a == b);
    a.SetG();
    b.SetG();
    EXPECT_TRUE(a == b); // green gates differ in nothing that matters
    a.SetYRNAuto(EType::Y, u'=');
    b.SetYRNAuto(EType::Y, u'=');
    a.NWant = 1;
    b.NWant = 7;
    EXPECT_TRUE(a == b); // the number is the program's
    b.NAuto = false;
    EXPECT_TRUE(a != b);
    TRuleGate z1 = TRuleGate::CreateZidong(), z2 = soft(u'=', 1);
    z2.SetZidong();
    EXPECT_FALSE(z1 == z2); // the hidden level still counts
}

TEST(TRuleGate, ShortTextExamples)
{
    auto three = threeTends();
    // The text is the level letter, then the mode sign, then the number, with "n" for an automatic
    // number. A single-mode rule omits the mode, and under 勾圈叉 the soft level is "○".
    EXPECT_EQ(soft(u'≤', 4).ToFNS(*three), QStringLiteral("Y≤4"));
    TRuleGate strictAuto;
    strictAuto.SetYRNAuto(EType::R, u'=');
    EXPECT_EQ(strictAuto.ToFNS(*three), QStringLiteral("R=n"));
    EXPECT_EQ(soft(u' ', 4).ToFNS(*atMostOnly(TEQNotation::en勾圈叉)), QStringLiteral("○4"));
    EXPECT_EQ(soft(u'≤', 2.5f).ToFNS(*three), QStringLiteral("Y≤2.5"));
    // zidong writes "~"; green writes nothing or "√" depending on the rule's gEmpty.
    EXPECT_EQ(TRuleGate::CreateZidong().ToFNS(*three), QStringLiteral("~"));
    EXPECT_EQ(TRuleGate::CreateGreen().ToFNS(*three), QString());
    EXPECT_EQ(TRuleGate::CreateGreen().ToFNS(*atMostOnly(TEQNotation::en勾圈叉)), QString());
    auto marks = TRule::Create<GateRule>(GateRuleDecl{.notation = TEQNotation::en勾圈叉, .gEmpty = false});
    EXPECT_EQ(TRuleGate::CreateGreen().ToFNS(*marks), QStringLiteral("√"));
}

// Every level in every notation, with and without an empty green, reads
// back to the gate that was written; an unset level included.
TEST(TRuleGate, ShortTextRoundTripsEveryLevel)
{
    const TEQNotation notations[] = {TEQNotation::enGYR, TEQNotation::en勾圈叉, TEQNotation::en012,
                                     TEQNotation::en－～！, TEQNotation::en好矬错};
    const EType levels[] = {EType::G, EType::Y, EType::R, EType::eNull};
    for (TEQNotation n : notations) {
        for (bool gEmpty : {true, false}) {
            for (bool moded : {false, true}) {
                GateRuleDecl d{.notation = n, .gEmpty = gEmpty};
                // Moded rules get all three tends, mode ≥ and a written number. The others get one
                // named mode and no number limit, so their text holds only the level, and the
                // target is seeded with the mode and the number 6 it cannot read.
                if (moded)
                    d.tends = {true, true, true};
                else
                    d.modes = {{u' ', QStringLiteral("不排")}};
                auto rule = TRule::Create<GateRule>(d);
                for (EType e : levels) {
                    // A bare soft level in the -~! notation is the automatic
                    // mark; no rule writes its settings in that notation.
                    if (n == TEQNotation::en－～！ && e == EType::Y && !moded)
                        continue;
                    TRuleGate g = TRuleGate::Create(e, moded ? QChar(u'≥') : QChar(u' '));
                    g.NWant = 6;
                    const QString text = g.ToFNS(*rule);
                    // Parsing starts from green so that each written level has to be read. The
                    // moded target's null mode and zero number must likewise be overwritten by the
                    // text.
                    TRuleGate back = TRuleGate::Create(EType::G, moded ? QChar() : g.Mode);
                    back.NWant = moded ? 0 : 6;
                    back.FNSParse(*rule, text);
                    EXPECT_TRUE(back == g) << int(n) << gEmpty << moded << int(e) << text.toStdString();
                }
            }
        }
    }
    // An unset level writes "?", followed by its mode and number.
    TRuleGate unset = TRuleGate::Create(EType::eNull, u'=');
    unset.NWant = 2;
    EXPECT_EQ(unset.ToFNS(*threeTends()), QStringLiteral("?=2"));
}

// Numbers are written as plain decimals, never with an exponent, which the
// reader would refuse.
TEST(TRuleGate, NumbersReadBackAsWritten)
{
    // A single-mode rule, so the text is just the level letter and the number.
    auto rule = atMostOnly();
    // 123456789 has no exact float; its nearest float, 123456792, is written in full. 1e7 and
    // 0.0001 are spelled out without an exponent.
    const struct { float value; const char *text; } cases[] = {
        {4, "Y4"}, {10, "Y10"}, {2.5f, "Y2.5"}, {0.5f, "Y0.5"}, {12.25f, "Y12.25"}, {0, "Y0"},
        {0.1f, "Y0.1"}, {100000, "Y100000"}, {1e7f, "Y10000000"}, {0.0001f, "Y0.0001"},
        {123456789.0f, "Y123456792"},
    };
    for (const auto &c : cases) {
        const QString text = soft(u' ', c.value).ToFNS(*rule);
        EXPECT_EQ(text, QString::fromUtf8(c.text));
        // The user text puts "≤", the at-most mode's name, in place of the level letter before the
        // same number.
        EXPECT_EQ(soft(u' ', c.value).ToUOS(*rule), QStringLiteral("≤") + text.mid(1));
        TRuleGate g;
        g.FNSParse(*rule, text);
        EXPECT_EQ(g.NWant, c.value) << c.text;
        EXPECT_EQ(g.Level, EType::Y);
    }
}

TEST(TRuleGate, ParsingRefusals)
{
    auto three = threeTends();
    auto single = atMostOnly();
    auto days = halfDayDay();
    auto marks = TRule::Create<GateRule>(GateRuleDecl{.notation = TEQNotation::en勾圈叉, .gEmpty = false});
    // Each fault names its stage. iPickupLevel covers a bad or missing level mark: G where green
    // is the empty text, an unknown letter, a mark from another notation, "~~", or a rule whose
    // green is "√". iPickupMode covers a missing or unknown mode. iPickupNWA covers a bad number:
    // empty, leading zero, doubled or leading point, negative, or "n" where not allowed. Bare
    // FNSParse covers text left over.
    const struct { const TRule *rule; const char *text; const char *fault; } cases[] = {
        {three.get(), "G", "TRuleGate.FNSParse.iPickupLevel"},
        {three.get(), "X≤4", "TRuleGate.FNSParse.iPickupLevel"},
        {three.get(), "○≤4", "TRuleGate.FNSParse.iPickupLevel"},
        {marks.get(), "", "TRuleGate.FNSParse.iPickupLevel"},
        {marks.get(), "Y", "TRuleGate.FNSParse.iPickupLevel"},
        {three.get(), "Y", "TRuleGate.FNSParse.iPickupMode"},
        {three.get(), "Y<4", "TRuleGate.FNSParse.iPickupMode"},
        {days.get(), "Y", "TRuleGate.FNSParse.iPickupMode"},
        {days.get(), "Y天", "TRuleGate.FNSParse.iPickupMode"},
        {three.get(), "Y≤", "TRuleGate.FNSParse.iPickupNWA"},
        {three.get(), "Y≤05", "TRuleGate.FNSParse.iPickupNWA"},
        {three.get(), "Y≤1..2", "TRuleGate.FNSParse.iPickupNWA"},
        {three.get(), "Y≤.5", "TRuleGate.FNSParse.iPickupNWA"},
        {three.get(), "Y≤-1", "TRuleGate.FNSParse.iPickupNWA"},
        {single.get(), "Yn", "TRuleGate.FNSParse.iPickupNWA"},
        {three.get(), "Y≤4x", "TRuleGate.FNSParse"},
        {three.get(), "Y≤nn", "TRuleGate.FNSParse"},
        {single.get(), "Y≤4", "TRuleGate.FNSParse.iPickupNWA"}, // one mode: none written
        {days.get(), "Y日4", "TRuleGate.FNSParse"},
        {three.get(), "~~", "TRuleGate.FNSParse.iPickupLevel"},
        {three.get(), "G4", "TRuleGate.FNSParse.iPickupLevel"},
        {marks.get(), "√4", "TRuleGate.FNSParse"}, // green carries nothing more
    };
    for (const auto &c : cases) {
        TRuleGate g;
        EXPECT_FAULT(g.FNSParse(*c.rule, QString::fromUtf8(c.text)), c.fault) << c.text;
    }
}

TEST(TRuleGate, ParsingKeepsWhatTheTextDoesNotCarry)
{
    auto three = threeTends();
    // The text "~" only raises zidong; level, number and NAuto stay as they were.
    TRuleGate g = soft(u'≥', 9);
    g.NAuto = false;
    g.FNSParse(*three, QStringLiteral("~"));
    EXPECT_TRUE(g.zidong);
    EXPECT_EQ(g.Level, EType::Y);
    EXPECT_EQ(g.NWant, 9.0f);

    // "R=n" sets level, mode and NAuto and clears zidong, while the old number 9 survives.
    g.FNSParse(*three, QStringLiteral("R=n"));
    EXPECT_FALSE(g.zidong);
    EXPECT_EQ(g.Level, EType::R);
    EXPECT_EQ(g.Mode, u'=');
    EXPECT_TRUE(g.NAuto);
    EXPECT_EQ(g.NWant, 9.0f);

    // Under a gEmpty rule, empty text reads as green.
    g.FNSParse(*three, QString());
    EXPECT_EQ(g.Level, EType::G);
    EXPECT_EQ(g.Mode, u'='); // green reads nothing more

    // Without an automatic number the flag is not the text's to change.
    auto single = atMostOnly();
    TRuleGate h;
    h.NAuto = true;
    h.Mode = u'x';
    // A single-mode rule writes no mode, so Mode keeps its 'x' while the number 3 is read.
    h.FNSParse(*single, QStringLiteral("R3"));
    EXPECT_TRUE(h.NAuto);
    EXPECT_EQ(h.Mode, u'x');
    EXPECT_EQ(h.NWant, 3.0f);
    auto singleAuto = atMostOnly(TEQNotation::enGYR, true);
    // Where an automatic number is allowed, "n" sets NAuto and a digit clears it.
    h.FNSParse(*singleAuto, QStringLiteral("Rn"));
    EXPECT_TRUE(h.NAuto);
    h.FNSParse(*singleAuto, QStringLiteral("R1"));
    EXPECT_FALSE(h.NAuto);

    auto days = halfDayDay();
    TRuleGate d;
    // FNSTo sets the mode from "R日", and ToFNS writes the same text back.
    d.FNSTo(*days, QStringLiteral("R日"));
    EXPECT_EQ(d.Mode, u'日');
    EXPECT_EQ(d.ToFNS(*days), QStringLiteral("R日"));
}

TEST(TRuleGate, UserText)
{
    auto three = threeTends();
    auto single = atMostOnly();
    auto days = halfDayDay();
    auto plain = TRule::Create<GateRule>(GateRuleDecl{.modes = {{u' ', QStringLiteral("不排")}}});
    auto none = TRule::Create<GateRule>(GateRuleDecl{});
    TRuleGate strictAuto;
    strictAuto.SetYRNAuto(EType::R, u'≤');
    TRuleGate softAutoEq;
    softAutoEq.SetYRNAuto(EType::Y, u'=');
    TRuleGate softAutoGe;
    softAutoGe.SetYRNAuto(EType::Y, u'≥');
    TRuleGate unset = soft(u'≤', 4);
    unset.Level = EType::eNull;
    auto singleAuto = atMostOnly(TEQNotation::enGYR, true);
    TRuleGate singleAutoPlain;
    singleAutoPlain.SetYRNAuto(EType::Y, u' ');

    // In user text a strict gate gets a leading "!". An automatic number reads as 适当, with 少 or 多
    // added for ≤ or ≥. An unset level reads as soft. A mode's registered name replaces its
    // character, and a one-mode rule writes that name whatever Mode holds, as the '?' gate shows.
    const struct { const TRule *rule; TRuleGate gate; const char *text; } cases[] = {
        {three.get(), soft(u'≤', 4), "≤4"},
        {three.get(), strictAuto, "!适当少"},
        {three.get(), softAutoEq, "适当"},
        {three.get(), softAutoGe, "适当多"},
        {three.get(), TRuleGate::CreateZidong(), "自动"},
        {three.get(), TRuleGate::CreateGreen(), ""},
        {three.get(), unset, "≤4"},
        {single.get(), soft(u' ', 4), "≤4"},
        {single.get(), soft(u' ', 2.5f), "≤2.5"},
        {singleAuto.get(), singleAutoPlain, "≤n"},
        {singleAuto.get(), strictAuto, "!适当少"},
        {days.get(), TRuleGate::Create(EType::R, u'日'), "!不排同一天"},
        {plain.get(), TRuleGate::Create(EType::Y, u'?'), "不排"},
        {none.get(), TRuleGate::Create(EType::R, QChar()), "!"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.gate.ToUOS(*c.rule), QString::fromUtf8(c.text)) << c.text;
    // A mode the rule never registered faults instead of producing text.
    EXPECT_FAULT(TRuleGate::Create(EType::Y, u'x').ToUOS(*days), "TRuleGate.ToUOS");
}
