#pragma once

#include "core/calen_arrays.h"
#include "core/chain.h"
#include "core/generic_records.h"
#include "core/rule_gate.h"
#include "core/weekly.h"
#include "model/lessons/elean.h"
#include "model/dicts.h"
#include "model/object.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace pk {

struct TError2;
class TCourse;
class TCoursub;
class TBan;
class TTeacher;
class TRes;
class TGrade;
class TXiao;
class TPatt;
class TBanWHour;
class TTeacherTPG;
class TNTKO;

// A teaching-plan element (教学计划项): one course, optionally narrowed to a
// subdivision, taught to one class or jointly to several, by zero or more
// teachers, with its weekly lessons per kind (part of them in blocks of 2 or
// 3 periods) and its room needs. Its lessons live as the lesson pieces of
// its patterns: its own simple patterns per kind and run length, and the
// combinations it takes part in.
class TElem : public TObject {
public:
    struct TSeedInfo {
        TCourse *Course = nullptr;
        TCoursub *Coursub = nullptr;
        QList<TBan *> Bans;
        QList<TTeacher *> Teachers;
        QList<QPair<TRes *, qint16>> ResNeeds;
        TQArray<TWTASInt> 课节数;
        // Per kind the blocks of 2 and of 3 per week.
        TQArray<TMLLLArray<TWTASInt>> 课多节连数;
        TRuleGate RG一天半天不多堂;

        // A snapshot of an element.
        static TSeedInfo Create(const TElem *elem);
        // From the new-task model's class × course entry.
        static TSeedInfo Create(const TNTKO &ntko, int ntkBanIndex, int ntkCourseIndex);
        // Zero lessons and blocks of every kind in every week.
        static TSeedInfo CreateEmpty(TCourse *course, TCoursub *coursub, const QList<TBan *> &bans);
        void ResNeedsAdd(TRes *res, qint16 rpNum);
        int Calc正补课一周次数_CV_W(QType cv, int w) const;
        bool Check正补课一周合计多次_W(int w) const;
        bool Check正补课一周合计多次() const;
        TRuleGate CalcRG一天半天不多堂Default() const;
    };

    // Registers with the partners in the order course, subdivision, each
    // class, each teacher, each room, then the task. A seed that the partners
    // cannot take (no course, a subdivision of another course, no class, a
    // class or teacher twice, a class that already has an element of the
    // course, counts of another cycle, blocks the lessons cannot hold)
    // raises "TElem.Create" before anything is registered. Blocks left unset
    // in the seed are none. Makes no lesson.
    explicit TElem(const TSeedInfo &seed);
    // The patterns are freed before the element (by the maintenance
    // operations, or by the task first).
    ~TElem() override;

    // --- the task's elements
    static void CreateItemsFromJosn(const QJsonObject &joInst);
    static QJsonArray WriteItemsToJosnArray();
    QJsonObject SaveToJosn() const;
    // One element per class × course entry of the model that has lessons.
    static void CreateItemsNTK(const TNTKO &ntko);
    // After the stored patterns are read: every element gets the simple
    // lessons its counts ask for beyond what its patterns hold, and loses
    // simple lessons beyond them (noted: stored lessons are lost).
    static void ReconcileItems(QStringList &notes);

    // --- texts (joins use ",")
    QString Title() const;
    QString ToString_CourseBans(bool wordWrap) const;
    QString ToString_CourseTeachers(bool wordWrap) const;
    TMainSub<QString> GetMainSub_科师() const;
    QString ToString_Course城关(bool wordWrap) const;
    QString CalcStringOfBanNames() const;
    QString CalcStringOfTeacherNames() const;
    QString CalcSSOfOtherBans(const TBan *ban) const;
    QString CalcStringOfResNeeds() const { return ResNeedsToString(); }
    QString CalcUOSOfResNeeds() const;
    QString CalcStringOf一周节数(QType q) const { return WArrayIntegersToFNS(F课节数[q]); }
    QString CalcStringOf多节连数(QType q, int mlll) const { return WArrayIntegersToFNS(FNol[q][mlll]); }
    // The subdivision's name, or the course name and "-?" without one.
    QString GetCoursubTitle() const;
    static QString WArrayIntegersToFNS(const TWTASInt &counts) { return counts.ToFNS(); }
    // Room needs as stored: "room~count" items joined by ",".
    QString ResNeedsToString() const;
    static QString ResNeedsToString(const QList<QPair<TRes *, qint16>> &needs);
    // Raises ConvertError for an item without "~" or a count that is no
    // integer, "TRes.GetItem" for a room the task lacks.
    static QList<QPair<TRes *, qint16>> StringToResNeeds(const QString &str);

    // --- queries
    // The campus of the classes, nullptr for none; "TElem.GetXiao" for
    // classes on several campuses.
    TXiao *GetXiao() const;
    int GetIndex() const;
    QList<TBan *> GetGradeBans(TGrade *grade) const;
    QList<TBan *> GetXiaoBans(TXiao *xiao) const;
    bool CheckInArray(const QList<TElem *> &ary) const { return ary.contains(const_cast<TElem *>(this)); }
    int Calc课节数Total() const;
    int CalcMaxLLL正() const;
    const TQArray<TLLLArray<TWTASInt>> &NOL() const { return FNol; }
    // The week-hour at week w and offset h.
    TElean *Elean(int w, int h) const;
    // The element takes part in a combination.
    bool CheckHasXPatts() const;

    // --- lesson counts and pieces
    TPatt *GetPattSimpleWell(QType q, int lll);
    TPatt *GetPattSimpleSided(QType q, int lll, int w);
    void IncMatWell(QType q, int lll);
    void DecMatWell(QType q, int lll);
    void IncMatSide(QType q, int lll, int w);
    void decMatSide(QType q, int lll, int w);
    // Applies a per-week change of the runs of length lll to the simple
    // patterns: decreases first, every-week lessons for what both weeks
    // share.
    void ChangeMat(QType q, int lll, const TWTASInt &changeNum);
    int GetMatSidedW(QType q, int lll) const;
    int GetMatWellCount(QType q, int lll) const;
    int GetMatSidedCount(QType q, int lll, int &w) const;
    int GetMatCountW(QType q, int lll, int w) const;
    TWTASInt GetMatCountWTAS(QType q, int lll) const;

    bool MNTCheckBefore_一周课数Change(QType q, const TWTASInt &changeNUM, TError2 &err) const;
    void MNT_一周课数Change(QType q, const TWTASInt &changeNUM);
    bool MNTCheckBefore_非常节连数Change(QType q, int mlll, const TWTASInt &changeNUM, TError2 &err) const;
    void MNT_非常节连数Change(QType q, int mlll, const TWTASInt &changeNUM);
    using TOutcomes = TQArray<std::vector<TF2<bool, QString>>>;
    bool MNT_TryCopyFeatToAnother_一周节数连课次数(TElem *another, bool do一周节数, const TMLLLArray<bool> &do多节连课次数,
                                                 TOutcomes &a一周节数成败, TMLLLArray<TOutcomes> &a多节连课次数成败);

    // --- maintenance
    // A teacher already on the element raises "TElem.MNT_教师Add".
    void MNT_教师Add(TTeacher *teacher);
    void MNT_教师Remove(TTeacher *teacher);
    // A room already needed raises "TElem.MNT_场地Add".
    void MNT_场地Add(TRes *res, qint16 rpNum);
    void MNT_场地RPNumChange(TRes *res, qint16 rpNum2);
    void MNT_场地Remove(TRes *res);
    // The element gets a subdivision (it has none), or leaves its own.
    void MNT_CoursubSetup(TCoursub *coursub);
    void MNT_CoursubClear();
    bool MNT_CheckLikeAnother(const TElem *another, TError2 &err) const;
    bool MNT_TryCopyFeatToAnother_Teachers(TElem *another, QString &errTextIfSomeFailed);
    bool MNT_TryCopyFeatToAnother_ResNeeds(TElem *another, QString &errTextIfSomeFailed);
    bool MNT_TryCopyFeatToAnother_一天半天不多堂(TElem *another, QString &errTextIfSomeFailed);

    static TElem *MNT_单班课New(TBan *ban, TCourse *course, TCoursub *coursub);
    static bool MNTCheckBefore_Del(const TElem *elem, TError2 &err);
    static void MNT_Del(TElem *elem);
    static bool MNT_CheckItemsLike(const QList<TElem *> &items, TError2 &err);
    static bool MNTCheckBefore_合班课New(const QList<TElem *> &单班ElemsBefore, TError2 &err);
    static TElem *MNT_合班课New(const QList<TElem *> &单班ElemsBefore);
    static bool MNTCheckBefore_合班课Del(const TElem *合班Elem, TError2 &err);
    static QList<TElem *> MNT_合班课Del(TElem *合班Elem);

    // A class of the element changes grade or campus.
    void MNTDoAfter_BanGradeSetup(TBan *ban);
    void MNTDoBefore_BanGradeClear(TBan *ban);
    void MNTDoAfter_BanXiaoSetup(TBan *ban);
    void MNTDoBefore_BanXiaoClear(TBan *ban);

    // Run-time set-up: the scheduling weight.
    void 战阵开场();
    void 战阵收场();

    bool F节连管制 = false;
    TQArray<TChain<TPatt>> FPatts;
    TQArray<TChain<TPatt>> FXPatts;
    TQArray<TLLLArray<TPatt *>> FPattSimpleWell{};
    TQArray<TLLLArray<TW01Array<TPatt *>>> FPattSimpleSided{};
    TQArray<TLLLArray<TWTASInt>> FNol{};
    TQArray<TWTASInt> F课节数{};
    float F课值 = 0;
    TCourse *FCourse = nullptr;
    TCoursub *FCoursub = nullptr;
    QList<TBan *> FBans;
    QList<TXiao *> FXiaos;
    QList<TGrade *> FGrades;
    QList<TTeacher *> FTeachers;
    TOrderedDict<TRes, qint16> FResNeeds;
    QHash<TTeacher *, TTeacherTPG *> FTPGs; // run-time only
    TRuleGate FRG一天半天不多堂;
    bool FRG课值周期影响均衡Enabled = false;
    float FWeight = 0;

    // Makes the simple lessons the counts ask for: the step after building
    // an element from a seed with counts (merging, splitting).
    void ApplyCountsAsLessons();

private:
    // The patterns of the element, kind by kind, in list order.
    QList<TPatt *> PattsInOrder() const;
    void FreeLessonsAndPatterns();

    // One week-hour per week and period index; the class week-period cells
    // they name are kept in one block.
    std::vector<TElean> FWAHArray_Elean;
    std::vector<TBanWHour *> FBeanBlock;
    int FHours = 0;
};

} // namespace pk
