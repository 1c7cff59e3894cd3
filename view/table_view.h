// The paint of the whole table, as the main window does it.
#pragma once

#include "platform/win32.h"

class DbfTable;
struct DbfReading;

// Draws the whole table into the given context: the summary from the first line, then the
// field headings and the records, each after an empty line; nothing for a table that is not
// open. Fetches no context of its own. Returns the y below the last row.
int PaintTable(HDC dc, const DbfTable& table);
// The same with the file as `reading` saw it, which the table's open measured or the caller
// measured once for all it draws.
int PaintTable(HDC dc, const DbfTable& table, const DbfReading& reading);

// Draws the one line a window shows in place of a table it cannot read now, at the first
// summary line. Returns the y below it.
int PaintProblem(HDC dc, const char* problem);
