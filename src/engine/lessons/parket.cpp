/*
 * Each lesson piece stays listed in its pattern and in the current task from construction to
 * destruction, so deleting a piece is all it takes to unregister it.
 */
#include "engine/lessons/parket.h"

#include "engine/lessons/patt.h"
#include "model/inst.h"

namespace pk {

TParket::TParket(TPatt *patt) : FPatt(patt)
{
    patt->FParkets.append(this);
    if (TInst *inst = currentInst()) {
        inst->FParkets.append(this);
        inst->FWaitingParkets.append(this);
    }
}

TParket::~TParket()
{
    FPatt->FParkets.removeOne(this);
    FPatt->FSettledParkets.removeOne(this);
    if (TInst *inst = currentInst()) {
        inst->FParkets.removeOne(this);
        inst->FWaitingParkets.removeOne(this);
        inst->FSettledParkets.removeOne(this);
    }
}

void TParket::UnLoads()
{
    TInst *inst = currentInst();
    if (!inst)
        return;
    // A copy, because each delete removes its piece from inst->FParkets while the walk goes on.
    const QList<TParket *> all = inst->FParkets;
    for (auto it = all.crbegin(); it != all.crend(); ++it)
        delete *it;
}

} // namespace pk
