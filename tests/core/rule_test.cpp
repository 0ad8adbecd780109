/*
 * Tests TRule, the base of each rule, through TestRule (scripted class, name, levels, tends,
 * parts, modes, verdict and items), through BareRule (the base's defaults), and through
 * TRuleManager. A rule with one part is unparted: it takes index −1 and the no-part methods. A
 * rule with more parts takes indices 0..PartCount−1 and the Parted methods, and calling the wrong
 * form faults. Enabled, strength and the two flexibility flags are read from the current task set
 * by ScopedCurrentTask, looked up by rule class.
 */
#include "core/current_task.h"
#include "core/rule.h"

#include "expect_fault.h"

#include <gtest/gtest.h>

#include <functional>

using namespace pk;

namespace {

// Evaluation items are opaque to rules; any distinct addresses serve.
int itemStorage[2];
THITEM *const itemA = reinterpret_cast<THITEM *>(&itemStorage[0]);
THITEM *const itemB = reinterpret_cast<THITEM *>(&itemStorage[1]);

// A rule made to order: levels, number limit, parts and a scripted verdict.
struct TestDecl {
    // The rule class, used as the key into the task's tables and the manager.
    int cls = 1;
    // Name() drops the "TRU" prefix, so this rule is named 教师单日课数上限.
    QString className = QStringLiteral("TRU教师单日课数上限");
    bool y = true, r = true;
    // Which of ≥, = and ≤ the number limit allows; all false means no limit.
    std::array<bool, 3> tends{};
    // Above 1, the rule is parted.
    int parts = 1;
    QList<QPair<QChar, QString>> modes{};
    // The verdict CalcEBrief returns when the rule is unparted.
    TEBrief brief = TEBrief::eqbOK;
    // The items GetNaoHITEMs reports, each at level Y.
    QList<THITEM *> items{};
};

class TestRule : public TRule {
public:
    explicit TestRule(TestDecl d) : d(std::move(d)) {}
    TRuleClass RuleClass() const override { return TRuleClass{d.cls}; }
    QString ClassName() const override { return d.className; }
    QString GetHITClass() const override { return {}; }
    int PartCount() const override { return d.parts; }
    // Each override answers only in the form the tests use and otherwise defers to the base, so
    // the wrong form still faults. Unparted strength is 10, and part p has p+1.
    float Strengthin() const override { return Parted() ? TRule::Strengthin() : 10; }
    float StrengthinParted(int part) const override
    {
        return Parted() ? float(part + 1) : TRule::StrengthinParted(part);
    }
    bool DeclareYEnabled() const override { return d.y; }
    bool DeclareREnabled() const override { return d.r; }
    bool DeclareNL() const override { return d.tends[0] || d.tends[1] || d.tends[2]; }
    void DeclareNLTends(std::array<bool, 3> &t) const override { t = d.tends; }
    void RegistModes() override
    {
        TRule::RegistModes();
        for (const auto &m : d.modes)
            RegistMode(m.first, m.second);
    }
    QString TitleNoParted() const override { return Parted() ? TRule::TitleNoParted() : QStringLiteral("标题"); }
    QString TitleParted(int part) const override
    {
        return Parted() ? QStringLiteral("部分%1").arg(part) : TRule::TitleParted(part);
    }
    TEBrief CalcEBrief() const override { return Parted() ? TRule::CalcEBrief() : d.brief; }
    void GetNaoHITEMs(TArrayEx<std::pair<THITEM *, EType>> &items) const override
    {
        for (THITEM *i : d.items)
            items.Append({i, EType::Y});
    }

private:
    TestDecl d;
};

// TRule::Create also runs RegistModes, so a bad mode list faults at creation.
std::unique_ptr<TestRule> make(TestDecl d = {}) { return TRule::Create<TestRule>(std::move(d)); }

// A plain rule from the base alone: only what every rule must give.
class BareRule : public TRule {
public:
    // Overrides only what every rule must give, plus an enabled soft level; everything else is the
    // base's.
    explicit BareRule(int parts) : parts(parts) {}
    TRuleClass RuleClass() const override { return TRuleClass{77}; }
    QString ClassName() const override { return QStringLiteral("TRU空"); }
    QString GetHITClass() const override { return {}; }
    int PartCount() const override { return parts; }
    bool DeclareYEnabled() const override { return true; }

private:
    int parts;
};

// Lists each mode as "char:name", in the order Modes() gives.
QStringList modeNames(const TRule &r)
{
    QStringList out;
    for (QChar c : r.Modes())
        out << QString(c) + QLatin1Char(':') + r.Modes_功名().value(c);
    return out;
}

} // namespace

TEST(TRule, NameAndDeclarations)
{
    // With only R enabled, the count is 1 and the unnamed tone is 必须; with both levels it is 尽量.
    auto r = make({.y = false, .r = true});
    EXPECT_EQ(r->Name(), QStringLiteral("教师单日课数上限"));
    EXPECT_FALSE(r->YREnabled()[0]);
    EXPECT_TRUE(r->YREnabled()[1]);
    EXPECT_EQ(r->YREnabledCount(), 1);
    EXPECT_EQ(r->Get未明指语调(), TRUTone::必须);
    EXPECT_EQ(make()->YREnabledCount(), 2);
    EXPECT_EQ(make()->Get未明指语调(), TRUTone::尽量);
    // No tends means no number limit and no modes, so the unnamed mode is null.
    EXPECT_FALSE(r->NL());
    EXPECT_EQ(r->ModeCount(), 0);
    EXPECT_EQ(r->Get未明指模式(), QChar());
}

TEST(TRule, NumberLimitModes)
{
    // One tend gives a single mode ' ' named by its sign, and that is the unnamed mode. Two or
    // more give one mode per sign in the order ≥, =, ≤, with no unnamed mode. NLTends holds one
    // entry per mode.
    const struct {
        std::array<bool, 3> tends;
        QStringList modes;
        bool moded;
        QChar unnamed;
    } cases[] = {
        {{false, false, true}, {QStringLiteral(" :≤")}, false, u' '},
        {{true, false, false}, {QStringLiteral(" :≥")}, false, u' '},
        {{false, true, true}, {QStringLiteral("=:="), QStringLiteral("≤:≤")}, true, QChar()},
        {{true, true, true}, {QStringLiteral("≥:≥"), QStringLiteral("=:="), QStringLiteral("≤:≤")}, true, QChar()},
    };
    for (const auto &c : cases) {
        auto r = make({.tends = c.tends});
        EXPECT_TRUE(r->NL());
        EXPECT_EQ(modeNames(*r), c.modes);
        EXPECT_EQ(r->Moded(), c.moded);
        EXPECT_EQ(r->Get未明指模式(), c.unnamed);
        EXPECT_EQ(r->NLTends().GetLen(), c.modes.size());
    }
}

TEST(TRule, ModeNamesLongestFirst)
{
    auto r = make({.modes = {{u'日', QStringLiteral("日")}, {u'半', QStringLiteral("半天")}, {u'口', QStringLiteral("口")}}});
    // Names are sorted longest first; the two one-character names here come out 口 then 日.
    EXPECT_EQ(r->功名由长短序列(), (QStringList{QStringLiteral("半天"), QStringLiteral("口"), QStringLiteral("日")}));
    EXPECT_EQ(r->功名s_Mode().value(QStringLiteral("半天")), u'半');
    EXPECT_EQ(r->ModeCount(), 3);
    EXPECT_TRUE(r->Moded());
    // A repeated mode character, or a repeated name, faults when the rule is created.
    EXPECT_FAULT(make({.modes = {{u'a', QStringLiteral("x")}, {u'a', QStringLiteral("y")}}}), "TRule.RegistMode");
    EXPECT_FAULT(make({.modes = {{u'a', QStringLiteral("x")}, {u'b', QStringLiteral("x")}}}), "TRule.RegistMode");
}

TEST(TRule, VisibilityByPartIndex)
{
    auto plain = make();
    auto parted = make({.parts = 3});
    // An unparted rule takes only −1. A parted one takes 0 to PartCount−1, so 3 faults for a rule
    // with three parts.
    EXPECT_TRUE(plain->UserVisible(-1));
    EXPECT_FAULT(plain->UserVisible(0), "TRule.UserVisible");
    EXPECT_TRUE(parted->UserVisible(0));
    EXPECT_TRUE(parted->UserVisible(2));
    EXPECT_FAULT(parted->UserVisible(-1), "TRule.UserVisible");
    EXPECT_FAULT(parted->UserVisible(3), "TRule.UserVisible");
    EXPECT_TRUE(plain->UserVisibleNoParted());
    // The no-part form on a parted rule faults.
    EXPECT_FAULT(parted->UserVisibleNoParted(), "TRule.UserVisibleNoParted:PartedRule不可调用本方法");
    EXPECT_FALSE(parted->UserVisibleParted(0));
}

// Calling the unparted operation of a pair on a parted rule, or the reverse.
TEST(TRule, WrongOperationOfAPairIsAFault)
{
    // BareRule implements none of the per-part operations, so each call lands in the base and
    // faults. It faults either because the form does not fit the rule or because a subclass must
    // provide it, and the fault text says which.
    auto plain = TRule::Create<BareRule>(1);
    auto parted = TRule::Create<BareRule>(2);
    TEReport report;
    TArrayEx<std::pair<THITEM *, EType>> items;
    TEQ黄红变化趋势 trend;
    const struct { std::function<void()> call; const char *fault; } cases[] = {
        {[&] { plain->IndexToPart(0); }, "TRule.IndexToPart"},
        {[&] { parted->Strengthin(); }, "TRule.Strengthin"},
        {[&] { plain->StrengthinParted(0); }, "TRule.StrengthinParted"},
        {[&] { parted->TitleNoParted(); }, "TRule.TitleNoParted:PartedRule不可调用本方法"},
        {[&] { parted->TitleParted(0); }, "TRule.TitleParted:PartedRule应实现子类方法"},
        {[&] { plain->TitleParted(0); }, "TRule.TitleParted:noPartedRule不可调用本方法"},
        {[&] { plain->CalcEBrief(); }, "TRule.CalcEBrief:noPartedRule应实现子类方法"},
        {[&] { plain->GetNaoHITEMs(items); }, "TRule.GetNaoHITEMs:noPartedRule应实现子类方法"},
        {[&] { parted->GetNaoHITEMs(items); }, "TRule.GetNaoHITEMs:PartedRule不可调用本方法"},
        {[&] { parted->CalcEBriefParted(0); }, "TRule.CalcEBriefParted:PartedRule应实现子类方法"},
        {[&] { plain->CalcEBriefParted(0); }, "TRule.CalcEBriefParted:noPartedRule不可调用本方法"},
        {[&] { parted->GetNaoHITEMsParted(0, items); }, "TRule.GetNaoHITEMsParted:PartedRule应实现子类方法"},
        {[&] { plain->GetNaoHITEMsParted(0, items); }, "TRule.GetNaoHITEMsParted:noPartedRule不可调用本方法"},
        {[&] { parted->TryGetVITO黄红变化趋势ID(nullptr, trend); },
         "TRule.TryGetVITO黄红变化趋势ID:PartedRule不可调用本方法"},
        {[&] { plain->TryGetVITO黄红变化趋势IDParted(0, nullptr, trend); },
         "TRule.TryGetVITO黄红变化趋势IDParted:noPartedRule不可调用本方法"},
        {[&] { parted->GetEReport(report); }, "TRule.GetEReport:PartedRule不可调用此方法"},
        {[&] { plain->GetEReportParted(0, report); }, "TRule.GetEReportParted:noPartedRule不可调用本方法"},
        {[&] { parted->Enabled(); }, "TRule.Enabled"},
        {[&] { plain->EnabledParted(0); }, "TRule.EnabledParted"},
        {[&] { parted->Strength(); }, "TRule.Strength"},
        {[&] { plain->StrengthParted(0); }, "TRule.StrengthParted"},
        // A level the rule supports has no base value to fall back on.
        {[&] { plain->GetHITO孬值(0, EType::Y); }, "TRule.GetHITO孬值"},
    };
    for (const auto &c : cases)
        EXPECT_FAULT(c.call(), c.fault) << c.fault;
}

TEST(TRule, BaseAnswers)
{
    auto plain = TRule::Create<BareRule>(1);
    auto parted = TRule::Create<BareRule>(3);
    // The base strengthin is 1 per rule or per part, the title is the class name, and the hint is
    // "规则违反:" plus the title.
    EXPECT_EQ(plain->Strengthin(), 1.0f);
    EXPECT_EQ(parted->StrengthinParted(2), 1.0f);
    EXPECT_EQ(plain->TitleNoParted(), QStringLiteral("TRU空"));
    EXPECT_EQ(plain->违规提示(-1), QStringLiteral("规则违反:TRU空"));
    // R is not declared, so its base value is 0; asking for Y faults, as shown above.
    EXPECT_EQ(plain->GetHITO孬值(0, EType::R), 0.0f); // cannot be strict
    EXPECT_EQ(plain->GetVITO错值(nullptr, 0), 0.0f);
    EXPECT_EQ(plain->GetGateUOS(nullptr), QString());
    TEQ黄红变化趋势 trend;
    EXPECT_FALSE(plain->TryGetVITO黄红变化趋势ID(nullptr, trend));
    EXPECT_FALSE(parted->TryGetVITO黄红变化趋势IDParted(1, nullptr, trend));
    // Flexibility defaults hold one true per part: 3 for the parted rule, 1 for the plain one.
    EXPECT_EQ(parted->Get自动灵活Default(), QList<bool>(3, true));
    EXPECT_EQ(plain->Get手动灵活Default(), QList<bool>(1, true));
    EXPECT_FALSE(plain->DD());
    EXPECT_EQ(plain->DeclareFNSEQN(), TEQNotation::enGYR);
    EXPECT_TRUE(plain->DeclareFNSGEmpty());
}

TEST(TRule, SwitchesComeFromTheCurrentTask)
{
    auto plain = make({.cls = 5});
    auto parted = make({.cls = 6, .parts = 2});
    // The task's tables are keyed by rule class, with one entry per part.
    TInstBase task;
    task.FRUEnableds.insert(TRuleClass{5}, {true});
    task.FRUScalings.insert(TRuleClass{5}, {0.5f});
    task.FRU自动灵活s.insert(TRuleClass{5}, {false});
    task.FRU手动灵活s.insert(TRuleClass{5}, {true});
    task.FRUEnableds.insert(TRuleClass{6}, {true, false});
    task.FRUScalings.insert(TRuleClass{6}, {2.0f, 4.0f});
    task.FRU自动灵活s.insert(TRuleClass{6}, {true, false});
    task.FRU手动灵活s.insert(TRuleClass{6}, {false, true});

    // Without a current task, the read faults.
    EXPECT_FAULT(plain->Enabled(), "TRule.Enabled"); // no current task
    {
        ScopedCurrentTask current(&task);
        EXPECT_TRUE(plain->Enabled());
        // Strength is Strengthin times the task's scaling: 10 × 0.5 = 5. For the parted rule, part
        // p has p+1, so 1 × 2 = 2 and 2 × 4 = 8.
        EXPECT_EQ(plain->Strength(), 5.0f); // built-in 10 x 0.5
        EXPECT_FALSE(plain->自动灵活(0));
        EXPECT_FALSE(plain->自动灵活(7)); // no parts: item 0 whatever the index
        EXPECT_TRUE(plain->手动灵活(0));
        EXPECT_TRUE(parted->EnabledParted(0));
        EXPECT_FALSE(parted->EnabledParted(1));
        EXPECT_EQ(parted->StrengthParted(0), 2.0f);
        EXPECT_EQ(parted->StrengthParted(1), 8.0f);
        EXPECT_FALSE(parted->自动灵活(1));
        EXPECT_FALSE(parted->手动灵活(0));
        // An index past the part list faults, and so does a class missing from the tables.
        EXPECT_FAULT(parted->EnabledParted(2), "TRule.EnabledParted");
        auto unknown = make({.cls = 9});
        EXPECT_FAULT(unknown->Enabled(), "TRule.Enabled");
        EXPECT_FAULT(unknown->手动灵活(0), "TRule.手动灵活");
    }
    // Leaving the scope restores the empty current task.
    EXPECT_EQ(currentTask(), nullptr);
}

TEST(TRule, ReportTakesItemsOnlyOnAViolation)
{
    TEReport report;
    // A verdict of OK leaves the report's items as found. A violation brings in the rule's items,
    // here both, in order, into an empty report.
    report.NaoHITEMs.Append({itemB, EType::R});
    make({.brief = TEBrief::eqbOK, .items = {itemA}})->GetEReport(report);
    EXPECT_EQ(report.Brief, TEBrief::eqbOK);
    ASSERT_EQ(report.NaoHITEMs.GetLen(), 1); // untouched
    EXPECT_EQ(report.NaoHITEMs[0].first, itemB);

    TEReport bad;
    make({.brief = TEBrief::eqbOnly矬, .items = {itemA, itemB}})->GetEReport(bad);
    EXPECT_EQ(bad.Brief, TEBrief::eqbOnly矬);
    ASSERT_EQ(bad.NaoHITEMs.GetLen(), 2);
    EXPECT_EQ(bad.NaoHITEMs[1].first, itemB);
}

TEST(TRule, HintTextsJoinedByCrLf)
{
    auto plain = make();
    auto parted = make({.cls = 2, .parts = 2});
    // Each pair is a rule and a part index, −1 for unparted. The hints join with CR LF, and an
    // empty list gives an empty string.
    EXPECT_EQ(TRule::GetTextOf违规提示({}), QString());
    EXPECT_EQ(TRule::GetTextOf违规提示({{plain.get(), -1}, {parted.get(), 1}}),
              QStringLiteral("规则违反:标题\r\n规则违反:部分1"));
}

TEST(TRuleManager, RegistrationOrderAndLookup)
{
    // GetItem keeps registration order, while Find looks up by class and returns null for an
    // unknown class. Indices out of range fault.
    TRuleManager m;
    EXPECT_EQ(m.Count(), 0);
    m.AddRule(make({.cls = 3, .className = QStringLiteral("TRU甲")}));
    m.AddRule(make({.cls = 1, .className = QStringLiteral("TRU乙")}));
    ASSERT_EQ(m.Count(), 2);
    EXPECT_EQ(m.GetItem(0).Name(), QStringLiteral("甲"));
    EXPECT_EQ(m.GetItem(1).Name(), QStringLiteral("乙"));
    EXPECT_EQ(m.Find(TRuleClass{1}), &m.GetItem(1));
    EXPECT_EQ(m.Dict().size(), 2);
    EXPECT_EQ(m.Find(TRuleClass{2}), nullptr);
    EXPECT_FAULT(m.GetItem(2), "TRuleManager.GetItem");
    EXPECT_FAULT(m.GetItem(-1), "TRuleManager.GetItem");

    // A second rule of a class is refused; the first stays registered.
    TRule *first = m.Find(TRuleClass{3});
    EXPECT_FAULT(m.AddRule(make({.cls = 3, .className = QStringLiteral("TRU丙")})), "TRuleManager.AddRule");
    EXPECT_EQ(m.Count(), 2);
    EXPECT_EQ(m.Find(TRuleClass{3}), first);
}

TEST(TRuleManager, ScopedRegistryIsRestored)
{
    TRuleManager *process = &ruleManager();
    TRuleManager local;
    {
        // ScopedRuleManager makes ruleManager() return the local registry and restores the process
        // registry on exit.
        ScopedRuleManager scope(&local);
        EXPECT_EQ(&ruleManager(), &local);
    }
    EXPECT_EQ(&ruleManager(), process);
}
