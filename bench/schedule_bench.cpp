// The automatic scheduler on generated Chinese secondary schools (doubles,
// joint physical education, shared teachers, rooms and exclusion groups),
// every lesson waiting at the start: one full run of the driver over every
// lesson through SOWSchedule, as the main window's 自动排课 does. The
// run-time state is built untimed beforehand; the timing holds the run and
// the rebuild of the run-time state after it. The schools: 24, 36, 60 and
// 144 classes in one week of 5 days of 4 + 4 periods, and 60 classes in an
// odd/even cycle of 5 days of 5 + 5 + 3 (evening) periods. And a 12-class
// school with 1,000, 3,000 or 30,000 identical exclusion groups of the same
// two teachers (a task of that shape passes the check): each what-if that
// moves one of their lessons touches every group.
//
// Counters: passes, moves, lessons, lessons left waiting, what-if
// evaluations built and stale ones rebuilt during the run, and the
// process's peak memory (MB). The peak is the process's: run one case per
// process (--benchmark_filter) to read it for that case alone.

#include "school_gen.h"

#include "core/errors.h"
#include "core/signin.h"
#include "engine/drive/sow_schedule.h"
#include "model/lessons/parket.h"
#include "engine/whatif/vito.h"
#include "model/inst.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace pk;

namespace {

double peakMB() { return pkgen::peakRssKiB() / 1024.0; }

pkgen::TSchoolSpec oneWeek(int bans)
{
    pkgen::TSchoolSpec spec;
    spec.Bans = bans;
    spec.Grades = bans > 60 ? 6 : 3;
    spec.TmxGroups = bans / 6;
    return spec;
}

pkgen::TSchoolSpec sameTmxs(int bans, int groups)
{
    pkgen::TSchoolSpec spec = oneWeek(bans);
    spec.SameTmxGroups = groups;
    return spec;
}

pkgen::TSchoolSpec twoWeeksLongDays(int bans)
{
    pkgen::TSchoolSpec spec = oneWeek(bans);
    spec.Weeks = 2;
    spec.Morning = 5;
    spec.Afternoon = 5;
    spec.Evening = 3;
    return spec;
}

void BM_AutoArrange(benchmark::State &state, pkgen::TSchoolSpec spec)
{
    ScopedSignIn signIn(QStringLiteral("bench"), pkgen::samplePayload());
    int passes = 0, moves = 0, waiting = 0, lessons = 0;
    double built = 0, rebuilt = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<TInst> inst = pkgen::makeSchool(spec);
        TError2 err;
        if (!inst->CheckBefore战阵开场(err)) {
            state.SkipWithError("the generated school does not validate");
            return;
        }
        inst->战阵开场();
        lessons = int(inst->FParkets.size());
        const auto built0 = TVITO::BuiltCount(), rebuilt0 = TVITO::RebuiltCount();
        TScheduleRequest request = TScheduleRequest::AllLessons();
        request.Seed = 1;
        state.ResumeTiming();
        const TScheduleSummary run = SOWSchedule(*inst, request);
        state.PauseTiming();
        built = double(TVITO::BuiltCount() - built0);
        rebuilt = double(TVITO::RebuiltCount() - rebuilt0);
        moves = run.Moves;
        passes = run.Passes;
        waiting = int(run.Waiting);
        inst->战阵收场();
        inst.reset();
        state.ResumeTiming();
    }
    state.counters["passes"] = passes;
    state.counters["moves"] = moves;
    state.counters["lessons"] = lessons;
    state.counters["waiting"] = waiting;
    state.counters["evals"] = built;
    state.counters["rebuilt"] = rebuilt;
    state.counters["peak_MB"] = peakMB();
}

} // namespace

BENCHMARK_CAPTURE(BM_AutoArrange, c24_5x8, oneWeek(24))->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_AutoArrange, c36_5x8, oneWeek(36))->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_AutoArrange, c60_5x8, oneWeek(60))->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_AutoArrange, c144_5x8, oneWeek(144))->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_AutoArrange, c60_2wk_5x13, twoWeeksLongDays(60))->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_AutoArrange, c12_same_tmx_1000, sameTmxs(12, 1000))->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_AutoArrange, c12_same_tmx_3000, sameTmxs(12, 3000))->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_AutoArrange, c12_same_tmx_30000, sameTmxs(12, 30000))->Unit(benchmark::kMillisecond)->Iterations(1);
