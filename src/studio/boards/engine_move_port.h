#pragma once

#include "studio/boards/drop_map.h"

namespace pk::boards {

// The manual single move of the scheduling engine behind a drag: Begin opens
// the drag's mode and caches one move per target, Facts reads a cached move
// (its strict-rule hints and its evaluation change), Complete makes it and
// Cancel drops them all, all on the task the drag began on. A task without
// its run-time state moves as the plain port does.
class TEngineMovePort final : public TManualMovePort {
public:
    void Begin(TInst &inst, TParket *parket) override;
    TMoveFacts Facts(TParket *parket, TPosite *target) override;
    QList<TParket *> Complete(TParket *parket, TPosite *target) override;
    void Cancel(TParket *parket) override;

private:
    // The task of the drag under way, and whether it has its run-time state.
    TInst *m_inst = nullptr;
    bool m_engine = false;
    TPlainMovePort m_plain;
};

// The one the program installs.
TEngineMovePort &engineMovePort();

} // namespace pk::boards
