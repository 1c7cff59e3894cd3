// The summary lines as the window draws them, in the ANSI code page, and as a reader of the
// window's texts gets them, in UTF-16: one wording for both.
#pragma once

#include <stddef.h>

#include "platform/win32.h"

class DbfTable;
struct DbfReading;

// Summary line `line` (0 to 3) of `table` as `reading` saw the file, into `text` of `size`
// bytes, NUL-terminated and cut to fit.
void SummaryLine(const DbfTable& table, const DbfReading& reading, int line, char* text, size_t size);
// The same line in UTF-16, with the database name converted straight from the table's own code
// page; returns its length in units.
int WideSummaryLine(const DbfTable& table, const DbfReading& reading, int line, WCHAR* wide, int size);
