// A run of the program with Wine's relay trace of its calls, for check_dpi_declaration.cmake,
// which reads in the trace that the DPI awareness was declared before the first window was
// created. Wine's own awareness queries cannot tell: every program there reports per-monitor
// awareness, declared or not. Only the program is traced, not the driver; the trace goes to the
// standard error the two share. Without ZAVRIK_RELAY_TRACE set the test is skipped.
#include <stdlib.h>

#include "tests/e2e/zavrik_run.h"

namespace
{
const char kTraceRequest[] = "ZAVRIK_RELAY_TRACE";
const char kWineDebug[] = "WINEDEBUG";

class DpiDeclaration : public ZavrikRun
{
};

TEST_F(DpiDeclaration, TracedRunToTheWindowAndItsEnd)
{
    if (getenv(kTraceRequest) == nullptr)
        GTEST_SKIP() << "run by check_dpi_declaration.cmake";
    PutTable(SmallTable());
    char previous[256] = "";
    DWORD hadOne = GetEnvironmentVariableA(kWineDebug, previous, sizeof previous);
    SetEnvironmentVariableA(kWineDebug, "-all,+relay");
    testing::AssertionResult started = Start();
    SetEnvironmentVariableA(kWineDebug, hadOne ? previous : nullptr);
    ASSERT_TRUE(started);
    ASSERT_TRUE(WaitForMainWindow());
    EXPECT_TRUE(ShowsTable());
    PostMessageA(m_window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(EndsWithCode(0));
}
}  // namespace
