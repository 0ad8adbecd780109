#include "engine/runtime/scene_steps.h"

#include "engine/lessons/patt.h"
#include "model/inst.h"

namespace pk {

// The time-range requirements are kept as their stored text until they are
// objects of the model; until then there is nothing to generate.
void SceneConstructInnerGHs(TInst &) {}
void SceneDestructInnerGHs(TInst &) {}

// Every pattern digests once what one lesson brings to each entity; moves
// weigh their lessons with it and the evaluation reads it.
void SceneBuildPatternIndexes(TInst &) { TPatt::BuildPITObjs(); }
void SceneClearPatternIndexes(TInst &) { TPatt::FreePITObjs(); }

// Until the evaluation tree exists the task has no root.
void SceneBuildEvaluationTree(TInst &) {}
void SceneFreeEvaluationTree(TInst &inst) { inst.FHITObj = nullptr; }

} // namespace pk
