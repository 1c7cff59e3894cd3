// The scripts' window capture of zavrik.exe under Wine: a picture of what it shows for a
// table (scripts/run) and its start-up cost (scripts/measure-startup). It watches the program
// from outside with the helpers of tools/outside, and holds no tests.
#include <stdio.h>

#include "tools/capture/modes.h"
#include "tools/capture/options.h"
#include "tools/outside/dpi_aware.h"

namespace
{
const int kUsageExitCode = 2;
}  // namespace

int main(int argc, char** argv)
{
    if (!DeclareDpiAware())
        return kScreenshotFailed;
    CaptureOptions options;
    if (!ParseCaptureOptions(argc, argv, &options))
        return kUsageExitCode;
    if (!options.screenshot.empty())
        return RunScreenshot(options);
    if (options.measureRuns > 0)
        return RunMeasure(options);
    fprintf(stderr,
            "usage: zavrik_capture --zavrik=EXE --screenshot=OUT.png FOLDER\n"
            "       zavrik_capture --zavrik=EXE --measure[=RUNS] FOLDER...\n");
    return kUsageExitCode;
}
