// Building and tearing down the run-time state of a generated school: what
// opening a task, every view after an editor and every scheduling run pay.

#include "school_gen.h"

#include "core/errors.h"
#include "model/inst.h"

#include <benchmark/benchmark.h>
#include <random>

namespace {

double peakMegabytes() { return pkgen::peakRssKiB() / 1024.0; }

// One campus, a 5 × 8 week with two evening periods, good and best periods,
// main subjects, group tables and automatic daily caps.
pkgen::TSchoolSpec specFor(int classes)
{
    pkgen::TSchoolSpec spec;
    spec.Bans = classes;
    spec.Evening = 2;
    spec.GoodPeriods = QStringLiteral("1,2,5");
    spec.BestPeriods = QStringLiteral("1");
    spec.MainSubjects = true;
    spec.GroupTables = true;
    spec.AutoDailyCaps = true;
    return spec;
}

void BM_RunTimeStateBuildTearDown(benchmark::State &state)
{
    pk::ScopedSignIn signIn(QStringLiteral("bench"), pkgen::samplePayload());
    std::unique_ptr<pk::TInst> inst = pkgen::makeSchool(specFor(int(state.range(0))));
    // Half the lessons placed, as in a timetable being drawn up.
    std::mt19937 rng(1);
    pkgen::placeAtRandom(rng, 0.5);
    pk::TError2 err;
    if (!inst->CheckBefore战阵开场(err)) {
        state.SkipWithError(err.Text().toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        inst->战阵开场();
        inst->战阵收场();
    }
    state.counters["lessons"] = double(inst->FParkets.size());
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_RunTimeStateBuildTearDown)->Arg(24)->Arg(36)->Arg(60)->Unit(benchmark::kMillisecond);

void BM_GenerateSchool(benchmark::State &state)
{
    pk::ScopedSignIn signIn(QStringLiteral("bench"), pkgen::samplePayload());
    for (auto _ : state) {
        std::unique_ptr<pk::TInst> inst = pkgen::makeSchool(specFor(int(state.range(0))));
        benchmark::DoNotOptimize(inst.get());
    }
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_GenerateSchool)->Arg(60)->Unit(benchmark::kMillisecond);

} // namespace
