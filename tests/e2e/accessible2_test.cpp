// The program's table read from outside through IAccessible2, as a screen reader's table
// commands read it, through the proxy of the system (Wine's here): the table agrees with the
// MSAA tree row for row and cell for cell for readers of both widths, in the table's own
// letters, and a focus event's cell says its row and column.
#include <oleacc.h>

#include "tests/e2e/accessible2_walk.h"
#include "tests/e2e/accessible_run.h"
#include "tests/e2e/input.h"
#include "tests/e2e/written_in.h"
#include "tests/e2e/zavrik_run.h"
#include "tests/support/table_bytes.h"
#include "tools/outside/wait.h"

namespace
{
const unsigned char kWindows1251Mark = 0xC9;

class Accessible2Table : public ZavrikRun
{
protected:
    void TearDown() override
    {
        if (m_window)
            PostMessageA(m_window, WM_CLOSE, 0, 0);
        ZavrikRun::TearDown();
    }

    // The program on `table`, in front, its first cell focused.
    void StartOn(const Bytes& table)
    {
        PutTable(table);
        ASSERT_TRUE(Start());
        ASSERT_TRUE(WaitForMainWindow());
        ASSERT_TRUE(ShowsTable());
        ASSERT_TRUE(BringToFront(m_window));
        std::wstring name;
        std::wstring description;
        ASSERT_TRUE(WaitUntil(
            kReactTimeoutMs, [&] { return FocusOf(m_window, &name, &description) && !description.empty(); }));
    }

    // What the MSAA tree says the table is, and the driver's own reading of it.
    void ExpectTableAgreesWithTheTree(std::string* expected)
    {
        Walk walk;
        ASSERT_TRUE(WalkOf(m_window, &walk));
        *expected = TableTextOfWalk(walk);
        ASSERT_NE(std::string::npos, expected->find("focus 0,0")) << *expected;
        std::string read;
        ASSERT_TRUE(TableThroughAccessible2(m_window, &read));
        EXPECT_EQ(*expected, read);
    }
};

// The driver and the walkers of both widths read the table through IAccessible2 as the MSAA
// tree shows it.
TEST_F(Accessible2Table, AgreesWithTheTreeForReadersOfBothWidths)
{
    Bytes example;
    ASSERT_TRUE(ReadExampleTable(&example));
    StartOn(example);
    std::string expected;
    ASSERT_NO_FATAL_FAILURE(ExpectTableAgreesWithTheTree(&expected));
    for (bool otherWidth : {false, true})
    {
        std::string walker = WalkerPath(otherWidth);
        if (walker.empty())
        {
            ASSERT_TRUE(otherWidth) << "the walker of the driver's width is not built";
            GTEST_SKIP() << "the walker of the other width is not built: build the other Windows preset";
        }
        std::string text;
        ASSERT_TRUE(RunWalker(walker, m_window, m_folder + ".table.txt", &text, "--table"));
        EXPECT_EQ(expected, text) << walker;
    }
}

// Letters the ANSI code page lacks reach the reader as they are, headings and cells.
TEST_F(Accessible2Table, ReadsTheTableInItsOwnLetters)
{
    Bytes table = WithMark(TableBytes({{WrittenIn(1251, "ГОРОД"), 'C', 12, 0}, {"NUMERO", 'N', 4, 0}})
                               .Record(WrittenIn(1251, "Москва      ") + "  12")
                               .Record(WrittenIn(1251, "Тверь       ") + "   7")
                               .DatabaseName(WrittenIn(1251, "Россия"))
                               .Build(),
                           kWindows1251Mark);
    StartOn(table);
    std::string expected;
    ASSERT_NO_FATAL_FAILURE(ExpectTableAgreesWithTheTree(&expected));
    EXPECT_NE(std::string::npos, expected.find("table \"Россия\": 2 rows, 2 columns"));
    EXPECT_NE(std::string::npos, expected.find("column 0 \"ГОРОД\""));
    EXPECT_NE(std::string::npos,
              expected.find("cell 1,0 \"Тверь\" header \"ГОРОД\" in \"Registro 2 de 2\" of \"Россия\""));
    std::string walker = WalkerPath(true);
    if (walker.empty())
        GTEST_SKIP() << "the walker of the other width is not built: build the other Windows preset";
    std::string text;
    ASSERT_TRUE(RunWalker(walker, m_window, m_folder + ".table.txt", &text, "--table"));
    EXPECT_EQ(expected, text);
}

// Each move of the keyboard's cell is a focus event whose object is the cell, with its row and
// column.
TEST_F(Accessible2Table, FocusEventsGiveTheCellsRowAndColumn)
{
    StartOn(SmallTable());
    AccessibleEvents focus(m_process.Id(), EVENT_OBJECT_FOCUS);
    std::wstring name;
    long role = 0;
    std::string place;
    PressKey(VK_DOWN);
    ASSERT_TRUE(focus.WaitFor(L"NOMBRE, registro 2 de 2", &name, &role, &place));
    EXPECT_EQ("1,0", place);
    PressKey(VK_RIGHT);
    ASSERT_TRUE(focus.WaitFor(L"PRECIO, registro 2 de 2", &name, &role, &place));
    EXPECT_EQ(L"0.95", name);
    EXPECT_EQ("1,1", place);
}
}  // namespace
