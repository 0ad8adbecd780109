#include "model/entities/course.h"

#include "model/registry.h"

namespace pk {

TCourse::TCourse(const QString &name) : FName(name)
{
    TInst &inst = taskFor("TCourse.Create");
    registerNamed(inst.FCourses, inst.FNames_Course, this, name, "TCourse.Create");
}

TCourse::~TCourse()
{
    if (TInst *inst = currentInst())
        unregisterNamed(inst->FCourses, inst->FNames_Course, this, FName);
}

bool TCourse::FindItem(const QString &vName, TCourse *&aItem)
{
    aItem = taskFor("TCourse.FindItem").FNames_Course.value(vName, nullptr);
    return aItem != nullptr;
}

TCourse *TCourse::GetItem(const QString &vName)
{
    TCourse *item = nullptr;
    if (!FindItem(vName, item))
        raise("TCourse.GetItem");
    return item;
}

} // namespace pk
