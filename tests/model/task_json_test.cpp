/*
 * Tests reading a task from a JSON object with TInst::CreateFromJosn and writing it back with
 * SaveToJosn, under the sample account that TaskTest signs in. Each test builds its input from the
 * fixture's taskObject and calenObject, then checks fields of the read task, the saved object, or
 * the exact fault text that faultOf returns. Several tests check that a save, read and save round
 * trip gives an equal object. Others check that no current task is left once a task is freed or a
 * read fails. The rule switch keys are checked against the rule registry, including an empty
 * registry swapped in with ScopedRuleManager.
 */
#include "core/calendar.h"
#include "core/fault.h"
#include "core/rule.h"
#include "core/text_utils.h"
#include "model/entities/grade.h"
#include "model/ntk/ntk.h"
#include "task_fixture.h"

#include "rules/rule_switch_keys.h"

#include <QJsonArray>

using namespace pk;
using namespace pktest;

namespace {

// This empty subclass gives these tests their own suite name while keeping TaskTest's sign-in and
// its TearDown check that no current task is left.
class TaskJson : public TaskTest {};

} // namespace

TEST_F(TaskJson, SaveReadSaveGivesAnEqualObject)
{
    // A two-week cycle of 5 days with 1+4+3+2 = 10 periods a day; the pair {4, 9} sets the last
    // character of day 4's row to '0'.
    QJsonObject jo = taskObject(calenObject(2, 5, 1, 4, 3, 2, {{4, 9}}));
    jo.insert(QStringLiteral("Grades"), QStringLiteral("高一,高二"));
    jo.insert(QStringLiteral("Xiaos"), QStringLiteral("东校"));
    // The kind groups for 东校 and both grades are put in front of the group arrays, so the save
    // also writes non-empty group lists.
    addKindGroups(jo);
    std::unique_ptr<TInst> inst = TInst::CreateFromJosn(jo);
    // The label text has an empty item between two commas, and the round trip below must give it
    // back unchanged.
    inst->Set节次起止时间标签ArrayBySS(QStringLiteral("07:20,08:00,,09:00"));
    // Part 1 of this rule is written under RU教师饭从容_晚间, so the saved switch differs from the
    // default.
    inst->MNT_RUScalingCustom设置(ruleNamed(QStringLiteral("教师饭从容")), 1, 0.75f);
    const QJsonObject first = inst->SaveToJosn();
    // The first task is freed before the second read, so only one task is current at a time and
    // TearDown finds none.
    inst.reset();

    // Every top-level key is there, lists included.
    for (const char *k : {"SchoolKind", "Calen", "SS节次起止时间标签", "常规节连模式", "多节连课Enabled", "CSNEnabled",
                          "班维权重", "师维权重", "资维权重", "补课折算系数", "早课折算计入班级课量", "晚课折算计入教师课量",
                          "RU教师饭从容_午间", "RU教师饭从容_晚间", "RU教师指定日节互斥", "Xiaos", "Grades", "Courses",
                          "前后节互斥科目对s", "Coursubs", "Teachers", "TeacherGroups", "Bans", "BanGroups", "Reses",
                          "Elems", "Cmxs", "Tmxs", "BistsCustom", "TistsCustom", "Bistls", "Patts"})
        EXPECT_TRUE(first.contains(QString::fromUtf8(k))) << k;
    // The keys that begin with "RU" are one switch object per rule part, and there are 46 of them,
    // the same count that RuleSwitchKeysOfTheFortyRules asserts.
    int ruleKeys = 0;
    for (const QString &k : first.keys())
        ruleKeys += k.startsWith(QStringLiteral("RU")) ? 1 : 0;
    EXPECT_EQ(ruleKeys, 46);
    // Lengths 2 and 3 of all four kinds are saved as on, and length 1 never appears in this text.
    EXPECT_EQ(first.value(QStringLiteral("多节连课Enabled")).toString(),
              QStringLiteral("正2,正3,补2,补3,早2,早3,晚2,晚3"));

    // The saved object is read back and saved again; an equal result shows that the save drops
    // nothing that the read needs.
    inst = TInst::CreateFromJosn(first);
    EXPECT_EQ(inst->SaveToJosn(), first);
    EXPECT_EQ(inst->FNames_Grade.size(), 2);
    // The early kind's conversion is the account's, whatever the file says.
    EXPECT_FLOAT_EQ(inst->FQECSetting[QType::早].折算率, 0.8f);
    inst.reset();
}

// The key list comes from ruleSwitchKeys, and both lists are sorted so that the comparison does
// not depend on order.
TEST_F(TaskJson, RuleSwitchKeysOfTheFortyRules)
{
    QStringList want = ruleSwitchKeys();
    want.sort();
    ASSERT_EQ(want.size(), 46);

    // The minimal task object has no "RU" keys, yet the save still writes a switch for every
    // registered rule part.
    std::unique_ptr<TInst> inst = TInst::CreateFromJosn(taskObject());
    const QJsonObject jo = inst->SaveToJosn();
    QStringList got;
    for (const QString &k : jo.keys())
        if (k.startsWith(QStringLiteral("RU")))
            got.append(k);
    got.sort();
    EXPECT_EQ(got, want);
    // Each switch object carries exactly the four members.
    const QStringList members{QStringLiteral("Enabled"), QStringLiteral("Scaling"), QStringLiteral("手动灵活"),
                              QStringLiteral("自动灵活")};
    for (const QString &k : got) {
        QStringList keys = jo.value(k).toObject().keys();
        keys.sort();
        EXPECT_EQ(keys, members) << k.toStdString();
        // Scaling must be saved as a JSON number, and a null would fail this check.
        EXPECT_TRUE(jo.value(k).toObject().value(QStringLiteral("Scaling")).isDouble()) << k.toStdString();
    }
}

TEST_F(TaskJson, LaterListsAreReadOnlyFromArrays)
{
    // Files written before these lists existed lack them or hold null.
    QJsonObject jo = taskObject();
    // Tmxs and Bistls are given as null, while BistsCustom, TistsCustom and Patts are absent from
    // taskObject. All five must read as empty and save as empty arrays.
    jo.insert(QStringLiteral("Tmxs"), QJsonValue());
    jo.insert(QStringLiteral("Bistls"), QJsonValue());
    std::unique_ptr<TInst> inst = TInst::CreateFromJosn(jo);
    EXPECT_EQ(inst->EntityCount(QStringLiteral("Bistls")), 0);
    const QJsonObject out = inst->SaveToJosn();
    for (const char *k : {"Tmxs", "BistsCustom", "TistsCustom", "Bistls", "Patts"})
        EXPECT_EQ(out.value(QString::fromUtf8(k)), QJsonArray()) << k;
}

TEST_F(TaskJson, MissingRuleSwitchReadsDisabledWithStandardStrength)
{
    QJsonObject jo = taskObject();
    const QJsonObject sw{{QStringLiteral("Enabled"), true},
                         {QStringLiteral("Scaling"), 4.0},
                         {QStringLiteral("自动灵活"), false},
                         {QStringLiteral("手动灵活"), false}};
    // Only the first part's key is given, so part 0 takes these values and part 1, whose key
    // RU教师饭从容_晚间 is missing, takes the defaults.
    jo.insert(QStringLiteral("RU教师饭从容_午间"), sw);
    std::unique_ptr<TInst> inst = TInst::CreateFromJosn(jo);
    const TRuleClass c = ruleNamed(QStringLiteral("教师饭从容")).RuleClass();
    // Enabled {true, false}, Scaling {4, 1} and both flexible flags {false, true}: a missing part
    // reads as off, with Scaling 1 and both flexible flags on.
    EXPECT_EQ(inst->FRUEnableds[c], (QList<bool>{true, false}));
    EXPECT_EQ(inst->FRUScalings[c], (QList<float>{4.0f, 1.0f}));
    EXPECT_EQ(inst->FRU自动灵活s[c], (QList<bool>{false, true}));
    EXPECT_EQ(inst->FRU手动灵活s[c], (QList<bool>{false, true}));
    // An object with members missing reads them false and 0.
    inst.reset();
    // A present but empty object differs from a missing key: its Scaling reads 0 and its flexible
    // flags read false, not 1 and true.
    jo.insert(QStringLiteral("RU教师饭从容_晚间"), QJsonObject{});
    inst = TInst::CreateFromJosn(jo);
    EXPECT_EQ(inst->FRUScalings[c], (QList<float>{4.0f, 0.0f}));
    EXPECT_EQ(inst->FRU自动灵活s[c], (QList<bool>{false, false}));
}

TEST_F(TaskJson, RunLengthSwitchText)
{
    // Early and evening periods exist, make-up periods do not.
    const QJsonObject calen = calenObject(1, 5, 1, 4, 3, 1);
    struct Case {
        const char *text;
        const char *flags; // 正 补 早 晚, lengths 1 2 3
    };
    // Tracing "晚3,正2" gives 正 = 110 (lengths 1 and 2), 补 = 000 (no make-up periods), 早 = 100 and 晚
    // = 101 (lengths 1 and 3). An empty text or "正1" leaves only length 1 on for each kind that
    // has periods.
    const Case cases[] = {
        {"", "100,000,100,100"},
        {"正2,正3,补2,补3,早2,早3,晚2,晚3", "111,011,111,111"},
        {"晚3,正2", "110,000,100,101"},
        {"正1", "100,000,100,100"},
    };
    for (const Case &c : cases) {
        QJsonObject jo = taskObject(calen);
        jo.insert(QStringLiteral("多节连课Enabled"), QString::fromUtf8(c.text));
        std::unique_ptr<TInst> inst = TInst::CreateFromJosn(jo);
        EXPECT_EQ(runLengths(inst->FLLLEnabled), QString::fromUtf8(c.flags)) << c.text;
    }
}

TEST_F(TaskJson, MalformedSettingsAreRefusedAndThePartlyReadTaskFreed)
{
    struct Case {
        const char *key;
        QJsonValue value;
        const char *fault;
    };
    const auto calen = [](const char *key, const QJsonValue &value) {
        QJsonObject c = calenObject(1, 5, 0, 4, 3, 0);
        c.insert(QString::fromUtf8(key), value);
        return c;
    };
    // Each case names the key or key path, the value as it is shown, and what is allowed; a
    // missing value is shown as "(无)".
    const Case cases[] = {
        // The calendar's keys, named under "Calen" with what they may hold.
        {"Calen", calen("天数", 21), "任务数据有误：\"Calen\" \"天数\" 的值 \"21\" 不能接受（应在 1 到 20 之间）"},
        {"Calen", calen("晚节数", QStringLiteral("12")),
         "任务数据有误：\"Calen\" \"晚节数\" 的值 \"12\" 不能接受（应在 0 到 9 之间）"},
        {"Calen", calen("上午补课日次", QStringLiteral("10x00")),
         "任务数据有误：\"Calen\" \"上午补课日次\" 的值 \"10x00\" 不能接受（应为每天一个 0 或 1）"},
        {"Calen", calen("下午补课日次", QStringLiteral("1")),
         "任务数据有误：\"Calen\" \"下午补课日次\" 的值 \"1\" 不能接受（应为每天一个 0 或 1）"},
        {"Calen", calen("好节次", QStringLiteral("0,99")),
         "任务数据有误：\"Calen\" \"好节次\" 的值 \"0,99\" 不能接受（应为以逗号隔开的节序号，在一天的节数之内）"},
        {"Calen", QJsonObject{},
         "任务数据有误：\"Calen\" \"上午节数\" 的值 \"(无)\" 不能接受（应在 2 到 9 之间）"},
        {"SchoolKind", QStringLiteral("高中 "), "任务数据有误：\"SchoolKind\" 的值 \"高中 \" 不能接受（学校类型应为 学前、小学、初中、高中 或 院校）"},
        {"常规节连模式", QStringLiteral("21"), "任务数据有误：\"常规节连模式\" 的值 \"21\" 不能接受（应为 11、12 或 22）"},
        {"常规节连模式", QJsonValue(), "任务数据有误：\"常规节连模式\" 的值 \"(无)\" 不能接受（应为 11、12 或 22）"},
        {"多节连课Enabled", QStringLiteral("甲2"), "任务数据有误：\"多节连课Enabled\" 的值 \"甲2\" 不能接受（应为以逗号隔开的课型加连堂节数，如 正2,补3，课型为 正、补、早 或 晚）"},
        {"多节连课Enabled", QStringLiteral("正2,,正3"), "任务数据有误：\"多节连课Enabled\" 的值 \"正2,,正3\" 不能接受（应为以逗号隔开的课型加连堂节数，如 正2,补3，课型为 正、补、早 或 晚）"},
        {"多节连课Enabled", QStringLiteral("正x"), "任务数据有误：\"多节连课Enabled\" 的值 \"正x\" 不能接受（应为以逗号隔开的课型加连堂节数，如 正2,补3，课型为 正、补、早 或 晚）"},
        {"多节连课Enabled", QStringLiteral("正"), "任务数据有误：\"多节连课Enabled\" 的值 \"正\" 不能接受（应为以逗号隔开的课型加连堂节数，如 正2,补3，课型为 正、补、早 或 晚）"},
        {"多节连课Enabled", QStringLiteral("正0"), "任务数据有误：\"多节连课Enabled\" 的值 \"正0\" 不能接受（应为以逗号隔开的课型加连堂节数，如 正2,补3，课型为 正、补、早 或 晚）"},
        {"多节连课Enabled", QStringLiteral("晚4"), "任务数据有误：\"多节连课Enabled\" 的值 \"晚4\" 不能接受（应为以逗号隔开的课型加连堂节数，如 正2,补3，课型为 正、补、早 或 晚）"},
        {"多节连课Enabled", QStringLiteral("正23"), "任务数据有误：\"多节连课Enabled\" 的值 \"正23\" 不能接受（应为以逗号隔开的课型加连堂节数，如 正2,补3，课型为 正、补、早 或 晚）"},
        {"Grades", QStringLiteral("高一,高一"), "任务数据有误：\"Grades\" 的值 \"高一,高一\" 不能接受（年级名称应以逗号隔开，不得为空或重复）"},
        {"Teachers", QJsonObject{}, "任务数据有误：\"Teachers\" 应为数组"},
        {"Patts", QStringLiteral("[]"), "任务数据有误：\"Patts\" 应为数组"},
        // Numbers a 32-bit float cannot hold, which would be saved as null,
        // and negative ones, which would turn penalties into rewards.
        {"班维权重", 1e39, "任务数据有误：\"班维权重\" 的值 \"1e+39\" 不能接受（权重应在 0 到 3.4e38 之间）"},
        {"资维权重", -1e39, "任务数据有误：\"资维权重\" 的值 \"-1e+39\" 不能接受（权重应在 0 到 3.4e38 之间）"},
        {"师维权重", -0.5, "任务数据有误：\"师维权重\" 的值 \"-0.5\" 不能接受（权重应在 0 到 3.4e38 之间）"},
        {"RU教师饭从容_午间", QJsonObject{{QStringLiteral("Scaling"), 1e39}},
         "任务数据有误：\"RU教师饭从容_午间\" \"Scaling\" 的值 \"1e+39\" 不能接受（规则权重应在 0 到 3.4e38 之间）"},
        {"RU科目单时班数上限", QJsonObject{{QStringLiteral("Enabled"), true}, {QStringLiteral("Scaling"), -1e300}},
         "任务数据有误：\"RU科目单时班数上限\" \"Scaling\" 的值 \"-1e+300\" 不能接受（规则权重应在 0 到 3.4e38 之间）"},
        {"RU科目单时班数上限", QJsonObject{{QStringLiteral("Scaling"), -2}},
         "任务数据有误：\"RU科目单时班数上限\" \"Scaling\" 的值 \"-2\" 不能接受（规则权重应在 0 到 3.4e38 之间）"},
    };
    for (const Case &c : cases) {
        QJsonObject jo = taskObject();
        jo.insert(QStringLiteral("Xiaos"), QStringLiteral("东校,西校"));
        addKindGroups(jo);
        // A null or undefined value removes the key, so the 常规节连模式 case checks a missing key
        // rather than a null one.
        if (c.value.isUndefined() || c.value.isNull())
            jo.remove(QString::fromUtf8(c.key));
        else
            jo.insert(QString::fromUtf8(c.key), c.value);
        // After every refused read the current task is null again, so the partly read task has
        // been freed.
        EXPECT_EQ(faultOf([&] { TInst::CreateFromJosn(jo); }), QString::fromUtf8(c.fault)) << c.key;
        EXPECT_EQ(currentTask(), nullptr);
    }
}

// Only 师维权重 is given, and the other two weights keep their defaults of 1.0 and 0.5.
TEST_F(TaskJson, MissingWeightsKeepTheirDefaults)
{
    QJsonObject jo = taskObject();
    jo.insert(QStringLiteral("师维权重"), 1.5);
    std::unique_ptr<TInst> inst = TInst::CreateFromJosn(jo);
    EXPECT_FLOAT_EQ(inst->F班维权重, 1.0f);
    EXPECT_FLOAT_EQ(inst->F师维权重, 1.5f);
    EXPECT_FLOAT_EQ(inst->F资维权重, 0.5f);
}

// The whole float range is accepted and kept: only what it cannot hold is refused.
TEST_F(TaskJson, TheLargestFloatsReadAndSaveUnchanged)
{
    // The float maximum converts to double and back to float exactly, so these checks can use
    // EXPECT_EQ rather than a tolerance.
    const double largest = double(std::numeric_limits<float>::max());
    QJsonObject jo = taskObject();
    jo.insert(QStringLiteral("班维权重"), largest);
    // taskObject has no switch keys, so sw starts empty and gets only Scaling.
    QJsonObject sw = jo.value(QStringLiteral("RU教师饭从容_午间")).toObject();
    sw.insert(QStringLiteral("Scaling"), largest);
    jo.insert(QStringLiteral("RU教师饭从容_午间"), sw);
    std::unique_ptr<TInst> inst = TInst::CreateFromJosn(jo);
    const TRuleClass c = ruleNamed(QStringLiteral("教师饭从容")).RuleClass();
    EXPECT_EQ(inst->F班维权重, std::numeric_limits<float>::max());
    EXPECT_EQ(inst->FRUScalings[c].value(0), std::numeric_limits<float>::max());
    const QJsonObject saved = inst->SaveToJosn();
    EXPECT_EQ(saved.value(QStringLiteral("班维权重")).toDouble(), largest);
    EXPECT_EQ(saved.value(QStringLiteral("RU教师饭从容_午间")).toObject().value(QStringLiteral("Scaling")).toDouble(),
              largest);
}

TEST_F(TaskJson, ReadingNeedsASignedInAccount)
{
    // A default TSignInState stands for no account, and the read then fails with an internal fault
    // name instead of a user-facing text.
    ScopedSignIn nobody{TSignInState{}};
    EXPECT_EQ(faultOf([] { TInst::CreateFromJosn(taskObject()); }),
              QStringLiteral("TInst.CreateFromJosn.SchoolKindAbout"));
}

// A program that left the rule registry empty would read every switch as
// missing and write none: reading and writing refuse as an internal fault.
TEST_F(TaskJson, RuleSwitchesNeedAFilledRegistry)
{
    QJsonObject jo = taskObject();
    const QJsonObject sw{{QStringLiteral("Enabled"), true},
                         {QStringLiteral("Scaling"), 4.0},
                         {QStringLiteral("自动灵活"), false},
                         {QStringLiteral("手动灵活"), true}};
    jo.insert(QStringLiteral("RU教师饭从容_午间"), sw);
    // The empty registry has no rules, so without a refusal a read would take no switches and a
    // save would write no "RU" keys.
    TRuleManager empty;
    {
        // The empty registry is active only inside this block, and the full one is back once the
        // block ends.
        ScopedRuleManager none(&empty);
        EXPECT_EQ(faultOf([&] { TInst::CreateFromJosn(jo); }), QStringLiteral("TInst.ReadRuleSwitches"));
    }
    // With the full registry back the same object reads, and its switch comes back unchanged,
    // including 手动灵活 true.
    std::unique_ptr<TInst> inst = TInst::CreateFromJosn(jo);
    {
        ScopedRuleManager none(&empty);
        EXPECT_EQ(faultOf([&] { inst->SaveToJosn(); }), QStringLiteral("TInst.WriteRuleSwitches"));
    }
    // With the registry back nothing was lost.
    const QJsonObject saved = inst->SaveToJosn();
    EXPECT_EQ(saved.value(QStringLiteral("RU教师饭从容_午间")).toObject(), sw);
    int ruleKeys = 0;
    for (const QString &k : saved.keys())
        ruleKeys += k.startsWith(QStringLiteral("RU")) ? 1 : 0;
    EXPECT_EQ(ruleKeys, 46);
}

TEST_F(TaskJson, TemporaryAdjustmentCopy)
{
    const QJsonObject jo = taskObject();
    // The permanent task gets storage place '网', CTID "T42" and the name "期中课表".
    std::unique_ptr<TInst> perm = TInst::CreateFromJosn正式(jo, u'网', QStringLiteral("T42"), QStringLiteral("期中课表"), false);
    EXPECT_EQ(perm->FCTID, QStringLiteral("T42"));
    EXPECT_FALSE(perm->FLiving);
    TInst *permRaw = perm.get();
    // The permanent task is handed over with std::move; the copy becomes current, keeps its place,
    // gets a prefixed name, no CTID and FLiving true, and points to the permanent task through
    // FInstPERM.
    std::unique_ptr<TInst> copy = TInst::CreateFromJosn调整(jo, std::move(perm));
    EXPECT_EQ(currentInst(), copy.get());
    EXPECT_EQ(copy->FName, QStringLiteral("临时调整~期中课表"));
    EXPECT_TRUE(copy->FCTID.isEmpty());
    EXPECT_EQ(copy->F存储位置, QChar(u'网'));
    EXPECT_TRUE(copy->FLiving);
    EXPECT_TRUE(copy->IsLSTZ());
    EXPECT_EQ(copy->FInstPERM, permRaw);
    // Freeing the copy leaves no current task either; the permanent task was moved in, so the test
    // holds no other owner of it.
    copy.reset();
    EXPECT_EQ(currentTask(), nullptr);
}

TEST_F(TaskJson, NewTaskFromTheWizardModel)
{
    // The wizard model is built for 2 weeks of 5 days with the default day IDs and titles.
    TNTKO ntko(2, 5, TDay::GetIDArray_Default(2, 5), TDay::GetTitleArray_Default(2, 5));
    ntko.SchoolKind = TSchoolKind::高中;
    ntko.Timaking = TCalen::TimakingFromJosn(calenObject(2, 5, 0, 4, 3, 0));
    ntko.常规节连模式 = T常规节连模式::jlnm22;
    ntko.师维权重 = 1.25f;
    ntko.Grades = QStringList{QStringLiteral("高一"), QStringLiteral("高二")};
    ntko.Xiaos = QStringList{QStringLiteral("本部")};
    std::unique_ptr<TInst> inst = TInst::CreateNTK(u'网', ntko);
    EXPECT_EQ(inst->F存储位置, QChar(u'网'));
    EXPECT_TRUE(inst->FCSNEnabled);
    EXPECT_TRUE(inst->FLiving);
    EXPECT_FLOAT_EQ(inst->F师维权重, 1.25f);
    EXPECT_EQ(inst->F常规节连模式, T常规节连模式::jlnm22);
    // A bare TInst has 0.5 for this kind, so 0.75 does not come from the constructor defaults.
    EXPECT_FLOAT_EQ(inst->FQECSetting[QType::晚].折算率, 0.75f);
    ASSERT_NE(inst->FCalen, nullptr);
    EXPECT_EQ(inst->FCalen->NUM_W(), 2);
    // The array has one entry per week and 5 entries per day of week 1, which matches the 2-week,
    // 5-day model.
    EXPECT_EQ(inst->FWADArray_周期影响波单元.size(), 2);
    EXPECT_EQ(inst->FWADArray_周期影响波单元[1].size(), 5);
    EXPECT_EQ(inst->TeacherNo_HArray_Tell().size(), 7);
    EXPECT_EQ(inst->ResNo_WAHArray_Rean().size(), 2);
    EXPECT_EQ(TGrade::GetNamesString(), QStringLiteral("高一,高二"));
    EXPECT_EQ(runLengths(inst->FLLLEnabled), QStringLiteral("111,111,111,111"));
    // This rule is the only one a new task starts with switched off, and it has a single part.
    const TRuleClass off = ruleNamed(QStringLiteral("教师同组正课一天不多头")).RuleClass();
    EXPECT_EQ(inst->FRUEnableds.value(off), QList<bool>{false});
    // The rule switch map has one entry for every registered rule.
    EXPECT_EQ(inst->FRUEnableds.size(), ruleManager().Count());

    // A task made from the wizard must also survive a save, read and save round trip.
    const QJsonObject saved = inst->SaveToJosn();
    inst = TInst::CreateFromJosn(saved);
    EXPECT_EQ(inst->SaveToJosn(), saved);
}

TEST_F(TaskJson, AFailedCopyFreesItsPermanentTaskToo)
{
    QJsonObject bad = taskObject();
    bad.insert(QStringLiteral("SchoolKind"), QStringLiteral("大学"));
    // The permanent task reads the valid object, and only the copy's object has the refused school
    // kind.
    std::unique_ptr<TInst> perm = TInst::CreateFromJosn正式(taskObject(), u'地', QStringLiteral("T1"), QStringLiteral("课表"), true);
    EXPECT_EQ(faultOf([&] { TInst::CreateFromJosn调整(bad, std::move(perm)); }),
              QStringLiteral("任务数据有误：\"SchoolKind\" 的值 \"大学\" 不能接受（学校类型应为 学前、小学、初中、高中 或 院校）"));
    // No current task is left after the fault, so the permanent task handed to the failed copy was
    // freed as well.
    EXPECT_EQ(currentTask(), nullptr);
}

TEST_F(TaskJson, SavingATaskThatIsNotCurrent)
{
    std::unique_ptr<TInst> first = TInst::CreateFromJosn(taskObject());
    // TGrade::CreateItems acts on the current task, which at this point is first.
    TGrade::CreateItems({QStringLiteral("高一")});
    std::unique_ptr<TInst> second = TInst::CreateFromJosn(taskObject());
    // Saving first while second is current still writes first's own grades, not second's empty
    // list.
    EXPECT_EQ(first->SaveToJosn().value(QStringLiteral("Grades")).toString(), QStringLiteral("高一"));
    EXPECT_EQ(currentInst(), second.get());
    second.reset();
    first.reset();
}
