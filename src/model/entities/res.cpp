#include "model/entities/res.h"

#include "core/calendar.h"
#include "model/tables/grid.h"
#include "model/registry.h"

namespace pk {

TRes::TRes(const QString &name) : FName(name)
{
    TInst &inst = taskFor("TRes.Create");
    registerNamed(inst.FReses, inst.FNames_Res, this, name, "TRes.Create");
}

TRes::~TRes()
{
    if (TInst *inst = currentInst()) {
        DestructRellEleans(this);
        unregisterNamed(inst->FReses, inst->FNames_Res, this, FName);
    }
}

void TRes::ConstructRellEleans(TRes *res)
{
    TInst &inst = taskFor("TRes.ConstructRellEleans");
    const TCalen &calen = gridCalen("TRes.ConstructRellEleans");
    constructCells(inst.FReses_HArray_Rell, inst.FReses_WAHArray_Rean, res, calen.NUM_W(), calen.NUM_H());
}

void TRes::DestructRellEleans(TRes *res)
{
    TInst &inst = taskFor("TRes.DestructRellEleans");
    destructCells(inst.FReses_HArray_Rell, inst.FReses_WAHArray_Rean, res);
}

} // namespace pk
