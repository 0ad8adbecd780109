/*
 * Tests a task made with TInst's default constructor: its defaults, the operations on its rule
 * switches, its caption under different sign-in states, and its course-name book. A new task has
 * no rule switches until SetNewTaskRuleSwitches fills them from the registry. The switch
 * operations take a rule and a part index. The caption depends on both the account's storage place
 * and the task's own place.
 */
#include "core/fault.h"
#include "core/rule.h"
#include "core/course_books.h"
#include "task_fixture.h"

using namespace pk;
using namespace pktest;

namespace {

class TaskSettings : public TaskTest {};

} // namespace

TEST_F(TaskSettings, NewTaskDefaults)
{
    // This is the basic constructor, so the defaults below come from the constructor alone and not
    // from a read object.
    auto *inst = new TInst;
    EXPECT_EQ(inst->FSchoolKind, TSchoolKind::学前);
    EXPECT_EQ(inst->F常规节连模式, T常规节连模式::jlnm11);
    EXPECT_EQ(runLengths(inst->FLLLEnabled), QStringLiteral("111,111,111,111"));
    // The early kind is the only one whose lessons count toward the class load but not toward the
    // teacher's.
    const struct {
        QType q;
        float rate;
        bool ban;
        bool teacher;
    } qec[] = {{QType::正, 1.0f, true, true},
               {QType::补, 1.0f, true, true},
               {QType::早, 0.5f, true, false},
               {QType::晚, 0.5f, true, true}};
    for (const auto &c : qec) {
        const TQECSetting &s = inst->FQECSetting[c.q];
        EXPECT_FLOAT_EQ(s.折算率, c.rate);
        EXPECT_EQ(s.Enabled_班级课量当作, c.ban);
        EXPECT_EQ(s.Enabled_教师课量当作, c.teacher);
    }
    // The rule switch maps stay empty until SetNewTaskRuleSwitches runs.
    EXPECT_TRUE(inst->FRUEnableds.isEmpty());
    EXPECT_TRUE(inst->FRUScalings.isEmpty());
    inst->SetNewTaskRuleSwitches();
    const TRuleManager &rules = ruleManager();
    for (int i = 0; i < rules.Count(); ++i) {
        const TRule &r = rules.GetItem(i);
        const bool on = r.Name() != QStringLiteral("教师同组正课一天不多头");
        // Each rule gets one entry per part, all on except the named rule, with every Scaling at
        // 1.0.
        EXPECT_EQ(inst->FRUEnableds.value(r.RuleClass()), QList<bool>(r.PartCount(), on)) << r.Name().toStdString();
        EXPECT_EQ(inst->FRUScalings.value(r.RuleClass()), QList<float>(r.PartCount(), 1.0f));
    }
    delete inst;
}

TEST_F(TaskSettings, RuleSwitchOperations)
{
    auto *inst = new TInst;
    inst->SetNewTaskRuleSwitches();
    const TRule &plain = ruleNamed(QStringLiteral("教师单日课数上限"));
    const TRule &parted = ruleNamed(QStringLiteral("教师饭从容"));
    const TRuleClass c = plain.RuleClass();

    // Starting from 1.0, two raises and one lower end at 2.0, and a reset returns the value to
    // 1.0.
    inst->MNT_RUScalingCustom提升(plain, 0);
    inst->MNT_RUScalingCustom提升(plain, 0);
    inst->MNT_RUScalingCustom降低(plain, 0);
    EXPECT_EQ(inst->FRUScalings[c][0], 2.0f);
    inst->MNT_RUScalingCustom重置(plain, 0);
    EXPECT_EQ(inst->FRUScalings[c][0], 1.0f);
    inst->MNT_RUScalingCustom设置(plain, 0, 0.75f);
    EXPECT_EQ(inst->FRUScalings[c][0], 0.75f);
    // Setting the value it already has leaves the whole scaling map equal to the copy taken
    // before.
    const auto before = inst->FRUScalings;
    inst->MNT_RUScalingCustom设置(plain, 0, 0.75f);
    EXPECT_EQ(inst->FRUScalings, before);

    // A rule without parts ignores the part index.
    inst->MNT_RUDisable(plain, 5);
    EXPECT_FALSE(inst->FRUEnableds[c][0]);
    inst->MNT_RUDisable(plain, 0);
    EXPECT_FALSE(inst->FRUEnableds[c][0]);
    inst->MNT_RUEnable(plain, 0);
    EXPECT_TRUE(inst->FRUEnableds[c][0]);

    // Only part 1 changes, and part 0 of the parted rule stays enabled.
    inst->MNT_RUDisable(parted, 1);
    EXPECT_EQ(inst->FRUEnableds[parted.RuleClass()], (QList<bool>{true, false}));
    inst->MNT_RU自动灵活Disable(parted, 0);
    inst->MNT_RU手动灵活Disable(parted, 1);
    EXPECT_EQ(inst->FRU自动灵活s[parted.RuleClass()], (QList<bool>{false, true}));
    EXPECT_EQ(inst->FRU手动灵活s[parted.RuleClass()], (QList<bool>{true, false}));
    inst->MNT_RU自动灵活Enable(parted, 0);
    inst->MNT_RU手动灵活Enable(parted, 1);
    EXPECT_EQ(inst->FRU自动灵活s[parted.RuleClass()], (QList<bool>{true, true}));
    EXPECT_EQ(inst->FRU手动灵活s[parted.RuleClass()], (QList<bool>{true, true}));

    // A part outside the rule is a caller's fault, not an access past the array.
    EXPECT_EQ(faultOf([&] { inst->MNT_RUDisable(parted, 2); }), QStringLiteral("TInst.MNT_RUDisable"));
    delete inst;
}

TEST_F(TaskSettings, CaptionShowsThePlaceWhenBothPlacesAreListed)
{
    std::unique_ptr<TInst> inst(new TInst);
    inst->FName = QStringLiteral("课表");
    struct Case {
        QChar listing;
        QChar place;
        const char *caption;
    };
    // Only the '☉' listing adds the place to the caption: 【本地】 for '地' and 【云上】 for '网'. Any other
    // listing leaves the bare name.
    const Case cases[] = {{u'☉', u'地', "【本地】课表"}, {u'☉', u'网', "【云上】课表"},
                          {u'地', u'网', "课表"},        {u'网', u'地', "课表"}};
    for (const Case &c : cases) {
        // The current sign-in state is copied and only its storage place is changed for each case.
        TSignInState state = signInState();
        state.ClientUser.存储位置 = c.listing;
        ScopedSignIn scoped(state);
        inst->F存储位置 = c.place;
        EXPECT_EQ(inst->Caption(), QString::fromUtf8(c.caption));
    }
}

TEST_F(TaskSettings, CourseNameBookOfTheSchoolKind)
{
    std::unique_ptr<TInst> inst(new TInst);
    inst->FSchoolKind = TSchoolKind::高中;
    // The book's name must equal the UcBook that the account gives for the task's school kind.
    EXPECT_EQ(inst->UcBook().Name(), samplePayload().ClientUser.SchoolKindAbout(TSchoolKind::高中).UcBook);
}
