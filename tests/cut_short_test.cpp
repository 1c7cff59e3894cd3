// A table file that loses bytes while it is open: another program cuts it short, or a network
// share drops. Reading it never faults; what is gone is refused like bytes that never were, and
// what comes back shows again.
#include "gtest/gtest.h"
#include "table/dbf_table.h"
#include "table/view_copy.h"
#include "tests/support/canvas.h"
#include "tests/support/files.h"
#include "view/table_view.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace
{
const size_t kPage = 4096;

// Two pages: the first readable and holding `bytes`, the second reserved and unreadable.
unsigned char* ReadablePageThenHole(const char* bytes)
{
#ifdef _WIN32
    unsigned char* pages = (unsigned char*)VirtualAlloc(nullptr, 2 * kPage, MEM_RESERVE, PAGE_NOACCESS);
    VirtualAlloc(pages, kPage, MEM_COMMIT, PAGE_READWRITE);
#else
    unsigned char* pages =
        (unsigned char*)mmap(nullptr, 2 * kPage, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    mprotect(pages, kPage, PROT_READ | PROT_WRITE);
#endif
    memcpy(pages + kPage - strlen(bytes), bytes, strlen(bytes));
    return pages;
}

void Release(unsigned char* pages)
{
#ifdef _WIN32
    VirtualFree(pages, 0, MEM_RELEASE);
#else
    munmap(pages, 2 * kPage);
#endif
}
}  // namespace

TEST(CutShort, CopyStopsAtAPageThatCannotBeRead)
{
    unsigned char* pages = ReadablePageThenHole("abcd");
    unsigned char copy[8] = {0};
    EXPECT_EQ(1, CopyFromView(copy, pages + kPage - 4, 4));
    EXPECT_EQ(0, memcmp(copy, "abcd", 4));
    EXPECT_EQ(0, CopyFromView(copy, pages + kPage - 4, 5));
    EXPECT_EQ(0, CopyFromView(copy, pages + kPage, 1));
    EXPECT_EQ(1, CopyFromView(copy, pages + kPage, 0));
    Release(pages);
}

#ifdef _WIN32
namespace
{
unsigned char* g_committedOnFault;  // the reserved page the next handler commits when read
bool g_nextHandlerSawFault;

// After the copy's own handler: makes the faulting read succeed by committing its page.
LONG CALLBACK CommitOnFault(EXCEPTION_POINTERS* exception)
{
    const EXCEPTION_RECORD* record = exception->ExceptionRecord;
    unsigned char* address = (unsigned char*)record->ExceptionInformation[1];
    if (record->ExceptionCode != EXCEPTION_ACCESS_VIOLATION || address < g_committedOnFault ||
        address >= g_committedOnFault + kPage)
        return EXCEPTION_CONTINUE_SEARCH;
    g_nextHandlerSawFault = true;
    VirtualAlloc(g_committedOnFault, kPage, MEM_COMMIT, PAGE_READWRITE);
    return EXCEPTION_CONTINUE_EXECUTION;
}
}  // namespace

// The copy's handler takes only faults of a copy under way: one elsewhere goes on to the
// handlers after it, and one inside a copy never reaches them.
TEST(CutShort, OnlyFaultsOfACopyAreTaken)
{
    unsigned char* pages = ReadablePageThenHole("abcd");
    g_committedOnFault = pages + kPage;
    g_nextHandlerSawFault = false;
    unsigned char copy[8];
    ASSERT_EQ(0, CopyFromView(copy, pages + kPage - 4, 8));  // installs the copy's handler
    PVOID next = AddVectoredExceptionHandler(0, CommitOnFault);
    ASSERT_NE(nullptr, next);
    EXPECT_EQ(0, CopyFromView(copy, pages + kPage, 1));
    EXPECT_FALSE(g_nextHandlerSawFault);
    volatile unsigned char* outsideACopy = pages + kPage;
    EXPECT_EQ(0, *outsideACopy);
    EXPECT_TRUE(g_nextHandlerSawFault);
    RemoveVectoredExceptionHandler(next);
    Release(pages);
}
#endif

#ifndef _WIN32
namespace
{
const int kRecords = 400;
const size_t kRecordLength = 1 + 19;

// 400 records of one 19-byte field, "registro N" padded with blanks: about 8 KiB.
Bytes NumberedTable()
{
    TableBytes builder({{"NOMBRE", 'C', 19, 0}});
    for (int r = 0; r < kRecords; ++r)
    {
        std::string text = "registro " + std::to_string(r);
        builder.Record(text + std::string(19 - text.size(), ' '));
    }
    return builder.DatabaseName("CORTADA").Build();
}

void Cut(const std::string& path, size_t size)
{
    ASSERT_EQ(0, truncate(path.c_str(), (off_t)size));
}

// Writes the bytes back over the file, in place, as the program that cut it may.
void Restore(const std::string& path, const Bytes& bytes)
{
    int fd = open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ((ssize_t)bytes.size(), pwrite(fd, bytes.data(), bytes.size(), 0));
    close(fd);
}

std::vector<DrawnText> PaintOf(const DbfTable& table, int* endY)
{
    TestCanvas canvas;
    *endY = PaintTable(canvas.Dc(), table);
    return canvas.Texts();
}
}  // namespace

TEST(CutShort, WhatIsGoneIsRefusedAndWhatComesBackShows)
{
    const Bytes bytes = NumberedTable();
    const size_t first = bytes.size() - kRecords * kRecordLength - 1;  // header length
    std::string path = WriteTestFile("datos.dbf", bytes);
    DbfTable table;
    ASSERT_EQ(1, table.Open(path.c_str()));
    int endY = 0;
    const std::vector<DrawnText> whole = PaintOf(table, &endY);

    struct Case
    {
        const char* label;
        size_t size;
    };
    const Case cases[] = {{"on a page edge", 4096}, {"inside a page", 4096 + 30}, {"to nothing", 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        Cut(path, c.size);
        // A record counts while its flag byte is in the file; a cell while all its bytes are.
        int64_t starting =
            c.size > first ? (int64_t)((c.size - first + kRecordLength - 1) / kRecordLength) : 0;
        EXPECT_EQ(starting, table.RecordsInFile());
        for (int r = 0; r < kRecords; ++r)
        {
            bool inFile = first + (size_t)r * kRecordLength + kRecordLength <= c.size;
            EXPECT_EQ(inFile ? 'C' : 'X', table.GetCell(r, 0).kind) << "record " << r;
        }
        std::vector<DrawnText> cut = PaintOf(table, &endY);
        ASSERT_EQ(6 + (size_t)starting, cut.size());
        EXPECT_EQ(std::vector<DrawnText>(whole.begin(), whole.begin() + 6),
                  std::vector<DrawnText>(cut.begin(), cut.begin() + 6));
        EXPECT_EQ(135 + 15 * starting, endY);

        Restore(path, bytes);
        EXPECT_EQ(whole, PaintOf(table, &endY));
        EXPECT_STREQ("registro 399       ", table.GetCell(kRecords - 1, 0).Text());
    }
}
#endif
