// The window's watch on its table: what the table's owner does to it shows without the user
// asking, and the table is held only while one message of the window reads it.
#pragma once

#include <windows.h>

class DbfTable;
struct DbfReading;

// The timer of the looks at the table, whose WM_TIMER a test may also send to make a look now.
const UINT_PTR kTableLookTimer = 1;

// Starts following g_table, which WinMain has just opened from `fileName`, on the window's own
// thread: a look about once a second. The first reading is released at once, as every later
// one is at the end of its message.
void StartTableWatch(HWND window, const char* fileName);
// WM_DESTROY: the table is followed no more; it stays WinMain's to close.
void EndTableWatch();

// What the window shows now: g_table, read by its name within this message, or null, with
// `*problem` the line shown in its place (null when there is none to show: no table yet).
const DbfTable* TableToShow(const char** problem);

// Before the window draws `reading` of g_table into `dc`: the records that reach its client
// area are copied out of the file and the file released, so that the owner meets the reading
// for the opening only, not for the drawing too. Nothing when the copy cannot be made: the
// drawing then reads the file, released at the message's end as ever.
void ReleaseTableKeepingShown(HWND window, HDC dc, const DbfReading& reading);

// After each message of the window: whatever of the table the message read is released, so
// that nothing is held while the window waits.
void EndTableReading();

// For WM_TIMER: 1 when the timer is the watch's, after doing its work; 0 for any other.
int OnTableWatchTimer(HWND window, WPARAM timer);
