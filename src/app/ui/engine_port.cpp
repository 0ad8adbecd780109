#include "app/ui/engine_port.h"

#include "core/notifier.h"
#include "model/inst.h"

namespace pk {

namespace {

class TUnavailableEngine final : public TEnginePort {
public:
    bool SchedulingAvailable() const override { return false; }
    // Validation and the run-time state are the model's and the engine's own.
    bool CheckBefore战阵开场(TInst &inst) override { return inst.CheckBefore战阵开场(); }
    void 战阵开场(TInst &inst) override { inst.战阵开场(); }
    void 战阵收场(TInst &inst) override { inst.战阵收场(); }
    QList<TParket *> CollectUnfixedSettled(const QList<TParket *> &) override { return {}; }
    void SOWUnSettles(TInst &, const QList<TParket *> &) override { refuse(); }
    int SOWAutoArrange(TInst &, const QList<TParket *> &, int, bool) override
    {
        refuse();
        return 0;
    }
    float Teacher单时课数禁超一孬(const TInst &) override { return 0; }

private:
    static void refuse() { notifier().information(QStringLiteral("提示"), SchedulingNotAvailableText()); }
};

TUnavailableEngine g_unavailable;
TEnginePort *g_current = nullptr;

} // namespace

TEnginePort &enginePort() { return g_current ? *g_current : g_unavailable; }

TEnginePort *setEnginePort(TEnginePort *port)
{
    TEnginePort *previous = g_current;
    g_current = port;
    return previous;
}

QString SchedulingNotAvailableText() { return QStringLiteral("本版本尚未提供排课引擎，无法进行有关操作！"); }

} // namespace pk
