// Tables of several GiB: records whose offsets pass 2^31 and 2^32, and a process without the
// address space to map all of the file.
#include <stdint.h>

#include "gtest/gtest.h"
#include "table/dbf_table.h"
#include "tests/support/files.h"
#include "tests/support/message_boxes.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>

#include "platform/native_probe.h"
#endif

namespace
{
struct Piece
{
    uint64_t offset;
    Bytes bytes;
};

// A file of `size` bytes holding only the pieces: the rest is a hole that costs no disk.
bool WriteSparse(const std::string& path, uint64_t size, const std::vector<Piece>& pieces)
{
#ifdef _WIN32
    HANDLE file =
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bool written = true;
    for (const Piece& piece : pieces)
    {
        LARGE_INTEGER at;
        at.QuadPart = (LONGLONG)piece.offset;
        DWORD count = 0;
        written = written && SetFilePointerEx(file, at, nullptr, FILE_BEGIN) &&
                  WriteFile(file, piece.bytes.data(), (DWORD)piece.bytes.size(), &count, nullptr) &&
                  count == piece.bytes.size();
    }
    LARGE_INTEGER end;
    end.QuadPart = (LONGLONG)size;
    written = written && SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
    return CloseHandle(file) && written;
#else
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    bool written = ftruncate(fd, (off_t)size) == 0;
    for (const Piece& piece : pieces)
        written = written && pwrite(fd, piece.bytes.data(), piece.bytes.size(), (off_t)piece.offset) ==
                                 (ssize_t)piece.bytes.size();
    return close(fd) == 0 && written;
#endif
}

void RemoveFile(const std::string& path)
{
    std::remove(path.c_str());
}

Bytes TextBytes(const std::string& text)
{
    Bytes bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

// One "C" field of 254 + 256 x 255 = 65534 bytes: 65535-byte records, the longest there are.
const std::vector<FieldSpec> kWideRecordFields = {{"TEXTO", 'C', 254, 255}};
const uint64_t kRecordLength = 65535;

struct HugeTable
{
    const char* label;
    int32_t records;
    std::vector<int> probed;  // record 0, records whose offsets pass powers of two, the last
};

// Past 8 GiB, halving a search over the whole file starts above what a 32-bit size can hold.
const HugeTable kHugeTables[] = {
    {"4.3 GiB", 70000, {0, 32769, 65538, 69999}},
    {"8.5 GiB", 140000, {0, 32769, 65538, 131075, 139999}},
};

std::string LabelOf(int record)
{
    return "registro " + std::to_string(record);
}

// A sparse table of `records` records, with a label at the start of each probed one.
std::string WriteHugeTable(const HugeTable& huge)
{
    Bytes layout = TableBytes(kWideRecordFields).RecordCount(huge.records).Build();
    uint64_t headerLength = layout.size();
    std::vector<Piece> pieces = {{0, layout}};
    for (int record : huge.probed)
        pieces.push_back(
            Piece{headerLength + kRecordLength * (uint64_t)record + 1, TextBytes(LabelOf(record))});
    std::string path = TestPath("datos.dbf");
    EXPECT_TRUE(WriteSparse(path, headerLength + kRecordLength * (uint64_t)huge.records, pieces));
    return path;
}
}  // namespace

// A 64-bit process maps the whole file and reads every probed record at its own offset. A 32-bit
// one maps the longest start that fits its address space: it shows the first rows and refuses
// the records past the mapped part, but never reads another record's bytes in their place.
TEST(LargeTable, RecordsPastTwoAndFourGiBAreReadAtTheirOffsets)
{
    for (const HugeTable& huge : kHugeTables)
    {
        SCOPED_TRACE(huge.label);
        std::string path = WriteHugeTable(huge);
        MessageBoxCatcher boxes;
        DbfTable table;
        ASSERT_EQ(1, table.Open(path.c_str()));
        EXPECT_TRUE(boxes.Boxes().empty());
        EXPECT_EQ(huge.records, table.RecordCount());
        EXPECT_STREQ(LabelOf(0).c_str(), table.GetCell(0, 0).Text());
        EXPECT_GE(table.RecordsInFile(), 1);
        EXPECT_LT(table.FirstRecordOffset() + kRecordLength * (uint64_t)(table.RecordsInFile() - 1),
                  (uint64_t)SIZE_MAX);
        const bool wholeFileFits = sizeof(void*) == 8;
        if (wholeFileFits)
        {
            EXPECT_EQ(huge.records, table.RecordsInFile());
        }
        for (int record : huge.probed)
        {
            SCOPED_TRACE(LabelOf(record));
            DbfCell cell = table.GetCell(record, 0);
            if (wholeFileFits || record < table.RecordsInFile() - 1)
            {
                EXPECT_STREQ(LabelOf(record).c_str(), cell.Text());
            }
            else
            {
                EXPECT_EQ('X', cell.kind);
            }
        }
        table.Close();
        RemoveFile(path);
    }
}

#ifndef _WIN32
// Short of address space, the longest start of the file that maps is shown.
TEST(LargeTable, ShortOfAddressSpaceTheStartOfTheFileIsShown)
{
    const uint64_t kLimit = 1 << 20;
    TableBytes builder({{"NUMERO", 'C', 9, 0}});
    for (int r = 0; r < 150000; ++r)
    {
        char text[16];
        snprintf(text, sizeof text, "%9d", r);
        builder.Record(text);
    }
    Bytes bytes = builder.Build();
    const uint64_t headerLength = bytes.size() - 150000 * 10;
    std::string path = WriteTestFile("datos.dbf", bytes);

    // Some limit, and the file's size rounded down to whole granules of the view: then the file
    // ends inside the granule that does not fit.
    const uint64_t kGranule = 65536;
    const uint64_t limits[] = {kLimit, bytes.size() / kGranule * kGranule};
    MessageBoxCatcher boxes;
    for (uint64_t limit : limits)
    {
        SCOPED_TRACE(testing::Message() << "limit " << limit);
        PlatformLimitViewSize(limit);
        DbfTable table;
        ASSERT_EQ(1, table.Open(path.c_str()));
        EXPECT_TRUE(boxes.Boxes().empty());
        int64_t mapped = (int64_t)((limit - headerLength + 9) / 10);
        EXPECT_EQ(mapped, table.RecordsInFile());
        EXPECT_STREQ("        0", table.GetCell(0, 0).Text());
        int lastWhole = (int)((limit - headerLength) / 10) - 1;
        EXPECT_EQ(std::to_string(lastWhole), std::string(table.GetCell(lastWhole, 0).Text()).substr(3));
        EXPECT_EQ('X', table.GetCell(lastWhole + 2, 0).kind);
        EXPECT_EQ('X', table.GetCell(149999, 0).kind);
        table.Close();
    }

    // Not even one granule of the view fits: the system's text under the view's caption.
    PlatformLimitViewSize(1000);
    DbfTable none;
    EXPECT_EQ(0, none.Open(path.c_str()));
    ASSERT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ("MapViewOfFile Error", boxes.Boxes()[0].caption);
    EXPECT_EQ("Not enough memory.", boxes.Boxes()[0].text);
    PlatformLimitViewSize(0);
    EXPECT_TRUE(NothingHeld(path));
}
#endif
