/*
 * Base behaviour of a rule, and the registry that holds rules. Build asks the Declare* hooks which
 * levels and count limits a rule supports, then registers its modes. The getters for enabled
 * state, strength and flexibility read the current task's per-class switch lists, part by part for
 * a parted rule and at index 0 otherwise. Many methods come in an unparted and a Parted form, and
 * raise when called on the wrong kind of rule or when a subclass has not supplied its own version.
 * The rule manager owns its rules, and a scoped override can replace the process-wide manager.
 */
#include "core/rule.h"

#include "core/fault.h"
#include "core/rule_gate.h"

namespace pk {

TRule::~TRule() = default;

// Drops the first three characters of ClassName; a shorter name gives an empty result.
QString TRule::Name() const { return ClassName().mid(3); }

void TRule::Build()
{
    // Slot 0 is the Y level and slot 1 the R level; Get未明指语调 reads slot 0.
    FYREnabled = {DeclareYEnabled(), DeclareREnabled()};
    FYREnabledCount = int(FYREnabled[0]) + int(FYREnabled[1]);
    FNL = DeclareNL();
    if (FNL) {
        DeclareNLTends(FNLTends_Checked);
        // Tends are appended in this fixed order, whatever order the hook checked them in; the
        // checked array is indexed by the enum value.
        for (TRNLTend t : {TRNLTend::至少, TRNLTend::恰好, TRNLTend::至多})
            if (FNLTends_Checked[size_t(t)])
                FNLTends.Append(t);
        FNLAutoSupported = DeclareNLAuto();
        FNL单双周乘除2 = DeclareNL单双周乘除2();
    }
    FDD = DeclareDD();
    // Runs last because it reads FNL and FNLTends, which are set above.
    RegistModes();
}

int TRule::PartCount() const { return 1; }

QString TRule::IndexToPart(int) const { raise("TRule.IndexToPart"); }

float TRule::Strengthin() const
{
    if (Parted())
        raise("TRule.Strengthin");
    return 1;
}

float TRule::StrengthinParted(int) const
{
    if (!Parted())
        raise("TRule.StrengthinParted");
    return 1;
}

bool TRule::UserVisible(int part) const
{
    // An unparted rule accepts only -1; a parted rule accepts 0..PartCount()-1.
    const bool fits = Parted() ? part >= 0 && part < PartCount() : part == -1;
    if (!fits)
        raise("TRule.UserVisible");
    return true;
}

bool TRule::UserVisibleNoParted() const
{
    if (Parted())
        raise("TRule.UserVisibleNoParted:PartedRule不可调用本方法");
    return true;
}

bool TRule::UserVisibleParted(int) const { return false; }

// A rule that can be strict, or soft, gives its own value at that level; the
// base has none to give.
float TRule::GetVITO错值(const TVITO *, int) const
{
    // A rule without the R level has no value there and gets 0; a rule with it must override this,
    // or the call raises.
    if (!DeclareREnabled())
        return 0;
    raise("TRule.GetVITO错值");
}

float TRule::GetHITO孬值(int, EType level) const
{
    // Each level gives 0 when the rule does not enable it; every other case raises.
    if (level == EType::Y && !DeclareYEnabled())
        return 0;
    if (level == EType::R && !DeclareREnabled())
        return 0;
    raise("TRule.GetHITO孬值");
}

QString TRule::GetGateUOS(const void *) const { return {}; }
bool TRule::DeclareNL() const { return false; }
void TRule::DeclareNLTends(std::array<bool, 3> &tends) const { tends = {false, false, false}; }
bool TRule::DeclareNLAuto() const { return false; }
bool TRule::DeclareNL单双周乘除2() const { return false; }
QString TRule::DeclareNL限数目标() const { return {}; }
bool TRule::DeclareDD() const { return false; }
TEQNotation TRule::DeclareFNSEQN() const { return TEQNotation::enGYR; }
bool TRule::DeclareFNSGEmpty() const { return true; }

void TRule::RegistModes()
{
    if (!FNL)
        return;
    const QString target = DeclareNL限数目标();
    // With one tend, the mode char is a space and the name is the target plus that tend's char;
    // with several tends, each tend's char becomes its own mode.
    if (FNLTends.GetLen() == 1) {
        RegistMode(u' ', target + TRNLTendHelper::ToChar(FNLTends[0]));
        return;
    }
    for (TRNLTend t : FNLTends) {
        const QChar c = TRNLTendHelper::ToChar(t);
        RegistMode(c, target + c);
    }
}

bool TRule::DeclareYEnabled() const { return false; }
bool TRule::DeclareREnabled() const { return false; }

TRUTone TRule::Get未明指语调() const { return FYREnabled[0] ? TRUTone::尽量 : TRUTone::必须; }

// Only a rule with exactly one mode has an implicit mode; otherwise the result is a null QChar.
QChar TRule::Get未明指模式() const { return FModeCount == 1 ? FModes[0] : QChar(); }

QString TRule::TitleNoParted() const
{
    if (Parted())
        raise("TRule.TitleNoParted:PartedRule不可调用本方法");
    return ClassName();
}

QString TRule::TitleParted(int) const
{
    if (Parted())
        raise("TRule.TitleParted:PartedRule应实现子类方法");
    raise("TRule.TitleParted:noPartedRule不可调用本方法");
}

TEBrief TRule::CalcEBrief() const
{
    if (Parted())
        raise("TRule.CalcEBrief:PartedRule不可调用本方法");
    raise("TRule.CalcEBrief:noPartedRule应实现子类方法");
}

void TRule::GetNaoHITEMs(TArrayEx<std::pair<THITEM *, EType>> &) const
{
    if (Parted())
        raise("TRule.GetNaoHITEMs:PartedRule不可调用本方法");
    raise("TRule.GetNaoHITEMs:noPartedRule应实现子类方法");
}

TEBrief TRule::CalcEBriefParted(int) const
{
    if (Parted())
        raise("TRule.CalcEBriefParted:PartedRule应实现子类方法");
    raise("TRule.CalcEBriefParted:noPartedRule不可调用本方法");
}

void TRule::GetNaoHITEMsParted(int, TArrayEx<std::pair<THITEM *, EType>> &) const
{
    if (Parted())
        raise("TRule.GetNaoHITEMsParted:PartedRule应实现子类方法");
    raise("TRule.GetNaoHITEMsParted:noPartedRule不可调用本方法");
}

QList<bool> TRule::Get自动灵活Default() const { return QList<bool>(PartCount(), true); }
QList<bool> TRule::Get手动灵活Default() const { return QList<bool>(PartCount(), true); }

bool TRule::TryGetVITO黄红变化趋势ID(const TVITO *, TEQ黄红变化趋势 &) const
{
    if (Parted())
        raise("TRule.TryGetVITO黄红变化趋势ID:PartedRule不可调用本方法");
    return false;
}

bool TRule::TryGetVITO黄红变化趋势IDParted(int, const TVITO *, TEQ黄红变化趋势 &) const
{
    if (!Parted())
        raise("TRule.TryGetVITO黄红变化趋势IDParted:noPartedRule不可调用本方法");
    return false;
}

QString TRule::违规提示(int part) const
{
    return QStringLiteral("规则违反:") + (Parted() ? TitleParted(part) : TitleNoParted());
}

void TRule::RegistMode(QChar mode, const QString &name)
{
    // A mode char and a name may each be registered once; a repeat of either raises before any
    // list changes.
    if (FModes_功名.contains(mode) || F功名s_Mode.contains(name))
        raise("TRule.RegistMode");
    FModes.Append(mode);
    FModes_功名.insert(mode, name);
    F功名s_Mode.insert(name, mode);
    // Longest first; of equal lengths the later one first.
    qsizetype at = 0;
    // Stops at the first name that is not longer than the new one, so the new name goes before
    // equal lengths: with "abc","de" and new "fg", the order becomes "abc","fg","de".
    while (at < F功名由长短序列.size() && F功名由长短序列[at].size() > name.size())
        ++at;
    F功名由长短序列.insert(at, name);
    ++FModeCount;
}

namespace {

// The item of one part of a rule in one of the current task's switch
// dictionaries; a missing task, entry or part is a fault of the caller.
template <typename T>
const T &switchItem(const QHash<TRuleClass, QList<T>> TInstBase::*dict, TRuleClass cls, int part,
                    const char *where)
{
    // With no current task, this raises with the caller's tag.
    const TInstBase *task = currentTask();
    if (!task)
        raise(where);
    const auto &d = task->*dict;
    const auto it = d.constFind(cls);
    if (it == d.constEnd() || part < 0 || part >= it->size())
        raise(where);
    return (*it)[part];
}

} // namespace

bool TRule::Enabled() const
{
    if (Parted())
        raise("TRule.Enabled");
    return switchItem(&TInstBase::FRUEnableds, RuleClass(), 0, "TRule.Enabled");
}

bool TRule::EnabledParted(int part) const
{
    if (!Parted())
        raise("TRule.EnabledParted");
    return switchItem(&TInstBase::FRUEnableds, RuleClass(), part, "TRule.EnabledParted");
}

float TRule::Strength() const
{
    if (Parted())
        raise("TRule.Strength");
    // The rule's own strength scaled by the task's factor for this class: the base Strengthin of 1
    // with a factor of 0.5 gives 0.5.
    return Strengthin() * switchItem(&TInstBase::FRUScalings, RuleClass(), 0, "TRule.Strength");
}

float TRule::StrengthParted(int part) const
{
    if (!Parted())
        raise("TRule.StrengthParted");
    return StrengthinParted(part)
        * switchItem(&TInstBase::FRUScalings, RuleClass(), part, "TRule.StrengthParted");
}

bool TRule::自动灵活(int part) const
{
    // An unparted rule always reads index 0, whatever part is passed.
    return switchItem(&TInstBase::FRU自动灵活s, RuleClass(), Parted() ? part : 0, "TRule.自动灵活");
}

bool TRule::手动灵活(int part) const
{
    return switchItem(&TInstBase::FRU手动灵活s, RuleClass(), Parted() ? part : 0, "TRule.手动灵活");
}

void TRule::GetEReport(TEReport &report) const
{
    if (Parted())
        raise("TRule.GetEReport:PartedRule不可调用此方法");
    // NaoHITEMs are gathered only when the brief is not OK; on OK the list is left as it was
    // passed in.
    report.Brief = CalcEBrief();
    if (report.Brief != TEBrief::eqbOK)
        GetNaoHITEMs(report.NaoHITEMs);
}

void TRule::GetEReportParted(int part, TEReport &report) const
{
    if (!Parted())
        raise("TRule.GetEReportParted:noPartedRule不可调用本方法");
    report.Brief = CalcEBriefParted(part);
    if (report.Brief != TEBrief::eqbOK)
        GetNaoHITEMsParted(part, report.NaoHITEMs);
}

QString TRule::GetTextOf违规提示(const QList<QPair<const TRule *, int>> &pairs)
{
    QStringList texts;
    for (const auto &p : pairs)
        texts.append(p.first->违规提示(p.second));
    // Joined with CRLF; an empty list gives an empty string.
    return texts.join(QStringLiteral("\r\n"));
}

void TRuleManager::AddRule(std::unique_ptr<TRule> rule)
{
    const TRuleClass cls = rule->RuleClass();
    // One rule per class; FDict keeps raw pointers into the objects owned by FObjects.
    if (FDict.contains(cls))
        raise("TRuleManager.AddRule");
    FDict.insert(cls, rule.get());
    FObjects.push_back(std::move(rule));
}

TRule &TRuleManager::GetItem(int index) const
{
    if (index < 0 || index >= Count())
        raise("TRuleManager.GetItem");
    return *FObjects[size_t(index)];
}

namespace {
TRuleManager *g_override = nullptr;
}

TRuleManager &ruleManager()
{
    static TRuleManager process;
    // An installed override wins; otherwise the static manager created on the first call is used.
    return g_override ? *g_override : process;
}

ScopedRuleManager::ScopedRuleManager(TRuleManager *manager) : m_previous(g_override)
{
    // Saves the previous override, so nested scopes restore in reverse order; nullptr returns to
    // the process manager.
    g_override = manager;
}

ScopedRuleManager::~ScopedRuleManager() { g_override = m_previous; }

} // namespace pk
