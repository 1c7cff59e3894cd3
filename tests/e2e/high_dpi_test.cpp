// At 144 DPI the system font is 23 pixels high, and the paint's sizes grow with the DPI: the
// rows do not overlap, and every text of the table is drawn where the scaled layout puts it.
// The DPI is the Wine prefix's (its LogPixels), the same for the program and for the driver,
// whose drawing of the paint then has the program's font: the test runs only in a prefix set
// to 144 before any of its programs starts.
#include "tests/e2e/zavrik_run.h"
#include "tests/support/table_bytes.h"
#include "tools/outside/table_reading.h"
#include "tools/outside/view_check.h"

namespace
{
const int kHighDpi = 144;
const int kBaseTextHeight = 16;  // of the system font at 96 DPI
const int kSummaryLines = 4;
const int kHeadingRows = 2;

// Letters that reach below the line, where the next row would cover them.
Bytes Groceries()
{
    return TableBytes({{"PRODUCTO", 'C', 12, 0}, {"PRECIO", 'N', 6, 2}, {"GRUPO", 'C', 8, 0}})
        .Record("Jengibre      2.40Raiz    ")
        .Record("Yogur griego  1.15Lacteo  ")
        .Record("Pimienta      3.05Especia ")
        .Record("Guayaba       2.99Fruta   ")
        .Record("Apio          0.89Verdura ")
        .DatabaseName("Pequeyogpq")
        .Build();
}

class HighDpi : public ZavrikRun
{
};

TEST_F(HighDpi, RowsDoNotOverlapAndEveryTextIsDrawn)
{
    PutTable(Groceries());
    ASSERT_TRUE(Start());
    ASSERT_TRUE(WaitForMainWindow());
    Layout layout = LayoutOf(m_window);
    ASSERT_EQ(Layout(kHighDpi, kHighDpi).linePitch, layout.linePitch)
        << "the prefix is not at 144 DPI: its HKCU\\Control Panel\\Desktop value LogPixels must be 144";
    int textHeight = TextHeight();
    EXPECT_GT(textHeight, kBaseTextHeight) << "the system font did not grow with the DPI";
    EXPECT_GE(layout.linePitch, textHeight - 1) << "rows of " << textHeight << " pixels overlap";

    TableReading reading(m_table);
    RECT client = {};
    ASSERT_TRUE(GetClientRect(m_window, &client));
    size_t texts = ExpectedTexts(reading, client.right, client.bottom, layout).size();
    size_t whole = kSummaryLines + (size_t)reading.FieldCount() * (kHeadingRows + (size_t)reading.RowCount());
    EXPECT_EQ(whole, texts) << "the window is too small for the whole table";
    EXPECT_TRUE(ShowsTable());
    PostMessageA(m_window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(EndsWithCode(0));
}
}  // namespace
