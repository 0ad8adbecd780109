// The manual drag of one lesson: before the drop every position the lesson
// could take has its move (and a placed lesson its take-off), which the boards
// read to colour the targets; the drop makes one of them, any other end of
// the drag discards them all. The drag's mode never outlives the call that
// ends it.

#include "core/fault.h"
#include "model/lessons/cells.h"
#include "model/lessons/parket.h"
#include "model/lessons/patt.h"
#include "model/lessons/pigure.h"
#include "engine/runtime/run_time_state.h"
#include "engine/whatif/vari.h"
#include "model/inst.h"

namespace pk {

namespace {

// Frees every move of the drag, releases the positions and the lesson.
void endDrag(TInst &inst, TParket *parket)
{
    TVari::FreeAll();
    if (TPigure *f = parket->Patt()->FPigure)
        f->ClearSOWMobilizedPosites();
    if (parket->FSOWMobilized)
        parket->SOWDemobilize();
    TSOW战阵 &state = SOW战阵(inst);
    while (!state.FSOWMobilizedParkets.isEmpty())
        state.FSOWMobilizedParkets.last()->SOWDemobilize();
    state.FSOWMobilizedBellites.clear();
    state.FSOWMobilizedPigures.clear();
    state.FSOWMobilizedPatts.clear();
    state.FSOW允许触动消极课子 = false;
    state.State = TInstSegment::isNone;
}

void requireDrag(const TInst &inst, const TParket *parket, const char *where)
{
    if (inst.State() != TInstSegment::is手动进行中 || !parket->FSOWMobilized)
        raise(where);
}

} // namespace

void TInst::SOWSingleManualBegin(TParket *parket)
{
    TSOW战阵 *state = SOW战阵If(*this);
    if (!state || state->State != TInstSegment::isNone || state->FSOWAutoRun ||
        !state->FSOWMobilizedParkets.isEmpty() || !state->FSOWVaris.isEmpty() || parket->Fixed() ||
        !parket->Patt()->FPigure)
        raise("TInst.SOWSingleManualBegin");
    state->FSOW允许触动消极课子 = true;
    state->State = TInstSegment::is手动进行中;
    try {
        parket->SOWMobilize();
        TPigure *figure = parket->Patt()->FPigure;
        figure->SOWMobilizePosites();
        // Figure order, so the moves are made the same way on every run.
        for (TPosite *posite : figure->Posites())
            if (posite != parket->Posite() && figure->FSOWMobilizedPosites.value(posite->Postime()) == posite)
                parket->QuestVari(posite);
        if (parket->Settled())
            parket->QuestVari(nullptr);
    } catch (...) {
        endDrag(*this, parket);
        throw;
    }
}

void TInst::SOWSingleManualComplete(TParket *parket, TPosite *targetPosite)
{
    requireDrag(*this, parket, "TInst.SOWSingleManualComplete");
    try {
        TVari *v = parket->FSOWVaris.value(targetPosite);
        if (!v)
            raise("TInst.SOWSingleManualComplete");
        // A move that cannot be made fails on reading its evaluation.
        v->VITO();
        v->Execute();
    } catch (...) {
        endDrag(*this, parket);
        throw;
    }
    endDrag(*this, parket);
}

void TInst::SOWSingleManualCancel(TParket *parket)
{
    requireDrag(*this, parket, "TInst.SOWSingleManualCancel");
    endDrag(*this, parket);
}

} // namespace pk
