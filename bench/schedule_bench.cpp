// The automatic scheduler on generated Chinese secondary schools of 24, 36
// and 60 classes (one week, 5 days of 4 + 4 periods, doubles, joint physical
// education, shared teachers, rooms and exclusion groups), every lesson
// waiting at the start: one full run of the driver over every lesson, as the
// main window's 自动排课 does. Counters: passes, moves, lessons, lessons left
// waiting and the process's peak memory (MB).

#include "school_gen.h"

#include "core/errors.h"
#include "core/signin.h"
#include "engine/lessons/parket.h"
#include "model/inst.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace pk;

namespace {

double peakMB() { return pkgen::peakRssKiB() / 1024.0; }

void BM_AutoArrange(benchmark::State &state)
{
    ScopedSignIn signIn(QStringLiteral("bench"), pkgen::samplePayload());
    const int bans = int(state.range(0));
    int passes = 0, moves = 0, waiting = 0, lessons = 0;
    for (auto _ : state) {
        state.PauseTiming();
        pkgen::TSchoolSpec spec;
        spec.Bans = bans;
        spec.TmxGroups = bans / 6;
        std::unique_ptr<TInst> inst = pkgen::makeSchool(spec);
        TError2 err;
        if (!inst->CheckBefore战阵开场(err)) {
            state.SkipWithError("the generated school does not validate");
            return;
        }
        inst->战阵开场();
        lessons = int(inst->FParkets.size());
        state.ResumeTiming();
        moves = inst->SOWAutoArrange(inst->FParkets.toList(), 30, true, 1, &passes);
        state.PauseTiming();
        waiting = int(inst->FWaitingParkets.size());
        inst->战阵收场();
        inst.reset();
        state.ResumeTiming();
    }
    state.counters["passes"] = passes;
    state.counters["moves"] = moves;
    state.counters["lessons"] = lessons;
    state.counters["waiting"] = waiting;
    state.counters["peak_MB"] = peakMB();
}

} // namespace

BENCHMARK(BM_AutoArrange)->Arg(24)->Arg(36)->Arg(60)->Unit(benchmark::kMillisecond)->Iterations(1);
