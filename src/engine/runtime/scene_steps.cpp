#include "engine/runtime/scene_steps.h"

#include "model/inst.h"

namespace pk {

// The time-range requirements are kept as their stored text until they are
// objects of the model; until then there is nothing to generate.
void SceneConstructInnerGHs(TInst &) {}
void SceneDestructInnerGHs(TInst &) {}

// Until the pattern index exists no pattern has one.
void SceneBuildPatternIndexes(TInst &) {}
void SceneClearPatternIndexes(TInst &) {}

// Until the evaluation tree exists the task has no root.
void SceneBuildEvaluationTree(TInst &) {}
void SceneFreeEvaluationTree(TInst &inst) { inst.FHITObj = nullptr; }

} // namespace pk
