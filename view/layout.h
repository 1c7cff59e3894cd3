// Where the view draws: one place for the paint and for every reader of what the window shows.
// The sizes are at 96 dots per inch; a paint turns them into device units of its context
// (pixels of the client area) by the context's resolution, once.
#pragma once

#include <stdint.h>

#include "platform/win32.h"
#include "table/dbf_table.h"

const int kLeftMargin = 15;    // x of column 0
const int kColumnPitch = 100;  // x distance between columns
const int kLinePitch = 15;     // y distance between lines and rows
const int kFirstLineY = 15;    // y of the first summary line
const int kLayoutDpi = 96;     // dots per inch at which the sizes above hold
const int kLineBufferSize = 256;

// The lines of the window, counted from the first summary line: four summary lines, an empty
// one, the field names and kinds, another empty one, then one row per record. A table that
// cannot be read now shows one line, at the first summary line's place.
const int kSummaryLineCount = 4;
const int kSummaryLine = 0;
const int kHeadingLine = kSummaryLine + kSummaryLineCount + 1;
const int kHeadingRowCount = 2;  // names, then kinds
const int kRecordLine = kHeadingLine + kHeadingRowCount + 1;
const int kProblemLine = kSummaryLine;

// The layout sizes above in device units of one paint context.
struct ViewMetrics
{
    int leftMargin;
    int columnPitch;
    int linePitch;
    int firstLineY;
};

// The sizes at `dpiX` x `dpiY` dots per inch; a resolution of 0 or less counts as the layout's.
ViewMetrics MetricsForDpi(int dpiX, int dpiY);
// The sizes for a context, by its resolution.
ViewMetrics MetricsOf(HDC dc);

// y of line `line` (see above) and x of column `column`, in device units; 64-bit, as a row of a
// large table lies far below any window.
int64_t LineY(const ViewMetrics& metrics, int64_t line);
int64_t ColumnX(const ViewMetrics& metrics, int column);

// The lines [*first, *end) of `count` lines from the one at `y`, each a text band of `textHeight`,
// that reach the vertical span [top, bottom) of a clip box; an empty range when none does.
void LinesReaching(const ViewMetrics& metrics, int64_t y, int64_t count, int textHeight, LONG top,
                   LONG bottom, int64_t* first, int64_t* end);
// How many of `count` columns start left of `right`.
int ColumnsReaching(const ViewMetrics& metrics, int count, LONG right);

// The rows of a line's text band, from the line's y, that a text's box covers: from below the
// rows that the line above still reaches (a font taller than the line pitch) to the foot of
// the text.
struct TextBox
{
    int top;
    int bottom;
};

TextBox TextBoxOf(const ViewMetrics& metrics, int textHeight);

// What one paint, or one reading of what the window shows, works out once for all it draws:
// the layout at the context's resolution, the clip box with the height of a line of text, and
// the reading of the file it draws.
struct PaintPass
{
    ViewMetrics metrics;
    bool clipped;  // false when the clip box or the text height is unknown: nothing is drawn
    RECT clip;
    int textHeight;
    TextBox box;
    DbfReading reading;
};
