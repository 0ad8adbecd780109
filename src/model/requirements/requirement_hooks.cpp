#include "model/requirements/requirement_hooks.h"

namespace pk {

void RequirementsDoBefore_BanDel(TBan *) {}
void RequirementsDoBefore_TeacherDel(TTeacher *) {}
void RequirementsDoBefore_CourseDel(TCourse *) {}

} // namespace pk
