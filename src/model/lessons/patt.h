#pragma once

// Patterns: the unit the scheduler places. A pattern is a fixed set of
// element week-hours that one lesson piece occupies together; it files them
// under every class, teacher, room, course and subdivision they touch,
// registers itself with each of those, owns its lesson pieces and keeps the
// per-class and per-teacher records the boards draw from.

#include "core/chain.h"
#include "core/enums.h"
#include "core/weekly.h"
#include "model/lessons/elean.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

namespace pk {

class TElem;
class TBan;
class TTeacher;
class TRes;
class TCourse;
class TCoursub;
class TBanHour;
class TBanWHour;
class TTeacherHour;
class TTeacherWHour;
class TTeacherDHour;
class TDHour;
class TPigure;
class TParket;
class TPITO;
class TPatt;
struct TError2;

// Kind of a pattern: one element's run in one week of a two-week cycle, in
// every week, or anything else (a combination).
enum class TPTK : quint8 { sspt = 0, swpt = 1, xpt = 2 };

// The week-hours a pattern files under one key (a class, teacher, room,
// course or subdivision; nullptr for the teacher and room keys of elements
// without one), with the pattern's place in the key's pattern list of its
// kind (unused for the nullptr key).
template <typename K>
struct TPattFiling {
    explicit TPattFiling(K *key) : Key(key) {}
    K *Key;
    std::vector<TElean *> Eleans;
    TChainLink<TPatt> Link;
};

// A pattern's filings by key, in the order the keys came. A pattern touches
// a few keys of each kind, so lookups walk the list.
template <typename K>
class TPattFilings {
public:
    TPattFiling<K> *Find(const K *key) const
    {
        for (const auto &f : m_items)
            if (f->Key == key)
                return f.get();
        return nullptr;
    }
    TPattFiling<K> *Obtain(K *key, bool &created)
    {
        created = false;
        if (TPattFiling<K> *f = Find(key))
            return f;
        created = true;
        m_items.push_back(std::make_unique<TPattFiling<K>>(key));
        return m_items.back().get();
    }
    void Drop(const K *key)
    {
        for (auto it = m_items.begin(); it != m_items.end(); ++it)
            if ((*it)->Key == key) {
                m_items.erase(it);
                return;
            }
    }
    QList<K *> Keys() const
    {
        QList<K *> r;
        for (const auto &f : m_items)
            r.append(f->Key);
        return r;
    }
    const std::vector<std::unique_ptr<TPattFiling<K>>> &Items() const { return m_items; }
    int size() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.empty(); }

private:
    std::vector<std::unique_ptr<TPattFiling<K>>> m_items;
};

class TPatt {
public:
    // One element's part of the pattern.
    class TElemAbout {
    public:
        TElemAbout(TPatt *patt, TElem *elem);
        TElemAbout(const TElemAbout &) = delete;
        TElemAbout &operator=(const TElemAbout &) = delete;

        TElem *Elem;
        std::vector<TElean *> Eleans;
        std::array<std::vector<TElean *>, 2> W01Sides_Eleans;
        // [offset * weeks + week]: the element's week-hour there, or nullptr.
        std::vector<TElean *> HoururArray_WArray_Elean;
        // Entry 0: runs of consecutive offsets per week; entry L: runs of
        // exactly L offsets.
        std::vector<TWTASInt> Nol;
        // The pattern in the element's lists of its kind.
        TChainLink<TPatt> PattsLink;
        TChainLink<TPatt> XPattsLink;

        TElean *At(int offset, int w) const;
        // Files one week-hour and updates the run counts.
        void PriACCUM(TElean *elean);
        // Whether the element occupies the offset, and in which weeks: 0 every
        // week, 1 only week 0, 2 only week 1.
        bool CheckHourer(int offset, int &weekCode) const;
        // The element's items of a combination's definition text.
        QStringList CalcJosnDefArray_XPT(int elemIndex) const;
        // A run of 4 or more offsets.
        bool Check节连非法() const;

    private:
        int FWeeks;
        int FRows;
    };

    // One class-offset cell of the pattern.
    class TBellAbout {
    public:
        explicit TBellAbout(TBanHour *bell) : Bell(bell) {}
        TBanHour *Bell;
        std::vector<TElean *> Eleans;
        std::array<TElean *, 2> WArray_Elean{};

        bool CalcEWA() const;
        QStringList GetPicText() const;
        QList<QList<TCourse *>> CalcPicCourses() const;
        QList<TCourse *> CalcPicCourses_W(int w) const;
    };

    class TTeanAbout;
    // One teacher-offset cell (the no-teacher cell for elements without one).
    class TTellAbout {
    public:
        explicit TTellAbout(TTeacherHour *tell) : Tell(tell) {}
        TTeacherHour *Tell;
        std::vector<TElean *> Eleans;
        std::array<TTeanAbout *, 2> WArray_TeanAbout{};

        bool CalcEWA() const;
        QList<QList<TCourse *>> CalcPicCourses() const;
    };

    // One teacher-week-offset cell; it keeps its slot in its teacher-offset
    // record.
    class TTeanAbout {
    public:
        TTeanAbout(TTellAbout *tellAbout, TTeacherWHour *tean);
        ~TTeanAbout();
        TTeanAbout(const TTeanAbout &) = delete;
        TTeanAbout &operator=(const TTeanAbout &) = delete;
        TTellAbout *TellAbout;
        TTeacherWHour *Tean;
        std::vector<TElean *> Eleans;

        QList<TElem *> GetElems() const;
        QList<TCourse *> CalcPicCourses() const;
    };

    // --- construction; every pattern registers itself with the current task
    // and every entity it touches. A set of week-hours that the task cannot
    // hold (none, one element's week-hour twice, an offset past the longest
    // run of periods, a class twice at one week and offset) raises
    // "TPatt.Create" before anything is registered.
    static TPatt *Create(QType q, const QList<TElean *> &eleans);
    // The element's week-hours of offsets 0 .. lll − 1 in every week.
    static TPatt *CreateSimpleWell(QType q, int lll, TElem *elem);
    // The same in week w only.
    static TPatt *CreateSimpleSided(QType q, int w, int lll, TElem *elem);
    // For a new task: lll periods of kind q of the class, taught in each week
    // by the class's element of that week's course (none: no lesson).
    static TPatt *CreateNTK(TBan *ban, const QList<TCourse *> &courses, int lll, QType q);
    // From a stored definition text; raises "TPatt.Create2" for a text that
    // does not name week-hours of the current task.
    static TPatt *Create2(QType q, const QString &def);

    // Frees the pattern; raises "TPatt.Destroy" while it has lessons.
    void Destroy();
    // Frees every pattern of the current task, last first.
    static void UnLoads();

    // --- lookups
    static bool FindXPatt(QType q, const QList<TElean *> &eleans, TPatt *&aPatt);
    static bool ContainXPatt(QType q, const QList<TElean *> &eleans);
    bool CheckMatch(QType q, const QList<TElean *> &eleans) const;

    // --- lessons
    TParket *AddParketAnyOne();
    // Frees the last waiting lesson, or the last placed one after taking it
    // off; on failure shows "RPAO" and answers false.
    bool RemoveParketAnyOne();
    // From the waiting lessons last to first, then the placed ones: the
    // first in `among` (any when null), unlocked when skipFixed.
    TParket *GetParketAnyOne(const QList<TParket *> *among, bool skipFixed) const;

    // --- queries
    QType Q() const { return FQ; }
    int NOH() const { return FNOH; }
    TPTK PTK() const { return FPTK; }
    bool IsSimple() const { return FPTK != TPTK::xpt; }
    // -1 in a one-week cycle or when both weeks have week-hours, else the
    // one week that has them.
    int SidedW() const;
    // Every class-offset cell is covered in every week of the cycle.
    bool IsFull() const;
    int BellCount() const { return int(FBells_.size()); }
    int BanCount() const { return FBans_.size(); }
    int BcCount() const { return BanCount() * 5 + 1; }
    int BrCount() const { return NOH() * 3 + 3; }
    QList<TBan *> GetBans() const { return FBans_.Keys(); }
    bool TryGetBellAbout(const TBan *ban, int offset, TBellAbout *&aBellAbout) const;
    TBellAbout *BellAboutOf(const TBanHour *bell) const;
    TTellAbout *TellAboutOf(const TTeacherHour *tell) const;
    TTeanAbout *TeanAboutOf(const TTeacherWHour *tean) const;
    TElemAbout *ElemAboutOf(const TElem *elem) const;
    // The teacher day-period cells a lesson starting there occupies.
    QList<TTeacherDHour *> GetTellitesAtPostime(const TDHour *start) const;
    int Index() const;
    TElem *ElemNEO() const { return FElemNEO; }
    TElemAbout *ElemNEO_() const { return FElemNEO_; }
    TTeacher *TeacherNEO() const;
    // Position of a week-hour in FEleans, -1 when absent.
    int IndexOfElean(const TElean *elean) const;
    // The placing weight from the pattern index's weight: banCount³ × weight
    // × noh³, in the order the scheduler sorts by.
    static double CalcWeight(int banCount, double indexWeight, int noh);

    // --- pattern index (built with the run-time state; these live in the
    // engine, src/engine/index/patt_pit.cpp)
    // Builds the pattern's index, replacing one it has; a pattern made
    // while the run-time state is built gets one at once.
    void BuildPITObj();
    void FreePITObj();
    // Builds the index again when the pattern has one: element maintenance
    // while the run-time state is built keeps it in step this way.
    void RefreshPITObj();
    TPITO *PITObj() const { return FPITObj; }
    // Every pattern of the current task, in list order.
    static void BuildPITObjs();
    static void FreePITObjs();
    // CalcWeight over the index's weight; raises "TPatt.Weight" without one.
    double Weight() const;

    // --- element maintenance hooks (the element calls them on each of its
    // patterns)
    void MNTDoBefore_ElemAddRes(TElem *elem, TRes *res, int rpNum);
    void MNTDoAfter_ElemAddRes(TElem *elem, TRes *res, int rpNum);
    void MNTDoBefore_ElemRemoveRes(TElem *elem, TRes *res);
    void MNTDoAfter_ElemRemoveRes(TElem *elem, TRes *res);
    void MNTDoBefore_ElemAddTeacher(TElem *elem, TTeacher *teacher);
    void MNTDoAfter_ElemAddTeacher(TElem *elem, TTeacher *teacher);
    void MNTDoBefore_ElemRemoveTeacher(TElem *elem, TTeacher *teacher);
    void MNTDoAfter_ElemRemoveTeacher(TElem *elem, TTeacher *teacher);
    void MNTDoAfter_ElemCoursubSetup(TElem *elem);
    void MNTDoBefore_ElemCoursubClear(TElem *elem);

    // --- stored form ("Patts")
    // Every pattern that has lessons or is a combination, in list order.
    static QJsonArray SaveItemsToJosn();
    // Rebuilds the patterns and lessons of the task object's "Patts"; a
    // broken entry refuses the task with a message naming it. A lesson that
    // no longer fits where it was stored is read as waiting and noted.
    static void LoadItemsFromJosn(const QJsonObject &joInst, QStringList &notes);
    QJsonObject SaveToJosn(const QHash<const TElem *, int> &elemIndex) const;
    QString CalcJoDef(const QHash<const TElem *, int> &elemIndex) const;
    QString CalcJoParkets() const;

    // --- combinations
    static bool MNT_XPattNew(QType q, const QList<TElean *> &eleans, TError2 &err, TPatt *&aPatt, int number);
    bool MNT_XPattInc(int number, TError2 &err);
    bool MNT_XPattDec(int number, TError2 &err);
    static void MNT_XPattDel(TPatt *patt);
    static bool CheckBeforeXPattInc(const TPatt *patt, int number, TError2 &err);
    static bool CheckBeforeXPattDec(const TPatt *patt, int number, TError2 &err);
    // The transfers without checks. XPattDec gives back exactly the lessons
    // it removed and answers false when one could not be removed.
    void XPattInc(int number);
    bool XPattDec(int number);
    bool CheckElems节连非法(QList<TElem *> &elems) const;

    // --- data
    QType FQ;
    std::vector<TElean *> FEleans;
    std::array<std::vector<TElean *>, 2> FW01Sides_Eleans;
    std::vector<std::unique_ptr<TElemAbout>> FElems_;
    TElem *FElemNEO = nullptr;
    TElemAbout *FElemNEO_ = nullptr;
    std::vector<std::unique_ptr<TBellAbout>> FBells_;
    std::vector<TBanWHour *> FBeans;
    TPattFilings<TBan> FBans_;
    std::vector<std::unique_ptr<TTellAbout>> FTells_;
    std::vector<std::unique_ptr<TTeanAbout>> FTeans_;
    TPattFilings<TTeacher> FTeachers_;
    TPattFilings<TRes> FReses_;
    TPattFilings<TCourse> FCourses_;
    TPattFilings<TCoursub> FCoursubs_;
    int FNOH = 0;
    TPTK FPTK = TPTK::xpt;
    TPigure *FPigure = nullptr;
    TPITO *FPITObj = nullptr;
    // The lessons; the pattern owns them and frees them one by one.
    TChain<TParket> FParkets;
    TChain<TParket> FWaitingParkets;
    TChain<TParket> FSettledParkets;
    // Scheduling mode only.
    bool FSOWMobilized = false;
    QList<TParket *> FSOWMobilizedParkets;
    // Called by a piece being mobilised or demobilised (in the engine,
    // src/engine/runtime/mobilize.cpp).
    void AddSOWMobilizedParket(TParket *parket);
    void RemoveSOWMobilizedParket(TParket *parket);

    // Places in the task's and the figure's lists.
    TChainLink<TPatt> FInstLink;
    TChainLink<TPatt> FInstXLink;
    TChainLink<TPatt> FPigureLink;

private:
    friend struct std::default_delete<TPatt>;
    explicit TPatt(QType q);
    ~TPatt();
    TPatt(const TPatt &) = delete;
    TPatt &operator=(const TPatt &) = delete;

    static void CheckEleans(const QList<TElean *> &eleans, const char *where);
    void Build(const QList<TElean *> &eleans);
    void AddElean(TElean *elean);
    void FileTeacherCells(TTeacher *teacher, TElean *elean);
    void UnfileTeacherCells(TTeacher *teacher, TElean *elean);
    void CalcPTK();
    void Register();
};

} // namespace pk
