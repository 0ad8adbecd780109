// What a pattern does when one of its elements gains or loses a teacher, a
// room need or its course subdivision: the element's week-hours move between
// the pattern's filings, and the pattern enters or leaves the lists of the
// entity concerned.

#include "model/lessons/parket.h"
#include "model/lessons/patt.h"
#include "model/entities/coursub.h"
#include "model/entities/res.h"
#include "model/entities/teacher.h"
#include "model/plan/elem.h"

#include <algorithm>

namespace pk {

namespace {

// Takes the element's week-hours out of a filing; answers whether it is left
// empty.
template <typename K>
bool unfile(TPattFiling<K> *filing, const std::vector<TElean *> &eleans)
{
    // A key with no filing has nothing to take out and answers false, so the caller drops nothing.
    if (!filing)
        return false;
    auto &v = filing->Eleans;
    // Removes every week-hour of the element from this filing, keeping the others in order; true
    // means the key is left with none and its filing can be dropped.
    v.erase(std::remove_if(v.begin(), v.end(),
                           [&](TElean *e) { return std::find(eleans.begin(), eleans.end(), e) != eleans.end(); }),
            v.end());
    return v.empty();
}

} // namespace

// An element without room needs has its week-hours under the nullptr room key. Since it is about
// to gain a need, they leave that filing, which is dropped once empty. An element that already has
// needs is filed under real rooms and is skipped.
void TPatt::MNTDoBefore_ElemAddRes(TElem *elem, TRes *, int)
{
    const TElemAbout *about = ElemAboutOf(elem);
    if (!about || !elem->FResNeeds.isEmpty())
        return;
    if (unfile(FReses_.Find(nullptr), about->Eleans))
        FReses_.Drop(nullptr);
}

void TPatt::MNTDoAfter_ElemAddRes(TElem *elem, TRes *res, int)
{
    const TElemAbout *about = ElemAboutOf(elem);
    if (!about)
        return;
    bool created = false;
    TPattFiling<TRes> *filing = FReses_.Obtain(res, created);
    // For a room new to the pattern, the pattern enters the room's list for its lesson kind and
    // each existing lesson joins the room before the week-hours are filed.
    if (created) {
        res->FPatts[FQ].append(filing->Link, this);
        for (TParket *p : FParkets)
            p->JoinRes(res);
    }
    filing->Eleans.insert(filing->Eleans.end(), about->Eleans.begin(), about->Eleans.end());
}

void TPatt::MNTDoBefore_ElemRemoveRes(TElem *elem, TRes *res)
{
    const TElemAbout *about = ElemAboutOf(elem);
    if (!about)
        return;
    // The lessons leave the room only when it keeps no week-hours of this pattern, and they leave
    // before the filing and its list link are dropped.
    if (unfile(FReses_.Find(res), about->Eleans)) {
        for (TParket *p : FParkets)
            p->LeaveRes(res);
        FReses_.Drop(res);
    }
}

void TPatt::MNTDoAfter_ElemRemoveRes(TElem *elem, TRes *)
{
    const TElemAbout *about = ElemAboutOf(elem);
    // This runs after the removal. An element whose last need went is filed back under the nullptr
    // key, which joins no entity's list, so whether the filing was created is not used.
    if (!about || !elem->FResNeeds.isEmpty())
        return;
    bool created = false;
    TPattFiling<TRes> *filing = FReses_.Obtain(nullptr, created);
    filing->Eleans.insert(filing->Eleans.end(), about->Eleans.begin(), about->Eleans.end());
}

void TPatt::MNTDoBefore_ElemAddTeacher(TElem *elem, TTeacher *)
{
    const TElemAbout *about = ElemAboutOf(elem);
    if (!about || !elem->FTeachers.isEmpty())
        return;
    // Teacher cells are unfiled before the week-hours leave the nullptr teacher filing, the
    // reverse of the filing order.
    for (TElean *e : about->Eleans)
        UnfileTeacherCells(nullptr, e);
    if (unfile(FTeachers_.Find(nullptr), about->Eleans))
        FTeachers_.Drop(nullptr);
}

void TPatt::MNTDoAfter_ElemAddTeacher(TElem *elem, TTeacher *teacher)
{
    const TElemAbout *about = ElemAboutOf(elem);
    if (!about)
        return;
    bool created = false;
    TPattFiling<TTeacher> *filing = FTeachers_.Obtain(teacher, created);
    // A teacher new to the pattern enters the teacher's list for the lesson kind. Then the
    // week-hours are filed, then each one's teacher-offset cells.
    if (created)
        teacher->FPatts[FQ].append(filing->Link, this);
    filing->Eleans.insert(filing->Eleans.end(), about->Eleans.begin(), about->Eleans.end());
    for (TElean *e : about->Eleans)
        FileTeacherCells(teacher, e);
}

void TPatt::MNTDoBefore_ElemRemoveTeacher(TElem *elem, TTeacher *teacher)
{
    const TElemAbout *about = ElemAboutOf(elem);
    if (!about)
        return;
    for (TElean *e : about->Eleans)
        UnfileTeacherCells(teacher, e);
    if (unfile(FTeachers_.Find(teacher), about->Eleans))
        FTeachers_.Drop(teacher);
}

void TPatt::MNTDoAfter_ElemRemoveTeacher(TElem *elem, TTeacher *)
{
    const TElemAbout *about = ElemAboutOf(elem);
    if (!about || !elem->FTeachers.isEmpty())
        return;
    bool created = false;
    TPattFiling<TTeacher> *filing = FTeachers_.Obtain(nullptr, created);
    filing->Eleans.insert(filing->Eleans.end(), about->Eleans.begin(), about->Eleans.end());
    for (TElean *e : about->Eleans)
        FileTeacherCells(nullptr, e);
}

void TPatt::MNTDoAfter_ElemCoursubSetup(TElem *elem)
{
    const TElemAbout *about = ElemAboutOf(elem);
    // The element's subdivision must already be set; an element without one is skipped.
    if (!about || !elem->FCoursub)
        return;
    bool created = false;
    TPattFiling<TCoursub> *filing = FCoursubs_.Obtain(elem->FCoursub, created);
    if (created)
        elem->FCoursub->FPatts[FQ].append(filing->Link, this);
    filing->Eleans.insert(filing->Eleans.end(), about->Eleans.begin(), about->Eleans.end());
}

void TPatt::MNTDoBefore_ElemCoursubClear(TElem *elem)
{
    const TElemAbout *about = ElemAboutOf(elem);
    if (!about || !elem->FCoursub)
        return;
    // This runs while the subdivision is still set, so its filing can be found and emptied.
    if (unfile(FCoursubs_.Find(elem->FCoursub), about->Eleans))
        FCoursubs_.Drop(elem->FCoursub);
}

} // namespace pk
