// What the window must show for a table file: its paint, text by text, as far as it reaches
// a client area of a given size, at the paint context's DPI.
#pragma once

#include "tools/outside/table_reading.h"
#include "tools/outside/text_render.h"

// The DPI that the layout's sizes are given at.
const int kBaseDpi = 96;

// Where the paint puts its texts, in pixels, at a DPI across (x) and down (y).
struct Layout
{
    explicit Layout(int dpiX = kBaseDpi, int dpiY = kBaseDpi);

    int leftMargin;   // x of column 0
    int columnPitch;  // x distance between columns
    int linePitch;    // y distance between lines and rows
    int firstLineY;   // y of the first summary line
};

// Every text of the paint that starts inside a client area of this size, in the order the
// paint draws them (a later text covers an earlier one where they meet). The table must open.
std::vector<PlacedText> ExpectedTexts(const TableReading& table, int clientWidth, int clientHeight,
                                      const Layout& layout = Layout());
