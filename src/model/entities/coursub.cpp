#include "model/entities/coursub.h"

#include "model/entities/course.h"
#include "model/registry.h"

namespace pk {

TCoursub::TCoursub(TCourse *course, const QString &ext) : FCourse(course), FExt(ext)
{
    TInst &inst = taskFor("TCoursub.Create");
    if (course->FExts_Coursub.contains(ext))
        raise("TCoursub.Create");
    registerNamed(inst.FCoursubs, inst.FNames_Coursub, this, Name(), "TCoursub.Create");
    course->FCoursubs.append(this);
    course->FExts_Coursub.insert(ext, this);
}

TCoursub::~TCoursub()
{
    if (TInst *inst = currentInst())
        unregisterNamed(inst->FCoursubs, inst->FNames_Coursub, this, Name());
    if (FCourse->FExts_Coursub.value(FExt) == this)
        FCourse->FExts_Coursub.remove(FExt);
    FCourse->FCoursubs.removeOne(this);
}

QString TCoursub::Name() const { return IsVoid() ? FCourse->FName : FCourse->FName + u'-' + FExt; }

} // namespace pk
