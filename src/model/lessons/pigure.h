#pragma once

// Figures and positions. A figure is the shape of a pattern on the week grid:
// a lesson kind and a set of class-periods (a class and an offset). Patterns
// of the same shape share one. A position is the figure anchored at one
// start day-period, with the class cells it covers and the pieces that
// currently occupy any of them.

#include "core/chain.h"
#include "core/enums.h"
#include "core/timaking.h"

#include <QHash>
#include <QList>
#include <QVarLengthArray>

#include <memory>
#include <utility>
#include <vector>

namespace pk {

class TBanHour;
class TBanDHour;
class TDHour;
class TPatt;
class TParket;
class TPosite;

// How a figure shifted by a few periods meets itself: which of its
// class-periods land on its own cells, and by how much a piece found on a
// newly covered cell moves into the cells the figure leaves.
struct TPSI {
    std::vector<std::pair<TBanHour *, TBanHour *>> 自侵顺向映射;
    std::vector<std::pair<TBanHour *, TBanHour *>> 自侵逆向映射;
    std::vector<std::pair<TBanHour *, signed char>> 外侵反转时移;

    TBanHour *Forward(const TBanHour *bell) const;
    TBanHour *Backward(const TBanHour *bell) const;
    bool ReversalShift(const TBanHour *bell, int &shift) const;
};
using PPSI = TPSI *;

class TPigure {
public:
    // Registers the figure with the current task.
    TPigure(QType q, const QList<TBanHour *> &bells);
    ~TPigure();
    TPigure(const TPigure &) = delete;
    TPigure &operator=(const TPigure &) = delete;

    // The figure of the current task with that kind and those class-periods.
    static bool FindItem(QType q, const QList<TBanHour *> &bells, TPigure *&aItem);
    bool CheckMatch(QType q, const QList<TBanHour *> &bells) const;
    // The class day-period cell of the class-period at that start.
    TBanDHour *CalcBellite(const TBanHour *bell, const TDHour *postime) const;

    QType Q() const { return FQ; }
    int NOH() const { return FNOH; }
    int BellCount() const { return int(FBells.size()); }
    const std::vector<TBanHour *> &Bells() const { return FBells; }
    // Every start where the figure fits, built on first use, day by day.
    const std::vector<TPosite *> &Posites();
    bool PositesBuilt() const { return FPositesBuilt; }
    // The position starting there, nullptr when the figure does not fit.
    TPosite *PositeAt(const TDHour *postime);
    // The shift record for shift s (1 − NOH .. NOH − 1, not 0), nullptr when
    // the shifted figure does not meet itself; built on first use.
    TPSI *PSI(int shift);

    QType FQ;
    int FNOH = 0;
    // The distinct offsets of the class-periods, first seen first.
    std::vector<signed char> FHoururs;
    std::vector<TBanHour *> FBells;
    TChain<TPatt> FPatts;
    TChainLink<TPigure> FInstLink;
    // Scheduling mode only; the operations below live in the engine
    // (src/engine/runtime/mobilize.cpp).
    bool FSOWMobilized = false;
    QList<TPatt *> FSOWMobilizedPatts;
    QHash<TDHour *, TPosite *> FSOWMobilizedPosites;
    // The positions a mobilised piece of the figure may move to: none held
    // by a fixed piece, none held by a passive one unless the mode lets it.
    void SOWMobilizePosites();
    void ClearSOWMobilizedPosites();
    // Called by a pattern being mobilised or demobilised.
    void AddSOWMobilizedPatt(TPatt *patt);
    void RemoveSOWMobilizedPatt(TPatt *patt);

private:
    void BuildPosites();
    void BuildPSIs();
    static size_t ShapeKey(QType q, const QList<TBanHour *> &bells);

    size_t FShapeKey;
    bool FPositesBuilt = false;
    std::vector<std::unique_ptr<TPosite>> FPositeStore;
    std::vector<TPosite *> FPositeList;
    // [d * periods + h]
    std::vector<TPosite *> FPositeAt;
    bool FPSIsBuilt = false;
    // [shift + NOH − 1]
    std::vector<std::unique_ptr<TPSI>> FPSIs;
};

class TPosite {
public:
    TPosite(QType q, TPigure *pigure, TDHour *postime);
    ~TPosite();
    TPosite(const TPosite &) = delete;
    TPosite &operator=(const TPosite &) = delete;

    QType Q() const { return FQ; }
    TPigure *Pigure() const { return FPigure; }
    TDHour *Postime() const { return FPostime; }
    // The covered cells, parallel to the figure's class-periods.
    const std::vector<TBanDHour *> &Bellites() const { return FBellites; }
    TBanHour *BellOf(const TBanDHour *bellite) const;
    TBanDHour *BelliteOf(const TBanHour *bell) const;
    // Every piece on a covered cell, with the number of covered cells it holds
    // (a lesson shared by every class of a school holds hundreds).
    const QVarLengthArray<std::pair<TParket *, int>, 2> &Lodgers() const { return FLodgers; }
    int LodgerCount(const TParket *parket) const;

    TPosite *GetAnother_AddHourDiff(int hourDiff) const;
    TPosite *GetAnother_SubtractDiff(TDH diff) const;
    TDH GetDiff_SubtractAnother(const TPosite *another) const;
    // Exactly one piece fills the position with a figure of the same size.
    bool CheckMatchedParket(TParket *&aMatchedParket) const;
    // The same figure's positions on the same day that overlap this one.
    const std::vector<std::pair<TPosite *, TPSI *>> &侧偏自涉邻席();

    // Called by a covered cell when a class-period link is put on or off.
    void AddLodger(TParket *parket);
    void RemoveLodger(TParket *parket);
    // The same, answering false for a piece the position does not count.
    bool TryRemoveLodger(TParket *parket);
    // The cell moved this position to another slot of its list.
    void MovedInCell(const TBanDHour *cell, int slot);

private:
    QType FQ;
    TPigure *FPigure;
    TDHour *FPostime;
    std::vector<TBanDHour *> FBellites;
    std::vector<int> FCellSlots;
    QVarLengthArray<std::pair<TParket *, int>, 2> FLodgers;
    bool FNeighboursBuilt = false;
    std::vector<std::pair<TPosite *, TPSI *>> FNeighbours;
};

} // namespace pk
