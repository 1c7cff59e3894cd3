/*
 * Lays out a table file in memory from settings gathered by chained calls. The setters only store
 * values; Build computes the offsets, writes header, descriptors and name, and appends the records
 * as given, without checking them against the fields. An override changes the number stored in the
 * header and nothing else, except that a header length beyond the name area also pads the file.
 */
#include "tests/support/table_bytes.h"

#include <string.h>

namespace
{
const size_t kHeader = 32;
const size_t kDescriptor = 32;
const size_t kNameArea = 13;
}  // namespace

TableBytes::TableBytes(const std::vector<FieldSpec>& fields)
    : m_fields(fields),
      m_name(),
      m_year(11),
      m_month(7),
      m_day(25),
      m_countGiven(false),
      m_recordCount(0),
      m_headerLength(-1),
      m_recordLength(-1)
{
}

TableBytes& TableBytes::Record(const Bytes& data)
{
    Bytes record(data.size() + 1, ' ');  // the flag byte: not deleted
    if (!data.empty())
        memcpy(&record[1], data.data(), data.size());
    m_records.push_back(record);
    return *this;
}

TableBytes& TableBytes::DatabaseName(const std::string& name)
{
    m_name = name;
    return *this;
}

TableBytes& TableBytes::Date(int yearByte, int month, int day)
{
    m_year = yearByte;
    m_month = month;
    m_day = day;
    return *this;
}

// A separate flag marks the count as given, because any int32_t, negatives included, is a value a
// test may want stored.
TableBytes& TableBytes::RecordCount(int32_t count)
{
    m_countGiven = true;
    m_recordCount = count;
    return *this;
}

TableBytes& TableBytes::HeaderLength(uint16_t length)
{
    m_headerLength = length;
    return *this;
}

TableBytes& TableBytes::RecordLength(uint16_t length)
{
    m_recordLength = length;
    return *this;
}

Bytes TableBytes::Build() const
{
    // Three fields give 32 + 32 * 3 + 1 = 129, with the terminator at 128; the default header
    // length is then 129 + 13 = 142.
    size_t nameArea = kHeader + kDescriptor * m_fields.size() + 1;
    size_t headerLength = m_headerLength >= 0 ? (size_t)m_headerLength : nameArea + kNameArea;
    int recordLength = 1;
    // A 'C' field keeps the high byte of its width in the decimals: length 44 with decimals 1 is
    // 300 bytes.
    for (const FieldSpec& field : m_fields)
        recordLength += field.length + (field.kind == 'C' ? 256 * field.decimals : 0);
    if (m_recordLength >= 0)
        recordLength = m_recordLength;

    Bytes bytes(nameArea + kNameArea, 0);
    bytes[0] = 0x03;                   // version, not interpreted
    bytes[1] = (unsigned char)m_year;  // last change: year byte, month, day
    bytes[2] = (unsigned char)m_month;
    bytes[3] = (unsigned char)m_day;
    PutI32(bytes, 4, m_countGiven ? m_recordCount : (int32_t)m_records.size());
    PutU16(bytes, 8, (uint16_t)headerLength);
    PutU16(bytes, 10, (uint16_t)recordLength);
    for (size_t i = 0; i < m_fields.size(); ++i)
    {
        size_t at = kHeader + kDescriptor * i;
        // Stops at 11 bytes, so a long name cannot run into the kind at offset 11; a name that
        // fills them has no NUL.
        memcpy(&bytes[at], m_fields[i].name.data(),
               m_fields[i].name.size() < 11 ? m_fields[i].name.size() : 11);
        bytes[at + 11] = (unsigned char)m_fields[i].kind;
        bytes[at + 16] = m_fields[i].length;
        bytes[at + 17] = m_fields[i].decimals;
    }
    bytes[nameArea - 1] = 0x0D;
    memcpy(&bytes[nameArea], m_name.data(), m_name.size() < kNameArea ? m_name.size() : kNameArea);
    // Only grows the file: with a shorter header length the records still follow the name area,
    // while the stored number points before them.
    if (headerLength > bytes.size())
        bytes.resize(headerLength, 0);
    for (const Bytes& record : m_records)
        bytes.insert(bytes.end(), record.begin(), record.end());
    return bytes;
}

void PutU16(Bytes& bytes, size_t offset, uint16_t value)
{
    bytes[offset] = (unsigned char)(value & 0xFF);
    bytes[offset + 1] = (unsigned char)(value >> 8);
}

void PutI32(Bytes& bytes, size_t offset, int32_t value)
{
    // Shifting unsigned bits gives the two's complement bytes, low byte first: -2 is stored as FE
    // FF FF FF.
    uint32_t bits = (uint32_t)value;
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = (unsigned char)(bits >> (8 * i));
}

Bytes DoubleBytes(double value)
{
    // Copies the host's own byte order, where PutI32 fixes it.
    Bytes bytes(sizeof value);
    memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

Bytes IntegerBytes(int32_t value)
{
    Bytes bytes(4);
    PutI32(bytes, 0, value);
    return bytes;
}
