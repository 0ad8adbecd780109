// The rules' verdicts, violation lists and root read-outs: every rule
// answers through the evaluation tree of the current task.

#include "core/fault.h"
#include "engine/rules/rules.h"
#include "engine/tree/hit.h"
#include "engine/tree/verdicts.h"

namespace pk {

namespace {

// Returns the evaluation tree of the current task, and raises with the caller's label when there
// is none, so no rule operation below reads a missing tree.
const THITO &currentTree(const char *where)
{
    const THITO *o = THITO::Current();
    if (!o)
        raise(where);
    return *o;
}

} // namespace

TEBrief TDeclaredRule::CalcEBrief() const
{
    // A parted rule answers the unparted call through TRule. Otherwise the rule class is the rule
    // number, and part 0 is passed, which HITVerdict ignores for an unparted rule.
    if (Parted())
        return TRule::CalcEBrief();
    return HITVerdict(currentTree("TRule.CalcEBrief"), int(RuleClass()), 0);
}

void TDeclaredRule::GetNaoHITEMs(TArrayEx<std::pair<THITEM *, EType>> &items) const
{
    if (Parted())
        return TRule::GetNaoHITEMs(items);
    HITNaoItems(currentTree("TRule.GetNaoHITEMs"), int(RuleClass()), 0, items);
}

TEBrief TDeclaredRule::CalcEBriefParted(int part) const
{
    // This is the mirror case: only a parted rule reads its part from the tree.
    if (!Parted())
        return TRule::CalcEBriefParted(part);
    return HITVerdict(currentTree("TRule.CalcEBriefParted"), int(RuleClass()), part);
}

void TDeclaredRule::GetNaoHITEMsParted(int part, TArrayEx<std::pair<THITEM *, EType>> &items) const
{
    if (!Parted())
        return TRule::GetNaoHITEMsParted(part, items);
    HITNaoItems(currentTree("TRule.GetNaoHITEMsParted"), int(RuleClass()), part, items);
}

float TDeclaredRule::GetHITO孬值(int part, EType level) const
{
    // There is no Parted test here, so part goes through unchanged to HITO孬值.
    return HITO孬值(currentTree("TRule.GetHITO孬值"), int(RuleClass()), part, level);
}

} // namespace pk
