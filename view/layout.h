// Where the view draws. The sizes are at 96 dots per inch; a paint turns them into device
// units of its context (pixels of the client area) by the context's resolution.
#pragma once

const int kLeftMargin = 15;    // x of column 0
const int kColumnPitch = 100;  // x distance between columns
const int kLinePitch = 15;     // y distance between lines and rows
const int kFirstLineY = 15;    // y of the first summary line
const int kLayoutDpi = 96;     // dots per inch at which the sizes above hold
const int kLineBufferSize = 256;

// The layout sizes above in device units of one paint context.
struct ViewMetrics
{
    int leftMargin;
    int columnPitch;
    int linePitch;
    int firstLineY;
};
