/*
 * Keeps the task's per-rule switches (enabled, scaling, 自动灵活 and 手动灵活) in four dictionaries keyed
 * by rule class, each holding one list entry per rule part, and moves them to and from the task
 * object. WriteRuleSwitches and ReadRuleSwitches walk the rule registry and use one JSON object
 * per part, under the key RuleSwitchKey builds, so the registry must be filled before either runs.
 * SetNewTaskRuleSwitches fills the dictionaries with defaults for a fresh task. The MNT_ calls
 * then change one part's switch through switchOf, which needs the rule's lists already in place.
 */
#include "core/fault.h"
#include "core/numeric.h"
#include "core/rule.h"
#include "model/inst.h"
#include "model/josn_read.h"

#include <QJsonObject>

namespace pk {

namespace {

const QLatin1String kSwitchEnabled("Enabled");
const QLatin1String kSwitchScaling("Scaling");
const QString kSwitch自动灵活 = QStringLiteral("自动灵活");
const QString kSwitch手动灵活 = QStringLiteral("手动灵活");


// The switch of one rule part: element 0 for a rule without parts. A rule
// missing from the dictionary or a part outside the rule is a caller's
// fault, never an access past the array.
template <typename T>
T &switchOf(QHash<TRuleClass, QList<T>> &dict, const TRule &rule, int rulePartIndex, const char *where)
{
    // A rule without parts always uses element 0, whatever rulePartIndex the caller passes. For a
    // parted rule whose list has 3 entries, part 3 or -1 raises under the caller's routine name.
    auto it = dict.find(rule.RuleClass());
    const int i = rule.Parted() ? rulePartIndex : 0;
    if (it == dict.end() || i < 0 || i >= it->size())
        raise(where);
    return (*it)[i];
}

// The filled registry. Reading or writing the switches walks it: an empty
// one would silently drop every switch of the task.
const TRuleManager &filledRules(const char *where)
{
    const TRuleManager &rules = ruleManager();
    if (rules.Count() == 0)
        raise(where);
    return rules;
}

} // namespace

// The key is "RU" plus the rule name, then an underscore and the part's text for a parted rule. A
// rule named A without parts gives "RUA" and ignores part.
QString TInst::RuleSwitchKey(const TRule &rule, int part)
{
    QString k = QStringLiteral("RU") + rule.Name();
    if (rule.Parted())
        k += u'_' + rule.IndexToPart(part);
    return k;
}

void TInst::WriteRuleSwitches(QJsonObject &jo) const
{
    const TRuleManager &rules = filledRules("TInst.WriteRuleSwitches");
    for (int i = 0; i < rules.Count(); ++i) {
        const TRule &rule = rules.GetItem(i);
        const TRuleClass cls = rule.RuleClass();
        for (int part = 0; part < rule.PartCount(); ++part) {
            QJsonObject sw;
            // Every lookup falls back on a default. A rule class never set, or a list shorter than
            // PartCount, writes Enabled, 自动灵活 and 手动灵活 false and Scaling 1.
            sw.insert(kSwitchEnabled, FRUEnableds.value(cls).value(part));
            sw.insert(kSwitchScaling, double(FRUScalings.value(cls).value(part, 1.0f)));
            sw.insert(kSwitch自动灵活, FRU自动灵活s.value(cls).value(part));
            sw.insert(kSwitch手动灵活, FRU手动灵活s.value(cls).value(part));
            jo.insert(RuleSwitchKey(rule, part), sw);
        }
    }
}

void TInst::ReadRuleSwitches(const QJsonObject &jo)
{
    const TRuleManager &rules = filledRules("TInst.ReadRuleSwitches");
    for (int i = 0; i < rules.Count(); ++i) {
        const TRule &rule = rules.GetItem(i);
        const int parts = rule.PartCount();
        // Each rule's lists are built whole and replace its entries at the end, so read values
        // never mix with old ones. Rules absent from the registry keep what the dictionaries held.
        QList<bool> enableds(parts), autos(parts), manuals(parts);
        QList<float> scalings(parts);
        for (int part = 0; part < parts; ++part) {
            const QJsonValue v = jo.value(RuleSwitchKey(rule, part));
            if (v.isObject()) {
                const QJsonObject sw = v.toObject();
                // Inside a present object a missing or non-Boolean flag reads as false, unlike the
                // absent-object case below, which turns both flexible flags on.
                enableds[part] = sw.value(kSwitchEnabled).toBool(false);
                // The program never writes a negative one: it would turn the
                // rule's penalties into rewards.
                const QJsonValue sv = sw.value(kSwitchScaling);
                // A missing or non-number Scaling reads as 0 and is judged by weightFloat like any
                // number. An empty result stops the reading with a refusal naming the key, so the
                // dereference below only sees an accepted weight.
                const std::optional<float> scaling = weightFloat(sv.toDouble(0));
                if (!scaling)
                    refuseJosnSetting(RuleSwitchKey(rule, part), kSwitchScaling, sv,
                                      QStringLiteral("规则权重") + QString::fromUtf16(kWeightRange));
                scalings[part] = *scaling;
                autos[part] = sw.value(kSwitch自动灵活).toBool(false);
                manuals[part] = sw.value(kSwitch手动灵活).toBool(false);
            } else {
                // A rule added after the file was written.
                enableds[part] = false;
                scalings[part] = 1.0f;
                autos[part] = true;
                manuals[part] = true;
            }
        }
        FRUEnableds.insert(rule.RuleClass(), enableds);
        FRUScalings.insert(rule.RuleClass(), scalings);
        FRU自动灵活s.insert(rule.RuleClass(), autos);
        FRU手动灵活s.insert(rule.RuleClass(), manuals);
    }
}

void TInst::SetNewTaskRuleSwitches()
{
    // Unlike the read and write paths, this accepts an empty registry and leaves the dictionaries
    // as they were.
    const TRuleManager &rules = ruleManager();
    for (int i = 0; i < rules.Count(); ++i) {
        const TRule &rule = rules.GetItem(i);
        const int parts = rule.PartCount();
        // Every part starts enabled except those of the rule with this exact name; the flexible
        // flags come from each rule's own defaults.
        const bool on = rule.Name() != QStringLiteral("教师同组正课一天不多头");
        FRUEnableds.insert(rule.RuleClass(), QList<bool>(parts, on));
        FRUScalings.insert(rule.RuleClass(), QList<float>(parts, 1.0f));
        FRU自动灵活s.insert(rule.RuleClass(), rule.Get自动灵活Default());
        FRU手动灵活s.insert(rule.RuleClass(), rule.Get手动灵活Default());
    }
}

void TInst::MNT_RUEnable(const TRule &rule, int rulePartIndex)
{
    switchOf(FRUEnableds, rule, rulePartIndex, "TInst.MNT_RUEnable") = true;
}

void TInst::MNT_RUDisable(const TRule &rule, int rulePartIndex)
{
    switchOf(FRUEnableds, rule, rulePartIndex, "TInst.MNT_RUDisable") = false;
}

void TInst::MNT_RUScalingCustom提升(const TRule &rule, int rulePartIndex)
{
    // Doubling and halving compound: two raises from 1 give 4, a lowering then gives 2, and 重置
    // returns the part to 1.
    switchOf(FRUScalings, rule, rulePartIndex, "TInst.MNT_RUScalingCustom提升") *= 2.0f;
}

void TInst::MNT_RUScalingCustom降低(const TRule &rule, int rulePartIndex)
{
    switchOf(FRUScalings, rule, rulePartIndex, "TInst.MNT_RUScalingCustom降低") /= 2.0f;
}

void TInst::MNT_RUScalingCustom重置(const TRule &rule, int rulePartIndex)
{
    switchOf(FRUScalings, rule, rulePartIndex, "TInst.MNT_RUScalingCustom重置") = 1.0f;
}

void TInst::MNT_RUScalingCustom设置(const TRule &rule, int rulePartIndex, float value2)
{
    float &scaling = switchOf(FRUScalings, rule, rulePartIndex, "TInst.MNT_RUScalingCustom设置");
    if (scaling != value2)
        scaling = value2;
}

void TInst::MNT_RU自动灵活Enable(const TRule &rule, int rulePartIndex)
{
    switchOf(FRU自动灵活s, rule, rulePartIndex, "TInst.MNT_RU自动灵活Enable") = true;
}

void TInst::MNT_RU自动灵活Disable(const TRule &rule, int rulePartIndex)
{
    switchOf(FRU自动灵活s, rule, rulePartIndex, "TInst.MNT_RU自动灵活Disable") = false;
}

void TInst::MNT_RU手动灵活Enable(const TRule &rule, int rulePartIndex)
{
    switchOf(FRU手动灵活s, rule, rulePartIndex, "TInst.MNT_RU手动灵活Enable") = true;
}

void TInst::MNT_RU手动灵活Disable(const TRule &rule, int rulePartIndex)
{
    switchOf(FRU手动灵活s, rule, rulePartIndex, "TInst.MNT_RU手动灵活Disable") = false;
}

} // namespace pk
