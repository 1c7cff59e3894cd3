// The main window: its class, its creation and its procedure, and the paint of the table.
#pragma once

#include <windows.h>

class DbfTable;

// Registers the class named g_windowClassName; the atom, or 0 on failure.
ATOM RegisterMainWindowClass(HINSTANCE instance);

// Creates, shows and updates the main window and stores it in g_mainWindow: 1 on success,
// 0 when no window was created. Also stores the instance in g_instance.
int CreateMainWindow(HINSTANCE instance, int showCommand);

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Draws the whole table into the given context: the summary from the first line, then the
// field headings and the records, each after an empty line. Fetches no context of its own.
void PaintTable(HDC dc, const DbfTable& table);
