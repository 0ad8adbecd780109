#include "model/requirements/requirement_hooks.h"

namespace pk {

void RequirementsDoBefore_BanDel(TBan *) {}
void RequirementsDoBefore_TeacherDel(TTeacher *) {}
void RequirementsDoBefore_CourseDel(TCourse *) {}
void RequirementsDoAfter_ElemNew(TElem *) {}
void RequirementsDoBefore_ElemDel(TElem *) {}
void RequirementsDoAfter_ElemAddTeacher(TElem *, TTeacher *) {}
void RequirementsDoBefore_ElemRemoveTeacher(TElem *, TTeacher *) {}

} // namespace pk
