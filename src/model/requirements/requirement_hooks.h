#pragma once

namespace pk {

class TBan;
class TTeacher;
class TCourse;

// What the time-range requirements of the task do before a class, teacher or
// course they may name is deleted: each requirement drops it from its lists.
// The requirements are kept as their stored text until they become objects
// of the model, so until then there is nothing to tell.
void RequirementsDoBefore_BanDel(TBan *ban);
void RequirementsDoBefore_TeacherDel(TTeacher *teacher);
void RequirementsDoBefore_CourseDel(TCourse *course);

} // namespace pk
