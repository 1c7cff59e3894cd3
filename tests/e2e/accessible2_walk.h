// The table as a screen reader's table commands read it through IAccessible2: the table object
// found in the MSAA tree, its IAccessibleTable2 (sizes, column and row descriptions, every cell
// by row and column), each cell's IAccessibleTableCell (its place, its heading, its table) and
// parent, and the focused cell's place. Shared by the driver and the walker programs of both
// widths, so that the two readings can be compared as text.
#pragma once

#include <windows.h>

#include <string>

#include "tests/e2e/accessible_walk.h"

// Reads the table of `window` through IAccessible2: 1 with its text in `*text`, one line per
// column, row and cell ("! " lines for what disagreed); 0 when the window gives no client object.
int ReadTableThroughAccessible2(HWND window, std::string* text);

// The same text as the MSAA walk of the window says it should be.
std::string TableTextOfWalk(const Walk& walk);
