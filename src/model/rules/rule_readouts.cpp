// The rules' verdicts, violation lists and root read-outs, and their changes
// under a move: every rule answers through the run-time state of the current
// task, which the engine builds.

#include "core/fault.h"
#include "model/rules/rules.h"
#include "model/inst.h"

namespace pk {

namespace {

const T战阵 &currentTree(const char *where)
{
    const TInst *inst = currentInst();
    if (!inst || !inst->F战阵 || !inst->F战阵->HasTree())
        raise(where);
    return *inst->F战阵;
}

// A move exists only while its task's run-time state is built and current.
const T战阵 &currentState(const char *where)
{
    const TInst *inst = currentInst();
    if (!inst || !inst->F战阵)
        raise(where);
    return *inst->F战阵;
}

} // namespace

TEBrief TDeclaredRule::CalcEBrief() const
{
    if (Parted())
        return TRule::CalcEBrief();
    return currentTree("TRule.CalcEBrief").TreeVerdict(int(RuleClass()), 0);
}

void TDeclaredRule::GetNaoHITEMs(TArrayEx<std::pair<THITEM *, EType>> &items) const
{
    if (Parted())
        return TRule::GetNaoHITEMs(items);
    currentTree("TRule.GetNaoHITEMs").TreeNaoItems(int(RuleClass()), 0, items);
}

TEBrief TDeclaredRule::CalcEBriefParted(int part) const
{
    if (!Parted())
        return TRule::CalcEBriefParted(part);
    return currentTree("TRule.CalcEBriefParted").TreeVerdict(int(RuleClass()), part);
}

void TDeclaredRule::GetNaoHITEMsParted(int part, TArrayEx<std::pair<THITEM *, EType>> &items) const
{
    if (!Parted())
        return TRule::GetNaoHITEMsParted(part, items);
    currentTree("TRule.GetNaoHITEMsParted").TreeNaoItems(int(RuleClass()), part, items);
}

float TDeclaredRule::GetHITO孬值(int part, EType level) const
{
    return currentTree("TRule.GetHITO孬值").Tree孬值(int(RuleClass()), part, level);
}

float TDeclaredRule::GetVITO错值(const TVITO *vito, int part) const
{
    if (!vito)
        raise("TRule.GetVITO错值");
    return currentState("TRule.GetVITO错值").VITO错值(*vito, int(RuleClass()), part);
}

bool TDeclaredRule::TryGetVITO黄红变化趋势ID(const TVITO *vito, TEQ黄红变化趋势 &trend) const
{
    if (Parted() || !vito)
        return TRule::TryGetVITO黄红变化趋势ID(vito, trend);
    return currentState("TRule.TryGetVITO黄红变化趋势ID").VITOTrend(*vito, int(RuleClass()), 0, trend);
}

bool TDeclaredRule::TryGetVITO黄红变化趋势IDParted(int part, const TVITO *vito, TEQ黄红变化趋势 &trend) const
{
    if (!Parted() || !vito)
        return TRule::TryGetVITO黄红变化趋势IDParted(part, vito, trend);
    return currentState("TRule.TryGetVITO黄红变化趋势IDParted").VITOTrend(*vito, int(RuleClass()), part, trend);
}

} // namespace pk
