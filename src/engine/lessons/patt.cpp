/*
 * A pattern joins the current task's pattern list when made and leaves all three of the task's
 * pattern lists when freed. The destructor is private, so Destroy is the only way to free one, and
 * Destroy raises while the pattern still has pieces.
 */
#include "engine/lessons/patt.h"

#include "core/fault.h"
#include "core/notifier.h"
#include "engine/lessons/parket.h"
#include "model/inst.h"

namespace pk {

TPatt::TPatt()
{
    if (TInst *inst = currentInst())
        inst->FPatts.append(this);
}

TPatt::~TPatt()
{
    if (TInst *inst = currentInst()) {
        inst->FPatts.removeOne(this);
        inst->FXPatts.removeOne(this);
        inst->FWaitingPatts.removeOne(this);
    }
}

TParket *TPatt::AddParketAnyOne() { return new TParket(this); }

bool TPatt::RemoveParketAnyOne()
{
    TParket *victim = nullptr;
    for (auto it = FParkets.crbegin(); it != FParkets.crend() && !victim; ++it)
        if (!(*it)->Settled())
            victim = *it;
    // Only when no piece waits does it fall back to the last placed one; that piece's destructor
    // takes it off FSettledParkets.
    if (!victim && !FSettledParkets.isEmpty())
        victim = FSettledParkets.last();
    if (!victim) {
        notifier().error(QString(), QStringLiteral("RPAO"));
        return false;
    }
    delete victim;
    return true;
}

void TPatt::Destroy()
{
    if (!FParkets.isEmpty())
        raise("TPatt.Destroy");
    delete this;
}

void TPatt::UnLoads()
{
    TInst *inst = currentInst();
    if (!inst)
        return;
    // A copy, since each Destroy removes its pattern from inst->FPatts during the walk.
    const QList<TPatt *> all = inst->FPatts;
    for (auto it = all.crbegin(); it != all.crend(); ++it)
        (*it)->Destroy();
}

} // namespace pk
