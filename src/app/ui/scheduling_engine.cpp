/*
 * Adapts the TEnginePort interface onto TInst's own methods and SOWSchedule and keeps no state of
 * its own; schedulingEngine hands out one function-local static instance, built on its first call.
 */
#include "app/ui/scheduling_engine.h"

#include "engine/tree/hit.h"
#include "model/inst.h"

namespace pk {

namespace {

class TSchedulingEngine final : public TEnginePort {
public:
    bool CheckBefore战阵开场(TInst &inst) override { return inst.CheckBefore战阵开场(); }
    void 战阵开场(TInst &inst) override { inst.战阵开场(); }
    void 战阵收场(TInst &inst) override { inst.战阵收场(); }
    void SOWUnSettles(TInst &inst, const QList<TParket *> &parkets) override { inst.SOWUnSettles(parkets); }
    TScheduleSummary Schedule(TInst &inst, const TScheduleRequest &request) override
    {
        return SOWSchedule(inst, request);
    }
    float Teacher单时课数禁超一孬(const TInst &inst) override
    {
        // Yields 0 when the instance is not Thescened or THITO::Of gives no root; otherwise it
        // yields the root's 孬 field as a float.
        const THITO *root = inst.Thescened() ? THITO::Of(inst) : nullptr;
        return root ? float(root->EV教师单时课数禁超一.孬) : 0.0f;
    }
};

} // namespace

TEnginePort &schedulingEngine()
{
    static TSchedulingEngine engine;
    return engine;
}

} // namespace pk
