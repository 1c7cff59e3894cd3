// The stand-in shows its message boxes nowhere, so that a passing run prints only results; a
// failed test prints the boxes shown while it ran, after its failures. Linked into the test
// program itself, not through a library, so that the linker keeps its installation.
#include <gtest/gtest.h>
#include <stdio.h>

#include "platform/native_probe.h"
#include "tests/support/shown_boxes_native.h"

namespace
{
// GoogleTest hears of each test's start and end only through a listener of its own class.
class ShownBoxesReport : public testing::EmptyTestEventListener
{
public:
    void OnTestStart(const testing::TestInfo&) override { PlatformClearMessageBoxes(); }

    void OnTestEnd(const testing::TestInfo& test) override
    {
        const testing::TestResult* result = test.result();
        if (result != nullptr && result->Failed())
        {
            for (const PlatformMessageBox& box : PlatformMessageBoxes())
                printf("Message box shown: %s: %s\n", box.caption.c_str(), box.text.c_str());
            fflush(stdout);
        }
        PlatformClearMessageBoxes();
    }
};

int InstallShownBoxesReport()
{
    g_keepShownBoxes = true;
    testing::UnitTest::GetInstance()->listeners().Append(new ShownBoxesReport);
    return 1;
}

const int g_shownBoxesReportInstalled = InstallShownBoxesReport();
}  // namespace
