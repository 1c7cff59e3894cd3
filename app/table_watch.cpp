// A look at the table file once a second, on a timer of the window. A change notification on
// the folder would wake nothing while nothing changes, but Windows may report a size or time
// change only once cached writes reach the disk, which may be seconds later; a look asks for
// the file's size and last write time by its name, which opens nothing and costs a few
// microseconds, so a timer that wakes once a second costs no measurable CPU and shows every
// change within about a second. The window is repainted only when a look saw a change, so an
// idle window never flickers.
//
// Every reading, whether for a paint, a look or a screen reader, lasts only as long as the
// message that needs it: an owner that opens the table the moment a paint has returned always
// finds it free.
#include "app/table_watch.h"

#include "app/globals.h"
#include "table/dbf_table.h"
#include "view/layout.h"

namespace
{
const UINT kLookPeriodMs = 1000;
}  // namespace

void StartTableWatch(HWND window, const char* fileName)
{
    g_liveTable.Follow(g_table, fileName);
    g_liveTable.Release();
    SetTimer(window, kTableLookTimer, kLookPeriodMs, NULL);
}

void EndTableWatch()
{
    g_liveTable.Stop();
}

const DbfTable* TableToShow(const char** problem)
{
    *problem = nullptr;
    if (!g_table)
        return nullptr;
    // Until the watch starts, the table is WinMain's, still opening or open.
    if (!g_liveTable.IsFollowing())
        return g_table->IsOpen() ? g_table : nullptr;
    if (g_liveTable.PrepareForPaint())
        return g_table;
    if (g_liveTable.Problem()[0] != 0)
        *problem = g_liveTable.Problem();
    return nullptr;
}

void ReleaseTableKeepingShown(HWND window, HDC dc, const DbfReading& reading)
{
    RECT client;
    TEXTMETRICA text;
    if (!g_liveTable.IsFollowing() || !GetClientRect(window, &client) || !GetTextMetricsA(dc, &text))
        return;
    ViewMetrics metrics = MetricsOf(dc);
    int64_t first = 0;
    int64_t end = 0;
    LinesReaching(metrics, LineY(metrics, kRecordLine), g_table->RecordRows(reading), text.tmHeight,
                  client.top, client.bottom, &first, &end);
    g_table->KeepRecordsAndRelease(reading, first, end);
}

void EndTableReading()
{
    if (g_liveTable.IsFollowing())
        g_liveTable.Release();
}

int OnTableWatchTimer(HWND window, WPARAM timer)
{
    if (timer != kTableLookTimer)
        return 0;
    // Rows of records that are gone must be wiped, so the background is erased too.
    if (g_liveTable.Look())
        InvalidateRect(window, NULL, TRUE);
    return 1;
}
