// The rule tuning window: its rows in the registry's order, and every
// control changing the task's rule switches exactly as the task's rule
// operations do, within the weights' bounds.

#include "constraints/rule_tuning.h"
#include "constraints_fixture.h"
#include "core/progress.h"

#include <QCheckBox>
#include <QLineEdit>

using namespace pk;
using namespace pktest;

namespace {

// Expected row titles in row order, 46 entries. The fixture opens a school, applies the new-task
// rule switches and retakes the `start` snapshot. Tests build TfmRules, look rows up by their
// checkbox text, and check the weight text and buttons, the bounds on typed and stepped weights,
// and that edits through the window save the same JSON as the matching MNT_RU calls on the model.
const char *const kTitles[] = {
    "科目同一时间上课班数上限", "科目指定时间不排课", "指定时间不排节连", "班级指定时间课时分布要求", "最好节次课时分配",
    "好节次课时分配", "班级指定时间节连分布", "禁止非法连课", "一周之内同一科目均衡安排", "一天半天同科不排多次",
    "班级指定时间预排", "班级指定时间不排课", "课时充分安排,避免空课", "趣味类课各天均衡兼排", "体育活动类课各天均衡兼排",
    "理科各天均衡兼排", "文科各天均衡兼排", "学生各天学习负荷均衡", "特定科目前后节次互斥", "互斥科目不排前一节",
    "互斥科目不排同一天同半天", "教师指定时间预排", "教师指定时间不排课", "教师指定时间课时分布要求",
    "教师同嫌节次课时安排上限", "教师同一时间不得多处上课", "教师一次连续上课上限", "教师一天之内课时连续",
    "教师半天上课节数上限", "教师一天上课节数上限", "教师各班教学进度一致", "教师教案平齐", "教师一周有课半天数要求",
    "教师一周上课天数要求", "教师各天课数均衡", "教师同一天内避免上下半天都有课", "教师下午末节晚上首节不要都排",
    "教师上午末节下午首节不要都排", "主科教师同一天内避免跨科跨级", "教师同一天或半天内避免跨校区",
    "教师一天之内课时跨度上限", "教师周末周首不都有课", "各班连上", "场地指定时间不排课", "场地同一时间占用上限",
    "互斥教师避免同时上课"};

class RuleTuning : public ConstraintSchool {
protected:
    void SetUp() override
    {
        openSchool();
        inst->SetNewTaskRuleSwitches();
        // Retaken after SetNewTaskRuleSwitches, so a diff against `start` shows only what the
        // window itself wrote.
        start = inst->SaveToJosn();
    }

    std::unique_ptr<TfmRules> open()
    {
        auto w = std::make_unique<TfmRules>(nullptr);
        w->show();
        return w;
    }

    // Finds a row by its checkbox text. On a miss it records a failure and returns the first row,
    // so the test goes on instead of dereferencing null.
    static TfmRule *row(TfmRules &w, const char *title)
    {
        for (TfmRule *r : w.Rows())
            if (r->ckRule->text() == T(title))
                return r;
        ADD_FAILURE() << "no row " << title;
        return w.Rows().first();
    }

    // Types into the weight field as a user does: focus in, text, focus out.
    static void type(TfmRule *r, const QString &text)
    {
        // Entering the field shows the bare number; a weight of 2 reads "2" rather than the
        // standard-weight text.
        r->edScalingEnter();
        r->edScaling->setText(text);
        r->edScalingExit();
    }
};

TEST_F(RuleTuning, ListsEveryRuleAndPartInTheRegistrysOrder)
{
    RecordingProgressSink progress;
    std::unique_ptr<TfmRules> w;
    {
        // The sink records only while the rows are built; the progress line is sized by the rule
        // manager's count.
        ScopedProgressSink scope(&progress);
        const ProgressLineScope line(ruleManager().Count());
        w = std::make_unique<TfmRules>(nullptr);
        // The progress line reaches 40 while kTitles holds 46 rows.
        EXPECT_EQ(progress.line.done, 40);
    }
    QStringList titles;
    for (TfmRule *r : w->Rows())
        titles.append(r->ckRule->text());
    QStringList expected;
    for (const char *t : kTitles)
        expected.append(T(t));
    EXPECT_EQ(titles, expected);

    w->show();
    for (TfmRule *r : w->Rows()) {
        // Standard weights, the default flexibility on wherever shown.
        EXPECT_EQ(r->edScaling->text(), T("标准强度")) << r->ckRule->text().toStdString();
        // Rows whose rule declares R enabled are 40 high and show both flexibility boxes, checked
        // as the rule reports for that row's item. Other rows are 30 high with both boxes hidden.
        const bool strict = r->Rule().DeclareREnabled();
        EXPECT_EQ(r->height(), strict ? 40 : 30) << r->ckRule->text().toStdString();
        EXPECT_EQ(r->ck自动排课时允许灵活->isVisible(), strict);
        EXPECT_EQ(r->ck手动排课时允许灵活->isVisible(), strict);
        if (strict) {
            EXPECT_EQ(r->ck自动排课时允许灵活->isChecked(), r->Rule().自动灵活(r->Item()));
            EXPECT_EQ(r->ck手动排课时允许灵活->isChecked(), r->Rule().手动灵活(r->Item()));
        }
    }
    // These rows must take the 30-pixel, no-box layout.
    for (const char *t : {"一周之内同一科目均衡安排", "课时充分安排,避免空课", "趣味类课各天均衡兼排", "体育活动类课各天均衡兼排",
                          "理科各天均衡兼排", "文科各天均衡兼排", "学生各天学习负荷均衡", "特定科目前后节次互斥"})
        EXPECT_EQ(row(*w, t)->height(), 30) << t;
    // Building the rows wrote nothing.
    EXPECT_EQ(jsonDiff(inst->SaveToJosn(), start), QStringList());
}

TEST_F(RuleTuning, TheButtonsDoubleHalveAndResetTheWeight)
{
    auto w = open();
    TfmRule *r = row(*w, "教师一天上课节数上限");
    // Each raise doubles the weight: 1 → 2 → 4. Three lowers then go 4 → 2 → 1 → 0.5.
    r->btn提升->click();
    r->btn提升->click();
    EXPECT_EQ(r->edScaling->text(), T("标准强度×4"));
    for (int i = 0; i < 3; ++i)
        r->btn降低->click();
    EXPECT_EQ(r->edScaling->text(), T("标准强度×0.5"));
    EXPECT_EQ(r->Scaling(), 0.5f);
    r->btn重置->click();
    EXPECT_EQ(r->edScaling->text(), T("标准强度"));
    EXPECT_EQ(r->Scaling(), 1.0f);
}

TEST_F(RuleTuning, ATypedWeightIsTakenOnlyWhenItIsAFiniteNumberWithinTheBounds)
{
    auto w = open();
    TfmRule *r = row(*w, "教师各天课数均衡");
    // The weight starts at 2, so a rejected entry is seen by the weight staying at 2.
    r->btn提升->click();
    r->edScalingEnter();
    EXPECT_EQ(r->edScaling->text(), T("2"));
    r->edScalingExit();

    const struct {
        const char *typed;
        bool taken;
        float weight;
    } cases[] = {
        {"1", true, 1.0f},          {"0.25", true, 0.25f},   {"3", true, 3.0f},          {" 1.5 ", true, 1.5f},
        {"abc", false, 0},          {"", false, 0},          {"0", false, 0},            {"-2", false, 0},
        {"inf", false, 0},          {"nan", false, 0},       {"1e30", false, 0},         {"1e-9", false, 0},
        {"1048576", true, 1048576}, {"2000000", false, 0},   {"0.00000095367431640625", true, kMinRuleScaling},
    };
    for (const auto &c : cases) {
        r->btn重置->click();
        r->btn提升->click(); // weight 2
        type(r, T(c.typed));
        if (c.taken) {
            EXPECT_EQ(r->Scaling(), c.weight) << c.typed;
            // An accepted entry is rewritten to the standard text for that weight, while a
            // rejected one is left as typed.
            EXPECT_EQ(r->edScaling->text(), RuleScalingText(c.weight)) << c.typed;
        } else {
            EXPECT_EQ(r->Scaling(), 2.0f) << c.typed;
            EXPECT_EQ(r->edScaling->text(), T(c.typed)) << "the typed text stays: " << c.typed;
        }
    }
    type(r, T("1"));
    EXPECT_EQ(r->edScaling->text(), T("标准强度"));
}

TEST_F(RuleTuning, DoublingAndHalvingStopAtTheBounds)
{
    auto w = open();
    TfmRule *r = row(*w, "教师周末周首不都有课");
    // Starting at 1, twenty doublings reach 1048576 (kMaxRuleScaling), so 25 clicks are bound to
    // hit the cap. At the cap the raise button is disabled.
    for (int i = 0; i < 25; ++i)
        r->btn提升Click();
    EXPECT_EQ(r->Scaling(), kMaxRuleScaling);
    EXPECT_FALSE(r->btn提升->isEnabled());
    EXPECT_EQ(r->edScaling->text(), T("标准强度×1048576"));
    r->btn重置->click();
    // Twenty halvings from 1 reach kMinRuleScaling. At that bound only the lower button is
    // disabled.
    for (int i = 0; i < 25; ++i)
        r->btn降低Click();
    EXPECT_EQ(r->Scaling(), kMinRuleScaling);
    EXPECT_FALSE(r->btn降低->isEnabled());
    EXPECT_TRUE(r->btn提升->isEnabled());
    EXPECT_EQ(r->edScaling->text(), T("标准强度×") + PlainDecimal(kMinRuleScaling));
    // The minimum weight is written as a plain decimal, with no exponent.
    EXPECT_FALSE(r->edScaling->text().contains(u'e'));
}

TEST_F(RuleTuning, EveryControlChangesTheSwitchesAsTheTaskOperationsDo)
{
    // Searches every rule and each of its parts. Parted rules match on a part title, others on
    // their unparted title. `part` is set to -1 for an unparted rule. Throws when no title
    // matches.
    const auto ruleOf = [](const char *title, int &part) -> const TRule & {
        const TRuleManager &rules = ruleManager();
        for (int i = 0; i < rules.Count(); ++i) {
            const TRule &rule = rules.GetItem(i);
            for (int p = 0; p < rule.PartCount(); ++p)
                if ((rule.Parted() ? rule.TitleParted(p) : rule.TitleNoParted()) == T(title)) {
                    part = rule.Parted() ? p : -1;
                    return rule;
                }
        }
        throw std::logic_error("no such rule");
    };
    const QJsonObject viaWindow = savedAfter([&] {
        auto w = open();
        row(*w, "好节次课时分配")->ckRule->click();
        row(*w, "教师一天上课节数上限")->ck自动排课时允许灵活->click();
        row(*w, "教师一天上课节数上限")->ck手动排课时允许灵活->click();
        // Clicking the same box twice ends where it started, but both operations run on both
        // sides.
        row(*w, "教师一天上课节数上限")->ck手动排课时允许灵活->click();
        row(*w, "场地同一时间占用上限")->btn提升->click();
        row(*w, "场地同一时间占用上限")->btn提升->click();
        row(*w, "教师下午末节晚上首节不要都排")->btn降低->click();
        type(row(*w, "互斥教师避免同时上课"), T("3.5"));
        row(*w, "科目同一时间上课班数上限")->btn提升->click();
        row(*w, "科目同一时间上课班数上限")->btn重置->click();
        row(*w, "教师一天之内课时连续")->ckRule->click();
        // The same disable-then-enable pairing, this time on the rule's own box.
        row(*w, "教师一天之内课时连续")->ckRule->click();
    });
    const QJsonObject direct = savedAfter([&] {
        int part = 0;
        const TRule &good = ruleOf("好节次课时分配", part);
        inst->MNT_RUDisable(good, part);
        const TRule &daily = ruleOf("教师一天上课节数上限", part);
        inst->MNT_RU自动灵活Disable(daily, part);
        inst->MNT_RU手动灵活Disable(daily, part);
        inst->MNT_RU手动灵活Enable(daily, part);
        const TRule &room = ruleOf("场地同一时间占用上限", part);
        inst->MNT_RUScalingCustom提升(room, part);
        inst->MNT_RUScalingCustom提升(room, part);
        const TRule &evening = ruleOf("教师下午末节晚上首节不要都排", part);
        inst->MNT_RUScalingCustom降低(evening, part);
        inst->MNT_RUScalingCustom设置(ruleOf("互斥教师避免同时上课", part), part, 3.5f);
        const TRule &cap = ruleOf("科目同一时间上课班数上限", part);
        inst->MNT_RUScalingCustom提升(cap, part);
        inst->MNT_RUScalingCustom重置(cap, part);
        const TRule &run = ruleOf("教师一天之内课时连续", part);
        inst->MNT_RUDisable(run, part);
        inst->MNT_RUEnable(run, part);
    });
    EXPECT_EQ(jsonDiff(viaWindow, direct), QStringList());
    EXPECT_NE(viaWindow, start);

    // Unchecking one part leaves the other parts of its rule alone.
    int part = 0;
    const TRule &good = ruleOf("好节次课时分配", part);
    // FRUEnableds holds one flag per part for each rule class. A single false flag means only the
    // clicked part was switched off.
    const QList<bool> enableds = inst->FRUEnableds.value(good.RuleClass());
    EXPECT_FALSE(enableds[part]);
    EXPECT_EQ(enableds.count(false), 1);
    EXPECT_EQ(messages.Count(), 0) << messages.Last().toStdString();
}

} // namespace
