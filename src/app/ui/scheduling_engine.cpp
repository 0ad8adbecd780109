#include "app/ui/scheduling_engine.h"

#include "engine/lessons/parket.h"
#include "engine/tree/hit.h"
#include "model/inst.h"

namespace pk {

namespace {

class TSchedulingEngine final : public TEnginePort {
public:
    bool SchedulingAvailable() const override { return true; }
    bool CheckBefore战阵开场(TInst &inst) override { return inst.CheckBefore战阵开场(); }
    void 战阵开场(TInst &inst) override { inst.战阵开场(); }
    void 战阵收场(TInst &inst) override { inst.战阵收场(); }
    QList<TParket *> CollectUnfixedSettled(const QList<TParket *> &called) override
    {
        QList<TParket *> r;
        for (TParket *p : called)
            if (p->Settled() && !p->Fixed())
                r.append(p);
        return r;
    }
    void SOWUnSettles(TInst &inst, const QList<TParket *> &parkets) override { inst.SOWUnSettles(parkets); }
    int SOWAutoArrange(TInst &inst, const QList<TParket *> &called, int passLimit, bool mode) override
    {
        return inst.SOWAutoArrange(called, passLimit, mode);
    }
    float Teacher单时课数禁超一孬(const TInst &inst) override
    {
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
