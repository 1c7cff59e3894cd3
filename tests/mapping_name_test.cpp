// The fixed mapping name, held by others: the table still shows its own file. The tests put
// objects under that name, so they run as a program of their own, one at a time.
#include <string.h>

#include "gtest/gtest.h"
#include "table/dbf_table.h"
#include "tests/support/files.h"
#include "tests/support/message_boxes.h"

// A mapping already holding the fixed name maps some other file; the table must show its own.
TEST(TableOpen, TakenMappingNameDoesNotChangeWhatIsShown)
{
    std::string otherPath = WriteTestFile("otra.dbf", TableBytes({{"X", 'C', 3, 0}}).Record("bad").Build());
    std::string path = WriteTestFile("datos.dbf", TableBytes({{"X", 'C', 3, 0}}).Record("ok!").Build());
    DbfTable squatter;
    ASSERT_EQ(1, squatter.Open(otherPath.c_str()));
    MessageBoxCatcher boxes;
    DbfTable table;
    ASSERT_EQ(1, table.Open(path.c_str()));
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_STREQ("ok!", table.GetCell(0, 0).Text());
    EXPECT_STREQ("bad", squatter.GetCell(0, 0).Text());
}

#ifdef _WIN32
namespace
{
Bytes SmallTable()
{
    return TableBytes({{"NOMBRE", 'C', 5, 0}}).Record("Marta").Record("Pablo").Build();
}
}  // namespace

// Some other program owns an object under the fixed mapping name.
TEST(FileAccess, MappingNameTakenByAnotherObject)
{
    HANDLE squatter =
        CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 65536, "__MemMapping");
    ASSERT_NE(nullptr, squatter);
    void* bytes = MapViewOfFile(squatter, FILE_MAP_WRITE, 0, 0, 0);
    memset(bytes, 'Z', 65536);
    std::string path = WriteTestFile("datos.dbf", SmallTable());
    MessageBoxCatcher boxes;
    DbfTable table;
    ASSERT_EQ(1, table.Open(path.c_str()));
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_STREQ("Marta", table.GetCell(0, 0).Text());
    EXPECT_STREQ("Pablo", table.GetCell(1, 0).Text());
    table.Close();
    UnmapViewOfFile(bytes);
    CloseHandle(squatter);
}

// An event, mutex or semaphore under the mapping name makes the named call fail with error 6;
// the table is mapped unnamed and shows as usual.
TEST(FileAccess, MappingNameHeldByAnObjectOfAnotherType)
{
    struct Case
    {
        const char* label;
        HANDLE (*make)();
    };
    const Case cases[] = {
        {"event", [] { return CreateEventA(nullptr, TRUE, FALSE, "__MemMapping"); }},
        {"mutex", [] { return CreateMutexA(nullptr, FALSE, "__MemMapping"); }},
        {"semaphore", [] { return CreateSemaphoreA(nullptr, 0, 1, "__MemMapping"); }},
    };
    std::string path = WriteTestFile("datos.dbf", SmallTable());
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.label);
        HANDLE squatter = test.make();
        ASSERT_NE(nullptr, squatter);
        MessageBoxCatcher boxes;
        DbfTable table;
        EXPECT_EQ(1, table.Open(path.c_str()));
        EXPECT_TRUE(boxes.Boxes().empty());
        EXPECT_STREQ("Marta", table.GetCell(0, 0).Text());
        EXPECT_STREQ("Pablo", table.GetCell(1, 0).Text());
        table.Close();
        CloseHandle(squatter);
        EXPECT_TRUE(NothingHeld(path));
    }
}
#endif
