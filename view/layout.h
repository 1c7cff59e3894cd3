// Where the view draws, in device units of the paint context (pixels of the client area).
#pragma once

const int kLeftMargin = 15;    // x of column 0
const int kColumnPitch = 100;  // x distance between columns
const int kLinePitch = 15;     // y distance between lines and rows
const int kFirstLineY = 15;    // y of the first summary line
const int kLineBufferSize = 256;
