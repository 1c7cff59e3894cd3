// The capture tool's two modes, one for each script.
#pragma once

#include "tools/capture/options.h"

// --screenshot=OUT.png FOLDER: runs the program in FOLDER and waits until its window has
// painted and stays still, or until it shows a message box instead; saves the whole window,
// or the box, as a PNG and ends the program. The folder is only read. Exit code 0 for the
// window; kScreenshotBox for a box, after printing its caption and message on one line;
// kScreenshotFailed when there is no picture to save.
const int kScreenshotBox = 1;
const int kScreenshotFailed = 3;
int RunScreenshot(const CaptureOptions& options);

// --measure[=RUNS] FOLDER...: for each folder's table, the time from the start of the program
// to the end of its first table paint and its peak working set, the median of RUNS runs,
// printed side by side with their ratios to the first folder's.
int RunMeasure(const CaptureOptions& options);
