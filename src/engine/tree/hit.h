#pragma once
#include "engine/above_model.h"

// The evaluation tree: the judgement of the current timetable against the
// forty rules. The root THITO has one station per course (with a limit of
// simultaneous classes), element, class, teacher, room and teacher exclusion
// group; each station has items for its time cells and constraint objects.
// Items count what is placed in their cell and ask the rules for values;
// stations add their items' values (× the rule's strength) into EVTotal and
// their per-rule accumulators, and pass both, weighted, to their parent.
//
// Built once per run-time state from the placed lessons through the pattern
// indexes, then changed only by the what-if layer when it executes a move.
//
// Nodes of one tree are allocated from one arena owned by the root and are
// never freed one by one; the root runs their destructors when it goes.
//
// What the what-if layer needs of a node (kept here so that its mirrors can
// attach without reshaping the tree):
// - the owner links: HITStation on every node, HITParent on stations (the
//   root for every station; an element station also feeds its class and
//   teacher stations, reached through its element);
// - the node's mates: VITs is the head of an intrusive list of the what-if
//   nodes currently mirroring this node; a mirror links and unlinks itself
//   in O(1) (THITEM::LinkVIT / UnlinkVIT) and the tree owns none of them;
// - counts and values are public fields, written back by an executed move;
//   stale-mate counters (CountOfSubDebuildeds) belong to the what-if
//   stations, not to these nodes.

#include "core/arena.h"
#include "core/calen_arrays.h"
#include "core/evaluation.h"

#include <QHash>
#include <QString>

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

namespace pk {

class TInst;
class TParket;
class TDHour;
class TPITO;
class THITO;
class THITStation;
class THITCourse;
class THITElem;
class THITBan;
class THITTeacher;
class THITRes;
class THITTmx;
class TCourse;
class TElem;
class TBan;
class TTeacher;
class TRes;
class TTmx;

// The link a what-if node keeps in the mate list of the node it mirrors.
struct TVITMate {
    TVITMate *MatePrev = nullptr;
    TVITMate *MateNext = nullptr;
};

// The tolerance of every verdict and comparison that reads a running sum:
// the sums of single-precision values drift, so a total within it of 0
// counts as 0.
constexpr double kEVTolerance = 1e-4;
inline bool EVBelow0(double v) { return v < -kEVTolerance; }
inline bool EVIsZero(double v) { return v >= -kEVTolerance && v <= kEVTolerance; }

class THITEM {
public:
    explicit THITEM(THITStation *station) : HITStation(station) {}
    virtual ~THITEM() = default;
    THITEM(const THITEM &) = delete;
    THITEM &operator=(const THITEM &) = delete;

    // Computes the node's own rule values from its counts and adds them
    // where they belong.
    virtual void BuildSelf() {}
    // Resets derived values, never counts.
    virtual void EVClear() {}
    // Evaluates the node (items: exactly BuildSelf).
    virtual void EVGet() {}
    virtual QString HITITLE() const = 0;

    void LinkVIT(TVITMate *mate)
    {
        mate->MatePrev = nullptr;
        mate->MateNext = VITs;
        if (VITs)
            VITs->MatePrev = mate;
        VITs = mate;
    }
    void UnlinkVIT(TVITMate *mate)
    {
        if (mate->MatePrev)
            mate->MatePrev->MateNext = mate->MateNext;
        else
            VITs = mate->MateNext;
        if (mate->MateNext)
            mate->MateNext->MatePrev = mate->MatePrev;
        mate->MatePrev = mate->MateNext = nullptr;
    }

    THITStation *HITStation;
    TVITMate *VITs = nullptr;
};

class THITStation : public THITEM {
public:
    explicit THITStation(THITStation *parent) : THITEM(parent), HITParent(parent) {}

    // Adds the station's values, weighted, into its parent (or, for an
    // element, into its class and teacher stations).
    virtual void IncParentEV() {}
    // The root.
    THITO *HITO() const;

    THITStation *HITParent;
    TEVGeneral EVTotal;
};

// An item of a station of kind S: its station, typed. The cast is made
// where it is used, once S is complete.
template <typename S>
class THITItem : public THITEM {
public:
    explicit THITItem(THITStation *station) : THITEM(station) {}
    S *HITOwner() const { return static_cast<S *>(HITStation); }
};

// The task's rule switches and strengths, read once per build: items ask
// them for every cell.
struct THITRuleSwitches {
    std::array<bool, 41> On{};
    std::array<float, 41> S{};
    std::array<std::array<bool, 4>, 41> OnP{};
    std::array<std::array<float, 4>, 41> SP{};

    void Read();
};

// One accumulator per rule or rule part, in rule order. The what-if layer
// keeps one change field per accumulator with the same layout.
struct THITOAccums {
    TEVGeneral EV科目单时班数上限;
    TEVGeneral EV科目指定日节不排;
    TEVGeneral EV班级指定时间不排节连;
    TEVHaonao EV课素不得非法连堂;
    TEVHaonao EV课素课值周期影响均衡;
    TEVGeneral EV课素一天半天不多堂;
    TBistKindArray<TEVGeneral> EV班科时区分布{};
    TEVGeneral EV班级指定时间节连分布;
    TEVHaonao EV班级指定周日节预排;
    TEVGeneral EV班级指定日节不排;
    TQArray<TEVHaonao> EV班级非法空课尽量少{};
    TKexArray<TEVHaonao> EV班级课性周期影响均衡{};
    TEVHaonao EV班级课负周期影响均衡;
    TEVHaonao EV班级前后节互斥科目对;
    TEVGeneral EV班级科目前后节次不相邻;
    TEVGeneral EV班级科目一天半天不相容;
    TEVHaonao EV教师指定周日节预排;
    TEVGeneral EV教师指定日节不排;
    TEVGeneral EV教师指定时间课数分布;
    TEVGeneral EV教师同嫌课量上限;
    TEVHaonao EV教师单时课数禁超一;
    TEVGeneral EV教师单趟课数上限;
    TEVGeneral EV教师区间不多趟;
    TEVGeneral EV教师单口课数上限;
    TEVGeneral EV教师单日课数上限;
    TEVHaonao EV教师正课进度对齐;
    TEVHaonao EV教师同组正课一天不多头;
    TEVGeneral EV教师有课口数多少;
    TEVGeneral EV教师有课日数多少;
    TEVHaonao EV教师有课日课数尽量均衡;
    TEVGeneral EV教师一天不多口;
    T午晚间Array<TEVGeneral> EV教师饭从容{};
    TEVGeneral EV教师一天不多强备课组;
    TEVGeneral EV教师一天半天不多校;
    TEVGeneral EV教师一天之内课时跨度上限;
    TEVGeneral EV教师周末周首不都有课;
    TEVHaonao EV教师主科所教各班连上;
    TEVGeneral EV资源指定日节不排;
    TEVGeneral EV资源单时用量不超限;
    TEVGeneral EV教师指定日节互斥;

    void Clear() { *this = THITOAccums(); }
};

// An ordered dictionary of the stations of one kind: insertion order for the
// walks, a hash for the lookups by entity.
template <typename K, typename S>
class THITDict {
public:
    void Add(K *key, S *station)
    {
        FIndex.insert(key, int(FItems.size()));
        FItems.push_back(station);
    }
    S *Find(const K *key) const
    {
        const auto it = FIndex.constFind(const_cast<K *>(key));
        return it == FIndex.constEnd() ? nullptr : FItems[std::size_t(*it)];
    }
    const std::vector<S *> &Items() const { return FItems; }
    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }
    int size() const { return int(FItems.size()); }
    void clear()
    {
        FItems.clear();
        FIndex.clear();
    }

private:
    std::vector<S *> FItems;
    QHash<K *, int> FIndex;
};

class THITO final : public THITStation, public THITOAccums {
public:
    // Builds the tree of the current task from its placed lessons (whose
    // patterns have their indexes) and evaluates it; stores it in the task.
    explicit THITO(TInst &inst);
    ~THITO() override;
    // A tree of the current placement that the task does not hold,
    // accumulating the given placed lessons in the given order: the check
    // that a kept tree equals a rebuilt one.
    static std::unique_ptr<THITO> BuildDetached(TInst &inst, const std::vector<TParket *> &placed);

    static THITO *Of(const TInst &inst);
    // The tree of the current task, or nullptr.
    static THITO *Current();

    QString HITITLE() const override { return QString(); }
    void EVGet() override;
    void EVClear() override;

    // Accumulates one placed lesson.
    void PriACCUM(TParket *piece, TDHour *postime, const TPITO &pito);

    TInst &Inst() const { return FInst; }
    const THITRuleSwitches &Rules() const { return FRules; }
    TArena &Arena() { return FArena; }
    std::size_t NodeCount() const { return FArena.ObjectCount(); }
    std::size_t BytesReserved() const { return FArena.BytesReserved(); }

    THITDict<TCourse, THITCourse> HITCourses;
    THITDict<TElem, THITElem> HITElems;
    THITDict<TBan, THITBan> HITBans;
    THITDict<TTeacher, THITTeacher> HITTeachers;
    THITDict<TRes, THITRes> HITReses;
    THITDict<TTmx, THITTmx> HITTmxs;

    // The calendar's shape, read once.
    int NW = 0, ND = 0, NH = 0;

private:
    THITO(TInst &inst, const std::vector<TParket *> *placed);
    void Build(const std::vector<TParket *> *placed);

    TInst &FInst;
    bool FDetached = false;
    THITRuleSwitches FRules;
    // Blocks grow with the tree, so a big school takes a few dozen.
    TArena FArena{64 * 1024, 64 * 1024};
};

inline THITO *THITStation::HITO() const
{
    const THITStation *s = this;
    while (s->HITParent)
        s = s->HITParent;
    return static_cast<THITO *>(const_cast<THITStation *>(s));
}


// Builds the tree of a task from its placed lessons (every pattern needs its
// index) and stores it in the task; frees it again.
void BuildHITO(TInst &inst);
void FreeHITO(TInst &inst);

} // namespace pk
