#pragma once
#include "engine/above_model.h"

// Each rule's verdict, read from the evaluation root's accumulator of the
// rule (or part), and the walk over the tree that lists the items breaking
// it, each with its level. The rules' own operations (CalcEBrief,
// GetNaoHITEMs, GetHITO孬值 and their parted forms) answer through these on
// the current task's tree; the read-outs of a change work on any set of
// accumulators, so the what-if layer's change fields answer GetVITO错值 and
// the trends with the same code.
//
// Every test of a running sum against 0 uses kEVTolerance.

#include "core/arrayex.h"
#include "core/enums.h"
#include "engine/tree/hit.h"

#include <utility>

namespace pk {

// Rule numbers are 1..40; part is the rule part for the parted rules (#4,
// #12, #32) and ignored otherwise.
TEBrief HITVerdict(const THITO &root, int rule, int part);
void HITNaoItems(const THITO &root, int rule, int part, TArrayEx<std::pair<THITEM *, EType>> &items);
float HITO孬值(const THITOAccums &totals, int rule, int part, EType level);
// The hard part of a change of the accumulators (a move's change).
float Accums错值(const THITOAccums &change, int rule, int part);
bool AccumsTrend(const THITOAccums &change, int rule, int part, TEQ黄红变化趋势 &trend);

// The level a rule with a single-valued total always has (Y or R), eNull
// for the rules whose level follows the settings.
EType FixedLevelOf(int rule);

} // namespace pk
