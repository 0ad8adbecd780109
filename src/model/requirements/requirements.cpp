/*
 * Implements the class, teacher and class lesson-run range requirements over one template base.
 * The base keeps each requirement linked to its members and to their per-course records, both in
 * plain lists and in the day-by-period cell lists. Each kind supplies static accessors
 * (MemberList, MemberCells, RecordList, RecordCells, RecordGoesWith) that the base reaches through
 * Self, plus hooks fired as records link and unlink. Constructors check and store the seed with
 * init, then linkAll and register in the task; destructors deregister and unlinkAll. Every edit
 * and plan-change hook recomputes links through relink. Reading and writing go through JSON items
 * with comma-joined names, and TBist also builds and removes inner requirements from a good-period
 * broker.
 */
#include "model/requirements/requirements.h"

#include "core/calendar.h"
#include "core/errors.h"
#include "core/fault.h"
#include "core/text_utils.h"
#include "model/rules/rules.h"
#include "model/entities/course.h"
#include "model/inst.h"
#include "model/josn_read.h"
#include "model/plan/elem.h"
#include "model/registry.h"
#include "model/requirements/good_period_broker.h"
#include "model/tables/grid.h"

#include <QJsonObject>

#include <memory>

namespace pk {

namespace {

// A pointer seen earlier than its own index is a duplicate, because indexOf finds the first
// occurrence. For [a, b, a], i=2 gives indexOf 0, so this returns true. An empty list returns
// false.
template <typename T>
bool hasDuplicates(const QList<T *> &items)
{
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items.indexOf(items[i]) != i)
            return true;
    return false;
}

// Adds the item to the list of every checked cell of the range, indexed (day, period); unchecked
// cells are left alone, so an empty range adds nothing.
template <typename T>
void appendTo(CalArray<QList<T *>, 2> &cells, const TTimapDH &range, T *item)
{
    for (std::ptrdiff_t i = 0; i < range.CheckedDHs.GetLen(); ++i)
        cells(range.CheckedDHs[i].d, range.CheckedDHs[i].h).append(item);
}

// Undoes appendTo one entry per checked cell, so it must see the same checked cells that were used
// when appending, or stale entries stay behind in the cells.
template <typename T>
void removeFrom(CalArray<QList<T *>, 2> &cells, const TTimapDH &range, T *item)
{
    for (std::ptrdiff_t i = 0; i < range.CheckedDHs.GetLen(); ++i)
        cells(range.CheckedDHs[i].d, range.CheckedDHs[i].h).removeOne(item);
}

} // namespace

// ======================================================================
// What the three kinds share

template <typename Self, typename Member>
QList<TCourse *> TRangeRequirement<Self, Member>::CountedCoursesOf(const Member *member) const
{
    // The member's course-record keys that pass CountsCourse, in the map's key order.
    QList<TCourse *> counted;
    for (TCourse *course : member->FCourses_About.keys())
        if (CountsCourse(course))
            counted.append(course);
    return counted;
}

// Checks the seed lists and range against the grid calendar and stores them, raising under the
// where tag on any failure; it links nothing, so each constructor calls linkAll afterwards.
template <typename Self, typename Member>
void TRangeRequirement<Self, Member>::init(const QList<Member *> &members, bool courseLtd,
                                           const QList<TCourse *> &courses, const TTimapDH &range,
                                           const TRuleGate &rg, const char *where)
{
    const TCalen &calen = gridCalen(where);
    // A member or course listed twice would be linked twice.
    if (hasDuplicates(members) || hasDuplicates(courses) || members.contains(nullptr) || courses.contains(nullptr))
        raise(where);
    // A range sized for another calendar would index cells outside the members' day-period arrays.
    if (range.DNUM != calen.NUM_D() || range.HNUM != calen.NUM_H())
        raise(where);
    this->members() = members;
    FCourseLtd = courseLtd;
    FCourses = courses;
    FTimapDH = TTimapDH::CreateOfCopy(range);
    FRG = rg;
    // The range type is derived from the checked cells; TBist's constructor overrides it for inner
    // kinds, and changeDH recomputes it.
    FTimapDHTYP = calen.CheckTimapDH_TYP(FTimapDH);
}

// Because relink both adds and drops, linkAll also serves to recompute every link after the course
// list or limit changes.
template <typename Self, typename Member>
void TRangeRequirement<Self, Member>::linkAll()
{
    for (Member *member : members())
        relink(member, true);
}

// Used by destructors and before a change of counting rule, so no member or record keeps a pointer
// to this requirement.
template <typename Self, typename Member>
void TRangeRequirement<Self, Member>::unlinkAll()
{
    for (Member *member : members())
        relink(member, false);
}

// Brings one member's links in line with the rules: a record is wanted only when keep is set, its
// course counts, and it does not go with the element being removed. Unwanted linked records are
// unlinked first, the member is linked exactly when some record is wanted, and then missing
// records are linked. Calling it twice gives the same state. Example: courses A counted and B not,
// so A is linked, B unlinked, member linked.
template <typename Self, typename Member>
void TRangeRequirement<Self, Member>::relink(Member *member, bool keep, const TElem *going)
{
    Self *me = self();
    QList<Record *> wanted;
    for (TCourse *course : member->FCourses_About.keys()) {
        Record *record = member->FCourses_About.value(course);
        // going names an element about to be deleted; a record that goes with it is treated as
        // gone already, so its links drop while the element still exists.
        const bool counted = keep && CountsCourse(course) && !(going && Self::RecordGoesWith(record, going));
        if (counted)
            wanted.append(record);
        else if (Self::RecordList(record).contains(me))
            unlinkRecord(record);
    }
    // The member after its records when unlinking, before them when linking.
    const bool linked = Self::MemberList(member).contains(me);
    // The member's own link and cells exist exactly when at least one of its records is linked.
    if (linked && wanted.isEmpty())
        unlinkMember(member);
    else if (!linked && !wanted.isEmpty())
        linkMember(member);
    for (Record *record : wanted)
        if (!Self::RecordList(record).contains(me))
            linkRecord(record);
}

// Puts the requirement in the member's list and in the member's cell of every checked day-period.
template <typename Self, typename Member>
void TRangeRequirement<Self, Member>::linkMember(Member *member)
{
    Self::MemberList(member).append(self());
    appendTo(Self::MemberCells(member), FTimapDH, self());
}

template <typename Self, typename Member>
void TRangeRequirement<Self, Member>::unlinkMember(Member *member)
{
    Self::MemberList(member).removeOne(self());
    removeFrom(Self::MemberCells(member), FTimapDH, self());
}

// The kind's RecordLinked hook runs after the record lists hold the requirement.
template <typename Self, typename Member>
void TRangeRequirement<Self, Member>::linkRecord(Record *record)
{
    Self::RecordList(record).append(self());
    appendTo(Self::RecordCells(record), FTimapDH, self());
    self()->RecordLinked(record);
}

// The kind's RecordUnlinking hook runs before the lists lose the requirement, so it still sees the
// record as linked.
template <typename Self, typename Member>
void TRangeRequirement<Self, Member>::unlinkRecord(Record *record)
{
    self()->RecordUnlinking(record);
    Self::RecordList(record).removeOne(self());
    removeFrom(Self::RecordCells(record), FTimapDH, self());
}

// A null or already listed member raises; otherwise it is appended and linked to its counted
// records.
template <typename Self, typename Member>
void TRangeRequirement<Self, Member>::addMember(Member *member, const char *where)
{
    if (!member || members().contains(member))
        raise(where);
    members().append(member);
    relink(member, true);
}

// Links are dropped before the member leaves the list, so nothing on the member still points here
// once it is no longer listed.
template <typename Self, typename Member>
void TRangeRequirement<Self, Member>::removeMember(Member *member, const char *where)
{
    if (!members().contains(member))
        raise(where);
    relink(member, false);
    members().removeOne(member);
}

// Only a course-limited requirement takes courses; the new course may make records count for any
// member, hence linkAll over all of them.
template <typename Self, typename Member>
void TRangeRequirement<Self, Member>::addCourse(TCourse *course, const char *where)
{
    if (!course || !FCourseLtd || FCourses.contains(course))
        raise(where);
    FCourses.append(course);
    linkAll();
}

// Dropping a course can leave members without counted records, which linkAll unlinks.
template <typename Self, typename Member>
void TRangeRequirement<Self, Member>::removeCourse(TCourse *course, const char *where)
{
    if (!FCourseLtd || !FCourses.contains(course))
        raise(where);
    FCourses.removeOne(course);
    linkAll();
}

// Links are cleared under the old unlimited rule before the flag changes, then rebuilt under the
// limited one.
template <typename Self, typename Member>
void TRangeRequirement<Self, Member>::courseLtdOffToOn(const char *where)
{
    if (FCourseLtd)
        raise(where);
    unlinkAll();
    FCourseLtd = true;
    // The list is empty here unless a caller filled it while unlimited.
    linkAll();
}

// Clearing the list and relinking picks up records that now count and drops none wrongly, since
// relink handles both directions.
template <typename Self, typename Member>
void TRangeRequirement<Self, Member>::courseLtdOnToOff(const char *where)
{
    if (!FCourseLtd)
        raise(where);
    FCourseLtd = false;
    FCourses.clear();
    linkAll();
}

// A gate equal to the current one is refused as a change; the gate does not touch any link.
template <typename Self, typename Member>
void TRangeRequirement<Self, Member>::changeRG(const TRuleGate &rg, const char *where)
{
    if (FRG.CheckSameToAnother(rg))
        raise(where);
    FRG = rg;
}

// A kind change is allowed only on an empty range; otherwise the error gets the keynote and false
// is returned, matching the raise in changeKind.
template <typename Self, typename Member>
bool TRangeRequirement<Self, Member>::checkKindChange(TError2 &err) const
{
    if (FTimapDH.CheckedDHs.GetLen() == 0)
        return true;
    err.SetKeynote(QString::fromUtf8(kQChangeNeedsEmptyRange));
    return false;
}

template <typename Self, typename Member>
void TRangeRequirement<Self, Member>::changeKind(QType &kind, QType q2, const char *where)
{
    // The range was chosen among the cells of the old kind.
    if (FTimapDH.CheckedDHs.GetLen() != 0)
        raise(where);
    kind = q2;
}

// Toggles one cell of the range. It raises on a day or period outside the range, and on turning on
// a resting cell; turning a cell off is always allowed. Example: working cell (2,3) unchecked
// becomes checked, and this requirement is appended to cell (2,3) of every linked member and of
// each of its linked records. The plain link lists are not touched.
template <typename Self, typename Member>
void TRangeRequirement<Self, Member>::changeDH(TDH dh, const char *where)
{
    const TCalen &calen = gridCalen(where);
    if (dh.d < 0 || dh.d >= FTimapDH.DNUM || dh.h < 0 || dh.h >= FTimapDH.HNUM)
        raise(where);
    const bool wasChecked = FTimapDH.Checked(dh);
    // Ranges hold working day-periods only: the lists of the engine exist
    // nowhere else.
    if (!wasChecked && !calen.CheckWork_DH(dh.d, dh.h))
        raise(where);
    Self *me = self();
    // Visits only the member and record cells where this requirement is linked, the same set
    // linkMember and linkRecord filled.
    const auto eachLinkedList = [&](auto f) {
        for (Member *member : members()) {
            if (!Self::MemberList(member).contains(me))
                continue;
            f(Self::MemberCells(member)(dh.d, dh.h));
            for (TCourse *course : member->FCourses_About.keys()) {
                Record *record = member->FCourses_About.value(course);
                if (Self::RecordList(record).contains(me))
                    f(Self::RecordCells(record)(dh.d, dh.h));
            }
        }
    };
    if (wasChecked)
        eachLinkedList([&](QList<Self *> &list) { list.removeOne(me); });
    FTimapDH.DHChange(dh);
    // The range type is reclassified after every toggle.
    FTimapDHTYP = calen.CheckTimapDH_TYP(FTimapDH);
    if (!wasChecked)
        eachLinkedList([&](QList<Self *> &list) { list.append(me); });
}

// Raises unless the new element has one of this requirement's members and its course counts, so
// callers must call it only on concerned requirements. It then relinks just those members to pick
// up the new record.
template <typename Self, typename Member>
void TRangeRequirement<Self, Member>::afterElemNew(TElem *elem, const QList<Member *> &elemMembers,
                                                   const char *where)
{
    bool concerned = false;
    for (Member *member : elemMembers)
        concerned = concerned || members().contains(member);
    if (!concerned || !CountsCourse(elem->FCourse))
        raise(where);
    for (Member *member : elemMembers)
        if (members().contains(member))
            relink(member, true);
}

// Same check as afterElemNew; relinking with the element as going drops the records that leave
// with it before it is deleted.
template <typename Self, typename Member>
void TRangeRequirement<Self, Member>::beforeElemDel(TElem *elem, const QList<Member *> &elemMembers,
                                                    const char *where)
{
    bool concerned = false;
    for (Member *member : elemMembers)
        concerned = concerned || members().contains(member);
    if (!concerned || !CountsCourse(elem->FCourse))
        raise(where);
    for (Member *member : elemMembers)
        if (members().contains(member))
            relink(member, true, elem);
}

// Used before a member is deleted; it does the same as removeMember under its own tag.
template <typename Self, typename Member>
void TRangeRequirement<Self, Member>::beforeMemberDel(Member *member, const char *where)
{
    if (!members().contains(member))
        raise(where);
    relink(member, false);
    members().removeOne(member);
}

// Raises unless the course counts here. When unlimited there is no list to edit; when limited the
// course leaves the list and links are recomputed.
template <typename Self, typename Member>
void TRangeRequirement<Self, Member>::beforeCourseDel(TCourse *course, const char *where)
{
    if (!CountsCourse(course))
        raise(where);
    if (!FCourseLtd)
        return;
    FCourses.removeOne(course);
    // The course's records go with its elements, which are gone by now;
    // any left would no longer count.
    linkAll();
}

// The template members are defined only in this file, so each kind needs an explicit
// instantiation; TBist and TBistl share the member type TBan.
template class TRangeRequirement<TBist, TBan>;
template class TRangeRequirement<TTist, TTeacher>;
template class TRangeRequirement<TBistl, TBan>;

// The operations PK_RANGE_REQUIREMENT_MNT declares, each a call of the
// shared base under the operation's qualified name; ElemMembers is the
// element's list of the kind's members.
#define PK_RANGE_REQUIREMENT_MNT_DEFINE(Self, Custom, Member, MemberClass, ElemMembers)                               \
    void Self::MNT_##Custom##Del(Self *requirement) { delete requirement; }                                           \
    void Self::MNT_##Custom##Member##Add(MemberClass *member)                                                        \
    {                                                                                                                \
        addMember(member, #Self ".MNT_" #Custom #Member "Add");                                                      \
    }                                                                                                                \
    void Self::MNT_##Custom##Member##Remove(MemberClass *member)                                                     \
    {                                                                                                                \
        removeMember(member, #Self ".MNT_" #Custom #Member "Remove");                                                \
    }                                                                                                                \
    void Self::MNT_##Custom##CourseAdd(TCourse *course) { addCourse(course, #Self ".MNT_" #Custom "CourseAdd"); }   \
    void Self::MNT_##Custom##CourseRemove(TCourse *course)                                                           \
    {                                                                                                                \
        removeCourse(course, #Self ".MNT_" #Custom "CourseRemove");                                                  \
    }                                                                                                                \
    void Self::MNT_##Custom##CourseLtdOffToOn() { courseLtdOffToOn(#Self ".MNT_" #Custom "CourseLtdOffToOn"); }     \
    void Self::MNT_##Custom##CourseLtdOnToOff() { courseLtdOnToOff(#Self ".MNT_" #Custom "CourseLtdOnToOff"); }     \
    void Self::MNT_##Custom##RGChange(const TRuleGate &rg2) { changeRG(rg2, #Self ".MNT_" #Custom "RGChange"); }    \
    void Self::MNT_##Custom##DHChange(TDH dh) { changeDH(dh, #Self ".MNT_" #Custom "DHChange"); }                   \
    void Self::MNTDoAfter_ElemNew(TElem *elem) { afterElemNew(elem, elem->ElemMembers, #Self ".MNTDoAfter_ElemNew"); } \
    void Self::MNTDoBefore_ElemDel(TElem *elem)                                                                      \
    {                                                                                                                \
        beforeElemDel(elem, elem->ElemMembers, #Self ".MNTDoBefore_ElemDel");                                        \
    }                                                                                                                \
    void Self::MNTDoBefore_##Member##Del(MemberClass *member)                                                        \
    {                                                                                                                \
        beforeMemberDel(member, #Self ".MNTDoBefore_" #Member "Del");                                                \
    }                                                                                                                \
    void Self::MNTDoBefore_CourseDel(TCourse *course) { beforeCourseDel(course, #Self ".MNTDoBefore_CourseDel"); }

// ======================================================================
// Reading and writing

namespace {

// Keys of the saved items; DHR is only read, for older files, and never written.
const QString kBans = QStringLiteral("Bans");
const QString kTeachers = QStringLiteral("Teachers");
const QString kCourseLtd = QStringLiteral("CourseLtd");
const QString kCourses = QStringLiteral("Courses");
const QString kQ = QStringLiteral("Q");
const QString kTimapDH = QStringLiteral("TimapDH");
const QString kDHR = QStringLiteral("DHR");
const QString kRG = QStringLiteral("RG");
const QString klll = QStringLiteral("lll");

// Member or course names joined by commas in list order; an empty list gives an empty string,
// which readNamed splits back.
template <typename T>
QString joinedNames(const QList<T *> &items)
{
    QStringList names;
    for (const T *item : items)
        names.append(item->FName);
    return names.join(u',');
}

// The members (or courses) named under the key, each once.
template <typename T, typename Lookup>
QList<T *> readNamed(const TJosnItem &item, const QString &key, Lookup lookup)
{
    // The lookup of each comma-separated name runs inside item.Read under the key. A list naming
    // something twice, such as A,B,A, is refused under the key.
    const QString text = item.Text(key);
    QList<T *> items = item.Read(key, [&] {
        QList<T *> found;
        for (const QString &name : SplitByChar(text, u','))
            found.append(lookup(name));
        return found;
    });
    if (hasDuplicates(items))
        item.Refuse(key, QStringLiteral("名称重复"));
    return items;
}

// When not course-limited, the Courses key is ignored and the list is empty, matching the writers,
// which save an empty string then.
QList<TCourse *> readCourses(const TJosnItem &item, bool courseLtd)
{
    if (!courseLtd)
        return {};
    return readNamed<TCourse>(item, kCourses, [](const QString &n) { return TCourse::GetItem(n); });
}

// Only the first character of the text is converted; empty text raises inside the Read, so it is
// reported under the Q key.
QType readQ(const TJosnItem &item)
{
    const QString text = item.Text(kQ);
    return item.Read(kQ, [&] {
        if (text.isEmpty())
            raise("QTypeHelper.CHCHARTo");
        return QTypeHelper::CHCHARTo(text.at(0));
    });
}

// A range of the current calendar. Cells at rest are dropped, with a note:
// a range holds working day-periods only.
TTimapDH readRange(const TJosnItem &item, const QString &key, const QString &title)
{
    // Resting cells are collected first and then toggled off with DHChange, so the checked list is
    // not changed while it is being walked. The read note uses a 1-based item number.
    const QString text = item.Text(key);
    TTimapDH range = item.Read(key, [&] { return TTimapDH::FNSTo(text); });
    const TCalen &calen = gridCalen("TTimapDH.FNSTo");
    QList<TDH> resting;
    for (std::ptrdiff_t i = 0; i < range.CheckedDHs.GetLen(); ++i)
        if (!calen.CheckWork_DH(range.CheckedDHs[i].d, range.CheckedDHs[i].h))
            resting.append(range.CheckedDHs[i]);
    for (TDH dh : resting)
        range.DHChange(dh);
    if (!resting.isEmpty())
        taskFor("TTimapDH.FNSTo").FReadNotes.append(
            QStringLiteral("%1第%2项：时间范围中的非工作节次已略去").arg(title).arg(item.Index() + 1));
    return range;
}

// Starts from a green gate and fills it from the text under the kind's rule, inside the Read for
// the RG key.
TRuleGate readRG(const TJosnItem &item, const TRule &rule)
{
    TRuleGate rg = TRuleGate::CreateGreen();
    const QString text = item.Text(kRG);
    item.Read(kRG, [&] { rg.FNSTo(rule, text); });
    return rg;
}

// Each kind writes and reads its gate text under its own rule; they must agree, or a saved gate
// would be read under a different rule.
const TRule &bistRule() { return rule<TRU课素时区分布>(); }
const TRule &tistRule() { return rule<TRU教师指定时间课数分布>(); }
const TRule &bistlRule() { return rule<TRU班级指定时间节连分布>(); }

TBan *banNamed(const QString &name) { return TBan::GetItem(name); }
TTeacher *teacherNamed(const QString &name) { return TTeacher::GetItem(name); }

const QString kBistTitle = QStringLiteral("班级指定时间课时分布要求");
const QString kTistTitle = QStringLiteral("教师指定时间课时分布要求");
const QString kBistlTitle = QStringLiteral("班级指定时间节连分布");

} // namespace

// ======================================================================
// TBist

TBist::TBist(const TSeedInfo &seed)
{
    // Runs init first, then fixes the type for inner kinds; an inner requirement with a Q other
    // than 正 or 补 raises. linkAll must come after the type is set, since RecordLinked fills the
    // inner slot by type. The task registers the requirement last.
    TInst &inst = taskFor("TBist.Create");
    init(seed.Bans, seed.CourseLtd, seed.Courses, seed.TimapDH, seed.RG, "TBist.Create");
    FQ = seed.Q;
    FBistKind = seed.BistKind;
    // An inner requirement holds the slot of its own kind and grade, even
    // where the calendar's good and best periods coincide.
    if (FBistKind != TBistKind::BistKindCustom) {
        const bool gh1 = FBistKind == TBistKind::BistKindInnerGH1;
        if (FQ == QType::正)
            FTimapDHTYP = gh1 ? TTimapDHTYP::timapdhtyp正GH1 : TTimapDHTYP::timapdhtyp正GH2;
        else if (FQ == QType::补)
            FTimapDHTYP = gh1 ? TTimapDHTYP::timapdhtyp补GH1 : TTimapDHTYP::timapdhtyp补GH2;
        else
            raise("TBist.Create");
    }
    linkAll();
    inst.FBists.append(this);
}

// Deregisters only when a task is current, then unlinkAll clears every link and, through
// RecordUnlinking, any inner slot it holds.
TBist::~TBist()
{
    if (TInst *inst = currentInst())
        inst->FBists.removeOne(this);
    unlinkAll();
}

// These accessors bind the shared base to the class and course-record fields this kind links
// through.
QList<TBist *> &TBist::MemberList(TBan *ban) { return ban->FBists; }
CalArray<QList<TBist *>, 2> &TBist::MemberCells(TBan *ban) { return ban->FDAHArray_Bists; }
QList<TBist *> &TBist::RecordList(Record *record) { return record->Bists; }
CalArray<QList<TBist *>, 2> &TBist::RecordCells(Record *record) { return record->DAHArray_Bists; }
// A class course record belongs to one element, so it goes exactly when that element goes.
bool TBist::RecordGoesWith(const Record *record, const TElem *elem) { return record->Elem == elem; }

namespace {

// Maps the four inner types to the slot indexed by Q and grade 1 or 2; any other type raises. It
// returns a reference so callers can set or clear the slot.
TBist *&innerSlot(TBan::TCourseAbout *record, TTimapDHTYP typ)
{
    switch (typ) {
    case TTimapDHTYP::timapdhtyp正GH1: return record->CVArray_GH12Array_Bist[QType::正][1];
    case TTimapDHTYP::timapdhtyp正GH2: return record->CVArray_GH12Array_Bist[QType::正][2];
    case TTimapDHTYP::timapdhtyp补GH1: return record->CVArray_GH12Array_Bist[QType::补][1];
    case TTimapDHTYP::timapdhtyp补GH2: return record->CVArray_GH12Array_Bist[QType::补][2];
    default: raise("TBist.innerSlot");
    }
}

} // namespace

// Only an inner requirement with a known type writes itself into the record's slot; custom ones
// and type Non leave it alone.
void TBist::RecordLinked(Record *record)
{
    if (!IsCustom() && FTimapDHTYP != TTimapDHTYP::timapdhtypNon)
        innerSlot(record, FTimapDHTYP) = this;
}

// Clears the slot only if it still holds this requirement, so one that took the slot later keeps
// it.
void TBist::RecordUnlinking(Record *record)
{
    if (!IsCustom() && FTimapDHTYP != TTimapDHTYP::timapdhtypNon) {
        TBist *&slot = innerSlot(record, FTimapDHTYP);
        if (slot == this)
            slot = nullptr;
    }
}

// A fresh custom requirement has no classes, Q 正, a green gate and the range CreateNoAll gives;
// with no members, linkAll links nothing.
TBist *TBist::MNT_Custom_New()
{
    TSeedInfo seed;
    seed.Q = QType::正;
    seed.TimapDH = TTimapDH::CreateNoAll();
    seed.RG = TRuleGate::CreateGreen();
    return new TBist(seed);
}

// Defines the shared edit operations for classes under the Custom_ prefix, each reporting under
// its qualified name.
PK_RANGE_REQUIREMENT_MNT_DEFINE(TBist, Custom_, Ban, TBan, FBans)

bool TBist::MNTCheckBefore_Custom_QChange(QType, TError2 &err) const { return checkKindChange(err); }
// Refused by changeKind unless the range is empty.
void TBist::MNT_Custom_QChange(QType q2) { changeKind(FQ, q2, "TBist.MNT_Custom_QChange"); }

// Only custom requirements are saved; inner ones are rebuilt by ConstructInnerGHs. Courses is an
// empty string when not limited.
QJsonArray TBist::WriteItemsCustomToJosnArray()
{
    QJsonArray array;
    for (const TBist *b : taskFor("TBist.WriteItemsCustomToJosnArray").FBists) {
        if (!b->IsCustom())
            continue;
        array.append(QJsonObject{
            {kBans, joinedNames(b->FBans)},
            {kCourseLtd, b->FCourseLtd},
            {kCourses, b->FCourseLtd ? joinedNames(b->FCourses) : QString()},
            {kQ, QString(QTypeHelper::ToCHCHAR(b->FQ))},
            {kTimapDH, b->FTimapDH.ToFNS()},
            {kRG, b->FRG.ToFNS(bistRule())},
        });
    }
    return array;
}

// The array is wrapped under a key so josnItems can walk it and report by that name; each item
// becomes a custom TBist that its constructor links and registers.
void TBist::CreateItemsCustomRFJ(const QJsonArray &array)
{
    const QJsonObject holder{{QStringLiteral("BistsCustom"), array}};
    for (const TJosnItem &item : josnItems(holder, QStringLiteral("BistsCustom"))) {
        TSeedInfo seed;
        seed.Bans = readNamed<TBan>(item, kBans, banNamed);
        seed.CourseLtd = item.Bool(kCourseLtd);
        seed.Courses = readCourses(item, seed.CourseLtd);
        seed.Q = readQ(item);
        seed.TimapDH = readRange(item, kTimapDH, kBistTitle);
        seed.RG = readRG(item, bistRule());
        seed.BistKind = TBistKind::BistKindCustom;
        new TBist(seed);
    }
}

// For each enabled Q and each class taking it, a broker is built; a Fault there skips that class
// for that Q. For each broker course and each enabled grade with a typical range, one inner TBist
// is made for that class and course, using the typical range and a gate set to at least, if 有权, or
// at most the broker's wanted count. Example: 正, grade 1, 有权 true and Want 3 gives an inner GH1
// requirement wanting at least 3.
void TBist::ConstructInnerGHs()
{
    TInst &inst = taskFor("TBist.ConstructInnerGHs");
    const TCalen &calen = gridCalen("TBist.ConstructInnerGHs");
    for (QType q : {QType::正, QType::补}) {
        if (!calen.QArray_Checked()[q])
            continue;
        const QList<TBan *> bans = inst.FBans;
        for (TBan *ban : bans) {
            if (!ban->QArray_Checked(q))
                continue;
            std::unique_ptr<TGHBBan> broker;
            try {
                broker = std::make_unique<TGHBBan>(q, ban);
            } catch (const Fault &) {
                continue; // a class the broker cannot share skips this kind
            }
            for (TCourse *course : broker->Courses_GHB.keys()) {
                const TGHBBanCourse *c = broker->Courses_GHB.value(course);
                for (int gh = 1; gh <= 2; ++gh) {
                    if (!calen.GH12Array_Checked()[gh])
                        continue;
                    const TTimapDHTYP typ = q == QType::正
                                                ? (gh == 1 ? TTimapDHTYP::timapdhtyp正GH1 : TTimapDHTYP::timapdhtyp正GH2)
                                                : (gh == 1 ? TTimapDHTYP::timapdhtyp补GH1 : TTimapDHTYP::timapdhtyp补GH2);
                    const auto typical = calen.TypicalTimapDHs().find(typ);
                    if (typical == calen.TypicalTimapDHs().end())
                        continue;
                    TSeedInfo seed;
                    seed.Bans = {ban};
                    seed.CourseLtd = true;
                    seed.Courses = {course};
                    seed.Q = q;
                    seed.TimapDH = TTimapDH::CreateOfCopy(typical->second);
                    const QChar mode = TRNLTendHelper::ToChar(c->GH12Array_有权[gh] ? TRNLTend::至少 : TRNLTend::至多);
                    seed.RG.zidong = false;
                    seed.RG.SetYRNWant(EType::Y, mode, c->GH12Array_Want[gh]);
                    seed.RG.NAuto = true;
                    seed.BistKind = gh == 1 ? TBistKind::BistKindInnerGH1 : TBistKind::BistKindInnerGH2;
                    new TBist(seed);
                }
            }
        }
    }
}

// Walks a copy, because each delete removes the requirement from FBists through its destructor.
void TBist::DestructInnerGHs()
{
    const QList<TBist *> bists = taskFor("TBist.DestructInnerGHs").FBists;
    for (TBist *b : bists)
        if (!b->IsCustom())
            delete b;
}

// ======================================================================
// TTist

TTist::TTist(const TSeedInfo &seed)
{
    // Unlike TBist there is no kind-dependent slot, so it is linked right after init.
    TInst &inst = taskFor("TTist.Create");
    init(seed.Teachers, seed.CourseLtd, seed.Courses, seed.TimapDH, seed.RG, "TTist.Create");
    FTistKind = seed.TistKind;
    linkAll();
    inst.FTists.append(this);
}

TTist::~TTist()
{
    if (TInst *inst = currentInst())
        inst->FTists.removeOne(this);
    unlinkAll();
}

QList<TTist *> &TTist::MemberList(TTeacher *teacher) { return teacher->FTists; }
CalArray<QList<TTist *>, 2> &TTist::MemberCells(TTeacher *teacher) { return teacher->FDAHArray_Tists; }
QList<TTist *> &TTist::RecordList(Record *record) { return record->FTists; }
CalArray<QList<TTist *>, 2> &TTist::RecordCells(Record *record) { return record->FDAHArray_Tists; }

// A teacher's course record goes only when every element it lists is the one going. Example:
// elements [e1, e2] with e1 going returns false and the record stays; [e1] returns true. An empty
// list also returns true.
bool TTist::RecordGoesWith(const Record *record, const TElem *elem)
{
    // A teacher's course stays while another element of it remains.
    for (const TElem *e : record->FElems)
        if (e != elem)
            return false;
    return true;
}

// A fresh teacher requirement has no teachers, the range CreateNoAll gives and a green gate.
TTist *TTist::MNT_Custom_New()
{
    TSeedInfo seed;
    seed.TimapDH = TTimapDH::CreateNoAll();
    seed.RG = TRuleGate::CreateGreen();
    return new TTist(seed);
}

// Defines the shared edit operations for teachers under the Custom_ prefix.
PK_RANGE_REQUIREMENT_MNT_DEFINE(TTist, Custom_, Teacher, TTeacher, FTeachers)

void TTist::MNTDoAfter_ElemAddTeacher(TElem *elem, TTeacher *teacher)
{
    // The teacher must already be in the element's list, so this is called after the teacher is
    // added, and only on concerned requirements.
    if (!FTeachers.contains(teacher) || !elem->FTeachers.contains(teacher) || !CountsCourse(elem->FCourse))
        raise("TTist.MNTDoAfter_ElemAddTeacher");
    relink(teacher, true);
}

void TTist::MNTDoBefore_ElemRemoveTeacher(TElem *elem, TTeacher *teacher)
{
    // The teacher is still in the element's list here; treating the element as going drops records
    // that only this element keeps for the teacher.
    if (!FTeachers.contains(teacher) || !elem->FTeachers.contains(teacher) || !CountsCourse(elem->FCourse))
        raise("TTist.MNTDoBefore_ElemRemoveTeacher");
    relink(teacher, true, elem);
}

// Only custom teacher requirements are saved; the range goes under TimapDH, never DHR.
QJsonArray TTist::WriteItemsCustomToJosnArray()
{
    QJsonArray array;
    for (const TTist *t : taskFor("TTist.WriteItemsCustomToJosnArray").FTists) {
        if (!t->IsCustom())
            continue;
        array.append(QJsonObject{
            {kTeachers, joinedNames(t->FTeachers)},
            {kCourseLtd, t->FCourseLtd},
            {kCourses, t->FCourseLtd ? joinedNames(t->FCourses) : QString()},
            {kTimapDH, t->FTimapDH.ToFNS()},
            {kRG, t->FRG.ToFNS(tistRule())},
        });
    }
    return array;
}

void TTist::CreateItemsCustomRFJ(const QJsonArray &array)
{
    const QJsonObject holder{{QStringLiteral("TistsCustom"), array}};
    for (const TJosnItem &item : josnItems(holder, QStringLiteral("TistsCustom"))) {
        TSeedInfo seed;
        seed.Teachers = readNamed<TTeacher>(item, kTeachers, teacherNamed);
        // Older files limited every teacher requirement without saying so.
        seed.CourseLtd = item.Has(kCourseLtd) ? item.Bool(kCourseLtd) : true;
        seed.Courses = readCourses(item, seed.CourseLtd);
        seed.TimapDH = TTimapDH::CreateNoAll();
        // The range stays as CreateNoAll gives it unless a key has text; DHR, read last, wins when
        // both keys are filled.
        if (!item.Text(kTimapDH).isEmpty())
            seed.TimapDH = readRange(item, kTimapDH, kTistTitle);
        // Older files kept the range under "DHR".
        if (!item.Text(kDHR).isEmpty())
            seed.TimapDH = readRange(item, kDHR, kTistTitle);
        seed.RG = readRG(item, tistRule());
        seed.TistKind = TTistKind::TistKindCustom;
        new TTist(seed);
    }
}

// ======================================================================
// TBistl

TBistl::TBistl(const TSeedInfo &seed)
{
    // The run length must be 1, 2 or 3, checked before init so a bad seed links nothing.
    TInst &inst = taskFor("TBistl.Create");
    if (seed.lll < 1 || seed.lll > 3)
        raise("TBistl.Create");
    init(seed.Bans, seed.CourseLtd, seed.Courses, seed.TimapDH, seed.RG, "TBistl.Create");
    Flll = seed.lll;
    FQ = seed.Q;
    linkAll();
    inst.FBistls.append(this);
}

TBistl::~TBistl()
{
    if (TInst *inst = currentInst())
        inst->FBistls.removeOne(this);
    unlinkAll();
}

QList<TBistl *> &TBistl::MemberList(TBan *ban) { return ban->FBistls; }
CalArray<QList<TBistl *>, 2> &TBistl::MemberCells(TBan *ban) { return ban->FDAHArray_Bistls; }
QList<TBistl *> &TBistl::RecordList(Record *record) { return record->Bistls; }
CalArray<QList<TBistl *>, 2> &TBistl::RecordCells(Record *record) { return record->DAHArray_Bistls; }
bool TBistl::RecordGoesWith(const Record *record, const TElem *elem) { return record->Elem == elem; }

// A fresh run requirement takes the given run length, Q 正, the range CreateNoAll gives and a green
// gate; a length outside 1 to 3 raises in the constructor.
TBistl *TBistl::MNT_New(LLLType lll)
{
    TSeedInfo seed;
    seed.lll = lll;
    seed.Q = QType::正;
    seed.TimapDH = TTimapDH::CreateNoAll();
    seed.RG = TRuleGate::CreateGreen();
    return new TBistl(seed);
}

// With an empty prefix the operations are named MNT_BanAdd, MNT_Del and so on.
PK_RANGE_REQUIREMENT_MNT_DEFINE(TBistl, , Ban, TBan, FBans)

bool TBistl::MNTCheckBefore_QChange(QType, TError2 &err) const { return checkKindChange(err); }
void TBistl::MNT_QChange(QType q2) { changeKind(FQ, q2, "TBistl.MNT_QChange"); }

// Every run requirement is saved, with its run length under lll.
QJsonArray TBistl::WriteItemsToJosnArray()
{
    QJsonArray array;
    for (const TBistl *b : taskFor("TBistl.WriteItemsToJosnArray").FBistls)
        array.append(QJsonObject{
            {klll, b->Flll},
            {kBans, joinedNames(b->FBans)},
            {kCourseLtd, b->FCourseLtd},
            {kCourses, b->FCourseLtd ? joinedNames(b->FCourses) : QString()},
            {kQ, QString(QTypeHelper::ToCHCHAR(b->FQ))},
            {kTimapDH, b->FTimapDH.ToFNS()},
            {kRG, b->FRG.ToFNS(bistlRule())},
        });
    return array;
}

void TBistl::CreateItemsRFJ(const QJsonArray &array)
{
    const QJsonObject holder{{QStringLiteral("Bistls"), array}};
    for (const TJosnItem &item : josnItems(holder, QStringLiteral("Bistls"))) {
        TSeedInfo seed;
        // lll must be a JSON number equal to 1, 2 or 3; 2.5, or the string "2", is refused. toInt
        // is read only after that check.
        const QJsonValue lll = item.Object().value(klll);
        if (!lll.isDouble() || (lll.toDouble() != 1 && lll.toDouble() != 2 && lll.toDouble() != 3))
            item.Refuse(klll, QStringLiteral("连堂节数应为 1、2 或 3"));
        seed.lll = lll.toInt();
        seed.Bans = readNamed<TBan>(item, kBans, banNamed);
        seed.CourseLtd = item.Bool(kCourseLtd);
        seed.Courses = readCourses(item, seed.CourseLtd);
        seed.Q = readQ(item);
        seed.TimapDH = readRange(item, kTimapDH, kBistlTitle);
        seed.RG = readRG(item, bistlRule());
        new TBistl(seed);
    }
}

#undef PK_RANGE_REQUIREMENT_MNT_DEFINE

} // namespace pk
