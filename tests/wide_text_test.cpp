// The table's texts in UTF-16 for readers of the window other than its paint: converted from
// the table's own code page straight, so that a letter the ANSI code page lacks (drawn as "?")
// keeps its identity; cut at whole characters.
#include <string.h>

#include <string>

#include "gtest/gtest.h"
#include "table/code_page.h"
#include "table/dbf_table.h"
#include "table/wide_text.h"
#include "tests/support/files.h"
#include "view/layout.h"
#include "view/summary_text.h"

namespace
{
// Written into the header's code page byte, so that the table's bytes are read as Windows 1251 and
// not by the machine's own ANSI code page.
const unsigned char kWindows1251Mark = 0xC9;

// Uses the length the converter returned instead of looking for the NUL, so a wrong length fails
// the comparison too.
std::u16string Wide(const WCHAR* text, int length)
{
    return std::u16string(text, text + length);
}

// "Москва", "ГОРОД" and "Россия" as Windows 1251 stores them.
const char kMoscow[] = "\xCC\xEE\xF1\xEA\xE2\xE0";
const char kCity[] = "\xC3\xCE\xD0\xCE\xC4";
const char kRussia[] = "\xD0\xEE\xF1\xF1\xE8\xFF";

TEST(WideText, ReadsATableInItsOwnCodePage)
{
    // The record is 8 + 3 bytes: the six letters of the city and two spaces fill the first field,
    // and the third space with "12" fills the second, hence the expected " 12".
    Bytes bytes = TableBytes({{kCity, 'C', 8, 0}, {"N", 'N', 3, 0}})
                      .Record(std::string(kMoscow) + "   12")
                      .DatabaseName(kRussia)
                      .Build();
    bytes[kHeaderCodePageMark] = kWindows1251Mark;
    DbfTable table;
    ASSERT_TRUE(table.Open(WriteTestFile("datos.dbf", bytes).c_str()));
    DbfReading reading = table.Reading();
    WCHAR wide[kWideTextSize];
    int length = WideCellText(table, reading, 0, 0, wide, kWideTextSize);
    EXPECT_EQ(u"Москва  ", Wide(wide, length));
    length = WideCellText(table, reading, 0, 1, wide, kWideTextSize);
    EXPECT_EQ(u" 12", Wide(wide, length));
    length = WideFieldName(table, 0, wide, kWideTextSize);
    EXPECT_EQ(u"ГОРОД", Wide(wide, length));
    length = WideDatabaseName(table, wide, kWideTextSize);
    EXPECT_EQ(u"Россия", Wide(wide, length));
    length = WideSummaryLine(table, reading, kSummaryLineCount - 1, wide, kWideTextSize);
    EXPECT_EQ(u"Base De Datos : Россия", Wide(wide, length));
    length = WideSummaryLine(table, reading, kSummaryLine + 1, wide, kWideTextSize);
    EXPECT_EQ(u"Numero de Registros = 1", Wide(wide, length));
    // The table has one record, row 0, so row 1 is the first past the count.
    length = WideCellText(table, reading, 1, 0, wide, kWideTextSize);
    EXPECT_EQ(u"NULL", Wide(wide, length)) << "a row past the count reads as the paint draws it";
    table.Close();
}

struct CutCase
{
    const char* name;
    UINT codePage;
    const char* bytes;
    int room;  // units, the NUL included
    std::u16string expected;
};

// GoogleTest finds this by the argument's type and prints the case's name in a failure instead of
// the struct's raw bytes.
void PrintTo(const CutCase& c, std::ostream* out)
{
    *out << c.name;
}

// Room counts UTF-16 units with the NUL: room 4 leaves three letters. The emoji needs two units,
// so "a", the pair and the NUL would take 4; with room 3 the pair is dropped whole. A lead byte
// with nothing after it is dropped too.
const CutCase kCutCases[] = {
    {"Whole", 65001, "a\xC3\xB1o", kWideTextSize, u"año"},
    {"HalfACharacterAtTheEnd", 65001, "a\xC3\xB1\xC3", kWideTextSize, u"añ"},
    {"CutToTheRoom", 1251, kMoscow, 4, u"Мос"},
    {"KeepsSurrogatePairsWhole", 65001, "a\xF0\x9F\x98\x80", 3, u"a"},
    {"NothingFitsButTheNul", 1251, kMoscow, 1, u""},
    {"Empty", 1251, "", kWideTextSize, u""},
};

class WideFromBytes : public testing::TestWithParam<CutCase>
{
};

TEST_P(WideFromBytes, KeepsWholeCharactersThatFit)
{
    const CutCase& c = GetParam();
    WCHAR wide[kWideTextSize];
    int length = WideFromCodePage(c.codePage, c.bytes, strlen(c.bytes), wide, c.room);
    EXPECT_EQ(c.expected, Wide(wide, length));
    // The NUL must stand right after the returned length, also when that length is 0.
    EXPECT_EQ(0, wide[length]);
}

INSTANTIATE_TEST_SUITE_P(Cases, WideFromBytes, testing::ValuesIn(kCutCases),
                         [](const testing::TestParamInfo<CutCase>& info) { return info.param.name; });
}  // namespace
