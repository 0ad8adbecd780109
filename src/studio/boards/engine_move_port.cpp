#include "studio/boards/engine_move_port.h"

#include "core/rule.h"
#include "engine/lessons/parket.h"
#include "engine/whatif/vari.h"
#include "engine/whatif/vito.h"
#include "model/inst.h"

namespace pk::boards {

namespace {

TInst *scenedTask()
{
    TInst *inst = currentInst();
    return inst && inst->Thescened() ? inst : nullptr;
}

} // namespace

void TEngineMovePort::Begin(TParket *parket)
{
    TInst *inst = scenedTask();
    m_engine = inst != nullptr;
    if (m_engine)
        inst->SOWSingleManualBegin(parket);
    else
        m_plain.Begin(parket);
}

TMoveFacts TEngineMovePort::Facts(TParket *parket, TPosite *target)
{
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
    if (!m_engine)
        return m_plain.Complete(parket, target);
    m_engine = false;
    QList<TParket *> pooled;
    if (TVari *v = parket->FSOWVaris.value(target))
        for (qsizetype i = 1; i < v->Parters().size(); ++i)
            if (v->ParterInfos()[i].dr < 0)
                pooled.append(v->Parters()[i]);
    currentInst()->SOWSingleManualComplete(parket, target);
    return pooled;
}

void TEngineMovePort::Cancel(TParket *parket)
{
    if (!m_engine)
        return m_plain.Cancel(parket);
    m_engine = false;
    currentInst()->SOWSingleManualCancel(parket);
}

TEngineMovePort &engineMovePort()
{
    static TEngineMovePort port;
    return port;
}

} // namespace pk::boards
