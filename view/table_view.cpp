// The view: summary lines, field headings and one text row per record, where the layout puts
// them.
#include <limits.h>
#include <stdio.h>
#include <string.h>

#include "view/table_view.h"

#include "table/dbf_table.h"
#include "view/layout.h"
#include "view/summary_text.h"

namespace
{
const int kNameRow = 0;

// Each text on a box of the context's background colour, as wide as the text, so that where an
// earlier text of the line runs under it only this text shows. The font is taller than the line
// pitch, so the box starts below the rows that the line above still draws in: it never cuts the
// foot of the line above.
void DrawTextAt(HDC dc, const TextBox& box, int64_t x, int64_t y, const char* text)
{
    int length = (int)strlen(text);
    SIZE extent = {0, 0};
    GetTextExtentPoint32A(dc, text, length, &extent);
    RECT area = {(LONG)x, (LONG)(y + box.top), (LONG)(x + extent.cx), (LONG)(y + box.bottom)};
    ExtTextOutA(dc, (int)x, (int)y, ETO_OPAQUE, &area, text, (UINT)length, NULL);
}

// "(" kind name ")": the longest kind name is far shorter than the line.
void KindHeading(char kind, char (&line)[kLineBufferSize])
{
    const char* name = KindName(kind);
    size_t length = strlen(name);
    line[0] = '(';
    memcpy(line + 1, name, length);
    line[length + 1] = ')';
    line[length + 2] = 0;
}

int ClampedY(int64_t y)
{
    return y < INT_MAX ? (int)y : INT_MAX;
}
}  // namespace

PaintPass DbfTable::BeginPass(HDC dc) const
{
    return BeginPass(dc, ReadingNow());
}

PaintPass DbfTable::BeginPass(HDC dc, const DbfReading& reading) const
{
    PaintPass pass;
    pass.metrics = MetricsOf(dc);
    TEXTMETRICA text;
    pass.clipped = GetClipBox(dc, &pass.clip) != 0 && GetTextMetricsA(dc, &text);
    pass.textHeight = pass.clipped ? text.tmHeight : 0;
    pass.box = TextBoxOf(pass.metrics, pass.textHeight);
    pass.reading = reading;
    return pass;
}

void DbfTable::PaintSummary(HDC dc, int& y) const
{
    PaintSummary(dc, BeginPass(dc), y);
}

void DbfTable::PaintFieldHeadings(HDC dc, int& y) const
{
    PaintFieldHeadings(dc, BeginPass(dc), y);
}

void DbfTable::PaintRecords(HDC dc, int& y) const
{
    PaintRecords(dc, BeginPass(dc), y);
}

void DbfTable::PaintSummary(HDC dc, const PaintPass& pass, int& y) const
{
    char line[kLineBufferSize];
    for (int i = 0; i < kSummaryLineCount; ++i)
    {
        SummaryLine(*this, pass.reading, i, line, sizeof line);
        DrawTextAt(dc, pass.box, pass.metrics.leftMargin, y, line);
        y += pass.metrics.linePitch;
    }
}

// Names in the first row, kinds in parentheses in the second, drawn by the rule of the record
// rows below, so a table of thousands of fields costs what the window shows.
void DbfTable::PaintFieldHeadings(HDC dc, const PaintPass& pass, int& y) const
{
    const ViewMetrics& metrics = pass.metrics;
    if (m_fieldCount > 0 && pass.clipped)
    {
        int64_t first = 0;
        int64_t end = 0;
        LinesReaching(metrics, y, kHeadingRowCount, pass.textHeight, pass.clip.top, pass.clip.bottom, &first,
                      &end);
        int columns = ColumnsReaching(metrics, m_fieldCount, pass.clip.right);
        for (int64_t row = first; row < end; ++row)
            PaintHeadingRow(dc, pass, (int)row, columns, y + metrics.linePitch * (int)row);
    }
    y += metrics.linePitch * kHeadingRowCount;
}

// The texts are put together by hand: a formatted print of each was a sixth of a paint's own
// work on a table of nine fields.
void DbfTable::PaintHeadingRow(HDC dc, const PaintPass& pass, int row, int columns, int y) const
{
    const ViewMetrics& metrics = pass.metrics;
    char line[kLineBufferSize];
    for (int i = 0; i < columns; ++i)
    {
        if (row == kNameRow)
        {
            DrawTextAt(dc, pass.box, ColumnX(metrics, i), y, FieldName(i).text);
            continue;
        }
        KindHeading(FieldKind(i), line);
        DrawTextAt(dc, pass.box, ColumnX(metrics, i), y, line);
    }
}

// Draws only the rows whose text band reaches the clip box and the columns that start left of
// its right edge, so a paint costs what is visible, never the record count. y still advances
// a line for every record that starts inside the file, stopping at the largest int. Bytes the
// file loses during the paint are still refused by the guarded copy.
void DbfTable::PaintRecords(HDC dc, const PaintPass& pass, int& y) const
{
    const ViewMetrics& metrics = pass.metrics;
    int64_t rows = RecordRows(pass.reading);
    if (rows > 0 && pass.clipped)
    {
        int64_t first = 0;
        int64_t end = 0;
        LinesReaching(metrics, y, rows, pass.textHeight, pass.clip.top, pass.clip.bottom, &first, &end);
        int columns = ColumnsReaching(metrics, m_fieldCount, pass.clip.right);
        for (int64_t r = first; r < end; ++r)
        {
            int64_t rowY = y + (int64_t)metrics.linePitch * r;
            for (int j = 0; j < columns; ++j)
                DrawTextAt(dc, pass.box, ColumnX(metrics, j), rowY, CellIn(pass.reading, (int)r, j).Text());
        }
    }
    y = ClampedY(y + (int64_t)metrics.linePitch * rows);
}

int PaintTable(HDC dc, const DbfTable& table)
{
    return PaintTable(dc, table, table.ReadingNow());
}

int PaintTable(HDC dc, const DbfTable& table, const DbfReading& reading)
{
    // Before Open has succeeded, or after it failed, the members hold no table.
    if (!table.IsOpen())
        return MetricsOf(dc).firstLineY;
    PaintPass pass = table.BeginPass(dc, reading);
    int y = (int)LineY(pass.metrics, kSummaryLine);
    table.PaintSummary(dc, pass, y);
    y = (int)LineY(pass.metrics, kHeadingLine);
    table.PaintFieldHeadings(dc, pass, y);
    y = (int)LineY(pass.metrics, kRecordLine);
    table.PaintRecords(dc, pass, y);
    return y;
}

int PaintProblem(HDC dc, const char* problem)
{
    ViewMetrics metrics = MetricsOf(dc);
    TEXTMETRICA text;
    TextBox box = TextBoxOf(metrics, GetTextMetricsA(dc, &text) ? text.tmHeight : 0);
    int64_t y = LineY(metrics, kProblemLine);
    DrawTextAt(dc, box, metrics.leftMargin, y, problem);
    return ClampedY(y + metrics.linePitch);
}
