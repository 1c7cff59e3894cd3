// The driver's two modes for the scripts, beside its tests.
#pragma once

#include "tests/e2e/options.h"

// --screenshot=OUT.png FOLDER: runs the program in FOLDER, waits until its table is painted,
// saves the whole window as a PNG and ends the program. The folder is only read.
int RunScreenshot(const DriverOptions& options);

// --measure[=RUNS] FOLDER...: for each folder's table, the time from the start of the program
// to the end of its first table paint and its peak working set, the median of RUNS runs,
// printed side by side with their ratios to the first folder's.
int RunMeasure(const DriverOptions& options);
