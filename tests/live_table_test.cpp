// A table its owner writes while it is shown: after a look at the file (Refresh), the table
// paints exactly as one opened afresh on the same bytes, and a look that finds nothing new asks
// for no repaint. Natively only: on Windows the table's share mode keeps this process's own
// writers out.
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "gtest/gtest.h"
#include "platform/native_probe.h"
#include "table/dbf_table.h"
#include "tests/support/canvas.h"
#include "tests/support/files.h"
#include "view/table_view.h"

namespace
{
const size_t kRecordLength = 1 + 12;

// `count` records of one 12-byte field, "fila N" padded with blanks, dated `day`/1/2024.
Bytes Rows(int count, int day)
{
    TableBytes builder({{"FILA", 'C', 12, 0}});
    for (int r = 0; r < count; ++r)
    {
        std::string text = "fila " + std::to_string(r);
        builder.Record(text + std::string(12 - text.size(), ' '));
    }
    return builder.Date(24, 1, day).DatabaseName("VIVA").Build();
}

// Writes `bytes` over the file from its start, without cutting it, as an owner that updates
// its table in place does.
void WriteOver(const std::string& path, const Bytes& bytes)
{
    int fd = open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ((ssize_t)bytes.size(), pwrite(fd, bytes.data(), bytes.size(), 0));
    close(fd);
}

void CutTo(const std::string& path, size_t size)
{
    ASSERT_EQ(0, truncate(path.c_str(), (off_t)size));
}

struct timespec LastWrite(const std::string& path)
{
    struct stat status;
    EXPECT_EQ(0, stat(path.c_str(), &status));
    return status.st_mtim;
}

// Sets the file's last write time, so that a case does not hang on the clock's resolution.
void SetLastWrite(const std::string& path, struct timespec time)
{
    struct timespec times[2] = {time, time};
    ASSERT_EQ(0, utimensat(AT_FDCWD, path.c_str(), times, 0));
}

std::vector<DrawnText> PaintOf(const DbfTable& table)
{
    TestCanvas canvas;
    PaintTable(canvas.Dc(), table);
    return canvas.Texts();
}

// What a table opened now on the file paints.
std::vector<DrawnText> FreshPaintOf(const std::string& path)
{
    DbfTable fresh;
    EXPECT_EQ(1, fresh.Open(path.c_str()));
    return PaintOf(fresh);
}

bool Drew(const std::vector<DrawnText>& texts, const std::string& text)
{
    for (const DrawnText& drawn : texts)
        if (drawn.text == text)
            return true;
    return false;
}
}  // namespace

TEST(LiveTable, ALookThatFindsNothingNewAsksForNoRepaint)
{
    std::string path = WriteTestFile("datos.dbf", Rows(3, 1));
    DbfTable table;
    EXPECT_EQ(0, table.Refresh());
    ASSERT_EQ(1, table.Open(path.c_str()));
    EXPECT_EQ(0, table.Refresh());
    EXPECT_EQ(0, table.Refresh());
}

TEST(LiveTable, WhatTheOwnerWritesShowsAfterALook)
{
    struct Case
    {
        const char* label;
        std::function<void(const std::string& path)> write;
        const char* shown;  // a text the paint must now hold
    };
    // 3 records of 13 bytes; 6000 records take the file past a view granule of 64 KiB.
    const Case cases[] = {
        {"records appended", [](const std::string& path) { WriteOver(path, Rows(5, 2)); },
         "Numero de Registros = 5"},
        {"past the next granule", [](const std::string& path) { WriteOver(path, Rows(6000, 3)); },
         "fila 5999   "},
        {"a record rewritten in place",
         [](const std::string& path)
         {
             struct timespec before = LastWrite(path);
             Bytes bytes = ReadFileBytes(path);
             memcpy(&bytes[bytes.size() - kRecordLength + 1], "cambiada", 8);  // the last record
             WriteOver(path, bytes);
             before.tv_sec += 1;
             SetLastWrite(path, before);
         },
         "cambiada    "},
        {"only the date, at the same last write time",
         [](const std::string& path)
         {
             struct timespec before = LastWrite(path);
             Bytes bytes = ReadFileBytes(path);
             bytes[3] = 28;  // the day
             WriteOver(path, bytes);
             SetLastWrite(path, before);
         },
         "Ultima Modificacion = 28/1/2024"},
        {"records cut away",
         [](const std::string& path)
         {
             WriteOver(path, Rows(1, 4));
             CutTo(path, Rows(1, 4).size());
         },
         "Numero de Registros = 1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        std::string path = WriteTestFile("datos.dbf", Rows(3, 1));
        DbfTable table;
        ASSERT_EQ(1, table.Open(path.c_str()));
        int held = PlatformHeldObjectCount();
        c.write(path);
        EXPECT_EQ(1, table.Refresh());
        EXPECT_EQ(0, table.Refresh());
        std::vector<DrawnText> shown = PaintOf(table);
        EXPECT_EQ(FreshPaintOf(path), shown);
        EXPECT_TRUE(Drew(shown, c.shown));
        EXPECT_EQ(held, PlatformHeldObjectCount());  // a new mapping and view replace the old
        table.Close();
        EXPECT_TRUE(NothingHeld(path));
    }
}

// Before a look, a paint already shows the count and date the header holds now, but no row
// beyond what the old view covers.
TEST(LiveTable, EachPaintReadsTheHeaderTheViewHolds)
{
    std::string path = WriteTestFile("datos.dbf", Rows(3, 1));
    DbfTable table;
    ASSERT_EQ(1, table.Open(path.c_str()));
    WriteOver(path, Rows(6000, 9));
    std::vector<DrawnText> painted = PaintOf(table);
    EXPECT_TRUE(Drew(painted, "Ultima Modificacion = 9/1/2024"));
    EXPECT_TRUE(Drew(painted, "Numero de Registros = 6000"));
    EXPECT_EQ('X', table.GetCell(5999, 0).kind);
    EXPECT_LT(table.RecordsInFile(), 6000);
    EXPECT_EQ(1, table.Refresh());
    EXPECT_EQ(6000, table.RecordsInFile());
    EXPECT_STREQ("fila 5999   ", table.GetCell(5999, 0).Text());
}

// A new view that cannot be had leaves the old one, which still shows what it covers; the next
// change tries again.
TEST(LiveTable, AFailedRemappingKeepsTheOldView)
{
    std::string path = WriteTestFile("datos.dbf", Rows(3, 1));
    DbfTable table;
    ASSERT_EQ(1, table.Open(path.c_str()));
    int held = PlatformHeldObjectCount();
    WriteOver(path, Rows(6000, 2));
    PlatformFailNextCall("MapViewOfFile", ERROR_ACCESS_DENIED);
    EXPECT_EQ(1, table.Refresh());
    EXPECT_EQ(held, PlatformHeldObjectCount());
    EXPECT_STREQ("fila 2      ", table.GetCell(2, 0).Text());
    EXPECT_EQ('X', table.GetCell(5999, 0).kind);

    WriteOver(path, Rows(6001, 3));
    EXPECT_EQ(1, table.Refresh());
    EXPECT_STREQ("fila 6000   ", table.GetCell(6000, 0).Text());
    EXPECT_EQ(held, PlatformHeldObjectCount());
}

// In a process short of address space the view stays the longest start that fits: a file grown
// past it keeps the view it has and releases what it tried.
TEST(LiveTable, AViewCutByTheAddressSpaceStaysAsItIs)
{
    const uint64_t kGranule = 65536;
    Bytes big = Rows(6000, 1);  // about 78 KiB: one granule fits
    std::string path = WriteTestFile("datos.dbf", big);
    PlatformLimitViewSize(kGranule);
    DbfTable table;
    ASSERT_EQ(1, table.Open(path.c_str()));
    int held = PlatformHeldObjectCount();
    int64_t rows = table.RecordsInFile();
    WriteOver(path, Rows(7000, 2));
    EXPECT_EQ(1, table.Refresh());
    EXPECT_EQ(rows, table.RecordsInFile());
    EXPECT_EQ(held, PlatformHeldObjectCount());
    PlatformLimitViewSize(0);
}
#endif
