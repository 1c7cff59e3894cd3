// Entry point: loads the texts, creates the window and the one table, and runs the loop.
#include <stdlib.h>

#include <new>

#include "app/globals.h"
#include "app/main_window.h"
#include "res/resource.h"
#include "table/dbf_table.h"

namespace
{
const char kTableFileName[] = "datos.dbf";

// Creates the table, publishes it in g_table before opening it, and opens the table file:
// 1 when it is open; 0 when it could not be created or opened, with g_table null again and
// any message already shown by Open.
int OpenTable()
{
    g_table = new (std::nothrow) DbfTable;
    if (!g_table)
        return 0;
    if (g_table->Open(kTableFileName))
        return 1;
    delete g_table;
    g_table = NULL;
    return 0;
}

// Runs until the quit message and returns its code.
int RunMessageLoop(HACCEL accelerators)
{
    MSG msg = {};
    // -1 is a failure that would repeat at once: it ends the loop too.
    while (GetMessageA(&msg, NULL, 0, 0) > 0)
    {
        if (!TranslateAcceleratorA(msg.hwnd, accelerators, &msg))
        {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    return (int)msg.wParam;
}

void CloseTable()
{
    g_table->Close();
    delete g_table;
    g_table = NULL;
}
}  // namespace

// The previous instance and the command line are not used.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand)
{
    LoadStringA(instance, RES_STRING_TITLE, g_titleText, kResourceTextSize);
    LoadStringA(instance, RES_STRING_CLASS, g_windowClassName, kResourceTextSize);
    RegisterMainWindowClass(instance);
    if (!CreateMainWindow(instance, showCommand))
        return 0;
    HACCEL accelerators = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(RES_ACCEL_MAIN));
    if (!OpenTable())
        exit(1);
    InvalidateRect(g_mainWindow, NULL, FALSE);
    int exitCode = RunMessageLoop(accelerators);
    CloseTable();
    return exitCode;
}
