// Entry point: loads the texts, creates the window and the one table, and runs the loop.
#include <stdlib.h>

#include <new>

#include "app/globals.h"
#include "app/main_window.h"
#include "app/table_watch.h"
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
int RunMessageLoop(HWND window, HACCEL accelerators)
{
    MSG msg = {};
    // -1 is a failure that would repeat at once: it ends the loop too.
    while (GetMessageA(&msg, NULL, 0, 0) > 0)
    {
        // The accelerators are the main window's, whichever of its windows has the message.
        if (!TranslateAcceleratorA(window, accelerators, &msg))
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

typedef BOOL(WINAPI* SetProcessDpiAwareFunction)(void);

// Declares the process aware of the system DPI, so that Windows draws the window as it is
// painted, scaled by the view for that DPI, instead of stretching a 96-DPI bitmap of it. System
// rather than per-monitor awareness: the view draws with the stock font, which follows the
// system DPI; per monitor it would need fonts of its own. Windows before Vista have no such
// function and draw every program unscaled: it is looked up, not imported, so they start.
// Must run before the first window is created, which takes the awareness of its thread.
void DeclareSystemDpiAware()
{
    HMODULE user32 = GetModuleHandleA("user32.dll");
    if (!user32)
        return;
    SetProcessDpiAwareFunction declare =
        (SetProcessDpiAwareFunction)(void (*)(void))GetProcAddress(user32, "SetProcessDPIAware");
    if (declare)
        declare();
}
}  // namespace

// The previous instance and the command line are not used.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand)
{
    DeclareSystemDpiAware();
    LoadStringA(instance, RES_STRING_TITLE, g_titleText, kResourceTextSize);
    LoadStringA(instance, RES_STRING_CLASS, g_windowClassName, kResourceTextSize);
    RegisterMainWindowClass(instance);
    if (!CreateMainWindow(instance, showCommand))
        return 0;
    HACCEL accelerators = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(RES_ACCEL_MAIN));
    if (!OpenTable())
        exit(1);
    StartTableWatch(g_mainWindow, kTableFileName);
    InvalidateRect(g_mainWindow, NULL, FALSE);
    int exitCode = RunMessageLoop(g_mainWindow, accelerators);
    CloseTable();
    return exitCode;
}
