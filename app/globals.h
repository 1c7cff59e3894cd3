// Program-wide state of the application shell, all set during start-up.
#pragma once

#include <windows.h>

#include "table/live_table.h"

// Size of the buffers for the strings loaded from the resources, terminating NUL included.
const int kResourceTextSize = 100;

extern HINSTANCE g_instance;  // set by CreateMainWindow; the About box is loaded from it
extern char g_titleText[kResourceTextSize];
extern char g_windowClassName[kResourceTextSize];
extern HWND g_mainWindow;
// Owned by WinMain; published before it is opened, so a paint may see it half filled.
// Null when there is none, and then nothing is painted.
extern DbfTable* g_table;
// g_table as its file stands under its name, once WinMain has opened it: the window reads the
// table through it, only while it paints.
extern LiveTable g_liveTable;
