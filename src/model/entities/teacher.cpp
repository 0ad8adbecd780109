/*
 * Manages teachers in the current task. Teachers share one name space with teacher groups through
 * a TTeacherX handle that each teacher owns. The constructor copies a seed's gates and tables,
 * then registers the teacher in the list, in the teacher dictionary and in the shared handle
 * dictionary; the destructor undoes all three. AddElem and RemoveElem keep the per-grade,
 * per-TXiao, per-course and per-subject tallies, the group memberships and the lesson counts in
 * step, and the MNTDo hooks adjust them when an element or class changes. 战阵开场 builds the
 * scheduling tables and TPGs, 战阵收场 releases them, and kGates drives both JSON directions.
 */
#include "model/entities/teacher.h"

#include <algorithm>
#include <cmath>

#include "core/calendar.h"
#include "core/errors.h"
#include "core/text_utils.h"
#include "model/lessons/cells.h"
#include "model/lessons/parket.h"
#include "model/rules/rules.h"
#include "model/entities/ban.h"
#include "model/entities/course.h"
#include "model/entities/coursub.h"
#include "model/entities/entity_support.h"
#include "model/entities/exclusions.h"
#include "model/entities/grade.h"
#include "model/entities/groups.h"
#include "model/entities/name_space.h"
#include "model/entities/names.h"
#include "model/entities/res.h"
#include "model/entities/teacher_tpg.h"
#include "model/josn_read.h"
#include "model/plan/elem.h"
#include "model/registry.h"
#include "model/requirements/requirement_hooks.h"
#include "model/tables/effective_tables.h"
#include "model/tables/preset_table.h"
#include "model/tables/warning_table.h"

namespace pk {

namespace {

// Used by new, rename and load alike, because the name is tested against teachers and teacher
// groups together.
const QString kTaken = QStringLiteral("教师名称不得与其他教师或教师组重复！");

// One stored rule setting of a teacher: its key, where it sits in the seed
// and in the teacher, its rule, and whether an absent or empty text means G
// (else the text is parsed as it stands, absent as empty).
struct GateKey {
    const char16_t *key;
    // Plain function pointers let one table entry reach the same setting both in a seed and in a
    // live teacher.
    TRuleGate &(*ofSeed)(TTeacher::TSeedInfo &);
    TRuleGate &(*ofTeacher)(TTeacher &);
    const TRule &(*rule)();
    bool absentIsG;
};

// Gives rule<R> a plain function form whose address fits GateKey's rule pointer.
template <class R>
const TRule &ruleOf()
{
    return rule<R>();
}

// The two captureless lambdas convert to GateKey's function pointers. Because they reach the field
// by an expression, indexed slots such as FRG单口课数上限[KType::上] work as well.
#define PK_GATE(key, seedField, teacherField, R, absentG)                                                      \
    GateKey                                                                                                    \
    {                                                                                                          \
        key, [](TTeacher::TSeedInfo &s) -> TRuleGate & { return s.seedField; },                               \
            [](TTeacher &t) -> TRuleGate & { return t.teacherField; }, ruleOf<R>, absentG                      \
    }

// In the order the writer puts them; the own tables stand between the
// fourteenth and the fifteenth.
const GateKey kGates[] = {
    PK_GATE(u"RG有课口数多少", RG有课口数多少, FRG有课口数多少, TRU教师有课口数多少, true),
    PK_GATE(u"RG有课日数多少", RG有课日数多少, FRG有课日数多少, TRU教师有课日数多少, false),
    PK_GATE(u"RG有课日课数尽量均衡", RG有课日课数尽量均衡, FRG有课日课数尽量均衡, TRU教师有课日课数尽量均衡, false),
    PK_GATE(u"RG单日课数上限", RG单日课数上限, FRG单日课数上限, TRU教师单日课数上限, false),
    PK_GATE(u"RG单口课数上限_上", RG单口课数上限_上, FRG单口课数上限[KType::上], TRU教师单口课数上限, false),
    PK_GATE(u"RG单口课数上限_下", RG单口课数上限_下, FRG单口课数上限[KType::下], TRU教师单口课数上限, false),
    PK_GATE(u"RG单趟课数上限_上", RG单趟课数上限_上, FRG单趟课数上限[KType::上], TRU教师单趟课数上限, false),
    PK_GATE(u"RG单趟课数上限_下", RG单趟课数上限_下, FRG单趟课数上限[KType::下], TRU教师单趟课数上限, false),
    PK_GATE(u"RG同嫌课量上限", RG同嫌课量上限, FRG同嫌课量上限, TRU教师同嫌课量上限, false),
    PK_GATE(u"RG一天不多口", RG一天不多口, FRG一天不多口, TRU教师一天不多口, false),
    PK_GATE(u"RG一天不多强备课组", RG一天不多强备课组, FRG一天不多强备课组, TRU教师一天不多强备课组, false),
    PK_GATE(u"RG一天半天不多校", RG一天半天不多校, FRG一天半天不多校, TRU教师一天半天不多校, false),
    PK_GATE(u"RG午饭从容", RG饭从容[TJianKind::jk午间], FRG饭从容[TJianKind::jk午间], TRU教师饭从容, false),
    PK_GATE(u"RG晚饭从容", RG饭从容[TJianKind::jk晚间], FRG饭从容[TJianKind::jk晚间], TRU教师饭从容, false),
    PK_GATE(u"RG区间不多趟", RG区间不多趟, FRG区间不多趟, TRU教师区间不多趟, true),
    PK_GATE(u"RG一天之内课时跨度上限", RG一天之内课时跨度上限, FRG一天之内课时跨度上限, TRU教师一天之内课时跨度上限,
            true),
    PK_GATE(u"RG周末周首不都有课", RG周末周首不都有课, FRG周末周首不都有课, TRU教师周末周首不都有课, true),
    PK_GATE(u"RG主科所教各班连上", RG主科所教各班连上, FRG主科所教各班连上, TRU教师主科所教各班连上, true),
};
// Index 14 is RG区间不多趟, so the writer puts RG个设预排 and RG个设不排 right after RG晚饭从容.
constexpr int kGatesBeforeTables = 14;

#undef PK_GATE

// The table keys are null-terminated UTF-16 literals, which fromUtf16 reads up to the terminator.
QString key(const char16_t *k) { return QString::fromUtf16(k); }

// A name free for a teacher: no teacher and no teacher group has it.
bool nameFree(const QString &name, const TTeacher *self = nullptr)
{
    TTeacherX *x = nullptr;
    // x is read only when the lookup succeeded. With self given, finding self's own handle counts
    // as free, so a teacher can keep its own name.
    return !TTeacherX::FindItem(name, x) || (self && x->Obj() == self);
}

} // namespace

// ---- seed

TTeacher::TSeedInfo TTeacher::TSeedInfo::CreateDefault(const QString &name)
{
    TSeedInfo s;
    s.Name = name;
    s.Importance.Set中();
    return s; // every setting starts G
}

TTeacher::TSeedInfo TTeacher::TSeedInfo::CreateFromJosn(const TJosnItem &item)
{
    TSeedInfo s;
    const QString nameKey = QStringLiteral("Name");
    s.Name = item.Text(nameKey);
    QString err;
    // An empty name leaves strErr empty, so the load supplies its own empty-name message here.
    if (!UISCheck_Name(s.Name, err))
        item.Refuse(nameKey, err.isEmpty() ? QStringLiteral("教师名称不得为空！") : err);
    if (!nameFree(s.Name))
        item.Refuse(nameKey, kTaken);
    s.KJMSpecified = item.Text(QStringLiteral("KJMSpecified"));
    const QString importance = QStringLiteral("Importance");
    item.Read(importance, [&] { s.Importance.FNSTo(item.Text(importance)); });
    for (const GateKey &g : kGates) {
        const QString k = key(g.key);
        const QString text = item.Text(k);
        TRuleGate &gate = g.ofSeed(s);
        // For example, a missing RG有课口数多少 keeps the seed's G, while a missing RG有课日数多少 is parsed
        // from empty text.
        if (g.absentIsG && text.isEmpty())
            continue;
        // This is the only key that catches a Fault itself; every other key is parsed through
        // item.Read.
        if (k == u"RG一天之内课时跨度上限") {
            // A text this setting cannot read gives G, as it always did.
            try {
                gate.FNSTo(g.rule(), text);
            } catch (const Fault &) {
                gate = TRuleGate::CreateGreen();
            }
            continue;
        }
        item.Read(k, [&] { gate.FNSTo(g.rule(), text); });
    }
    return s;
}

// ---- lifetime

TTeacher::TTeacher(const TSeedInfo &seed)
{
    TInst &inst = taskFor("TTeacher.Create");
    // Both dictionaries are checked, because a teacher group may already hold the name. The raise
    // comes before any cells are made.
    if (inst.FNames_Teacher.contains(seed.Name) || inst.FNames_TeacherX.contains(seed.Name))
        raise("TTeacher.Create");
    ConstructTellEleans(this);
    buildDayCells(this, FArrayDHours, FArrayWDHours, "TTeacher.Create");
    sizeDayLists(FDAHArray_Tists, "TTeacher.Create");
    FName = seed.Name;
    FKJMSpecified = seed.KJMSpecified;
    FImportance = seed.Importance;
    FRG有课口数多少 = seed.RG有课口数多少;
    FRG有课日数多少 = seed.RG有课日数多少;
    FRG有课日课数尽量均衡 = seed.RG有课日课数尽量均衡;
    FRG有课日聚散 = seed.RG有课日聚散;
    FRG单日课数上限 = seed.RG单日课数上限;
    FRG单口课数上限[KType::上] = seed.RG单口课数上限_上;
    FRG单口课数上限[KType::下] = seed.RG单口课数上限_下;
    FRG单趟课数上限[KType::上] = seed.RG单趟课数上限_上;
    FRG单趟课数上限[KType::下] = seed.RG单趟课数上限_下;
    FRG同嫌课量上限 = seed.RG同嫌课量上限;
    FRG一天不多口 = seed.RG一天不多口;
    FRG一天不多强备课组 = seed.RG一天不多强备课组;
    FRG一天半天不多校 = seed.RG一天半天不多校;
    FRG饭从容 = seed.RG饭从容;
    FRG区间不多趟 = seed.RG区间不多趟;
    FRG一天之内课时跨度上限 = seed.RG一天之内课时跨度上限;
    FRG周末周首不都有课 = seed.RG周末周首不都有课;
    FRG主科所教各班连上 = seed.RG主科所教各班连上;
    // Only the teacher's own tables are made here; the effective tables are made by 战阵开场.
    FRG个设预排表 = std::make_unique<TRG预排表>(TDim::师);
    FRG个设不排表 = std::make_unique<TRG日节警戒表>();
    // Registration last: nothing after it can fail.
    inst.FTeachers.append(this);
    inst.FNames_Teacher.insert(FName, this);
    // The teacher owns its handle, while the task's list and dictionary hold raw pointers to it.
    // The destructor removes those pointers in its body, before the member unique_ptr frees the
    // handle.
    FTeacherX = std::make_unique<TTeacherX>(this);
    inst.FTeacherXs.append(FTeacherX.get());
    inst.FNames_TeacherX.insert(FName, FTeacherX.get());
}

TTeacher::~TTeacher()
{
    if (TInst *inst = currentInst()) {
        // Unregisters the handle first and the teacher second, the reverse of the order of
        // registration.
        unregisterNamed(inst->FTeacherXs, inst->FNames_TeacherX, FTeacherX.get(), FName);
        unregisterNamed(inst->FTeachers, inst->FNames_Teacher, this, FName);
        DestructTellEleans(this);
    }
    freeDayCells(FArrayDHours, FArrayWDHours);
}

void TTeacher::ConstructTellEleans(TTeacher *teacher)
{
    TInst &inst = taskFor("TTeacher.ConstructTellEleans");
    const TCalen &calen = gridCalen("TTeacher.ConstructTellEleans");
    // The cells are sized by the grid calendar's week and period counts and are stored under this
    // teacher in the task's two dictionaries.
    constructCells(inst.FTeachers_HArray_Tell, inst.FTeachers_WAHArray_Tean, teacher, calen.NUM_W(), calen.NUM_H());
}

void TTeacher::DestructTellEleans(TTeacher *teacher)
{
    TInst &inst = taskFor("TTeacher.DestructTellEleans");
    destructCells(inst.FTeachers_HArray_Tell, inst.FTeachers_WAHArray_Tean, teacher);
}

const QList<TTeacherHour *> &TTeacher::HArray_Tell() const
{
    return taskFor("TTeacher.HArray_Tell").FTeachers_HArray_Tell[const_cast<TTeacher *>(this)];
}

const QList<QList<TTeacherWHour *>> &TTeacher::WAHArray_Tean() const
{
    return taskFor("TTeacher.WAHArray_Tean").FTeachers_WAHArray_Tean[const_cast<TTeacher *>(this)];
}

// ---- lookups and conversions

bool TTeacher::TryGetItem(const QString &vName, TTeacher *&aTeacher)
{
    aTeacher = namedIn(&TInst::FNames_Teacher, vName, "TTeacher.TryGetItem");
    return aTeacher != nullptr;
}

TTeacher *TTeacher::GetItem(const QString &vName)
{
    return namedOrRaise(&TInst::FNames_Teacher, vName, "TTeacher.GetItem");
}

QList<TTeacher *> TTeacher::ToItemArray(const QStringList &names) { return itemsNamed<TTeacher>(names); }

QList<TTeacher *> TTeacher::ToItemArray(const QString &ss, QChar separator)
{
    // Splits ss on separator and looks each part up by name, as the list overload does.
    return itemsNamed<TTeacher>(SplitByChar(ss, separator));
}

QStringList TTeacher::ToNameArray(const QList<TTeacher *> &items) { return namesOf(items); }

QString TTeacher::ToNameSS(const QList<TTeacher *> &items, QChar separator)
{
    return JoinWithChar(namesOf(items), separator);
}

bool TTeacher::CheckTwoArraySame(const QList<TTeacher *> &ary1, const QList<TTeacher *> &ary2)
{
    return sameItems(ary1, ary2);
}

int TTeacher::Index() const { return taskIndexOf(&TInst::FTeachers, this); }

// An empty specified code means the code is derived from the name each time it is read.
QString TTeacher::KJM() const { return FKJMSpecified.isEmpty() ? MakeKJM(FName) : FKJMSpecified; }

// ---- names, new, rename, delete

bool TTeacher::UISCheck_Name(const QString &rewritedUIS, QString &strErr)
{
    // The leading-digit message is nullptr because leading digits are allowed here, so that fault
    // cannot arise. The width limit is 20, with each CJK character counting 2.
    static const TNameMessages messages{"教师名称不得包含中英文及数字之外的非法字符!", nullptr,
                                        "教师名称须尽量简短！(不得超过20个字母数字或10个汉字)"};
    return checkNameText(rewritedUIS, 20, true, messages, strErr);
}

bool TTeacher::MNTCheckBefore_New(const QString &rewritedUIS, TError2 &err)
{
    QString strErr;
    // The shape message becomes the keynote, so an empty name gives an empty keynote.
    return refuseUnless(UISCheck_Name(rewritedUIS, strErr), strErr, err) &&
           refuseUnless(nameFree(rewritedUIS), kTaken, err);
}

bool TTeacher::MNTCheckBefore_Rename(const QString &name2, TError2 &err) const
{
    QString strErr;
    // Passing this lets the teacher keep its own name. Another teacher or any teacher group that
    // holds name2 refuses the rename.
    return refuseUnless(UISCheck_Name(name2, strErr), strErr, err) && refuseUnless(nameFree(name2, this), kTaken, err);
}

bool TTeacher::MNTCheckBefore_Del(TTeacher *teacher, TError2 &err)
{
    return refuseUnless(teacher->FElems.isEmpty(), QStringLiteral("该教师已制定有相关教学计划，当前不可以删除！"), err);
}

TTeacher *TTeacher::MNT_New(const QString &name)
{
    // A new teacher joins the task's all-teachers group only when the task has one.
    auto *teacher = new TTeacher(TSeedInfo::CreateDefault(name));
    if (TTeacherGroup *all = currentInst()->FTeacherGroupGKAll)
        teacher->JoinGroup(all);
    return teacher;
}

void TTeacher::MNT_Del(TTeacher *teacher)
{
    TInst &inst = taskFor("TTeacher.MNT_Del");
    // An element still taught by the teacher would keep a freed teacher.
    if (!teacher->FElems.isEmpty())
        raise("TTeacher.MNT_Del");
    // The classes it is head teacher of lose the link, so that none points
    // at a freed teacher.
    for (TBan *ban : QList<TBan *>(teacher->FZhurenBans))
        ban->MNT_ZhurenChange(nullptr);
    // The loop works on a copy for the same reason. Only custom groups have the teacher removed
    // here.
    for (TTeacherGroup *group : QList<TTeacherGroup *>(teacher->FTeacherGroups))
        if (group->FGroupKind == TTGK::tgkCustom)
            group->MNT_GKCustomRemoveMember(teacher);
    // Every group's exceptions, also of groups it has left (older files may
    // still list it there).
    for (TTeacherGroup *group : inst.FTeacherGroups)
        group->Remove例外对象(teacher);
    // Exclusions and requirements are told about the deletion first, while the teacher is still
    // intact.
    for (TTmx *tmx : QList<TTmx *>(teacher->FTmxs))
        tmx->MNTDoBefore_TeacherDel(teacher);
    RequirementsDoBefore_TeacherDel(teacher);
    // Pre-set values of classes and class groups name their teachers.
    for (TBan *ban : inst.FBans)
        ban->FRG个设预排表->MNTDoBefore_ObjDel(teacher);
    for (TBanGroup *group : inst.FBanGroups)
        group->FRG组设预排表->MNTDoBefore_ObjDel(teacher);
    // The destructor then unregisters both names and frees the cells.
    delete teacher;
}

void TTeacher::MNT_ReName(const QString &name2)
{
    if (name2 == FName)
        return;
    TInst &inst = taskFor("TTeacher.MNT_ReName");
    // Both dictionaries drop the old key before FName changes and take the new key afterwards. The
    // lists keep their order.
    inst.FNames_TeacherX.remove(FName);
    inst.FNames_Teacher.remove(FName);
    FName = name2;
    inst.FNames_Teacher.insert(FName, this);
    inst.FNames_TeacherX.insert(FName, FTeacherX.get());
}

void TTeacher::MNT_ReKJMSpecified(const QString &valueAfter)
{
    if (FKJMSpecified != valueAfter)
        FKJMSpecified = valueAfter;
}

void TTeacher::MNT_ImportanceChange(const DGType &value)
{
    if (value.Value == FImportance.Value)
        raise("TTeacher.MNT_ImportanceChange");
    FImportance = value;
}

void TTeacher::MNT_个设不排DHSet(int d, int h, EType value)
{
    setLevelOnce(*FRG个设不排表, d, h, value, "TTeacher.MNT_个设不排DHSet");
}

void TTeacher::MNT_MoveForward() { moveInList(taskFor("TTeacher.MNT_MoveForward").FTeachers, this, -1); }

void TTeacher::MNT_MoveBackward() { moveInList(taskFor("TTeacher.MNT_MoveBackward").FTeachers, this, 1); }

// ---- groups

void TTeacher::JoinGroup(TTeacherGroup *group)
{
    // A null group is ignored, such as a course without a group or any TXiao. A group is appended
    // once for each reason to belong, so the list can hold it several times.
    if (group)
        FTeacherGroups.append(group);
}

// Removing one entry keeps the teacher in the group while other entries remain. Only the last
// removal clears the teacher from the group's exceptions. For example, a teacher who joined
// through both a course and a grade stays in the group after leaving the course.
void TTeacher::LeaveGroup(TTeacherGroup *group)
{
    if (!group || !FTeacherGroups.removeOne(group))
        return;
    if (!FTeacherGroups.contains(group))
        group->Remove例外对象(this);
}

// ---- elements and tallies

void TTeacher::countElem(TElem *elem, int sign)
{
    // sign is 1 when an element is added and -1 when it is removed. For example, removing an
    // element with 4 lessons of type 正 lowers Seprs[正] and Total by 4, and also lowers F课节数当作 if
    // that type is enabled in FQECSetting.
    const TInst &inst = taskFor("TTeacher.AddElem");
    for (QType q : AllQTypes) {
        const int n = sign * elem->F课节数[q].Total;
        F课节数.Seprs[q] += n;
        F课节数.Total += n;
        if (inst.FQECSetting[q].Enabled_教师课量当作)
            F课节数当作 += n;
    }
}

void TTeacher::AddElem(TElem *elem)
{
    FElems.append(elem);
    for (TGrade *grade : elem->FGrades)
        placeTally(FGrades_About, grade)->AddElem(elem);
    for (TXiao *xiao : elem->FXiaos)
        placeTally(FXiaos_About, xiao)->AddElem(elem);
    TCourse *course = elem->FCourse;
    // The first element of a course creates its tally, links the teacher into the course's list
    // and takes one membership of the course's group.
    if (!FCourses_About.contains(course)) {
        FCourses_About.insert(course, std::make_unique<TCourseAbout>(course), "TTeacher.AddElem");
        course->FTeachers.append(this);
        JoinGroup(course->FTeacherGroup);
    }
    FCourses_About.value(course)->AddElem(elem);
    if (elem->FCoursub)
        coursubTallyAdd(elem);
    countElem(elem, 1);
}

void TTeacher::RemoveElem(TElem *elem)
{
    // Undoes AddElem in reverse order: the counts, then the subject, the course, the TXiao and
    // grade tallies, and finally the element list.
    countElem(elem, -1);
    if (elem->FCoursub)
        coursubTallyRemove(elem);
    TCourse *course = elem->FCourse;
    // A course tally that becomes empty is dropped, together with the course link and one group
    // membership.
    if (TCourseAbout *tally = FCourses_About.value(course)) {
        tally->RemoveElem(elem);
        if (tally->FElems.isEmpty()) {
            LeaveGroup(course->FTeacherGroup);
            course->FTeachers.removeOne(this);
            FCourses_About.remove(course);
        }
    }
    for (TXiao *xiao : elem->FXiaos)
        placeTallyRemove(FXiaos_About, xiao, elem);
    for (TGrade *grade : elem->FGrades)
        placeTallyRemove(FGrades_About, grade, elem);
    FElems.removeOne(elem);
}

namespace {

// The teacher group of a grade; a campus has none.
TTeacherGroup *teacherGroupOf(TGrade *grade) { return grade->FTeacherGroup; }
// A TXiao gives nullptr, which JoinGroup and LeaveGroup both ignore.
TTeacherGroup *teacherGroupOf(TXiao *) { return nullptr; }

QList<TBan *> bansIn(const TElem *elem, TGrade *grade) { return elem->GetGradeBans(grade); }
QList<TBan *> bansIn(const TElem *elem, TXiao *xiao) { return elem->GetXiaoBans(xiao); }

} // namespace

template <typename Place, typename Tally>
Tally *TTeacher::placeTally(TOwnedDict<Place, Tally> &tallies, Place *place)
{
    // A new tally links the teacher to the place and takes one membership of its group; an
    // existing tally is reused.
    if (!tallies.contains(place)) {
        tallies.insert(place, std::make_unique<Tally>(place), "TTeacher.AddElem");
        place->FTeachers.append(this);
        JoinGroup(teacherGroupOf(place));
    }
    return tallies.value(place);
}

template <typename Place, typename Tally>
void TTeacher::placeTallyRemove(TOwnedDict<Place, Tally> &tallies, Place *place, TElem *elem)
{
    // Removes elem when one is given, then drops the tally once it is empty, which undoes the
    // place link and one membership. Passing a null elem only prunes an empty tally.
    Tally *tally = tallies.value(place);
    if (!tally)
        return;
    if (elem)
        tally->RemoveElem(elem);
    if (!tally->FElems.isEmpty())
        return;
    LeaveGroup(teacherGroupOf(place));
    place->FTeachers.removeOne(this);
    tallies.remove(place);
}

template <typename Place, typename Tally>
void TTeacher::placeSetup(TOwnedDict<Place, Tally> &tallies, Place *place, TBan *ban)
{
    if (!place)
        return;
    Tally *tally = placeTally(tallies, place);
    // Counts the teacher's elements of this class that have exactly one class in the place.
    for (TElem *elem : FElems)
        if (elem->FBans.contains(ban) && bansIn(elem, place).size() == 1)
            tally->AddElem(elem);
    // A tally without elements is not kept.
    placeTallyRemove(tallies, place, nullptr);
}

template <typename Place, typename Tally>
void TTeacher::placeClear(TOwnedDict<Place, Tally> &tallies, Place *place, TBan *ban)
{
    // There is nothing to undo when the class has no place or the teacher has no tally there.
    Tally *tally = place ? tallies.value(place) : nullptr;
    if (!tally)
        return;
    for (TElem *elem : FElems)
        if (elem->FBans.contains(ban) && bansIn(elem, place).size() == 1)
            tally->RemoveElem(elem);
    placeTallyRemove(tallies, place, nullptr);
}

void TTeacher::coursubTallyAdd(TElem *elem)
{
    TCoursub *coursub = elem->FCoursub;
    if (!FCoursubs_About.contains(coursub)) {
        FCoursubs_About.insert(coursub, std::make_unique<TCoursubAbout>(coursub), "TTeacher.AddElem");
        // Subjects with FLPE set are also listed in FCoursubsLPE, which 战阵开场 walks to build TPGs.
        if (coursub->FLPE)
            FCoursubsLPE.append(coursub);
        coursub->FTeachers.append(this);
        // A void subject takes no group membership, and coursubTallyRemove skips it in the same
        // way, so memberships stay balanced.
        if (!coursub->IsVoid())
            JoinGroup(coursub->FTeacherGroup);
    }
    FCoursubs_About.value(coursub)->AddElem(elem);
}

void TTeacher::coursubTallyRemove(TElem *elem)
{
    TCoursub *coursub = elem->FCoursub;
    TCoursubAbout *tally = FCoursubs_About.value(coursub);
    if (!tally)
        return;
    tally->RemoveElem(elem);
    if (!tally->FElems.isEmpty())
        return;
    if (!coursub->IsVoid())
        LeaveGroup(coursub->FTeacherGroup);
    coursub->FTeachers.removeOne(this);
    if (coursub->FLPE)
        FCoursubsLPE.removeOne(coursub);
    FCoursubs_About.remove(coursub);
}

void TTeacher::MNTDoOn_Elem一周课数Change(TElem *elem, QType q, const TWTASInt &changeNUM)
{
    // Passes the change to each tally that holds the element, skipping any that is missing. It
    // then applies changeNUM.Total to the teacher's own counts, as countElem does.
    for (TXiao *xiao : elem->FXiaos)
        if (TXiaoAbout *t = FXiaos_About.value(xiao))
            t->MNTDoOn_Elem一周课数Change(elem, q, changeNUM);
    for (TGrade *grade : elem->FGrades)
        if (TGradeAbout *t = FGrades_About.value(grade))
            t->MNTDoOn_Elem一周课数Change(elem, q, changeNUM);
    if (TCourseAbout *t = FCourses_About.value(elem->FCourse))
        t->MNTDoOn_Elem一周课数Change(elem, q, changeNUM);
    if (elem->FCoursub)
        if (TCoursubAbout *t = FCoursubs_About.value(elem->FCoursub))
            t->MNTDoOn_Elem一周课数Change(elem, q, changeNUM);
    F课节数.Seprs[q] += changeNUM.Total;
    F课节数.Total += changeNUM.Total;
    if (taskFor("TTeacher.MNTDoOn_Elem一周课数Change").FQECSetting[q].Enabled_教师课量当作)
        F课节数当作 += changeNUM.Total;
}

void TTeacher::MNTDoAfter_ElemCoursubSetup(TElem *elem)
{
    if (elem->FCoursub)
        coursubTallyAdd(elem);
}

void TTeacher::MNTDoBefore_ElemCoursubClear(TElem *elem)
{
    if (elem->FCoursub)
        coursubTallyRemove(elem);
}

// Setup runs after the class's grade or TXiao is set and clear runs before it is removed, so
// bansIn sees the class in its place.
void TTeacher::MNTDoAfter_BanGradeSetup(TBan *ban) { placeSetup(FGrades_About, ban->FGrade, ban); }

void TTeacher::MNTDoBefore_BanGradeClear(TBan *ban) { placeClear(FGrades_About, ban->FGrade, ban); }

void TTeacher::MNTDoAfter_BanXiaoSetup(TBan *ban) { placeSetup(FXiaos_About, ban->FXiao, ban); }

void TTeacher::MNTDoBefore_BanXiaoClear(TBan *ban) { placeClear(FXiaos_About, ban->FXiao, ban); }

void TTeacher::MNTDoAfter_CoursubLPEOn(TCoursub *coursub)
{
    // A subject is listed only if the teacher already teaches it, and never twice.
    if (FCoursubs_About.contains(coursub) && !FCoursubsLPE.contains(coursub))
        FCoursubsLPE.append(coursub);
}

void TTeacher::MNTDoBefore_CoursubLPEOff(TCoursub *coursub) { FCoursubsLPE.removeOne(coursub); }

void TTeacher::AddZhurenBan(TBan *ban)
{
    // The first head-teacher class puts the teacher into FZhurens and the head-teacher group, and
    // RemoveZhurenBan takes both back when the last class goes.
    if (FZhurenBans.isEmpty()) {
        TInst &inst = taskFor("TTeacher.AddZhurenBan");
        inst.FZhurens.append(this);
        JoinGroup(inst.FTeacherGroupGKZhuren);
    }
    FZhurenBans.append(ban);
}

void TTeacher::RemoveZhurenBan(TBan *ban)
{
    // Returns unless the class was listed and was the last one.
    if (!FZhurenBans.removeOne(ban) || !FZhurenBans.isEmpty())
        return;
    TInst &inst = taskFor("TTeacher.RemoveZhurenBan");
    LeaveGroup(inst.FTeacherGroupGKZhuren);
    inst.FZhurens.removeOne(this);
}

// ---- queries

bool TTeacher::CheckInArray(const QList<TTeacher *> &ary) const { return ary.contains(const_cast<TTeacher *>(this)); }

bool TTeacher::CheckRes(TRes *res) const
{
    for (TElem *elem : FElems)
        if (elem->FResNeeds.contains(res))
            return true;
    return false;
}

bool TTeacher::CheckBan(TBan *ban) const
{
    for (TElem *elem : FElems)
        if (elem->FBans.contains(ban))
            return true;
    return false;
}

QList<TCourse *> TTeacher::GetAboutCoursesIn(const QList<TCourse *> &courses) const
{
    QList<TCourse *> r;
    for (TCourse *c : courses)
        if (CheckCourse(c))
            r.append(c);
    return r;
}

bool TTeacher::CheckAnyAboutInCourses(const QList<TCourse *> &courses) const
{
    for (TCourse *c : courses)
        if (CheckCourse(c))
            return true;
    return false;
}

void TTeacher::GetKithObjs(QList<TObject *> &items) const
{
    for (TElem *elem : FElems) {
        appendOnce(items, elem->FBans);
        // Unlike rooms, teachers collect the classes of their elements and the rooms those
        // elements need, which are the keys of FResNeeds.
        appendOnce(items, elem->FResNeeds.keys());
    }
}

QList<TParket *> TTeacher::GetWaitingParkets() const
{
    QList<TParket *> r;
    for (TParket *p : FParkets)
        if (!p->Settled())
            r.append(p);
    return r;
}

QList<QList<TBan *>> TTeacher::Get任课班级Objs() const
{
    QList<QList<TBan *>> r;
    for (TElem *elem : FElems) {
        bool known = false;
        // Keeps each distinct class set once, in order of first appearance. For example, elements
        // with classes {A}, {A} and {B} give [{A}, {B}].
        for (const QList<TBan *> &set : r)
            known = known || sameItems(set, elem->FBans);
        if (!known)
            r.append(elem->FBans);
    }
    return r;
}

void TTeacher::战阵开场()
{
    // Each effective table combines the teacher's own setting with the settings of every group in
    // FTeacherGroups, and is built fresh on each call.
    FRG预排表 = std::make_unique<TRG预排表>(TBT::师);
    FillEffective预排(*FRG预排表, FRG个设预排表.get(), FTeacherGroups, this);
    FRG不排表 = std::make_unique<TRG日节警戒表>();
    FillEffective不排(*FRG不排表, FRG个设不排表.get(), FTeacherGroups, this);
    for (TCoursub *coursub : FCoursubsLPE)
        BuildTPGs(coursub);
    // This step runs last because the automatic limit reads the new not-scheduled table and the
    // TPGs just built.
    if (FRG单日课数上限.zidong)
        战阵开场_RG单日课数上限ZidongGet();
}

void TTeacher::战阵收场()
{
    // The loop ends only because deleting a TPG takes it out of FTPGs.
    while (!FTPGs.isEmpty())
        delete FTPGs.last();
    FRG不排表.reset();
    FRG预排表.reset();
}

EType TTeacher::Calc不排组个叠加(int d, int h) const
{
    // Without its own table, the teacher's own value counts as G and only the groups decide.
    return CalcEffective不排(FRG个设不排表 ? FRG个设不排表->GetDH(d, h) : EType::G, FTeacherGroups, this, d, h);
}

void TTeacher::Calc预排组个叠加(int w, int d, int h, TRG预排表::TWDHValue &value) const
{
    value = CalcEffective预排(FRG个设预排表.get(), FTeacherGroups, this, w, d, h);
}

void TTeacher::BuildTPGs(TCoursub *coursub)
{
    const TCoursubAbout *tally = FCoursubs_About.value(coursub);
    if (!tally)
        return;
    // Elements with regular lessons, grouped by their weekly regular runs of
    // one, two and three periods; groups in order of first appearance.
    QList<TLLLArray<quint8>> profiles;
    QList<QList<TElem *>> groups;
    // For example, two elements that each have the same counts of one-, two- and three-period runs
    // form one group and get a TPG. An element with a different profile stays alone and gets none.
    for (TElem *e : tally->FElems) {
        if (e->F课节数[QType::正].Total == 0)
            continue;
        TLLLArray<quint8> profile{};
        for (int lll = 1; lll <= 3; ++lll)
            profile[lll] = quint8(e->FNol[QType::正][lll].Total & 0xFF);
        const qsizetype i = profiles.indexOf(profile);
        if (i < 0) {
            profiles.append(profile);
            groups.append({e});
        } else {
            groups[i].append(e);
        }
    }
    for (qsizetype i = 0; i < groups.size(); ++i)
        if (groups[i].size() > 1)
            new TTeacherTPG(this, coursub, profiles[i], groups[i]); // enters FTPGs
}

void TTeacher::战阵开场_RG单日课数上限ZidongGet()
{
    TRuleGate &gate = FRG单日课数上限;
    // A teacher who is not a 主科 teacher gets no automatic limit; the gate is set to G.
    if (!CheckIs主科教师()) {
        gate.Level = EType::G;
        return;
    }
    gate.Level = EType::R;
    const int days = FRG不排表 ? FRG不排表->Calc正课可用天数() : 0;
    const int weeks = gridCalen("TTeacher.战阵开场_RG单日课数上限ZidongGet").NUM_W();
    // For example, 10 counted lessons in 1 week gives perWeek 10.001. Spread over 5 days that is
    // 2.0002, which the ceil turns into 3.
    const double perWeek = double(F课节数当作) * 1.0001 / weeks;
    // With no usable days, the rounded-up weekly count becomes the limit.
    if (days == 0) {
        gate.NWant = float(std::ceil(perWeek));
    } else {
        // A wanted number of 0 (or less) limits nothing rather than dividing
        // by zero; a large one is a plain number, never a negative byte.
        int limit = 99;
        // A strict 有课日数 wish that is not ≥ and has a positive number caps the days. For example, a
        // wish of 4 with 5 usable days divides by 4.
        if (FRG有课日数多少.Level == EType::R && FRG有课日数多少.Mode != QChar(u'≥') &&
            FRG有课日数多少.NWantAsInteger() > 0)
            limit = FRG有课日数多少.NWantAsInteger();
        gate.NWant = float(std::ceil(perWeek / std::min(limit, days)));
    }
    int t = -1;
    // The limit is then raised to fit the largest TPG need, which is consecutive periods per class
    // times F课路数, and the longest regular run of any element.
    for (const TTeacherTPG *g : FTPGs)
        t = std::max(t, g->Calc连上每班节数() * int(g->F课路数));
    if (t != -1 && t > gate.NWant)
        gate.NWant = float(t);
    const int m = CalcMaxLLLOfMyElems正();
    if (m > gate.NWant)
        gate.NWant = float(m);
}

quint8 TTeacher::CalcMaxLLLOfMyElems正() const
{
    int m = 0;
    // This is the longest regular run over all elements, or 0 when there are none.
    for (const TElem *e : FElems)
        m = std::max(m, e->CalcMaxLLL正());
    return quint8(m);
}

qint8 TTeacher::Calc真正连续节数限制OfAP(SType AP, bool 不计单日上限) const
{
    if (AP != SType::A && AP != SType::P)
        raise("TTeacher.Calc真正连续节数限制OfAP");
    // A maps to 上 and P maps to 下.
    const KType k = AP == SType::A ? KType::上 : KType::下;
    // Only strict settings limit; each number is taken as it is, kept within
    // what a signed byte holds, so a large one never turns negative.
    const auto strict = [](const TRuleGate &g) { return g.Level == EType::R ? g.NWantAsInteger() : 99; };
    // The daily limit counts only when it is strict and 不计单日上限 is false. For example, a strict
    // daily 5, a strict 单口 3 and a calendar maximum of 4 give 3.
    int r = (不计单日上限 || FRG单日课数上限.Level != EType::R) ? 99 : FRG单日课数上限.NWantAsInteger();
    r = std::min(r, strict(FRG单口课数上限[k]));
    r = std::min(r, strict(FRG单趟课数上限[k]));
    r = std::min(r, gridCalen("TTeacher.Calc真正连续节数限制OfAP").SEGANOHMaxAP()[AP]);
    return qint8(std::clamp(r, 0, 127));
}

bool TTeacher::LSTZ_CheckAdjusted(TTeacher *teacherPERM, TLSTZReportTeacher &aLSTZReportTeacher) const
{
    // Compares this teacher's day cells with teacherPERM's and fills aLSTZReportTeacher.
    return compareDayCells(FArrayDHours, teacherPERM->FArrayDHours, aLSTZReportTeacher);
}

// ---- JSON

void TTeacher::CreateItemsFromJosn(const QJsonObject &joInst)
{
    // Only the name, importance and gates are read here; the teacher's own tables are read by
    // LoadsFromJosn_个设预排个设不排 in a separate pass over the same items.
    for (const TJosnItem &item : josnItems(joInst, QStringLiteral("Teachers")))
        new TTeacher(TSeedInfo::CreateFromJosn(item));
}

void TTeacher::LoadsFromJosn_个设预排个设不排(const QJsonObject &joInst)
{
    for (const TJosnItem &item : josnItems(joInst, QStringLiteral("Teachers"))) {
        // Finds the teacher by name, so this pass must run after CreateItemsFromJosn. An unknown
        // name raises inside item.Read.
        TTeacher *teacher = item.Read(QStringLiteral("Name"), [&] { return GetItem(item.Text(QStringLiteral("Name"))); });
        const QString preset = item.Text(QStringLiteral("RG个设预排"));
        if (!preset.isEmpty())
            item.Read(QStringLiteral("RG个设预排"), [&] { teacher->FRG个设预排表->ReadFromFNS(preset); });
        const QString notScheduled = item.Text(QStringLiteral("RG个设不排"));
        if (!notScheduled.isEmpty())
            item.Read(QStringLiteral("RG个设不排"), [&] { teacher->FRG个设不排表->ReadFromFNS(notScheduled); });
    }
}

QJsonArray TTeacher::WriteItemsToJosnArray()
{
    QJsonArray a;
    for (TTeacher *t : taskFor("TTeacher.WriteItemsToJosnArray").FTeachers) {
        QJsonObject o;
        o.insert(QStringLiteral("Name"), t->FName);
        o.insert(QStringLiteral("KJMSpecified"), t->FKJMSpecified);
        o.insert(QStringLiteral("Importance"), t->FImportance.ToFNS());
        // Writes the gates in kGates order with the two own tables inserted before index 14,
        // giving … RG晚饭从容, RG个设预排, RG个设不排, RG区间不多趟 ….
        for (int i = 0; i < int(std::size(kGates)); ++i) {
            if (i == kGatesBeforeTables) {
                o.insert(QStringLiteral("RG个设预排"), t->FRG个设预排表->SaveToFNS());
                o.insert(QStringLiteral("RG个设不排"), t->FRG个设不排表->SaveToFNS());
            }
            o.insert(key(kGates[i].key), kGates[i].ofTeacher(*t).ToFNS(kGates[i].rule()));
        }
        a.append(o);
    }
    return a;
}

// ---- tallies

template <typename Key>
void TElemTally<Key>::AddElem(TElem *elem)
{
    // Keeps each per-type count equal to the sum over the tally's elements, and RemoveElem
    // subtracts the same totals.
    FElems.append(elem);
    for (QType q : AllQTypes)
        F课节数[q] += elem->F课节数[q].Total;
}

template <typename Key>
void TElemTally<Key>::RemoveElem(TElem *elem)
{
    for (QType q : AllQTypes)
        F课节数[q] -= elem->F课节数[q].Total;
    FElems.removeOne(elem);
}

template <typename Key>
void TElemTally<Key>::MNTDoOn_Elem一周课数Change(TElem *, QType q, const TWTASInt &changeNUM)
{
    // Only the count changes; the element list stays as it is.
    F课节数[q] += changeNUM.Total;
}

// These explicit instantiations cover the four tally keys, because the member bodies are defined
// in this file.
template class TElemTally<TGrade>;
template class TElemTally<TXiao>;
template class TElemTally<TCourse>;
template class TElemTally<TCoursub>;

// Course tallies also own per-day lists, which are sized on construction and cleared on
// destruction.
TTeacher::TCourseAbout::TCourseAbout(TCourse *course) : TElemTally(course) { InitTists(); }

TTeacher::TCourseAbout::~TCourseAbout() { ClearTists(); }

void TTeacher::TCourseAbout::InitTists()
{
    FTists.clear();
    sizeDayLists(FDAHArray_Tists, "TTeacher.TCourseAbout.InitTists");
}

void TTeacher::TCourseAbout::ClearTists()
{
    FDAHArray_Tists = {};
    FTists.clear();
}

} // namespace pk
