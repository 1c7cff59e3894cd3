// On-disk layout of an xBase table file. All multi-byte integers are little-endian.
//
//   OFFSET            SIZE        MEANING
//   0                 32          header (DbfHeader)
//   32                32 each     field descriptors (DbfFieldDescriptor), in field order
//   32 * (n + 1)      1           terminator byte 0x0D
//   32 * (n + 1) + 1  13          database name area
//   header length     rec length  records, each starting with a flag byte
#pragma once

#include <stdint.h>

const int kHeaderSize = 32;
const int kDescriptorSize = 32;
const unsigned char kDescriptorTerminator = 0x0D;
const int kDatabaseNameAreaSize = 13;
const int kDatabaseNameMaxLength = 12;
const int kRecordFlagSize = 1;  // deleted-or-not byte at record offset 0, never interpreted

// Header, stored byte for byte as read.
//   OFFSET  SIZE  MEANING
//   0       1     version byte (not interpreted)
//   1       1     year of last change (see YearOf)
//   2       1     month of last change
//   3       1     day of last change
//   4       4     number of records, signed 32-bit
//   8       2     header length: file offset of the first record, unsigned 16-bit
//   10      2     record length including the flag byte, unsigned 16-bit
//   12      17    not interpreted
//   29      1     code-page mark (language driver), see table/code_page.h
//   30      2     not interpreted
#pragma pack(push, 1)
struct DbfHeader
{
    unsigned char bytes[kHeaderSize];
};
#pragma pack(pop)
static_assert(sizeof(DbfHeader) == kHeaderSize, "DbfHeader is 32 bytes");

const int kHeaderYear = 1;
const int kHeaderMonth = 2;
const int kHeaderDay = 3;
const int kHeaderRecordCount = 4;
const int kHeaderLength = 8;
const int kHeaderRecordLength = 10;
const int kHeaderLengthsSize = 4;  // the header length and the record length, bytes 8 to 11

// Field descriptor.
//   OFFSET  SIZE  MEANING
//   0       11    field name, NUL-padded
//   11      1     kind letter
//   12      4     not interpreted (field positions are always summed from widths)
//   16      1     length
//   17      1     decimal count (for "C" the high byte of a 16-bit width)
//   18      14    not interpreted
#pragma pack(push, 1)
struct DbfFieldDescriptor
{
    unsigned char bytes[kDescriptorSize];
};
#pragma pack(pop)
static_assert(sizeof(DbfFieldDescriptor) == kDescriptorSize, "DbfFieldDescriptor is 32 bytes");

const int kDescriptorNameSize = 11;
const int kDescriptorKind = 11;
const int kDescriptorLength = 16;
const int kDescriptorDecimals = 17;

// Little-endian readers over bytes already known to be in memory.
inline uint16_t ReadU16(const unsigned char* bytes)
{
    return (uint16_t)(bytes[0] | (bytes[1] << 8));
}

inline int32_t ReadI32(const unsigned char* bytes)
{
    uint32_t value = (uint32_t)bytes[0] | ((uint32_t)bytes[1] << 8) | ((uint32_t)bytes[2] << 16) |
                     ((uint32_t)bytes[3] << 24);
    return (int32_t)value;
}

// The length and decimal count bytes read together as one 16-bit number: length + 256 x decimals.
inline int LengthWithDecimals(const DbfFieldDescriptor& descriptor)
{
    return ReadU16(descriptor.bytes + kDescriptorLength);
}

// Width of a field by the long character rule: for "C" the length with its decimals (above), for
// every other kind the length.
inline int LongCharacterWidth(const DbfFieldDescriptor& descriptor)
{
    const unsigned char* bytes = descriptor.bytes;
    return bytes[kDescriptorKind] == 'C' ? LengthWithDecimals(descriptor) : bytes[kDescriptorLength];
}
