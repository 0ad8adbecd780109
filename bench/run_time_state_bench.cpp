// Building and tearing down the run-time state of a generated school: what
// opening a task, every view after an editor and every scheduling run pay.

#include "school_generator.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void BM_RunTimeStateBuildTearDown(benchmark::State &state)
{
    pkbench::GeneratedSchool school(int(state.range(0)));
    pk::TInst &inst = *school.inst;
    pk::TError2 err;
    if (!inst.CheckBefore战阵开场(err)) {
        state.SkipWithError(err.Text().toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        inst.战阵开场();
        inst.战阵收场();
    }
    state.counters["lessons"] = double(inst.FParkets.size());
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_RunTimeStateBuildTearDown)->Arg(24)->Arg(36)->Arg(60)->Unit(benchmark::kMillisecond);

void BM_GenerateSchool(benchmark::State &state)
{
    for (auto _ : state) {
        pkbench::GeneratedSchool school(int(state.range(0)));
        benchmark::DoNotOptimize(school.inst.get());
    }
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_GenerateSchool)->Arg(60)->Unit(benchmark::kMillisecond);

} // namespace
