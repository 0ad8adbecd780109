#pragma once
#include "engine/above_model.h"

// The what-if evaluation of one move: for every rule the change the move
// would make to the evaluation tree's accumulators, and the change of the
// tree's total. It mirrors only the parts of the tree the move touches (one
// station per touched course, element, class, teacher, room and teacher
// exclusion group, with their touched items), is made on the first read of a
// passable move's VITO and lives as long as the move; its nodes live in one
// arena per move.

#include "core/arena_map.h"
#include "core/enums.h"
#include "core/evaluation.h"
#include "engine/tree/hit.h"
#include "engine/whatif/vit.h"

#include <cstdint>

namespace pk {

class TVari;
class TParket;
class TDHour;
class TVITCourse;
class TVITElem;
class TVITBan;
class TVITTeacher;
class TVITRes;
class TVITTmx;

class TVITO final : public TVITStation {
public:
    // Accumulates every take-off of the move, then every put-on, and builds.
    explicit TVITO(TVari *vari);
    ~TVITO() override;

    TVari *Vari() const { return FVari; }
    // The move's lesson kind (every piece of a move shares it).
    QType Q() const { return FQ; }
    THITO *HITO() const { return static_cast<THITO *>(HIT); }
    TArena &Arena() { return FArena; }
    std::size_t BytesReserved() const { return FArena.BytesReserved(); }
    std::size_t BytesUsed() const { return FArena.BytesUsed(); }
    // Evaluations made and stale ones rebuilt since the program started
    // (the benchmarks' counters).
    static std::uint64_t BuiltCount() { return FBuiltCount; }
    static std::uint64_t RebuiltCount() { return FRebuiltCount; }

    // One piece taken away from (dr −1) or put down at (dr +1) the position
    // starting at postime.
    void PriACCUM(TParket *parket, TDHour *postime, int dr);

    void BuildInitially() override;
    // Rebuilds every stale station; afterwards the changes equal a fresh
    // evaluation against the current tree.
    void ReBuild() override;
    // Executing the move: every other cached evaluation that shares a tree
    // node goes stale; then (after the pieces moved) the changes go in.
    void DebuildMates() override;
    void Apply() override;
    void ApplySelf() override;

    // 1 when this move is better than other, −1 when worse, 0 when equal:
    // 错 first, then 矬, then 好, the other's sums rounded to single
    // precision. A sum that is not a number makes the two equal (and says so).
    TDR CompareTo(const TVITO &other) const;
    // Whether the move improves the timetable.
    bool Improves() const { return EVTotalChange.DR() == 1; }

    TVITCourse *FindVITCourse(const TCourse *e) const;
    TVITElem *FindVITElem(const TElem *e) const;
    TVITBan *FindVITBan(const TBan *e) const;
    TVITTeacher *FindVITTeacher(const TTeacher *e) const;
    TVITRes *FindVITRes(const TRes *e) const;
    TVITTmx *FindVITTmx(const TTmx *e) const;
    TVITCourse *GetVITCourseCINF(TCourse *e);
    TVITElem *GetVITElemCINF(TElem *e);
    TVITBan *GetVITBanCINF(TBan *e);
    TVITTeacher *GetVITTeacherCINF(TTeacher *e);
    TVITRes *GetVITResCINF(TRes *e);
    TVITTmx *GetVITTmxCINF(TTmx *e);

    TVITVec<TVITCourse *> ArrayVITCourses;
    TVITVec<TVITElem *> ArrayVITElems;
    TVITVec<TVITBan *> ArrayVITBans;
    TVITVec<TVITTeacher *> ArrayVITTeachers;
    TVITVec<TVITRes *> ArrayVITReses;
    TVITVec<TVITTmx *> ArrayVITTmxs;

    // One change field per accumulator of the tree's root, in its layout;
    // the lesson-gap rule's change sits under the move's kind Q.
    // EVTotalChange (inherited) is the change of the root's EVTotal.
    THITOAccums Changes;

private:
    TVari *FVari;
    QType FQ;
    // The stations by entity, once a kind's list is long.
    TArenaPtrMap<TVITCourse> FCourseIndex;
    TArenaPtrMap<TVITElem> FElemIndex;
    TArenaPtrMap<TVITBan> FBanIndex;
    TArenaPtrMap<TVITTeacher> FTeacherIndex;
    TArenaPtrMap<TVITRes> FResIndex;
    TArenaPtrMap<TVITTmx> FTmxIndex;
    // Declared before the stations are made, cleared first on destruction:
    // every node leaves its tree node's mate list. Inside an automatic run
    // its blocks come from the run's pool, which every turn's evaluations
    // reuse; elsewhere its first block is sized from what recent evaluations
    // took, so most take one block.
    TArena FArena;
    static std::size_t FBlockHint;
    static std::uint64_t FBuiltCount;
    static std::uint64_t FRebuiltCount;
};

} // namespace pk
