// The program's accessible tree, read from outside as a screen reader reads it: every text the
// window draws is an object where it is drawn, in the table's own letters, the same to readers
// of both widths; the keyboard's current cell has the focus and moves with the arrows, each
// move told to readers; what the table's owner appends reaches the tree by itself.
#include <oleacc.h>
#include <psapi.h>
#include <string.h>

#include "tests/e2e/accessible_run.h"
#include "tests/e2e/input.h"
#include "tests/e2e/written_in.h"
#include "tests/e2e/zavrik_run.h"
#include "tests/support/table_bytes.h"
#include "tools/outside/paths.h"
#include "tools/outside/view_check.h"
#include "tools/outside/wait.h"

namespace
{
const unsigned char kWindows1251Mark = 0xC9;
const int kMostModules = 512;

// 1 when the process has loaded a module of that file name.
int HasModule(HANDLE process, const char* name)
{
    HMODULE modules[kMostModules];
    DWORD needed = 0;
    if (!EnumProcessModules(process, modules, sizeof modules, &needed))
        return 0;
    for (DWORD i = 0; i < needed / sizeof(HMODULE) && i < (DWORD)kMostModules; ++i)
    {
        char file[MAX_PATH] = "";
        GetModuleBaseNameA(process, modules[i], file, sizeof file);
        if (_stricmp(file, name) == 0)
            return 1;
    }
    return 0;
}

class AccessibleTree : public ZavrikRun
{
protected:
    void TearDown() override
    {
        if (m_window)
            PostMessageA(m_window, WM_CLOSE, 0, 0);
        ZavrikRun::TearDown();
    }

    void StartOn(const Bytes& table)
    {
        PutTable(table);
        ASSERT_TRUE(Start());
        ASSERT_TRUE(WaitForMainWindow());
        ASSERT_TRUE(ShowsTable());
    }

    std::string WalkerOutput() const { return m_folder + ".walk.txt"; }

    // A program of the session writes `table` over the table, in place, as its owner would.
    void OwnerWrites(const Bytes& table)
    {
        HANDLE file =
            CreateFileA(m_tablePath.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, file) << GetLastError();
        DWORD written = 0;
        BOOL wrote = WriteFile(file, table.data(), (DWORD)table.size(), &written, nullptr);
        CloseHandle(file);
        ASSERT_TRUE(wrote && written == table.size());
        m_table = table;
    }

    // A walk that shows the table as the driver reads it.
    void ExpectTreeOfTable(Walk* walk)
    {
        ASSERT_TRUE(WalkOf(m_window, walk));
        TableReading reading(m_table);
        EXPECT_TRUE(TreeShows(*walk, m_window, reading, LayoutOf(m_window)));
    }
};

TEST_F(AccessibleTree, HoldsEveryTextOfTheExampleTableWhereItIsDrawn)
{
    Bytes example;
    ASSERT_TRUE(ReadExampleTable(&example));
    StartOn(example);
    Walk walk;
    ExpectTreeOfTable(&walk);
    EXPECT_EQ(4u, ObjectsOfRole(walk, ROLE_SYSTEM_STATICTEXT).size());
    EXPECT_EQ(1u, ObjectsOfRole(walk, ROLE_SYSTEM_TABLE).size());
    EXPECT_EQ(walk.objects[1].parent, 0);
}

// The accessibility library is loaded when a reader first asks, not before.
TEST_F(AccessibleTree, IsLoadedOnlyWhenAReaderAsks)
{
    StartOn(SmallTable());
    ASSERT_TRUE(HasModule(m_process.Handle(), "user32.dll")) << "the program's modules cannot be listed";
    EXPECT_FALSE(HasModule(m_process.Handle(), "oleacc.dll"));
    Walk walk;
    ASSERT_TRUE(WalkOf(m_window, &walk));
    EXPECT_TRUE(HasModule(m_process.Handle(), "oleacc.dll"));
}

// Readers of both widths, in other processes, read the same tree as the driver.
TEST_F(AccessibleTree, IsTheSameToWalkersOfBothWidths)
{
    Bytes example;
    ASSERT_TRUE(ReadExampleTable(&example));
    StartOn(example);
    Walk walk;
    ASSERT_TRUE(WalkOf(m_window, &walk));
    std::string expected = WalkText(walk);
    for (bool otherWidth : {false, true})
    {
        std::string walker = WalkerPath(otherWidth);
        if (walker.empty())
        {
            ASSERT_TRUE(otherWidth) << "the walker of the driver's width is not built";
            GTEST_SKIP() << "the walker of the other width is not built: build the other Windows preset";
        }
        std::string text;
        ASSERT_TRUE(RunWalker(walker, m_window, WalkerOutput(), &text));
        EXPECT_EQ(expected, text) << walker;
    }
}

// Letters the ANSI code page lacks are drawn as "?" and read as they are.
TEST_F(AccessibleTree, ReadsTheTableInItsOwnLetters)
{
    Bytes table = WithMark(TableBytes({{WrittenIn(1251, "ГОРОД"), 'C', 12, 0}, {"NUMERO", 'N', 4, 0}})
                               .Record(WrittenIn(1251, "Москва      ") + "  12")
                               .Record(WrittenIn(1251, "Тверь       ") + "   7")
                               .DatabaseName(WrittenIn(1251, "Россия"))
                               .Build(),
                           kWindows1251Mark);
    StartOn(table);
    Walk walk;
    ExpectTreeOfTable(&walk);
    std::vector<const WalkedObject*> cells = ObjectsOfRole(walk, ROLE_SYSTEM_CELL);
    ASSERT_EQ(4u, cells.size());
    EXPECT_EQ(L"Москва", cells[0]->name);
    EXPECT_EQ(L"ГОРОД, registro 2 de 2", cells[2]->description);
    EXPECT_EQ(L"ГОРОД", ObjectsOfRole(walk, ROLE_SYSTEM_COLUMNHEADER)[0]->name);
    EXPECT_EQ(L"Base De Datos : Россия", ObjectsOfRole(walk, ROLE_SYSTEM_STATICTEXT)[3]->name);
    EXPECT_EQ(L"Россия", ObjectsOfRole(walk, ROLE_SYSTEM_TABLE)[0]->name);
}

// In front, the first cell has the focus; Right and Down move it, each move an event a reader
// resolves to the new cell.
TEST_F(AccessibleTree, FocusIsOnACellThatTheArrowsMove)
{
    StartOn(SmallTable());
    Walk walk;
    ASSERT_TRUE(WalkOf(m_window, &walk));
    ASSERT_TRUE(BringToFront(m_window));
    std::wstring name;
    std::wstring description;
    ASSERT_TRUE(WaitUntil(kReactTimeoutMs,
                          [&] { return FocusOf(m_window, &name, &description) && !description.empty(); }));
    EXPECT_EQ(L"Pan", name);
    EXPECT_EQ(L"NOMBRE, registro 1 de 2", description);

    AccessibleEvents focus(m_process.Id(), EVENT_OBJECT_FOCUS);
    long role = 0;
    PressKey(VK_RIGHT);
    ASSERT_TRUE(focus.WaitFor(L"PRECIO, registro 1 de 2", &name, &role));
    EXPECT_EQ(L"1.20", name);
    EXPECT_EQ(ROLE_SYSTEM_CELL, role);
    PressKey(VK_DOWN);
    ASSERT_TRUE(focus.WaitFor(L"PRECIO, registro 2 de 2", &name, &role));
    EXPECT_EQ(L"0.95", name);
    ASSERT_TRUE(FocusOf(m_window, &name, &description));
    EXPECT_EQ(L"PRECIO, registro 2 de 2", description);
}

// Records that a program of the session appends reach the tree with one reorder of the table.
TEST_F(AccessibleTree, FollowsTheRecordsTheOwnerAppends)
{
    StartOn(SmallTable());
    Walk walk;
    ASSERT_TRUE(WalkOf(m_window, &walk));
    ASSERT_EQ(4u, ObjectsOfRole(walk, ROLE_SYSTEM_CELL).size());
    AccessibleEvents reorders(m_process.Id(), EVENT_OBJECT_REORDER);

    Bytes longer = TableBytes({{"NOMBRE", 'C', 10, 0}, {"PRECIO", 'N', 6, 2}})
                       .Record("Pan         1.20")
                       .Record("Leche       0.95")
                       .Record("Huevos      2.10")
                       .DatabaseName("tienda")
                       .Build();
    ASSERT_NO_FATAL_FAILURE(OwnerWrites(longer));

    std::wstring name;
    long role = 0;
    ASSERT_TRUE(reorders.WaitFor(nullptr, &name, &role));
    EXPECT_EQ(ROLE_SYSTEM_TABLE, role);
    ASSERT_TRUE(
        WaitUntil(kPaintTimeoutMs, [&]
                  { return WalkOf(m_window, &walk) && ObjectsOfRole(walk, ROLE_SYSTEM_CELL).size() == 6; }));
    TableReading reading(m_table);
    EXPECT_TRUE(TreeShows(walk, m_window, reading, LayoutOf(m_window)));
    EXPECT_EQ(L"Huevos", ObjectsOfRole(walk, ROLE_SYSTEM_CELL)[4]->name);
}
// The owner rewrites the text of the keyboard's cell in place: readers hear its new name, the
// cell staying where it was.
TEST_F(AccessibleTree, TellsTheNewNameOfTheCurrentCell)
{
    StartOn(SmallTable());
    Walk walk;
    ASSERT_TRUE(WalkOf(m_window, &walk));
    AccessibleEvents names(m_process.Id(), EVENT_OBJECT_NAMECHANGE);
    Bytes renamed = TableBytes({{"NOMBRE", 'C', 10, 0}, {"PRECIO", 'N', 6, 2}})
                        .Record("Pon         1.20")
                        .Record("Leche       0.95")
                        .DatabaseName("tienda")
                        .Build();
    ASSERT_NO_FATAL_FAILURE(OwnerWrites(renamed));
    std::wstring name;
    long role = 0;
    ASSERT_TRUE(names.WaitFor(L"NOMBRE, registro 1 de 2", &name, &role));
    EXPECT_EQ(L"Pon", name);
    EXPECT_EQ(ROLE_SYSTEM_CELL, role);
}

// A table that cannot be read gives the one line the window shows in its place, and no table;
// back under its name, the table again.
TEST_F(AccessibleTree, HoldsTheOneLineOfATableThatCannotBeRead)
{
    StartOn(SmallTable());
    // Inside the test's own folder, which the next run starts afresh, whatever this one left.
    std::string away = JoinPath(m_folder, "aparte.bak");
    ASSERT_TRUE(WaitUntil(kReactTimeoutMs, [&] { return MoveFileA(m_tablePath.c_str(), away.c_str()) != 0; }))
        << GetLastError();
    ASSERT_TRUE(ShowsLine("No se encontro el archivo"));
    Walk walk;
    ASSERT_TRUE(
        WaitUntil(kPaintTimeoutMs,
                  [&] { return WalkOf(m_window, &walk) && ObjectsOfRole(walk, ROLE_SYSTEM_TABLE).empty(); }));
    ASSERT_EQ(2u, walk.objects.size()) << WalkText(walk);
    EXPECT_EQ(L"No se encontro el archivo", walk.objects[1].name);
    EXPECT_EQ(ROLE_SYSTEM_STATICTEXT, walk.objects[1].role);
    Layout layout = LayoutOf(m_window);
    POINT origin = {0, 0};
    ClientToScreen(m_window, &origin);
    EXPECT_EQ(origin.x + layout.leftMargin, walk.objects[1].box.left);
    EXPECT_EQ(origin.y + layout.firstLineY, walk.objects[1].box.top);

    ASSERT_TRUE(WaitUntil(kReactTimeoutMs, [&] { return MoveFileA(away.c_str(), m_tablePath.c_str()) != 0; }))
        << GetLastError();
    ASSERT_TRUE(ShowsTable());
    ASSERT_TRUE(
        WaitUntil(kPaintTimeoutMs, [&]
                  { return WalkOf(m_window, &walk) && ObjectsOfRole(walk, ROLE_SYSTEM_CELL).size() == 4; }));
    TableReading reading(m_table);
    EXPECT_TRUE(TreeShows(walk, m_window, reading, layout));
}
}  // namespace
