// Table files of known size and content, written record by record so that a million records
// never have to be held in memory.
#include "bench/bench_tables.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <filesystem>
#include <string>
#include <vector>

#include "table/dbf_format.h"

namespace
{
const int kNarrowRecordCounts[] = {1000, 100000, 1000000};
const int kFieldCounts[] = {10, 32767};
const unsigned char kVersion = 0x03;
const unsigned char kEndOfFile = 0x1A;
const unsigned char kKeptRecord = ' ';

// Field j takes the entry j % kNarrowFields in the descriptors, in the record length and in the
// values alike, which keeps the three in step; field 6, for example, is a D of 8 bytes.
struct FieldKind
{
    char kind;
    unsigned char length;
    unsigned char decimals;
};

// C, N, D and L as a typical table has them.
const FieldKind kKinds[kNarrowFields] = {{'C', 10, 0}, {'N', 8, 2}, {'D', 8, 0}, {'L', 1, 0}};

// Empty while no folder exists; every table path is built from it.
std::string g_folder;

typedef std::vector<unsigned char> Bytes;

// Low byte first. Bits above the sixteenth are dropped: 0x0123 is stored as 23 01, and so is
// 0x10123.
void PutU16(unsigned char* at, unsigned value)
{
    at[0] = (unsigned char)(value & 0xFF);
    at[1] = (unsigned char)(value >> 8);
}

// Low byte first, so 1000 (0x3E8) becomes E8 03 00 00. The shift is done on the unsigned value, so
// a sign bit is never smeared into it.
void PutI32(unsigned char* at, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = (unsigned char)((uint32_t)value >> (8 * i));
}

// The flag plus the widths of all fields: four fields add 10 + 8 + 8 + 1 = 27 bytes, a hundred add
// 25 times that, 675.
int RecordLength(int fields)
{
    int length = kRecordFlagSize;
    for (int j = 0; j < fields; ++j)
        length += kKinds[j % kNarrowFields].length;
    return length;
}

// Header, descriptors, terminator and database name area.
Bytes Layout(int fields, int records)
{
    int headerLength = kHeaderSize + kDescriptorSize * fields + 1 + kDatabaseNameAreaSize;
    // Zeroed first, so whatever is not set below stays zero, the rest of each descriptor and of
    // the name area included.
    Bytes bytes((size_t)headerLength, 0);
    bytes[0] = kVersion;
    bytes[kHeaderYear] = 24;
    bytes[kHeaderMonth] = 5;
    bytes[kHeaderDay] = 17;
    PutI32(&bytes[kHeaderRecordCount], records);
    PutU16(&bytes[kHeaderLength], (unsigned)headerLength);
    PutU16(&bytes[kHeaderRecordLength], (unsigned)RecordLength(fields));
    for (int j = 0; j < fields; ++j)
    {
        unsigned char* descriptor = &bytes[kHeaderSize + kDescriptorSize * j];
        snprintf((char*)descriptor, kDescriptorNameSize, "CAMPO%d", j % 100000);  // at most 10 characters
        descriptor[kDescriptorKind] = (unsigned char)kKinds[j % kNarrowFields].kind;
        descriptor[kDescriptorLength] = kKinds[j % kNarrowFields].length;
        descriptor[kDescriptorDecimals] = kKinds[j % kNarrowFields].decimals;
    }
    bytes[kHeaderSize + kDescriptorSize * fields] = kDescriptorTerminator;
    memcpy(&bytes[kHeaderSize + kDescriptorSize * fields + 1], "BENCH", 5);
    return bytes;
}

// Values differ from record to record, so no text is the same as the last one.
void FillRecord(int record, int fields, Bytes& bytes)
{
    // Room for the longest text, 10 characters, and its null.
    char text[16];
    size_t at = 0;
    bytes[at++] = kKeptRecord;
    for (int j = 0; j < fields; ++j)
    {
        // Each format yields exactly kind.length characters, because the remainders bound the
        // numbers. Record 1234 gives "NOMBRE1234", "   12.34", "19841103" and "F". Days stop at
        // 28, so the date exists in any month.
        const FieldKind& kind = kKinds[j % kNarrowFields];
        switch (kind.kind)
        {
            case 'C':
                snprintf(text, sizeof text, "NOMBRE%-4d", record % 10000);
                break;
            case 'N':
                snprintf(text, sizeof text, "%8.2f", (record % 100000) / 100.0);
                break;
            case 'D':
                snprintf(text, sizeof text, "%04d%02d%02d", 1950 + record % 75, 1 + record % 12,
                         1 + record % 28);
                break;
            default:
                snprintf(text, sizeof text, "%c", record % 2 ? 'T' : 'F');
                break;
        }
        // The null is left behind: fields follow one another without separators. The buffer must
        // already be RecordLength(fields) long, as nothing here grows it.
        memcpy(&bytes[at], text, kind.length);
        at += kind.length;
    }
}

bool WriteTable(const std::string& path, int fields, int records)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    Bytes layout = Layout(fields, records);
    bool written = fwrite(layout.data(), 1, layout.size(), file) == layout.size();
    // One buffer serves all records, since FillRecord overwrites it from the flag to the last
    // field.
    Bytes record((size_t)RecordLength(fields));
    for (int r = 0; r < records && written; ++r)
    {
        FillRecord(r, fields, record);
        written = fwrite(record.data(), 1, record.size(), file) == record.size();
    }
    written = written && fputc(kEndOfFile, file) != EOF;
    // fclose comes first so that the file is closed even after a failed write; its own result
    // counts because buffered bytes may only reach the file then.
    return fclose(file) == 0 && written;
}
}  // namespace

bool WriteBenchTables()
{
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path(error) / "zavrik-bench-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable, null-terminated copy.
    std::vector<char> folder(pattern.begin(), pattern.end());
    folder.push_back(0);
    if (error || mkdtemp(folder.data()) == nullptr)
    {
        fprintf(stderr, "cannot make a folder for the benchmark tables\n");
        return false;
    }
    // Must be set before the first WriteTable, whose path argument reads it.
    g_folder = folder.data();
    bool written = WriteTable(WideTablePath(), kWideFields, kWideRecords);
    // After one failure the remaining tables are skipped; the folder stays until
    // RemoveBenchTables.
    for (int records : kNarrowRecordCounts)
        written = written && WriteTable(NarrowTablePath(records), kNarrowFields, records);
    for (int fields : kFieldCounts)
        written = written && WriteTable(FieldsTablePath(fields), fields, kWindowRecords);
    if (!written)
        fprintf(stderr, "cannot write the benchmark tables into %s\n", g_folder.c_str());
    return written;
}

void RemoveBenchTables()
{
    std::error_code error;
    // With no folder made there is nothing to delete. The error code keeps a failed removal from
    // throwing, and clearing the name makes a second call harmless.
    if (!g_folder.empty())
        std::filesystem::remove_all(g_folder, error);
    g_folder.clear();
}

// Only builds the name, without checking that a table of that many records was written.
std::string NarrowTablePath(int records)
{
    return g_folder + "/narrow_" + std::to_string(records) + ".dbf";
}

std::string WideTablePath()
{
    return g_folder + "/wide.dbf";
}

std::string FieldsTablePath(int fields)
{
    return g_folder + "/fields_" + std::to_string(fields) + ".dbf";
}
