// The characters of a table: the code page its header mark or its .cpg file names, and its
// texts as the ANSI code page shows them.
#include <string.h>

#include <filesystem>

#include "gtest/gtest.h"
#include "table/code_page.h"
#include "table/dbf_table.h"
#include "tests/support/canvas.h"
#include "tests/support/files.h"
#include "view/table_view.h"

#ifndef _WIN32
#include "platform/native_probe.h"
#endif

namespace
{
// Each test writes a small table, opens it through DbfTable and compares the text that comes out,
// byte for byte, with what the chosen ANSI code page should give. Most of the work is in lists of
// cases: a row names the header mark, the .cpg text, the ANSI code page and the stored and
// expected bytes. An AnsiCodePage object is made before the table is opened and outlives it. Rows
// whose code page is not in force are passed over. The tables and .cpg files share fixed names, so
// a case has to clear or overwrite what the one before it wrote.
const UINT kWesternAnsi = 1252;

// Makes `codePage` the ANSI code page for the life of the object, where the system lets a test
// choose it (the stand-in); elsewhere Active() says whether it already is.
class AnsiCodePage
{
public:
    // The result is read back from GetACP instead of assumed. On Windows nothing is set, so
    // Active() is true only when the machine already runs in that code page.
    explicit AnsiCodePage(UINT codePage)
    {
#ifndef _WIN32
        PlatformSetAnsiCodePage(codePage);
#endif
        m_active = GetACP() == codePage;
    }
    // Goes back to 1252, not to the code page in force before the object was made. Two of these
    // must not be nested: the end of the inner one would leave the outer one reporting Active()
    // under 1252.
    ~AnsiCodePage()
    {
#ifndef _WIN32
        PlatformSetAnsiCodePage(kWesternAnsi);
#endif
    }
    bool Active() const
    {
        return m_active;
    }

private:
    bool m_active;
};

// Null means that no .cpg file is written, which differs from an empty string: that would write an
// empty file. The tests compare pointers, so a plain nullptr in a row works as well.
const char* kNoCodePageFile = nullptr;

// The std::string(count, char) constructor repeats a single byte only; characters of several bytes
// need this.
std::string Repeated(const std::string& text, size_t times)
{
    std::string repeated;
    for (size_t i = 0; i < times; ++i)
        repeated += text;
    return repeated;
}

// A table of one field of the given kind and width holding `stored`, with the header mark,
// and with a .cpg file beside it when `cpg` is given.
std::string WriteTable(unsigned char mark, const char* cpg, char kind, const std::string& stored)
{
    // The field is exactly as wide as `stored`, so no blanks pad the value, and a row can end a
    // field in the middle of a character. The width is one byte, so `stored` may have at most 255
    // bytes.
    Bytes bytes = TableBytes({{"F", kind, (unsigned char)stored.size(), 0}}).Record(stored).Build();
    // Written over the finished bytes, so the mark is the one asked for even when it is 0x00.
    bytes[kHeaderCodePageMark] = mark;
    // The .cpg of an earlier case would otherwise decide the code page of this one. It has to go
    // before the new one is written, and remove_all also takes an empty directory of that name,
    // which one of the tests creates.
    std::filesystem::remove_all(TestPath("datos.cpg"));
    if (cpg != kNoCodePageFile)
        WriteTestFile("datos.cpg", Bytes(cpg, cpg + strlen(cpg)));
    // The name is the same on each call, so a new table replaces the last one and an earlier
    // returned path stays good.
    return WriteTestFile("datos.dbf", bytes);
}

// One row: what is put in the file, the ANSI code page to read it under, and the text expected
// from the cell.
struct ShownCase
{
    const char* label;
    unsigned char mark;
    const char* cpg;
    UINT ansi;
    char kind;
    // Raw bytes in the table's own code page; their number becomes the width of the field.
    std::string stored;
    // Bytes in the code page `ansi`, not in that of the source file or the table.
    std::string shown;
};

std::vector<ShownCase> ShownCases()
{
    const char* none = kNoCodePageFile;
    // To read a row, take "DOS 866 on 1251": byte 0x8F is a Cyrillic capital in 866, and the same
    // letter is 0xCF in 1251, so the cell must hold 0xCF. Under 1252, which has no such letter,
    // three stored letters give three question marks. A .cpg that names a usable code page
    // outranks the mark; one that does not leaves the mark in charge, as the rows with "latin",
    // "1" and "37" show.
    return {
        {"no mark: the bytes as they are", 0x00, none, 1252, 'C', "Pi\xA4ones", "Pi\xA4ones"},
        {"the system's own mark", 0x57, none, 1252, 'C', "Pi\xA4ones", "Pi\xA4ones"},
        {"a mark not in the list", 0x05, none, 1252, 'C', "Pi\xA4ones", "Pi\xA4ones"},
        {"DOS 850", 0x02, none, 1252, 'C', "Pi\xA4ones A\xA5O", "Pi\xF1ones A\xD1O"},
        {"Spanish DOS 437", 0x18, none, 1252, 'C', "Pi\xA4ones", "Pi\xF1ones"},
        {"DOS 852", 0x64, none, 1252, 'C', "Caf\x82", "Caf\xE9"},
        {"Windows 1252 on 1252", 0x03, none, 1252, 'C', "Pi\xF1ones", "Pi\xF1ones"},
        {"DOS 866 on 1251", 0x65, none, 1251, 'C', "\x8F\xE0\xA8\xA2\xA5\xE2", "\xCF\xF0\xE8\xE2\xE5\xF2"},
        {"Cyrillic that 1252 lacks", 0x65, none, 1252, 'C', "\x8F\xE0\xA8", "???"},
        {"Windows 1251 on 1251", 0xC9, none, 1251, 'C', "\xCF\xF0\xE8", "\xCF\xF0\xE8"},
        {"Windows 1253 on UTF-8", 0xCB, none, 65001, 'C', "\xE1", "\xCE\xB1"},
        {"Windows 1252 on UTF-8", 0x03, none, 65001, 'C', "Pi\xF1ones", "Pi\xC3\xB1ones"},
        {"Chinese 936 on UTF-8", 0x7A, none, 65001, 'C', "\xD6\xD0\xCE\xC4", "\xE4\xB8\xAD\xE6\x96\x87"},
        {"Mac Cyrillic on 1251", 0x96, none, 1251, 'C', "\x8F", "\xCF"},
        {"a logical in 850", 0x02, none, 1252, 'L', "\xA4", "\xF1"},
        {"UTF-8 .cpg wins over the mark", 0x02, "UTF-8\r\n", 1252, 'C', "Pi\xC3\xB1ones", "Pi\xF1ones"},
        {"1252 .cpg on a table without a mark", 0x00, "1252", 65001, 'C', "\xF1", "\xC3\xB1"},
        {"a .cpg naming no code page keeps the mark", 0x02, "latin", 1252, 'C', "\xA4", "\xF1"},
        {"a .cpg naming one the system lacks", 0x02, "1", 1252, 'C', "\xA4", "\xF1"},
        {"a .cpg naming one whose letters are not ASCII", 0x02, "37", 1252, 'C', "\xA4", "\xF1"},
        {"French-Canadian DOS 863", 0x6C, none, 1252, 'C', "Gar\x87on", "Gar\xE7on"},
        {"Greek OEM 737", 0x86, none, 1253, 'C', "\x98", "\xE1"},
        {"Slovenian OEM 852", 0x87, none, 1250, 'C', "\xE7", "\x9A"},
        {"Turkish OEM 857", 0x88, none, 1254, 'C', "\x9F", "\xFE"},
        {"Baltic Windows 1257 on UTF-8", 0xCC, none, 65001, 'C', "\xE0", "\xC4\x85"},
        {"a .cpg with a UTF-8 byte-order mark", 0x02, "\xEF\xBB\xBFUTF-8\r\n", 1252, 'C', "Pi\xC3\xB1",
         "Pi\xF1"},
        {"a .cpg of two lines, read by its first", 0x02, "UTF-8\r\nwritten by hand\r\n", 1252, 'C',
         "Pi\xC3\xB1", "Pi\xF1"},
        // A character the field's width cuts in two is left out, converted or not.
        {"UTF-8 cut inside a character", 0x00, "UTF-8", 1252, 'C', "Pi\xC3", "Pi"},
        {"UTF-8 cut inside a three-byte character", 0x00, "UTF-8", 1252, 'C', "Pi\xE2\x82", "Pi"},
        {"936 cut inside a character", 0x7A, none, 1252, 'C', "Pi\xD6", "Pi"},
        {"UTF-8 on UTF-8, cut inside a character: not converted", 0x00, "UTF-8", 65001, 'C', "Pi\xC3", "Pi"},
        {"UTF-8 on UTF-8, whole", 0x00, "UTF-8", 65001, 'C', "Pi\xC3\xB1", "Pi\xC3\xB1"},
        {"936 on 936, cut: not converted", 0x7A, none, 936, 'C', "Pi\xD6", "Pi"},
        // Its trail byte could lead too: characters are counted from the start.
        {"936 on 936, whole then cut", 0x7A, none, 936, 'C', "\xD6\xD0\xCE", "\xD6\xD0"},
        {"936 on 936, whole", 0x7A, none, 936, 'C', "\xD6\xD0\xCE\xC4", "\xD6\xD0\xCE\xC4"},
        {"a table without a mark on 936, cut", 0x00, none, 936, 'C', "A\xD6", "A"},
        {"a lone lead byte as a logical on 936", 0x00, none, 936, 'L', "\xD6", ""},
        {"0x80 is not ASCII", 0x03, none, 65001, 'C', "A\x80", "A\xE2\x82\xAC"},
        {"GB18030 cut inside a four-byte character", 0x00, "54936", 65001, 'C', "A\x95\x32\x82", "A"},
        // The last letter of a code page whose letters may take a combining mark after them.
        {"Vietnamese 1258 on 1252, to the last letter", 0x00, "1258", 1252, 'C', "H\xE0 N\xF4i",
         "H\xE0 N\xF4i"},
        {"Vietnamese 1258 on UTF-8, to the last letter", 0x00, "1258", 65001, 'C', "H\xE0 N\xF4",
         "H\xC3\xA0 N\xC3\xB4"},
        {"Hebrew 1255 on 1252, to the last letter", 0x7D, none, 1252, 'C', "Ab\xF9", "Ab?"},
        {"Hebrew 1255 on UTF-8, to the last letter", 0x7D, none, 65001, 'C', "\xF9\xEC\xE5\xED",
         "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"},
    };
}
}  // namespace

TEST(CodePage, CellsShowTheTableCharactersInTheAnsiCodePage)
{
    for (const ShownCase& c : ShownCases())
    {
        SCOPED_TRACE(c.label);
        // Lives for one pass of the loop, so the code page is back at 1252 before the next row.
        // Being declared before the table, it is also destroyed after it.
        AnsiCodePage ansi(c.ansi);
        if (!ansi.Active())
            continue;  // Windows decides its ANSI code page by itself: the end-to-end tests vary it
        std::string path = WriteTable(c.mark, c.cpg, c.kind, c.stored);
        DbfTable table;
        // A failed open ends the whole test, as there is no cell to read; a wrong text below only
        // marks its row and the loop goes on.
        ASSERT_EQ(1, table.Open(path.c_str()));
        EXPECT_EQ(c.shown, table.GetCell(0, 0).Text());
    }
}

TEST(CodePage, TheAnsiCodePageItselfIsNotConverted)
{
    AnsiCodePage ansi(kWesternAnsi);
    std::string path = WriteTable(0x03, kNoCodePageFile, 'C', "x");
    DbfTable table;
    ASSERT_EQ(1, table.Open(path.c_str()));
    // CodePage() gives 0 when no conversion is needed: mark 0x03 stands for 1252, which is already
    // the ANSI code page.
    EXPECT_EQ(0u, table.CodePage());
    // The same object is opened twice to show that the second Open works out the code page anew:
    // the 0 from the first table must not remain once the mark says 850.
    table.Close();
    WriteTable(0x02, kNoCodePageFile, 'C', "x");
    ASSERT_EQ(1, table.Open(path.c_str()));
    EXPECT_EQ(850u, table.CodePage());
}

TEST(CodePage, NamesOfCodePageFiles)
{
    struct NameCase
    {
        const char* text;
        // 0 stands for a text that names no code page.
        UINT codePage;
    } cases[] = {
        {"UTF-8", 65001},
        {"utf8", 65001},
        {"65001", 65001},
        {" UTF-8 \r\n", 65001},
        {"1252", 1252},
        {"ANSI 1251", 1251},
        {"CP1250", 1250},
        {"windows-1253", 1253},
        {"ISO-8859-1", 28591},
        {"8859-1", 28591},
        {"88591", 28591},
        {"iso-8859-15\n", 28605},
        {"", 0},
        {"latin1", 0},
        {"ISO-8859-17", 0},
        {"CP", 0},
        {"12a52", 0},
        {"99999999999", 0},
        {"UTF-8 extra words", 0},
        {"\xEF\xBB\xBFUTF-8", 65001},
        {"\xEF\xBB\xBF 1251\r\n", 1251},
        {"1250\nUTF-8", 1250},
        {"1250\r\n\r\nextra", 1250},
        {"\n1250", 0},
        {"\xEF\xBB", 0},
    };
    // An ISO 8859 part number is added to 28590, so part 15 gives 28605, while part 17 gives 0.
    // Only the first line counts, which is why "1250\nUTF-8" gives 1250 but "\n1250", with its
    // empty first line, gives 0. The quotes in the message make blanks at either end visible.
    for (const NameCase& c : cases)
        EXPECT_EQ(c.codePage, CodePageOfName(c.text, strlen(c.text))) << "\"" << c.text << "\"";
}

TEST(CodePage, CodePageFileThatCannotBeReadIsIgnored)
{
    AnsiCodePage ansi(kWesternAnsi);
    std::string path = WriteTable(0x02, kNoCodePageFile, 'C', "\xA4");
    // A directory with the name of the .cpg file exists but cannot be read as a file. It is made
    // after WriteTable, which would have removed it.
    ASSERT_TRUE(std::filesystem::create_directory(TestPath("datos.cpg")));
    DbfTable table;
    ASSERT_EQ(1, table.Open(path.c_str()));
    // With the .cpg unreadable, the header mark 0x02 still decides, and the cell below is
    // converted from 850.
    EXPECT_EQ(850u, table.CodePage());
    EXPECT_STREQ("\xF1", table.GetCell(0, 0).Text());
}

// A value that grows in the ANSI code page is shown whole, up to the most any pair of code
// pages gives: three bytes for each of a 255-byte field's.
TEST(CodePage, LongConvertedValuesAreWhole)
{
    struct LongCase
    {
        const char* label;
        unsigned char mark;
        const char* cpg;
        UINT ansi;
        std::string stored;
        // The widest row stores 255 Thai letters of one byte and shows 255 * 3 = 765 bytes. The
        // GB18030 row stores 63 * 4 + 3 = 255 bytes, and the three left over are dropped, so 63
        // whole characters are shown.
        std::string shown;
    } cases[] = {
        {"1252 on UTF-8", 0x03, kNoCodePageFile, 65001, std::string(200, '\xF1'), Repeated("\xC3\xB1", 200)},
        {"Cyrillic 1251 on 936", 0xC9, kNoCodePageFile, 936, std::string(200, '\xCF'),
         Repeated("\xA7\xB1", 200)},
        {"Thai 874 on UTF-8, 255 bytes", 0x7C, kNoCodePageFile, 65001, std::string(255, '\xA1'),
         Repeated("\xE0\xB8\x81", 255)},
        // Characters of two UTF-16 units, the last one cut by the width.
        {"GB18030 on UTF-8, cut", 0x00, "54936", 65001, Repeated("\x95\x32\x82\x36", 63) + "\x95\x32\x82",
         Repeated("\xF0\xA0\x80\x80", 63)},
    };
    for (const LongCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        AnsiCodePage ansi(c.ansi);
        if (!ansi.Active())
            continue;
        std::string path = WriteTable(c.mark, c.cpg, 'C', c.stored);
        DbfTable table;
        ASSERT_EQ(1, table.Open(path.c_str()));
        EXPECT_EQ(c.shown, table.GetCell(0, 0).Text());
        // The value is checked again as painted, since a buffer too short on the way to the screen
        // would not show in GetCell.
        TestCanvas canvas;
        PaintTable(canvas.Dc(), table);
        // back() on an empty vector is undefined, so the test has to stop here if nothing was
        // drawn.
        ASSERT_FALSE(canvas.Texts().empty());
        // The table has one record of one field, and cells are drawn after the headings, so the
        // last text is that cell.
        EXPECT_EQ(c.shown, canvas.Texts().back().text);
    }
}

// The names come out of the table in the ANSI code page, without a character that the name's
// area (11 bytes, 12 for the database) cuts in two, and a 12-byte name may grow.
TEST(CodePage, NamesAreWholeCharactersInTheAnsiCodePage)
{
    struct NameCase
    {
        const char* label;
        const char* cpg;
        UINT ansi;
        // These names fill their areas to the last byte. "ABCDEFGHI" and a two-byte letter make 11
        // bytes and come out whole; "ABCDEFGHIJ" and a lone 0xC3 also make 11, but the lead byte
        // has lost its partner and is left out.
        const char* fieldName;
        const char* databaseName;
        const char* shownField;
        // In the row that grows, 12 stored bytes become 24, so the converted name needs more room
        // than its area in the file.
        const char* shownDatabase;
    } cases[] = {
        {"UTF-8 on 1252", "UTF-8", 1252, "ABCDEFGHI\xC3\xB1", "ABCDEFGHIJK\xC3", "ABCDEFGHI\xF1",
         "ABCDEFGHIJK"},
        {"UTF-8 on 1252, cut", "UTF-8", 1252, "ABCDEFGHIJ\xC3", "ABCDEFGHIJ\xC3\xB1", "ABCDEFGHIJ",
         "ABCDEFGHIJ\xF1"},
        {"UTF-8 on UTF-8, cut", "UTF-8", 65001, "ABCDEFGHIJ\xC3", "ABCDEFGHIJK\xC3", "ABCDEFGHIJ",
         "ABCDEFGHIJK"},
        {"1252 on UTF-8, grown", "1252", 65001, "\xF1\xF1\xF1\xF1\xF1\xF1\xF1\xF1\xF1\xF1\xF1",
         "\xD1\xD1\xD1\xD1\xD1\xD1\xD1\xD1\xD1\xD1\xD1\xD1",
         "\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1",
         "\xC3\x91\xC3\x91\xC3\x91\xC3\x91\xC3\x91\xC3\x91\xC3\x91\xC3\x91\xC3\x91\xC3\x91\xC3\x91\xC3\x91"},
        {"936 on 936, cut", nullptr, 936, "ABCDEFGHIJ\xD6", "ABCDEFGHIJK\xD6", "ABCDEFGHIJ", "ABCDEFGHIJK"},
    };
    for (const NameCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        AnsiCodePage ansi(c.ansi);
        if (!ansi.Active())
            continue;
        // Built here and not by WriteTable, which fixes the field name and sets no database name.
        // The steps for the .cpg file are therefore repeated below.
        Bytes bytes = TableBytes({{c.fieldName, 'C', 1, 0}}).DatabaseName(c.databaseName).Record("x").Build();
        std::filesystem::remove_all(TestPath("datos.cpg"));
        if (c.cpg != kNoCodePageFile)
            WriteTestFile("datos.cpg", Bytes(c.cpg, c.cpg + strlen(c.cpg)));
        std::string path = WriteTestFile("datos.dbf", bytes);
        DbfTable table;
        ASSERT_EQ(1, table.Open(path.c_str()));
        EXPECT_STREQ(c.shownField, table.FieldName(0).text);
        EXPECT_STREQ(c.shownDatabase, table.DatabaseName());
    }
}

TEST(CodePage, FieldNamesAndDatabaseNameAreConverted)
{
    AnsiCodePage ansi(kWesternAnsi);
    // The second name is split into two literals because a hex escape takes in all the hex digits
    // that follow: "\xA5A" would be read as one escape. The record is 4 bytes for the number and 3
    // for the text; with the flag byte that makes the 8 bytes expected below.
    Bytes bytes = TableBytes({{"A\xA5O", 'N', 4, 0},
                              {"PI\xA5"
                               "A",
                               'C', 3, 0}})
                      .DatabaseName("Pi\xA4ones")
                      .Record("2011ab\xA4")
                      .Build();
    bytes[kHeaderCodePageMark] = 0x02;
    std::string path = WriteTestFile("datos.dbf", bytes);
    DbfTable table;
    ASSERT_EQ(1, table.Open(path.c_str()));
    TestCanvas canvas;
    PaintTable(canvas.Dc(), table);
    std::vector<std::string> texts;
    for (const DrawnText& drawn : canvas.Texts())
        texts.push_back(drawn.text);
    // The order is that of painting: four lines about the table, the field names, their types,
    // then the cells of the record. The comparison covers the whole list, so a text too many or
    // out of place fails too.
    std::vector<std::string> expected = {"Ultima Modificacion = 25/7/2011",
                                         "Numero de Registros = 1",
                                         "Tamano de registro = 8 bytes",
                                         "Base De Datos : Pi\xF1ones",
                                         "A\xD1O",
                                         "PI\xD1"
                                         "A",
                                         "(Numerico)",
                                         "(Caracter)",
                                         "2011",
                                         "ab\xF1"};
    EXPECT_EQ(expected, texts);
}

// A real table written in UTF-8 by another program, with the mark such programs give it.
TEST(CodePage, CorpusTableInUtf8)
{
    AnsiCodePage ansi(1251);
    if (!ansi.Active())
        GTEST_SKIP() << "needs 1251 as the ANSI code page";
    DbfTable table;
    ASSERT_EQ(1, table.Open(CorpusPath("dbase_03_cyrillic.dbf").c_str()));
    EXPECT_EQ(65001u, table.CodePage());
    TestCanvas canvas;
    PaintTable(canvas.Dc(), table);
    std::vector<std::string> texts;
    for (const DrawnText& drawn : canvas.Texts())
        texts.push_back(drawn.text);
    // Four lines about the table, two names, two types and two records of two cells make 12. It
    // also guards the indexes below: 4 is the first field name and 8 the first cell.
    ASSERT_EQ(12u, texts.size());
    EXPECT_EQ("\xD8\xC0\xD0", texts[4]);                                 // ШАР
    EXPECT_EQ("\xCD\xEE\xEC\xE5\xF0" + std::string(15, ' '), texts[8]);  // Номер
}

#ifndef _WIN32
// The stand-in's own conversion: a letter held back for a mark comes out before the
// replacement of a byte that the code page cannot read, not after it.
TEST(CodePage, HeldBackLetterKeepsItsPlaceBeforeAnUnreadableByte)
{
    // In 1258 a combining mark may follow 0xE0, so the converter must look at the next byte before
    // it lets the letter out. That byte is 0x81, which it cannot read, and the z shows that
    // conversion goes on afterwards.
    const char bytes[] = "\xE0\x81z";
    WCHAR wide[8];
    // The length 3 leaves out the terminator, so the result counts just the letter, the
    // replacement and the z.
    ASSERT_EQ(3, MultiByteToWideChar(1258, 0, bytes, 3, wide, 8));
    EXPECT_EQ(0x00E0, wide[0]);
    EXPECT_EQ(0xFFFD, wide[1]);
    EXPECT_EQ((WCHAR)'z', wide[2]);
}
#endif
