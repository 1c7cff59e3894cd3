// The work per file is bounded by what a window shows, not by what the header claims: a table
// may claim 2147483647 records or hold 32767 fields, and one file must still take milliseconds.
#include "tests/support/exercise.h"

#include <stdint.h>
#include <string.h>

#include "table/dbf_table.h"
#include "table/wide_text.h"
#include "tests/support/canvas.h"
#include "view/layout.h"
#include "view/summary_text.h"
#include "view/table_view.h"

namespace
{
const int64_t kLeadingRecords = 200;  // fetched from the start of the table
const int64_t kTrailingRecords = 8;   // and where the records meet the end of the file
const int kLeadingFields = 32;
const int kTrailingFields = 8;
// A table is also painted without a clip box when it has at most this many cells, and when its
// cells times its fields (twice the widths such a paint sums) stay below the cost.
const int64_t kSmallCells = 2048;
const int64_t kSmallPaintCost = 1 << 18;
const RECT kWindowClip = {0, 0, 952, 722};  // a window-sized client area, in pixels

// Every text is read to its end, so a missing NUL shows up here rather than going unnoticed.
volatile size_t g_textBytes;

void Touch(const char* text)
{
    g_textBytes = g_textBytes + strlen(text);
}

void TouchWide(const WCHAR* text)
{
    size_t units = 0;
    while (text[units] != 0)
        ++units;
    g_textBytes = g_textBytes + units;
}

// Each cell as the paint draws it and as a screen reader gets it, from one reading of the file.
void FetchFields(const DbfTable& table, const DbfReading& reading, int record, int first, int end)
{
    WCHAR wide[kWideTextSize];
    for (int j = first; j < end; ++j)
    {
        Touch(table.CellIn(reading, record, j).Text());
        WideCellText(table, reading, record, j, wide, kWideTextSize);
        TouchWide(wide);
    }
}

// The first fields of the first records, the last ones that start inside the file and the
// first one past them. The last fields only of the first record and of the last ones.
void FetchCells(const DbfTable& table, const DbfReading& reading, int64_t rows)
{
    int fields = table.FieldCount();
    int leadingEnd = fields < kLeadingFields ? fields : kLeadingFields;
    int trailingFrom = fields - kTrailingFields > leadingEnd ? fields - kTrailingFields : leadingEnd;
    int64_t trailingRecordsFrom = rows - kTrailingRecords > 1 ? rows - kTrailingRecords : 1;
    int64_t trailingRecordsEnd = rows < table.RecordCount() ? rows + 1 : rows;
    for (int64_t r = 0; r < rows && r < kLeadingRecords; ++r)
        FetchFields(table, reading, (int)r, 0, leadingEnd);
    if (rows > 0)
        FetchFields(table, reading, 0, trailingFrom, fields);
    for (int64_t r = trailingRecordsFrom; r < trailingRecordsEnd; ++r)
    {
        if (r >= kLeadingRecords)
            FetchFields(table, reading, (int)r, 0, leadingEnd);
        FetchFields(table, reading, (int)r, trailingFrom, fields);
    }
}

// The kinds and the names of the first and last fields, and the summary, in both forms.
void NameFields(const DbfTable& table, const DbfReading& reading)
{
    WCHAR wide[kWideTextSize];
    int fields = table.FieldCount();
    for (int i = 0; i < fields; ++i)
    {
        Touch(KindName(table.FieldKind(i)));
        if (i < kLeadingFields || i >= fields - kTrailingFields)
        {
            WideFieldName(table, i, wide, kWideTextSize);
            TouchWide(wide);
        }
    }
    WideDatabaseName(table, wide, kWideTextSize);
    TouchWide(wide);
    for (int line = 0; line < kSummaryLineCount; ++line)
    {
        char text[kLineBufferSize];
        SummaryLine(table, reading, line, text, sizeof text);
        Touch(text);
        WideSummaryLine(table, reading, line, wide, kWideTextSize);
        TouchWide(wide);
    }
}

// The main window's paint sequence of the reading whose rows were counted (a later one may
// count more: the file grows, or a failure made the first see less), then the texts read back
// from the canvas.
void Paint(const DbfTable& table, const DbfReading& reading, TestCanvas& canvas)
{
    PaintTable(canvas.Dc(), table, reading);
    for (const DrawnText& drawn : canvas.Texts())
        Touch(drawn.text.c_str());
}
}  // namespace

void ExerciseTable(const char* path)
{
    DbfTable table;
    if (!table.Open(path))
        return;
    ExerciseOpenTable(table);
    table.Close();
}

void ExerciseOpenTable(const DbfTable& table)
{
    DbfReading reading = table.ReadingNow();
    int64_t rows = table.RecordRows(reading);
    NameFields(table, reading);
    FetchCells(table, reading, rows);
    int64_t fields = table.FieldCount();
    if (rows * fields <= kSmallCells && rows * fields * fields <= kSmallPaintCost)
    {
        TestCanvas unclipped;
        Paint(table, reading, unclipped);
    }
    TestCanvas window;
    window.ClipTo(kWindowClip);
    Paint(table, reading, window);
}
