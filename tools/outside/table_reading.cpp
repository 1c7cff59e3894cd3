// What the viewer shows of a table, worked out from the file's bytes on their own, without the
// viewer's code: the format's rules as the viewer reads them (names cut at their area, widths,
// lengths of 128 and more, wide character fields and the spreadsheet tables that are not,
// records the file does not hold, extreme doubles, the code page of the texts).
#include "tools/outside/table_reading.h"

#include <math.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include "tools/outside/code_page.h"

namespace
{
// All integers in the file are little-endian.
const int kHeaderSize = 32;
const int kDescriptorSize = 32;
const unsigned char kTerminator = 0x0D;
const int kNameAreaSize = 13;
const int kNameMaxLength = 12;
const int kMaxFields = 32767;
const int kFlagSize = 1;

const int kYear = 1;
const int kMonth = 2;
const int kDay = 3;
const int kRecordCount = 4;
const int kHeaderLength = 8;
const int kRecordLength = 10;
const int kCodePageMark = 29;

const int kDescriptorNameSize = 11;
const int kDescriptorKind = 11;
const int kDescriptorLength = 16;
const int kDescriptorDecimals = 17;

const int kStoredDateSize = 8;
const int kMaxCharacterText = 255;  // what a cell holds besides its NUL
const int kMaxDoubleText = 51;      // what the shared cell text holds besides its NUL
const int kCenturyPivot = 50;

const char kNotATable[] = "El archivo no es una tabla valida";
const char kNoFields[] = "No hay campos en la tabla";
const char kRefused[] = "NULL";

int Unsigned16Of(const unsigned char* bytes)
{
    return bytes[0] | (bytes[1] << 8);
}

int32_t Signed32Of(const unsigned char* bytes)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return (int32_t)value;
}

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...)
{
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return text;
}

std::string UpToNul(const unsigned char* bytes, size_t count)
{
    const char* text = (const char*)bytes;
    return std::string(text, strnlen(text, count));
}

int YearOf(int yearByte)
{
    return yearByte < kCenturyPivot ? 2000 + yearByte : 1900 + yearByte;
}

std::string DoubleText(const unsigned char* stored)
{
    double value;
    memcpy(&value, stored, sizeof value);
    if (isnan(value))
        return "nan";
    if (isinf(value))
        return value < 0 ? "-inf" : "inf";
    std::string fixed = Format("%f", value);
    return fixed.size() <= (size_t)kMaxDoubleText ? fixed : Format("%e", value);
}

std::string DateText(const unsigned char* stored, int64_t size)
{
    if (size != kStoredDateSize)
        return "01/01/1900";
    const unsigned char date[] = {stored[6], stored[7], '/',       stored[4], stored[5],
                                  '/',       stored[0], stored[1], stored[2], stored[3]};
    return UpToNul(date, sizeof date);
}

const char* KindName(char kind)
{
    switch (kind)
    {
        case 'B':
            return "Doble";
        case 'C':
            return "Caracter";
        case 'D':
            return "Fecha";
        case 'F':
            return "Flotante";
        case 'I':
            return "Entero";
        case 'L':
            return "Logico";
        case 'M':
            return "Memo";
        case 'N':
            return "Numerico";
        default:
            return "Desconocido";
    }
}

// Only "C" reads the decimal count as the high byte of a 16-bit width (long character
// fields); every other kind, decoded or not, takes the length byte, read unsigned.
int64_t LongCharacterWidth(const unsigned char* descriptor)
{
    int length = descriptor[kDescriptorLength];
    if ((char)descriptor[kDescriptorKind] == 'C')
        return length + 256 * descriptor[kDescriptorDecimals];
    return length;
}
}  // namespace

TableReading::TableReading(const Bytes& file, const Bytes* codePageFile)
    : m_file(file), m_records(&file), m_failure(nullptr), m_codePage(0)
{
    int count = 0;
    if (m_file.size() < (size_t)kHeaderSize || !CountFields(&count))
        m_failure = kNotATable;
    else if (count == 0)
        m_failure = kNoFields;
    else
        ReadFields(count);
    if (m_failure == nullptr)
        m_codePage = TableCodePage(m_file[kCodePageMark], codePageFile);
}

// Slots are examined by their first byte only; the file ending first, or more slots than a
// table can have, is not a table.
int TableReading::CountFields(int* count) const
{
    for (int n = 0;; ++n)
    {
        size_t slot = kHeaderSize + (size_t)kDescriptorSize * n;
        if (slot >= m_file.size())
            return 0;
        if (m_file[slot] == kTerminator)
        {
            *count = n;
            return 1;
        }
        if (n == kMaxFields)
            return 0;
    }
}

// Spreadsheet programs write a "C" field's decimal count as a plain number: the header's
// record length then adds up the length bytes alone, and not the long character widths.
int TableReading::UsesPlainWidths(int count) const
{
    int64_t plain = kFlagSize;
    int64_t longCharacter = kFlagSize;
    for (int i = 0; i < count; ++i)
    {
        const unsigned char* descriptor = &m_file[kHeaderSize + (size_t)kDescriptorSize * i];
        plain += descriptor[kDescriptorLength];
        longCharacter += LongCharacterWidth(descriptor);
    }
    int64_t recordLength = Unsigned16(kRecordLength);
    return recordLength == plain && recordLength != longCharacter;
}

void TableReading::ReadFields(int count)
{
    int plainWidths = UsesPlainWidths(count);
    int64_t offset = kFlagSize;
    for (int i = 0; i < count; ++i)
    {
        const unsigned char* descriptor = &m_file[kHeaderSize + (size_t)kDescriptorSize * i];
        int64_t width = plainWidths ? descriptor[kDescriptorLength] : LongCharacterWidth(descriptor);
        m_fields.push_back(Field{descriptor, (char)descriptor[kDescriptorKind], width, offset});
        offset += width;
    }
    // The name area follows the terminator whatever the header length says; bytes beyond
    // the end of the file count as NUL.
    size_t nameArea = kHeaderSize + (size_t)kDescriptorSize * count + 1;
    unsigned char name[kNameAreaSize] = {};
    for (size_t i = 0; i < (size_t)kNameMaxLength && nameArea + i < m_file.size(); ++i)
        name[i] = m_file[nameArea + i];
    m_databaseName = UpToNul(name, kNameMaxLength);
}

std::string TableReading::SummaryLine(int line) const
{
    switch (line)
    {
        case 0:
            return Format("Ultima Modificacion = %d/%d/%d", m_file[kDay], m_file[kMonth],
                          YearOf(m_file[kYear]));
        case 1:
            return Format("Numero de Registros = %d", Signed32(kRecordCount));
        case 2:
            return Format("Tamano de registro = %d bytes", Unsigned16(kRecordLength));
        default:
            return "Base De Datos : " + Shown(m_databaseName);
    }
}

// The name is at most the 11 bytes of the name area, ending earlier at a NUL.
std::string TableReading::FieldName(int field) const
{
    const char* name = (const char*)m_fields[field].descriptor;
    const void* nul = memchr(name, 0, kDescriptorNameSize);
    return Shown(std::string(name, nul != nullptr ? (const char*)nul - name : kDescriptorNameSize));
}

std::string TableReading::KindHeading(int field) const
{
    return Format("(%s)", KindName(m_fields[field].kind));
}

int64_t TableReading::RowCount() const
{
    int64_t count = Signed32(kRecordCount);
    int64_t first = Unsigned16(kHeaderLength);
    int64_t length = Unsigned16(kRecordLength);
    int64_t size = (int64_t)m_records->size();
    if (count <= 0 || first >= size)
        return 0;
    if (length == 0)
        return count;
    int64_t starting = (size - first + length - 1) / length;
    return starting < count ? starting : count;
}

int64_t TableReading::StoredSize(const Field& field) const
{
    switch (field.kind)
    {
        case 'B':
            return 8;
        case 'I':
            return 4;
        case 'L':
            return 1;
        case 'C':
            return field.width < kMaxCharacterText ? field.width : kMaxCharacterText;
        case 'F':
        case 'N':
            return field.width;
        case 'D':
            return Unsigned16Of(field.descriptor + kDescriptorLength) == kStoredDateSize ? kStoredDateSize
                                                                                         : 0;
        default:
            return 0;
    }
}

std::string TableReading::CellText(int64_t record, int field) const
{
    const Field& cell = m_fields[field];
    int64_t size = StoredSize(cell);
    int64_t fileOffset = Unsigned16(kHeaderLength) + record * Unsigned16(kRecordLength) + cell.offset;
    const unsigned char* stored = At(fileOffset, size);
    if (stored == nullptr)
        return kRefused;
    switch (cell.kind)
    {
        case 'B':
            return DoubleText(stored);
        case 'C':
        case 'F':
        case 'N':
            return Shown(UpToNul(stored, (size_t)size));
        case 'D':
            return Shown(DateText(stored, size));
        case 'I':
            return Format("%i", (int)Signed32Of(stored));
        case 'L':
            return Shown(UpToNul(stored, 1));
        case 'M':
            return "Memo";
        default:
            return kRefused;
    }
}

// Texts made of the file's bytes are shown in the ANSI code page; the others are the
// program's own, in ASCII.
std::string TableReading::Shown(const std::string& stored) const
{
    return ToAnsi(stored, m_codePage);
}

int TableReading::Unsigned16(size_t fileOffset) const
{
    return Unsigned16Of(&m_file[fileOffset]);
}

int32_t TableReading::Signed32(size_t fileOffset) const
{
    return Signed32Of(&m_file[fileOffset]);
}

const unsigned char* TableReading::At(int64_t fileOffset, int64_t count) const
{
    int64_t size = (int64_t)m_records->size();
    if (fileOffset < 0 || count < 0 || fileOffset > size || count > size - fileOffset)
        return nullptr;
    return m_records->data() + fileOffset;
}
