#pragma once
#include "engine/above_model.h"

// The working objects of one automatic run: its random generator, seeded once,
// the joint pieces with their temporary patterns, the candidate buffer an
// attempt reuses, the pool the what-if arenas take their blocks from, and
// the rule parts strict for automatic moves. They live from the start of TInst::SOWAutoArrange to its
// end and are reached through TSOW战阵::FSOWAutoRun.

#include "core/arena.h"
#include "core/evaluation.h"

#include <QList>

#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <utility>
#include <vector>

namespace pk {

class TElem;
class TParket;
class TPatt;
class TRule;
class TVari;

// One joint piece: the group's classes one after the other, ll12 periods each.
struct TMBLSParketXInfo {
    int ll12 = 0;
    TPatt *PattX = nullptr;
    TParket *ParketX = nullptr;
    // The elements in the order they follow one another inside the piece.
    QList<TElem *> Elems;
};

// An unbiased draw of 0 .. n − 1 from a 64-bit generator, the same on every
// platform (the standard distributions are not).
std::uint64_t DrawBelow(std::mt19937_64 &random, std::uint64_t n);

// The element orders of a progress group's joint pieces ([0]: the n1 pieces
// of one period per class, [1]: the n2 of two), each order the positions of
// the group's m elements: the doubles' orders are chosen first, each the
// ordering (from the permutation table, or the m rotations past ten
// elements) that spreads the accumulated start offsets least.
std::array<std::vector<std::vector<int>>, 2> PlanJointOrders(int m, int n1, int n2);

struct TSOWAutoRun {
    explicit TSOWAutoRun(std::uint64_t seed) : Seed(seed), Random(seed) {}

    std::uint64_t Seed;
    std::mt19937_64 Random;
    // The joint pieces in creation order, and the patterns made for them (a
    // user's combination found for a joint piece is not among them).
    QList<TMBLSParketXInfo> ParketXInfos;
    QList<TPatt *> TempPatts;
    std::vector<TVari *> Candidates;
    // Blocks of the what-if arenas of the run's moves; every move is freed
    // before the run (and with it the pool) ends.
    TArenaBlockPool VITPool;
    // The (rule, part) pairs not flexible for automatic moves, in registry
    // order: worked out on the first strict test of the run (settings do not
    // change while it lasts).
    std::vector<std::pair<TRule *, int>> StrictAutoParts;
    bool StrictAutoPartsReady = false;
};

// What the automatic run made, reported right after each executed move (for
// the invariant harness and tests): the move's promoter, its weight change
// and its evaluation change. An observer that throws fails the run.
struct TSOWExecutedMove {
    TParket *Promoter = nullptr;
    float SWC = 0;
    TEVGeneral EVTotalChange;
};
using TSOWMoveObserver = std::function<void(const TSOWExecutedMove &)>;
// Installs the observer (an empty one: none); answers the previous.
TSOWMoveObserver setSOWMoveObserver(TSOWMoveObserver observer);

class ScopedSOWMoveObserver {
public:
    explicit ScopedSOWMoveObserver(TSOWMoveObserver o) : m_previous(setSOWMoveObserver(std::move(o))) {}
    ~ScopedSOWMoveObserver() { setSOWMoveObserver(std::move(m_previous)); }
    ScopedSOWMoveObserver(const ScopedSOWMoveObserver &) = delete;
    ScopedSOWMoveObserver &operator=(const ScopedSOWMoveObserver &) = delete;

private:
    TSOWMoveObserver m_previous;
};

} // namespace pk
