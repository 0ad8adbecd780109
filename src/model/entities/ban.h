#pragma once

#include "core/chain.h"
#include "core/calen_arrays.h"
#include "core/enums.h"
#include "core/rule_gate.h"
#include "core/weekly.h"
#include "model/dicts.h"
#include "model/object.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace pk {

struct TError2;
struct TLSTZReportBan;
class TGrade;
class TXiao;
class TTeacher;
class TBanGroup;
class TBanX;
class TCourse;
class TElem;
class TRes;
class TCmx;
class TBist;
class TBistl;
class TPatt;
class TParket;
class TParketBanHour;
class TBanDHour;
class TBanWDHour;
class TBanHour;
class TBanWHour;
class TRG预排表;
class TRG日节警戒表;
class TRG日节警戒表Ext;
class TJosnItem;
class TNTKO;

// A class of students (班级): the unit whose weekly timetable is built. At
// most one grade, campus and head teacher; groups; a record per course of its
// plan with that course's combinations; own pre-set, not-scheduled and
// no-consecutive tables; its timetable cells.
class TBan : public TObject {
public:
    struct TSeedInfo {
        QString name;
        QString KJMSpecified;
        DGType Importance;
        TGrade *Grade = nullptr;
        TXiao *Xiao = nullptr;
        TTeacher *Zhuren = nullptr;

        static TSeedInfo CreateDefault(const QString &name);
        // Reads one object of "Bans"; a bad or taken name, an unknown grade
        // or campus refuses the item. An unknown head teacher is dropped.
        static TSeedInfo CreateFromJosn(const TJosnItem &item);
    };

    // The class's record of one course of its plan.
    class TCourseAbout {
    public:
        explicit TCourseAbout(TElem *elem);
        ~TCourseAbout();
        TCourseAbout(const TCourseAbout &) = delete;
        TCourseAbout &operator=(const TCourseAbout &) = delete;

        void InitBists();
        void InitBistls();
        void ClearBists();
        void ClearBistls();
        // The other course and the setting's user text of each combination.
        QString CalcUOSofCmxs() const;
        QString CalcUOSofCmxRG(TCourse *otherCourse) const;

        TElem *Elem;
        QList<TBist *> Bists;
        CalArray<QList<TBist *>, 2> DAHArray_Bists;
        QList<TBistl *> Bistls;
        CalArray<QList<TBistl *>, 2> DAHArray_Bistls;
        // Per kind 正/补 and grade the one inner good-period requirement
        // of this class and course, while the run-time state is built.
        TCVArray<TBist *> CVArray_GH12Array_Bist{};
        QList<TCmx *> Cmx1s;
        QList<TCmx *> Cmx23s;
        TOrderedDict<TCourse, TCmx *> mxCourses;
    };

    // Registers under the name in the class and class-or-group names; a name
    // taken raises "TBan.Create" before anything is made.
    explicit TBan(const TSeedInfo &seed);
    // From the default seed of that name; without the groups MNT_New joins.
    explicit TBan(const QString &name) : TBan(TSeedInfo::CreateDefault(name)) {}
    ~TBan() override;

    // --- class-level operations on the current task
    // Raises "TBan.GetItem" for a name that no class has.
    static TBan *GetItem(const QString &vName);
    static bool FindItem(const QString &vName, TBan *&aItem);
    static void CreateItemsFromJosn(const QJsonObject &joInst);
    static void LoadsFromJosn_个设预排个设不排(const QJsonObject &joInst);
    static QJsonArray WriteItemsToJosnArray();
    // From the new-task model: its classes in order with grade, campus and
    // head teacher; then the own not-scheduled tables its class sheet names.
    // A new task has no pre-set lessons: that sheet is checked, not kept.
    static void CreateItemsNTK(const TNTKO &ntko);
    static void Loads个设不排表NTK(const TNTKO &ntko);
    static void ConstructBellEleans(TBan *ban);
    static void DestructBellEleans(TBan *ban);

    static bool UISCheck_Name(const QString &rewritedUIS, QString &strERR);
    static bool MNTCheckBefore_New(const QString &rewritedUIS, TError2 &err);
    static bool MNTCheckBefore_Del(TBan *ban, TError2 &err);
    static TBan *MNT_New(const QString &name);
    static void MNT_Del(TBan *ban);

    static bool ArrayContains(const QList<TBan *> &ary, TBan *ban) { return ary.contains(ban); }
    static bool CheckTwoArraySame(const QList<TBan *> &ary1, const QList<TBan *> &ary2);
    static bool CheckTwoArray有重叠(const QList<TBan *> &ary1, const QList<TBan *> &ary2);
    static QStringList ToNameArray(const QList<TBan *> &items);
    static QString ToNameSS(const QList<TBan *> &items, QChar separator);
    static QList<TBan *> ToItemArray(const QStringList &names);
    static QList<TBan *> ToItemArray(const QString &ss, QChar separator);

    // --- one class
    const QString &Name() const { return FName; }
    int Index() const;
    QString KJM() const;
    bool KJMAuto() const { return FKJMSpecified.isEmpty(); }
    const QList<TBanHour *> &HArray_Bell() const;
    const QList<QList<TBanWHour *>> &WAHArray_Bean() const;

    bool CheckIn(const QList<TBan *> &itemArray) const { return itemArray.contains(const_cast<TBan *>(this)); }
    bool CheckInArray(const QList<TBan *> &ary) const { return CheckIn(ary); }
    bool CheckCourse(TCourse *course) const { return FCourses_About.contains(course); }
    bool CheckAnyAboutInCourses(const QList<TCourse *> &courses) const;
    bool CheckRes(TRes *res) const;
    bool CheckTeacher(TTeacher *teacher) const;
    bool QArray_Checked(QType q) const;
    QList<TCourse *> GetAboutCoursesIn(const QList<TCourse *> &courses) const;
    // The distinct teachers of the elements, in the order met.
    QList<TTeacher *> GetTeachers() const;
    // Appends each teacher, then each needed room, of every record's element,
    // once.
    void GetKithObjs(QList<TObject *> &items) const;
    QList<QList<TTeacher *>> Get任课教师Objs() const;
    QList<TParket *> GetWaitingParkets() const;

    bool MNTCheckBefore_Rename(const QString &name2, TError2 &err) const;
    void MNT_ReName(const QString &name2);
    void MNT_ReKJMSpecified(const QString &valueAfter);
    void MNT_ImportanceChange(const DGType &value);
    void MNT_MoveForward();
    void MNT_MoveBackward();
    void MNT_个设不排DHSet(int d, int h, EType value);
    // Moves the class to another grade (or none), with its teachers',
    // elements' and groups' bookkeeping.
    void MNT_年级Change(TGrade *valueAfter);
    void MNT_校区Change(TXiao *valueAfter);
    void MNT_ZhurenChange(TTeacher *valueAfter);
    // A combination of the two courses of this class: way 1 bars course B
    // from the period just before course A, ways 2 and 3 bar the same
    // half-day or day. Both courses must be in the class's plan.
    void MNT_CourseCmxAdd(TCourse *courseA, TCourse *courseB, TCmx *&aCmx, EType yr, int way);
    void MNT_CourseCmxRemove(TCourse *courseA, TCourse *courseB);
    bool MNT_TryCopyCourseFeatToAnother_互斥科目(TBan *anotherBan, TCourse *course,
                                                QString &errTextIfSomeFailed);

    // Element hooks, called by the element only.
    void AddElem(TElem *elem);
    void RemoveElem(TElem *elem);
    void MNTDoAfter_ElemCoursubSetup(TElem *elem);
    void MNTDoBefore_ElemCoursubClear(TElem *elem);
    void MNTDoOn_Elem一周课数Change(TElem *elem, QType q, const TWTASInt &changeNUM);

    // Run-time set-up and tear-down (built with the run-time state).
    void 战阵开场();
    void 战阵收场();
    // The run-time loads per subject kind and weighted by importance, and the
    // effective tables of times without runs of lll lessons.
    void 临阵On_课性课负累计Get();
    void 临阵Off_课性课负累计Clear();
    void 临阵Onn_RG指定时间不排节连Get(int lll);
    void 临阵Off_RG指定时间不排节连Clear(int lll);
    // For the good-period broker, over the good (gh12 1) or best (2) working
    // day-periods of lesson kind q: the week-day-periods whose effective
    // pre-set value has the course, and the day-periods whose effective
    // not-scheduled level is Y or R. Both read the effective tables, which
    // exist only while the run-time state is built ("TBan.Calc预置节数",
    // "TBan.Calc一周不排节数" otherwise).
    int Calc预置节数(QType q, int gh12, TCourse *course) const;
    int Calc一周不排节数(QType q, int gh12) const;

    bool LSTZ_CheckAdjusted(TBan *banPERM, TLSTZReportBan &aLSTZReportBan) const;

    // The class joins or leaves a group; leaving also takes it out of the
    // group's exception tables, which keep members only.
    void JoinGroup(TBanGroup *group);
    void LeaveGroup(TBanGroup *group);

    std::unique_ptr<TBanX> FBanX;
    QString FName;
    QString FKJMSpecified;
    DGType FImportance;
    TGrade *FGrade = nullptr;
    TXiao *FXiao = nullptr;
    TTeacher *FZhuren = nullptr;
    QList<TBanGroup *> FBanGroups;
    std::unique_ptr<TRG预排表> FRG个设预排表;
    std::unique_ptr<TRG预排表> FRG预排表; // run-time only
    std::unique_ptr<TRG日节警戒表> FRG个设不排表;
    std::unique_ptr<TRG日节警戒表> FRG不排表; // run-time only
    TLLLArray<std::unique_ptr<TRG日节警戒表Ext>> FRG指定时间不排节连个设;
    TLLLArray<std::unique_ptr<TRG日节警戒表Ext>> FRG指定时间不排节连; // run-time only
    QList<TElem *> FElems;
    TOwnedDict<TCourse, TCourseAbout> FCourses_About;
    TQArray<TChain<TPatt>> FPatts;
    TKexArray<float> FKexArray_QQPEnabled{};
    float F课负QQPEnabled = 0;
    CalArray<TBanDHour *, 2> FArrayDHours;
    CalArray<TBanWDHour *, 3> FArrayWDHours;
    QList<TBist *> FBists;
    CalArray<QList<TBist *>, 2> FDAHArray_Bists;
    QList<TBistl *> FBistls;
    CalArray<QList<TBistl *>, 2> FDAHArray_Bistls;
    QList<TCmx *> FCmx1s;
    QList<TCmx *> FCmx2s;
    QList<TCmx *> FCmx3s;
    QList<TCmx *> FCmx23s;
    TQArray<TWTASInt> F课节数{};
    QList<TParketBanHour *> FBellets2;
    TChain<TParket> FParkets;

private:
    // The class leaves or joins its grade or campus (the place), with the
    // bookkeeping of the place's group, its teachers and its elements.
    void leavePlace(TBanGroup *group, QList<TBan *> &placeBans, void (TTeacher::*teacherHook)(TBan *),
                    void (TElem::*elemHook)(TBan *));
    void joinPlace(TBanGroup *group, QList<TBan *> &placeBans, void (TElem::*elemHook)(TBan *),
                   void (TTeacher::*teacherHook)(TBan *));
};

} // namespace pk
