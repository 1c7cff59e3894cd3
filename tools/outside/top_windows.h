// The top-level windows of another process, found and read from outside it.
#pragma once

#include <windows.h>

#include <string>

const char kDialogClass[] = "#32770";  // message boxes and dialog boxes
const char kPopupMenuClass[] = "#32768";

std::string WindowText(HWND window);
std::string ClassOf(HWND window);

// A visible top-level window of the process with this class (with a null class, any that no
// other window owns: a main window) and, unless `caption` is null, this caption; null when there
// is none.
HWND FindProcessWindow(DWORD processId, const char* className, const char* caption);

// Waits for such a window; null after the timeout or as soon as the process has ended.
HWND WaitForProcessWindow(HANDLE process, DWORD processId, const char* className, const char* caption,
                          DWORD timeoutMs);

// 1 when the window has gone (destroyed or hidden) within the timeout.
int WaitForWindowGone(HWND window, DWORD timeoutMs);

// The message of a message box: the text of its Static child that has one.
std::string MessageBoxText(HWND box);

// 1 when `front` is above `back` in the z-order of the top-level windows.
int IsInFrontOf(HWND front, HWND back);

// 1 when `front` comes above `back` within the timeout. Wine shows a new window a moment
// before it moves the window to the top, so a window found visible may not be in front yet.
int WaitForInFront(HWND front, HWND back, DWORD timeoutMs);

// 1 when a visible top-level window of another process lies over part of `window`: what the
// screen shows there is not `window`.
int IsCoveredByOthers(HWND window);
