// A look at the table file once a second, on a timer of the window. A change notification on
// the folder would wake nothing while nothing changes, but Windows may report a size or time
// change only once cached writes reach the disk, which may be seconds later; a look (the
// file's size, its last write time and its header) costs a few microseconds, so a timer that
// wakes once a second costs no measurable CPU and shows every change within about a second.
// The window is repainted only when the look saw a change, so an idle window never flickers.
#include "app/table_watch.h"

#include "app/globals.h"
#include "table/dbf_table.h"

namespace
{
const UINT_PTR kTableWatchTimer = 1;
const UINT kTableWatchPeriodMs = 1000;
}  // namespace

void StartTableWatch(HWND window)
{
    SetTimer(window, kTableWatchTimer, kTableWatchPeriodMs, NULL);
}

int OnTableWatchTimer(HWND window, WPARAM timer)
{
    if (timer != kTableWatchTimer)
        return 0;
    // Rows of records that are gone must be wiped, so the background is erased too.
    if (g_table && g_table->Refresh())
        InvalidateRect(window, NULL, TRUE);
    return 1;
}
