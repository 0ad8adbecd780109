#pragma once
#include "engine/above_model.h"

namespace pk {

class TInst;

// The steps of building the run-time state that other parts of the engine
// own, each one call: the generated good-period requirements of the classes,
// the pattern index of every pattern, and the evaluation tree. Each undo step
// frees exactly what its build step made and is safe when nothing was made.
void SceneConstructInnerGHs(TInst &inst);
void SceneDestructInnerGHs(TInst &inst);
void SceneBuildPatternIndexes(TInst &inst);
void SceneClearPatternIndexes(TInst &inst);
void SceneBuildEvaluationTree(TInst &inst);
void SceneFreeEvaluationTree(TInst &inst);

} // namespace pk
