/*
 * Drives the program from outside, as a user at the screen would: files are put in a folder named
 * after the test, the process is started there, its windows are found, and the captured client
 * area is compared with a picture drawn from the table's bytes. A test puts its files first,
 * starts the program, and waits for the main window before the checks of the client area, which
 * read m_window. The bytes put are kept in the fixture, both to build the expected picture and to
 * compare with the files in TearDown. Most steps return an AssertionResult, so the test decides
 * whether a failure stops it.
 */
#include "tests/e2e/zavrik_run.h"

#include <algorithm>

#include "tests/e2e/options.h"
#include "tests/support/table_bytes.h"
#include "tools/outside/png.h"
#include "tools/outside/table_reading.h"
#include "tools/outside/top_windows.h"
#include "tools/outside/view_check.h"
#include "tools/outside/wait.h"

namespace
{
const char kFilesFolder[] = "test-files\\e2e";
const char kCodePageFileName[] = "datos.cpg";

std::string CurrentFolder()
{
    char folder[MAX_PATH] = "";
    GetCurrentDirectoryA(sizeof folder, folder);
    return folder;
}

// "Suite.Test", with the parameter's slash made part of the name.
std::string TestId()
{
    // Null when no test is running, so this may be called only from a test or its SetUp and
    // TearDown.
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string id = std::string(test->test_suite_name()) + "." + test->name();
    // A slash left in would split the folder's name into nested folders: "Sizes/Window.Shows/3"
    // becomes "Sizes_Window.Shows_3".
    std::replace(id.begin(), id.end(), '/', '_');
    return id;
}

testing::AssertionResult ReadInto(const std::string& path, Bytes* bytes)
{
    if (!ReadFileBytes(path, bytes))
        return testing::AssertionFailure() << "cannot read " << path;
    return testing::AssertionSuccess();
}

std::string DescribeMismatch(const Image& actual, const Image& expected)
{
    POINT first = {};
    // A negative count stands for pictures of different sizes; `first` is then not used and the
    // two sizes are told instead.
    long count = CountDifferences(actual, expected, &first);
    if (count < 0)
        return "the capture is " + std::to_string(actual.width) + "x" + std::to_string(actual.height) +
               ", the client area " + std::to_string(expected.width) + "x" + std::to_string(expected.height);
    return std::to_string(count) + " pixels differ, the first at (" + std::to_string(first.x) + ", " +
           std::to_string(first.y) + ")";
}

// What a message box of the program says, when one is shown in place of the table.
std::string BoxNote(DWORD processId)
{
    HWND box = FindProcessWindow(processId, kDialogClass, nullptr);
    if (box == nullptr)
        return "";
    return "; the program shows \"" + MessageBoxText(box) + "\" under \"" + WindowText(box) + "\"";
}
}  // namespace

void ZavrikRun::SetUp()
{
    m_folder = JoinPath(JoinPath(CurrentFolder(), kFilesFolder), TestId());
    m_tablePath = JoinPath(m_folder, kTableName);
    // TearDown expects only the files that the test put here, so leftovers of an earlier run would
    // fail it. After a fatal failure in SetUp, GoogleTest skips the test's body but still runs
    // TearDown.
    ASSERT_TRUE(MakeFreshFolder(m_folder)) << m_folder;
    ASSERT_FALSE(g_options.zavrik.empty()) << "the driver needs --zavrik=PATH";
}

void ZavrikRun::TearDown()
{
    // Ended before the files are read, so that it can change nothing after the comparison. This
    // also ends a program that a failed test left running.
    m_process.Kill();
    if (!m_tableWritten)
        return;
    Bytes after;
    EXPECT_TRUE(ReadFileBytes(m_tablePath, &after)) << m_tablePath;
    EXPECT_TRUE(after == m_table) << "the table file changed: " << m_tablePath;
    std::vector<std::string> entries = {kTableName};
    if (m_codePageFileWritten)
    {
        std::string path = JoinPath(m_folder, kCodePageFileName);
        EXPECT_TRUE(ReadFileBytes(path, &after) && after == m_codePageFile) << "the file changed: " << path;
        // The lists are compared in order, and "datos.cpg" comes before the table's name.
        entries.insert(entries.begin(), kCodePageFileName);
    }
    // A failure leaves its pictures beside the table.
    if (!HasFailure())
    {
        EXPECT_EQ(entries, FolderEntries(m_folder)) << "the program wrote a file";
    }
}

void ZavrikRun::PutTable(const Bytes& table)
{
    m_table = table;
    // Set before the write is tried, so TearDown also compares a table whose writing failed. The
    // ASSERT below leaves only this function; the calling test goes on unless it checks for the
    // failure.
    m_tableWritten = true;
    ASSERT_TRUE(WriteFileBytes(m_tablePath, table)) << m_tablePath;
}

void ZavrikRun::PutCodePageFile(const std::string& text)
{
    m_codePageFile.assign(text.begin(), text.end());
    // From here on ShowsTableWithRecords reads the table with this file, even an empty one: it
    // tells "no file" by a null pointer, not by empty bytes.
    m_codePageFileWritten = true;
    std::string path = JoinPath(m_folder, kCodePageFileName);
    ASSERT_TRUE(WriteFileBytes(path, m_codePageFile)) << path;
}

testing::AssertionResult ZavrikRun::ReadCorpusTable(const std::string& name, Bytes* table)
{
    if (g_options.corpus.empty())
        return testing::AssertionFailure() << "the driver needs --corpus=FOLDER";
    return ReadInto(JoinPath(g_options.corpus, name), table);
}

testing::AssertionResult ZavrikRun::ReadExampleTable(Bytes* table)
{
    if (g_options.examples.empty())
        return testing::AssertionFailure() << "the driver needs --examples=FOLDER";
    return ReadInto(JoinPath(g_options.examples, kTableName), table);
}

testing::AssertionResult ZavrikRun::Start(const std::string& arguments)
{
    if (!m_process.Start(g_options.zavrik, m_folder, arguments))
        return testing::AssertionFailure()
               << "cannot start " << g_options.zavrik << " (error " << GetLastError() << ")";
    return testing::AssertionSuccess();
}

testing::AssertionResult ZavrikRun::StartWatched()
{
    if (!m_process.StartWatched(g_options.zavrik, m_folder, ""))
        return testing::AssertionFailure()
               << "cannot start " << g_options.zavrik << " under the driver (error " << GetLastError() << ")";
    return testing::AssertionSuccess();
}

testing::AssertionResult ZavrikRun::RaisedNoException()
{
    const ExceptionWatch& exceptions = m_process.Exceptions();
    if (exceptions.Count() == 0)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << exceptions.Count() << " exceptions were raised in the program, the first "
           << exceptions.DescribeFirst();
}

testing::AssertionResult ZavrikRun::WaitForMainWindow()
{
    // No title is asked for, so a window with a wrong one is found at once and its title reported,
    // instead of the wait running out.
    m_window = WaitForProcessWindow(m_process.Handle(), m_process.Id(), kMainClass, nullptr, kStartTimeoutMs);
    if (m_window == nullptr)
        return testing::AssertionFailure() << "no visible window of class " << kMainClass
                                           << (m_process.IsRunning() ? "" : "; the program has ended");
    if (WindowText(m_window) != kMainTitle)
        return testing::AssertionFailure() << "the window's title is \"" << WindowText(m_window) << "\"";
    return testing::AssertionSuccess();
}

testing::AssertionResult ZavrikRun::ShowsTable()
{
    return ShowsTableWithRecords(m_table);
}

testing::AssertionResult ZavrikRun::ShowsTableWithRecords(const Bytes& now)
{
    // Everything but the records comes from the table as it was put, even when `now` differs.
    TableReading table(m_table, m_codePageFileWritten ? &m_codePageFile : nullptr);
    table.ReadRecordsFrom(now);
    if (table.Failure() != nullptr)
        return testing::AssertionFailure() << "the table cannot be shown: " << table.Failure();
    return ShowsClient(ExpectedClient(m_window, table), "the table");
}

testing::AssertionResult ZavrikRun::ShowsLine(const std::string& text)
{
    // The left and top of a client rectangle are zero, so its right and bottom serve as the
    // picture's width and height.
    RECT client;
    if (!GetClientRect(m_window, &client))
        return testing::AssertionFailure() << "the window has gone";
    Layout layout = LayoutOf(m_window);
    Image expected = RenderTexts({{layout.leftMargin, layout.firstLineY, text}}, client.right, client.bottom,
                                 layout.linePitch);
    return ShowsClient(expected, "only \"" + text + "\"");
}

testing::AssertionResult ZavrikRun::ShowsClient(const Image& expected, const std::string& what)
{
    Image actual;
    // The program paints in its own time, so a first capture that differs is not yet a failure.
    if (WaitForClient(m_window, expected, kPaintTimeoutMs, &actual))
        return testing::AssertionSuccess();
    // The pictures are extra files in the folder, which TearDown accepts only when the test has
    // failed. A test that expects a mismatch, with EXPECT_FALSE, would therefore fail there on its
    // list of files.
    WritePng(JoinPath(m_folder, "actual.png"), actual);
    WritePng(JoinPath(m_folder, "expected.png"), expected);
    return testing::AssertionFailure()
           << "the client area does not show " << what << ": " << DescribeMismatch(actual, expected)
           << (IsCoveredByOthers(m_window) ? "; another program's window covers it" : "")
           << BoxNote(m_process.Id()) << (m_process.IsRunning() ? "" : "; the program has ended")
           << "; see actual.png and expected.png in " << m_folder;
}

testing::AssertionResult ZavrikRun::WaitForMessageBox(const char* caption, const char* text)
{
    // Takes whichever dialog appears, so that an unexpected box is reported with its own words.
    m_box = WaitForProcessWindow(m_process.Handle(), m_process.Id(), kDialogClass, nullptr, kStartTimeoutMs);
    if (m_box == nullptr)
        return testing::AssertionFailure() << "no message box \"" << text << "\""
                                           << (m_process.IsRunning() ? "" : "; the program has ended");
    if (WindowText(m_box) != caption || MessageBoxText(m_box) != text)
        return testing::AssertionFailure()
               << "the box shows \"" << MessageBoxText(m_box) << "\" under \"" << WindowText(m_box)
               << "\", not \"" << text << "\" under \"" << caption << "\"";
    return testing::AssertionSuccess();
}

testing::AssertionResult ZavrikRun::WaitForPopupMenu()
{
    if (WaitForProcessWindow(m_process.Handle(), m_process.Id(), kPopupMenuClass, nullptr, kReactTimeoutMs) ==
        nullptr)
        return testing::AssertionFailure() << "no menu opened";
    return testing::AssertionSuccess();
}

testing::AssertionResult ZavrikRun::EndsWithCode(DWORD expected)
{
    DWORD code = 0;
    if (!m_process.WaitForExit(kExitTimeoutMs, &code))
        return testing::AssertionFailure() << "the program has not ended";
    if (code != expected)
        return testing::AssertionFailure() << "the exit code is " << code << ", not " << expected;
    return testing::AssertionSuccess();
}

// Each record is one string cut by the field widths: in the first, "Pan" and seven spaces fill the
// 10 of NOMBRE, and "  1.20" the 6 of PRECIO.
Bytes SmallTable()
{
    return TableBytes({{"NOMBRE", 'C', 10, 0}, {"PRECIO", 'N', 6, 2}})
        .Record("Pan         1.20")
        .Record("Leche       0.95")
        .DatabaseName("tienda")
        .Build();
}

void ZavrikRun::ExpectShownOrRefused(const char* failure)
{
    ASSERT_TRUE(Start());
    if (failure != nullptr)
    {
        ASSERT_TRUE(WaitForMessageBox("Error", failure));
        // Acts as a press of OK. Posted rather than sent, so the driver does not wait inside a
        // program that may hang; EndsWithCode sets the limit.
        PostMessageA(m_box, WM_COMMAND, IDOK, 0);
        EXPECT_TRUE(EndsWithCode(1));
        return;
    }
    ASSERT_TRUE(WaitForMainWindow());
    EXPECT_TRUE(ShowsTable());
    PostMessageA(m_window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(EndsWithCode(0));
}
