// The main window's accessible tree (Microsoft Active Accessibility): what a screen reader, a
// magnifier or any automation reads of the window, and the keyboard's current cell, which
// readers follow. Nothing is loaded or read until a reader first asks (WM_GETOBJECT); from then
// on the tree is read again with each paint, from the paint's own reading of the table and its
// layout. Every object a reader holds answers from the reading it was made on: once a paint
// shows something else, it is gone, and a walk from the window reads the new one. The picture
// does not change: the current cell is the readers' alone, the view has no selection.
// What the tree holds and how it is walked (accessible_view.h, accessible_tree.h) know nothing
// of COM, so that a UI Automation provider could answer from them beside these objects.
#pragma once

#include <windows.h>

#include "app/accessible_tree.h"
#include "app/accessible_view.h"

class DbfTable;

// For the window procedure, one call per message.
// WM_GETOBJECT: the client object for OBJID_CLIENT; DefWindowProc's answer for any other.
LRESULT OnAccessibleGetObject(HWND window, WPARAM wParam, LPARAM lParam);
// WM_KEYDOWN: 1 when the key moved the current cell (or would have, at an edge).
int OnAccessibleKey(HWND window, WPARAM key);
// WM_SETFOCUS: the readers are told which cell the keyboard is on, also before any asked.
void OnAccessibleFocus(HWND window);
// After WM_PAINT drew `table` into `dc` (null: the line `problem`, or nothing when it is null
// too), before its EndPaint: the tree is read again from the same reading, and when what it
// shows changed the readers are told (one reorder of the table), the current cell staying on
// its record and field.
void AfterAccessiblePaint(HWND window, HDC dc, const DbfTable* table, const char* problem);
// WM_DESTROY: every object given out is disconnected, the tree dropped.
void EndAccessibleWindow(HWND window);

// For the objects (accessible_object.h), on the window's thread.
// The window whose tree is read; null once it has ended.
HWND AccessibleWindow();
// What the window shows, as read last: at the first request, then with each paint.
const AccessibleView& AccessibleViewNow();
// The number of that reading: it changes whenever a paint shows something else, and an object
// made on an earlier one is gone.
unsigned AccessibleReading();
// The keyboard's current object on that view: a cell, the problem line, or the client.
AccessibleAddress AccessibleCurrent();
// 1 when the window has the keyboard, and so the current object the focus.
int AccessibleWindowHasFocus();
// Makes an existing focusable object the current one, telling the readers: 1 when it is.
int MakeAccessibleCurrent(AccessibleAddress address);
// The window's title, which names the client object.
const WCHAR* AccessibleTitle();
