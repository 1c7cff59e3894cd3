// What the window must show for a table file: its paint, text by text, as far as it reaches
// a client area of a given size.
#pragma once

#include "tests/e2e/table_reading.h"
#include "tests/e2e/text_render.h"

// Every text of the paint that starts inside a client area of this size, in the order the
// paint draws them (a later text covers an earlier one where they meet). The table must open.
std::vector<PlacedText> ExpectedTexts(const TableReading& table, int clientWidth, int clientHeight);
