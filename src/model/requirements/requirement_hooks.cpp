/*
 * Passes class, teacher, course and element changes on to the current task's three requirement
 * lists (FBists, FTists, FBistls). Each entry point first collects the requirements concerned, by
 * shared class or teacher and usually by counted course, and only then calls their hooks. With no
 * current task, every entry point does nothing. Element creation tells the lists in the order
 * bists, teachers, class-lists; deletion goes in the reverse order.
 */
#include "model/requirements/requirement_hooks.h"

#include "model/entities/course.h"
#include "model/inst.h"
#include "model/plan/elem.h"
#include "model/requirements/requirements.h"

namespace pk {

namespace {

template <typename T>
bool shares(const QList<T *> &a, const QList<T *> &b)
{
    // True when the two lists share at least one pointer; if either list is empty, it is false.
    for (T *x : a)
        if (b.contains(x))
            return true;
    return false;
}

// The requirements of one list that the predicate selects, taken before any
// of them is told.
template <typename R, typename P>
QList<R *> selected(const QList<R *> &all, P concerns)
{
    // The selection is finished before any hook runs, so a hook that changes the live list cannot
    // change which requirements are told.
    QList<R *> out;
    for (R *r : all)
        if (concerns(r))
            out.append(r);
    return out;
}

} // namespace

void RequirementsDoBefore_BanDel(TBan *ban)
{
    TInst *inst = currentInst();
    if (!inst)
        return;
    // Class deletion is matched by class membership alone, not by course, and teacher requirements
    // are not involved.
    for (TBist *r : selected(inst->FBists, [&](TBist *r) { return r->FBans.contains(ban); }))
        r->MNTDoBefore_BanDel(ban);
    for (TBistl *r : selected(inst->FBistls, [&](TBistl *r) { return r->FBans.contains(ban); }))
        r->MNTDoBefore_BanDel(ban);
}

void RequirementsDoBefore_TeacherDel(TTeacher *teacher)
{
    TInst *inst = currentInst();
    if (!inst)
        return;
    for (TTist *r : selected(inst->FTists, [&](TTist *r) { return r->FTeachers.contains(teacher); }))
        r->MNTDoBefore_TeacherDel(teacher);
}

void RequirementsDoBefore_CourseDel(TCourse *course)
{
    TInst *inst = currentInst();
    if (!inst)
        return;
    // One generic lambda serves all three kinds, since each has CountsCourse; deletion tells the
    // class-lists first and the bists last.
    const auto counts = [&](auto *r) { return r->CountsCourse(course); };
    for (TBistl *r : selected(inst->FBistls, counts))
        r->MNTDoBefore_CourseDel(course);
    for (TTist *r : selected(inst->FTists, counts))
        r->MNTDoBefore_CourseDel(course);
    for (TBist *r : selected(inst->FBists, counts))
        r->MNTDoBefore_CourseDel(course);
}

namespace {

// The requirements of each kind that share a class (a teacher) with the
// element and count its course.
struct ElemConcerns {
    QList<TBist *> bists;
    QList<TTist *> tists;
    QList<TBistl *> bistls;
};

ElemConcerns concernedBy(const TInst &inst, const TElem *elem)
{
    // A requirement concerns the element only if both hold: it has at least one of the element's
    // classes (or teachers), and it counts the element's course. A requirement on the right class
    // but for another course is skipped.
    const auto byClass = [&](auto *r) { return shares(elem->FBans, r->FBans) && r->CountsCourse(elem->FCourse); };
    const auto byTeacher = [&](TTist *r) {
        return shares(elem->FTeachers, r->FTeachers) && r->CountsCourse(elem->FCourse);
    };
    return {selected(inst.FBists, byClass), selected(inst.FTists, byTeacher), selected(inst.FBistls, byClass)};
}

} // namespace

void RequirementsDoAfter_ElemNew(TElem *elem)
{
    TInst *inst = currentInst();
    if (!inst)
        return;
    const ElemConcerns c = concernedBy(*inst, elem);
    for (TBist *r : c.bists)
        r->MNTDoAfter_ElemNew(elem);
    for (TTist *r : c.tists)
        r->MNTDoAfter_ElemNew(elem);
    for (TBistl *r : c.bistls)
        r->MNTDoAfter_ElemNew(elem);
}

void RequirementsDoBefore_ElemDel(TElem *elem)
{
    TInst *inst = currentInst();
    if (!inst)
        return;
    // This is the reverse of the ElemNew order, so teardown undoes creation in mirror order.
    const ElemConcerns c = concernedBy(*inst, elem);
    for (TBistl *r : c.bistls)
        r->MNTDoBefore_ElemDel(elem);
    for (TTist *r : c.tists)
        r->MNTDoBefore_ElemDel(elem);
    for (TBist *r : c.bists)
        r->MNTDoBefore_ElemDel(elem);
}

namespace {

QList<TTist *> tistsOfTeacherCourse(const TElem *elem, TTeacher *teacher)
{
    TInst *inst = currentInst();
    // Without a task, the result is an empty list, so both teacher hooks below do nothing.
    if (!inst)
        return {};
    return selected(inst->FTists,
                    [&](TTist *r) { return r->FTeachers.contains(teacher) && r->CountsCourse(elem->FCourse); });
}

} // namespace

void RequirementsDoAfter_ElemAddTeacher(TElem *elem, TTeacher *teacher)
{
    // Only teacher requirements naming this one teacher are told, not those of the element's other
    // teachers.
    for (TTist *r : tistsOfTeacherCourse(elem, teacher))
        r->MNTDoAfter_ElemAddTeacher(elem, teacher);
}

void RequirementsDoBefore_ElemRemoveTeacher(TElem *elem, TTeacher *teacher)
{
    for (TTist *r : tistsOfTeacherCourse(elem, teacher))
        r->MNTDoBefore_ElemRemoveTeacher(elem, teacher);
}

} // namespace pk
