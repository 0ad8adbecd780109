#include "model/inst.h"

#include "core/errors.h"
#include "core/fault.h"
#include "engine/runtime/scene_steps.h"
#include "model/entities/ban.h"
#include "model/entities/coursub.h"
#include "model/entities/teacher.h"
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

void TInst::战阵开场()
{
    if (FThescened)
        raise("TInst.战阵开场");
    // The entities' tables are sized from the current calendar.
    ScopedCurrentTask current(this);
    FThescened = true;
    try {
        entitiesUp(*this);
        SceneConstructInnerGHs(*this);
        SceneBuildPatternIndexes(*this);
        SceneBuildEvaluationTree(*this);
    } catch (...) {
        tearDown(*this);
        FThescened = false;
        throw;
    }
}

void TInst::战阵收场()
{
    if (!FThescened)
        raise("TInst.战阵收场");
    ScopedCurrentTask current(this);
    tearDown(*this);
    FThescened = false;
}

bool TInst::Try战阵开场(TError2 &err)
{
    err = TError2();
    if (FThescened)
        return true;
    if (!CheckBefore战阵开场(err))
        return false;
    战阵开场();
    return true;
}

} // namespace pk
