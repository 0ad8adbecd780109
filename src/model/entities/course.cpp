/*
 * Manages the courses of the current task: it checks their names, creates, renames, subdivides and
 * deletes them, and reads and writes them as JSON. A course registers itself in the task's list
 * and name hash when constructed and unregisters when destroyed. MNT_New runs every name check
 * before anything is made, then builds the course, its teacher group, and either one subdivision
 * per grade or a single void one. MNT_Del removes the course from every dependent table and pair
 * first, then frees its subdivisions and finally the course. JSON loading takes two passes:
 * CreateItemsFromJosn makes every course, and LoadsFromJosn_统设不排例外 later finds each course again
 * by name.
 */
#include "model/entities/course.h"

#include "core/course_books.h"
#include "core/errors.h"
#include "core/notifier.h"
#include "core/text_utils.h"
#include "model/rules/rules.h"
#include "model/entities/ban.h"
#include "model/entities/coursub.h"
#include "model/entities/entity_support.h"
#include "model/entities/exclusions.h"
#include "model/entities/grade.h"
#include "model/entities/groups.h"
#include "model/entities/name_space.h"
#include "model/entities/names.h"
#include "model/entities/teacher.h"
#include "model/josn_read.h"
#include "model/plan/elem.h"
#include "model/registry.h"
#include "model/requirements/requirement_hooks.h"
#include "model/tables/preset_table.h"
#include "model/tables/warning_table.h"

namespace pk {

namespace {

// Refusal text for a name already used by another course; both checkCourseName and CreateFromJosn
// use it.
const QString kTaken = QStringLiteral("科目名称不得与其他科目重复！");
// A course names its teacher group, which shares one name space with the
// teachers and the other teacher groups.
const QString kTakenByTeacher = QStringLiteral("科目名称不得与教师或教师组重复！");

// JSON keys for the DG weights, indexed by ord(k). Reading and writing both use this table, so the
// entry order must match the ord of each TKex.
const char16_t *const kKexKeys[] = {u"DG文", u"DG理", u"DG体", u"DG趣"};

// Whether `name` may name the teacher group of `course` (nullptr: a new
// course): free among teachers and teacher groups, or already the group's.
bool teacherNameFree(const QString &name, const TCourse *course)
{
    // True when no teacher or teacher group has the name. On a hit it is true only when the hit is
    // this course's own group, so a new course (nullptr) is refused on any hit.
    TTeacherX *x = nullptr;
    if (!TTeacherX::FindItem(name, x))
        return true;
    return course && course->FTeacherGroup && x->Obj() == course->FTeacherGroup;
}

QString coursubName(const QString &courseName, const QString &ext)
{
    // Example: "X" with ext "A" gives "X-A". An empty ext, as a void subdivision has, gives just
    // "X".
    return ext.isEmpty() ? courseName : courseName + u'-' + ext;
}

// Whether a course may have this name: the name check, free among courses,
// and its teacher groups' names free among teachers and teacher groups.
bool checkCourseName(const QString &name, const TCourse *self, TError2 &err)
{
    QString strErr;
    TCourse *other = nullptr;
    // The text check comes first so that its own message wins. Another course with the name
    // refuses, unless that course is self, as when a rename keeps the same name.
    if (!refuseUnless(TCourse::UISCheck_Name(name, strErr), strErr, err) ||
        !refuseUnless(!TCourse::FindItem(name, other) || other == self, kTaken, err))
        return false;
    // The course's group name follows the course name only when the group has no specified name. A
    // group with a specified name keeps that name, so the course name need not be free among
    // teachers. A new course (self null) always counts as derived.
    const bool derivedGroup = !self || !self->FTeacherGroup || self->FTeacherGroup->FNameSpecified.isEmpty();
    bool free = !derivedGroup || teacherNameFree(name, self);
    // When renaming, each non-void subdivision's group would become "name-ext", so that name must
    // be unused or belong to that subdivision's own group. Void subdivisions are skipped.
    if (self)
        for (TCoursub *coursub : self->FCoursubs) {
            TTeacherX *x = nullptr;
            free = free && (coursub->IsVoid() || !TTeacherX::FindItem(coursubName(name, coursub->FExt), x) ||
                            x->Obj() == coursub->FTeacherGroup);
        }
    return refuseUnless(free, kTakenByTeacher, err);
}

} // namespace

// ---- seed

TCourse::TSeedInfo TCourse::TSeedInfo::CreateDefault(const QString &name)
{
    // Only the name is set; every other field keeps its default.
    TSeedInfo s;
    s.name = name;
    return s;
}

TCourse::TSeedInfo TCourse::TSeedInfo::CreateFromJosn(const TJosnItem &item)
{
    TSeedInfo s;
    const QString nameKey = QStringLiteral("Name");
    s.name = item.Text(nameKey);
    QString err;
    if (!UISCheck_Name(s.name, err))
        item.Refuse(nameKey, err.isEmpty() ? QStringLiteral("科目名称不得为空！") : err);
    TCourse *other = nullptr;
    if (FindItem(s.name, other))
        item.Refuse(nameKey, kTaken);
    s.KJMSpecified = item.Text(QStringLiteral("KJMSpecified"));
    s.SimplestName = item.Text(QStringLiteral("SimplestName"));
    // Each weight is parsed inside item.Read under its own key, so a failure is tied to that key.
    for (TKex k : AllTKexes) {
        const QString key = QString::fromUtf16(kKexKeys[ord(k)]);
        item.Read(key, [&] { s.Kexs_DG[k].FNSTo(item.Text(key)); });
    }
    const QString gate = QStringLiteral("RG单时班数上限");
    // Parsed against the same rule that WriteItemsToJosnArray uses to write it.
    item.Read(gate, [&] { s.RG单时班数上限.FNSTo(rule<TRU科目单时班数上限>(), item.Text(gate)); });
    return s;
}

// ---- lifetime

TCourse::TCourse(const TSeedInfo &seed)
{
    TInst &inst = taskFor("TCourse.Create");
    // A taken name raises before any field is set, so nothing gets registered.
    if (inst.FNames_Course.contains(seed.name))
        raise("TCourse.Create");
    FName = seed.name;
    FKJMSpecified = seed.KJMSpecified;
    // The simplest name is kept only when the task enables it; otherwise it stays empty.
    if (inst.FCSNEnabled)
        FSimplestName = seed.SimplestName;
    FKexArray_DG = seed.Kexs_DG;
    FRG单时班数上限 = seed.RG单时班数上限;
    // Both tables are made fresh. The exception table is given dimension 科 and this course as its
    // owner.
    FRG统设不排表 = std::make_unique<TRG日节警戒表>();
    FRG统设不排例外表 = std::make_unique<TRG日节警戒例外表>(TDim::科, this);
    // Registration comes last, so the course enters the list and the name hash only once it is
    // fully set.
    inst.FCourses.append(this);
    inst.FNames_Course.insert(FName, this);
}

TCourse::~TCourse()
{
    // With no current task, unregistering is skipped.
    if (TInst *inst = currentInst())
        unregisterNamed(inst->FCourses, inst->FNames_Course, this, FName);
}

// ---- lookups and conversions

bool TCourse::FindItem(const QString &vName, TCourse *&aItem)
{
    aItem = namedIn(&TInst::FNames_Course, vName, "TCourse.FindItem");
    // aItem receives the lookup result, and the return value says whether a course was found.
    return aItem != nullptr;
}

TCourse *TCourse::GetItem(const QString &vName)
{
    return namedOrRaise(&TInst::FNames_Course, vName, "TCourse.GetItem");
}

QStringList TCourse::ToNameArray(const QList<TCourse *> &items) { return namesOf(items); }

QString TCourse::ToNameSS(const QList<TCourse *> &items, QChar separator)
{
    return JoinWithChar(namesOf(items), separator);
}

QStringList TCourse::ToSimplestNameArray(const QList<TCourse *> &items)
{
    // One entry per course, in the order given; a course without a simplest name contributes an
    // empty string.
    QStringList r;
    for (const TCourse *c : items)
        r.append(c->FSimplestName);
    return r;
}

QString TCourse::ToSimplestNameSS(const QList<TCourse *> &items) { return ToSimplestNameArray(items).join(u','); }

QList<TCourse *> TCourse::ToItemArray(const QStringList &names) { return itemsNamed<TCourse>(names); }

// Splits on ',' and then looks up each part by name.
QList<TCourse *> TCourse::ToItemArray(const QString &ss) { return itemsNamed<TCourse>(SplitByChar(ss, u',')); }

int TCourse::Index() const { return taskIndexOf(&TInst::FCourses, this); }

// A specified value wins; an empty one means the value is derived from the name by MakeKJM.
QString TCourse::KJM() const { return FKJMSpecified.isEmpty() ? MakeKJM(FName) : FKJMSpecified; }

// A single void subdivision, or none at all, counts as not subdivided. One solid subdivision, or
// two of any kind, counts as subdivided.
bool TCourse::Subdivided() const { return FCoursubs.size() > 1 || (FCoursubs.size() == 1 && !FCoursubs[0]->IsVoid()); }

QString TCourse::Name_() const
{
    if (!Subdivided())
        return FName;
    QStringList exts;
    for (const TCoursub *s : FCoursubs)
        exts.append(s->FExt);
    // Example: course "X" with subdivisions "A" and "B" gives "X-A,B".
    return FName + u'-' + exts.join(u',');
}

// The names are joined with ',' in the dict's key order.
QString TCourse::前节排斥科目NamesString() const { return namesOf(F前节排斥科目s.keys()).join(u','); }

QString TCourse::后节排斥科目NamesString() const { return namesOf(F后节排斥科目s.keys()).join(u','); }

// ---- names, new, delete

bool TCourse::UISCheck_Name(const QString &rewritedUIS, QString &strErr)
{
    static const TNameMessages messages{"科目名称不得包含中英文及数字之外的非法字符！", "科目名称的开头不得为数字！",
                                        "科目名称须尽量简短！"};
    // 20 is the length limit passed to the text check.
    return checkNameText(rewritedUIS, 20, false, messages, strErr);
}

bool TCourse::MNTCheckBefore_New(const QString &rewritedUIS, TError2 &err)
{
    // Passing nullptr means any teacher or group already using the name refuses it.
    return checkCourseName(rewritedUIS, nullptr, err);
}

bool TCourse::MNTCheckBefore_Rename(const QString &name2, TError2 &err) const
{
    // Passing this lets the course's own groups keep their current names.
    return checkCourseName(name2, this, err);
}

bool TCourse::MNTCheckBefore_Del(TCourse *course, TError2 &err)
{
    // Only a course with no plan elements may be deleted; MNT_Del raises on the same condition.
    return refuseUnless(course->FElems.isEmpty(), QStringLiteral("该科目已制定有相关教学计划，当前不可以删除！"), err);
}

TCourse *TCourse::MNT_New(const QString &name)
{
    TInst &inst = taskFor("TCourse.MNT_New");
    // Everything that could fail is asked before the course is made.
    TError2 err;
    if (!checkCourseName(name, nullptr, err))
        raise("TCourse.MNT_New");
    QString simplest;
    TUcCHAR ch;
    // The course-name book gives the simplest name and a classification, ch, that supplies the
    // weights and the subdivision settings.
    inst.UcBook().Query(name, simplest, ch);
    // Grades are used only when the book subdivides this course.
    const QList<TGrade *> grades = ch.Subdivide ? inst.FGrades : QList<TGrade *>();
    // Each grade name must be a valid suffix, and "name-grade" must be free among teachers and
    // groups. Example: course "X" with grades "1" and "2" needs "X-1" and "X-2" to be unused.
    for (TGrade *grade : grades)
        if (!TCoursub::CheckExt(grade->FName) || !teacherNameFree(coursubName(name, grade->FName), nullptr))
            raise("TCourse.MNT_New");

    TSeedInfo seed = TSeedInfo::CreateDefault(name);
    seed.SimplestName = simplest;
    for (TKex k : AllTKexes)
        seed.Kexs_DG[k] = ch.Kex(k);
    // The classes-per-period limit starts switched off (green).
    seed.RG单时班数上限 = TRuleGate::CreateGreen();
    auto *course = new TCourse(seed);
    // An empty specified name makes the group's name follow the course name.
    TTeacherGroup::CreateOfGKCourse(QString(), course);

    // One seed serves every subdivision; only Ext changes per grade.
    TCoursub::TSeedInfo sub;
    sub.Course = course;
    sub.Importance = ch.Importance;
    sub.GH12有权[1] = ch.GH(1);
    sub.GH12有权[2] = ch.GH(2);
    sub.LPE = ch.LPE;
    if (grades.isEmpty()) {
        // A course always has a subdivision; without grades to divide by it
        // is the void one.
        new TCoursub(sub);
    } else {
        for (TGrade *grade : grades) {
            sub.Ext = grade->FName;
            // Each solid subdivision gets its own teacher group; the void one gets none.
            TTeacherGroup::CreateOfGKCoursub(QString(), new TCoursub(sub));
        }
    }
    return course;
}

void TCourse::freeSubdivision(TCoursub *coursub)
{
    // A void subdivision has no teacher group to delete here.
    if (!coursub->IsVoid())
        delete coursub->FTeacherGroup;
    // Its exception entries are removed before the delete, so the table keeps no pointer to a
    // freed subdivision.
    FRG统设不排例外表->Remove例外对象(coursub);
    delete coursub;
}

void TCourse::MNT_Del(TCourse *course)
{
    TInst &inst = taskFor("TCourse.MNT_Del");
    // An element of the course would keep a freed course.
    if (!course->FElems.isEmpty())
        raise("TCourse.MNT_Del");
    // Requirement hooks run first, while the course is still fully intact.
    RequirementsDoBefore_CourseDel(course);
    // The loops walk copies, so the dicts and lists may change while entries are deleted.
    for (TCourse *other : QList<TCourse *>(course->F前节排斥科目s.keys()))
        delete course->F前节排斥科目s.value(other);
    for (TCourse *other : QList<TCourse *>(course->F后节排斥科目s.keys()))
        delete course->F后节排斥科目s.value(other);
    // Any cmx naming this course in slot 1 or 2 is deleted.
    for (TCmx *cmx : QList<TCmx *>(inst.FCmxs))
        if (cmx->FCourses[1] == course || cmx->FCourses[2] == course)
            delete cmx;
    // No table of any owner keeps the name of a freed course.
    for (TBanGroup *group : inst.FBanGroups) {
        group->FRG组设预排表->MNTDoBefore_CourseDel(course);
        for (int lll = 1; lll <= 3; ++lll)
            group->FRG指定时间不排节连组设[lll]->MNTDoBefore_CourseDel(course);
        // After clearing its tables, the ban group drops the course from its course set.
        group->FCourses.remove(course);
    }
    for (TBan *ban : inst.FBans) {
        ban->FRG个设预排表->MNTDoBefore_CourseDel(course);
        for (int lll = 1; lll <= 3; ++lll)
            ban->FRG指定时间不排节连个设[lll]->MNTDoBefore_CourseDel(course);
    }
    for (TTeacherGroup *group : inst.FTeacherGroups)
        group->FRG组设预排表->MNTDoBefore_CourseDel(course);
    for (TTeacher *teacher : inst.FTeachers)
        teacher->FRG个设预排表->MNTDoBefore_CourseDel(course);
    // Subdivisions and their groups are freed before the course's own group and the course itself.
    for (TCoursub *coursub : QList<TCoursub *>(course->FCoursubs))
        course->freeSubdivision(coursub);
    delete course->FTeacherGroup;
    delete course;
}

// ---- renaming and simple edits

void TCourse::MNT_ReName(const QString &name2)
{
    if (name2 == FName)
        return;
    TInst &inst = taskFor("TCourse.MNT_ReName");
    // Subdivision keys are removed and the old group names recorded before FName changes, because
    // both are derived from the course name. oldGroupNames[i] matches FCoursubs[i], with an empty
    // string where a subdivision has no group.
    QList<QString> oldGroupNames;
    for (TCoursub *coursub : FCoursubs) {
        inst.FNames_Coursub.remove(coursub->Name());
        oldGroupNames.append(coursub->FTeacherGroup ? coursub->FTeacherGroup->CalcName() : QString());
    }
    const QString oldCourseGroupName = FTeacherGroup ? FTeacherGroup->CalcName() : QString();
    // The course's hash entry is moved to the new key.
    inst.FNames_Course.remove(FName);
    FName = name2;
    inst.FNames_Course.insert(FName, this);
    for (TCoursub *coursub : FCoursubs)
        inst.FNames_Coursub.insert(coursub->Name(), coursub);
    if (FTeacherGroup)
        FTeacherGroup->ReKey(oldCourseGroupName);
    for (int i = 0; i < FCoursubs.size(); ++i)
        if (FCoursubs[i]->FTeacherGroup)
            FCoursubs[i]->FTeacherGroup->ReKey(oldGroupNames[i]);
}

void TCourse::MNT_ReKJMSpecified(const QString &valueAfter)
{
    // The value is assigned only when it differs.
    if (FKJMSpecified != valueAfter)
        FKJMSpecified = valueAfter;
}

void TCourse::MNT_SetSimplestName(const QString &str)
{
    if (FSimplestName != str)
        FSimplestName = str;
}

void TCourse::MNT_KexDGChange(TKex kex, const DGType &value)
{
    // An unchanged value raises, so callers must pass a real change; the next three edits follow
    // the same rule.
    if (FKexArray_DG[kex].Value == value.Value)
        raise("TCourse.MNT_KexDGChange");
    FKexArray_DG[kex] = value;
}

void TCourse::MNT_ImportanceChange(TCoursub *coursub, const DGType &value)
{
    if (coursub->FImportance.Value == value.Value)
        raise("TCourse.MNT_ImportanceChange");
    coursub->FImportance = value;
}

void TCourse::MNT_GH12Change(TCoursub *coursub, int gh12, bool value)
{
    // The array is indexed from 1, so only 1 and 2 are valid.
    if (gh12 < 1 || gh12 > 2 || coursub->FGH12Array_有权[gh12] == value)
        raise("TCourse.MNT_GH12Change");
    coursub->FGH12Array_有权[gh12] = value;
}

void TCourse::MNT_LPEChange(TCoursub *coursub, bool value)
{
    if (coursub->FLPE == value)
        raise("TCourse.MNT_LPEChange");
    // Teachers are told before the flag turns off and after it turns on. In both cases this
    // happens while the flag is on.
    if (coursub->FLPE)
        for (TTeacher *t : coursub->FTeachers)
            t->MNTDoBefore_CoursubLPEOff(coursub);
    coursub->FLPE = value;
    if (coursub->FLPE)
        for (TTeacher *t : coursub->FTeachers)
            t->MNTDoAfter_CoursubLPEOn(coursub);
}

bool TCourse::MNT_单时班数上限G()
{
    // Returns false if the limit is already off.
    if (FRG单时班数上限.Level == EType::G)
        return false;
    FRG单时班数上限.Level = EType::G;
    return true;
}

bool TCourse::MNT_单时班数上限Set(int int2)
{
    // Switching on from off sets level Y, mode ' ' and the number. Otherwise the number is
    // compared in integer form: with NWant 3 and int2 3, nothing changes and false is returned.
    if (FRG单时班数上限.Level == EType::G) {
        FRG单时班数上限.Level = EType::Y;
        FRG单时班数上限.Mode = u' ';
        FRG单时班数上限.NWant = float(int2);
        return true;
    }
    if (int2 == FRG单时班数上限.NWantAsInteger())
        return false;
    FRG单时班数上限.NWant = float(int2);
    return true;
}

bool TCourse::MNT_单时班数上限YR(EType yr)
{
    if (FRG单时班数上限.Level == EType::G) {
        // While the limit is off, a level cannot be chosen; the user is told to set a limit first.
        notifier().information(QStringLiteral("提示"), QStringLiteral("请先设置上限！"));
        return false;
    }
    if (FRG单时班数上限.Level == yr)
        return false;
    FRG单时班数上限.Level = yr;
    return true;
}

void TCourse::MNT_统设不排DHSet(int d, int h, EType value)
{
    setLevelOnce(*FRG统设不排表, d, h, value, "TCourse.MNT_统设不排DHSet");
}

void TCourse::MNT_统设不排DH例外Add(int d, int h, TCoursub *obj)
{
    // A void subdivision is the whole course, and its empty suffix could not
    // be written in the exception text.
    if (!obj || obj->FCourse != this || obj->IsVoid())
        raise("TCourse.MNT_统设不排DH例外Add");
    addExceptionOnce(*FRG统设不排例外表, d, h, obj, "TCourse.MNT_统设不排DH例外Add");
}

void TCourse::MNT_统设不排DH例外Remove(int d, int h, TCoursub *obj)
{
    removeExceptionOnce(*FRG统设不排例外表, d, h, obj, "TCourse.MNT_统设不排DH例外Remove");
}

void TCourse::MNT_前节排斥科目Add(TCourse *another)
{
    // Adding a course already present raises.
    if (F前节排斥科目s.contains(another))
        raise("TCourse.MNT_前节排斥科目Add");
    T前后节互斥科目对::TSeedInfo seed;
    // The other course comes first and this course second.
    seed.前科 = another;
    seed.后科 = this;
    new T前后节互斥科目对(seed);
}

void TCourse::MNT_前节排斥科目Remove(TCourse *another)
{
    T前后节互斥科目对 *pair = F前节排斥科目s.value(another, nullptr);
    // A course not in the dict gives nullptr, which raises.
    if (!pair)
        raise("TCourse.MNT_前节排斥科目Remove");
    delete pair;
}

// Moves one place toward the front; MNT_MoveBackward moves one place toward the back.
void TCourse::MNT_MoveForward() { moveInList(taskFor("TCourse.MNT_MoveForward").FCourses, this, -1); }

void TCourse::MNT_MoveBackward() { moveInList(taskFor("TCourse.MNT_MoveBackward").FCourses, this, 1); }

// ---- subdividing

bool TCourse::MNTCheckBefore_SolidSubNew(const QString &subExt, TError2 &err) const
{
    // The suffix must be a well-formed mark, unused within this course, and "name-suffix" must be
    // free among teachers and groups.
    return CheckCoursubMark(subExt, err) &&
           refuseUnless(!FExts_Coursub.contains(subExt) && teacherNameFree(coursubName(FName, subExt), nullptr),
                        QStringLiteral("科目分型名称不得与该科目其他分型重复！"), err);
}

TCoursub *TCourse::MNT_SolidSubNew(const QString &subExt)
{
    // A first subdivision must exist, because the new one copies its settings.
    if (!TCoursub::CheckExt(subExt) || FExts_Coursub.contains(subExt) || FCoursubs.isEmpty() ||
        !teacherNameFree(coursubName(FName, subExt), nullptr))
        raise("TCourse.MNT_SolidSubNew");
    const TCoursub *first = FCoursubs.first();
    TCoursub::TSeedInfo seed;
    seed.Course = this;
    seed.Ext = subExt;
    seed.Importance = first->FImportance;
    seed.GH12有权 = first->FGH12Array_有权;
    seed.LPE = first->FLPE;
    // A lone void subdivision is replaced. Its elements are first cleared of it, then it is freed.
    if (!Subdivided()) {
        TCoursub *voidSub = FCoursubs.first();
        for (TElem *elem : QList<TElem *>(voidSub->FElems))
            elem->MNT_CoursubClear();
        freeSubdivision(voidSub);
    }
    auto *coursub = new TCoursub(seed);
    TTeacherGroup::CreateOfGKCoursub(QString(), coursub);
    return coursub;
}

void TCourse::MNT_SolidSubDel(TCoursub *coursub)
{
    if (!coursub || coursub->FCourse != this || coursub->IsVoid())
        raise("TCourse.MNT_SolidSubDel");
    for (TElem *elem : QList<TElem *>(coursub->FElems))
        elem->MNT_CoursubClear();
    TCoursub::TSeedInfo seed;
    // When deleting the last solid subdivision, its settings are copied before it is freed, so the
    // void replacement keeps them.
    const bool last = FCoursubs.size() == 1;
    if (last) {
        seed.Course = this;
        seed.Importance = coursub->FImportance;
        seed.GH12有权 = coursub->FGH12Array_有权;
        seed.LPE = coursub->FLPE;
    }
    freeSubdivision(coursub);
    if (last) {
        auto *voidSub = new TCoursub(seed);
        // Every element of the course is attached to the new void subdivision.
        for (TElem *elem : QList<TElem *>(FElems))
            elem->MNT_CoursubSetup(voidSub);
    }
}

// ---- grid texts

bool TCourse::CheckCoursubs_ImportanceSame() const
{
    // Each subdivision is compared with the first; an empty list gives true.
    for (const TCoursub *s : FCoursubs)
        if (s->FImportance.Value != FCoursubs.first()->FImportance.Value)
            return false;
    return true;
}

QStringList TCourse::GetSolidSubExts() const
{
    // Raises unless the course is subdivided.
    if (!Subdivided())
        raise("TCourse.GetSolidSubExts");
    QStringList r;
    for (const TCoursub *s : FCoursubs)
        r.append(s->FExt);
    return r;
}

namespace {

// One text when every subdivision gives the same, else all of them.
template <typename F>
QString perCoursub(const QList<TCoursub *> &coursubs, F text)
{
    QStringList texts;
    for (const TCoursub *s : coursubs)
        texts.append(text(s));
    QStringList distinct = texts;
    distinct.removeDuplicates();
    // Example: "√","√" gives "√", while "√","×" gives "√,×". An empty list gives an empty string.
    return distinct.size() == 1 ? distinct.first() : texts.join(u',');
}

} // namespace

QString TCourse::GetUOSOfImportance() const
{
    return perCoursub(FCoursubs, [](const TCoursub *s) { return s->FImportance.ToUOS(); });
}

QString TCourse::GetUOS_GH12有权(int gh12) const
{
    // Only 1 and 2 are valid.
    if (gh12 < 1 || gh12 > 2)
        raise("TCourse.GetUOS_GH12有权");
    return perCoursub(FCoursubs, [gh12](const TCoursub *s) {
        return s->FGH12Array_有权[gh12] ? QStringLiteral("√") : QStringLiteral("×");
    });
}

QString TCourse::GetUOS_LPE() const
{
    return perCoursub(FCoursubs, [](const TCoursub *s) { return s->FLPE ? QStringLiteral("主") : QStringLiteral("副"); });
}

QString TCourse::GetUISOf前节排斥科目s() const { return 前节排斥科目NamesString(); }

// ---- JSON

void TCourse::CreateItemsFromJosn(const QJsonObject &joInst)
{
    for (const TJosnItem &item : josnItems(joInst, QStringLiteral("Courses"))) {
        auto *course = new TCourse(TSeedInfo::CreateFromJosn(item));
        // An empty text skips the read, leaving the freshly made table.
        const QString text = item.Text(QStringLiteral("RG统设不排"));
        if (!text.isEmpty())
            item.Read(QStringLiteral("RG统设不排"), [&] { course->FRG统设不排表->ReadFromFNS(text); });
    }
}

void TCourse::LoadsFromJosn_统设不排例外(const QJsonObject &joInst)
{
    for (const TJosnItem &item : josnItems(joInst, QStringLiteral("Courses"))) {
        // The lookup runs inside Read, so an unknown name is tied to the "Name" key. The courses
        // must already exist from CreateItemsFromJosn.
        TCourse *course = item.Read(QStringLiteral("Name"), [&] { return GetItem(item.Text(QStringLiteral("Name"))); });
        const QString text = item.Text(QStringLiteral("RG统设不排例外"));
        if (!text.isEmpty())
            item.Read(QStringLiteral("RG统设不排例外"), [&] { course->FRG统设不排例外表->ReadFromFNS(text); });
    }
}

QJsonArray TCourse::WriteItemsToJosnArray()
{
    QJsonArray a;
    // Written in task order, with the same keys the readers use.
    for (TCourse *c : taskFor("TCourse.WriteItemsToJosnArray").FCourses) {
        QJsonObject o;
        o.insert(QStringLiteral("Name"), c->FName);
        o.insert(QStringLiteral("KJMSpecified"), c->FKJMSpecified);
        o.insert(QStringLiteral("SimplestName"), c->FSimplestName);
        for (TKex k : AllTKexes)
            o.insert(QString::fromUtf16(kKexKeys[ord(k)]), c->FKexArray_DG[k].ToFNS());
        o.insert(QStringLiteral("RG单时班数上限"), c->FRG单时班数上限.ToFNS(rule<TRU科目单时班数上限>()));
        o.insert(QStringLiteral("RG统设不排"), c->FRG统设不排表->SaveToFNS());
        o.insert(QStringLiteral("RG统设不排例外"), c->FRG统设不排例外表->SaveToFNS());
        a.append(o);
    }
    return a;
}

} // namespace pk
