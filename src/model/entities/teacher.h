#pragma once

#include "core/chain.h"
#include "core/calen_arrays.h"
#include "core/enums.h"
#include "core/generic_records.h"
#include "core/rule_gate.h"
#include "core/weekly.h"
#include "model/dicts.h"
#include "model/object.h"
#include "model/tables/preset_table.h"

#include <QJsonArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace pk {

struct TError2;
struct TLSTZReportTeacher;
class TTeacherTPG;
class TGrade;
class TXiao;
class TCourse;
class TCoursub;
class TBan;
class TElem;
class TRes;
class TTist;
class TTmx;
class TPatt;
class TParket;
class TParketTeacherHour;
class TTeacherX;
class TTeacherGroup;
class TTeacherDHour;
class TTeacherWDHour;
class TTeacherHour;
class TTeacherWHour;
class TRG预排表;
class TRG日节警戒表;
class TJosnItem;
class TNTKO;

// A teacher's tally of the elements taught in one grade, campus, course or
// course subdivision: the elements and, per lesson kind, the sum of their
// totals over the cycle.
template <typename Key>
class TElemTally {
public:
    explicit TElemTally(Key *key) : FKey(key) {}
    TElemTally(const TElemTally &) = delete;
    TElemTally &operator=(const TElemTally &) = delete;

    void AddElem(TElem *elem);
    // Subtracts the element's totals, then drops its first entry.
    void RemoveElem(TElem *elem);
    void MNTDoOn_Elem一周课数Change(TElem *elem, QType q, const TWTASInt &changeNUM);

    Key *FKey;
    QList<TElem *> FElems;
    // A plain counter, so it never wraps however many lessons a cycle has.
    TQArray<int> F课节数{};
};

// A teacher (教师) of the current task: the teacher's rule settings, own
// pre-set and not-scheduled tables, and what the rest of the model keeps up
// to date: the elements taught with their tallies per grade, campus, course
// and subdivision, the groups, the classes it is head teacher of, the
// exclusion groups and the timetable cells.
class TTeacher : public TObject {
public:
    // The record a teacher is made from.
    struct TSeedInfo {
        QString Name;
        QString KJMSpecified;
        DGType Importance;
        TRuleGate RG有课口数多少;
        TRuleGate RG有课日数多少;
        TRuleGate RG有课日课数尽量均衡;
        TRuleGate RG有课日聚散;
        TRuleGate RG单日课数上限;
        TRuleGate RG单口课数上限_上;
        TRuleGate RG单口课数上限_下;
        TRuleGate RG单趟课数上限_上;
        TRuleGate RG单趟课数上限_下;
        TRuleGate RG同嫌课量上限;
        TRuleGate RG一天不多口;
        TRuleGate RG一天不多强备课组;
        TRuleGate RG一天半天不多校;
        T午晚间Array<TRuleGate> RG饭从容;
        TRuleGate RG区间不多趟;
        TRuleGate RG一天之内课时跨度上限;
        TRuleGate RG周末周首不都有课;
        TRuleGate RG主科所教各班连上;

        // Importance middle, empty quick code, every setting G.
        static TSeedInfo CreateDefault(const QString &name);
        // Reads one object of "Teachers"; a name that fails the check or is
        // taken, a bad importance or setting text refuses the item.
        static TSeedInfo CreateFromJosn(const TJosnItem &item);
    };

    // Registers under the name in the teacher and teacher-or-group names;
    // a name taken raises "TTeacher.Create" before anything is made.
    explicit TTeacher(const TSeedInfo &seed);
    // From the default seed of that name; without the groups MNT_New joins.
    explicit TTeacher(const QString &name) : TTeacher(TSeedInfo::CreateDefault(name)) {}
    ~TTeacher() override;

    // --- class-level operations on the current task
    // Raises "TTeacher.GetItem" for a name that no teacher has.
    static TTeacher *GetItem(const QString &vName);
    static bool TryGetItem(const QString &vName, TTeacher *&aTeacher);
    static void CreateItemsFromJosn(const QJsonObject &joInst);
    // The own tables, once the classes they name exist.
    static void LoadsFromJosn_个设预排个设不排(const QJsonObject &joInst);
    static QJsonArray WriteItemsToJosnArray();
    // From the new-task model: its teachers in order with their settings;
    // then the own not-scheduled tables its teacher sheet names.
    static void CreateItemsNTK(const TNTKO &ntko);
    static void Loads个设不排表NTK(const TNTKO &ntko);
    // The teacher's period cells in the task's dictionaries; nullptr: the
    // cells of lessons without a teacher.
    static void ConstructTellEleans(TTeacher *teacher);
    static void DestructTellEleans(TTeacher *teacher);

    static bool UISCheck_Name(const QString &rewritedUIS, QString &strErr);
    static bool MNTCheckBefore_New(const QString &rewritedUIS, TError2 &err);
    static bool MNTCheckBefore_Del(TTeacher *teacher, TError2 &err);
    static TTeacher *MNT_New(const QString &name);
    // Unlinks the teacher from every group, exclusion group, requirement and
    // pre-set table, then frees it.
    static void MNT_Del(TTeacher *teacher);

    static QList<TTeacher *> ToItemArray(const QStringList &names);
    static QList<TTeacher *> ToItemArray(const QString &ss, QChar separator);
    static QStringList ToNameArray(const QList<TTeacher *> &items);
    static QString ToNameSS(const QList<TTeacher *> &items, QChar separator);
    static bool CheckTwoArraySame(const QList<TTeacher *> &ary1, const QList<TTeacher *> &ary2);

    // --- one teacher
    const QString &Name() const { return FName; }
    int Index() const;
    QString KJM() const;
    bool KJMAuto() const { return FKJMSpecified.isEmpty(); }
    const QList<TTeacherHour *> &HArray_Tell() const;
    const QList<QList<TTeacherWHour *>> &WAHArray_Tean() const;

    // Element bookkeeping, called by the element only.
    void AddElem(TElem *elem);
    void RemoveElem(TElem *elem);
    void MNTDoOn_Elem一周课数Change(TElem *elem, QType q, const TWTASInt &changeNUM);
    void MNTDoAfter_ElemCoursubSetup(TElem *elem);
    void MNTDoBefore_ElemCoursubClear(TElem *elem);
    // Called by a class around a change of its grade or campus.
    void MNTDoBefore_BanGradeClear(TBan *ban);
    void MNTDoAfter_BanGradeSetup(TBan *ban);
    void MNTDoBefore_BanXiaoClear(TBan *ban);
    void MNTDoAfter_BanXiaoSetup(TBan *ban);
    // Called by a course when a subdivision becomes or stops being a main
    // subject.
    void MNTDoAfter_CoursubLPEOn(TCoursub *coursub);
    void MNTDoBefore_CoursubLPEOff(TCoursub *coursub);
    // Head-teacher links, called by a class.
    void AddZhurenBan(TBan *ban);
    void RemoveZhurenBan(TBan *ban);

    bool MNTCheckBefore_Rename(const QString &name2, TError2 &err) const;
    void MNT_ReName(const QString &name2);
    void MNT_ReKJMSpecified(const QString &valueAfter);
    void MNT_ImportanceChange(const DGType &value);
    void MNT_个设不排DHSet(int d, int h, EType value);
    void MNT_MoveForward();
    void MNT_MoveBackward();

    bool CheckCourse(TCourse *course) const { return FCourses_About.contains(course); }
    bool CheckInArray(const QList<TTeacher *> &ary) const;
    bool CheckIn(const QList<TTeacher *> &itemArray) const { return CheckInArray(itemArray); }
    bool CheckIs主科教师() const { return !FCoursubsLPE.isEmpty(); }
    bool CheckRes(TRes *res) const;
    bool CheckBan(TBan *ban) const;
    QList<TCourse *> GetAboutCoursesIn(const QList<TCourse *> &courses) const;
    bool CheckAnyAboutInCourses(const QList<TCourse *> &courses) const;
    // Appends each class, then each needed room, of every element, once.
    void GetKithObjs(QList<TObject *> &items) const;
    QList<TParket *> GetWaitingParkets() const;
    // The class sets of the elements, each distinct set once.
    QList<QList<TBan *>> Get任课班级Objs() const;

    // Run-time set-up and tear-down (built with the run-time state).
    void 战阵开场();
    void 战阵收场();
    // The automatic daily cap, written into RG单日课数上限 (which stays
    // automatic, so the next set-up computes it again).
    void 战阵开场_RG单日课数上限ZidongGet();
    // The effective not-scheduled level and pre-set value: the teacher's own
    // merged with its groups'.
    EType Calc不排组个叠加(int d, int h) const;
    void Calc预排组个叠加(int w, int d, int h, TRG预排表::TWDHValue &value) const;
    // The longest regular run of the teacher's elements; 0 without elements.
    quint8 CalcMaxLLLOfMyElems正() const;
    // The strict limit of consecutive lessons in the morning (A) or afternoon
    // (P): the daily cap (unless left out), the half-day cap and the run cap
    // when strict, and the calendar's longest run of that stage. 99: none.
    qint8 Calc真正连续节数限制OfAP(SType AP, bool 不计单日上限) const;

    bool LSTZ_CheckAdjusted(TTeacher *teacherPERM, TLSTZReportTeacher &aLSTZReportTeacher) const;

    class TGradeAbout : public TElemTally<TGrade> {
    public:
        explicit TGradeAbout(TGrade *grade) : TElemTally(grade) {}
        TGrade *Grade() const { return FKey; }
    };
    class TXiaoAbout : public TElemTally<TXiao> {
    public:
        explicit TXiaoAbout(TXiao *xiao) : TElemTally(xiao) {}
        TXiao *Xiao() const { return FKey; }
    };
    // Also the teacher's time-range requirements that count the course,
    // overall and per working day-period.
    class TCourseAbout : public TElemTally<TCourse> {
    public:
        explicit TCourseAbout(TCourse *course);
        ~TCourseAbout();
        TCourse *Course() const { return FKey; }
        void InitTists();
        void ClearTists();

        QList<TTist *> FTists;
        // [d][h]; only the lists of working day-periods are used.
        CalArray<QList<TTist *>, 2> FDAHArray_Tists;
    };
    class TCoursubAbout : public TElemTally<TCoursub> {
    public:
        explicit TCoursubAbout(TCoursub *coursub) : TElemTally(coursub) {}
        TCoursub *Coursub() const { return FKey; }
    };

    std::unique_ptr<TTeacherX> FTeacherX;
    QString FName;
    QString FKJMSpecified;
    DGType FImportance;
    TRuleGate FRG有课口数多少;
    TRuleGate FRG有课日数多少;
    TRuleGate FRG有课日课数尽量均衡;
    TRuleGate FRG有课日聚散;
    TRuleGate FRG单日课数上限;
    TKArray<TRuleGate> FRG单口课数上限;
    TKArray<TRuleGate> FRG单趟课数上限;
    TRuleGate FRG区间不多趟;
    TKArray<TRuleGate> FRG单口趟数少;
    TRuleGate FRG同嫌课量上限;
    TRuleGate FRG一天不多口;
    TRuleGate FRG一天不多强备课组;
    TRuleGate FRG一天半天不多校;
    T午晚间Array<TRuleGate> FRG饭从容;
    TRuleGate FRG一天之内课时跨度上限;
    TRuleGate FRG周末周首不都有课;
    std::unique_ptr<TRG预排表> FRG个设预排表;
    std::unique_ptr<TRG预排表> FRG预排表; // run-time only
    std::unique_ptr<TRG日节警戒表> FRG个设不排表;
    std::unique_ptr<TRG日节警戒表> FRG不排表; // run-time only
    TRuleGate FRG主科所教各班连上;
    quint8 F理想趟数 = 0;
    quint8 F理想有课口数 = 0;
    quint8 F理想有课日数当作 = 0;
    QList<TBan *> FZhurenBans;
    QList<TElem *> FElems;
    TQArray<TChain<TPatt>> FPatts;
    TOwnedDict<TGrade, TGradeAbout> FGrades_About;
    TOwnedDict<TXiao, TXiaoAbout> FXiaos_About;
    TOwnedDict<TCourse, TCourseAbout> FCourses_About;
    TOwnedDict<TCoursub, TCoursubAbout> FCoursubs_About;
    QList<TCoursub *> FCoursubsLPE;
    QList<TTeacherGroup *> FTeacherGroups;
    // Lessons over the cycle, per kind and in total; plain counters.
    TQTAS<int> F课节数;
    int F课节数当作 = 0;
    CalArray<TTeacherWDHour *, 3> FArrayWDHours;
    CalArray<TTeacherDHour *, 2> FArrayDHours;
    QList<TTist *> FTists;
    CalArray<QList<TTist *>, 2> FDAHArray_Tists;
    QList<TTmx *> FTmxs;
    QList<TTeacherTPG *> FTPGs; // run-time only
    TChain<TParket> FParkets;
    QList<TParketTeacherHour *> FTellets2;

    // The teacher joins or leaves a group; leaving also takes it out of the
    // group's exception tables, which keep members only.
    void JoinGroup(TTeacherGroup *group);
    void LeaveGroup(TTeacherGroup *group);

private:
    // The tallies of a grade or campus (a place): made with their links (the
    // place's teachers, a grade's teacher group), and dropped with them once
    // they hold no element.
    template <typename Place, typename Tally>
    Tally *placeTally(TOwnedDict<Place, Tally> &tallies, Place *place);
    template <typename Place, typename Tally>
    void placeTallyRemove(TOwnedDict<Place, Tally> &tallies, Place *place, TElem *elem);
    template <typename Place, typename Tally>
    void placeSetup(TOwnedDict<Place, Tally> &tallies, Place *place, TBan *ban);
    template <typename Place, typename Tally>
    void placeClear(TOwnedDict<Place, Tally> &tallies, Place *place, TBan *ban);
    void coursubTallyAdd(TElem *elem);
    void coursubTallyRemove(TElem *elem);
    void countElem(TElem *elem, int sign);
    // The progress groups of one main-subject subdivision.
    void BuildTPGs(TCoursub *coursub);
};

} // namespace pk
