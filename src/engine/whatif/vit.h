#pragma once
#include "engine/above_model.h"

// The protocol every what-if node follows. A node mirrors one node of the
// evaluation tree and holds only changes: how the counts of its tree node
// would change with the move, and how each rule value would change (value
// after the move minus the tree's value).
//
// A node's work is split in two: the constant part depends only on the move
// and on settings fixed while the move lives; the variable part reads tree
// values that another executed move can change. Every node links itself into
// its tree node's mate list, so an executed move reaches exactly the cached
// evaluations that read what it changes: it takes their variable parts out
// (debuild: they become stale) before committing its own changes (apply);
// a stale node recomputes its variable part when its move is next read
// (rebuild).
//
// Counters: an entity station counts its stale items, the root its stale
// stations; a station goes stale (and out of its receivers) before any of
// its items, so an item's rebuild never passes anything past its station.

#include "core/arena.h"
#include "core/evaluation.h"
#include "engine/tree/hit.h"

#include <cstring>
#include <type_traits>

namespace pk {

class TVITStation;
class TVITO;

// A growable array of a what-if node, kept in its move's arena: nodes come
// and go with their move, never one by one.
template <typename T>
class TVITVec {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    void Append(TArena &arena, const T &v)
    {
        if (FCount == FCap) {
            const int cap = FCap ? FCap * 2 : 4;
            T *data = arena.NewArray<T>(std::size_t(cap));
            if (FCount)
                std::memcpy(static_cast<void *>(data), FData, sizeof(T) * std::size_t(FCount));
            FData = data;
            FCap = cap;
        }
        FData[FCount++] = v;
    }
    // Order carries no meaning in these lists: the last entry fills the gap.
    void RemoveAt(int i) { FData[i] = FData[--FCount]; }
    int IndexOf(const T &v) const
    {
        for (int i = 0; i < FCount; ++i)
            if (FData[i] == v)
                return i;
        return -1;
    }
    int size() const { return FCount; }
    bool isEmpty() const { return FCount == 0; }
    T &operator[](int i) { return FData[i]; }
    const T &operator[](int i) const { return FData[i]; }
    T *begin() { return FData; }
    T *end() { return FData + FCount; }
    const T *begin() const { return FData; }
    const T *end() const { return FData + FCount; }

private:
    T *FData = nullptr;
    int FCount = 0;
    int FCap = 0;
};

class TVITEM : public TVITMate {
public:
    // Links the node into hit's mate list.
    TVITEM(TVITStation *station, THITEM *hit);
    // Leaves the mate list.
    virtual ~TVITEM();
    TVITEM(const TVITEM &) = delete;
    TVITEM &operator=(const TVITEM &) = delete;

    static TVITEM *OfMate(TVITMate *m) { return static_cast<TVITEM *>(m); }

    virtual void BuildSelf恒常() {}
    virtual void BuildSelf无常() {}
    // Takes the variable part out of the station again and zeroes it.
    virtual void UnbuildSelf无常() {}
    // Writes the node's own changes into its tree node.
    virtual void ApplySelf() {}
    virtual void Apply() { ApplySelf(); }
    virtual void BuildInitially();
    virtual void ReBuild();
    // Makes every mate stale (items: mates of this item).
    virtual void DebuildMates();
    virtual bool Debuilded() const { return SelfDebuilded; }

    TVITStation *VITStation;
    THITEM *HIT;
    bool SelfDebuilded = false;
};

class TVITStation : public TVITEM {
public:
    // parent nullptr for the root; the station mirrors hit.
    TVITStation(TVITStation *parent, THITStation *hit);

    // Adds the station's weighted changes into its receivers; DecParentEV
    // takes exactly the same out.
    virtual void IncParentEV() {}
    virtual void DecParentEV() {}
    bool Debuilded() const override { return SelfDebuilded || CountOfSubDebuildeds > 0; }
    // Entity stations: BuildSelf恒常, BuildSelf无常, SelfDebuilded cleared,
    // IncParentEV, after the items (BuildItems).
    void BuildInitially() override;
    // Entity stations: stale items (RebuildItems), own variable part, back
    // into the receivers, the root's count lowered.
    void ReBuild() override;
    // Entity stations: the mate stations, then the items (DebuildItems).
    void DebuildMates() override;
    void Apply() override;

    TVITO *VITO() const;

    TVITStation *VITParent;
    TEVGeneral EVTotalChange;
    int CountOfSubDebuildeds = 0;

protected:
    // The station's items kind by kind, in the building order.
    virtual void BuildItems() {}
    virtual void RebuildItems() {}
    virtual void DebuildItems() {}
    virtual void ApplyItems() {}
    // The station-level step of debuilding: every mate station that is not
    // stale yet leaves its receivers and loses its variable part.
    void DebuildMateStations();
};

// The three operations on every item of a list.
template <typename List>
void vitBuildAll(List &items)
{
    for (TVITEM *it : items)
        it->BuildInitially();
}
template <typename List>
void vitRebuildStale(List &items)
{
    for (TVITEM *it : items)
        if (it->Debuilded())
            it->ReBuild();
}
template <typename List>
void vitDebuildAll(List &items)
{
    for (TVITEM *it : items)
        it->DebuildMates();
}
template <typename List>
void vitApplyAll(List &items)
{
    for (TVITEM *it : items)
        it->Apply();
}

// An item of a station's list found by its tree node, or nullptr.
template <typename Item>
Item *vitFind(const TVITVec<Item *> &items, const THITEM *hit)
{
    for (Item *it : items)
        if (it->HIT == hit)
            return it;
    return nullptr;
}

} // namespace pk
