/*
 * Keeps the two group families, class groups and teacher groups, registered with the current task,
 * linked to their members, and saved to and loaded from the task's JSON. A constructor does every
 * check first and raises before making or registering anything. It then makes the shared tables,
 * enters the group under its name, points the grade, campus, course or subdivision it stands for
 * back at it, makes each member join, and registers a name handle under the same name. The
 * destructor undoes these steps in reverse. The JSON readers repeat the constructor's checks so
 * that a failure names the key that caused it.
 */
#include "model/entities/groups.h"

#include "core/errors.h"
#include "core/text_utils.h"
#include "model/entities/ban.h"
#include "model/entities/course.h"
#include "model/entities/entity_support.h"
#include "model/entities/coursub.h"
#include "model/entities/grade.h"
#include "model/entities/name_space.h"
#include "model/entities/names.h"
#include "model/entities/teacher.h"
#include "model/josn_read.h"
#include "model/registry.h"
#include "model/tables/preset_table.h"
#include "model/tables/warning_table.h"

namespace pk {

namespace {

// The bad-name and name-taken messages for each family, shared by the custom-group pre-checks and
// the JSON readers.
const QString kBanGroupBadName = QStringLiteral("班级组名称不得包含中英文及数字之外的非法字符，且须尽量简短！");
const QString kBanGroupTaken = QStringLiteral("班级组名称不得与其他班级或班级组重复！");
const QString kTeacherGroupBadName =
    QStringLiteral("教师组名称不得以数字开头，不得包含中英文及数字之外的非法字符，且须尽量简短！");
const QString kTeacherGroupTaken = QStringLiteral("教师组名称不得与其他教师或教师组重复！");

// Reads the text under `key` when it is not empty.
template <typename Read>
void readNonEmpty(const TJosnItem &item, const QString &key, Read read)
{
    const QString text = item.Text(key);
    // An empty text leaves the table as CreateTables made it, so an absent key and an empty one
    // load the same.
    if (!text.isEmpty())
        item.Read(key, [&] { read(text); });
}

// The base followed by the run length in decimal, so lllKey("RG不排节连组设", 2) gives "RG不排节连组设2".
QString lllKey(const char *base, int lll) { return QString::fromUtf8(base) + QString::number(lll); }

// The members named in a custom group's "GKPARM", each once.
template <typename T>
QList<T *> customMembersOf(const TJosnItem &item, const QString &key)
{
    const QString text = item.Text(key);
    // The text is split on commas, the separator that CalcStringOfCustomMembers writes, so a saved
    // list reads back into the same members; for example "a,b,a" names a twice and is refused.
    const QList<T *> members = item.Read(key, [&] { return T::ToItemArray(SplitByChar(text, u',')); });
    if (!noRepeats(members))
        item.Refuse(key, QStringLiteral("成员重复"));
    return members;
}

} // namespace

// ======================================================================
// TGroupTables

void TGroupTables::CreateTables(TBT bt)
{
    // All tables but the not-scheduled one take the dimension, and the not-scheduled exception
    // table also keeps the owning group.
    FRG组设预排表 = std::make_unique<TRG预排表>(bt);
    FRG组设预排例外表 = std::make_unique<TRG预排例外表>(bt);
    FRG组设不排表 = std::make_unique<TRG日节警戒表>();
    FRG组设不排例外表 = std::make_unique<TRG日节警戒例外表>(bt, this);
}

void TGroupTables::WriteTables(QJsonObject &o) const
{
    // All four tables are written even when empty; ReadTables skips empty text, so an empty table
    // survives a save and load unchanged.
    o.insert(QStringLiteral("RG组设预排"), FRG组设预排表->SaveToFNS());
    o.insert(QStringLiteral("RG组设预排例外"), FRG组设预排例外表->SaveToFNS());
    o.insert(QStringLiteral("RG组设不排"), FRG组设不排表->SaveToFNS());
    o.insert(QStringLiteral("RG组设不排例外"), FRG组设不排例外表->SaveToFNS());
}

void TGroupTables::ReadTables(const TJosnItem &item)
{
    readNonEmpty(item, QStringLiteral("RG组设预排"), [&](const QString &t) { FRG组设预排表->ReadFromFNS(t); });
    readNonEmpty(item, QStringLiteral("RG组设预排例外"), [&](const QString &t) { FRG组设预排例外表->ReadFromFNS(t); });
    readNonEmpty(item, QStringLiteral("RG组设不排"), [&](const QString &t) { FRG组设不排表->ReadFromFNS(t); });
    readNonEmpty(item, QStringLiteral("RG组设不排例外"), [&](const QString &t) { FRG组设不排例外表->ReadFromFNS(t); });
}

void TGroupTables::RemoveFromTables(TObject *member)
{
    // Only the two exception tables hold member objects, so these are the only places a departing
    // member must be removed from.
    FRG组设预排例外表->Remove例外对象(member);
    FRG组设不排例外表->Remove例外对象(member);
}

// ======================================================================
// TBanGroup

TBanGroup::TBanGroup(const QString &nameSpecified, TBGK gk, TObject *gkObj, const QList<TBan *> &customMembers)
    : FNameSpecified(nameSpecified), FGroupKind(gk), FGKObject(gkObj)
{
    // Every check below runs before anything is made or registered; on any failure the raise
    // leaves the task as it was.
    TInst &inst = taskFor("TBanGroup.Create");
    const QString name = CalcName();
    // A group's name is entered both among group names and, through its handle, among
    // class-or-group names, so a free name must be absent from both maps; a custom list naming a
    // class twice also counts as taken.
    bool taken = inst.FNames_BanGroup.contains(name) || inst.FNames_BanX.contains(name) ||
                 (gk == TBGK::bgkCustom && !noRepeats(customMembers));
    switch (gk) {
    case TBGK::bgkAll:
        taken = taken || inst.FBanGroupGKAll;
        break;
    case TBGK::bgkXiao:
        // Each campus and grade has at most one kind group, and a kind group without its campus or
        // grade is refused.
        taken = taken || !gkObj || GKXiao()->FBanGroup;
        break;
    case TBGK::bgkGrade:
        taken = taken || !gkObj || GKGrade()->FBanGroup;
        break;
    case TBGK::bgkCustom:
        break;
    }
    if (taken)
        raise("TBanGroup.Create");
    // Per run length 1 to 3, a not-scheduled-runs table and its exception table; UncountCourse and
    // the JSON code walk the same range.
    CreateTables(TDim::班);
    for (int lll = 1; lll <= 3; ++lll) {
        FRG指定时间不排节连组设[lll] = std::make_unique<TRG日节警戒表Ext>();
        FRG指定时间不排节连组设例外[lll] = std::make_unique<TRG日节警戒例外表>(TDim::班, this);
    }
    // Registration last: nothing after it can fail.
    if (gk == TBGK::bgkXiao)
        GKXiao()->FBanGroup = this;
    else if (gk == TBGK::bgkGrade)
        GKGrade()->FBanGroup = this;
    else if (gk == TBGK::bgkCustom)
        FCustomMembers = customMembers;
    inst.FBanGroups.append(this);
    inst.FNames_BanGroup.insert(name, this);
    if (gk == TBGK::bgkAll)
        inst.FBanGroupGKAll = this;
    // For the all, campus and grade kinds this joins the owner's current classes; later changes to
    // those lists are not tracked here.
    for (TBan *ban : Members())
        ban->JoinGroup(this);
    // The handle is made last and registered under the same name, which is what makes the group's
    // name unavailable to classes.
    FBanX = std::make_unique<TBanX>(this);
    inst.FBanXs.append(FBanX.get());
    inst.FNames_BanX.insert(name, FBanX.get());
}

TBanGroup::~TBanGroup()
{
    // Teardown runs in reverse of construction. With no current task, only the owner back-pointers
    // are cleared.
    TInst *inst = currentInst();
    const QString name = CalcName();
    if (inst)
        unregisterNamed(inst->FBanXs, inst->FNames_BanX, FBanX.get(), name);
    // Members() of the all kind reads the current task's class list, so that loop is skipped when
    // no task is current; the other kinds read their owner or their own list.
    if (inst || FGroupKind != TBGK::bgkAll)
        for (TBan *ban : Members())
            ban->FBanGroups.removeAll(this);
    if (inst) {
        if (inst->FBanGroupGKAll == this)
            inst->FBanGroupGKAll = nullptr;
        unregisterNamed(inst->FBanGroups, inst->FNames_BanGroup, this, name);
    }
    // The back-pointer is cleared only if it still points at this group, so a later group of the
    // same campus or grade is not unlinked.
    if (FGroupKind == TBGK::bgkXiao && GKXiao()->FBanGroup == this)
        GKXiao()->FBanGroup = nullptr;
    else if (FGroupKind == TBGK::bgkGrade && GKGrade()->FBanGroup == this)
        GKGrade()->FBanGroup = nullptr;
}

// Each factory returns a group already registered with the current task, or raises as the
// constructor does.
TBanGroup *TBanGroup::CreateOfGKAll(const QString &nameSpecified)
{
    return new TBanGroup(nameSpecified, TBGK::bgkAll, nullptr, {});
}

TBanGroup *TBanGroup::CreateOfGKXiao(const QString &nameSpecified, TXiao *xiao)
{
    return new TBanGroup(nameSpecified, TBGK::bgkXiao, static_cast<TObject *>(xiao), {});
}

TBanGroup *TBanGroup::CreateOfGKGrade(const QString &nameSpecified, TGrade *grade)
{
    return new TBanGroup(nameSpecified, TBGK::bgkGrade, static_cast<TObject *>(grade), {});
}

TBanGroup *TBanGroup::CreateOfGKCustom(const QString &nameSpecified, const QList<TBan *> &customMembers)
{
    return new TBanGroup(nameSpecified, TBGK::bgkCustom, nullptr, customMembers);
}

TXiao *TBanGroup::GKXiao() const
{
    // Null for every other kind, so a caller can test the kind and get the campus in one call.
    return FGroupKind == TBGK::bgkXiao ? static_cast<TXiao *>(FGKObject) : nullptr;
}

TGrade *TBanGroup::GKGrade() const
{
    return FGroupKind == TBGK::bgkGrade ? static_cast<TGrade *>(FGKObject) : nullptr;
}

QString TBanGroup::CalcName() const
{
    // A specified name always wins; otherwise the all kind uses its fixed name and the campus and
    // grade kinds use their owner's name.
    if (!FNameSpecified.isEmpty())
        return FNameSpecified;
    switch (FGroupKind) {
    case TBGK::bgkAll:
        return QStringLiteral("所有班级");
    case TBGK::bgkXiao:
        return GKXiao() ? GKXiao()->FName : QString();
    case TBGK::bgkGrade:
        return GKGrade() ? GKGrade()->FName : QString();
    case TBGK::bgkCustom:
        break;
    }
    raise("TBanGroup.CalcName");
}

QList<TBan *> TBanGroup::Members() const
{
    // Only the custom kind keeps its own list; the other kinds return the current list of the
    // task, campus or grade, so membership follows those lists.
    switch (FGroupKind) {
    case TBGK::bgkAll:
        return taskFor("TBanGroup.Members").FBans;
    case TBGK::bgkXiao:
        return GKXiao()->FBans;
    case TBGK::bgkGrade:
        return GKGrade()->FBans;
    case TBGK::bgkCustom:
        return FCustomMembers;
    }
    return {};
}

QString TBanGroup::CalcStringOfCustomMembers() const
{
    // Non-custom kinds give an empty string, and WriteItemsToJosnArray writes their owner's name
    // instead.
    return FGroupKind == TBGK::bgkCustom ? TBan::ToNameSS(FCustomMembers, u',') : QString();
}

bool TBanGroup::UISCheck_Name(const QString &rewritedUIS)
{
    // Both families pass 20 to the shared shape check and differ only in the third argument: true
    // here, false for teacher groups.
    return checkNameShape(rewritedUIS, 20, true) == TNameFault::None;
}

bool TBanGroup::MNTCheckBefore_GKCustomNew(const QString &rewritedUIS, TError2 &err)
{
    TBanX *x = nullptr;
    // Short-circuits: the lookup among classes and class groups runs only when the shape check
    // passed, so err carries the first failing message.
    return refuseUnless(UISCheck_Name(rewritedUIS), kBanGroupBadName, err) &&
           refuseUnless(!TBanX::FindItem(rewritedUIS, x), kBanGroupTaken, err);
}

// An empty list; because the kind is custom, an empty name makes CalcName raise inside the
// constructor.
TBanGroup *TBanGroup::MNT_GKCustomNew(const QString &nameSpecified) { return CreateOfGKCustom(nameSpecified, {}); }

void TBanGroup::MNT_GKCustomDel(TBanGroup *group)
{
    // Kind groups live as long as their owner, so only custom groups can be deleted here; the
    // destructor unregisters the group.
    if (group->FGroupKind != TBGK::bgkCustom)
        raise("TBanGroup.MNT_GKCustomDel");
    delete group;
}

void TBanGroup::MNT_GKCustomAddMember(TBan *ban)
{
    // Adding a class that is already a member raises, which keeps FCustomMembers free of repeats
    // as the constructor requires.
    if (FGroupKind != TBGK::bgkCustom || FCustomMembers.contains(ban))
        raise("TBanGroup.MNT_GKCustomAddMembers");
    FCustomMembers.append(ban);
    ban->JoinGroup(this);
    // Each course the class is about is counted once more, so FCourses records how many member
    // classes have each course.
    for (TCourse *course : ban->FCourses_About.keys())
        CountCourse(course);
}

void TBanGroup::MNT_GKCustomRemoveMember(TBan *ban)
{
    if (FGroupKind != TBGK::bgkCustom || !FCustomMembers.contains(ban))
        raise("TBanGroup.MNT_GKCustomRemoveMember");
    // Courses are uncounted before the class leaves, mirroring the order used when adding it.
    for (TCourse *course : ban->FCourses_About.keys())
        UncountCourse(course);
    ban->LeaveGroup(this);
    FCustomMembers.removeOne(ban);
}

void TBanGroup::MNT_组设不排DHSet(int d, int h, EType value)
{
    // The method's own name is passed as the tag used when the shared helper raises.
    setLevelOnce(*FRG组设不排表, d, h, value, "TBanGroup.MNT_组设不排DHSet");
}

void TBanGroup::MNT_组设不排DH例外Add(int d, int h, TBan *obj)
{
    addExceptionOnce(*FRG组设不排例外表, d, h, obj, "TBanGroup.MNT_组设不排DH例外Add");
}

void TBanGroup::MNT_组设不排DH例外Remove(int d, int h, TBan *obj)
{
    removeExceptionOnce(*FRG组设不排例外表, d, h, obj, "TBanGroup.MNT_组设不排DH例外Remove");
}

void TBanGroup::CountCourse(TCourse *course)
{
    // A course not yet counted starts from 0, so the first member with it gives 1.
    FCourses.assign(course, FCourses.value(course, 0) + 1);
}

void TBanGroup::UncountCourse(TCourse *course)
{
    // A count of 1 (or a course never counted) drops the course from every run-length table and
    // from FCourses. For example, with two member classes taking a course the count goes 2 to 1;
    // when the last one leaves, the entry goes away.
    if (FCourses.value(course) < 2) {
        for (int lll = 1; lll <= 3; ++lll)
            FRG指定时间不排节连组设[lll]->MNTDoBefore_CourseDel(course);
        FCourses.remove(course);
    } else {
        FCourses.assign(course, FCourses.value(course) - 1);
    }
}

void TBanGroup::Remove例外对象(TBan *ban)
{
    // Besides the two shared exception tables, the class is removed from the three run-length
    // exception tables.
    RemoveFromTables(ban);
    for (int lll = 1; lll <= 3; ++lll)
        FRG指定时间不排节连组设例外[lll]->Remove例外对象(ban);
}

// ---- JSON

TBanGroup *TBanGroup::CreateFromJosn(const TJosnItem &item)
{
    const QString nameKey = QStringLiteral("NameSpecified");
    const QString kindKey = QStringLiteral("GroupKind");
    const QString parmKey = QStringLiteral("GKPARM");
    const QString nameSpecified = item.Text(nameKey);
    // An empty specified name is allowed for kind groups, which then take a derived name; only a
    // non-empty one must pass the shape check.
    if (!nameSpecified.isEmpty() && !UISCheck_Name(nameSpecified))
        item.Refuse(nameKey, kBanGroupBadName);
    // An unknown kind text is refused against the GroupKind key.
    const TBGK gk = item.Read(kindKey, [&] { return TBGKHelper::FNSTo(item.Text(kindKey)); });
    TObject *gkObj = nullptr;
    QList<TBan *> members;
    QString name = nameSpecified;
    switch (gk) {
    case TBGK::bgkAll:
        // The same uniqueness rules as the constructor, here reported against the key that broke
        // them; a missing campus or grade is refused when GKPARM is read.
        if (currentInst()->FBanGroupGKAll)
            item.Refuse(kindKey, QStringLiteral("重复的所有班级组"));
        if (name.isEmpty())
            name = QStringLiteral("所有班级");
        break;
    case TBGK::bgkXiao: {
        TXiao *xiao = item.Read(parmKey, [&] { return TXiao::GetItem(item.Text(parmKey)); });
        if (xiao->FBanGroup)
            item.Refuse(parmKey, QStringLiteral("重复的校区班级组"));
        gkObj = static_cast<TObject *>(xiao);
        if (name.isEmpty())
            name = xiao->FName;
        break;
    }
    case TBGK::bgkGrade: {
        TGrade *grade = item.Read(parmKey, [&] { return TGrade::GetItem(item.Text(parmKey)); });
        if (grade->FBanGroup)
            item.Refuse(parmKey, QStringLiteral("重复的年级班级组"));
        gkObj = static_cast<TObject *>(grade);
        if (name.isEmpty())
            name = grade->FName;
        break;
    }
    case TBGK::bgkCustom:
        // A custom group has no owner to derive a name from, so it must carry one.
        if (name.isEmpty())
            item.Refuse(nameKey, QStringLiteral("自定义班级组须有名称"));
        members = customMembersOf<TBan>(item, parmKey);
        break;
    }
    TBanX *x = nullptr;
    // When no name was specified, the clashing name came from the GKPARM owner, so that key is
    // blamed.
    if (TBanX::FindItem(name, x))
        item.Refuse(nameSpecified.isEmpty() ? parmKey : nameKey, kBanGroupTaken);
    auto *group = new TBanGroup(nameSpecified, gk, gkObj, members);

    // Tables are read only after construction, since CreateTables runs inside the constructor.
    group->ReadTables(item);
    for (int lll = 1; lll <= 3; ++lll) {
        const QString key = lllKey("RG不排节连组设", lll);
        bool present = false;
        // A run-length table is written only when not empty, so a missing key means an empty
        // table; its exception table is always written and read through readNonEmpty.
        const QJsonObject jo = item.Obj(key, present);
        if (present)
            item.Read(key, [&] { group->FRG指定时间不排节连组设[lll]->ReadFromJosn(jo); });
        const QString exKey = lllKey("RG不排节连组设例外", lll);
        readNonEmpty(item, exKey, [&](const QString &t) { group->FRG指定时间不排节连组设例外[lll]->ReadFromFNS(t); });
    }
    return group;
}

void TBanGroup::CreateItemsFromJosn(const QJsonObject &joInst)
{
    const QString key = QStringLiteral("BanGroups");
    // Groups are built in array order, so each one sees those before it when uniqueness is
    // checked.
    for (const TJosnItem &item : josnItems(joInst, key))
        CreateFromJosn(item);
    // Every kind group the task's classes, grades and campuses stand for.
    const TInst &inst = taskFor("TBanGroup.CreateItemsFromJosn");
    // A task with classes needs an all-classes group, and each grade and campus needs its own kind
    // group.
    if (!inst.FBans.isEmpty() && !inst.FBanGroupGKAll)
        refuseJosnArray(key, QStringLiteral("缺少所有班级组"));
    for (const TGrade *grade : inst.FGrades)
        if (!grade->FBanGroup)
            refuseJosnArray(key, QStringLiteral("缺少年级\"%1\"的班级组").arg(grade->FName));
    for (const TXiao *xiao : inst.FXiaos)
        if (!xiao->FBanGroup)
            refuseJosnArray(key, QStringLiteral("缺少校区\"%1\"的班级组").arg(xiao->FName));
}

QJsonArray TBanGroup::WriteItemsToJosnArray()
{
    QJsonArray a;
    // Groups are written in registration order. NameSpecified is written even when empty, so a
    // derived name is derived again on load.
    for (TBanGroup *g : taskFor("TBanGroup.WriteItemsToJosnArray").FBanGroups) {
        QJsonObject o;
        o.insert(QStringLiteral("NameSpecified"), g->FNameSpecified);
        o.insert(QStringLiteral("GroupKind"), TBGKHelper::ToFNS(g->FGroupKind));
        switch (g->FGroupKind) {
        case TBGK::bgkAll:
            break;
        case TBGK::bgkXiao:
            o.insert(QStringLiteral("GKPARM"), g->GKXiao()->FName);
            break;
        case TBGK::bgkGrade:
            o.insert(QStringLiteral("GKPARM"), g->GKGrade()->FName);
            break;
        case TBGK::bgkCustom:
            o.insert(QStringLiteral("GKPARM"), g->CalcStringOfCustomMembers());
            break;
        }
        g->WriteTables(o);
        for (int lll = 1; lll <= 3; ++lll) {
            // Matches the reader, which reads a run-length table only when its key is present.
            if (g->FRG指定时间不排节连组设[lll]->CheckNotEmpty())
                o.insert(lllKey("RG不排节连组设", lll), g->FRG指定时间不排节连组设[lll]->SaveToJosn());
            o.insert(lllKey("RG不排节连组设例外", lll), g->FRG指定时间不排节连组设例外[lll]->SaveToFNS());
        }
        a.append(o);
    }
    return a;
}

// ======================================================================
// TTeacherGroup

TTeacherGroup::TTeacherGroup(const QString &nameSpecified, TTGK gk, TObject *gkObj,
                             const QList<TTeacher *> &customMembers)
    : FNameSpecified(nameSpecified), FGroupKind(gk), FGKObject(gkObj)
{
    TInst &inst = taskFor("TTeacherGroup.Create");
    const QString name = CalcName();
    // The same rule as for class groups: the name must be absent from both the teacher-group and
    // teacher-or-group name maps, and a custom list may not repeat a teacher.
    bool taken = inst.FNames_TeacherGroup.contains(name) || inst.FNames_TeacherX.contains(name) ||
                 (gk == TTGK::tgkCustom && !noRepeats(customMembers));
    switch (gk) {
    case TTGK::tgkAll:
        // The all and head-teacher groups are singletons in the task; the grade, course and
        // subdivision kinds allow one per owner and need that owner.
        taken = taken || inst.FTeacherGroupGKAll;
        break;
    case TTGK::tgkZhuren:
        taken = taken || inst.FTeacherGroupGKZhuren;
        break;
    case TTGK::tgkGrade:
        taken = taken || !gkObj || GKGrade()->FTeacherGroup;
        break;
    case TTGK::tgkCourse:
        taken = taken || !gkObj || GKCourse()->FTeacherGroup;
        break;
    case TTGK::tgkCoursub:
        // A void subdivision stands for its course and has no group.
        taken = taken || !gkObj || GKCoursub()->IsVoid() || GKCoursub()->FTeacherGroup;
        break;
    case TTGK::tgkCustom:
        break;
    }
    // Everything before this raise changed nothing, so a refused group leaves the task untouched.
    if (taken)
        raise("TTeacherGroup.Create");
    CreateTables(TDim::师);
    // Registration last: nothing after it can fail.
    inst.FTeacherGroups.append(this);
    inst.FNames_TeacherGroup.insert(name, this);
    // The back-pointers set here are what the destructor clears and what the JSON reader checks
    // for duplicates.
    switch (gk) {
    case TTGK::tgkAll:
        inst.FTeacherGroupGKAll = this;
        break;
    case TTGK::tgkZhuren:
        inst.FTeacherGroupGKZhuren = this;
        break;
    case TTGK::tgkGrade:
        GKGrade()->FTeacherGroup = this;
        break;
    case TTGK::tgkCourse:
        GKCourse()->FTeacherGroup = this;
        break;
    case TTGK::tgkCoursub:
        GKCoursub()->FTeacherGroup = this;
        break;
    case TTGK::tgkCustom:
        FCustomMembers = customMembers;
        break;
    }
    // As with class groups, custom members are set above before this loop, so they join too.
    for (TTeacher *teacher : Members())
        teacher->JoinGroup(this);
    FTeacherX = std::make_unique<TTeacherX>(this);
    inst.FTeacherXs.append(FTeacherX.get());
    inst.FNames_TeacherX.insert(name, FTeacherX.get());
}

TTeacherGroup::~TTeacherGroup()
{
    // Reverse of construction: the handle goes first and the group's own name entry last.
    TInst *inst = currentInst();
    const QString name = CalcName();
    if (inst)
        unregisterNamed(inst->FTeacherXs, inst->FNames_TeacherX, FTeacherX.get(), name);
    // Members() of the all and head-teacher kinds reads the current task's lists, so the loop is
    // skipped for them when no task is current.
    if (inst || (FGroupKind != TTGK::tgkAll && FGroupKind != TTGK::tgkZhuren))
        for (TTeacher *teacher : Members())
            teacher->FTeacherGroups.removeAll(this);
    // Each back-pointer is cleared only if it still names this group.
    switch (FGroupKind) {
    case TTGK::tgkAll:
        if (inst && inst->FTeacherGroupGKAll == this)
            inst->FTeacherGroupGKAll = nullptr;
        break;
    case TTGK::tgkZhuren:
        if (inst && inst->FTeacherGroupGKZhuren == this)
            inst->FTeacherGroupGKZhuren = nullptr;
        break;
    case TTGK::tgkGrade:
        if (GKGrade()->FTeacherGroup == this)
            GKGrade()->FTeacherGroup = nullptr;
        break;
    case TTGK::tgkCourse:
        if (GKCourse()->FTeacherGroup == this)
            GKCourse()->FTeacherGroup = nullptr;
        break;
    case TTGK::tgkCoursub:
        if (GKCoursub()->FTeacherGroup == this)
            GKCoursub()->FTeacherGroup = nullptr;
        break;
    case TTGK::tgkCustom:
        break;
    }
    if (inst)
        unregisterNamed(inst->FTeacherGroups, inst->FNames_TeacherGroup, this, name);
}

TTeacherGroup *TTeacherGroup::CreateOfGKAll(const QString &nameSpecified)
{
    return new TTeacherGroup(nameSpecified, TTGK::tgkAll, nullptr, {});
}

TTeacherGroup *TTeacherGroup::CreateOfGKZhuren(const QString &nameSpecified)
{
    return new TTeacherGroup(nameSpecified, TTGK::tgkZhuren, nullptr, {});
}

TTeacherGroup *TTeacherGroup::CreateOfGKGrade(const QString &nameSpecified, TGrade *grade)
{
    return new TTeacherGroup(nameSpecified, TTGK::tgkGrade, static_cast<TObject *>(grade), {});
}

TTeacherGroup *TTeacherGroup::CreateOfGKCourse(const QString &nameSpecified, TCourse *course)
{
    return new TTeacherGroup(nameSpecified, TTGK::tgkCourse, course, {});
}

TTeacherGroup *TTeacherGroup::CreateOfGKCoursub(const QString &nameSpecified, TCoursub *coursub)
{
    return new TTeacherGroup(nameSpecified, TTGK::tgkCoursub, coursub, {});
}

TTeacherGroup *TTeacherGroup::CreateOfGKCustom(const QString &nameSpecified, const QList<TTeacher *> &customMembers)
{
    return new TTeacherGroup(nameSpecified, TTGK::tgkCustom, nullptr, customMembers);
}

TGrade *TTeacherGroup::GKGrade() const
{
    return FGroupKind == TTGK::tgkGrade ? static_cast<TGrade *>(FGKObject) : nullptr;
}

TCourse *TTeacherGroup::GKCourse() const
{
    return FGroupKind == TTGK::tgkCourse ? static_cast<TCourse *>(FGKObject) : nullptr;
}

TCoursub *TTeacherGroup::GKCoursub() const
{
    return FGroupKind == TTGK::tgkCoursub ? static_cast<TCoursub *>(FGKObject) : nullptr;
}

QString TTeacherGroup::CalcName() const
{
    if (!FNameSpecified.isEmpty())
        return FNameSpecified;
    switch (FGroupKind) {
    case TTGK::tgkAll:
        return QStringLiteral("所有教师");
    case TTGK::tgkZhuren:
        return QStringLiteral("班主任");
    case TTGK::tgkGrade:
        return GKGrade() ? GKGrade()->FName : QString();
    case TTGK::tgkCourse:
        return GKCourse() ? GKCourse()->FName : QString();
    case TTGK::tgkCoursub:
        // A subdivision's name comes from Name(), not from a stored field as for grades and
        // courses.
        return GKCoursub() ? GKCoursub()->Name() : QString();
    case TTGK::tgkCustom:
        break;
    }
    raise("TTeacherGroup.CalcName");
}

QList<TTeacher *> TTeacherGroup::Members() const
{
    // Only the custom kind keeps its own list; every other kind returns a live list held by the
    // task, grade, course or subdivision.
    switch (FGroupKind) {
    case TTGK::tgkAll:
        return taskFor("TTeacherGroup.Members").FTeachers;
    case TTGK::tgkZhuren:
        return taskFor("TTeacherGroup.Members").FZhurens;
    case TTGK::tgkGrade:
        return GKGrade()->FTeachers;
    case TTGK::tgkCourse:
        return GKCourse()->FTeachers;
    case TTGK::tgkCoursub:
        return GKCoursub()->FTeachers;
    case TTGK::tgkCustom:
        return FCustomMembers;
    }
    return {};
}

QString TTeacherGroup::CalcStringOfCustomMembers() const
{
    return FGroupKind == TTGK::tgkCustom ? TTeacher::ToNameSS(FCustomMembers, u',') : QString();
}

bool TTeacherGroup::UISCheck_Name(const QString &rewritedUIS)
{
    // The third argument, false, is the only difference from the class-group check.
    return checkNameShape(rewritedUIS, 20, false) == TNameFault::None;
}

bool TTeacherGroup::MNTCheckBefore_GKCustomNew(const QString &rewritedUIS, TError2 &err)
{
    TTeacherX *x = nullptr;
    // The name lookup runs only when the shape check passed, and it covers teachers and teacher
    // groups alike.
    return refuseUnless(UISCheck_Name(rewritedUIS), kTeacherGroupBadName, err) &&
           refuseUnless(!TTeacherX::FindItem(rewritedUIS, x), kTeacherGroupTaken, err);
}

TTeacherGroup *TTeacherGroup::MNT_GKCustomNew(const QString &nameSpecified)
{
    return CreateOfGKCustom(nameSpecified, {});
}

void TTeacherGroup::MNT_GKCustomDel(TTeacherGroup *group)
{
    // Only custom groups may be deleted this way; kind groups follow their owner.
    if (group->FGroupKind != TTGK::tgkCustom)
        raise("TTeacherGroup.MNT_GKCustomDel");
    delete group;
}

void TTeacherGroup::MNT_GKCustomAddMember(TTeacher *teacher)
{
    // Unlike class groups, teacher groups keep no per-course counts, so joining is the only link
    // to update.
    if (FGroupKind != TTGK::tgkCustom || FCustomMembers.contains(teacher))
        raise("TTeacherGroup.MNT_GKCustomAddMembers");
    FCustomMembers.append(teacher);
    teacher->JoinGroup(this);
}

void TTeacherGroup::MNT_GKCustomRemoveMember(TTeacher *teacher)
{
    if (FGroupKind != TTGK::tgkCustom || !FCustomMembers.contains(teacher))
        raise("TTeacherGroup.MNT_GKCustomRemoveMember");
    teacher->LeaveGroup(this);
    FCustomMembers.removeOne(teacher);
}

void TTeacherGroup::MNT_组设不排DHSet(int d, int h, EType value)
{
    setLevelOnce(*FRG组设不排表, d, h, value, "TTeacherGroup.MNT_组设不排DHSet");
}

void TTeacherGroup::MNT_组设不排DH例外Add(int d, int h, TTeacher *obj)
{
    addExceptionOnce(*FRG组设不排例外表, d, h, obj, "TTeacherGroup.MNT_组设不排DH例外Add");
}

void TTeacherGroup::MNT_组设不排DH例外Remove(int d, int h, TTeacher *obj)
{
    removeExceptionOnce(*FRG组设不排例外表, d, h, obj, "TTeacherGroup.MNT_组设不排DH例外Remove");
}

void TTeacherGroup::Remove例外对象(TTeacher *teacher)
{
    RemoveFromTables(teacher);
}

void TTeacherGroup::ReKey(const QString &oldName)
{
    // Called with the name the group had before its owner was renamed; nothing changes when the
    // derived name is the same.
    const QString name = CalcName();
    if (name == oldName)
        return;
    TInst &inst = taskFor("TTeacherGroup.ReKey");
    // An old entry is removed only if it still points at this group or its handle, so an entry
    // that another object took under the old name is kept.
    if (inst.FNames_TeacherGroup.value(oldName) == this)
        inst.FNames_TeacherGroup.remove(oldName);
    if (inst.FNames_TeacherX.value(oldName) == FTeacherX.get())
        inst.FNames_TeacherX.remove(oldName);
    inst.FNames_TeacherGroup.insert(name, this);
    inst.FNames_TeacherX.insert(name, FTeacherX.get());
}

// ---- JSON

void TTeacherGroup::CreateItemsFromJosn(const QJsonObject &joInst)
{
    const QString key = QStringLiteral("TeacherGroups");
    const QString nameKey = QStringLiteral("NameSpecified");
    const QString kindKey = QStringLiteral("GroupKind");
    const QString parmKey = QStringLiteral("GKPARM");
    TInst &inst = taskFor("TTeacherGroup.CreateItemsFromJosn");
    // Tables are not read in this pass; LoadsFromJosn_组设表 reads them later from the same array.
    for (const TJosnItem &item : josnItems(joInst, key)) {
        const QString nameSpecified = item.Text(nameKey);
        if (!nameSpecified.isEmpty() && !UISCheck_Name(nameSpecified))
            item.Refuse(nameKey, kTeacherGroupBadName);
        const TTGK gk = item.Read(kindKey, [&] { return TTGKHelper::FNSTo(item.Text(kindKey)); });
        TObject *gkObj = nullptr;
        QList<TTeacher *> members;
        QString name = nameSpecified;
        // For the singleton kinds a duplicate is blamed on GroupKind, for owned kinds on GKPARM,
        // whose owner already has a group; a missing name is then taken from the kind.
        const auto kindName = [&](const QString &derived, bool taken) {
            if (taken)
                item.Refuse(gk == TTGK::tgkAll || gk == TTGK::tgkZhuren ? kindKey : parmKey,
                            QStringLiteral("重复的教师组"));
            if (name.isEmpty())
                name = derived;
        };
        switch (gk) {
        case TTGK::tgkAll:
            kindName(QStringLiteral("所有教师"), inst.FTeacherGroupGKAll);
            break;
        case TTGK::tgkZhuren:
            kindName(QStringLiteral("班主任"), inst.FTeacherGroupGKZhuren);
            break;
        case TTGK::tgkGrade: {
            TGrade *grade = item.Read(parmKey, [&] { return TGrade::GetItem(item.Text(parmKey)); });
            kindName(grade->FName, grade->FTeacherGroup);
            gkObj = static_cast<TObject *>(grade);
            break;
        }
        case TTGK::tgkCourse: {
            TCourse *course = item.Read(parmKey, [&] { return TCourse::GetItem(item.Text(parmKey)); });
            kindName(course->FName, course->FTeacherGroup);
            gkObj = course;
            break;
        }
        case TTGK::tgkCoursub: {
            TCoursub *coursub = item.Read(parmKey, [&] { return TCoursub::GetItem(item.Text(parmKey)); });
            // A void subdivision has no group of its own, matching the constructor's rule.
            if (coursub->IsVoid())
                item.Refuse(parmKey, QStringLiteral("不分型的科目没有分型教师组"));
            kindName(coursub->Name(), coursub->FTeacherGroup);
            gkObj = coursub;
            break;
        }
        case TTGK::tgkCustom:
            if (name.isEmpty())
                item.Refuse(nameKey, QStringLiteral("自定义教师组须有名称"));
            members = customMembersOf<TTeacher>(item, parmKey);
            break;
        }
        TTeacherX *x = nullptr;
        // With no specified name the clash comes from the derived name, so GKPARM is blamed.
        if (TTeacherX::FindItem(name, x))
            item.Refuse(nameSpecified.isEmpty() ? parmKey : nameKey, kTeacherGroupTaken);
        // The new group registers itself with the task, so the returned pointer is not kept here.
        new TTeacherGroup(nameSpecified, gk, gkObj, members);
    }
    // Every kind group the task's teachers, grades, courses and subdivisions
    // stand for.
    if (!inst.FTeachers.isEmpty() && (!inst.FTeacherGroupGKAll || !inst.FTeacherGroupGKZhuren))
        refuseJosnArray(key, QStringLiteral("缺少所有教师组或班主任组"));
    // Every grade and course needs its group; for subdivisions, only those that are not void.
    for (const TGrade *grade : inst.FGrades)
        if (!grade->FTeacherGroup)
            refuseJosnArray(key, QStringLiteral("缺少年级\"%1\"的教师组").arg(grade->FName));
    for (const TCourse *course : inst.FCourses)
        if (!course->FTeacherGroup)
            refuseJosnArray(key, QStringLiteral("缺少科目\"%1\"的教师组").arg(course->FName));
    for (const TCoursub *coursub : inst.FCoursubs)
        if (!coursub->IsVoid() && !coursub->FTeacherGroup)
            refuseJosnArray(key, QStringLiteral("缺少科目分型\"%1\"的教师组").arg(coursub->Name()));
}

void TTeacherGroup::LoadsFromJosn_组设表(const QJsonObject &joInst)
{
    const QList<TJosnItem> items = josnItems(joInst, QStringLiteral("TeacherGroups"));
    const QList<TTeacherGroup *> &groups = taskFor("TTeacherGroup.LoadsFromJosn_组设表").FTeacherGroups;
    // Pairs the i-th array item with the i-th registered group. This holds when the groups were
    // created from this same array in order, since each constructor appends; a different count
    // raises.
    if (groups.size() != items.size())
        raise("TTeacherGroup.LoadsFromJosn_组设表");
    for (int i = 0; i < items.size(); ++i) {
        const TJosnItem &item = items[i];
        TTeacherGroup *group = groups[i];
        group->ReadTables(item);
    }
}

QJsonArray TTeacherGroup::WriteItemsToJosnArray()
{
    QJsonArray a;
    // Teacher groups have no run-length tables, so only the kind data and the four shared tables
    // are written.
    for (TTeacherGroup *g : taskFor("TTeacherGroup.WriteItemsToJosnArray").FTeacherGroups) {
        QJsonObject o;
        o.insert(QStringLiteral("NameSpecified"), g->FNameSpecified);
        o.insert(QStringLiteral("GroupKind"), TTGKHelper::ToFNS(g->FGroupKind));
        switch (g->FGroupKind) {
        case TTGK::tgkAll:
        case TTGK::tgkZhuren:
            break;
        case TTGK::tgkGrade:
            o.insert(QStringLiteral("GKPARM"), g->GKGrade()->FName);
            break;
        case TTGK::tgkCourse:
            o.insert(QStringLiteral("GKPARM"), g->GKCourse()->FName);
            break;
        case TTGK::tgkCoursub:
            o.insert(QStringLiteral("GKPARM"), g->GKCoursub()->Name());
            break;
        case TTGK::tgkCustom:
            o.insert(QStringLiteral("GKPARM"), g->CalcStringOfCustomMembers());
            break;
        }
        g->WriteTables(o);
        a.append(o);
    }
    return a;
}

} // namespace pk
