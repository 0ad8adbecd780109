#pragma once
#include "engine/above_model.h"

// Moves: one candidate change of the timetable, computed before it is made.
// A piece (the promoter) goes to a target position, is taken off or is put
// on from the pool, and the pieces in its way are moved aside or pushed back
// to the pool. A move lives only inside a scheduling mode; it is registered
// with the task, with every class cell it touches and with the move cache of
// every mobilised piece it moves like the promoter, and leaves all of them in
// O(1) when it is freed.

#include "core/chain.h"
#include "core/enums.h"
#include "core/generic_records.h"
#include "core/timaking.h"

#include <QList>
#include <QPair>
#include <QVarLengthArray>

#include <memory>

namespace pk {

class TBan;
class TBanDHour;
class TDHour;
class TParket;
class TPosite;
class TRes;
class TRule;
class TTeacher;
class TTeacherDHour;
class TVITO;

// A partner's direction from its positions before and after a move: +1 put
// on, −1 taken off, 0 moved (also to where it is).
TDR PositeChangeToDR(const TPosite *before, const TPosite *after);

class TVari {
public:
    struct TParterInfo {
        TBeforeAfter<TPosite *> PositeBA;
        TDR dr = 0;
        bool IsMajor = false;
    };

    // Use TParket::QuestVari. Needs a scheduling mode ("TVari.Create"), a
    // target of the promoter's figure, and for a waiting promoter a target.
    TVari(TParket *promoter, TPosite *targete);
    // Frees the what-if evaluation and leaves every list and cache.
    ~TVari();
    TVari(const TVari &) = delete;
    TVari &operator=(const TVari &) = delete;

    QType Q() const { return FQ; }
    TParket *Promoter() const { return FParters.first(); }
    const QVarLengthArray<TParket *, 2> &Majors() const { return FMajors; }
    const QVarLengthArray<TParket *, 3> &Parters() const { return FParters; }
    const QVarLengthArray<TParterInfo, 3> &ParterInfos() const { return FParterInfos; }
    const QVarLengthArray<TBanDHour *, 4> &Bellites() const { return FBellites; }
    TDR DR() const { return FDR; }
    float SWC() const { return FSWC; }
    bool IsPassable() const { return FIsPassable; }

    // The what-if evaluation, made on first read; "TVari.GetVITO" for a
    // move that cannot be made.
    TVITO *VITO();
    TVITO *VITOIfBuilt() const { return FVITO.get(); }

    // Makes the move and frees it ("TVari.Execute" when it cannot be made):
    // the other moves it makes obsolete go first, then the pieces are taken
    // off, then put on, then its evaluation is committed.
    void Execute();

    // Whether the move worsens a rule part that is strict for manual or
    // automatic moves; the listing form names every such (rule, part).
    bool Check严格规则恶化_手动();
    bool Check严格规则恶化_手动(QList<QPair<TRule *, int>> &ary);
    bool Check严格规则恶化_自动();

    // The class disturbance region, and the teacher one (every partner's
    // teacher cells before and then after, each once, first seen first).
    QList<TBanDHour *> Get扰动区域B() const;
    QList<TBrDH> Get扰动区域B_BrDH() const;
    QList<TDH> Get扰动区域B_某班(const TBan *ban) const;
    QList<TTeacherDHour *> Get扰动区域T() const;
    QList<TBrDH> Get扰动区域T_BrDH() const;
    // Every working day-period: the teacher board refreshes them all.
    QList<TDH> Get扰动区域T_某师(const TTeacher *teacher) const;

    // The distinct classes, teachers and rooms of the partners' patterns,
    // first seen first, without the no-teacher and no-room keys.
    QList<TBan *> GetBans() const;
    QList<TTeacher *> GetTeachers() const;
    QList<TRes *> GetReses() const;

    // Frees every live move of the current task (the end of a mode).
    static void FreeAll();

private:
    void AddParter(TParket *parket, TPosite *after, bool isMajor);
    void CalcMoveParters(TPosite *from, TPosite *to);
    void CalcPutOnParters(TPosite *to);
    void AddBellites(const TPosite *posite);
    bool CheckStrict(bool manual, QList<QPair<TRule *, int>> *ary);
    void Register();
    void FreeOthersOnCells();
    void FreeOthersInCaches();

    QType FQ;
    QVarLengthArray<TParket *, 2> FMajors;
    QVarLengthArray<TParket *, 3> FParters;
    QVarLengthArray<TParterInfo, 3> FParterInfos;
    QVarLengthArray<TBanDHour *, 4> FBellites;
    TDR FDR = 0;
    float FSWC = 0;
    bool FIsPassable = false;
    std::unique_ptr<TVITO> FVITO;

    // Registrations: the task's list, one link per cell of FBellites, and the
    // major pieces whose cache entry is this move (a live entry of another
    // move under the same position is never overwritten).
    TChainLink<TVari> FInstLink;
    std::unique_ptr<TChainLink<TVari>[]> FCellLinks;
    QVarLengthArray<TParket *, 2> FCachedIn;
};

} // namespace pk
