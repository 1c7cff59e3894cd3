// The table's texts in UTF-16, converted from the table's own code page straight rather than
// through the ANSI one in which the window draws them: a letter the ANSI code page lacks (drawn
// as "?") keeps its identity for whoever reads the window's texts by other means.
#pragma once

#include <stddef.h>

#include "platform/win32.h"
#include "table/dbf_cell.h"

class DbfTable;
struct DbfReading;

// Room for the longest text below and its NUL: no code page turns a byte into more than two
// UTF-16 units.
const int kWideTextSize = 2 * kMaxStoredText + 1;

// `count` bytes in `codePage` (0: the ANSI code page) as UTF-16 into `wide` of `size` units (at
// least 1), NUL-terminated, of whole characters only and cut at a character to fit. Returns the
// length in units.
int WideFromCodePage(UINT codePage, const char* bytes, size_t count, WCHAR* wide, int size);

// The text of the cell that a paint of `reading` draws at row `record`, column `field`.
int WideCellText(const DbfTable& table, const DbfReading& reading, int record, int field, WCHAR* wide,
                 int size);
// The name of a valid field, and the database name.
int WideFieldName(const DbfTable& table, int field, WCHAR* wide, int size);
int WideDatabaseName(const DbfTable& table, WCHAR* wide, int size);
