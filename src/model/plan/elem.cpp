#include "model/plan/elem.h"

#include "model/registry.h"

namespace pk {

TElem::TElem() { taskFor("TElem.Create").FElems.append(this); }

TElem::~TElem()
{
    if (TInst *inst = currentInst()) {
        inst->FElems.removeOne(this);
        inst->F合班Elems.removeOne(this);
    }
}

} // namespace pk
