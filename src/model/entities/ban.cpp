/*
 * Implements the class entity, from creation to its run-time tables. A class comes from a seed,
 * either the default or one read from a "Bans" JSON item, and is registered in the current task's
 * class list and in both name tables: its own and the class-or-group names, through its TBanX.
 * Edits, grade or campus moves and element hooks keep the back-links of groups, teachers, elements
 * and subdivisions in step with the per-course records in FCourses_About. CreateItemsFromJosn has
 * to run before LoadsFromJosn_个设预排个设不排, which finds each class by name. 战阵开场 builds the effective
 * tables that Calc预置节数 and Calc一周不排节数 need, and 战阵收场 frees them again.
 */
#include "model/entities/ban.h"

#include "core/calendar.h"
#include "core/errors.h"
#include "core/text_utils.h"
#include "model/lessons/cells.h"
#include "model/lessons/parket.h"
#include "model/entities/course.h"
#include "model/entities/coursub.h"
#include "model/entities/entity_support.h"
#include "model/entities/exclusions.h"
#include "model/entities/grade.h"
#include "model/entities/groups.h"
#include "model/entities/name_space.h"
#include "model/entities/names.h"
#include "model/entities/res.h"
#include "model/entities/teacher.h"
#include "model/josn_read.h"
#include "model/plan/elem.h"
#include "model/registry.h"
#include "model/requirements/requirement_hooks.h"
#include "model/tables/effective_tables.h"
#include "model/tables/preset_table.h"
#include "model/tables/warning_table.h"

namespace pk {

namespace {

// Refusal text used by the JSON reader and by both the new and the rename checks whenever nameFree
// says no.
const QString kTaken = QStringLiteral("班级名称不得与其他班级或班级组重复！");

// A name is free when TBanX::FindItem finds nothing under it, or when what it finds is self's own
// object (x->Obj() == self). Because of that second case, a rename to the class's current name
// passes. Without self, any hit counts as taken.
bool nameFree(const QString &name, const TBan *self = nullptr)
{
    TBanX *x = nullptr;
    return !TBanX::FindItem(name, x) || (self && x->Obj() == self);
}

// JSON key of the lll-th no-consecutive table: the fixed prefix followed by the number, so lll 2
// ends in "2".
QString extKey(int lll) { return QStringLiteral("RG不排节连个设") + QString::number(lll); }

} // namespace

// ---- seed

TBan::TSeedInfo TBan::TSeedInfo::CreateDefault(const QString &name)
{
    // No grade, campus or head teacher, and an empty KJMSpecified, so KJM() derives the code from
    // the name.
    TSeedInfo s;
    s.name = name;
    s.Importance.Set中();
    return s;
}

// The name is checked for its form first and then for being free. Each failure goes through
// item.Refuse against the "Name" key.
TBan::TSeedInfo TBan::TSeedInfo::CreateFromJosn(const TJosnItem &item)
{
    TSeedInfo s;
    const QString nameKey = QStringLiteral("Name");
    s.name = item.Text(nameKey);
    QString err;
    if (!UISCheck_Name(s.name, err))
        item.Refuse(nameKey, err.isEmpty() ? QStringLiteral("班级名称不得为空！") : err);
    if (!nameFree(s.name))
        item.Refuse(nameKey, kTaken);
    s.KJMSpecified = item.Text(QStringLiteral("KJMSpecified"));
    const QString importance = QStringLiteral("Importance");
    // Parsing happens inside item.Read, so a bad importance text is reported against its own key.
    item.Read(importance, [&] { s.Importance.FNSTo(item.Text(importance)); });
    const QString grade = item.Text(QStringLiteral("Grade"));
    // Grade and campus are looked up only when the text is non-empty, and inside Read, so an
    // unknown name is reported against that key. An empty text leaves the seed's null.
    if (!grade.isEmpty())
        s.Grade = item.Read(QStringLiteral("Grade"), [&] { return TGrade::GetItem(grade); });
    const QString xiao = item.Text(QStringLiteral("Xiao"));
    if (!xiao.isEmpty())
        s.Xiao = item.Read(QStringLiteral("Xiao"), [&] { return TXiao::GetItem(xiao); });
    // A head teacher that is not there is dropped, as files written while a
    // deleted teacher still headed the class hold such names.
    const QString zhuren = item.Text(QStringLiteral("Zhuren"));
    if (!zhuren.isEmpty())
        TTeacher::TryGetItem(zhuren, s.Zhuren);
    return s;
}

// ---- lifetime

TBan::TBan(const TSeedInfo &seed)
{
    // Both name tables are checked before anything is allocated, so a taken name raises with
    // nothing to undo.
    TInst &inst = taskFor("TBan.Create");
    if (inst.FNames_Ban.contains(seed.name) || inst.FNames_BanX.contains(seed.name))
        raise("TBan.Create");
    gridCalen("TBan.Create");
    FName = seed.name;
    FKJMSpecified = seed.KJMSpecified;
    FImportance = seed.Importance;
    FRG个设预排表 = std::make_unique<TRG预排表>(TDim::班);
    FRG个设不排表 = std::make_unique<TRG日节警戒表>();
    // Slots 1 to 3 are used, matching every lll loop in this file.
    for (int lll = 1; lll <= 3; ++lll)
        FRG指定时间不排节连个设[lll] = std::make_unique<TRG日节警戒表Ext>();
    // Lesson totals start empty for each kind; AddElem, RemoveElem and MNTDoOn_Elem一周课数Change move
    // them afterwards.
    for (QType q : AllQTypes)
        F课节数[q] = TWTASInt::Create();
    sizeDayLists(FDAHArray_Bists, "TBan.Create");
    sizeDayLists(FDAHArray_Bistls, "TBan.Create");
    buildDayCells(this, FArrayDHours, FArrayWDHours, "TBan.Create");
    // Registration last: nothing after it can fail.
    ConstructBellEleans(this);
    // Back-links to grade, campus and head teacher; the destructor removes each one that is set.
    if (seed.Grade) {
        FGrade = seed.Grade;
        FGrade->FBans.append(this);
    }
    if (seed.Xiao) {
        FXiao = seed.Xiao;
        FXiao->FBans.append(this);
    }
    if (seed.Zhuren) {
        FZhuren = seed.Zhuren;
        FZhuren->AddZhurenBan(this);
    }
    // Entered in the class list and class names first, then the TBanX is made and entered in the
    // class-or-group list and names. FBanX owns it.
    inst.FBans.append(this);
    inst.FNames_Ban.insert(FName, this);
    FBanX = std::make_unique<TBanX>(this);
    inst.FBanXs.append(FBanX.get());
    inst.FNames_BanX.insert(FName, FBanX.get());
}

// Task registrations and bell cells are undone only when a current task exists. The day cells and
// the grade, campus and head-teacher links are released in every case. The TBanX is unregistered
// here, before FBanX frees it after the body.
TBan::~TBan()
{
    if (TInst *inst = currentInst()) {
        unregisterNamed(inst->FBanXs, inst->FNames_BanX, FBanX.get(), FName);
        unregisterNamed(inst->FBans, inst->FNames_Ban, this, FName);
        DestructBellEleans(this);
    }
    freeDayCells(FArrayDHours, FArrayWDHours);
    if (FZhuren)
        FZhuren->RemoveZhurenBan(this);
    if (FXiao)
        FXiao->FBans.removeOne(this);
    if (FGrade)
        FGrade->FBans.removeOne(this);
}

// Adds this class's bell and bean cell lists to the task's tables, sized from the calendar's NUM_W
// and NUM_H.
void TBan::ConstructBellEleans(TBan *ban)
{
    TInst &inst = taskFor("TBan.ConstructBellEleans");
    const TCalen &calen = gridCalen("TBan.ConstructBellEleans");
    constructCells(inst.FBans_HArray_Bell, inst.FBans_WAHArray_Bean, ban, calen.NUM_W(), calen.NUM_H());
}

void TBan::DestructBellEleans(TBan *ban)
{
    TInst &inst = taskFor("TBan.DestructBellEleans");
    destructCells(inst.FBans_HArray_Bell, inst.FBans_WAHArray_Bean, ban);
}

const QList<TBanHour *> &TBan::HArray_Bell() const
{
    // The const_cast is needed because the task's tables are keyed by non-const class pointers.
    return taskFor("TBan.HArray_Bell").FBans_HArray_Bell[const_cast<TBan *>(this)];
}

const QList<QList<TBanWHour *>> &TBan::WAHArray_Bean() const
{
    return taskFor("TBan.WAHArray_Bean").FBans_WAHArray_Bean[const_cast<TBan *>(this)];
}

// ---- lookups and conversions

bool TBan::FindItem(const QString &vName, TBan *&aItem)
{
    // aItem is always written, and is null when no class has the name.
    aItem = namedIn(&TInst::FNames_Ban, vName, "TBan.FindItem");
    return aItem != nullptr;
}

TBan *TBan::GetItem(const QString &vName) { return namedOrRaise(&TInst::FNames_Ban, vName, "TBan.GetItem"); }

bool TBan::CheckTwoArraySame(const QList<TBan *> &ary1, const QList<TBan *> &ary2) { return sameItems(ary1, ary2); }

// Returns on the first class found in both lists; an empty list on either side gives false.
bool TBan::CheckTwoArray有重叠(const QList<TBan *> &ary1, const QList<TBan *> &ary2)
{
    for (TBan *b : ary1)
        if (ary2.contains(b))
            return true;
    return false;
}

QStringList TBan::ToNameArray(const QList<TBan *> &items) { return namesOf(items); }

QString TBan::ToNameSS(const QList<TBan *> &items, QChar separator) { return JoinWithChar(namesOf(items), separator); }

QList<TBan *> TBan::ToItemArray(const QStringList &names) { return itemsNamed<TBan>(names); }

QList<TBan *> TBan::ToItemArray(const QString &ss, QChar separator) { return itemsNamed<TBan>(SplitByChar(ss, separator)); }

int TBan::Index() const { return taskIndexOf(&TInst::FBans, this); }

// A specified code wins; an empty one falls back to MakeKJM of the current name, so it follows
// renames.
QString TBan::KJM() const { return FKJMSpecified.isEmpty() ? MakeKJM(FName) : FKJMSpecified; }

// ---- names, new, delete, simple edits

bool TBan::UISCheck_Name(const QString &rewritedUIS, QString &strERR)
{
    static const TNameMessages messages{"班级名称不得包含中英文及数字之外的非法字符!", nullptr,
                                        "班级名称须尽量简短！(不得超过8个字母数字或4个汉字)"};
    // The length limit passed is 8.
    return checkNameText(rewritedUIS, 8, true, messages, strERR);
}

bool TBan::MNTCheckBefore_New(const QString &rewritedUIS, TError2 &err)
{
    QString strErr;
    // && stops at the first failure, so err carries only the form problem when both would fail.
    return refuseUnless(UISCheck_Name(rewritedUIS, strErr), strErr, err) &&
           refuseUnless(nameFree(rewritedUIS), kTaken, err);
}

bool TBan::MNTCheckBefore_Rename(const QString &name2, TError2 &err) const
{
    QString strErr;
    // Passing this lets the class keep its own name, as nameFree accepts a hit on itself.
    return refuseUnless(UISCheck_Name(name2, strErr), strErr, err) && refuseUnless(nameFree(name2, this), kTaken, err);
}

bool TBan::MNTCheckBefore_Del(TBan *ban, TError2 &err)
{
    // Deletion is refused as long as any course record exists, that is while the class has a plan.
    return refuseUnless(ban->FCourses_About.isEmpty(), QStringLiteral("该班级已制定有相关教学计划，当前不可以删除！"),
                        err);
}

// Unlike the plain constructor, a class made here also joins the task's all-classes group when the
// task has one.
TBan *TBan::MNT_New(const QString &name)
{
    auto *ban = new TBan(TSeedInfo::CreateDefault(name));
    if (TBanGroup *all = currentInst()->FBanGroupGKAll)
        ban->JoinGroup(all);
    return ban;
}

// Order matters: custom-group membership, group exceptions, requirements and teachers' pre-set
// values are all cleared while the class still exists. The delete then runs the destructor's
// unregistering.
void TBan::MNT_Del(TBan *ban)
{
    TInst &inst = taskFor("TBan.MNT_Del");
    // An element still teaching the class would keep a freed class.
    if (!ban->FElems.isEmpty())
        raise("TBan.MNT_Del");
    // A copy is walked, so changes to FBanGroups made by the removal cannot disturb the loop.
    for (TBanGroup *group : QList<TBanGroup *>(ban->FBanGroups))
        if (group->FGroupKind == TBGK::bgkCustom)
            group->MNT_GKCustomRemoveMember(ban);
    // Every group's exceptions, also of groups it has left (older files may
    // still list it there).
    for (TBanGroup *group : inst.FBanGroups)
        group->Remove例外对象(ban);
    RequirementsDoBefore_BanDel(ban);
    // Pre-set values of teachers and teacher groups name their classes.
    for (TTeacher *teacher : inst.FTeachers)
        teacher->FRG个设预排表->MNTDoBefore_ObjDel(ban);
    for (TTeacherGroup *group : inst.FTeacherGroups)
        group->FRG组设预排表->MNTDoBefore_ObjDel(ban);
    delete ban;
}

// An unchanged name returns early. The name rules are checked by MNTCheckBefore_Rename, not here.
// Both tables drop the old key before the new one is entered.
void TBan::MNT_ReName(const QString &name2)
{
    if (name2 == FName)
        return;
    TInst &inst = taskFor("TBan.MNT_ReName");
    inst.FNames_BanX.remove(FName);
    inst.FNames_Ban.remove(FName);
    FName = name2;
    inst.FNames_Ban.insert(FName, this);
    inst.FNames_BanX.insert(FName, FBanX.get());
}

void TBan::MNT_ReKJMSpecified(const QString &valueAfter)
{
    if (FKJMSpecified != valueAfter)
        FKJMSpecified = valueAfter;
}

void TBan::MNT_ImportanceChange(const DGType &value)
{
    // Unlike the other edits, an unchanged value raises here instead of returning.
    if (value.Value == FImportance.Value)
        raise("TBan.MNT_ImportanceChange");
    FImportance = value;
}

// A step of -1 moves the class one place earlier in FBans, which changes Index() and the order in
// which classes are written.
void TBan::MNT_MoveForward() { moveInList(taskFor("TBan.MNT_MoveForward").FBans, this, -1); }

void TBan::MNT_MoveBackward() { moveInList(taskFor("TBan.MNT_MoveBackward").FBans, this, 1); }

void TBan::MNT_个设不排DHSet(int d, int h, EType value)
{
    setLevelOnce(*FRG个设不排表, d, h, value, "TBan.MNT_个设不排DHSet");
}

// The old head teacher lets go before the new one takes the class; null on either side is allowed.
void TBan::MNT_ZhurenChange(TTeacher *valueAfter)
{
    if (valueAfter == FZhuren)
        return;
    if (FZhuren)
        FZhuren->RemoveZhurenBan(this);
    FZhuren = valueAfter;
    if (FZhuren)
        FZhuren->AddZhurenBan(this);
}

// ---- grade and campus

void TBan::JoinGroup(TBanGroup *group)
{
    // Null is ignored. No duplicate check is made, so a group can appear more than once in
    // FBanGroups.
    if (group)
        FBanGroups.append(group);
}

void TBan::LeaveGroup(TBanGroup *group)
{
    // Nothing happens for null or for a group the class is not in. removeOne drops only one entry,
    // so the exceptions are cleared only once no copy of the group remains.
    if (!group || !FBanGroups.removeOne(group))
        return;
    if (!FBanGroups.contains(group))
        group->Remove例外对象(this);
}

// Runs in reverse of joinPlace. The old group uncounts each course while the class is still its
// member, then the teacher and element hooks run, and only then does the class leave the group and
// the place's list. For a plan of two courses, UncountCourse runs twice on the old group.
void TBan::leavePlace(TBanGroup *group, QList<TBan *> &placeBans, void (TTeacher::*teacherHook)(TBan *),
                      void (TElem::*elemHook)(TBan *))
{
    if (group)
        for (TCourse *course : FCourses_About.keys())
            group->UncountCourse(course);
    for (TTeacher *teacher : GetTeachers())
        (teacher->*teacherHook)(this);
    for (TCourse *course : FCourses_About.keys())
        (FCourses_About.value(course)->Elem->*elemHook)(this);
    LeaveGroup(group);
    placeBans.removeOne(this);
}

void TBan::joinPlace(TBanGroup *group, QList<TBan *> &placeBans, void (TElem::*elemHook)(TBan *),
                     void (TTeacher::*teacherHook)(TBan *))
{
    // The class enters the place's list and group first, so the element and teacher hooks that
    // follow already see it there. Counting into the group comes last.
    placeBans.append(this);
    JoinGroup(group);
    for (TCourse *course : FCourses_About.keys())
        (FCourses_About.value(course)->Elem->*elemHook)(this);
    for (TTeacher *teacher : GetTeachers())
        (teacher->*teacherHook)(this);
    if (group)
        for (TCourse *course : FCourses_About.keys())
            group->CountCourse(course);
}

void TBan::MNT_年级Change(TGrade *valueAfter)
{
    // The same grade is a no-op. A null old or new grade skips that half of the move.
    if (valueAfter == FGrade)
        return;
    if (FGrade)
        leavePlace(FGrade->FBanGroup, FGrade->FBans, &TTeacher::MNTDoBefore_BanGradeClear,
                   &TElem::MNTDoBefore_BanGradeClear);
    FGrade = valueAfter;
    if (FGrade)
        joinPlace(FGrade->FBanGroup, FGrade->FBans, &TElem::MNTDoAfter_BanGradeSetup,
                  &TTeacher::MNTDoAfter_BanGradeSetup);
}

void TBan::MNT_校区Change(TXiao *valueAfter)
{
    if (valueAfter == FXiao)
        return;
    if (FXiao)
        leavePlace(FXiao->FBanGroup, FXiao->FBans, &TTeacher::MNTDoBefore_BanXiaoClear,
                   &TElem::MNTDoBefore_BanXiaoClear);
    FXiao = valueAfter;
    if (FXiao)
        joinPlace(FXiao->FBanGroup, FXiao->FBans, &TElem::MNTDoAfter_BanXiaoSetup, &TTeacher::MNTDoAfter_BanXiaoSetup);
}

// ---- combinations

void TBan::MNT_CourseCmxAdd(TCourse *courseA, TCourse *courseB, TCmx *&aCmx, EType yr, int way)
{
    // The seed takes courseB as its first course and courseA as its second.
    TCmx::TSeedInfo seed;
    seed.Ban = this;
    seed.Course1 = courseB;
    seed.Course2 = courseA;
    // Way 1 takes the adjacency kind with a blank rule mark; ways 2 and 3 share a kind and differ
    // only in the mark. Any other way raises before aCmx is touched.
    switch (way) {
    case 1:
        seed.Cmxk = TCmxk::cmxk前后节次不相邻;
        seed.RG = TRuleGate::Create(yr, u' ');
        break;
    case 2:
        seed.Cmxk = TCmxk::cmxk一天半天不相容;
        seed.RG = TRuleGate::Create(yr, u'口');
        break;
    case 3:
        seed.Cmxk = TCmxk::cmxk一天半天不相容;
        seed.RG = TRuleGate::Create(yr, u'日');
        break;
    default:
        raise("TBan.MNT_CourseCmxAdd");
    }
    aCmx = new TCmx(seed);
}

void TBan::MNT_CourseCmxRemove(TCourse *courseA, TCourse *courseB)
{
    // The combination is found under courseA's record keyed by courseB. A missing record or entry
    // raises.
    TCourseAbout *about = FCourses_About.value(courseA);
    TCmx *cmx = about ? about->mxCourses.value(courseB, nullptr) : nullptr;
    if (!cmx)
        raise("TBan.MNT_CourseCmxRemove");
    delete cmx;
}

bool TBan::MNT_TryCopyCourseFeatToAnother_互斥科目(TBan *anotherBan, TCourse *course, QString &errTextIfSomeFailed)
{
    errTextIfSomeFailed.clear();
    TCourseAbout *mine = FCourses_About.value(course);
    TCourseAbout *theirs = anotherBan->FCourses_About.value(course);
    // Both classes must have the course in their plan, and the other class must not be this one.
    if (!mine || !theirs || anotherBan == this)
        raise("TBan.MNT_TryCopyCourseFeatToAnother_互斥科目");
    // First pass: on the other class, drop each combination of the course whose partner is also in
    // this class's plan, unless this class has one with the same kind and rule gate. Partners
    // outside this plan are kept. A copy of the keys is walked, so removals inside the loop cannot
    // disturb it.
    for (TCourse *k : QList<TCourse *>(theirs->mxCourses.keys())) {
        if (!CheckCourse(k))
            continue;
        TCmx *their = theirs->mxCourses.value(k, nullptr);
        TCmx *own = mine->mxCourses.value(k, nullptr);
        if (own && own->FCmxk == their->FCmxk && own->FRG == their->FRG)
            continue;
        anotherBan->MNT_CourseCmxRemove(course, k);
    }
    // Second pass: add each of this class's combinations whose partner is in the other plan and
    // has none there yet, rebuilt from way and level, with course as A and the partner as B.
    for (TCourse *k : mine->mxCourses.keys()) {
        if (!anotherBan->CheckCourse(k) || theirs->mxCourses.contains(k))
            continue;
        TCmx *own = mine->mxCourses.value(k, nullptr);
        const int way = own->GetInt123();
        if (way == 0)
            continue; // a setting the editor cannot make has no way to copy
        TCmx *made = nullptr;
        anotherBan->MNT_CourseCmxAdd(course, k, made, own->FRG.Level, way);
    }
    return true;
}

// ---- element hooks

void TBan::AddElem(TElem *elem)
{
    TCourse *course = elem->FCourse;
    // The insert raises "TBan.AddElem" when the course already has a record, so a class has at
    // most one element per course.
    FCourses_About.insert(course, std::make_unique<TCourseAbout>(elem), "TBan.AddElem");
    FElems.append(elem);
    course->FBans_Coursub.insert(this, elem->FCoursub);
    if (elem->FCoursub)
        elem->FCoursub->FBans.append(this);
    for (TBanGroup *group : FBanGroups)
        group->CountCourse(course);
    for (QType q : AllQTypes)
        F课节数[q].Inc(elem->F课节数[q]);
}

void TBan::RemoveElem(TElem *elem)
{
    TCourse *course = elem->FCourse;
    // A combination names two courses of the class's plan; one of them
    // leaving the plan takes the combination with it.
    QList<TCmx *> combinations = FCmx1s + FCmx23s;
    for (TCmx *cmx : combinations)
        if (cmx->FCourses[1] == course || cmx->FCourses[2] == course)
            delete cmx;
    // Undone in reverse of AddElem. The record goes last, and freeing it ends with the course's
    // entry.
    for (QType q : AllQTypes)
        F课节数[q].Dec(elem->F课节数[q]);
    for (TBanGroup *group : FBanGroups)
        group->UncountCourse(course);
    for (int lll = 1; lll <= 3; ++lll)
        FRG指定时间不排节连个设[lll]->MNTDoBefore_CourseDel(course);
    if (elem->FCoursub)
        elem->FCoursub->FBans.removeOne(this);
    course->FBans_Coursub.remove(this);
    FElems.removeOne(elem);
    FCourses_About.remove(course);
}

void TBan::MNTDoAfter_ElemCoursubSetup(TElem *elem)
{
    if (!elem->FCoursub)
        return;
    elem->FCoursub->FBans.append(this);
    elem->FCourse->FBans_Coursub.insert(this, elem->FCoursub);
}

void TBan::MNTDoBefore_ElemCoursubClear(TElem *elem)
{
    // The class's entry is set to null rather than removed; RemoveElem removes it only when the
    // course leaves the plan.
    elem->FCourse->FBans_Coursub.insert(this, nullptr);
    if (elem->FCoursub)
        elem->FCoursub->FBans.removeOne(this);
}

// Applies the element's change as a delta, so the class total stays the sum over its elements.
void TBan::MNTDoOn_Elem一周课数Change(TElem *, QType q, const TWTASInt &changeNUM) { F课节数[q].Change(changeNUM); }

// ---- queries

bool TBan::CheckAnyAboutInCourses(const QList<TCourse *> &courses) const
{
    for (TCourse *c : courses)
        if (CheckCourse(c))
            return true;
    return false;
}

bool TBan::CheckRes(TRes *res) const
{
    for (TElem *elem : FElems)
        if (elem->FResNeeds.contains(res))
            return true;
    return false;
}

bool TBan::CheckTeacher(TTeacher *teacher) const
{
    for (TElem *elem : FElems)
        if (elem->FTeachers.contains(teacher))
            return true;
    return false;
}

// True when any element has a nonzero total of lessons of kind q.
bool TBan::QArray_Checked(QType q) const
{
    for (TElem *elem : FElems)
        if (elem->F课节数[q].Total != 0)
            return true;
    return false;
}

QList<TCourse *> TBan::GetAboutCoursesIn(const QList<TCourse *> &courses) const
{
    QList<TCourse *> r;
    for (TCourse *c : courses)
        if (CheckCourse(c))
            r.append(c);
    return r;
}

QList<TTeacher *> TBan::GetTeachers() const
{
    QList<TTeacher *> r;
    // Walks the records in the order their courses were entered, adding each teacher once.
    for (TCourse *course : FCourses_About.keys())
        appendOnce(r, FCourses_About.value(course)->Elem->FTeachers);
    return r;
}

void TBan::GetKithObjs(QList<TObject *> &items) const
{
    for (TCourse *course : FCourses_About.keys()) {
        const TElem *elem = FCourses_About.value(course)->Elem;
        appendOnce(items, elem->FTeachers);
        appendOnce(items, elem->FResNeeds.keys());
    }
}

// An element's teacher list is added only when no list already in r is the same by sameItems.
// Elements taught by [A], [A] and [B] give [[A], [B]].
QList<QList<TTeacher *>> TBan::Get任课教师Objs() const
{
    QList<QList<TTeacher *>> r;
    for (TElem *elem : FElems) {
        bool known = false;
        for (const QList<TTeacher *> &set : r)
            known = known || sameItems(set, elem->FTeachers);
        if (!known)
            r.append(elem->FTeachers);
    }
    return r;
}

QList<TParket *> TBan::GetWaitingParkets() const
{
    QList<TParket *> r;
    for (TParket *p : FParkets)
        if (!p->Settled())
            r.append(p);
    return r;
}

// Order: loads first, then the effective pre-set and not-scheduled tables from the own tables and
// the groups, then one no-consecutive table per lll. 战阵收场 frees them in reverse.
void TBan::战阵开场()
{
    临阵On_课性课负累计Get();
    FRG预排表 = std::make_unique<TRG预排表>(TBT::班);
    FillEffective预排(*FRG预排表, FRG个设预排表.get(), FBanGroups, this);
    FRG不排表 = std::make_unique<TRG日节警戒表>();
    FillEffective不排(*FRG不排表, FRG个设不排表.get(), FBanGroups, this);
    for (int lll = 1; lll <= 3; ++lll)
        临阵Onn_RG指定时间不排节连Get(lll);
}

void TBan::战阵收场()
{
    for (int lll = 1; lll <= 3; ++lll)
        临阵Off_RG指定时间不排节连Clear(lll);
    FRG不排表.reset();
    FRG预排表.reset();
    临阵Off_课性课负累计Clear();
}

// Sums with +=, so 临阵Off_课性课负累计Clear has to run before the next call. For each enabled kind and
// each course, it adds lessons × course weight × rate per subject kind. For example, 4 lessons,
// weight 0.5 and rate 1.5 add 3.0.
void TBan::临阵On_课性课负累计Get()
{
    const TInst &inst = taskFor("TBan.临阵On_课性课负累计Get");
    for (QType q : AllQTypes) {
        const TQECSetting &qec = inst.FQECSetting[q];
        if (!qec.Enabled_班级课量当作)
            continue;
        for (TCourse *course : FCourses_About.keys()) {
            const TElem *e = FCourses_About.value(course)->Elem;
            const float lessons = float(e->F课节数[q].Total);
            for (TKex k : {TKex::文, TKex::理, TKex::体, TKex::趣})
                FKexArray_QQPEnabled[k] += lessons * e->FCourse->FKexArray_DG[k].Value * qec.折算率;
            // The validation refuses elements without a subdivision; a task
            // built without it counts such an element as unimportant.
            const float importance = e->FCoursub ? e->FCoursub->FImportance.Value : 0.0f;
            F课负QQPEnabled += lessons * importance * qec.折算率;
        }
    }
}

void TBan::临阵Off_课性课负累计Clear()
{
    FKexArray_QQPEnabled.fill(0);
    F课负QQPEnabled = 0;
}

// Starts from a copy of the own table, or an empty table when there is none. Each group's table is
// then folded in, taking the worse level at every working day-period, except where the group's
// exception table lists this class.
void TBan::临阵Onn_RG指定时间不排节连Get(int lll)
{
    const TCalen &calen = gridCalen("TBan.临阵Onn_RG指定时间不排节连Get");
    const TRG日节警戒表Ext *own = FRG指定时间不排节连个设[lll].get();
    auto effective = own ? std::make_unique<TRG日节警戒表Ext>(*own) : std::make_unique<TRG日节警戒表Ext>();
    for (const TBanGroup *g : FBanGroups) {
        const TRG日节警戒表Ext *table = g->FRG指定时间不排节连组设[lll].get();
        if (!table)
            continue;
        const TRG日节警戒例外表 *except = g->FRG指定时间不排节连组设例外[lll].get();
        // Rebuilt per group from the table as it now stands, so courses that an earlier group
        // brought in are compared too.
        QList<TCourse *> courses = effective->SpecifiedCourses();
        for (TCourse *c : table->SpecifiedCourses())
            if (!courses.contains(c))
                courses.append(c);
        for (int d = 0; d < calen.NUM_D(); ++d)
            for (int h = 0; h < calen.NUM_H(); ++h) {
                if (!calen.CheckWork_DH(d, h))
                    continue;
                if (except && except->GetDHVAsArray(d, h).contains(this))
                    continue;
                // Each course compares what both tables say for it as they
                // stood, before the general level below moves.
                for (TCourse *c : courses) {
                    const EType mine = effective->CourseDHGet(c, d, h);
                    const EType theirs = table->CourseDHGet(c, d, h);
                    if (mine == EType::eNull && theirs == EType::eNull)
                        continue;
                    effective->CourseDHSet(c, d, h,
                                           ETypeHelper::CalcWorse(effective->DHGetGYR(d, h, c), table->DHGetGYR(d, h, c)));
                }
                const EType general = ETypeHelper::CalcWorse(effective->GeneralDH(d, h), table->GeneralDH(d, h));
                // Written only when the worse level differs from the current one.
                if (general != effective->GeneralDH(d, h))
                    effective->GeneralDHSet(d, h, general);
            }
    }
    // Replaces any table kept from an earlier call.
    FRG指定时间不排节连[lll] = std::move(effective);
}

void TBan::临阵Off_RG指定时间不排节连Clear(int lll) { FRG指定时间不排节连[lll].reset(); }

namespace {

// The good or best working day-periods of lesson kind q, each as (d, h).
template <typename F>
void forGoodPeriods(QType q, int gh12, const char *where, F f)
{
    const TCalen &calen = gridCalen(where);
    // Only 1 (good) and 2 (best) are valid; anything else raises with the caller's tag.
    if (gh12 < 1 || gh12 > 2)
        raise(where);
    // The index list for gh12 holds period numbers. Each is tried on every day, keeping the
    // working day-periods whose kind is q.
    const auto &indexes = calen.GH12Array_Indexs()[gh12];
    for (std::ptrdiff_t i = 0; i < indexes.GetLen(); ++i)
        for (int d = 0; d < calen.NUM_D(); ++d) {
            const int h = indexes[i];
            if (calen.CheckWork_DH(d, h) && calen.DAHArray_Q()(d, h) == q)
                f(calen, d, h);
        }
}

} // namespace

// Counts once per week. A period good on 2 days, with the course pre-set there in both of 2 weeks,
// gives 4.
int TBan::Calc预置节数(QType q, int gh12, TCourse *course) const
{
    if (!FRG预排表)
        raise("TBan.Calc预置节数");
    int n = 0;
    forGoodPeriods(q, gh12, "TBan.Calc预置节数", [&](const TCalen &calen, int d, int h) {
        for (int w = 0; w < calen.NUM_W(); ++w) {
            TCourse *c = nullptr;
            QList<TObject *> objs;
            if (FRG预排表->CheckWDH(w, d, h, c, objs) && c == course)
                ++n;
        }
    });
    return n;
}

// Counts once per day-period, with no week dimension.
int TBan::Calc一周不排节数(QType q, int gh12) const
{
    if (!FRG不排表)
        raise("TBan.Calc一周不排节数");
    int n = 0;
    forGoodPeriods(q, gh12, "TBan.Calc一周不排节数", [&](const TCalen &, int d, int h) {
        if (FRG不排表->CheckDH(d, h))
            ++n;
    });
    return n;
}

bool TBan::LSTZ_CheckAdjusted(TBan *banPERM, TLSTZReportBan &aLSTZReportBan) const
{
    // Compares this class's day cells with those of banPERM, filling the report.
    return compareDayCells(FArrayDHours, banPERM->FArrayDHours, aLSTZReportBan);
}

// ---- JSON

void TBan::CreateItemsFromJosn(const QJsonObject &joInst)
{
    // The pointer is not kept here: the constructor's registration in the task's lists holds the
    // class.
    for (const TJosnItem &item : josnItems(joInst, QStringLiteral("Bans")))
        new TBan(TSeedInfo::CreateFromJosn(item));
}

// Resolving each item by name with GetItem needs every class already made. Empty table texts and
// absent objects leave the tables as the constructor made them.
void TBan::LoadsFromJosn_个设预排个设不排(const QJsonObject &joInst)
{
    for (const TJosnItem &item : josnItems(joInst, QStringLiteral("Bans"))) {
        TBan *ban = item.Read(QStringLiteral("Name"), [&] { return GetItem(item.Text(QStringLiteral("Name"))); });
        const QString preset = item.Text(QStringLiteral("RG个设预排"));
        if (!preset.isEmpty())
            item.Read(QStringLiteral("RG个设预排"), [&] { ban->FRG个设预排表->ReadFromFNS(preset); });
        const QString notScheduled = item.Text(QStringLiteral("RG个设不排"));
        if (!notScheduled.isEmpty())
            item.Read(QStringLiteral("RG个设不排"), [&] { ban->FRG个设不排表->ReadFromFNS(notScheduled); });
        for (int lll = 1; lll <= 3; ++lll) {
            bool present = false;
            const QJsonObject jo = item.Obj(extKey(lll), present);
            if (present)
                item.Read(extKey(lll), [&] { ban->FRG指定时间不排节连个设[lll]->ReadFromJosn(jo); });
        }
    }
}

QJsonArray TBan::WriteItemsToJosnArray()
{
    QJsonArray a;
    // Written in FBans order. A missing grade, campus or head teacher is written as an empty
    // string, which CreateFromJosn reads back as none.
    for (TBan *b : taskFor("TBan.WriteItemsToJosnArray").FBans) {
        QJsonObject o;
        o.insert(QStringLiteral("Name"), b->FName);
        o.insert(QStringLiteral("KJMSpecified"), b->FKJMSpecified);
        o.insert(QStringLiteral("Importance"), b->FImportance.ToFNS());
        o.insert(QStringLiteral("Grade"), b->FGrade ? b->FGrade->FName : QString());
        o.insert(QStringLiteral("Xiao"), b->FXiao ? b->FXiao->FName : QString());
        o.insert(QStringLiteral("Zhuren"), b->FZhuren ? b->FZhuren->FName : QString());
        o.insert(QStringLiteral("RG个设预排"), b->FRG个设预排表->SaveToFNS());
        o.insert(QStringLiteral("RG个设不排"), b->FRG个设不排表->SaveToFNS());
        // Only non-empty no-consecutive tables are written, matching the presence check on
        // reading.
        for (int lll = 1; lll <= 3; ++lll)
            if (b->FRG指定时间不排节连个设[lll]->CheckNotEmpty())
                o.insert(extKey(lll), b->FRG指定时间不排节连个设[lll]->SaveToJosn());
        a.append(o);
    }
    return a;
}

// ---- course records

TBan::TCourseAbout::TCourseAbout(TElem *elem) : Elem(elem)
{
    // The day lists are sized on creation; the destructor clears them in reverse order.
    InitBists();
    InitBistls();
}

TBan::TCourseAbout::~TCourseAbout()
{
    ClearBistls();
    ClearBists();
}

void TBan::TCourseAbout::InitBists()
{
    Bists.clear();
    sizeDayLists(DAHArray_Bists, "TBan.TCourseAbout.InitBists");
}

void TBan::TCourseAbout::InitBistls()
{
    Bistls.clear();
    sizeDayLists(DAHArray_Bistls, "TBan.TCourseAbout.InitBistls");
}

void TBan::TCourseAbout::ClearBists()
{
    // Assigning {} empties the array.
    DAHArray_Bists = {};
    Bists.clear();
}

void TBan::TCourseAbout::ClearBistls()
{
    DAHArray_Bistls = {};
    Bistls.clear();
}

QString TBan::TCourseAbout::CalcUOSofCmxRG(TCourse *otherCourse) const
{
    const TCmx *cmx = mxCourses.value(otherCourse, nullptr);
    // Raises when no combination with that course exists.
    if (!cmx)
        raise("TBan.TCourseAbout.CalcUOSofCmxRG");
    return cmx->FRG.ToUOS(TCmx::RuleOf(cmx->FCmxk));
}

QString TBan::TCourseAbout::CalcUOSofCmxs() const
{
    QStringList items;
    // Partners P and Q give "P…,Q…", each name followed by its setting's text, in the order
    // mxCourses keeps.
    for (TCourse *other : mxCourses.keys())
        items.append(other->FName + CalcUOSofCmxRG(other));
    return items.join(u',');
}

} // namespace pk
