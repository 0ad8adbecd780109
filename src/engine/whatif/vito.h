#pragma once

// The what-if evaluation of one move: for every rule the change the move
// would make to the evaluation tree's accumulators, and the change of the
// tree's total. It mirrors only the parts of the tree the move touches, is
// made on the first read of a passable move's VITO and lives as long as the
// move.

#include "core/evaluation.h"

namespace pk {

class TVari;

class TVITO {
public:
    explicit TVITO(TVari *vari);
    ~TVITO();
    TVITO(const TVITO &) = delete;
    TVITO &operator=(const TVITO &) = delete;

    TVari *Vari() const { return FVari; }

    // Another executed move changed a tree node this evaluation reads; it
    // must be rebuilt before it is read or applied.
    bool Debuilded() const { return FCountOfSubDebuildeds > 0; }
    void ReBuild();
    // Executing the move: mark every other evaluation that shares a tree
    // node as out of date, then (after the pieces moved) commit the changes.
    void DebuildMates();
    void Apply();

    TEVGeneral EVTotalChange;

private:
    TVari *FVari;
    int FCountOfSubDebuildeds = 0;
};

} // namespace pk
