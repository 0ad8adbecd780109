/*
 * Each room or group station is built over the tree node its entity maps to at the root. Its
 * PriACCUM spreads one placement's week-hour pieces over the tree's cells, giving each touched
 * cell an item that accumulates the move's share. The items' build steps turn those shares into
 * rule value changes and add them to their station, and the unbuild steps take them back out.
 * ApplySelf writes the shares and changes into the tree, and IncParentEV or DecParentEV add or
 * remove a station's sums at the root.
 */
#pragma once
#include "engine/above_model.h"

// What-if twins of the room and teacher exclusion group stations: by how
// much one move would change a room's use per period (against its
// not-scheduled times and its capacity) and the group's teachers present
// together at its marked periods.

#include "engine/tree/hit_small.h"
#include "engine/whatif/vit.h"

#include <QVarLengthArray>

#include <utility>

namespace pk {

struct TPITResWHour;
struct TPITTmxWHour;
class TVITRes;
class TVITTmx;

class TVITResWDHour final : public TVITEM {
public:
    TVITResWDHour(TVITRes *station, THITResWDHour *hit);
    TVITRes *VITRes() const;
    THITResWDHour *HITResWDHour() const { return static_cast<THITResWDHour *>(HIT); }

    void PriACCUM(const TPITResWHour &pit, int dr);

    void BuildSelf恒常() override;
    void BuildSelf无常() override;
    void UnbuildSelf无常() override;
    void ApplySelf() override;

    // Summed over every piece of the move that lands on this cell, each scaled by its dr.
    int RP用量Change = 0;
    TEVHaonao EV指定日节不排Change;
    TEVHaonao EV单时用量不超限Change;
};

class TVITRes final : public TVITStation {
public:
    TVITRes(TVITO *root, TRes *res);
    TRes *Entity() const { return Res; }
    THITRes *HITRes() const { return static_cast<THITRes *>(HIT); }

    void PriACCUM(TParket *piece, TDHour *postime, const TPITRes &pit, int dr);
    TVITResWDHour *FindVITWDHour(const THITResWDHour *hit) const;
    // Used by PriACCUM to get the item it accumulates into for a tree cell, where FindVITWDHour
    // only looks one up.
    TVITResWDHour *GetVITWDHourCINF(THITResWDHour *hit);

    void ApplySelf() override;
    void IncParentEV() override;
    void DecParentEV() override;

    TRes *Res;
    TVITVec<TVITResWDHour *> ArrayVITWDHours;
    // Summed per level, the level each cell's not-scheduled table entry gives.
    TEVGeneral EV指定日节不排Change;
    TEVHaonao EV单时用量不超限Change;

protected:
    void BuildItems() override;
    void RebuildItems() override;
    void DebuildItems() override;
    void ApplyItems() override;

private:
    // Called with 1 to add the station's sums to the root and with -1 to take them out, each
    // scaled by the room's weight.
    void PassToRoot(float sign);
};

class TVITTmx互斥WDHour final : public TVITEM {
public:
    TVITTmx互斥WDHour(TVITTmx *station, THITTmx互斥WDHour *hit);
    TVITTmx *VITTmx() const;
    THITTmx互斥WDHour *HITTmx互斥WDHour() const { return static_cast<THITTmx互斥WDHour *>(HIT); }

    // Adds each teacher's count times dr through addCount, so an entry that cancels to zero is
    // removed.
    void PriACCUM(const TPITTmxWHour &pit, int dr);
    // The group's teachers here after the move, with their lesson counts.
    QVarLengthArray<std::pair<TTeacher *, int>, 4> CalcTeachers现身数After() const;

    void BuildSelf无常() override;
    void UnbuildSelf无常() override;
    void ApplySelf() override;

    // Only non-zero changes are kept.
    QVarLengthArray<std::pair<TTeacher *, int>, 2> Teachers_现身数Change;
    TEVHaonao EV教师指定日节互斥Change;

private:
    // The level the group's period table gives this cell's day and period; it grades the cell's
    // change both when built and when unbuilt.
    EType Level() const;
};

class TVITTmx final : public TVITStation {
public:
    TVITTmx(TVITO *root, TTmx *tmx);
    TTmx *Entity() const { return Tmx; }
    THITTmx *HITTmx() const { return static_cast<THITTmx *>(HIT); }

    void PriACCUM(TParket *piece, TDHour *postime, const TPITTmx &pit, int dr);
    TVITTmx互斥WDHour *FindVIT互斥WDHour(const THITTmx互斥WDHour *hit) const;
    TVITTmx互斥WDHour *GetVIT互斥WDHourCINF(THITTmx互斥WDHour *hit);

    void ApplySelf() override;
    void IncParentEV() override;
    void DecParentEV() override;

    TTmx *Tmx;
    TVITVec<TVITTmx互斥WDHour *> ArrayVIT互斥WDHours;
    // Summed per level, as each cell adds its change at its own level.
    TEVGeneral EV教师指定日节互斥Change;

protected:
    void BuildItems() override;
    void RebuildItems() override;
    void DebuildItems() override;
    void ApplyItems() override;
};

} // namespace pk
