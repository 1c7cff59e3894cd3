// The window's watch on its table: what the table's owner does to it shows without the user
// asking, and the table is held only while the window reads it.
#pragma once

#include <windows.h>

// Starts following g_table, which WinMain has just opened from `fileName`, on the window's own
// thread: a look about once a second, and the end of the first reading's short while. The
// watch ends with the window.
void StartTableWatch(HWND window, const char* fileName);

// Before the window draws its table or reads its texts: 1 when g_table is open to be read,
// 0 when it cannot be read now (g_liveTable.Problem() says why) or there is none yet. A reading
// begun here is released a quarter of a second later, however many paints it serves.
int PrepareTable(HWND window);

// For WM_TIMER: 1 when the timer is one of the watch's, after doing its work; 0 for any other.
int OnTableWatchTimer(HWND window, WPARAM timer);
