// The window's watch on its table: what the table's owner writes shows without the user asking.
#pragma once

#include <windows.h>

// Starts looking at g_table's file about once a second, on the window's own thread. The watch
// ends with the window.
void StartTableWatch(HWND window);

// For WM_TIMER: 1 when the timer is the watch's, after looking at the table and repainting the
// window if its file changed; 0 for any other timer.
int OnTableWatchTimer(HWND window, WPARAM timer);
