// Tables whose texts are written in a code page other than the system's: the window shows
// their field names, database name and cells in the ANSI code page, converted from the code
// page that the .cpg file beside the table or the header's mark names, and the bytes as
// stored when neither names one. The same cases run in every locale the suite is given
// (Wine takes its ANSI code page from LC_ALL): what a case must show is its text as the ANSI
// code page writes it.
#include <string.h>

#include "tests/e2e/options.h"
#include "tests/e2e/written_in.h"
#include "tests/e2e/zavrik_run.h"
#include "tests/support/table_bytes.h"
#include "tools/outside/code_page.h"
#include "tools/outside/table_reading.h"

namespace
{
const unsigned char kNoMark = 0x00;
const unsigned char kAnsiMark = 0x57;
const unsigned char kUnknownMark = 0xEE;
const unsigned char kKamenickyMark = 0x68;  // a code page Windows does not have
const int kTextWidth = 10;

struct CodePageCase
{
    const char* name;
    UINT writtenIn;            // the code page the table's texts are stored in
    unsigned char mark;        // header byte 29
    const char* codePageFile;  // the text of datos.cpg; null for none
    bool asStored;             // neither names a code page: the bytes are shown as they are
    const char* fieldName;     // UTF-8, as are the texts below
    const char* databaseName;
    const char* text;        // of the first field, padded with spaces to its width when shorter
    const char* shownCell;   // null when it is the text itself; "" when the case leaves it to the
                             // reading; otherwise the characters left of a text cut by the width
    int width = kTextWidth;  // of the first field
};

void PrintTo(const CodePageCase& table, std::ostream* out)
{
    *out << table.name;
}

const CodePageCase kCases[] = {
    {"Dos850", 850, 0x02, nullptr, false, "AÑO", "año", "Piñones", nullptr},
    {"SpanishOem437", 437, 0x18, nullptr, false, "AÑO", "año", "Piñones", nullptr},
    {"WindowsAnsi1252", 1252, 0x03, nullptr, false, "AÑO", "año", "Piñones", nullptr},
    {"Dos852", 852, 0x64, nullptr, false, "MIASTO", "Łódź", "Łódź", nullptr},
    {"Windows1250", 1250, 0xC8, nullptr, false, "MIASTO", "Łódź", "Łódź", nullptr},
    {"RussianDos866", 866, 0x65, nullptr, false, "ГОРОД", "Россия", "Москва", nullptr},
    {"RussianWindows1251", 1251, 0xC9, nullptr, false, "ГОРОД", "Россия", "Москва", nullptr},
    {"GreekWindows1253", 1253, 0xCB, nullptr, false, "ΠΟΛΗ", "Ελλάδα", "Αθήνα", nullptr},
    {"ChineseWindows936", 936, 0x7A, nullptr, false, "城市", "中国", "北京", nullptr},
    {"MacCyrillic", 10007, 0x96, nullptr, false, "ГОРОД", "Россия", "Москва", nullptr},
    {"NoMark", 1252, kNoMark, nullptr, true, "AÑO", "año", "Piñones", nullptr},
    {"AnsiMark", 1252, kAnsiMark, nullptr, true, "AÑO", "año", "Piñones", nullptr},
    {"UnknownMark", 1252, kUnknownMark, nullptr, true, "AÑO", "año", "Piñones", nullptr},
    {"MarkOfAMissingCodePage", 1252, kKamenickyMark, nullptr, true, "AÑO", "año", "Piñones", nullptr},
    {"Utf8File", 65001, kNoMark, "UTF-8\r\n", false, "AÑO", "año", "Piñones", nullptr},
    {"Utf8FileWithSpaces", 65001, 0x02, "  utf8  ", false, "AÑO", "año", "Piñones", nullptr},
    {"CodePageFileAnsi", 1251, 0x02, "ANSI 1251", false, "ГОРОД", "Россия", "Москва", nullptr},
    {"CodePageFileCp", 866, kNoMark, "CP866\n", false, "ГОРОД", "Россия", "Москва", nullptr},
    {"CodePageFileWindows", 1250, 0x03, "windows-1250", false, "MIASTO", "Łódź", "Łódź", nullptr},
    {"CodePageFileNumber", 850, kNoMark, "850", false, "AÑO", "año", "Piñones", nullptr},
    {"CodePageFileIso8859", 28605, kNoMark, "ISO-8859-15", false, "AÑO", "año", "€ Piñones", nullptr},
    {"CodePageFile8859", 28595, kNoMark, "8859-5", false, "ГОРОД", "Россия", "Москва", nullptr},
    {"CodePageFile8859Short", 28592, kNoMark, "88592", false, "MIASTO", "Łódź", "Łódź", nullptr},
    {"UnknownCodePageFile", 850, 0x02, "latin-9000", false, "AÑO", "año", "Piñones", nullptr},
    {"CodePageFileOfAMissingCodePage", 850, 0x02, "CP858", false, "AÑO", "año", "Piñones", nullptr},
    {"FrenchCanadianDos863", 863, 0x6C, nullptr, false, "GARÇON", "Québec", "Garçon", nullptr},
    {"GreekOem737", 737, 0x86, nullptr, false, "ΠΟΛΗ", "Ελλάδα", "Αθήνα", nullptr},
    {"SlovenianOem852", 852, 0x87, nullptr, false, "MESTO", "Žalec", "Šentjur", nullptr},
    {"TurkishOem857", 857, 0x88, nullptr, false, "ŞEHİR", "Türkiye", "İstanbul", nullptr},
    {"BalticWindows1257", 1257, 0xCC, nullptr, false, "MIESTAS", "Lietuva", "Šiauliai", nullptr},
    // Notepad saves a byte-order mark; a second line is not read.
    {"CodePageFileWithByteOrderMark", 866, kNoMark,
     "\xEF\xBB\xBF"
     "CP866\r\n",
     false, "ГОРОД", "Россия", "Москва", nullptr},
    {"CodePageFileOfTwoLines", 1250, 0x02, "1250\r\nwritten by hand\r\n", false, "MIASTO", "Łódź", "Łódź",
     nullptr},
    // "ó" takes two bytes, and the width keeps only the first of them: it is left out.
    {"Utf8CutByTheWidth", 65001, kNoMark, "UTF-8", false, "AÑO", "año", "Piñón", "Piñ", 5},
    // The second character takes two bytes, and the width keeps only the first of them.
    {"DoubleByteCutByTheWidth", 936, 0x7A, nullptr, false, "城市", "中国", "北京", "北", 3},
};

// Fields of every kind whose text is made of the file's bytes; only the first holds more
// than ASCII.
Bytes TableOf(const CodePageCase& table)
{
    std::string text = WrittenIn(table.writtenIn, table.text);
    text.resize((size_t)table.width, ' ');
    Bytes bytes =
        TableBytes({{WrittenIn(table.writtenIn, table.fieldName), 'C', (unsigned char)table.width, 0},
                    {"IMPORTE", 'N', 6, 2},
                    {"FECHA", 'D', 8, 0},
                    {"ACTIVO", 'L', 1, 0}})
            .Record(text + "  1.20" + "20240315" + "T")
            .DatabaseName(WrittenIn(table.writtenIn, table.databaseName))
            .Build();
    return WithMark(bytes, table.mark);
}

// What the window shows of a text of the case.
std::string Shown(const CodePageCase& table, const char* utf8)
{
    return table.asStored ? WrittenIn(table.writtenIn, utf8) : AnsiOf(utf8);
}

std::string ShownCell(const CodePageCase& table)
{
    if (table.shownCell != nullptr)
        return Shown(table, table.shownCell);
    size_t stored = WrittenIn(table.writtenIn, table.text).size();
    return Shown(table, table.text) + std::string((size_t)table.width - stored, ' ');
}

// The driver's reading of the table shows the case's texts where they belong.
testing::AssertionResult ReadingAgrees(const CodePageCase& table, const TableReading& reading)
{
    if (reading.Failure() != nullptr)
        return testing::AssertionFailure() << "the driver cannot read the table: " << reading.Failure();
    std::string name = Shown(table, table.fieldName);
    std::string line = "Base De Datos : " + Shown(table, table.databaseName);
    std::string cell = ShownCell(table);
    if (reading.FieldName(0) != name)
        return testing::AssertionFailure() << "the driver reads the field name as \"" << reading.FieldName(0)
                                           << "\", not \"" << name << "\"";
    if (reading.SummaryLine(3) != line)
        return testing::AssertionFailure()
               << "the driver reads \"" << reading.SummaryLine(3) << "\", not \"" << line << "\"";
    if (table.shownCell != nullptr && table.shownCell[0] == 0)
        return testing::AssertionSuccess();
    if (reading.CellText(0, 0) != cell)
        return testing::AssertionFailure()
               << "the driver reads the cell as \"" << reading.CellText(0, 0) << "\", not \"" << cell << "\"";
    return testing::AssertionSuccess();
}

class CodePage : public ZavrikRun, public testing::WithParamInterface<CodePageCase>
{
};

TEST_P(CodePage, TextsAreShownInTheAnsiCodePage)
{
    const CodePageCase& table = GetParam();
    PutTable(TableOf(table));
    Bytes codePageFile;
    if (table.codePageFile != nullptr)
    {
        PutCodePageFile(table.codePageFile);
        codePageFile.assign(table.codePageFile, table.codePageFile + strlen(table.codePageFile));
    }
    ASSERT_TRUE(
        ReadingAgrees(table, TableReading(m_table, table.codePageFile != nullptr ? &codePageFile : nullptr)));
    ExpectShownOrRefused(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Tables, CodePage, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<CodePageCase>& info)
                         { return std::string(info.param.name); });

}  // namespace
