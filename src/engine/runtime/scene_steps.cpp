#include "engine/runtime/scene_steps.h"

#include "model/lessons/patt.h"
#include "engine/tree/hit.h"
#include "model/inst.h"
#include "model/requirements/requirements.h"

namespace pk {

// The steps below work on the current task, which the build and the
// tear-down make the one they were called on.

// Needs the classes' effective tables (the broker counts their pre-set and
// not-scheduled slots), so it runs after the entities' set-up.
void SceneConstructInnerGHs(TInst &) { TBist::ConstructInnerGHs(); }
void SceneDestructInnerGHs(TInst &) { TBist::DestructInnerGHs(); }

// Every pattern digests once what one lesson brings to each entity; moves
// weigh their lessons with it and the evaluation reads it.
void SceneBuildPatternIndexes(TInst &) { TPatt::BuildPITObjs(); }
void SceneClearPatternIndexes(TInst &) { TPatt::FreePITObjs(); }

void SceneBuildEvaluationTree(TInst &inst) { BuildHITO(inst); }
void SceneFreeEvaluationTree(TInst &inst) { FreeHITO(inst); }

} // namespace pk
