/*
 * Builds and tears down a task's run-time state. 战阵开场 creates the TSOW战阵 first, then runs the
 * entity set-up, the classes' inner requirements, the pattern indexes and the evaluation tree in
 * that order. On any exception it runs the whole tear-down in reverse, drops the state and
 * rethrows. TSOW战阵 passes pattern events on to the pattern's index and tree queries on to the
 * evaluation helpers.
 */
#include "engine/runtime/run_time_state.h"

#include "core/errors.h"
#include "core/fault.h"
#include "model/lessons/patt.h"
#include "engine/runtime/scene_steps.h"
#include "engine/tree/hit.h"
#include "engine/tree/verdicts.h"
#include "engine/whatif/vito.h"
#include "model/entities/ban.h"
#include "model/entities/coursub.h"
#include "model/entities/teacher.h"
#include "model/inst.h"
#include "model/plan/elem.h"

namespace pk {

namespace {

// The entities' run-time halves in the order the build calls them; the
// tear-down goes the other way. Each tear-down is safe on an entity whose
// set-up did not run, so a build that fails halfway can be undone whole.
void entitiesUp(TInst &inst)
{
    for (TCoursub *s : inst.FCoursubs)
        s->战阵开场();
    for (TBan *b : inst.FBans)
        b->战阵开场();
    for (TTeacher *t : inst.FTeachers)
        t->战阵开场();
    for (TElem *e : inst.FElems)
        e->战阵开场();
}

void entitiesDown(TInst &inst)
{
    for (TElem *e : inst.FElems)
        e->战阵收场();
    for (TTeacher *t : inst.FTeachers)
        t->战阵收场();
    for (TBan *b : inst.FBans)
        b->战阵收场();
    for (TCoursub *s : inst.FCoursubs)
        s->战阵收场();
}

void tearDown(TInst &inst)
{
    SceneFreeEvaluationTree(inst);
    SceneClearPatternIndexes(inst);
    SceneDestructInnerGHs(inst);
    entitiesDown(inst);
}

} // namespace

void TSOW战阵::收场(TInst &inst) { tearDown(inst); }

void TSOW战阵::PattMade(TPatt *patt) { patt->BuildPITObj(); }
void TSOW战阵::PattChanged(TPatt *patt) { patt->RefreshPITObj(); }
void TSOW战阵::PattFreed(TPatt *patt) { patt->FreePITObj(); }

TEBrief TSOW战阵::TreeVerdict(int rule, int part) const
{
    // Reads FHITObj as a THITO, so the tree must be built; HasTree tells whether it is.
    return HITVerdict(*static_cast<const THITO *>(FHITObj), rule, part);
}

void TSOW战阵::TreeNaoItems(int rule, int part, TArrayEx<std::pair<THITEM *, EType>> &items) const
{
    HITNaoItems(*static_cast<const THITO *>(FHITObj), rule, part, items);
}

float TSOW战阵::Tree孬值(int rule, int part, EType level) const
{
    return HITO孬值(*static_cast<const THITO *>(FHITObj), rule, part, level);
}

float TSOW战阵::VITO错值(const TVITO &vito, int rule, int part) const { return Accums错值(vito.Changes, rule, part); }

bool TSOW战阵::VITOTrend(const TVITO &vito, int rule, int part, TEQ黄红变化趋势 &trend) const
{
    return AccumsTrend(vito.Changes, rule, part, trend);
}

// Returns nullptr when no state is built; the cast matches the TSOW战阵 that 战阵开场 stores.
TSOW战阵 *SOW战阵If(const TInst &inst) { return static_cast<TSOW战阵 *>(inst.F战阵.get()); }

TSOW战阵 &SOW战阵(const TInst &inst)
{
    TSOW战阵 *s = SOW战阵If(inst);
    if (!s)
        raise("TInst.战阵");
    return *s;
}

void TInst::战阵开场()
{
    // A second build without 收场 raises rather than replacing the live state.
    if (F战阵)
        raise("TInst.战阵开场");
    // The entities' tables are sized from the current calendar.
    ScopedCurrentTask current(this);
    F战阵 = std::make_unique<TSOW战阵>();
    try {
        entitiesUp(*this);
        SceneConstructInnerGHs(*this);
        SceneBuildPatternIndexes(*this);
        SceneBuildEvaluationTree(*this);
    } catch (...) {
        // tearDown works even when only some steps ran, so a failure in any step leaves the task
        // with no state.
        tearDown(*this);
        F战阵.reset();
        throw;
    }
}

void TInst::战阵收场()
{
    if (!F战阵)
        raise("TInst.战阵收场");
    // The tear-down steps work on the current task, so this task is made current for them.
    ScopedCurrentTask current(this);
    F战阵->收场(*this);
    F战阵.reset();
}

bool TInst::Try战阵开场(TError2 &err)
{
    // err is reset first. A state that is already built counts as success without rebuilding, and
    // a failed check returns false with err filled and nothing built.
    err = TError2();
    if (F战阵)
        return true;
    if (!CheckBefore战阵开场(err))
        return false;
    战阵开场();
    return true;
}

} // namespace pk
