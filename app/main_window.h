// The main window: its class, its creation and its procedure.
#pragma once

#include <windows.h>

// Registers the class named g_windowClassName; the atom, or 0 on failure.
ATOM RegisterMainWindowClass(HINSTANCE instance);

// Creates, shows and updates the main window and stores it in g_mainWindow: 1 on success,
// 0 when no window was created. Also stores the instance in g_instance.
int CreateMainWindow(HINSTANCE instance, int showCommand);

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
