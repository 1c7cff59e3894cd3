// The tables exist for the length of the run only.
#include "bench/bench_tables.h"
#include "benchmark/benchmark.h"

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!WriteBenchTables())
    {
        RemoveBenchTables();
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    RemoveBenchTables();
    return 0;
}
