#include "studio/boards/engine_move_port.h"

#include "core/current_task.h"
#include "core/rule.h"
#include "model/lessons/parket.h"
#include "engine/whatif/vari.h"
#include "engine/whatif/vito.h"
#include "model/inst.h"

#include <utility>

namespace pk::boards {

// Every call works on the drag's own task: the model and the engine read the
// current task, which another tab may have become meanwhile.

void TEngineMovePort::Begin(TInst &inst, TParket *parket)
{
    ScopedCurrentTask current(&inst);
    m_inst = &inst;
    m_engine = inst.Thescened();
    if (m_engine)
        inst.SOWSingleManualBegin(parket);
    else
        m_plain.Begin(inst, parket);
}

TMoveFacts TEngineMovePort::Facts(TParket *parket, TPosite *target)
{
    ScopedCurrentTask current(m_inst);
    if (!m_engine)
        return m_plain.Facts(parket, target);
    TMoveFacts f;
    TVari *v = parket->FSOWMobilized ? parket->FSOWVaris.value(target) : nullptr;
    if (!v)
        return f;
    f.HasMove = true;
    f.Passable = v->IsPassable();
    if (!f.Passable)
        return f;
    QList<QPair<TRule *, int>> strict;
    if (v->Check严格规则恶化_手动(strict)) {
        // A grey target: its evaluation is never needed.
        for (const auto &[rule, part] : std::as_const(strict))
            f.StrictHints.append(rule->违规提示(part));
        return f;
    }
    const TEVGeneral &change = v->VITO()->EVTotalChange;
    f.错 = change.错;
    f.矬 = change.矬;
    return f;
}

QList<TParket *> TEngineMovePort::Complete(TParket *parket, TPosite *target)
{
    // The drag ends here, also when the move fails.
    TInst *inst = std::exchange(m_inst, nullptr);
    ScopedCurrentTask current(inst);
    if (!std::exchange(m_engine, false))
        return m_plain.Complete(parket, target);
    QList<TParket *> pooled;
    if (TVari *v = parket->FSOWVaris.value(target))
        for (qsizetype i = 1; i < v->Parters().size(); ++i)
            if (v->ParterInfos()[i].dr < 0)
                pooled.append(v->Parters()[i]);
    inst->SOWSingleManualComplete(parket, target);
    return pooled;
}

void TEngineMovePort::Cancel(TParket *parket)
{
    TInst *inst = std::exchange(m_inst, nullptr);
    ScopedCurrentTask current(inst);
    if (!std::exchange(m_engine, false))
        return m_plain.Cancel(parket);
    inst->SOWSingleManualCancel(parket);
}

TEngineMovePort &engineMovePort()
{
    static TEngineMovePort port;
    return port;
}

} // namespace pk::boards
