// Tables built byte by byte: a valid table of the given fields and records, which a test then
// changes where it wants to show a fault.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

typedef std::vector<unsigned char> Bytes;

struct FieldSpec
{
    std::string name;
    char kind;
    unsigned char length;
    unsigned char decimals;
};

class TableBytes
{
public:
    explicit TableBytes(const std::vector<FieldSpec>& fields);

    // Appends one record: the flag byte, then `data` as the fields' packed bytes.
    TableBytes& Record(const Bytes& data);
    TableBytes& Record(const std::string& data) { return Record(Bytes(data.begin(), data.end())); }
    TableBytes& DatabaseName(const std::string& name);
    TableBytes& Date(int yearByte, int month, int day);
    TableBytes& RecordCount(int32_t count);
    TableBytes& HeaderLength(uint16_t length);
    TableBytes& RecordLength(uint16_t length);

    // The whole file: header, descriptors, terminator, name area, records.
    Bytes Build() const;

private:
    std::vector<FieldSpec> m_fields;
    std::vector<Bytes> m_records;
    std::string m_name;
    int m_year, m_month, m_day;
    bool m_countGiven;  // otherwise the number of records appended
    int32_t m_recordCount;
    int32_t m_headerLength;  // -1: right after the name area
    int32_t m_recordLength;  // -1: 1 + the sum of the field lengths
};

void PutU16(Bytes& bytes, size_t offset, uint16_t value);
void PutI32(Bytes& bytes, size_t offset, int32_t value);
Bytes DoubleBytes(double value);
Bytes IntegerBytes(int32_t value);
