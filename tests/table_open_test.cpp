// Opening and closing tables: what is read, every failure's message, and what is left behind.
#include <stdint.h>

#include "gtest/gtest.h"
#include "table/dbf_table.h"
#include "tests/support/files.h"
#include "tests/support/message_boxes.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace
{
const unsigned kBoxStyle = MB_OK | MB_ICONINFORMATION;

// The descriptors fill bytes 32 to 127, the terminator is byte 128, the name area 129 to 141, and
// the records start at 142. DamagedCases cuts the table at offsets that rely on this layout.
Bytes ThreeFieldTable()
{
    return TableBytes({{"NOMBRE", 'C', 10, 0}, {"PRECIO", 'N', 8, 2}, {"ALTA", 'D', 8, 0}})
        .DatabaseName("TIENDA")
        .Record("Ana         12.5020110725")
        .Record("Luis         3.0019991231")
        .Build();
}

// The state shared by a table never opened, one closed and one whose Open failed: no counts, no
// name and a header of zeros, so nothing of an earlier file shows through.
void ExpectEmpty(const DbfTable& table)
{
    EXPECT_EQ(0, table.IsOpen());
    EXPECT_EQ(0, table.FieldCount());
    EXPECT_EQ(0, table.RecordCount());
    EXPECT_STREQ("", table.DatabaseName());
    for (int i = 0; i < kHeaderSize; ++i)
        EXPECT_EQ(0, table.Header().bytes[i]) << "header byte " << i;
}
}  // namespace

TEST(TableOpen, ReadsHeaderDescriptorsAndName)
{
    std::string path = WriteTestFile("datos.dbf", ThreeFieldTable());
    // Constructed before Open, since a catcher reports only the boxes shown during its own life.
    MessageBoxCatcher boxes;
    DbfTable table;
    ASSERT_EQ(1, table.Open(path.c_str()));
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(1, table.IsOpen());
    EXPECT_EQ(3, table.FieldCount());
    EXPECT_EQ(2, table.RecordCount());
    EXPECT_STREQ("TIENDA", table.DatabaseName());
    // The offset must come from the length stored in the header, here 142.
    EXPECT_EQ(ReadU16(table.Header().bytes + kHeaderLength), table.FirstRecordOffset());
    // Comparing as a C string works because the six letters leave NULs in the 11-byte name.
    EXPECT_STREQ("NOMBRE", (const char*)table.Descriptor(0)->bytes);
    EXPECT_EQ('D', table.Descriptor(2)->bytes[kDescriptorKind]);
    table.Close();
    ExpectEmpty(table);
    // A second Close must find nothing left to release and change nothing.
    table.Close();
    ExpectEmpty(table);
    EXPECT_TRUE(NothingHeld(path));
}

TEST(TableOpen, NeverOpenedTableClosesHarmlessly)
{
    DbfTable table;
    ExpectEmpty(table);
    table.Close();
    table.Close();
    ExpectEmpty(table);
}

TEST(TableOpen, MissingFileIsReportedAndNotCreated)
{
    // TestPath creates the folder but not the file, so Open meets a missing file in a folder that
    // exists.
    std::string path = TestPath("datos.dbf");
    MessageBoxCatcher boxes;
    DbfTable table;
    EXPECT_EQ(0, table.Open(path.c_str()));
    // Asserted rather than expected, because the lines below index the first box.
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ("No se encontro el archivo", boxes.Boxes()[0].text);
    EXPECT_EQ("Error", boxes.Boxes()[0].caption);
    EXPECT_EQ(kBoxStyle, boxes.Boxes()[0].style);
    EXPECT_FALSE(boxes.Boxes()[0].owned);
    EXPECT_FALSE(FileExists(path));
    ExpectEmpty(table);
}

struct DamagedCase
{
    const char* label;
    Bytes bytes;
    const char* message;
};

// Builds a file of bare descriptor slots, with no name area or records. The header is that of a
// table without fields, so its stored header length stays 32 + 1 + 13 = 46 however many slots
// follow; the field count can be learned only from the slots and the terminator.
Bytes Slots(int descriptors, bool terminated)
{
    Bytes bytes = TableBytes({}).Build();
    // Drops the terminator and name area that Build added, leaving the header alone.
    bytes.resize(32);
    for (int i = 0; i < descriptors; ++i)
    {
        Bytes slot(32, 0);
        slot[0] = 'F';
        slot[11] = 'C';
        slot[16] = 1;
        bytes.insert(bytes.end(), slot.begin(), slot.end());
    }
    if (terminated)
        bytes.push_back(0x0D);
    return bytes;
}

// Each cut hits a different boundary of the three-field table: 31 is one byte short of a header,
// 32 has no slot at all, 128 ends just before the terminator, and 100 falls inside the third slot,
// which spans 96 to 127. With no descriptors the terminator comes first, at byte 32: the structure
// is whole, so the message is a different one.
std::vector<DamagedCase> DamagedCases()
{
    const char* invalid = "El archivo no es una tabla valida";
    Bytes table = ThreeFieldTable();
    return {
        {"empty file", Bytes(), invalid},
        {"31 bytes", Bytes(table.begin(), table.begin() + 31), invalid},
        {"header only", Bytes(table.begin(), table.begin() + 32), invalid},
        {"no terminator before the end", Bytes(table.begin(), table.begin() + 128), invalid},
        {"file ends inside the last slot", Bytes(table.begin(), table.begin() + 100), invalid},
        {"more descriptors than 32767", Slots(32768, true), invalid},
        {"no fields", Slots(0, true), "No hay campos en la tabla"},
    };
}

TEST(TableOpen, DamagedHeadersAreReportedAndLeaveNothingBehind)
{
    for (const DamagedCase& damaged : DamagedCases())
    {
        SCOPED_TRACE(damaged.label);
        // Every case writes the same name; the write truncates, so no bytes of the previous case
        // remain.
        std::string path = WriteTestFile("datos.dbf", damaged.bytes);
        // A new catcher for each case, so that the count of one box below belongs to this case
        // alone.
        MessageBoxCatcher boxes;
        DbfTable table;
        EXPECT_EQ(0, table.Open(path.c_str()));
        ASSERT_EQ(1u, boxes.Boxes().size());
        EXPECT_EQ(damaged.message, boxes.Boxes()[0].text);
        EXPECT_EQ("Error", boxes.Boxes()[0].caption);
        EXPECT_EQ(kBoxStyle, boxes.Boxes()[0].style);
        EXPECT_FALSE(boxes.Boxes()[0].owned);
        ExpectEmpty(table);
        EXPECT_TRUE(NothingHeld(path));
        // Refusing a file must not alter it either.
        EXPECT_EQ(damaged.bytes, ReadFileBytes(path));
    }
}

#ifndef _WIN32
// A pipe cannot be read as a file. It is refused before its first read, which would wait for
// ever on the writer that still holds it, whatever that writer has sent so far.
TEST(TableOpen, PipeIsRefusedAtOnce)
{
    struct Case
    {
        const char* label;
        Bytes sent;
    };
    const Case cases[] = {{"a whole table", ThreeFieldTable()}, {"nothing yet", Bytes()}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.label);
        std::string path = TestPath("datos.dbf");
        // mkfifo fails on a path that exists, such as a pipe left by an interrupted run.
        unlink(path.c_str());
        ASSERT_EQ(0, mkfifo(path.c_str(), 0600));
        // Opened to read and write, the pipe has a writer at once and keeps what is sent.
        int writer = open(path.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_LE(0, writer);
        // The table is under 200 bytes, which the pipe's buffer takes whole, so this write does
        // not wait for a reader.
        ASSERT_EQ((ssize_t)test.sent.size(), write(writer, test.sent.data(), test.sent.size()));
        MessageBoxCatcher boxes;
        DbfTable table;
        EXPECT_EQ(0, table.Open(path.c_str()));
        ASSERT_EQ(1u, boxes.Boxes().size());
        EXPECT_EQ("El archivo no es una tabla valida", boxes.Boxes()[0].text);
        EXPECT_EQ("Error", boxes.Boxes()[0].caption);
        EXPECT_EQ(kBoxStyle, boxes.Boxes()[0].style);
        ExpectEmpty(table);
        EXPECT_TRUE(NothingHeld(path));
        // Closed only after the checks, so that the pipe had a writer throughout Open; a read of
        // the empty pipe would have waited instead of reporting the end.
        close(writer);
        unlink(path.c_str());
    }
}
#endif

TEST(TableOpen, HoldsTheLargestFieldCount)
{
    // One slot fewer than the refused 32768. The true header, 32 + 32 * 32767 + 1 = 1048577 bytes,
    // is far beyond what the 16-bit length can hold, and the table must open all the same.
    std::string path = WriteTestFile("datos.dbf", Slots(32767, true));
    MessageBoxCatcher boxes;
    DbfTable table;
    ASSERT_EQ(1, table.Open(path.c_str()));
    EXPECT_EQ(32767, table.FieldCount());
    EXPECT_TRUE(boxes.Boxes().empty());
}

// Thirteen letters fill the whole name area and leave no NUL in it; the last one, M, is dropped.
TEST(TableOpen, DatabaseNameIsAtMostTwelveCharacters)
{
    std::string path =
        WriteTestFile("datos.dbf", TableBytes({{"A", 'C', 1, 0}}).DatabaseName("ABCDEFGHIJKLM").Build());
    DbfTable table;
    ASSERT_EQ(1, table.Open(path.c_str()));
    EXPECT_STREQ("ABCDEFGHIJKL", table.DatabaseName());
}

TEST(TableOpen, DatabaseNameIsReadBehindTheTerminatorWhateverTheHeaderLength)
{
    Bytes bytes = TableBytes({{"A", 'C', 1, 0}, {"B", 'C', 1, 0}, {"C", 'C', 1, 0}})
                      .DatabaseName("VENTAS")
                      .HeaderLength(600)
                      .Record("xyz")
                      .Build();
    // Three descriptors end at 32 + 32 * 3 = 128, so the name starts at 129, far from the 600 the
    // header gives.
    ASSERT_EQ(0x0D, bytes[128]);
    std::string path = WriteTestFile("datos.dbf", bytes);
    DbfTable table;
    ASSERT_EQ(1, table.Open(path.c_str()));
    EXPECT_STREQ("VENTAS", table.DatabaseName());
    EXPECT_EQ(600u, table.FirstRecordOffset());
    // The record starts at 600 with its flag byte, so x is at 601 and y at 602.
    EXPECT_STREQ("y", (const char*)table.GetCell(0, 1).Text());
}

// Close clears only the first byte of the name, so a short name area must not show what an
// earlier table left there.
TEST(TableOpen, NameAreaCutShortCountsMissingBytesAsNul)
{
    std::string first =
        WriteTestFile("first.dbf", TableBytes({{"A", 'C', 1, 0}}).DatabaseName("LARGONOMBRE1").Build());
    Bytes shortBytes = TableBytes({{"A", 'C', 1, 0}}).DatabaseName("AB").Build();
    // Keeps the header, one descriptor, the terminator and the two letters: 67 bytes, with the
    // other 11 of the name area missing.
    shortBytes.resize(32 * 2 + 1 + 2);
    std::string second = WriteTestFile("second.dbf", shortBytes);
    DbfTable table;
    ASSERT_EQ(1, table.Open(first.c_str()));
    table.Close();
    ASSERT_EQ(1, table.Open(second.c_str()));
    // Without the missing bytes counted as NUL, the first name would show through as ABRGONOMBRE1.
    EXPECT_STREQ("AB", table.DatabaseName());
}

TEST(TableOpen, FileIsUnchangedByOpenCellsAndClose)
{
    Bytes bytes = ThreeFieldTable();
    std::string path = WriteTestFile("datos.dbf", bytes);
    {
        DbfTable table;
        ASSERT_EQ(1, table.Open(path.c_str()));
        // Both loops run one step past each end, so cells out of range are fetched too: 4 rows by
        // 5 columns for this table.
        for (int r = -1; r <= table.RecordCount(); ++r)
            for (int f = -1; f <= table.FieldCount(); ++f)
                table.GetCell(r, f).Text();
        table.Close();
    }
    // Compared after the block, when the table has been both closed and destroyed, so a write made
    // by either would show.
    EXPECT_EQ(bytes, ReadFileBytes(path));
    EXPECT_TRUE(NothingHeld(path));
}
