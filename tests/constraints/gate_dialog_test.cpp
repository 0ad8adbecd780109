// The requirement gate dialog: how a gate is shown per week, the refusals
// of blank fields, the number typed and stepped in one- and two-week
// cycles, and what comes back to the caller.

#include "constraints/gate_dialog.h"
#include "constraints_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

using namespace pk;
using namespace pktest;

namespace {

class GateDialog : public ConstraintSchool {
protected:
    // Types into the number field as a user does: only what the field
    // accepts gets in.
    static void type(TFM班科上课节数要求 &d, const QString &text)
    {
        QLineEdit *edit = d.ed要求节数->findChild<QLineEdit *>();
        edit->selectAll();
        edit->del();
        QTest::keyClicks(d.ed要求节数, text);
    }

    static QString shown(const TFM班科上课节数要求 &d) { return d.ed要求节数->text(); }
};

struct Shown {
    const char *name;
    int weeks;
    TRuleGate gate;
    const char *mode;
    const char *number;
    bool strict;
};

void PrintTo(const Shown &s, std::ostream *os) { *os << s.name; }

class GateShown : public GateDialog, public ::testing::WithParamInterface<Shown> {};

// A gate opens as its relation, its number per week by its shortest text and
// its strictness; confirming it untouched gives it back unchanged.
TEST_P(GateShown, OpensAsTheGateAndConfirmsItUnchanged)
{
    const Shown &s = GetParam();
    openSchool(s.weeks);
    TFM班科上课节数要求 d(nullptr, s.gate);
    EXPECT_EQ(d.ed要求关系->currentText(), T(s.mode));
    EXPECT_EQ(shown(d), T(s.number));
    EXPECT_EQ(d.ckR->isChecked(), s.strict);
    onModal<TFM班科上课节数要求>([](TFM班科上课节数要求 *dialog) { dialog->BtnOk->click(); });
    TRuleGate back = s.gate;
    ASSERT_TRUE(EditRuleGate(nullptr, back));
    EXPECT_EQ(back.NWant, s.gate.NWant);
    EXPECT_EQ(back.Mode, s.gate.Mode);
    EXPECT_EQ(back.Level, s.gate.Level);
    EXPECT_EQ(messages.Count(), 0) << messages.Last().toStdString();
}

TRuleGate Gate(EType level, QChar mode, float nWant, bool nAuto = false)
{
    TRuleGate g = TRuleGate::CreateGreen();
    g.SetYRNWant(level, mode, nWant);
    g.NAuto = nAuto;
    return g;
}

INSTANTIATE_TEST_SUITE_P(
    Gates, GateShown,
    ::testing::Values(Shown{"half_per_week", 2, Gate(EType::R, u'≥', 5), "≥", "2.5", true},
                      Shown{"whole_per_week", 2, Gate(EType::Y, u'=', 4), "=", "2", false},
                      Shown{"one_week_cycle", 1, Gate(EType::Y, u'≤', 3), "≤", "3", false},
                      // No float noise in the text, and the number comes back exactly.
                      Shown{"shortest_text", 2, Gate(EType::Y, u'≥', 4.6f), "≥", "2.3", false},
                      Shown{"between_steps", 2, Gate(EType::R, u'=', 4.5f), "=", "2.25", true},
                      Shown{"zero", 1, Gate(EType::R, u'≤', 0), "≤", "0", true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(GateDialog, ANotSetGateOpensBlankAndBlankFieldsAreRefused)
{
    openSchool(2);
    TFM班科上课节数要求 d(nullptr, TRuleGate::CreateGreen());
    d.show();
    EXPECT_EQ(d.ed要求关系->currentIndex(), -1);
    EXPECT_EQ(shown(d), QString());
    EXPECT_FALSE(d.ckR->isChecked());
    d.BtnOk->click();
    EXPECT_EQ(messages.Last(), T("请正确设定\"≥/=/≤\""));
    EXPECT_EQ(messages.LastCaption(), T("提示"));
    EXPECT_EQ(d.result(), 0);
    EXPECT_TRUE(d.isVisible());
    d.ed要求关系->setCurrentIndex(0);
    d.BtnOk->click();
    EXPECT_EQ(messages.Last(), T("请正确设定节数"));
    EXPECT_TRUE(d.isVisible());
    // Halves exist in a two-week cycle; tenths between them do not.
    type(d, QStringLiteral("2.3"));
    d.BtnOk->click();
    EXPECT_EQ(messages.Last(), T("请正确设定节数"));
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(messages.Count(), 3);
    type(d, QStringLiteral("1.5"));
    d.BtnOk->click();
    EXPECT_EQ(messages.Count(), 3);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.GetRGMode(), QChar(u'≥'));
    EXPECT_EQ(d.GetRGNWant(), 3.0f);
    EXPECT_EQ(d.GetRGLevel(), EType::Y);
}

// Whole numbers only in a one-week cycle, halves in a two-week one; steps of
// one week's share, within 0 … 100.
TEST_F(GateDialog, TheNumberTakesAndStepsWholeShares)
{
    struct Case {
        int weeks;
        const char *typed;
        const char *kept;
        const char *up;
        const char *down;
    };
    for (const Case &c : {Case{1, "2.5", "25", "26", "25"}, Case{2, "2.55", "2.5", "3", "2.5"},
                          Case{2, "100", "100", "100", "99.5"}, Case{1, "1000", "100", "100", "99"},
                          Case{2, "0", "0", "0.5", "0"}}) {
        openSchool(c.weeks);
        TFM班科上课节数要求 d(nullptr, TRuleGate::CreateGreen());
        d.show();
        type(d, T(c.typed));
        EXPECT_EQ(shown(d), T(c.kept)) << c.typed;
        d.ed要求节数->stepUp();
        EXPECT_EQ(shown(d), T(c.up)) << c.typed;
        d.ed要求节数->stepDown();
        EXPECT_EQ(shown(d), T(c.down)) << c.typed;
    }
    // From blank the first step up is one share.
    openSchool(2);
    TFM班科上课节数要求 d(nullptr, TRuleGate::CreateGreen());
    d.ed要求节数->stepUp();
    EXPECT_EQ(shown(d), T("0.5"));
}

TEST_F(GateDialog, ConfirmingReplacesLevelRelationAndNumberOnly)
{
    openSchool(2);
    TRuleGate g = Gate(EType::R, u'≥', 5, true);
    onModal<TFM班科上课节数要求>([this](TFM班科上课节数要求 *d) {
        d->ckR->setChecked(false);
        d->ed要求关系->setCurrentIndex(2);
        type(*d, QStringLiteral("1.5"));
        d->BtnOk->click();
    });
    ASSERT_TRUE(EditRuleGate(nullptr, g));
    EXPECT_EQ(g.Level, EType::Y);
    EXPECT_EQ(g.Mode, QChar(u'≤'));
    EXPECT_EQ(g.NWant, 3.0f);
    EXPECT_TRUE(g.NAuto);
    EXPECT_FALSE(g.zidong);

    // Cancelling, or closing the window, returns false and leaves the gate.
    const TRuleGate before = g;
    for (bool viaButton : {true, false}) {
        onModal<TFM班科上课节数要求>([viaButton](TFM班科上课节数要求 *d) {
            d->ckR->setChecked(true);
            d->ed要求关系->setCurrentIndex(0);
            if (viaButton)
                d->BtnCancel->click();
            else
                d->close();
        });
        EXPECT_FALSE(EditRuleGate(nullptr, g));
        EXPECT_TRUE(g.CheckSameToAnother(before));
        EXPECT_TRUE(g.NAuto);
    }
}

} // namespace
