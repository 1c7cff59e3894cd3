// The view: summary texts, headings, the record rows and the visible-only rule.
#include <limits.h>

#include "gtest/gtest.h"
#include "table/dbf_table.h"
#include "tests/support/canvas.h"
#include "tests/support/files.h"
#include "tests/support/message_boxes.h"
#include "view/layout.h"
#include "view/table_view.h"

#ifndef _WIN32
#include "platform/native_probe.h"
#endif

namespace
{
std::vector<DrawnText> Paint(const DbfTable& table, int* endY = nullptr)
{
    TestCanvas canvas;
    int y = PaintTable(canvas.Dc(), table);
    if (endY != nullptr)
        *endY = y;
    return canvas.Texts();
}

std::vector<std::string> SummaryOf(const Bytes& bytes)
{
    std::string path = WriteTestFile("datos.dbf", bytes);
    DbfTable table;
    EXPECT_EQ(1, table.Open(path.c_str()));
    std::vector<std::string> lines;
    for (const DrawnText& text : Paint(table))
        if (text.y <= 60)
            lines.push_back(text.text);
    return lines;
}

Bytes ThreeByTwo()
{
    return TableBytes({{"NOMBRE", 'C', 4, 0}, {"EDAD", 'N', 3, 0}, {"ALTA", 'D', 8, 0}})
        .DatabaseName("CLUB")
        .Record("Ana  3120110725")
        .Record("Luis 4719991231")
        .Build();
}
}  // namespace

TEST(Paint, LayoutOfThreeFieldsAndTwoRecords)
{
    std::string path = WriteTestFile("datos.dbf", ThreeByTwo());
    DbfTable table;
    ASSERT_EQ(1, table.Open(path.c_str()));
    int endY = 0;
    std::vector<DrawnText> expected = {
        {15, 15, "Ultima Modificacion = 25/7/2011"},
        {15, 30, "Numero de Registros = 2"},
        {15, 45, "Tamano de registro = 16 bytes"},
        {15, 60, "Base De Datos : CLUB"},
        {15, 90, "NOMBRE"},
        {115, 90, "EDAD"},
        {215, 90, "ALTA"},
        {15, 105, "(Caracter)"},
        {115, 105, "(Numerico)"},
        {215, 105, "(Fecha)"},
        {15, 135, "Ana "},
        {115, 135, " 31"},
        {215, 135, "25/07/2011"},
        {15, 150, "Luis"},
        {115, 150, " 47"},
        {215, 150, "31/12/1999"},
    };
    EXPECT_EQ(expected, Paint(table, &endY));
    EXPECT_EQ(165, endY);
}

// Layout sizes are at 96 DPI: 144 DPI makes every one half as large again (MulDiv rounds the
// 22.5 of the margin, first line and line pitch up), 120 DPI a quarter.
TEST(Paint, LayoutGrowsWithTheResolution)
{
    struct Case
    {
        int dpi;
        int textHeight;  // the system font's height at that resolution
        int left, pitch, line;
    } cases[] = {{144, 23, 23, 150, 23}, {120, 20, 19, 125, 19}};
    std::string path = WriteTestFile("datos.dbf", ThreeByTwo());
    DbfTable table;
    ASSERT_EQ(1, table.Open(path.c_str()));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.dpi);
        TestCanvas canvas;
        if (!canvas.SetResolution(c.dpi, c.textHeight))
            GTEST_SKIP() << "the system decides the resolution: the end-to-end tests vary it";
        int endY = PaintTable(canvas.Dc(), table);
        std::vector<DrawnText> texts = canvas.Texts();
        ASSERT_EQ(16u, texts.size());
        EXPECT_EQ((DrawnText{c.left, c.line, "Ultima Modificacion = 25/7/2011"}), texts[0]);
        EXPECT_EQ((DrawnText{c.left, 6 * c.line, "NOMBRE"}), texts[4]);
        EXPECT_EQ((DrawnText{c.left + 2 * c.pitch, 7 * c.line, "(Fecha)"}), texts[9]);
        EXPECT_EQ((DrawnText{c.left + 2 * c.pitch, 10 * c.line, "31/12/1999"}), texts[15]);
        EXPECT_EQ(11 * c.line, endY);
        EXPECT_GE(c.line, c.textHeight - 1) << "rows overlap";
    }
}

// Each text is drawn on a box of the background colour as wide as the text, so that a later text
// of the line hides an earlier one running under it; a font taller than the line pitch (the
// system font is 16 pixels high at 96 DPI, the pitch 15) leaves the rows the line above reaches
// out of the box, so that the foot of the line above is never cut.
TEST(Paint, EachTextIsOnABoxOfItsWidthBelowTheLineAbove)
{
    struct Case
    {
        int dpi;
        int textHeight;
        int boxTop;  // from the text's y
    } cases[] = {{96, 16, 1}, {96, 12, 0}, {96, 15, 0}, {144, 23, 0}, {144, 30, 7}};
    std::string path = WriteTestFile("datos.dbf", ThreeByTwo());
    DbfTable table;
    ASSERT_EQ(1, table.Open(path.c_str()));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.dpi << " DPI, text height " << c.textHeight);
        TestCanvas canvas;
        int boxTop = c.boxTop;
        int textHeight = c.textHeight;
        bool systemDecides = !canvas.SetResolution(c.dpi, c.textHeight);
        if (systemDecides)
        {
            // The system's font at the system's resolution, at a pitch of 15 there.
            textHeight = canvas.TextHeight();
            boxTop = textHeight > kLinePitch ? textHeight - kLinePitch : 0;
        }
        PaintTable(canvas.Dc(), table);
        std::vector<DrawnText> texts = canvas.Texts();
        ASSERT_EQ(16u, texts.size());
        for (const DrawnText& text : texts)
        {
            SCOPED_TRACE(text.text);
            EXPECT_TRUE(text.opaque);
            EXPECT_EQ(text.x, text.box.left);
            EXPECT_EQ(canvas.TextWidth(text.text), text.box.right - text.box.left);
            EXPECT_EQ(text.y + boxTop, text.box.top);
            EXPECT_EQ(text.y + textHeight, text.box.bottom);
        }
        if (systemDecides)
            break;  // every case would be the same one
    }
}

// Which rows reach the clip box is worked out with the line pitch of the resolution.
TEST(Paint, ClipRuleUsesTheScaledLinePitch)
{
    std::string path = WriteTestFile("datos.dbf", ThreeByTwo());
    DbfTable table;
    ASSERT_EQ(1, table.Open(path.c_str()));
    TestCanvas canvas;
    if (!canvas.SetResolution(144, 23))
        GTEST_SKIP() << "the system decides the resolution: the end-to-end tests vary it";
    canvas.ClipTo(RECT{0, 229, 1000, 230});  // the last pixel row of record 0, drawn at y 207
    PaintTable(canvas.Dc(), table);
    std::vector<DrawnText> texts = canvas.Texts();
    const size_t kSummaryLines = 4;  // drawn whatever the clip box, and clipped by the system
    ASSERT_GE(texts.size(), kSummaryLines);
    texts.erase(texts.begin(), texts.begin() + kSummaryLines);
    std::vector<DrawnText> expected = {{23, 207, "Ana "}, {173, 207, " 31"}, {323, 207, "25/07/2011"}};
    EXPECT_EQ(expected, texts);
}

// Members that hold no open table (never opened, a failed Open, closed) draw no text: a paint
// while a message of Open is shown must not show a table that is not there.
TEST(Paint, TableThatIsNotOpenDrawsNothing)
{
    struct Case
    {
        const char* label;
        Bytes bytes;  // empty for no file
        bool closeAfterOpen;
    };
    const Case cases[] = {
        {"never opened", {}, false},
        {"a file that is not there", {}, true},
        {"a table without fields", TableBytes({}).DatabaseName("CLUB").Build(), true},
        {"opened, then closed", ThreeByTwo(), true},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.label);
        MessageBoxCatcher boxes;
        DbfTable table;
        std::string path =
            test.bytes.empty() ? TestPath("missing.dbf") : WriteTestFile("datos.dbf", test.bytes);
        if (test.closeAfterOpen)
        {
            table.Open(path.c_str());
            table.Close();
        }
        int endY = 0;
        EXPECT_EQ(std::vector<DrawnText>(), Paint(table, &endY));
        EXPECT_EQ(15, endY);
    }
}

#ifndef _WIN32
// The mapping fails after the layout was read: the summary and the headings are known, and
// still nothing is drawn.
TEST(Paint, TableWhoseViewFailedDrawsNothing)
{
    std::string path = WriteTestFile("datos.dbf", ThreeByTwo());
    MessageBoxCatcher boxes;
    DbfTable table;
    PlatformFailNextCall("MapViewOfFile", ERROR_ACCESS_DENIED);
    EXPECT_EQ(0, table.Open(path.c_str()));
    EXPECT_EQ(1u, boxes.Boxes().size());
    EXPECT_EQ(std::vector<DrawnText>(), Paint(table));
}
#endif

TEST(Paint, SummaryTexts)
{
    struct Case
    {
        const char* label;
        Bytes bytes;
        std::vector<std::string> lines;
    };
    TableBytes base({{"A", 'C', 1, 0}});
    Bytes wide = TableBytes({{"A", 'C', 44, 1}}).Build();
    std::vector<Case> cases = {
        {"year byte 11",
         TableBytes(base).Date(11, 7, 25).Build(),
         {"Ultima Modificacion = 25/7/2011", "Numero de Registros = 0", "Tamano de registro = 2 bytes",
          "Base De Datos : "}},
        {"year byte 111",
         TableBytes(base).Date(111, 7, 25).Build(),
         {"Ultima Modificacion = 25/7/2011", "Numero de Registros = 0", "Tamano de registro = 2 bytes",
          "Base De Datos : "}},
        {"year byte 99",
         TableBytes(base).Date(99, 12, 31).Build(),
         {"Ultima Modificacion = 31/12/1999", "Numero de Registros = 0", "Tamano de registro = 2 bytes",
          "Base De Datos : "}},
        // Bytes above 127 are unsigned: no negative day, month or pre-1900 year.
        {"bytes above 127",
         TableBytes(base).Date(200, 130, 255).Build(),
         {"Ultima Modificacion = 255/130/2100", "Numero de Registros = 0", "Tamano de registro = 2 bytes",
          "Base De Datos : "}},
        {"record length 300",
         wide,
         {"Ultima Modificacion = 25/7/2011", "Numero de Registros = 0", "Tamano de registro = 301 bytes",
          "Base De Datos : "}},
        {"negative record count",
         TableBytes(base).RecordCount(-5).DatabaseName("NEGATIVO").Build(),
         {"Ultima Modificacion = 25/7/2011", "Numero de Registros = -5", "Tamano de registro = 2 bytes",
          "Base De Datos : NEGATIVO"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.lines, SummaryOf(c.bytes));
    }
    PutU16(wide, 10, 300);
    EXPECT_EQ("Tamano de registro = 300 bytes", SummaryOf(wide)[2]);
}

TEST(Paint, YearOfEveryByte)
{
    EXPECT_EQ(2000, YearOf(0));
    EXPECT_EQ(2049, YearOf(49));
    EXPECT_EQ(1950, YearOf(50));
    EXPECT_EQ(2027, YearOf(127));
    EXPECT_EQ(2028, YearOf(128));
    EXPECT_EQ(2155, YearOf(255));
}

// A name fills at most the 11 bytes of its area, even without a NUL in the whole descriptor.
TEST(Paint, FieldNamesStopAtTheNameArea)
{
    Bytes bytes = TableBytes({{"ONCELETRAS1", 'C', 1, 0}, {"B", 'N', 1, 0}}).Build();
    for (int i = 12; i < 32; ++i)
        if (bytes[32 + i] == 0)
            bytes[32 + i] = 'z';
    std::string path = WriteTestFile("datos.dbf", bytes);
    DbfTable table;
    ASSERT_EQ(1, table.Open(path.c_str()));
    std::vector<DrawnText> texts = Paint(table);
    ASSERT_GE(texts.size(), 6u);
    EXPECT_EQ((DrawnText{15, 90, "ONCELETRAS1"}), texts[4]);
    EXPECT_EQ((DrawnText{115, 90, "B"}), texts[5]);
}

TEST(Paint, RowsStopAtTheEndOfTheFile)
{
    Bytes bytes = TableBytes({{"A", 'C', 3, 0}}).Record("uno").Record("dos").RecordCount(1000).Build();
    bytes.resize(bytes.size() - 2);
    std::string path = WriteTestFile("datos.dbf", bytes);
    DbfTable table;
    ASSERT_EQ(1, table.Open(path.c_str()));
    int endY = 0;
    std::vector<DrawnText> texts = Paint(table, &endY);
    ASSERT_EQ(4u + 2 + 2, texts.size());
    EXPECT_EQ((DrawnText{15, 135, "uno"}), texts[6]);
    EXPECT_EQ((DrawnText{15, 150, "NULL"}), texts[7]);
    EXPECT_EQ(165, endY);
}

// With a clip box, what is drawn is exactly the full paint limited to the summary and to the
// heading and record texts whose band reaches the box and whose column starts left of its right
// edge. The edge cases put an edge exactly on a column's x, a row's y or a band's end.
TEST(Paint, DrawsOnlyWhatCanReachTheClipBox)
{
    TableBytes builder({{"A", 'C', 2, 0}, {"B", 'C', 2, 0}, {"C", 'C', 2, 0}, {"D", 'C', 2, 0}});
    for (int r = 0; r < 40; ++r)
        builder.Record(std::string(8, (char)('a' + r % 26)));
    std::string path = WriteTestFile("datos.dbf", builder.Build());
    DbfTable table;
    ASSERT_EQ(1, table.Open(path.c_str()));
    std::vector<DrawnText> full = Paint(table);
    const int h = TestCanvas().TextHeight();
    const int kSecondColumn = 115;
    const int kNames = 90;
    const int kKinds = 105;
    const int kFirstRecord = 135;
    const int kThirdRecord = 165;

    const RECT boxes[] = {
        {0, 200, 220, 301},
        {120, 0, 121, 140},
        {0, 500, 1000, 900},
        {0, 0, 0, 0},
        {0, 0, kSecondColumn, 1000},      // the second column starts on the right edge: not drawn
        {0, 0, kSecondColumn + 1, 1000},  // one pixel to its left: drawn
        {0, 0, 1000, kKinds},             // the kinds row starts on the bottom edge: not drawn
        {0, 0, 1000, kKinds + 1},
        {0, 0, 1000, kThirdRecord},
        {0, 0, 1000, kThirdRecord + 1},
        {0, kKinds + h, 1000, 1000},  // the kinds' band ends on the top edge: not drawn
        {0, kKinds + h - 1, 1000, 1000},
        {0, kThirdRecord + h, 1000, 1000},
        {0, kThirdRecord + h - 1, 1000, 1000},
        // A top edge inside the band of a block's first row draws that row; a bottom edge less
        // than a line above the row does not.
        {0, kNames + h / 2, 1000, 1000},
        {0, kFirstRecord + h / 2, 1000, 1000},
        {0, 0, 1000, kNames - 5},
        {0, 0, 1000, kFirstRecord - 5},
    };
    for (const RECT& box : boxes)
    {
        SCOPED_TRACE(testing::Message()
                     << box.left << "," << box.top << "," << box.right << "," << box.bottom);
        TestCanvas canvas;
        canvas.ClipTo(box);
        int y = PaintTable(canvas.Dc(), table);
        std::vector<DrawnText> expected;
        for (const DrawnText& text : full)
            if (text.y <= 60 || (text.y + h > box.top && text.y < box.bottom && text.x < box.right))
                expected.push_back(text);
        EXPECT_EQ(expected, canvas.Texts());
        EXPECT_EQ(135 + 15 * 40, y);
    }
}

// Heading texts cost what the window shows: a table of 2000 fields (as wide as a 16-bit header
// length allows) draws only the columns that start inside the box.
TEST(Paint, WideTableDrawsOnlyTheVisibleHeadings)
{
    std::vector<FieldSpec> fields(2000, FieldSpec{"F", 'L', 1, 0});
    std::string path = WriteTestFile("datos.dbf", TableBytes(fields).Record(std::string(2000, 'T')).Build());
    DbfTable table;
    ASSERT_EQ(1, table.Open(path.c_str()));
    TestCanvas canvas;
    canvas.ClipTo(RECT{0, 0, 952, 722});
    PaintTable(canvas.Dc(), table);
    std::vector<DrawnText> texts = canvas.Texts();
    const size_t kColumns = 10;  // x = 15 to 915
    ASSERT_EQ(4 + 3 * kColumns, texts.size());
    EXPECT_EQ((DrawnText{915, 90, "F"}), texts[4 + kColumns - 1]);
    EXPECT_EQ((DrawnText{915, 105, "(Logico)"}), texts[4 + 2 * kColumns - 1]);
    EXPECT_EQ((DrawnText{915, 135, "T"}), texts.back());
}

// The work of a paint follows the window, not the header's claim.
TEST(Paint, HugeRecordCountPaintsOnlyTheWindow)
{
    std::string path = WriteTestFile(
        "datos.dbf",
        TableBytes({{"A", 'C', 2, 0}}).Record("hi").RecordCount(INT32_MAX).RecordLength(0).Build());
    DbfTable table;
    ASSERT_EQ(1, table.Open(path.c_str()));
    TestCanvas canvas;
    canvas.ClipTo(RECT{0, 0, 952, 722});
    int y = PaintTable(canvas.Dc(), table);
    std::vector<DrawnText> texts = canvas.Texts();
    EXPECT_EQ(INT_MAX, y);
    EXPECT_EQ(6u + (722 - 135 + 14) / 15, texts.size());
    EXPECT_EQ((DrawnText{15, 135, "hi"}), texts[6]);
}
