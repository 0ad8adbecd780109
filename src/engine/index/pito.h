#pragma once
#include "engine/above_model.h"

// The pattern index: a position-free digest of what one lesson of a pattern
// brings to every course, subdivision, element, class, teacher, room and
// teacher exclusion group it touches, per week, per offset and per
// week-offset. The evaluation tree and the what-if layer put a lesson on or
// off by walking these items and adding their counts at the lesson's start
// day and start period + offset; they never look at the week-hours again.
//
// One index per pattern, built whole from the pattern's week-hours in their
// order and never changed afterwards (element maintenance while it exists
// builds it again). Items live in the index's arena; keys of week, offset and
// week-offset are dense slots (week-offset = week × NOH + offset), entity keys
// are short lists in the order they were first met.

#include "core/arena_map.h"
#include "core/enums.h"
#include "core/weekly.h"
#include "engine/index/pit_lists.h"
#include "model/lessons/elean.h"
#include "model/lessons/patt.h"

#include <QString>
#include <QStringList>

#include <span>
#include <type_traits>

namespace pk {

class TElem;
class TCourse;
class TCoursub;
class TBan;
class TTeacher;
class TRes;
class TTmx;
class TTeacherTPG;
class TWeek;
class THour;
class TWHour;
class TBanHour;
class TTeacherHour;
class TResHour;
class TPITO;
class TPITElem;
class TPIT节连;
class TInst;

// An entity-keyed dictionary of items in first-met order. A pattern touches
// a few entities of each kind, so lookups walk the list; a long list (a
// teacher in thousands of exclusion groups) is found through a table.
template <typename K, typename T>
class TPITKeyed {
public:
    T *Find(const K *key) const
    {
        if (FIndex.Active())
            return FIndex.Find(key);
        for (T *item : FItems)
            if (item->Key() == key)
                return item;
        return nullptr;
    }
    void Add(TArena &arena, T *item)
    {
        FItems.Append(arena, item);
        if (FIndex.Active())
            FIndex.Insert(arena, item->Key(), item);
        else if (FItems.size() > TArenaPtrMap<T>::LongList)
            for (T *x : FItems)
                FIndex.Insert(arena, x->Key(), x);
    }
    const TPITVec<T *> &Items() const { return FItems; }
    int size() const { return FItems.size(); }
    const auto begin() const { return FItems.begin(); }
    const auto end() const { return FItems.end(); }

private:
    TPITVec<T *> FItems{};
    TArenaPtrMap<T> FIndex;
};

using TPITEleans = TPITVec<TElean *>;
using TPIT节连s = TPITVec<TPIT节连 *>;

// ---- courses and subdivisions

class TPITCourse;
struct TPITCourseWHour {
    TPITCourse *PITCourse;
    TWHour *WHourur;
    TPITEleans Eleans{};
    // Classes the course's lessons hold at this week-offset.
    int 班数 = 0;
};

class TPITCourse {
public:
    TPITCourse(TPITO *pito, TCourse *course) : PITO(pito), Course(course) {}
    TCourse *Key() const { return Course; }
    TPITO *PITO;
    TCourse *Course;
    TPITEleans Eleans{};
    TPITSlots<TPITCourseWHour> PITWHoururs{};
};

class TPITCoursub {
public:
    TPITCoursub(TPITO *pito, TCoursub *coursub) : PITO(pito), Coursub(coursub) {}
    TCoursub *Key() const { return Coursub; }
    TPITO *PITO;
    TCoursub *Coursub;
    TPITEleans Eleans{};
};

// ---- runs of consecutive periods (the registrations an item keeps)

// Run maps of an element or class item: one run per week-offset at most.
struct TPIT节连Slots {
    TPIT节连s PIT节连s{};
    TPIT节连 **WHoururs_节连 = nullptr;
    TPIT节连 **节连起点WHoururs = nullptr;
    TPIT节连 **节连末点WHoururs = nullptr;
};

// Run maps of a teacher item: one teacher may hold several elements at one
// cell, so each week-offset maps to a list; an empty list is no entry.
struct TPIT节连Lists {
    TPIT节连s PIT节连s{};
    TPIT节连s *WHoururs_节连 = nullptr;
    TPIT节连s *节连起点WHoururs = nullptr;
    TPIT节连s *节连末点WHoururs = nullptr;
};

// ---- elements

struct TPITElemWeek {
    TPITElem *PITElem;
    TWeek *Week;
    TPITEleans Eleans{};
    // The offsets the element occupies that week, in filing order.
    TPITVec<THour *> 有课Hoururs{};
    float 课值Enabled = 0;

    int 课数() const { return 有课Hoururs.size(); }
    // Runs of the element in that week, from the pattern's element record.
    int 堂数() const;
};

struct TPITElemHour {
    TPITElem *PITElem;
    THour *Hourur;
    TPITVec<TWeek *> Weeks{};
};

class TPITElem {
public:
    TPITElem(TPITO *pito, TElem *elem) : PITO(pito), Elem(elem) {}
    TElem *Key() const { return Elem; }
    TPITO *PITO;
    TElem *Elem;
    // Per week-offset slot the element's week-hour there, or nullptr.
    TElean **WHoururs_Elean = nullptr;
    TPIT节连Slots Runs{};
    // The pattern's record of the element (its run counts).
    const TPatt::TElemAbout *ElemAbout = nullptr;
    // The campus of the element's classes, -1 for none.
    int XiaoIndex = -1;
    TPITSlots<TPITElemWeek> PITWeeks{};
    TPITSlots<TPITElemHour> PITHoururs{};
    float 课值Enabled = 0;
    // Week-hours per week, and their total.
    int *课数Seprs = nullptr;
    int 课数Total = 0;
    TWTASInt 课数() const;

    // The run covering, starting or ending at the week-offset slot, if any.
    TPIT节连 *RunAt(int slot) const { return Runs.WHoururs_节连[slot]; }
    TPIT节连 *RunStartingAt(int slot) const { return Runs.节连起点WHoururs[slot]; }
    TPIT节连 *RunEndingAt(int slot) const { return Runs.节连末点WHoururs[slot]; }
};

// ---- classes

class TPITBan;
struct TPITBanWeek;
struct TPITBanHour;

struct TPITBanWHour {
    TWHour *WHourur;
    TPITBanWeek *PITWeek;
    TPITBanHour *PITHourur;
    // The class's element week-hour at this cell.
    TElean *Elean = nullptr;
};

struct TPITBanWeek {
    TPITBan *PITBan;
    TWeek *Week;
    TPITSlots<TPITBanWHour> PITWHoururs{}; // by offset
    TPITEleans Eleans{};
    int 课数 = 0;
    float 课负Enabled = 0;
    // Week-hours per course, only for courses in the class's one-day or
    // half-day exclusions; in first-met order.
    struct TCourseCount {
        TCourse *Course;
        int Count;
        bool operator==(const TCourseCount &o) const { return Course == o.Course && Count == o.Count; }
    };
    TPITVec<TCourseCount> Cmx23各科课数{};
    int Cmx23课数Of(const TCourse *course) const;
};

struct TPITBanHour {
    TPITBan *PITBan;
    THour *Hourur;
    // The class's period cell at the offset.
    TBanHour *Bell;
    TPITSlots<TPITBanWHour> PITWHoururs{}; // by week; the slots are WArray_PITWHourur
    int 课数 = 0;

    // True in a one-week cycle; in two weeks, when both weeks hold the same
    // element here or neither holds one.
    bool CalcEWA() const;
    // One course name when CalcEWA, else one per week (empty for none).
    QStringList GetPicText() const;
};

struct TPITBanKex {
    TPITBan *PITBan;
    TKex Kex;
    TPITEleans Eleans{};
    float *WArray_KexValueEnabled = nullptr;
    float KexValueEnabled = 0;
};

class TPITBan {
public:
    TPITBan(TPITO *pito, TBan *ban) : PITO(pito), Ban(ban) {}
    TBan *Key() const { return Ban; }
    TPITO *PITO;
    TBan *Ban;
    TElean **WHoururs_Elean = nullptr;
    TPITSlots<TPITBanWeek> PITWeeks{};
    // The slots are HArray_PITHourur.
    TPITSlots<TPITBanHour> PITHoururs{};
    TPITSlots<TPITBanWHour> PITWHoururs{};
    // Per course character its item, or nullptr; PITKexList in first-met order.
    TPITBanKex *PITKexs[4] = {};
    TPITVec<TPITBanKex *> PITKexList{};
    TPIT节连Slots Runs{};
    int 课数 = 0;
    float 课负Enabled = 0;

    TPITBanHour *HArray_PITHourur(int offset) const { return PITHoururs.At(offset); }
    TPIT节连 *RunStartingAt(int slot) const { return Runs.节连起点WHoururs[slot]; }
};

// ---- teachers

class TPITTeacher;
struct TPITTeacherWeek;
struct TPITTeacherHour;

struct TPITTeacherWHour {
    TWHour *WHourur;
    TPITTeacherWeek *PITWeek;
    TPITTeacherHour *PITHourur;
    int 课数 = 0;
    TPITEleans Eleans{};
    // The element of each week-hour, in order, repeats kept.
    TPITVec<TElem *> Elems{};
};

struct TPITTeacherWeek {
    TPITTeacher *PITTeacher;
    TWeek *Week;
    int 课数 = 0;
    TPITEleans Eleans{};
    // Per campus of the task: week-hours of elements on that campus.
    int *Array校区课数s = nullptr;
    TPITSlots<TPITTeacherWHour> PITWHoururs{}; // by offset
};

struct TPITTeacherHour {
    TPITTeacher *PITTeacher;
    THour *Hourur;
    // The teacher's period cell (the no-teacher cell for the nil teacher).
    TTeacherHour *Tell;
    TPITSlots<TPITTeacherWHour> PITWHoururs{}; // by week
    int 课数 = 0;
    TPITEleans Eleans{};
};

struct TPITTeacherTPG {
    TPITTeacher *PITTeacher;
    TTeacherTPG *TPG;
    TPITEleans Eleans{};
    // Regular week-hours of the group's elements.
    int 课数 = 0;
};

class TPITTeacher {
public:
    struct TCoursubAbout {
        TCoursub *Coursub;
        TPITEleans Eleans{};
        int 课数 = 0;
    };

    TPITTeacher(TPITO *pito, TTeacher *teacher) : PITO(pito), Teacher(teacher) {}
    TTeacher *Key() const { return Teacher; }
    TPITO *PITO;
    // nullptr: the elements without teacher.
    TTeacher *Teacher;
    // The slots are WArray_PITWeek.
    TPITSlots<TPITTeacherWeek> PITWeeks{};
    TPITSlots<TPITTeacherHour> PITHoururs{};
    TPITSlots<TPITTeacherWHour> PITWHoururs{};
    TPITVec<TCoursubAbout *> Coursubs_About{};
    TPITVec<TPITTeacherTPG *> PITTPGs{};
    TPIT节连Lists Runs{};
    int 课数 = 0;

    TCoursubAbout *CoursubAboutOf(const TCoursub *coursub) const;
    TPITTeacherTPG *PITTPGOf(const TTeacherTPG *tpg) const;
    // Runs registered at the week-offset slot.
    const TPIT节连s &RunsAt(int slot) const { return Runs.WHoururs_节连[slot]; }
    const TPIT节连s &RunsStartingAt(int slot) const { return Runs.节连起点WHoururs[slot]; }
    const TPIT节连s &RunsEndingAt(int slot) const { return Runs.节连末点WHoururs[slot]; }
};

// ---- rooms (RP用量: units of the room the elements need; 0 for the nil room)

class TPITRes;
struct TPITResWeek;
struct TPITResHour;

struct TPITResWHour {
    TWHour *WHourur;
    TPITResHour *PITHourur;
    TPITResWeek *PITWeek;
    TPITEleans Eleans{};
    TPITVec<TElem *> Elems{};
    int RP用量 = 0;
};

struct TPITResWeek {
    TPITRes *PITRes;
    TWeek *Week;
    TPITEleans Eleans{};
    int RP用量 = 0;
    TPITSlots<TPITResWHour> PITWHoururs{}; // by offset
};

struct TPITResHour {
    TPITRes *PITRes;
    THour *Hourur;
    // The room's period cell (the no-room cell for the nil room).
    TResHour *Rell;
    TPITEleans Eleans{};
    int RP用量 = 0;
    TPITSlots<TPITResWHour> PITWHoururs{}; // by week
};

class TPITRes {
public:
    TPITRes(TPITO *pito, TRes *res) : PITO(pito), Res(res) {}
    TRes *Key() const { return Res; }
    TPITO *PITO;
    // nullptr: the elements that need no room.
    TRes *Res;
    TPITEleans Eleans{};
    int RP用量 = 0;
    TPITSlots<TPITResWeek> PITWeeks{};
    TPITSlots<TPITResHour> PITHoururs{};
    TPITSlots<TPITResWHour> PITWHoururs{};
};

// ---- teacher exclusion groups

struct TPITTmxWHour {
    struct TTeacherCount {
        TTeacher *Teacher;
        int Count;
        bool operator==(const TTeacherCount &o) const { return Teacher == o.Teacher && Count == o.Count; }
    };
    TWHour *WHourur;
    // Appearances of each member teacher here, in first-met order.
    TPITVec<TTeacherCount> Teachers_现身数{};
    int 现身数Of(const TTeacher *teacher) const;
};

class TPITTmx {
public:
    TPITTmx(TPITO *pito, TTmx *tmx) : PITO(pito), Tmx(tmx) {}
    TTmx *Key() const { return Tmx; }
    TPITO *PITO;
    TTmx *Tmx;
    TPITSlots<TPITTmxWHour> PITWHoururs{};
};

// ---- a run of consecutive periods of one element in one week

class TPIT节连 {
public:
    TPITO *PITO;
    TPITElem *PITElem;
    int W;
    TWHour *头;
    TWHour *尾;
    int lll;
    // The week-offsets from head to tail, in order.
    TPITVec<TWHour *> WHoururs{};

    int HeadOffset() const;
    int TailOffset() const;

    TPIT节连(TPITO *pito, TPITElem *elem, int w) : PITO(pito), PITElem(elem), W(w), 头(nullptr), 尾(nullptr), lll(0) {}
};

// ---- the root

class TPITO {
public:
    // Files every week-hour of the pattern, in the pattern's order. The
    // pattern must be registered in the current task.
    explicit TPITO(TPatt *patt);
    ~TPITO();
    TPITO(const TPITO &) = delete;
    TPITO &operator=(const TPITO &) = delete;

    TPatt *Patt() const { return FPatt; }
    QType Q() const { return FQ; }
    std::span<TElean *const> Eleans() const;
    int NOH() const { return FNOH; }
    int NUM_W() const { return FWeeks; }
    // Sum of the elements' run-time weights over the week-hours.
    float Weight() const { return FWeight; }

    // Week-offset slot of a week and offset, and back.
    int Slot(int w, int h) const { return w * FNOH + h; }
    int SlotOf(const TElean *e) const { return Slot(e->W, e->H); }
    int SlotCount() const { return FWeeks * FNOH; }
    TWHour *WHourAt(int slot) const;

    const TPITKeyed<TCourse, TPITCourse> &PITCourses() const { return FPITCourses; }
    const TPITKeyed<TCoursub, TPITCoursub> &PITCoursubs() const { return FPITCoursubs; }
    const TPITKeyed<TElem, TPITElem> &PITElems() const { return FPITElems; }
    const TPITKeyed<TBan, TPITBan> &PITBans() const { return FPITBans; }
    const TPITKeyed<TTeacher, TPITTeacher> &PITTeachers() const { return FPITTeachers; }
    const TPITKeyed<TRes, TPITRes> &PITReses() const { return FPITReses; }
    const TPITKeyed<TTmx, TPITTmx> &PITTmxs() const { return FPITTmxs; }
    const TPIT节连s &PIT节连s() const { return FPIT节连s; }

    // Bytes the index took from the system, and of those in use.
    std::size_t BytesReserved() const { return FArena.BytesReserved(); }
    std::size_t BytesUsed() const { return FArena.BytesUsed(); }

private:
    // Files one week-hour of the pattern into every item it touches.
    void PriACCUM(TElean *e);
    TPITCourse *AddPITCourse(TCourse *course);
    TPITElem *AddPITElem(TElem *elem);
    TPITBan *AddPITBan(TBan *ban);
    TPITTeacher *AddPITTeacher(TTeacher *teacher);
    TPITRes *AddPITRes(TRes *res);
    TPITTmx *AddPITTmx(TTmx *tmx);

    void AccumElem(TElean *e);
    void AccumBan(TBan *ban, TElean *e);
    void AccumTeacher(TTeacher *teacher, TElean *e);
    void AccumRes(TRes *res, int need, TElean *e);
    // The week, offset and week-offset items of a teacher or room item at
    // the week-hour, each made on first use (a new week-offset item goes
    // into all three maps; `newWeek` finishes a new week item). The offset
    // items point at the kind's period cells, `periodCells` of the task.
    template <typename Item, typename Cells, typename NewWeek>
    auto FileWHour(Item *item, const TElean *e, Cells TInst::*periodCells, NewWeek &&newWeek);
    void AccumTmxs(TElean *e);

    // Runs (filed last: they register with the class and teacher items).
    void PriACCUM节连(TPITElem *pe, TElean *e);
    TPIT节连 *CreateRun(TPITElem *pe, int headSlot, int tailSlot, int w);
    void FreeRun(TPIT节连 *run);
    void 节连头前移扩展(TPIT节连 *run);
    void 节连尾后移扩展(TPIT节连 *run);
    TPIT节连 *前后节连合并(TPITElem *pe, int w, TPIT节连 *after, TPIT节连 *before);
    template <typename F>
    void ForRunOwners(TPIT节连 *run, F &&f);
    void Band(TPIT节连 *run, int slot, TPIT节连 **TPIT节连Slots::*slots, TPIT节连s *TPIT节连Lists::*lists, bool on);
    void doBand_节连(TPIT节连 *run);
    void unBand_节连(TPIT节连 *run);
    void doBand_节连起点(TPIT节连 *run, int slot);
    void unBand_节连起点(TPIT节连 *run, int slot);
    void doBand_节连末点(TPIT节连 *run, int slot);
    void unBand_节连末点(TPIT节连 *run, int slot);
    void doBand_WHoururs_节连(TPIT节连 *run, int slot);
    void unBand_WHoururs_节连(TPIT节连 *run, int slot);

    template <typename T>
    void InitSlots(TPITSlots<T> &s, int n) { s.Init(FArena, n); }
    // An item's maps by week, by offset and by week-offset.
    template <typename Item>
    void InitWeekHourSlots(Item *item)
    {
        InitSlots(item->PITWeeks, FWeeks);
        InitSlots(item->PITHoururs, FNOH);
        InitSlots(item->PITWHoururs, SlotCount());
    }
    // An item's three run maps by week-offset (entries or lists).
    template <typename Runs>
    void InitRuns(Runs &runs)
    {
        using Entry = std::remove_pointer_t<decltype(runs.WHoururs_节连)>;
        runs.WHoururs_节连 = FArena.NewArray<Entry>(std::size_t(SlotCount()));
        runs.节连起点WHoururs = FArena.NewArray<Entry>(std::size_t(SlotCount()));
        runs.节连末点WHoururs = FArena.NewArray<Entry>(std::size_t(SlotCount()));
    }

    TArena FArena;
    TPatt *FPatt;
    QType FQ;
    int FNOH;
    int FWeeks;
    int FXiaoCount;
    float FWeight = 0;
    // The kind's conversion rate, and whether it counts for classes.
    float F折算率 = 0;
    bool FCountsForBans = false;
    TWHour **FWHours = nullptr;
    TWeek **FWeekObjs = nullptr;
    THour **FHourObjs = nullptr;

    TPITKeyed<TCourse, TPITCourse> FPITCourses;
    TPITKeyed<TCoursub, TPITCoursub> FPITCoursubs;
    TPITKeyed<TElem, TPITElem> FPITElems;
    TPITKeyed<TBan, TPITBan> FPITBans;
    TPITKeyed<TTeacher, TPITTeacher> FPITTeachers;
    TPITKeyed<TRes, TPITRes> FPITReses;
    TPITKeyed<TTmx, TPITTmx> FPITTmxs;
    TPIT节连s FPIT节连s{};
};

} // namespace pk
