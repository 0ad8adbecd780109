#include "core/array_routines.h"
#include "core/evaluation.h"
#include "core/permutations.h"

#include <benchmark/benchmark.h>

using namespace pk;

// The evaluation tree adds and compares these values millions of times per
// scheduling run.
static void BM_EvaluationPlusCompare(benchmark::State &state)
{
    TEVHaonao vc;
    vc.SetValue(0.5f, -1.0f);
    TEVGeneral acc, best;
    best.SetValue(0, -3, -1);
    int better = 0;
    for (auto _ : state) {
        acc.Plus(vc, EType::Y, 0.75f);
        acc.Minus(vc, EType::R);
        better += acc.CompareToAnother(best);
        benchmark::DoNotOptimize(acc);
    }
    benchmark::DoNotOptimize(better);
}
BENCHMARK(BM_EvaluationPlusCompare);

// Building the largest permutation table on first use.
static void BM_BuildPermutationTable10(benchmark::State &state)
{
    for (auto _ : state) {
        TPermutationTable t(10);
        benchmark::DoNotOptimize(t.At(t.RowCount() - 1, 9));
    }
}
BENCHMARK(BM_BuildPermutationTable10)->Unit(benchmark::kMillisecond);

// Scanning every ordering of 8 classes with the spread measure, as the
// teacher-progress arrangement does.
static void BM_ScanPermutations8(benchmark::State &state)
{
    const TPermutationTable &t = Permutations(8);
    for (auto _ : state) {
        std::int32_t load[8] = {};
        int bestRow = 0;
        float bestSd = 1e30f;
        for (int r = 0; r < t.RowCount(); ++r) {
            for (int c = 0; c < 8; ++c)
                load[t.At(r, c)] += c * 3;
            const float sd = CalcIntsStdDev(load, 8);
            if (sd < bestSd) {
                bestSd = sd;
                bestRow = r;
            }
            for (int c = 0; c < 8; ++c)
                load[t.At(r, c)] -= c * 3;
        }
        benchmark::DoNotOptimize(bestRow);
    }
}
BENCHMARK(BM_ScanPermutations8)->Unit(benchmark::kMillisecond);
