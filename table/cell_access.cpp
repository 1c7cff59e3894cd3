// Finding and decoding one field of one record in the mapped file.
#include <string.h>

#include "table/code_page.h"
#include "table/dbf_table.h"
#include "table/view_copy.h"

namespace
{
const int kDoubleSize = 8;
const int kIntegerSize = 4;
const int kLogicalSize = 1;
const int kStoredDateSize = 8;
const char kDefaultDate[] = "01/01/1900";
const unsigned char kFirstNonAsciiByte = 0x80;

// Bytes that decoding a field of this kind reads from the record.
int BytesToRead(char kind, const DbfFieldDescriptor& descriptor, int width)
{
    switch (kind)
    {
        case 'B':
            return kDoubleSize;
        case 'I':
            return kIntegerSize;
        case 'L':
            return kLogicalSize;
        case 'C':
            return width < kMaxStoredText ? width : kMaxStoredText;
        case 'F':
        case 'N':
            return width;
        case 'D':
            // The length and decimals together: the stored size a date must have.
            return LengthWithDecimals(descriptor) == kStoredDateSize ? kStoredDateSize : 0;
        default:
            return 0;
    }
}

// Stored YYYYMMDD becomes DD/MM/YYYY, characters copied as they are.
void DecodeDate(const unsigned char* stored, int size, unsigned char* value)
{
    if (size != kStoredDateSize)
    {
        memcpy(value, kDefaultDate, sizeof kDefaultDate);
        return;
    }
    const unsigned char date[] = {stored[6], stored[7], '/',       stored[4], stored[5], '/',
                                  stored[0], stored[1], stored[2], stored[3], 0};
    memcpy(value, date, sizeof date);
}

void Decode(char kind, const unsigned char* stored, int size, unsigned char* value)
{
    switch (kind)
    {
        case 'B':
        case 'I':
            memcpy(value, stored, (size_t)size);
            break;
        case 'C':
        case 'F':
        case 'L':
        case 'N':
            memcpy(value, stored, (size_t)size);
            value[size] = 0;
            break;
        case 'D':
            DecodeDate(stored, size, value);
            break;
        default:
            break;
    }
}

// Kinds whose value area holds a text made of the file's bytes.
bool IsStoredText(char kind)
{
    return kind == 'C' || kind == 'D' || kind == 'F' || kind == 'L' || kind == 'N';
}

// Turns the value's text, of bytes in `codePage`, into the ANSI code page in place. AnsiText
// gives a text of ASCII bytes only back as it is, so such a text, most cells, is left where it
// is rather than copied out and back.
void ConvertToAnsi(UINT codePage, unsigned char* value)
{
    size_t length = 0;
    bool ascii = true;
    for (; length < (size_t)kMaxStoredText && value[length] != 0; ++length)
        ascii = ascii && value[length] < kFirstNonAsciiByte;
    if (ascii)
        return;
    char stored[kMaxStoredText];
    memcpy(stored, value, length);
    AnsiText(codePage, stored, length, (char*)value, kCellValueSize);
}
}  // namespace

int DbfTable::FieldWidth(int field) const
{
    const DbfFieldDescriptor& descriptor = *m_descriptors[field];
    return m_plainWidths ? descriptor.bytes[kDescriptorLength] : LongCharacterWidth(descriptor);
}

DbfCell DbfTable::GetCell(int record, int field) const
{
    return CellIn(ReadingNow(), record, field);
}

DbfReading DbfTable::Reading() const
{
    return ReadingWithin(ReadableAtOpen());
}

DbfReading DbfTable::ReadingNow() const
{
    return ReadingWithin(ReadableSize());
}

DbfReading DbfTable::ReadingWithin(uint64_t readable) const
{
    DbfReading reading;
    reading.readable = readable;
    reading.header = HeaderIn(readable);
    reading.recordCount = ReadI32(reading.header.bytes + kHeaderRecordCount);
    return reading;
}

DbfCell DbfTable::CellIn(const DbfReading& reading, int record, int field) const
{
    DbfCell cell = StoredCellIn(reading, record, field);
    if (IsStoredText(cell.kind))
        ConvertToAnsi(m_codePage, cell.value);
    return cell;
}

DbfCell DbfTable::StoredCellIn(const DbfReading& reading, int record, int field) const
{
    DbfCell cell;
    cell.kind = kRefusedKind;
    if (!m_open || record < 0 || record >= reading.recordCount || field < 0 || field >= m_fieldCount)
        return cell;
    char kind = FieldKind(field);
    int size = BytesToRead(kind, *m_descriptors[field], FieldWidth(field));
    unsigned char stored[kMaxStoredText];
    uint64_t fileOffset = m_firstRecordOffset + RecordOffset(record) + m_fieldOffsets[field];
    if (!ViewBytes(fileOffset, (uint64_t)size, reading.readable, stored, sizeof stored))
        return cell;
    cell.kind = kind;
    Decode(kind, stored, size, cell.value);
    return cell;
}

int DbfTable::ViewBytes(uint64_t fileOffset, uint64_t count, uint64_t readable, unsigned char* copy,
                        size_t copySize) const
{
    if (readable > m_viewSize)
        readable = m_viewSize;
    if (count > copySize || fileOffset > readable || count > readable - fileOffset)
        return 0;
    if (m_view != nullptr)
        return CopyFromView(copy, m_view + fileOffset, (size_t)count);
    // Records kept when the view was released: their own bytes only.
    if (m_kept == nullptr || fileOffset < m_keptOffset || count > m_keptSize ||
        fileOffset - m_keptOffset > m_keptSize - count)
        return 0;
    memcpy(copy, m_kept + (fileOffset - m_keptOffset), (size_t)count);
    return 1;
}

uint64_t DbfTable::ReadableSize() const
{
    LARGE_INTEGER size;
    if (m_view == nullptr || !GetFileSizeEx(m_file, &size))
        return 0;
    return (uint64_t)size.QuadPart < m_viewSize ? (uint64_t)size.QuadPart : m_viewSize;
}

DbfHeader DbfTable::HeaderIn(uint64_t readable) const
{
    DbfHeader header;
    if (!ViewBytes(0, kHeaderSize, readable, header.bytes, sizeof header.bytes))
        return m_header;
    memcpy(header.bytes + kHeaderLength, m_header.bytes + kHeaderLength, kHeaderLengthsSize);
    return header;
}

uint64_t DbfTable::RecordOffset(int record) const
{
    return (uint64_t)ReadU16(m_header.bytes + kHeaderRecordLength) * (uint64_t)record;
}

NameText DbfTable::FieldName(int field) const
{
    NameText name;
    const char* stored = (const char*)m_descriptors[field]->bytes;
    // The name area ends at its 11th byte even when no NUL comes before it.
    AnsiText(m_codePage, stored, strnlen(stored, kDescriptorNameSize), name.text, sizeof name.text);
    return name;
}

// A table still opening has no file to measure: all its records count, and every cell of
// them is refused.
int64_t DbfTable::RecordRows(const DbfReading& reading) const
{
    if (!m_open)
        return m_recordCount > 0 ? m_recordCount : 0;
    int32_t count = reading.recordCount;
    if (count <= 0 || m_firstRecordOffset >= reading.readable)
        return 0;
    uint64_t recordLength = ReadU16(m_header.bytes + kHeaderRecordLength);
    if (recordLength == 0)
        return count;
    uint64_t starting = (reading.readable - m_firstRecordOffset + recordLength - 1) / recordLength;
    return starting < (uint64_t)count ? (int64_t)starting : count;
}
