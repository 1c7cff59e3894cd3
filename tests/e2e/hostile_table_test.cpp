// Tables built to break a reader, each byte by byte: the program shows its message or the
// whole paint, ends with its code, never crashes or hangs, and never changes the file.
#include <math.h>
#include <string.h>

#include <algorithm>
#include <limits>

#include "tests/e2e/zavrik_run.h"
#include "tests/support/table_bytes.h"
#include "tools/outside/expected_view.h"
#include "tools/outside/table_reading.h"

namespace
{
const char kNotATable[] = "El archivo no es una tabla valida";
const char kNoFields[] = "No hay campos en la tabla";
const int kTerminatorAt = 32 + 2 * 32;  // in the shop table, after its two descriptors
const int kPriceDescriptorAt = 32 + 32;
const int kNominalWidth = 952;  // a client area of the default window, for the cases' own checks
const int kNominalHeight = 722;

struct HostileCase
{
    const char* name;
    Bytes (*make)();
    const char* message;             // null when the table opens
    std::vector<std::string> shows;  // texts the window must show among the others
};

TableBytes Shop()
{
    return TableBytes({{"NOMBRE", 'C', 10, 0}, {"PRECIO", 'N', 6, 2}})
        .Record("Pan         1.20")
        .Record("Leche       0.95")
        .DatabaseName("tienda");
}

Bytes Cut(Bytes bytes, size_t size)
{
    bytes.resize(std::min(size, bytes.size()));
    return bytes;
}

Bytes Empty()
{
    return Bytes();
}

Bytes FewBytes()
{
    return Cut(Shop().Build(), 5);
}

Bytes HeaderOnly()
{
    return Cut(Shop().Build(), 32);
}

// The terminator becomes a letter; no later 32-byte slot begins with 0x0D either.
Bytes NoTerminator()
{
    Bytes bytes = Shop().Build();
    bytes[kTerminatorAt] = 'X';
    return bytes;
}

Bytes NoFields()
{
    return TableBytes({}).DatabaseName("vacia").Build();
}

Bytes NameAreaCutShort()
{
    return Cut(TableBytes({{"NOMBRE", 'C', 10, 0}}).DatabaseName("tienda").Build(), 32 + 32 + 1 + 3);
}

// Thirteen characters, of which the name keeps twelve.
Bytes NameAreaFull()
{
    return Shop().DatabaseName("ultramarinos1").Build();
}

// Day, month and year bytes from 128 up.
Bytes DateBytesAbove127()
{
    return Shop().Date(200, 200, 200).Build();
}

// One descriptor more than a signed 16-bit count holds, or exactly as many. The header
// length cannot reach that far, so the records' place wraps around.
Bytes Fields(int count)
{
    return TableBytes(std::vector<FieldSpec>(count, FieldSpec{"F", 'C', 1, 0}))
        .Record(std::string(count, 'x'))
        .Build();
}

Bytes TheMostFields()
{
    return Fields(32767);
}

Bytes FieldsBeyondTheLimit()
{
    return Fields(32768);
}

Bytes HeaderLengthBeyondTheFile()
{
    Bytes bytes = Shop().Build();
    PutU16(bytes, 8, (uint16_t)(bytes.size() + 100));
    return bytes;
}

Bytes RecordCountFarBeyondTheFile()
{
    return Shop().RecordCount(1000).Build();
}

Bytes RecordCountOfTheLargestInteger()
{
    return Shop().RecordCount(std::numeric_limits<int32_t>::max()).Build();
}

Bytes NegativeRecordCount()
{
    return Shop().RecordCount(-1).Build();
}

Bytes SmallestRecordCount()
{
    return Shop().RecordCount(std::numeric_limits<int32_t>::min()).Build();
}

Bytes RecordLengthZero()
{
    return Shop().RecordLength(0).Build();
}

Bytes RecordLengthZeroWithTheLargestCount()
{
    return Shop().RecordLength(0).RecordCount(std::numeric_limits<int32_t>::max()).Build();
}

Bytes LastRecordCutInTheMiddle()
{
    Bytes bytes = Shop().Build();
    return Cut(bytes, bytes.size() - 3);
}

// Length 8 and decimal count 4: 8 + 4 x 256 bytes wide.
Bytes CharacterField1032Wide()
{
    std::string wide;
    for (int i = 0; i < 1032; ++i)
        wide += (char)('a' + i % 26);
    return TableBytes({{"TEXTO", 'C', 8, 4}, {"PRECIO", 'N', 6, 2}}).Record(wide + "  1.20").Build();
}

Bytes NumericLengthByte200()
{
    return TableBytes({{"IMPORTE", 'N', 200, 0}, {"CODIGO", 'C', 5, 0}})
        .Record(std::string(197, ' ') + "123" + "abcde")
        .Build();
}

// Eleven name letters, then the kind and every other byte of the descriptor non-zero.
Bytes DescriptorWithoutAnyNul()
{
    Bytes bytes = Shop().Build();
    unsigned char* descriptor = &bytes[kPriceDescriptorAt];
    memcpy(descriptor, "PRECIOFINAL", 11);
    for (int i = 12; i < 32; ++i)
        if (i != 16 && i != 17)
            descriptor[i] = 'z';
    return bytes;
}

// Eleven letters fill the name area: the name stops there, before the kind letter.
Bytes NameOfElevenCharacters()
{
    Bytes bytes = Shop().Build();
    memcpy(&bytes[kPriceDescriptorAt], "PRECIOFINAL", 11);
    return bytes;
}

Bytes ExtremeDoubles()
{
    const double values[] = {1e308,
                             -1e308,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(),
                             -std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::denorm_min(),
                             -std::numeric_limits<double>::min() / 2,
                             std::numeric_limits<double>::max(),
                             1e43,
                             1e44,
                             -1e43};
    TableBytes table({{"VALOR", 'B', 8, 0}});
    for (double value : values)
        table.Record(DoubleBytes(value));
    return table.Build();
}

const HostileCase kCases[] = {
    {"EmptyFile", Empty, kNotATable, {}},
    {"FewBytes", FewBytes, kNotATable, {}},
    {"HeaderOnly", HeaderOnly, kNotATable, {}},
    {"NoTerminator", NoTerminator, kNotATable, {}},
    {"NoFields", NoFields, kNoFields, {}},
    {"FieldsBeyondTheLimit", FieldsBeyondTheLimit, kNotATable, {}},
    {"TheMostFields", TheMostFields, nullptr, {"F", "(Caracter)"}},
    {"NameAreaCutShort", NameAreaCutShort, nullptr, {"Base De Datos : tie"}},
    {"NameAreaFull", NameAreaFull, nullptr, {"Base De Datos : ultramarinos"}},
    {"DateBytesAbove127", DateBytesAbove127, nullptr, {"Ultima Modificacion = 200/200/2100"}},
    {"HeaderLengthBeyondTheFile", HeaderLengthBeyondTheFile, nullptr, {"Numero de Registros = 2"}},
    {"RecordCountFarBeyondTheFile",
     RecordCountFarBeyondTheFile,
     nullptr,
     {"Numero de Registros = 1000", "Leche     "}},
    {"RecordCountOfTheLargestInteger",
     RecordCountOfTheLargestInteger,
     nullptr,
     {"Numero de Registros = 2147483647", "Leche     "}},
    {"NegativeRecordCount", NegativeRecordCount, nullptr, {"Numero de Registros = -1"}},
    {"SmallestRecordCount", SmallestRecordCount, nullptr, {"Numero de Registros = -2147483648"}},
    {"RecordLengthZero", RecordLengthZero, nullptr, {"Tamano de registro = 0 bytes", "Pan       "}},
    {"RecordLengthZeroWithTheLargestCount", RecordLengthZeroWithTheLargestCount, nullptr, {"Pan       "}},
    {"LastRecordCutInTheMiddle", LastRecordCutInTheMiddle, nullptr, {"Leche     ", "NULL"}},
    {"CharacterField1032Wide",
     CharacterField1032Wide,
     nullptr,
     {"Tamano de registro = 1039 bytes", "  1.20"}},
    {"NumericLengthByte200", NumericLengthByte200, nullptr, {"abcde"}},
    {"DescriptorWithoutAnyNul", DescriptorWithoutAnyNul, nullptr, {"PRECIOFINAL", "  1.20"}},
    {"NameOfElevenCharacters", NameOfElevenCharacters, nullptr, {"PRECIOFINAL", "  1.20"}},
    {"ExtremeDoubles",
     ExtremeDoubles,
     nullptr,
     {"1.000000e+308", "-1.000000e+308", "inf", "-inf", "nan", "0.000000", "-0.000000", "1.797693e+308",
      "1.000000e+44"}},
};

void PrintTo(const HostileCase& hostile, std::ostream* out)
{
    *out << hostile.name;
}

class HostileTable : public ZavrikRun, public testing::WithParamInterface<HostileCase>
{
};

// The driver's reading of the table agrees with what the case says it must show.
testing::AssertionResult ReadingAgrees(const HostileCase& hostile, const TableReading& reading)
{
    if (hostile.message != nullptr)
    {
        if (reading.Failure() == nullptr || strcmp(reading.Failure(), hostile.message) != 0)
            return testing::AssertionFailure() << "the driver reads the table otherwise";
        return testing::AssertionSuccess();
    }
    if (reading.Failure() != nullptr)
        return testing::AssertionFailure() << "the driver cannot read the table: " << reading.Failure();
    std::vector<PlacedText> texts = ExpectedTexts(reading, kNominalWidth, kNominalHeight);
    for (const std::string& text : hostile.shows)
        if (std::none_of(texts.begin(), texts.end(),
                         [&](const PlacedText& placed) { return placed.text == text; }))
            return testing::AssertionFailure() << "the driver's paint has no text \"" << text << "\"";
    return testing::AssertionSuccess();
}

TEST_P(HostileTable, IsShownOrRefusedWithoutHarm)
{
    const HostileCase& hostile = GetParam();
    PutTable(hostile.make());
    ASSERT_TRUE(ReadingAgrees(hostile, TableReading(m_table)));
    ExpectShownOrRefused(hostile.message);
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileTable, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<HostileCase>& info)
                         { return std::string(info.param.name); });
}  // namespace
