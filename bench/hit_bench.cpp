// The evaluation tree of a generated 60-class school with every lesson that
// fits placed: building it from the pattern indexes (with its evaluation
// pass), and the evaluation pass alone after a reset. Counters: the tree's
// nodes, its bytes and the process's peak resident memory.

#include "school_gen.h"

#include "model/lessons/patt.h"
#include "engine/tree/hit.h"
#include "model/inst.h"

#include <benchmark/benchmark.h>

using namespace pk;

namespace {

// One school per cycle length, every lesson that fits placed.
TInst &school(int weeks)
{
    pkgen::TSchoolSpec spec;
    spec.Bans = 60;
    spec.Weeks = weeks;
    spec.Xiaos = 2;
    spec.TmxGroups = 10;
    return pkgen::keptSchool(weeks, spec, 1.0,
                              [](TInst &inst) {
                                  // The run-time state without its tree: the tree is what is timed.
                                  inst.战阵开场();
                                  FreeHITO(inst);
                              });
}

void count(benchmark::State &state, TInst &inst)
{
    const THITO *o = THITO::Of(inst);
    state.counters["placed"] = double(inst.FSettledParkets.size());
    state.counters["waiting"] = double(inst.FWaitingParkets.size());
    state.counters["nodes"] = double(o->NodeCount());
    state.counters["tree_KiB"] = double(o->BytesReserved()) / 1024.0;
    state.counters["peak_rss_KiB"] = pkgen::peakRssKiB();
}

void BM_BuildAndEvaluate(benchmark::State &state)
{
    TInst &inst = school(int(state.range(0)));
    for (auto _ : state) {
        BuildHITO(inst);
        state.PauseTiming();
        count(state, inst);
        FreeHITO(inst);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildAndEvaluate)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_EvaluationPass(benchmark::State &state)
{
    TInst &inst = school(int(state.range(0)));
    BuildHITO(inst);
    THITO *o = THITO::Of(inst);
    for (auto _ : state) {
        o->EVClear();
        o->EVGet();
    }
    count(state, inst);
    FreeHITO(inst);
}
BENCHMARK(BM_EvaluationPass)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
