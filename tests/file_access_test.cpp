// System errors, and how the table treats the user's file on the real platform.
#include <string.h>

#include "gtest/gtest.h"
#include "table/dbf_table.h"
#include "table/system_error.h"
#include "tests/support/files.h"
#include "tests/support/message_boxes.h"

#ifdef _WIN32
namespace
{
Bytes SmallTable()
{
    return TableBytes({{"NOMBRE", 'C', 5, 0}}).Record("Marta").Record("Pablo").Build();
}
}  // namespace
#endif

TEST(SystemError, ShowsTheSystemTextOrTheCode)
{
    MessageBoxCatcher boxes;
    ReportSystemError(nullptr, "CreateFile Error", 2);
    ReportSystemError(nullptr, "MapViewOfFile Error", 0x2000FFFFu);
    // Told as a line of the window instead: the same text, without a box or the line break
    // the system ends it with.
    OpenProblem line;
    ReportSystemError(&line, "CreateFile Error", 2);
    ASSERT_EQ(2u, boxes.Boxes().size());
    std::string boxText = boxes.Boxes()[0].text;
    EXPECT_EQ(boxText.substr(0, boxText.find_last_not_of("\r\n") + 1), line.text);
    EXPECT_EQ(nullptr, strpbrk(line.text, "\r\n"));
    EXPECT_EQ("CreateFile Error", boxes.Boxes()[0].caption);
    EXPECT_FALSE(boxes.Boxes()[0].text.empty());
    EXPECT_EQ(std::string::npos, boxes.Boxes()[0].text.find("Error del sistema"));
    EXPECT_EQ("MapViewOfFile Error", boxes.Boxes()[1].caption);
    EXPECT_EQ("Error del sistema 536936447", boxes.Boxes()[1].text);
    for (const ShownBox& box : boxes.Boxes())
    {
        EXPECT_EQ((unsigned)(MB_OK | MB_ICONINFORMATION), box.style);
        EXPECT_FALSE(box.owned);
    }
}

#ifdef _WIN32
// Others holding the table as they do, the table opens all the same: a reader that denies
// writers, as a read-only file on a share or a table open in another reader (the table asks only
// to read); database programs sharing reading and writing; and one that holds it with delete
// access, sharing everything (only the open that shares deletion too, which the others never
// need, gets past it).
TEST(FileAccess, OpensAFileOthersHold)
{
    struct Case
    {
        const char* label;
        DWORD access;
        DWORD share;
    };
    const Case cases[] = {
        {"a reader denying writers", GENERIC_READ, FILE_SHARE_READ},
        {"an owner holding it for writing", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE},
        {"an owner holding it with delete access", GENERIC_READ | GENERIC_WRITE | DELETE,
         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        std::string path = WriteTestFile("datos.dbf", SmallTable());
        HANDLE holder = CreateFileA(path.c_str(), c.access, c.share, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, holder);
        MessageBoxCatcher boxes;
        DbfTable table;
        EXPECT_EQ(1, table.Open(path.c_str()));
        EXPECT_TRUE(boxes.Boxes().empty());
        EXPECT_STREQ("Pablo", table.GetCell(1, 0).Text());
        table.Close();
        CloseHandle(holder);
    }
}

// While the table is open (for the instant of a reading), its owner may open it for writing,
// write and append to it. A delete or rename in that instant fails cleanly with a sharing
// violation, the name still the table's, and succeeds once the reading is over; so does making
// the file shorter, which a mapped view refuses (error 1224).
TEST(FileAccess, OwnerWritesAppendsAndRenamesWhileOpen)
{
    std::string path = WriteTestFile("datos.dbf", SmallTable());
    std::string renamed = TestPath("renamed.dbf");
    DeleteFileA(renamed.c_str());
    DbfTable table;
    ASSERT_EQ(1, table.Open(path.c_str()));
    HANDLE writer = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, writer) << GetLastError();
    DWORD written = 0;
    LONG recordOffset = (LONG)(SmallTable().size() - 2 * 6);  // the first record's flag byte
    ASSERT_NE(INVALID_SET_FILE_POINTER, SetFilePointer(writer, recordOffset + 1, nullptr, FILE_BEGIN));
    EXPECT_TRUE(WriteFile(writer, "Julia", 5, &written, nullptr)) << GetLastError();
    EXPECT_STREQ("Julia", table.GetCell(0, 0).Text()) << "the view does not show the write";
    ASSERT_NE(INVALID_SET_FILE_POINTER, SetFilePointer(writer, 0, nullptr, FILE_END));
    EXPECT_TRUE(WriteFile(writer, " Tomas", 6, &written, nullptr)) << GetLastError();
    ASSERT_NE(INVALID_SET_FILE_POINTER, SetFilePointer(writer, recordOffset, nullptr, FILE_BEGIN));
    EXPECT_FALSE(SetEndOfFile(writer));
    EXPECT_EQ((DWORD)ERROR_USER_MAPPED_FILE, GetLastError());
    EXPECT_FALSE(MoveFileExA(path.c_str(), renamed.c_str(), 0));
    EXPECT_EQ((DWORD)ERROR_SHARING_VIOLATION, GetLastError());
    EXPECT_FALSE(DeleteFileA(path.c_str()));
    EXPECT_EQ((DWORD)ERROR_SHARING_VIOLATION, GetLastError());
    table.Close();
    EXPECT_TRUE(SetEndOfFile(writer)) << GetLastError();
    CloseHandle(writer);
    EXPECT_TRUE(MoveFileExA(path.c_str(), renamed.c_str(), 0)) << GetLastError();
    EXPECT_TRUE(MoveFileExA(renamed.c_str(), path.c_str(), 0)) << GetLastError();
    EXPECT_TRUE(NothingHeld(path));
}

// A holder that shares nothing: the system's own text under "Error", not "not found".
TEST(FileAccess, FileHeldExclusivelyGetsTheSystemText)
{
    std::string path = WriteTestFile("datos.dbf", SmallTable());
    HANDLE holder =
        CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, holder);
    MessageBoxCatcher boxes;
    DbfTable table;
    EXPECT_EQ(0, table.Open(path.c_str()));
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ("Error", boxes.Boxes()[0].caption);
    EXPECT_FALSE(SystemText(ERROR_SHARING_VIOLATION).empty());
    EXPECT_EQ(SystemText(ERROR_SHARING_VIOLATION), boxes.Boxes()[0].text);
    EXPECT_EQ(0, table.FieldCount());
    CloseHandle(holder);
    EXPECT_TRUE(NothingHeld(path));
}

TEST(FileAccess, FileTimesAreUnchanged)
{
    std::string path = WriteTestFile("datos.dbf", SmallTable());
    WIN32_FILE_ATTRIBUTE_DATA before;
    ASSERT_TRUE(GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &before));
    DbfTable table;
    ASSERT_EQ(1, table.Open(path.c_str()));
    table.GetCell(0, 0).Text();
    table.Close();
    WIN32_FILE_ATTRIBUTE_DATA after;
    ASSERT_TRUE(GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &after));
    EXPECT_EQ(0, CompareFileTime(&before.ftLastWriteTime, &after.ftLastWriteTime));
    EXPECT_EQ(SmallTable(), ReadFileBytes(path));
}
#endif

#ifndef _WIN32
#include <vector>

#include "platform/native_probe.h"

// The system refusing the file (under "Error": the table is not read), the mapping or the view:
// its text under the step's caption, or
// the code when it has none. The fixed mapping name may be unavailable (error 6 when another
// program's event or mutex holds it); then the file is mapped unnamed, and only that call's
// failure is shown. A view short of memory is looked for by halving, where any other failure
// ends the search.
TEST(FileAccess, SystemFailuresAreReportedAndLeaveNothingBehind)
{
    struct Failure
    {
        const char* function;
        DWORD error;
    };
    struct Case
    {
        const char* label;
        std::vector<Failure> failures;
        const char* caption;  // null when the table opens all the same
        std::string text;
    };
    const std::string denied = "Access denied.";
    const Case cases[] = {
        {"the file", {{"CreateFileA", ERROR_ACCESS_DENIED}}, "Error", denied},
        {"the mapping name", {{"CreateFileMappingA", ERROR_INVALID_HANDLE}}, nullptr, ""},
        {"the name and the unnamed mapping",
         {{"CreateFileMappingA", ERROR_INVALID_HANDLE}, {"CreateFileMappingA", ERROR_ACCESS_DENIED}},
         "CreateFileMapping Error",
         denied},
        {"the view", {{"MapViewOfFile", ERROR_ACCESS_DENIED}}, "MapViewOfFile Error", denied},
        {"the view, then a shorter one",
         {{"MapViewOfFile", ERROR_NOT_ENOUGH_MEMORY}, {"MapViewOfFile", ERROR_ACCESS_DENIED}},
         "MapViewOfFile Error",
         denied},
        {"a code above 2^31 without a text",
         {{"MapViewOfFile", 0xE0000001u}},
         "MapViewOfFile Error",
         "Error del sistema 3758096385"},
    };
    // Three granules of a view long, so that the halving search has a view to try.
    Bytes bytes = TableBytes({{"A", 'C', 1, 0}}).Record("a").Build();
    bytes.resize(3 * 65536);
    std::string path = WriteTestFile("datos.dbf", bytes);
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.label);
        MessageBoxCatcher boxes;
        DbfTable table;
        for (const Failure& failure : test.failures)
            PlatformFailNextCall(failure.function, failure.error);
        if (test.caption == nullptr)
        {
            ASSERT_EQ(1, table.Open(path.c_str()));
            EXPECT_TRUE(boxes.Boxes().empty());
            EXPECT_STREQ("a", table.GetCell(0, 0).Text());
            table.Close();
            EXPECT_TRUE(NothingHeld(path));
            continue;
        }
        EXPECT_EQ(0, table.Open(path.c_str()));
        ASSERT_EQ(1u, boxes.Boxes().size());
        EXPECT_EQ(test.caption, boxes.Boxes()[0].caption);
        EXPECT_EQ(test.text, boxes.Boxes()[0].text);
        EXPECT_EQ((unsigned)(MB_OK | MB_ICONINFORMATION), boxes.Boxes()[0].style);
        EXPECT_EQ(0, table.IsOpen());
        EXPECT_EQ(0, table.FieldCount());
        EXPECT_TRUE(NothingHeld(path));
    }
}
#endif

#ifndef _WIN32
// As on Windows, a file opened only for reading cannot back a mapping or a view that writes.
TEST(FileAccess, StandInRefusesToWriteAReadOnlyFile)
{
    std::string path = WriteTestFile("datos.dbf", TableBytes({{"A", 'C', 1, 0}}).Record("a").Build());
    HANDLE file =
        CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    for (DWORD writing : {PAGE_READWRITE, PAGE_EXECUTE_READWRITE})
    {
        SCOPED_TRACE(testing::Message() << "protection " << writing);
        EXPECT_EQ(nullptr, CreateFileMappingA(file, nullptr, writing | SEC_COMMIT, 0, 0, nullptr));
        EXPECT_EQ(ERROR_ACCESS_DENIED, GetLastError());
    }
    HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY | SEC_COMMIT, 0, 0, nullptr);
    ASSERT_NE(nullptr, mapping);
    EXPECT_EQ(nullptr, MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
    EXPECT_EQ(ERROR_ACCESS_DENIED, GetLastError());
    CloseHandle(mapping);
    CloseHandle(file);
    EXPECT_TRUE(NothingHeld(path));
}
#endif
