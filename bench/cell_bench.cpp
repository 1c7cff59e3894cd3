// GetCell sums the widths of the fields before the one asked for on every call, so a cell's
// cost grows with its field index; these measure whole tables and single columns.
#include "bench/bench_tables.h"
#include "benchmark/benchmark.h"
#include "table/dbf_table.h"

namespace
{
const int kCellsRecords = 100000;

bool OpenOrSkip(DbfTable& table, const std::string& path, benchmark::State& state)
{
    if (table.Open(path.c_str()))
        return true;
    state.SkipWithError("the table does not open");
    return false;
}

void EveryCell(benchmark::State& state, const std::string& path)
{
    DbfTable table;
    if (!OpenOrSkip(table, path, state))
        return;
    for (auto _ : state)
        for (int r = 0; r < table.RecordCount(); ++r)
            for (int j = 0; j < table.FieldCount(); ++j)
                benchmark::DoNotOptimize(table.GetCell(r, j).Text());
    state.SetItemsProcessed(state.iterations() * (int64_t)table.RecordCount() * table.FieldCount());
}

void EveryCellNarrow(benchmark::State& state)
{
    EveryCell(state, NarrowTablePath(kCellsRecords));
}

void EveryCellWide(benchmark::State& state)
{
    EveryCell(state, WideTablePath());
}

// Every record's cell of one field of the wide table. The kinds repeat every four fields, so
// fields 0, 4, 8, ... are all "C" and differ only in the widths summed before them.
void ColumnOfWide(benchmark::State& state)
{
    DbfTable table;
    if (!OpenOrSkip(table, WideTablePath(), state))
        return;
    int field = (int)state.range(0);
    for (auto _ : state)
        for (int r = 0; r < table.RecordCount(); ++r)
            benchmark::DoNotOptimize(table.GetCell(r, field).Text());
    state.SetItemsProcessed(state.iterations() * (int64_t)table.RecordCount());
}
}  // namespace

BENCHMARK(EveryCellNarrow)->Unit(benchmark::kMillisecond);
BENCHMARK(EveryCellWide)->Unit(benchmark::kMillisecond);
BENCHMARK(ColumnOfWide)->ArgName("field")->Arg(0)->Arg(4)->Arg(12)->Arg(24)->Arg(48)->Arg(72)->Arg(96);
