// A look at the table file once a second, on a timer of the window. A change notification on
// the folder would wake nothing while nothing changes, but Windows may report a size or time
// change only once cached writes reach the disk, which may be seconds later; a look asks for
// the file's size and last write time by its name, which opens nothing and costs a few
// microseconds, so a timer that wakes once a second costs no measurable CPU and shows every
// change within about a second. The window is repainted only when the look saw a change, so an
// idle window never flickers.
//
// A paint opens the table and keeps it for a quarter of a second at most, so that a burst of
// paints (a window dragged over this one) reads it once; then everything is released, and an
// idle window holds nothing of the table.
#include "app/table_watch.h"

#include "app/globals.h"
#include "table/dbf_table.h"

namespace
{
const UINT_PTR kLookTimer = 1;
const UINT kLookPeriodMs = 1000;
const UINT_PTR kReleaseTimer = 2;
const UINT kHoldMs = 250;  // how long a reading stays open for the paints that follow it

void HoldBriefly(HWND window)
{
    SetTimer(window, kReleaseTimer, kHoldMs, NULL);
}
}  // namespace

void StartTableWatch(HWND window, const char* fileName)
{
    g_liveTable.Follow(g_table, fileName);
    HoldBriefly(window);
    SetTimer(window, kLookTimer, kLookPeriodMs, NULL);
}

int PrepareTable(HWND window)
{
    if (!g_table)
        return 0;
    // Until the watch starts, the table is WinMain's, still opening or open.
    if (!g_liveTable.IsFollowing())
        return g_table->IsOpen();
    int opened = 0;
    int readable = g_liveTable.PrepareForPaint(&opened);
    if (opened)
        HoldBriefly(window);
    return readable;
}

int OnTableWatchTimer(HWND window, WPARAM timer)
{
    if (timer == kReleaseTimer)
    {
        KillTimer(window, kReleaseTimer);
        g_liveTable.Release();
        return 1;
    }
    if (timer != kLookTimer)
        return 0;
    // Rows of records that are gone must be wiped, so the background is erased too.
    if (g_liveTable.Look())
        InvalidateRect(window, NULL, TRUE);
    return 1;
}
