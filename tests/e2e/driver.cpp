// The end-to-end driver of zavrik.exe: a Windows program of its own that starts the real
// program, finds its windows, reads and captures them and gives it real input. Without a
// mode it runs its tests; --screenshot and --measure serve the scripts.
#include "gtest/gtest.h"
#include "tests/e2e/modes.h"
#include "tests/e2e/options.h"

namespace
{
const int kUsageExitCode = 2;
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (!ParseDriverOptions(argc, argv, &g_options))
        return kUsageExitCode;
    if (!g_options.screenshot.empty())
        return RunScreenshot(g_options);
    if (g_options.measureRuns > 0)
        return RunMeasure(g_options);
    return RUN_ALL_TESTS();
}
