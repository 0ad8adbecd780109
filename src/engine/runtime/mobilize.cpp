// Mobilisation: what a scheduling mode may move. A piece brings its pattern
// and the pattern's figure into the mode; a figure's positions bring the
// class cells they cover. Each level leaves the mode with its last member.

#include "core/fault.h"
#include "model/lessons/cells.h"
#include "model/lessons/parket.h"
#include "model/lessons/patt.h"
#include "model/lessons/pigure.h"
#include "engine/runtime/run_time_state.h"
#include "model/inst.h"

namespace pk {

namespace {

// Resolves the current task's run-time state or raises with the caller's name, so mobilising
// outside a built state fails before anything changes.
TSOW战阵 &modeState(const char *where)
{
    TInst *inst = currentInst();
    TSOW战阵 *state = inst ? SOW战阵If(*inst) : nullptr;
    if (!state)
        raise(where);
    return *state;
}

} // namespace

void TParket::SOWMobilize()
{
    TSOW战阵 &state = modeState("TParket.SOWMobilize");
    // Mobilising twice would list the piece twice in the mode and in its pattern, so it raises
    // instead.
    if (FSOWMobilized)
        raise("TParket.SOWMobilize");
    FSOWMobilized = true;
    state.FSOWMobilizedParkets.append(this);
    FPatt->AddSOWMobilizedParket(this);
    FSOWVaris.clear();
}

void TParket::SOWDemobilize()
{
    TSOW战阵 &state = modeState("TParket.SOWDemobilize");
    if (!FSOWMobilized)
        raise("TParket.SOWDemobilize");
    // The cache goes; the moves belong to the mode.
    FSOWVaris.clear();
    // The pattern is told before the piece leaves the mode's list; when the pattern's last piece
    // goes, the pattern and possibly its figure leave too.
    FPatt->RemoveSOWMobilizedParket(this);
    state.FSOWMobilizedParkets.removeOne(this);
    FSOWMobilized = false;
}

void TPatt::AddSOWMobilizedParket(TParket *parket)
{
    // The first piece brings the pattern in: its list starts empty, and its figure, if any, is
    // told once per pattern, not once per piece.
    if (!FSOWMobilized) {
        FSOWMobilized = true;
        FSOWMobilizedParkets.clear();
        SOW战阵(*currentInst()).FSOWMobilizedPatts.append(this);
        if (FPigure)
            FPigure->AddSOWMobilizedPatt(this);
    }
    FSOWMobilizedParkets.append(parket);
}

void TPatt::RemoveSOWMobilizedParket(TParket *parket)
{
    // Raises when the piece was never added, which keeps the piece and pattern lists in step.
    if (!FSOWMobilizedParkets.removeOne(parket))
        raise("TPatt.RemoveSOWMobilizedParket");
    if (!FSOWMobilizedParkets.isEmpty())
        return;
    if (FPigure)
        FPigure->RemoveSOWMobilizedPatt(this);
    SOW战阵(*currentInst()).FSOWMobilizedPatts.removeOne(this);
    FSOWMobilized = false;
}

void TPigure::AddSOWMobilizedPatt(TPatt *patt)
{
    // The first pattern brings the figure in with empty pattern and position lists; positions are
    // added only by SOWMobilizePosites.
    if (!FSOWMobilized) {
        FSOWMobilized = true;
        FSOWMobilizedPatts.clear();
        FSOWMobilizedPosites.clear();
        SOW战阵(*currentInst()).FSOWMobilizedPigures.append(this);
    }
    FSOWMobilizedPatts.append(patt);
}

void TPigure::RemoveSOWMobilizedPatt(TPatt *patt)
{
    if (!FSOWMobilizedPatts.removeOne(patt))
        raise("TPigure.RemoveSOWMobilizedPatt");
    if (!FSOWMobilizedPatts.isEmpty())
        return;
    // A figure leaving the mode takes its positions off the cells, so no cell
    // keeps a position of a figure that is no longer mobilised.
    ClearSOWMobilizedPosites();
    SOW战阵(*currentInst()).FSOWMobilizedPigures.removeOne(this);
    FSOWMobilized = false;
}

void TPigure::SOWMobilizePosites()
{
    const TSOW战阵 &state = modeState("TPigure.SOWMobilizePosites");
    for (TPosite *posite : Posites()) {
        bool usable = true;
        for (const auto &[lodger, count] : posite->Lodgers()) {
            // One fixed lodger rules a position out; a lodger that is not mobilised does too
            // unless FSOW允许触动消极课子 is set. For example, one fixed lodger among three makes the
            // position unusable.
            if (lodger->Fixed() || (!lodger->FSOWMobilized && !state.FSOW允许触动消极课子)) {
                usable = false;
                break;
            }
        }
        // Positions are keyed by Postime, so a second usable position at an already mobilised time
        // is skipped, and calling this again adds nothing twice.
        if (!usable || FSOWMobilizedPosites.contains(posite->Postime()))
            continue;
        FSOWMobilizedPosites.insert(posite->Postime(), posite);
        for (TBanDHour *cell : posite->Bellites())
            cell->AddSOWMobilizedPosite(posite);
    }
}

void TPigure::ClearSOWMobilizedPosites()
{
    // as_const keeps the loop from detaching the hash; every cell is told before the hash is
    // cleared.
    for (TPosite *posite : std::as_const(FSOWMobilizedPosites))
        for (TBanDHour *cell : posite->Bellites())
            cell->RemoveSOWMobilizedPosite(posite);
    FSOWMobilizedPosites.clear();
}

void TBanDHour::AddSOWMobilizedPosite(TPosite *posite)
{
    // The first position brings the cell into the mode and clears its move cache.
    if (!FSOWMobilized) {
        FSOWMobilized = true;
        FSOWMobilizedPosites.clear();
        FSOWVaris.clear();
        SOW战阵(*currentInst()).FSOWMobilizedBellites.append(this);
    }
    FSOWMobilizedPosites.append(posite);
}

void TBanDHour::RemoveSOWMobilizedPosite(TPosite *posite)
{
    if (!FSOWMobilizedPosites.removeOne(posite))
        raise("TBanDHour.RemoveSOWMobilizedPosite");
    if (!FSOWMobilizedPosites.isEmpty())
        return;
    SOW战阵(*currentInst()).FSOWMobilizedBellites.removeOne(this);
    FSOWVaris.clear();
    FSOWMobilized = false;
}

} // namespace pk
