// The teaching-plan editors change elements only through these operations:
// each keeps the element's patterns and lesson pieces, its classes, teachers
// and rooms and the time-range requirements in step, in a fixed order.

#include "core/calendar.h"
#include "core/errors.h"
#include "model/lessons/cells.h"
#include "model/lessons/parket.h"
#include "model/lessons/patt.h"
#include "model/entities/ban.h"
#include "model/entities/coursub.h"
#include "model/entities/res.h"
#include "model/entities/teacher.h"
#include "model/inst.h"
#include "model/plan/elem.h"
#include "model/registry.h"
#include "model/requirements/requirement_hooks.h"

#include <set>

namespace pk {

namespace {

// The element's week-hour links in the placed lessons of its patterns.
template <typename F>
void forPlacedLinks(const TElem *elem, const QList<TPatt *> &patts, F f)
{
    // Only FSettledParkets is walked, and each matching link is passed by reference so the
    // callback can store its address.
    for (TPatt *p : patts)
        for (TParket *piece : p->FSettledParkets)
            for (TParketElemWHour &link : piece->Eleanets())
                if (link.FElem == elem)
                    f(link);
}

TResWDHour *roomCell(TRes *res, const TParketElemWHour &link)
{
    // The cell is looked up by the link's week, day and hour indexes, so a link always maps to the
    // same cell of a given room; room add and remove rely on this to pair their append and
    // removal.
    return res->FArrayWDHours(link.FWDHour->Week->Index, link.FWDHour->Day->Index, link.FWDHour->Hour->Index);
}

// While the run-time state is built, the indexes of the element's patterns
// follow what it now has.
void refreshIndexes(const QList<TPatt *> &patts)
{
    // With no task or no F战阵, nothing is refreshed, so these operations also run on a plan that
    // has no run-time state.
    TInst *inst = currentInst();
    if (!inst || !inst->F战阵)
        return;
    for (TPatt *p : patts)
        inst->F战阵->PattChanged(p);
}

} // namespace

// ---- teachers

void TElem::MNT_教师Add(TTeacher *teacher)
{
    // A second entry of the same teacher would count its lessons twice.
    if (!teacher || FTeachers.contains(teacher))
        raise("TElem.MNT_教师Add");
    // The pattern list is taken once and reused for every phase, so the before-hooks, after-hooks
    // and index refresh all see the same patterns.
    const QList<TPatt *> patts = PattsInOrder();
    // Before-hooks run while the teacher is not yet in FTeachers.
    for (TPatt *p : patts)
        p->MNTDoBefore_ElemAddTeacher(this, teacher);
    FTeachers.append(teacher);
    teacher->AddElem(this);
    // Each pattern is told before its own pieces, with all pieces in FParkets included.
    for (TPatt *p : patts) {
        p->MNTDoAfter_ElemAddTeacher(this, teacher);
        for (TParket *piece : p->FParkets)
            piece->MNTDoAfter_ElemAddTeacher(this, teacher);
    }
    // Indexes are refreshed only after every pattern and piece agrees; requirements are told last.
    refreshIndexes(patts);
    RequirementsDoAfter_ElemAddTeacher(this, teacher);
}

void TElem::MNT_教师Remove(TTeacher *teacher)
{
    if (!FTeachers.contains(teacher))
        raise("TElem.MNT_教师Remove");
    // Remove mirrors add: requirements hear first, while the teacher is still on the element, and
    // the pieces are told before their pattern.
    RequirementsDoBefore_ElemRemoveTeacher(this, teacher);
    const QList<TPatt *> patts = PattsInOrder();
    for (TPatt *p : patts) {
        for (TParket *piece : p->FParkets)
            piece->MNTDoBefore_ElemRemoveTeacher(this, teacher);
        p->MNTDoBefore_ElemRemoveTeacher(this, teacher);
    }
    // The teacher's back-reference goes before the element's own entry, the reverse of add.
    teacher->RemoveElem(this);
    FTeachers.removeOne(teacher);
    for (TPatt *p : patts)
        p->MNTDoAfter_ElemRemoveTeacher(this, teacher);
    refreshIndexes(patts);
}

// ---- rooms

void TElem::MNT_场地Add(TRes *res, qint16 rpNum)
{
    // A null room, or one already needed, raises before anything changes.
    if (!res || FResNeeds.contains(res))
        raise("TElem.MNT_场地Add");
    const QList<TPatt *> patts = PattsInOrder();
    for (TPatt *p : patts)
        p->MNTDoBefore_ElemAddRes(this, res, rpNum);
    FResNeeds.insert(res, rpNum, "TElem.MNT_场地Add");
    res->AddElem(this);
    for (TPatt *p : patts)
        p->MNTDoAfter_ElemAddRes(this, res, rpNum);
    // Once the patterns know the room, each placed link of the element is also listed in the
    // room's cell for its week-hour; MNT_场地Remove takes these out first.
    forPlacedLinks(this, patts, [&](TParketElemWHour &link) { roomCell(res, link)->FEleanets.append(&link); });
    refreshIndexes(patts);
}

void TElem::MNT_场地RPNumChange(TRes *res, qint16 rpNum2)
{
    if (!FResNeeds.contains(res))
        raise("TElem.MNT_场地RPNumChange");
    // Only the count changes: patterns get no hooks, only an index refresh, and an equal count
    // changes nothing.
    if (FResNeeds.value(res) != rpNum2) {
        FResNeeds.assign(res, rpNum2);
        refreshIndexes(PattsInOrder());
    }
}

void TElem::MNT_场地Remove(TRes *res)
{
    if (!FResNeeds.contains(res))
        raise("TElem.MNT_场地Remove");
    const QList<TPatt *> patts = PattsInOrder();
    // The cell links come out before any hook, the mirror of add, where they go in last.
    forPlacedLinks(this, patts, [&](TParketElemWHour &link) { removeCellLink(roomCell(res, link)->FEleanets, &link); });
    for (TPatt *p : patts)
        p->MNTDoBefore_ElemRemoveRes(this, res);
    res->RemoveElem(this);
    FResNeeds.remove(res);
    for (TPatt *p : patts)
        p->MNTDoAfter_ElemRemoveRes(this, res);
    refreshIndexes(patts);
}

// ---- subdivision

void TElem::MNT_CoursubSetup(TCoursub *coursub)
{
    // Raises unless the element has no coursub yet and the new one belongs to the element's own
    // course.
    if (FCoursub || !coursub || coursub->FCourse != FCourse)
        raise("TElem.MNT_CoursubSetup");
    FCoursub = coursub;
    FCoursub->FElems.append(this);
    // The order is bans, teachers, then patterns; MNT_CoursubClear tells them in reverse, before
    // the link is cut.
    for (TBan *ban : FBans)
        ban->MNTDoAfter_ElemCoursubSetup(this);
    for (TTeacher *teacher : FTeachers)
        teacher->MNTDoAfter_ElemCoursubSetup(this);
    // Rooms keep nothing by subdivision.
    const QList<TPatt *> patts = PattsInOrder();
    for (TPatt *p : patts)
        p->MNTDoAfter_ElemCoursubSetup(this);
    refreshIndexes(patts);
}

void TElem::MNT_CoursubClear()
{
    // Clearing an element without a coursub returns silently, unlike setup, which raises.
    if (!FCoursub)
        return;
    for (TPatt *p : PattsInOrder())
        p->MNTDoBefore_ElemCoursubClear(this);
    for (TTeacher *teacher : FTeachers)
        teacher->MNTDoBefore_ElemCoursubClear(this);
    for (TBan *ban : FBans)
        ban->MNTDoBefore_ElemCoursubClear(this);
    FCoursub->FElems.removeOne(this);
    FCoursub = nullptr;
    refreshIndexes(PattsInOrder());
}

// ---- likeness and copying

bool TElem::MNT_CheckLikeAnother(const TElem *another, TError2 &err) const
{
    // Stops at the first difference, so err gets a single keynote; the checks run coursub,
    // teachers, counts per kind, then the FNol entries 2 and 3 per kind.
    if (FCoursub != another->FCoursub) {
        err.SetKeynote(QStringLiteral("科目不一致!"));
        return false;
    }
    if (!TTeacher::CheckTwoArraySame(FTeachers, another->FTeachers)) {
        err.SetKeynote(QStringLiteral("教师不一致!"));
        return false;
    }
    for (QType q : AllQTypes)
        if (F课节数[q] != another->F课节数[q]) {
            err.SetKeynote(QStringLiteral("一周节数不一致!"));
            return false;
        }
    for (QType q : AllQTypes)
        for (int mlll = 2; mlll <= 3; ++mlll)
            if (FNol[q][mlll] != another->FNol[q][mlll]) {
                err.SetKeynote(QStringLiteral("连课设置不一致!"));
                return false;
            }
    return true;
}

bool TElem::MNT_CheckItemsLike(const QList<TElem *> &items, TError2 &err)
{
    // Each element is compared with the first; an empty or one-item list passes.
    for (qsizetype i = 1; i < items.size(); ++i)
        if (!items.first()->MNT_CheckLikeAnother(items[i], err))
            return false;
    return true;
}

bool TElem::MNT_TryCopyFeatToAnother_Teachers(TElem *another, QString &)
{
    // Iterates over a copy because MNT_教师Remove changes another->FTeachers. Removals come before
    // additions, and all go through the full operations so every hook fires.
    for (TTeacher *t : QList<TTeacher *>(another->FTeachers))
        if (!FTeachers.contains(t))
            another->MNT_教师Remove(t);
    for (TTeacher *t : FTeachers)
        if (!another->FTeachers.contains(t))
            another->MNT_教师Add(t);
    return true;
}

bool TElem::MNT_TryCopyFeatToAnother_ResNeeds(TElem *another, QString &)
{
    // Iterates over a key copy because MNT_场地Remove changes FResNeeds. A room both elements need
    // but with different counts takes only the count.
    for (TRes *r : QList<TRes *>(another->FResNeeds.keys())) {
        if (!FResNeeds.contains(r))
            another->MNT_场地Remove(r);
        else if (FResNeeds.value(r) != another->FResNeeds.value(r))
            another->MNT_场地RPNumChange(r, FResNeeds.value(r));
    }
    for (TRes *r : FResNeeds.keys())
        if (!another->FResNeeds.contains(r))
            another->MNT_场地Add(r, FResNeeds.value(r));
    return true;
}

bool TElem::MNT_TryCopyFeatToAnother_一天半天不多堂(TElem *another, QString &)
{
    // A plain field copy, with no hooks.
    another->FRG一天半天不多堂 = FRG一天半天不多堂;
    return true;
}

// ---- new, delete, merge and split

TElem *TElem::MNT_单班课New(TBan *ban, TCourse *course, TCoursub *coursub)
{
    auto *elem = new TElem(TSeedInfo::CreateEmpty(course, coursub, {ban}));
    RequirementsDoAfter_ElemNew(elem);
    return elem;
}

bool TElem::MNTCheckBefore_Del(const TElem *elem, TError2 &err)
{
    // Adds a keynote only; MNT_Del raises on the same condition, so a caller can check first and
    // show the message.
    if (elem->CheckHasXPatts())
        err.SetKeynote(QStringLiteral("请先删除所涉及的组合关联课!"));
    return err.IsEmpty();
}

void TElem::MNT_Del(TElem *elem)
{
    // A combination would keep week-hours of the freed element.
    if (elem->CheckHasXPatts())
        raise("TElem.MNT_Del");
    // Requirements are told while the element is still whole, before its lessons and patterns are
    // freed.
    RequirementsDoBefore_ElemDel(elem);
    elem->FreeLessonsAndPatterns();
    delete elem;
}

bool TElem::MNTCheckBefore_合班课New(const QList<TElem *> &单班ElemsBefore, TError2 &err)
{
    if (!MNT_CheckItemsLike(单班ElemsBefore, err))
        return false;
    for (const TElem *e : 单班ElemsBefore)
        if (e->CheckHasXPatts()) {
            err.SetKeynote(QStringLiteral("创建合班课前请先删除所涉及的组合关联课!"));
            return false;
        }
    return true;
}

TElem *TElem::MNT_合班课New(const QList<TElem *> &单班ElemsBefore)
{
    // One single-class element per class, all of one course, none in a
    // combination: anything else cannot become one element.
    std::set<const TBan *> bans;
    // Needs at least two elements. A repeated class fails the set insert: for elements of classes
    // A, B and A, the third insert returns false and the call raises.
    bool bad = 单班ElemsBefore.size() < 2;
    for (const TElem *e : 单班ElemsBefore)
        bad = bad || e->FBans.size() != 1 || e->FCourse != 单班ElemsBefore.first()->FCourse ||
              !bans.insert(e->FBans.first()).second || e->CheckHasXPatts();
    if (bad)
        raise("TElem.MNT_合班课New");
    // The seed takes the first element's settings; the others add only their class and room needs.
    TSeedInfo seed = TSeedInfo::Create(单班ElemsBefore.first());
    for (qsizetype i = 1; i < 单班ElemsBefore.size(); ++i) {
        const TElem *e = 单班ElemsBefore[i];
        seed.Bans.append(e->FBans.first());
        for (TRes *r : e->FResNeeds.keys())
            seed.ResNeedsAdd(r, e->FResNeeds.value(r));
    }
    // Every element is unhooked and freed before any is deleted.
    for (TElem *e : 单班ElemsBefore) {
        RequirementsDoBefore_ElemDel(e);
        e->FreeLessonsAndPatterns();
    }
    for (TElem *e : 单班ElemsBefore)
        delete e;
    auto *combined = new TElem(seed);
    combined->ApplyCountsAsLessons();
    RequirementsDoAfter_ElemNew(combined);
    return combined;
}

bool TElem::MNTCheckBefore_合班课Del(const TElem *合班Elem, TError2 &err)
{
    if (合班Elem->CheckHasXPatts())
        err.SetKeynote(QStringLiteral("删除合班课前请先删除所涉及的组合关联课!"));
    return err.IsEmpty();
}

QList<TElem *> TElem::MNT_合班课Del(TElem *合班Elem)
{
    if (合班Elem->FBans.size() < 2 || 合班Elem->CheckHasXPatts())
        raise("TElem.MNT_合班课Del");
    const int n = int(合班Elem->FBans.size());
    QList<TSeedInfo> seeds;
    for (TBan *ban : 合班Elem->FBans) {
        // Each seed copies the combined element but keeps one class and no rooms.
        TSeedInfo s = TSeedInfo::Create(合班Elem);
        s.Bans = {ban};
        s.ResNeeds.clear();
        seeds.append(s);
    }
    // Each room's units go round the classes one by one.
    for (TRes *r : 合班Elem->FResNeeds.keys()) {
        const int c = 合班Elem->FResNeeds.value(r);
        for (int i = 0; i < n; ++i) {
            // Units go round-robin. For 5 units over 2 classes, class 0 gets 5/2+1 = 3 and class 1
            // gets 2. For 1 unit over 3 classes, only class 0 gets an entry.
            const int share = c / n + (i < c % n ? 1 : 0);
            if (share > 0)
                seeds[i].ResNeeds.append({r, qint16(share)});
        }
    }
    // The seeds are built first because they read from the element deleted here.
    RequirementsDoBefore_ElemDel(合班Elem);
    合班Elem->FreeLessonsAndPatterns();
    delete 合班Elem;
    QList<TElem *> made;
    for (const TSeedInfo &s : seeds) {
        auto *e = new TElem(s);
        e->ApplyCountsAsLessons();
        made.append(e);
    }
    // Requirements are told only after all the new elements exist.
    for (TElem *e : made)
        RequirementsDoAfter_ElemNew(e);
    return made;
}

} // namespace pk
