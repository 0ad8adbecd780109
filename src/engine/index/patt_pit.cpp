// The patterns' side of the pattern index: one index per pattern while the
// run-time state is built.

#include "core/fault.h"
#include "engine/index/pito.h"
#include "model/lessons/patt.h"
#include "model/inst.h"
#include "model/registry.h"

namespace pk {

void TPatt::BuildPITObj()
{
    // Built before the old one goes: a failing build leaves the pattern as
    // it was.
    auto *pito = new TPITO(this);
    delete FPITObj;
    FPITObj = pito;
}

void TPatt::FreePITObj()
{
    delete FPITObj;
    FPITObj = nullptr;
}

void TPatt::RefreshPITObj()
{
    if (FPITObj)
        BuildPITObj();
}

void TPatt::BuildPITObjs()
{
    for (TPatt *p : taskFor("TPatt.BuildPITObjs").FPatts)
        p->BuildPITObj();
}

void TPatt::FreePITObjs()
{
    TInst *inst = currentInst();
    if (!inst)
        return;
    for (TPatt *p : inst->FPatts)
        p->FreePITObj();
}

double TPatt::Weight() const
{
    if (!FPITObj)
        raise("TPatt.Weight");
    return CalcWeight(BanCount(), FPITObj->Weight(), NOH());
}

} // namespace pk
