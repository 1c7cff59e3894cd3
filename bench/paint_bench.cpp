// One paint of a window-sized client area: its cost must be what the window shows, whatever the
// number of records.
#include "bench/bench_tables.h"
#include "benchmark/benchmark.h"
#include "platform/native_probe.h"
#include "table/dbf_table.h"
#include "view/table_view.h"

namespace
{
const RECT kWindowClip = {0, 0, 952, 722};  // a window-sized client area, in pixels

void PaintTableWindow(benchmark::State& state, const std::string& path)
{
    DbfTable table;
    if (!table.Open(path.c_str()))
    {
        state.SkipWithError("the table does not open");
        return;
    }
    PlatformCanvas canvas;
    canvas.clipped = true;
    canvas.clip = kWindowClip;
    size_t drawn = 0;
    for (auto _ : state)
    {
        canvas.texts.clear();
        PaintTable(&canvas, table);
        drawn = canvas.texts.size();
    }
    state.counters["texts"] = (double)drawn;
}

void PaintWindow(benchmark::State& state)
{
    PaintTableWindow(state, NarrowTablePath((int)state.range(0)));
}

// Headings are drawn only where the window shows them, so the field count does not matter.
void PaintManyFields(benchmark::State& state)
{
    PaintTableWindow(state, FieldsTablePath((int)state.range(0)));
}
}  // namespace

BENCHMARK(PaintWindow)->ArgName("records")->Arg(1000)->Arg(100000)->Arg(1000000);
BENCHMARK(PaintManyFields)->ArgName("fields")->Arg(10)->Arg(32767);
