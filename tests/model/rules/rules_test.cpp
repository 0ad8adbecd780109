/*
 * Checks the rule registry against kExpected, a table of the forty rules typed apart from the rule
 * table. The checks cover order, class names, levels, modes, number limits, parts, hint texts,
 * task-file keys, strengths under a task's scalings, and how gate short texts read back. Tests
 * reach a rule by its 1-based number through nth, and kExpected[number - 1] holds that rule's row.
 * The test that reads switches installs a TInstBase as the current task for its scope, so the
 * rules read their switches and scalings from it.
 */
#include "core/rule_gate.h"
#include "model/rules/rules.h"

#include "../../core/expect_fault.h"
#include "rule_switch_keys.h"

#include <gtest/gtest.h>

using namespace pk;

namespace {

// How a rule's gate short text is written. GYR rules use level letters and an empty text for
// green. Marks rules use marks: green is "√", and a Y gate of rule 2 writes "○". Refused rules
// fault both when an R gate is written and when an empty text is parsed.
enum Notation { GYR, Marks, Refused };

// The forty rules as the scheduling rules are documented to users and in the
// task files, typed independently of the rule table.
struct Expected {
    // Compared with ClassName(), and used to build the fault tags of the Refused rules.
    const char *className;
    const char *title; // nullptr: parted
    // The levels the rule allows, from "Y" and "R". A rule allowing "R" alone has 必须 as its
    // unnamed tone; every other rule has 尽量.
    const char *levels;
    const char *modes; // "c:name" joined by "|"
    // Compared with Strengthin() only when title is set; the parted rows hold 0 here.
    float strength;    // unparted
    bool shown;        // unparted
    char16_t unnamed;  // the mode of a setting naming none
    // Chooses which branch of GateTextsOfEveryRule checks the rule.
    Notation notation;
    // nullptr only on the two Refused rows, which the gate test leaves before it reads this field.
    const char *sample;   // an enabled short text, written back unchanged
    const char *nlPrefix; // number-limit rules: the text before the number
    // Whether the number may be written as "n" after nlPrefix, which sets NAuto. Rules with a
    // prefix but without this flag refuse "n".
    bool nlAuto;
};

// Row i is rule number i + 1, in registry order. The mode strings use the format of modesOf. For
// example, a rule whose only mode is the space character with the name "≤" reads " :≤", and rule
// 27, which has no modes, reads "".
const Expected kExpected[] = {
    {"TRU科目单时班数上限", "科目同一时间上课班数上限", "YR", " :≤", 1, true, u' ', GYR, "Y4", "Y", false},
    {"TRU科目指定日节不排", "科目指定时间不排课", "YR", " :不排", 50, true, u' ', Marks, "○", nullptr, false},
    {"TRU班级指定时间不排节连", "指定时间不排节连", "YR", " :不排", 1, true, u' ', Marks, "×", nullptr, false},
    {"TRU课素时区分布", nullptr, "YR", "≥:≥|=:=|≤:≤", 0, false, u'=', GYR, "Y≤4", "Y≤", true},
    {"TRU班级指定时间节连分布", "班级指定时间节连分布", "YR", "≥:≥|=:=|≤:≤", 1, true, u'=', GYR, "R=2", "R=", true},
    {"TRU课素不得非法连堂", "禁止非法连课", "R", " :不非法连堂", 1, true, u' ', GYR, "R", nullptr, false},
    {"TRU课素周期影响均衡", "一周之内同一科目均衡安排", "Y", " :均衡", 999999, false, u' ', GYR, "Y", nullptr, false},
    {"TRU课素一天半天不多堂", "一天半天同科不排多次", "YR", "口:不排同半天|日:不排同一天", 1, true, u'口', GYR, "Y日", nullptr, false},
    {"TRU班级指定周日节预排", "班级指定时间预排", "R", " :预排", 5555, true, u' ', Refused, nullptr, nullptr, false},
    {"TRU班级指定日节不排", "班级指定时间不排课", "YR", " :不排", 9999, true, u' ', Marks, "○", nullptr, false},
    {"TRU班级非法空课尽量少", "课时充分安排,避免空课", "Y", " :不空课", 1, false, u' ', GYR, "Y", nullptr, false},
    {"TRU班级课性周期影响均衡", nullptr, "Y", " :均衡", 0, false, u' ', GYR, "Y", nullptr, false},
    {"TRU班级课负周期影响均衡", "学生各天学习负荷均衡", "Y", " :均衡", 1, false, u' ', GYR, "Y", nullptr, false},
    {"TRU班级前后节互斥科目对", "特定科目前后节次互斥", "Y", " :之前不排", 1, true, u' ', Marks, "○", nullptr, false},
    {"TRU班级科目前后节次不相邻", "互斥科目不排前一节", "YR", " :不排前一节", 1, true, u' ', Marks, "×", nullptr, false},
    {"TRU班级科目一天半天不相容", "互斥科目不排同一天同半天", "YR", "口:不排同半天|日:不排同一天", 1, true, u'口', GYR, "R口", nullptr, false},
    {"TRU教师指定周日节预排", "教师指定时间预排", "R", " :预排", 5555, true, u' ', Refused, nullptr, nullptr, false},
    {"TRU教师指定日节不排", "教师指定时间不排课", "YR", " :不排", 10, true, u' ', Marks, "×", nullptr, false},
    {"TRU教师指定时间课数分布", "教师指定时间课时分布要求", "YR", "≥:≥|=:=|≤:≤", 1, true, u'=', GYR, "Y≥12.25", "Y≥", true},
    {"TRU教师同嫌课量上限", "教师同嫌节次课时安排上限", "YR", " :≤", 1, true, u' ', GYR, "R3", "R", false},
    {"TRU教师单时课数禁超一", "教师同一时间不得多处上课", "R", " :不同时多处上课", 10, true, u' ', GYR, "R", nullptr, false},
    {"TRU教师单趟课数上限", "教师一次连续上课上限", "YR", " :≤", 1, true, u' ', GYR, "Y3", "Y", false},
    {"TRU教师区间不多趟", "教师一天之内课时连续", "YR", " :连续", 1, true, u' ', GYR, "Y", nullptr, false},
    {"TRU教师单口课数上限", "教师半天上课节数上限", "YR", " :≤", 1, true, u' ', GYR, "Y3", "Y", false},
    {"TRU教师单日课数上限", "教师一天上课节数上限", "YR", " :≤", 1, true, u' ', GYR, "R5", "R", false},
    {"TRU教师正课进度对齐", "教师各班教学进度一致", "R", " :≤", 1, true, u' ', GYR, "R1", "R", true},
    {"TRU教师同组正课一天不多头", "教师教案平齐", "R", "", 1, true, 0, GYR, "R", nullptr, false},
    {"TRU教师有课口数多少", "教师一周有课半天数要求", "YR", "≥:≥|=:=|≤:≤", 1, true, u'=', GYR, "Y=6", "Y=", true},
    {"TRU教师有课日数多少", "教师一周上课天数要求", "YR", "≥:≥|=:=|≤:≤", 1, true, u'=', GYR, "R≤4", "R≤", true},
    {"TRU教师有课日课数尽量均衡", "教师各天课数均衡", "YR", " :均衡", 1, true, u' ', GYR, "Y", nullptr, false},
    {"TRU教师一天不多口", "教师同一天内避免上下半天都有课", "YR", " :不要都排", 1, true, u' ', GYR, "R", nullptr, false},
    {"TRU教师饭从容", nullptr, "YR", " :不要都排", 0, true, u' ', GYR, "Y", nullptr, false},
    {"TRU教师一天不多强备课组", "主科教师同一天内避免跨科跨级", "YR", " :不排同一天", 1, true, u' ', GYR, "Y", nullptr, false},
    {"TRU教师一天半天不多校", "教师同一天或半天内避免跨校区", "YR", "口:不排同半天|日:不排同一天", 1, true, u'口', GYR, "Y口", nullptr, false},
    {"TRU教师一天之内课时跨度上限", "教师一天之内课时跨度上限", "YR", " :≤", 1, true, u' ', GYR, "Y6", "Y", false},
    {"TRU教师周末周首不都有课", "教师周末周首不都有课", "YR", " :不要都排", 1, true, u' ', GYR, "R", nullptr, false},
    {"TRU教师主科所教各班连上", "各班连上", "R", "Ⅰ:连上|Ⅱ:连上+", 1, false, u'Ⅰ', GYR, "RⅡ", nullptr, false},
    {"TRU资源指定日节不排", "场地指定时间不排课", "YR", " :不排", 10, true, u' ', Marks, "○", nullptr, false},
    {"TRU资源单时用量不超限", "场地同一时间占用上限", "YR", " :≤", 1, true, u' ', GYR, "R40", "R", false},
    {"TRU教师指定日节互斥", "互斥教师避免同时上课", "YR", " :互斥", 1, true, u' ', Marks, "×", nullptr, false},
};
// Ties the table's length to RuleCount, so a rule added or removed fails the build instead of
// indexing past the table.
static_assert(std::size(kExpected) == RuleCount);

// The literals are UTF-8, and they are compared with QString values only after converting them.
QString u8(const char *s) { return QString::fromUtf8(s); }

// Renders each mode character with its name from Modes_功名, in Modes() order, as "c:name" joined by
// "|". A character with no name gets an empty name, and a rule with no modes gives an empty
// string.
QString modesOf(const TRule &r)
{
    QStringList out;
    for (QChar c : r.Modes())
        out << QString(c) + QLatin1Char(':') + r.Modes_功名().value(c);
    return out.join(QLatin1Char('|'));
}

class Rules : public ::testing::Test {
protected:
    // Rule numbers are 1-based, and GetItem is 0-based.
    static const TRule &nth(int number) { return ruleManager().GetItem(number - 1); }
};

} // namespace

TEST_F(Rules, RegistryHoldsTheFortyInOrder)
{
    ASSERT_EQ(ruleManager().Count(), RuleCount);
    for (int i = 0; i < RuleCount; ++i) {
        const TRule &r = ruleManager().GetItem(i);
        EXPECT_EQ(r.ClassName(), u8(kExpected[i].className)) << i + 1;
        // The rule class equals the position plus one, so Find on a rule's own class must return
        // that same object.
        EXPECT_EQ(r.RuleClass(), TRuleClass{i + 1});
        EXPECT_EQ(ruleManager().Find(r.RuleClass()), &r);
    }
    // rule<T>() must return the registered instance itself, not a separate object. Positions 1, 25
    // and 40 are checked.
    EXPECT_EQ(&rule<TRU科目单时班数上限>(), &nth(1));
    EXPECT_EQ(&rule<TRU教师单日课数上限>(), &nth(25));
    EXPECT_EQ(&rule<TRU教师指定日节互斥>(), &nth(40));
    // Name() is the class name without its leading "TRU". The task-file keys are built from it.
    EXPECT_EQ(rule<TRU教师单日课数上限>().Name(), QStringLiteral("教师单日课数上限"));
    InitRules(); // a second call changes nothing
    EXPECT_EQ(ruleManager().Count(), RuleCount);
}

// The levels, modes and number-limit flags are checked for every rule. Titles, strengths and
// visibility are checked here only for unparted rules.
TEST_F(Rules, DeclarationsOfEachRule)
{
    for (int i = 0; i < RuleCount; ++i) {
        const Expected &e = kExpected[i];
        const TRule &r = nth(i + 1);
        SCOPED_TRACE(e.className);
        const QString levels = u8(e.levels);
        EXPECT_EQ(r.YREnabled()[0], levels.contains(u'Y'));
        EXPECT_EQ(r.YREnabled()[1], levels.contains(u'R'));
        // For example, rule 6 ("R") expects 必须, while rule 7 ("Y") and rule 1 ("YR") expect 尽量.
        EXPECT_EQ(r.Get未明指语调(), levels == QStringLiteral("R") ? TRUTone::必须 : TRUTone::尽量);
        EXPECT_EQ(modesOf(r), u8(e.modes));
        EXPECT_EQ(r.Get未明指模式(), QChar(e.unnamed));
        EXPECT_EQ(r.NL(), e.nlPrefix != nullptr);
        EXPECT_EQ(r.NLAutoSupported(), e.nlAuto);
        // No rule in the registry sets DD.
        EXPECT_FALSE(r.DD());
        // The flexibility defaults hold one entry per part for a parted rule, and a single entry
        // otherwise.
        if (e.title) {
            EXPECT_FALSE(r.Parted());
            EXPECT_EQ(r.TitleNoParted(), u8(e.title));
            EXPECT_EQ(r.Strengthin(), e.strength);
            EXPECT_EQ(r.UserVisible(-1), e.shown);
            EXPECT_EQ(r.Get自动灵活Default(), QList<bool>(1, true));
            EXPECT_EQ(r.Get手动灵活Default(), QList<bool>(1, true));
        } else {
            EXPECT_TRUE(r.Parted());
            EXPECT_EQ(r.Get自动灵活Default(), QList<bool>(r.PartCount(), true));
            EXPECT_EQ(r.Get手动灵活Default(), QList<bool>(r.PartCount(), true));
        }
    }
}

TEST_F(Rules, NumberLimits)
{
    // Lists the rules that have a number limit, split by their 单双 flag.
    const struct { int number; bool 单双; } cases[] = {
        {1, false}, {22, false}, {24, false}, {25, false}, {35, false}, {39, false},
        {20, true}, {26, true}, {4, true}, {5, true}, {19, true}, {28, true}, {29, true},
    };
    int withLimit = 0;
    for (int n = 1; n <= RuleCount; ++n)
        withLimit += nth(n).NL();
    // The count over the whole registry must equal the number of cases, so the list names every
    // number-limited rule: 1, 4, 5, 19, 20, 22, 24, 25, 26, 28, 29, 35 and 39.
    EXPECT_EQ(withLimit, int(std::size(cases)));
    for (const auto &c : cases) {
        const TRule &r = nth(c.number);
        EXPECT_TRUE(r.NL()) << c.number;
        EXPECT_EQ(r.NL单双周乘除2(), c.单双) << c.number;
        // Among these rules, the ones with three tendencies are exactly the moded ones: 4, 5, 19,
        // 28 and 29. Each of the others has the single tendency 至多.
        const bool three = r.NLTends().GetLen() == 3;
        EXPECT_EQ(r.Moded(), three) << c.number;
        if (!three) {
            ASSERT_EQ(r.NLTends().GetLen(), 1);
            EXPECT_EQ(r.NLTends()[0], TRNLTend::至多);
        }
    }
}

// The three parted rules, 4, 12 and 32, have 3, 4 and 2 parts. Their titles, strengths and
// visibility are read per part.
TEST_F(Rules, PartedRules)
{
    const struct {
        int number;
        QStringList parts, titles;
        QList<float> strengths;
        QList<bool> shown;
    } cases[] = {
        {4, {"好节次自动", "最好节次自动", "自定义"}, {"好节次课时分配", "最好节次课时分配", "班级指定时间课时分布要求"},
         {200, 1000, 100}, {false, false, true}},
        {12, {"文", "理", "体", "趣"}, {"文科各天均衡兼排", "理科各天均衡兼排", "体育活动类课各天均衡兼排", "趣味类课各天均衡兼排"},
         {1, 1, 1, 1}, {false, false, false, false}},
        {32, {"午间", "晚间"}, {"教师上午末节下午首节不要都排", "教师下午末节晚上首节不要都排"}, {1, 0.5}, {true, true}},
    };
    for (const auto &c : cases) {
        const TRule &r = nth(c.number);
        // Stops the rule here if its part count is wrong, so the loop below never indexes past the
        // expected lists.
        ASSERT_EQ(r.PartCount(), c.parts.size()) << c.number;
        for (int p = 0; p < r.PartCount(); ++p) {
            EXPECT_EQ(r.IndexToPart(p), c.parts[p]);
            EXPECT_EQ(r.TitleParted(p), c.titles[p]);
            EXPECT_EQ(r.StrengthinParted(p), c.strengths[p]);
            EXPECT_EQ(r.UserVisible(p), c.shown[p]);
        }
        EXPECT_FAULT(r.UserVisible(-1), "TRule.UserVisible");
        EXPECT_FAULT(r.TitleNoParted(), "TRule.TitleNoParted:PartedRule不可调用本方法");
    }
    const TRule &meal = rule<TRU教师饭从容>();
    // Rule 32 names parts 2 and 3 even though it has only two parts. Asking for a title or
    // strength at those indexes faults with the class name in the tag.
    EXPECT_EQ(meal.IndexToPart(2), QStringLiteral("大间"));
    EXPECT_EQ(meal.IndexToPart(3), QStringLiteral("无间"));
    EXPECT_EQ(meal.IndexToPart(4), QString());
    EXPECT_FAULT(meal.TitleParted(2), "TRU教师饭从容.TitleParted");
    EXPECT_FAULT(meal.StrengthinParted(2), "TRU教师饭从容.StrengthinParted");
    // Past its parts, rule 4 gives an empty string. Rule 12 instead gives a one-character string
    // holding a null QChar, which is not empty.
    EXPECT_EQ(nth(4).IndexToPart(3), QString());
    EXPECT_EQ(nth(12).IndexToPart(4), QString(QChar()));
}

TEST_F(Rules, ItemClassesAndRefusals)
{
    EXPECT_EQ(nth(1).GetHITClass(), QStringLiteral("THITCourseWDHour"));
    EXPECT_EQ(nth(40).HITClass(), QStringLiteral("THITTmx互斥WDHour"));
    // Rule 4 has no item class and gives an empty string. Rule 16 faults instead of returning one.
    EXPECT_EQ(nth(4).GetHITClass(), QString()); // none
    EXPECT_FAULT(nth(16).GetHITClass(), "TRU班级科目一天半天不相容.GetHITClass");
    // The two preset rules, 9 and 17, refuse both declarations. The fault tag is the class name
    // followed by the method name.
    EXPECT_FAULT(nth(9).DeclareFNSEQN(), "TRU班级指定周日节预排.DeclareFNSEQN");
    EXPECT_FAULT(nth(9).DeclareFNSGEmpty(), "TRU班级指定周日节预排.DeclareFNSGEmpty");
    EXPECT_FAULT(nth(17).DeclareFNSEQN(), "TRU教师指定周日节预排.DeclareFNSEQN");
    EXPECT_FAULT(nth(17).DeclareFNSGEmpty(), "TRU教师指定周日节预排.DeclareFNSGEmpty");
}

TEST_F(Rules, HintTexts)
{
    // Some hints are fixed texts, and rule 31's hint is empty. The rest are "规则违反:" followed by
    // the title; for a parted rule the title is that of the given part, for example rule 32's part
    // 1.
    const struct { int number; int part; const char *text; } cases[] = {
        {2, -1, "科目指定时间不排违反"},
        {21, -1, "教师同一时间不能多处上课"},
        {31, -1, ""},
        {39, -1, "场地占用超出上限"},
        {1, -1, "规则违反:科目同一时间上课班数上限"},
        {37, -1, "规则违反:各班连上"},
        {32, 1, "规则违反:教师下午末节晚上首节不要都排"},
        {4, 2, "规则违反:班级指定时间课时分布要求"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(nth(c.number).违规提示(c.part), u8(c.text)) << c.number;
    // Rule 21's hint differs from its title.
    EXPECT_EQ(nth(21).TitleNoParted(), QStringLiteral("教师同一时间不得多处上课"));
    // The hints of the listed rules are joined with "\r\n", in list order.
    EXPECT_EQ(TRule::GetTextOf违规提示({{&nth(2), -1}, {&nth(3), -1}}),
              QStringLiteral("科目指定时间不排违反\r\n指定时间不排节连违反"));
}

// The keys under which a task file stores the rule switches.
TEST_F(Rules, TaskJsonKeys)
{
    const QStringList expected = pktest::ruleSwitchKeys();
    QStringList keys;
    for (int i = 0; i < ruleManager().Count(); ++i) {
        const TRule &r = ruleManager().GetItem(i);
        // An unparted rule gives "RU" + Name. A parted rule gives one key per part, as "RU" + Name
        // + "_" + part. That makes 37 unparted keys plus 3 + 4 + 2 parted ones, 46 in all, in
        // registry order.
        if (!r.Parted())
            keys << QStringLiteral("RU") + r.Name();
        else
            for (int p = 0; p < r.PartCount(); ++p)
                keys << QStringLiteral("RU") + r.Name() + u'_' + r.IndexToPart(p);
    }
    EXPECT_EQ(keys.size(), 46);
    EXPECT_EQ(keys, expected);
}

TEST_F(Rules, SwitchesOfATaskStandIn)
{
    // The switches and scalings are keyed by rule class, with one entry per part. Rule 7 gets a
    // scaling but no entry in FRUEnableds.
    TInstBase task;
    task.FRUEnableds.insert(TRU教师饭从容::Class, {true, false});
    task.FRUScalings.insert(TRU教师饭从容::Class, {1.0f, 4.0f});
    task.FRUScalings.insert(TRU课素周期影响均衡::Class, {0.5f});
    // Makes task the current task until the end of the scope. The rules read their per-task values
    // through it.
    ScopedCurrentTask current(&task);
    EXPECT_TRUE(rule<TRU教师饭从容>().EnabledParted(0));
    EXPECT_FALSE(rule<TRU教师饭从容>().EnabledParted(1));
    EXPECT_EQ(rule<TRU教师饭从容>().StrengthParted(1), 2.0f); // 0.5 built in x 4
    // Rule 7 has a built-in strength of 999999, and 999999 × 0.5 = 499999.5.
    EXPECT_EQ(rule<TRU课素周期影响均衡>().Strength(), 499999.5f);
    // With no entry in FRUEnableds for this rule, Enabled faults rather than returning a default.
    EXPECT_FAULT(rule<TRU课素周期影响均衡>().Enabled(), "TRule.Enabled");
}

// Short texts of every rule: the automatic gate, green, a sample setting, and
// what each rule refuses.
TEST_F(Rules, GateTextsOfEveryRule)
{
    for (int i = 0; i < RuleCount; ++i) {
        const Expected &e = kExpected[i];
        const TRule &r = nth(i + 1);
        SCOPED_TRACE(e.className);
        // "~" is the automatic gate: parsing it sets zidong, and writing it gives "~" again.
        TRuleGate g = TRuleGate::CreateGreen();
        g.FNSParse(r, QStringLiteral("~"));
        EXPECT_TRUE(g.zidong);
        EXPECT_EQ(g.ToFNS(r), QStringLiteral("~"));

        // The rest of the loop needs a sample, and Refused rows have none, so it is skipped.
        if (e.notation == Refused) {
            EXPECT_FAULT(TRuleGate::Create(EType::R, u' ').ToFNS(r), (QString::fromUtf8(e.className) + ".DeclareFNSEQN").toUtf8());
            EXPECT_FAULT(g.FNSParse(r, QString()), (QString::fromUtf8(e.className) + ".DeclareFNSGEmpty").toUtf8());
            continue;
        }

        // Green is "√" for Marks rules and the empty text otherwise. So an empty text is refused
        // on Marks rules, and a literal "G" is refused on the others.
        const QString green = e.notation == Marks ? QStringLiteral("√") : QString();
        EXPECT_EQ(TRuleGate::CreateGreen().ToFNS(r), green);
        g.FNSParse(r, green);
        EXPECT_EQ(g.Level, EType::G);
        if (e.notation == Marks) {
            EXPECT_FAULT(g.FNSParse(r, QString()), "TRuleGate.FNSParse.iPickupLevel");
        } else {
            EXPECT_FAULT(g.FNSParse(r, QStringLiteral("G")), "TRuleGate.FNSParse.iPickupLevel");
        }

        const QString sample = u8(e.sample);
        TRuleGate s = TRuleGate::CreateGreen();
        // Gives the gate the rule's unnamed mode first, so a sample that names no mode still
        // writes back unchanged.
        s.Mode = r.Get未明指模式();
        s.FNSParse(r, sample);
        EXPECT_TRUE(s.Enabled());
        EXPECT_EQ(s.ToFNS(r), sample);
        // Any trailing character after a valid text is refused.
        EXPECT_FAULT(s.FNSParse(r, sample + u'x'), "TRuleGate.FNSParse");

        // Every level, the unset one included, reads back as it was written.
        for (EType level : {EType::G, EType::Y, EType::R, EType::eNull}) {
            // The last mode, or a null QChar for rule 27, which has no modes.
            const QChar mode = r.ModeCount() ? r.Modes()[r.ModeCount() - 1] : QChar();
            TRuleGate w = TRuleGate::Create(level, mode);
            w.NWant = 3;
            const QString text = w.ToFNS(r);
            TRuleGate back = TRuleGate::CreateGreen();
            // Unmoded texts do not carry the mode, so the reader is given it beforehand. For the
            // same reason, NWant is preset to 3 for rules without a number limit, whose texts
            // carry no number; number-limited rules start at 0 and must read the 3 back.
            if (!r.Moded())
                back.Mode = mode;
            back.NWant = r.NL() ? 0 : 3;
            back.FNSParse(r, text);
            EXPECT_TRUE(back == w) << int(level) << ' ' << text.toStdString();
        }

        if (e.nlPrefix) {
            const QString prefix = u8(e.nlPrefix);
            // A number with a leading zero ("05"), a malformed number ("1..2") and a missing
            // number are all refused with the same tag.
            EXPECT_FAULT(s.FNSParse(r, prefix + QStringLiteral("05")), "TRuleGate.FNSParse.iPickupNWA");
            EXPECT_FAULT(s.FNSParse(r, prefix + QStringLiteral("1..2")), "TRuleGate.FNSParse.iPickupNWA");
            EXPECT_FAULT(s.FNSParse(r, prefix), "TRuleGate.FNSParse.iPickupNWA");
            if (e.nlAuto) {
                s.FNSParse(r, prefix + u'n');
                EXPECT_TRUE(s.NAuto);
                EXPECT_EQ(s.ToFNS(r), prefix + u'n');
            } else {
                EXPECT_FAULT(s.FNSParse(r, prefix + u'n'), "TRuleGate.FNSParse.iPickupNWA");
            }
        }
        if (r.Moded()) {
            // For a moded rule, the level without its mode is refused. For example, "Y" is what
            // remains of rule 4's sample "Y≤4".
            EXPECT_FAULT(s.FNSParse(r, sample.left(1)), "TRuleGate.FNSParse.iPickupMode");
        }
    }

    const TRule &three = rule<TRU课素时区分布>();
    TRuleGate soft;
    // ToUOS drops the Y letter ("Y≤4" gives "≤4"). For this R gate with an automatic number, ToFNS
    // gives "R=n" while ToUOS gives "!适当".
    soft.SetYRNWant(EType::Y, u'≤', 4);
    EXPECT_EQ(soft.ToFNS(three), QStringLiteral("Y≤4"));
    EXPECT_EQ(soft.ToUOS(three), QStringLiteral("≤4"));
    TRuleGate strictAuto;
    strictAuto.SetYRNAuto(EType::R, u'=');
    EXPECT_EQ(strictAuto.ToFNS(three), QStringLiteral("R=n"));
    EXPECT_EQ(strictAuto.ToUOS(three), QStringLiteral("!适当"));
    EXPECT_EQ(TRuleGate::Create(EType::Y, u' ').ToFNS(rule<TRU科目指定日节不排>()), QStringLiteral("○"));
    // An R gate of a moded rule shows "!" followed by the mode's name, with no number for this
    // rule.
    EXPECT_EQ(TRuleGate::Create(EType::R, u'日').ToUOS(rule<TRU课素一天半天不多堂>()), QStringLiteral("!不排同一天"));
}
