// Started where there is no table, the program says so in front of its window and ends.
#include "tests/e2e/zavrik_run.h"
#include "tools/outside/top_windows.h"
#include "tools/outside/wait.h"

namespace
{
class MissingTable : public ZavrikRun
{
};

TEST_F(MissingTable, IsReportedInFrontOfTheWindowAndNothingIsCreated)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(WaitForMessageBox("Error", "No se encontro el archivo"));
    EXPECT_EQ(nullptr, GetWindow(m_box, GW_OWNER)) << "the box has an owner window";
    HWND window = FindProcessWindow(m_process.Id(), kMainClass, kMainTitle);
    ASSERT_NE(nullptr, window) << "no visible main window behind the box";
    EXPECT_TRUE(WaitForInFront(m_box, window, kReactTimeoutMs)) << "the box stays behind the main window";

    PostMessageA(m_box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(EndsWithCode(1));
    EXPECT_TRUE(FolderEntries(m_folder).empty()) << "a file was created in " << m_folder;
}
}  // namespace
