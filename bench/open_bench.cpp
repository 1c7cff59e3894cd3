// Open reads the header and descriptors and maps the file: its cost must not follow the
// number of records.
#include <stdio.h>

#include "bench/bench_tables.h"
#include "benchmark/benchmark.h"
#include "table/dbf_table.h"

namespace
{
void OpenAndClose(benchmark::State& state)
{
    std::string path = NarrowTablePath((int)state.range(0));
    for (auto _ : state)
    {
        DbfTable table;
        if (!table.Open(path.c_str()))
        {
            state.SkipWithError("the table does not open");
            break;
        }
        table.Close();
    }
}
}  // namespace

BENCHMARK(OpenAndClose)->ArgName("records")->Arg(1000)->Arg(100000)->Arg(1000000);
