// Cells: where each field lies in its record, how each kind decodes, and every refusal.
#include <math.h>
#include <string.h>

#include <limits>

#include "gtest/gtest.h"
#include "table/dbf_table.h"
#include "tests/support/files.h"
#include "tests/support/message_boxes.h"

namespace
{
Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Takes a std::string rather than a char pointer so that a NUL inside the text survives, as the
// "character with a NUL" case needs.
Bytes Text(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// One table of a single record, the cell to read from it, and the kind and text that the cell must
// show.
struct CellCase
{
    const char* label;
    std::vector<FieldSpec> fields;
    // The field bytes laid end to end, without the flag byte that comes before them in the file.
    Bytes record;
    // Zero-based index of the field read; the fields before it are there to shift its offset.
    int field;
    char kind;
    std::string text;
};

// The wide cases follow the long character rule, in which the decimal count is the high byte of
// the width: length 44 with 1 decimal is 44 + 256 = 300 bytes, and 8 with 4 is 8 + 1024 = 1032, of
// which the cell's text keeps 255. The limit on fixed doubles counts the sign too: 2^146 has 44
// digits, a point and 6 decimals, 51 characters, while -2^143 also has 44 digits and reaches 52
// with its minus, so it switches to the exponent form.
std::vector<CellCase> CellCases()
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return {
        {"date", {{"F", 'D', 8, 0}}, Text("20110725"), 0, 'D', "25/07/2011"},
        {"blank date", {{"F", 'D', 8, 0}}, Text("        "), 0, 'D', "  /  /    "},
        {"date of length 10", {{"F", 'D', 10, 0}}, Text("2011072500"), 0, 'D', "01/01/1900"},
        {"date with a decimal count", {{"F", 'D', 8, 1}}, Text("20110725"), 0, 'D', "01/01/1900"},
        {"character", {{"F", 'C', 10, 0}}, Text("ABC       "), 0, 'C', "ABC       "},
        {"character with a NUL", {{"F", 'C', 10, 0}}, Text(std::string("AB\0CDEFGHI", 10)), 0, 'C', "AB"},
        {"logical", {{"F", 'L', 1, 0}}, Text("T"), 0, 'L', "T"},
        {"blank logical", {{"F", 'L', 1, 0}}, Text(" "), 0, 'L', " "},
        {"NUL logical", {{"F", 'L', 1, 0}}, Bytes(1, 0), 0, 'L', ""},
        {"double", {{"F", 'B', 8, 0}}, DoubleBytes(1.5), 0, 'B', "1.500000"},
        // "%f" texts of 51 characters fit the shared buffer; longer ones switch to "%e".
        {"longest fixed double",
         {{"F", 'B', 8, 0}},
         DoubleBytes(ldexp(1, 146)),
         0,
         'B',
         "89202980794122492566142873090593446023921664.000000"},
        {"double too long for fixed", {{"F", 'B', 8, 0}}, DoubleBytes(ldexp(1, 147)), 0, 'B', "1.784060e+44"},
        {"longest negative fixed double",
         {{"F", 'B', 8, 0}},
         DoubleBytes(-ldexp(1, 142)),
         0,
         'B',
         "-5575186299632655785383929568162090376495104.000000"},
        {"negative double too long",
         {{"F", 'B', 8, 0}},
         DoubleBytes(-ldexp(1, 143)),
         0,
         'B',
         "-1.115037e+43"},
        {"1e44", {{"F", 'B', 8, 0}}, DoubleBytes(1e44), 0, 'B', "1.000000e+44"},
        {"largest double", {{"F", 'B', 8, 0}}, DoubleBytes(1.7976931348623157e308), 0, 'B', "1.797693e+308"},
        {"infinity", {{"F", 'B', 8, 0}}, DoubleBytes(inf), 0, 'B', "inf"},
        {"negative infinity", {{"F", 'B', 8, 0}}, DoubleBytes(-inf), 0, 'B', "-inf"},
        {"NaN", {{"F", 'B', 8, 0}}, DoubleBytes(nan), 0, 'B', "nan"},
        {"negative NaN", {{"F", 'B', 8, 0}}, DoubleBytes(-nan), 0, 'B', "nan"},
        {"integer", {{"F", 'I', 4, 0}}, IntegerBytes(-7), 0, 'I', "-7"},
        {"number", {{"F", 'N', 8, 2}}, Text("   12.50"), 0, 'N', "   12.50"},
        {"float", {{"F", 'F', 5, 1}}, Text(" -3.5"), 0, 'F', " -3.5"},
        {"memo", {{"F", 'M', 10, 0}}, Text("         1"), 0, 'M', "Memo"},
        {"undecoded kind", {{"F", 'Y', 8, 4}}, Bytes(8, 1), 0, 'Y', "NULL"},
        // Offsets 1, 11 and 19 inside the record.
        {"after C10",
         {{"A", 'C', 10, 0}, {"B", 'N', 8, 2}, {"C", 'D', 8, 0}},
         Text("abcdefghij   99.0120240229"),
         1,
         'N',
         "   99.01"},
        {"after C10 and N8",
         {{"A", 'C', 10, 0}, {"B", 'N', 8, 2}, {"C", 'D', 8, 0}},
         Text("abcdefghij   99.0120240229"),
         2,
         'D',
         "29/02/2024"},
        // The decimal count widens only character fields: a currency field stays 8 bytes.
        {"after a currency field",
         {{"A", 'Y', 8, 4}, {"B", 'C', 3, 0}},
         Concat({Bytes(8, 0), Text("abc")}),
         1,
         'C',
         "abc"},
        {"long character field",
         {{"A", 'C', 44, 1}, {"B", 'C', 2, 0}},
         Concat({Bytes(300, 'x'), Text("ok")}),
         1,
         'C',
         "ok"},
        {"character wider than the value area",
         {{"A", 'C', 8, 4}},
         Bytes(1032, 'w'),
         0,
         'C',
         std::string(255, 'w')},
        // A length byte of 128 or more is a width, not a negative number.
        {"number of length 200", {{"A", 'N', 200, 0}}, Bytes(200, '7'), 0, 'N', std::string(200, '7')},
        {"after a number of length 200",
         {{"A", 'N', 200, 0}, {"B", 'C', 2, 0}},
         Concat({Bytes(200, '7'), Text("ok")}),
         1,
         'C',
         "ok"},
        {"after a double of length 200",
         {{"A", 'B', 200, 0}, {"B", 'C', 2, 0}},
         Concat({Bytes(200, 0), Text("ok")}),
         1,
         'C',
         "ok"},
    };
}

// Writes the bytes to a test file and opens the table from it. A refused opening is recorded as a
// failure but does not stop the test, so the checks that follow still run on the closed table.
std::string Open(DbfTable& table, const Bytes& bytes, const char* name = "datos.dbf")
{
    std::string path = WriteTestFile(name, bytes);
    EXPECT_EQ(1, table.Open(path.c_str()));
    return path;
}
}  // namespace

TEST(Cell, DecodesEachKind)
{
    for (const CellCase& c : CellCases())
    {
        SCOPED_TRACE(c.label);
        DbfTable table;
        Open(table, TableBytes(c.fields).Record(c.record).Build());
        DbfCell cell = table.GetCell(0, c.field);
        EXPECT_EQ(c.kind, cell.kind);
        // The expected side is a std::string, so this compares characters, not pointers.
        EXPECT_EQ(c.text, cell.Text());
    }
}

// Just the character field takes its decimal count into its width: 44 + 1 * 256 = 300. The 3 and 4
// decimals of the number and the currency field add nothing, and the lengths 200 and 255 must not
// turn negative. No record is needed, since widths belong to the layout.
TEST(Cell, FieldWidths)
{
    DbfTable table;
    Open(table,
         TableBytes({{"A", 'C', 44, 1}, {"B", 'N', 200, 3}, {"C", 'Y', 8, 4}, {"D", 'B', 255, 0}}).Build());
    EXPECT_EQ(300, table.FieldWidth(0));
    EXPECT_EQ(200, table.FieldWidth(1));
    EXPECT_EQ(8, table.FieldWidth(2));
    EXPECT_EQ(255, table.FieldWidth(3));
}

// Spreadsheet programs write a "C" field's decimal count as a plain number. When the header's
// record length is 1 + the sum of the length bytes, and not 1 + the sum of the widths by the
// long character rule, every field takes its length byte; otherwise the long rule stands.
TEST(Cell, RecordLengthDecidesTheCharacterWidthRule)
{
    struct Case
    {
        const char* label;
        // Written into the header as it stands, whatever the length of the records really stored.
        uint16_t recordLength;
        std::vector<int> widths;
        std::string second;  // text of the field after the "C" field, in the first record
    };
    // By the length bytes the sum is 1 + 8 + 6 + 3 = 18. By the long rule the first field takes 8
    // + 2 * 256 = 520 bytes, and the sum is 530.
    const std::vector<FieldSpec> fields = {{"NOMBRE", 'C', 8, 2}, {"PRECIO", 'N', 6, 2}, {"NOTA", 'C', 3, 0}};
    const Case cases[] = {
        {"spreadsheet: record length of the length bytes", 1 + 8 + 6 + 3, {8, 6, 3}, "  1.50"},
        {"long character: record length of the 16-bit widths", 1 + 520 + 6 + 3, {520, 6, 3}, "NULL"},
        {"record length matching neither", 100, {520, 6, 3}, "NULL"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        DbfTable table;
        Open(table, TableBytes(fields)
                        .Record("Tornillo  1.50abc")
                        .Record("Tuerca    0.20def")
                        .RecordLength(c.recordLength)
                        .Build());
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(c.widths[(size_t)i], table.FieldWidth(i)) << "field " << i;
        // PRECIO starts at byte 9 of the record by the length bytes but at byte 521 by the long
        // rule. The two stored records take 18 bytes each and end at byte 36, so under the long
        // rule the cell lies past the end of the file and is refused.
        EXPECT_STREQ(c.second.c_str(), table.GetCell(0, 1).Text());
    }
    // Both sums equal when no "C" field has decimals: nothing changes.
    DbfTable plain;
    // Here both rules give 1 + 4 + 3 = 8, because a decimal count on the "N" field does not widen
    // it.
    Open(plain, TableBytes({{"A", 'C', 4, 0}, {"B", 'N', 3, 1}}).Record("abcd1.5").Build());
    EXPECT_EQ(4, plain.FieldWidth(0));
    EXPECT_STREQ("1.5", plain.GetCell(0, 1).Text());
    // A length byte of 128 or more is a width by the plain rule too, not a negative number.
    DbfTable wide;
    // The record length 203 picks the plain rule; the long one would give 1 + 456 + 2 = 459. Read
    // as a signed byte, the length 200 would be -56. The file has its own name because `plain` is
    // still in scope with the default one.
    Open(wide,
         TableBytes({{"A", 'C', 200, 1}, {"B", 'C', 2, 0}})
             .Record(std::string(200, 'x') + "ok")
             .RecordLength(1 + 200 + 2)
             .Build(),
         "ancho.dbf");
    EXPECT_EQ(200, wide.FieldWidth(0));
    EXPECT_STREQ(std::string(200, 'x').c_str(), wide.GetCell(0, 0).Text());
    EXPECT_STREQ("ok", wide.GetCell(0, 1).Text());
}

// With a record length of 12, the second record's NOTA starts at 12 + 1 + 8 = 21. Too wide a first
// field would move both columns, and a wrong step between records would show only in the second
// row. Padding blanks stay in the text.
TEST(Cell, SpreadsheetTableShowsEachRecordInItsPlace)
{
    DbfTable table;
    Open(table, TableBytes({{"NOMBRE", 'C', 8, 2}, {"NOTA", 'C', 3, 0}})
                    .Record("Tornilloabc")
                    .Record("Tuerca  def")
                    .RecordLength(1 + 8 + 3)
                    .Build());
    EXPECT_STREQ("Tornillo", table.GetCell(0, 0).Text());
    EXPECT_STREQ("abc", table.GetCell(0, 1).Text());
    EXPECT_STREQ("Tuerca  ", table.GetCell(1, 0).Text());
    EXPECT_STREQ("def", table.GetCell(1, 1).Text());
}

// A refusal is not an error state: the cell comes back with kind 'X' and the text "NULL", and the
// table goes on answering.
TEST(Cell, RequestsOutsideTheTableAreRefused)
{
    DbfTable closed;
    EXPECT_EQ('X', closed.GetCell(0, 0).kind);
    EXPECT_STREQ("NULL", closed.GetCell(0, 0).Text());

    DbfTable table;
    Open(table, TableBytes({{"A", 'C', 1, 0}, {"B", 'C', 1, 0}}).Record("ab").Record("cd").Build());
    // Both indexes are tried just below zero and at the first value past the end, 2 in a table of
    // two by two. The extreme integers would overflow an offset worked out before the range check.
    const int requests[][2] = {{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {INT32_MIN, 0}, {0, INT32_MAX}};
    for (const auto& request : requests)
    {
        SCOPED_TRACE(testing::Message() << request[0] << ", " << request[1]);
        DbfCell cell = table.GetCell(request[0], request[1]);
        EXPECT_EQ('X', cell.kind);
        EXPECT_STREQ("NULL", cell.Text());
    }
    // The last valid cell still reads, so the limits above are not one too tight.
    EXPECT_STREQ("d", table.GetCell(1, 1).Text());

    // Bytes after the counted records, a whole extra record or the end-of-file mark, are not
    // a record.
    Bytes extra = TableBytes({{"A", 'C', 1, 0}}).Record("a").Record("b").RecordCount(1).Build();
    for (Bytes bytes : {extra, TableBytes({{"A", 'C', 1, 0}}).Record("a").Build()})
    {
        bytes.push_back(0x1A);
        DbfTable counted;
        Open(counted, bytes);
        EXPECT_STREQ("a", counted.GetCell(0, 0).Text());
        // RecordCount() is the first index past the end, where the bytes of "b" or the end-of-file
        // mark lie.
        EXPECT_EQ('X', counted.GetCell(counted.RecordCount(), 0).kind);
    }
}

// A header may promise more than the file holds: every byte to be read must be in the file.
TEST(Cell, BytesBeyondTheFileAreRefused)
{
    DbfTable table;
    // Each record takes 1 + 4 + 4 = 9 bytes, and the header promises 1000 of them where two are
    // stored. Opening must still succeed; the check is made cell by cell.
    Bytes bytes = TableBytes({{"A", 'C', 4, 0}, {"B", 'N', 4, 0}})
                      .Record("abcd1234")
                      .Record("efgh5678")
                      .RecordCount(1000)
                      .Build();
    bytes.resize(bytes.size() - 6);  // the second record keeps its flag byte and "ef"
    Open(table, bytes);
    EXPECT_STREQ("1234", table.GetCell(0, 1).Text());
    // Of the 12 record bytes left, this field would need bytes 10 to 13, so a field cut in the
    // middle is refused whole rather than shown as "ef".
    EXPECT_EQ('X', table.GetCell(1, 0).kind);
    EXPECT_EQ('X', table.GetCell(1, 1).kind);
    EXPECT_EQ('X', table.GetCell(999, 0).kind);
    EXPECT_STREQ("NULL", table.GetCell(999, 1).Text());
}

// "B" reads 8 bytes and "I" 4 whatever the field's width, "D" 8 only when its length is 8.
TEST(Cell, ReadSizeNotWidthDecidesWhatFits)
{
    // A row gives the field's kind and declared length, the data bytes present after the flag
    // byte, and the kind the cell must have: its own when it can be shown, 'X' when it is refused.
    struct Case
    {
        char kind;
        unsigned char length;
        size_t bytesInFile;
        // "D" of length 9, "M" and "Y" show fixed texts and read nothing from the record, so they
        // succeed with 0 bytes. "B" of length 2 still needs 8: with 7 it is refused.
        char expected;
    } cases[] = {{'B', 2, 7, 'X'}, {'B', 2, 8, 'B'}, {'I', 1, 3, 'X'}, {'I', 1, 4, 'I'},
                 {'D', 8, 7, 'X'}, {'D', 9, 0, 'D'}, {'L', 1, 0, 'X'}, {'M', 10, 0, 'M'},
                 {'Y', 8, 0, 'Y'}, {'C', 5, 4, 'X'}, {'N', 5, 5, 'N'}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.kind << " with " << c.bytesInFile << " bytes");
        // Build gives the header and descriptors with a promised record that is not stored; the
        // flag byte and the data are then added by hand, so that the file ends exactly where the
        // case wants.
        Bytes bytes = TableBytes({{"A", c.kind, c.length, 0}}).RecordCount(1).Build();
        bytes.push_back(' ');
        bytes.insert(bytes.end(), c.bytesInFile, '0');
        DbfTable table;
        Open(table, bytes);
        EXPECT_EQ(c.expected, table.GetCell(0, 0).kind);
    }
}

// The offset of a record is its index times the record length, so with 0 even the last valid
// index, INT32_MAX - 1, lands on the first record and stays inside the file.
TEST(Cell, RecordLengthZeroPutsEveryRecordAtTheFirst)
{
    DbfTable table;
    Open(table, TableBytes({{"A", 'C', 2, 0}}).Record("hi").RecordCount(INT32_MAX).RecordLength(0).Build());
    EXPECT_STREQ("hi", table.GetCell(INT32_MAX - 1, 0).Text());
}

// A number is turned into text when Text() is called, not when the cell is fetched, and the text
// goes into one buffer shared by all cells. A caller must use or copy it before asking another
// number for its text.
TEST(Cell, NumberTextsShareOneBuffer)
{
    DbfTable table;
    Open(table, TableBytes({{"A", 'B', 8, 0}, {"B", 'B', 8, 0}})
                    .Record(Concat({DoubleBytes(1.5), DoubleBytes(2.25)}))
                    .Build());
    DbfCell first = table.GetCell(0, 0);
    DbfCell second = table.GetCell(0, 1);
    const char* firstText = first.Text();
    EXPECT_STREQ("1.500000", firstText);
    // Called for its effect alone: it overwrites the buffer that firstText still points to, which
    // now reads 2.25 instead of 1.5.
    second.Text();
    EXPECT_STREQ("2.250000", firstText);
    // Compares addresses: the pointer returned is the shared buffer itself.
    EXPECT_EQ(g_cellText, firstText);
}

TEST(Cell, KindNames)
{
    // Kinds without a name of their own share "Desconocido", among them 'X', the kind of a refused
    // cell. The byte C3 is negative where char is signed, so a lookup that used the kind as an
    // index would go wrong there.
    const char* names[][2] = {{"B", "Doble"},       {"C", "Caracter"},      {"D", "Fecha"},
                              {"F", "Flotante"},    {"I", "Entero"},        {"L", "Logico"},
                              {"M", "Memo"},        {"N", "Numerico"},      {"Y", "Desconocido"},
                              {"X", "Desconocido"}, {"\xC3", "Desconocido"}};
    for (const auto& name : names)
        EXPECT_STREQ(name[1], KindName(name[0][0])) << name[0];
}
