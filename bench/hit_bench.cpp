// The evaluation tree of a generated 60-class school with every lesson that
// fits placed: building it from the pattern indexes (with its evaluation
// pass), and the evaluation pass alone after a reset. Counters: the tree's
// nodes, its bytes and the process's peak resident memory.

#include "school_gen.h"

#include "engine/lessons/patt.h"
#include "engine/tree/hit.h"
#include "model/inst.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <map>
#include <memory>
#include <random>

using namespace pk;

namespace {

struct School {
    std::unique_ptr<ScopedSignIn> signIn;
    std::unique_ptr<TInst> inst;
};

TInst &school(int weeks)
{
    static std::map<int, School> schools;
    School &s = schools[weeks];
    if (!s.inst) {
        s.signIn = std::make_unique<ScopedSignIn>(QStringLiteral("bench"), pkgen::samplePayload());
        pkgen::TSchoolSpec spec;
        spec.Bans = 60;
        spec.Weeks = weeks;
        spec.Xiaos = 2;
        spec.TmxGroups = 10;
        s.inst = pkgen::makeSchool(spec);
        std::mt19937 rng(1);
        pkgen::placeAtRandom(rng, 1.0);
        // The run-time state without its tree: the tree is what is timed.
        s.inst->战阵开场();
        FreeHITO(*s.inst);
    }
    setCurrentTask(s.inst.get());
    return *s.inst;
}

double peakRssKiB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss);
}

void count(benchmark::State &state, TInst &inst)
{
    const THITO *o = THITO::Of(inst);
    state.counters["placed"] = double(inst.FSettledParkets.size());
    state.counters["waiting"] = double(inst.FWaitingParkets.size());
    state.counters["nodes"] = double(o->NodeCount());
    state.counters["tree_KiB"] = double(o->BytesReserved()) / 1024.0;
    state.counters["peak_rss_KiB"] = peakRssKiB();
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
