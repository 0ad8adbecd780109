#pragma once

// Time-range requirements: how many lessons (or runs of lessons) chosen
// classes or teachers should have per week inside a chosen set of
// day-periods. Each requirement files itself on every member it concerns, on
// every member-course record it counts and in their per-day-period lists at
// exactly the cells of its range, so the engine finds them without searching.

#include "core/enums.h"
#include "core/rule_gate.h"
#include "core/timap.h"
#include "model/entities/ban.h"
#include "model/entities/teacher.h"

#include <QJsonArray>
#include <QList>
#include <QString>

namespace pk {

struct TError2;
class TCourse;
class TElem;

// What the three kinds share: the counted courses, the range, the gate, and
// keeping the links of every member in line with them. Self names the
// requirement class, Member its members' class (TBan or TTeacher).
template <typename Self, typename Member>
class TRangeRequirement {
public:
    using Record = typename Member::TCourseAbout;

    TRangeRequirement(const TRangeRequirement &) = delete;
    TRangeRequirement &operator=(const TRangeRequirement &) = delete;

    // The course counts: every course when the courses are not limited.
    bool CountsCourse(TCourse *course) const { return !FCourseLtd || FCourses.contains(course); }
    // The member's courses that count, in the order of its records.
    QList<TCourse *> CountedCoursesOf(const Member *member) const;

    bool FCourseLtd = false;
    QList<TCourse *> FCourses;
    TTimapDH FTimapDH;
    TRuleGate FRG;
    TTimapDHTYP FTimapDHTYP = TTimapDHTYP::timapdhtypNon;

protected:
    TRangeRequirement() = default;
    ~TRangeRequirement() = default;

    // Copies the seed's shared fields and links every member.
    void init(const QList<Member *> &members, bool courseLtd, const QList<TCourse *> &courses, const TTimapDH &range,
              const TRuleGate &rg, const char *where);
    // Links (unlinks) every member as far as it counts.
    void linkAll();
    void unlinkAll();

    void addMember(Member *member, const char *where);
    void removeMember(Member *member, const char *where);
    void addCourse(TCourse *course, const char *where);
    void removeCourse(TCourse *course, const char *where);
    void courseLtdOffToOn(const char *where);
    void courseLtdOnToOff(const char *where);
    void changeRG(const TRuleGate &rg, const char *where);
    // The lesson kind (of the class kinds) changes only with an empty range.
    bool checkKindChange(TError2 &err) const;
    void changeKind(QType &kind, QType q2, const char *where);
    void changeDH(TDH dh, const char *where);

    // Hooks. `members` are the members of the element the requirement
    // concerns (its classes, or its teachers).
    void afterElemNew(TElem *elem, const QList<Member *> &members, const char *where);
    void beforeElemDel(TElem *elem, const QList<Member *> &members, const char *where);
    void beforeMemberDel(Member *member, const char *where);
    void beforeCourseDel(TCourse *course, const char *where);

    // Brings the links of one member in line with the requirement. A member
    // that is not kept (not in the set, or about to leave it) ends unlinked;
    // the records of `going`, an element about to leave the member, count
    // no more when that element is all they hold.
    void relink(Member *member, bool keep, const TElem *going = nullptr);

private:
    Self *self() { return static_cast<Self *>(this); }
    QList<Member *> &members() { return self()->membersList(); }
    void linkMember(Member *member);
    void unlinkMember(Member *member);
    void linkRecord(Record *record);
    void unlinkRecord(Record *record);
};

// The maintenance operations and hooks every kind has, under the kind's own
// names: Custom is Custom_ where the names carry it (TBist, TTist) and empty
// for TBistl; Member names the member (Ban, Teacher) of class MemberClass.
// Each is defined once for all kinds on the shared base (requirements.cpp)
// and raises under its own qualified name.
#define PK_RANGE_REQUIREMENT_MNT(Self, Custom, Member, MemberClass)                                                  \
    static void MNT_##Custom##Del(Self *requirement);                                                                \
    void MNT_##Custom##Member##Add(MemberClass *member);                                                             \
    void MNT_##Custom##Member##Remove(MemberClass *member);                                                          \
    void MNT_##Custom##CourseAdd(TCourse *course);                                                                   \
    void MNT_##Custom##CourseRemove(TCourse *course);                                                                \
    void MNT_##Custom##CourseLtdOffToOn();                                                                           \
    void MNT_##Custom##CourseLtdOnToOff();                                                                           \
    void MNT_##Custom##RGChange(const TRuleGate &rg2);                                                               \
    void MNT_##Custom##DHChange(TDH dh);                                                                             \
    void MNTDoAfter_ElemNew(TElem *elem);                                                                            \
    void MNTDoBefore_ElemDel(TElem *elem);                                                                           \
    void MNTDoBefore_##Member##Del(MemberClass *member);                                                             \
    void MNTDoBefore_CourseDel(TCourse *course);

// Lessons of a lesson kind of the counted courses of chosen classes inside the
// range: the user's requirements ("班级指定时间课时分布要求"), and the inner
// ones the run-time state makes for the good and best periods.
class TBist : public TRangeRequirement<TBist, TBan> {
public:
    struct TSeedInfo {
        QList<TBan *> Bans;
        bool CourseLtd = false;
        QList<TCourse *> Courses;
        QType Q = QType::正;
        TTimapDH TimapDH;
        TRuleGate RG;
        TBistKind BistKind = TBistKind::BistKindCustom;
    };

    // Registers in the task and links every member with a counted course.
    // A member or course listed twice raises "TBist.Create".
    explicit TBist(const TSeedInfo &seed);
    // Leaves the task's list and unlinks itself.
    ~TBist();

    bool IsCustom() const { return FBistKind == TBistKind::BistKindCustom; }

    static TBist *MNT_Custom_New();
    // MNT_Custom_Del, MNT_Custom_BanAdd, MNT_Custom_BanRemove,
    // MNT_Custom_CourseAdd, MNT_Custom_CourseRemove,
    // MNT_Custom_CourseLtdOffToOn, MNT_Custom_CourseLtdOnToOff,
    // MNT_Custom_RGChange, MNT_Custom_DHChange and the hooks
    // MNTDoAfter_ElemNew, MNTDoBefore_ElemDel, MNTDoBefore_BanDel,
    // MNTDoBefore_CourseDel.
    PK_RANGE_REQUIREMENT_MNT(TBist, Custom_, Ban, TBan)
    // The kind can change only while the range is empty.
    bool MNTCheckBefore_Custom_QChange(QType q2, TError2 &err) const;
    void MNT_Custom_QChange(QType q2);

    static QJsonArray WriteItemsCustomToJosnArray();
    static void CreateItemsCustomRFJ(const QJsonArray &array);

    // The inner good- and best-period requirements of every class, built
    // with the run-time state, and freed again when it is torn down.
    static void ConstructInnerGHs();
    static void DestructInnerGHs();

    QList<TBan *> FBans;
    QType FQ = QType::正;
    TBistKind FBistKind = TBistKind::BistKindCustom;

private:
    friend class TRangeRequirement<TBist, TBan>;
    QList<TBan *> &membersList() { return FBans; }
    static QList<TBist *> &MemberList(TBan *ban);
    static CalArray<QList<TBist *>, 2> &MemberCells(TBan *ban);
    static QList<TBist *> &RecordList(Record *record);
    static CalArray<QList<TBist *>, 2> &RecordCells(Record *record);
    static bool RecordGoesWith(const Record *record, const TElem *elem);
    // An inner requirement holds its record's slot of its kind and grade.
    void RecordLinked(Record *record);
    void RecordUnlinking(Record *record);
};

// Lessons of the counted courses of chosen teachers inside the range
// ("教师指定时间课时分布要求").
class TTist : public TRangeRequirement<TTist, TTeacher> {
public:
    struct TSeedInfo {
        QList<TTeacher *> Teachers;
        bool CourseLtd = false;
        QList<TCourse *> Courses;
        TTimapDH TimapDH;
        TRuleGate RG;
        TTistKind TistKind = TTistKind::TistKindCustom;
    };

    explicit TTist(const TSeedInfo &seed);
    ~TTist();

    bool IsCustom() const { return FTistKind == TTistKind::TistKindCustom; }

    static TTist *MNT_Custom_New();
    // MNT_Custom_Del, MNT_Custom_TeacherAdd, MNT_Custom_TeacherRemove,
    // MNT_Custom_CourseAdd, MNT_Custom_CourseRemove,
    // MNT_Custom_CourseLtdOffToOn, MNT_Custom_CourseLtdOnToOff,
    // MNT_Custom_RGChange, MNT_Custom_DHChange and the hooks
    // MNTDoAfter_ElemNew, MNTDoBefore_ElemDel, MNTDoBefore_TeacherDel,
    // MNTDoBefore_CourseDel.
    PK_RANGE_REQUIREMENT_MNT(TTist, Custom_, Teacher, TTeacher)
    void MNTDoAfter_ElemAddTeacher(TElem *elem, TTeacher *teacher);
    void MNTDoBefore_ElemRemoveTeacher(TElem *elem, TTeacher *teacher);

    static QJsonArray WriteItemsCustomToJosnArray();
    static void CreateItemsCustomRFJ(const QJsonArray &array);

    QList<TTeacher *> FTeachers;
    TTistKind FTistKind = TTistKind::TistKindCustom;

private:
    friend class TRangeRequirement<TTist, TTeacher>;
    QList<TTeacher *> &membersList() { return FTeachers; }
    static QList<TTist *> &MemberList(TTeacher *teacher);
    static CalArray<QList<TTist *>, 2> &MemberCells(TTeacher *teacher);
    static QList<TTist *> &RecordList(Record *record);
    static CalArray<QList<TTist *>, 2> &RecordCells(Record *record);
    static bool RecordGoesWith(const Record *record, const TElem *elem);
    void RecordLinked(Record *) {}
    void RecordUnlinking(Record *) {}
};

// Runs of lll consecutive periods of a lesson kind of the counted courses of
// chosen classes inside the range ("班级指定时间节连分布").
class TBistl : public TRangeRequirement<TBistl, TBan> {
public:
    struct TSeedInfo {
        LLLType lll = 1;
        QList<TBan *> Bans;
        bool CourseLtd = false;
        QList<TCourse *> Courses;
        QType Q = QType::正;
        TTimapDH TimapDH;
        TRuleGate RG;
    };

    // A run length outside 1..3 raises "TBistl.Create".
    explicit TBistl(const TSeedInfo &seed);
    ~TBistl();

    static TBistl *MNT_New(LLLType lll);
    // MNT_Del, MNT_BanAdd, MNT_BanRemove, MNT_CourseAdd, MNT_CourseRemove,
    // MNT_CourseLtdOffToOn, MNT_CourseLtdOnToOff, MNT_RGChange,
    // MNT_DHChange and the hooks MNTDoAfter_ElemNew, MNTDoBefore_ElemDel,
    // MNTDoBefore_BanDel, MNTDoBefore_CourseDel.
    PK_RANGE_REQUIREMENT_MNT(TBistl, , Ban, TBan)
    bool MNTCheckBefore_QChange(QType q2, TError2 &err) const;
    void MNT_QChange(QType q2);

    static QJsonArray WriteItemsToJosnArray();
    static void CreateItemsRFJ(const QJsonArray &array);

    LLLType Flll = 1;
    QList<TBan *> FBans;
    QType FQ = QType::正;

private:
    friend class TRangeRequirement<TBistl, TBan>;
    QList<TBan *> &membersList() { return FBans; }
    static QList<TBistl *> &MemberList(TBan *ban);
    static CalArray<QList<TBistl *>, 2> &MemberCells(TBan *ban);
    static QList<TBistl *> &RecordList(Record *record);
    static CalArray<QList<TBistl *>, 2> &RecordCells(Record *record);
    static bool RecordGoesWith(const Record *record, const TElem *elem);
    void RecordLinked(Record *) {}
    void RecordUnlinking(Record *) {}
};

// The keynote of the refused lesson-kind change.
inline const char *const kQChangeNeedsEmptyRange = "改变目标课别前请清除原先所选时间范围!";

} // namespace pk
