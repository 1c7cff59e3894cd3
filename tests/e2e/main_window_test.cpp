// The main window: its title, class and menu bar, whatever the command line holds.
#include <vector>

#include "tests/e2e/menu_bar.h"
#include "tests/e2e/zavrik_run.h"
#include "tools/outside/pixels.h"
#include "tools/outside/top_windows.h"
#include "tools/outside/wait.h"

namespace
{
class MainWindow : public ZavrikRun
{
};

// The program's menu bar equals the one the driver draws with the two titles, access keys
// and all: menus of another process cannot be read, but their pixels can.
TEST_F(MainWindow, HasItsTitleClassAndMenuBar)
{
    Bytes table;
    ASSERT_TRUE(ReadCorpusTable("setup.dbf", &table));
    PutTable(table);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(WaitForMainWindow());
    EXPECT_EQ(kMainClass, ClassOf(m_window));
    ASSERT_NE(nullptr, GetMenu(m_window)) << "the window has no menu bar";
    ASSERT_TRUE(ShowsTable());

    RECT place;
    ASSERT_TRUE(GetWindowRect(m_window, &place));
    Image program = CaptureWindow(m_window);
    RECT band;
    Image reference = ReferenceWindow(place, kMenuTitles, &band);
    ASSERT_GT(reference.width, 0) << "the driver's reference window failed";
    POINT first = {};
    EXPECT_EQ(0, CountDifferences(Crop(program, band), Crop(reference, band), &first))
        << "the menu bar differs from one with the expected titles, first at (" << first.x << ", " << first.y
        << ")";
}

class CommandLine : public ZavrikRun, public testing::WithParamInterface<const char*>
{
};

TEST_P(CommandLine, ChangesNothing)
{
    PutTable(SmallTable());
    ASSERT_TRUE(Start(GetParam()));
    ASSERT_TRUE(WaitForMainWindow());
    EXPECT_TRUE(ShowsTable());
    PostMessageA(m_window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(EndsWithCode(0));
}

INSTANTIATE_TEST_SUITE_P(Arguments, CommandLine,
                         testing::Values("", "otra.dbf", "/x -y --z", "\"C:\\no existe\\datos.dbf\" 1 2 3"),
                         [](const testing::TestParamInfo<const char*>& info)
                         { return "Arguments" + std::to_string(info.index); });
}  // namespace
