// The main of every benchmark program: the rule registry is filled before
// any task exists, as the programs' own start-up does.
#include "model/rules/rules.h"

#include <benchmark/benchmark.h>

int main(int argc, char **argv)
{
    pk::InitRules();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
