#pragma once

namespace pk {

class TBan;
class TTeacher;
class TCourse;
class TElem;

// What the time-range requirements of the task do before a class, teacher or
// course they may name is deleted: each requirement that names it drops it
// from its lists and its links. Renames need nothing: the requirements hold
// the objects and write their names when saved.
void RequirementsDoBefore_BanDel(TBan *ban);
void RequirementsDoBefore_TeacherDel(TTeacher *teacher);
void RequirementsDoBefore_CourseDel(TCourse *course);

// What they do around the teaching plan's changes: an element made (also by
// merging or splitting combined classes), about to be deleted (also before a
// merge or split), and a teacher added to or about to leave an element. The
// class requirements go first for a new element, the run requirements first
// for a deleted one.
void RequirementsDoAfter_ElemNew(TElem *elem);
void RequirementsDoBefore_ElemDel(TElem *elem);
void RequirementsDoAfter_ElemAddTeacher(TElem *elem, TTeacher *teacher);
void RequirementsDoBefore_ElemRemoveTeacher(TElem *elem, TTeacher *teacher);

} // namespace pk
