// The view: summary lines, field headings and one text row per record, at fixed positions.
#include <limits.h>
#include <stdio.h>
#include <string.h>

#include "view/table_view.h"

#include "table/dbf_table.h"
#include "view/layout.h"

namespace
{
const int kCenturyPivot = 50;
const int kHeadingRows = 2;  // names, then kinds
const int kNameRow = 0;

void DrawTextAt(HDC dc, int x, int y, const char* text)
{
    TextOutA(dc, x, y, text, (int)strlen(text));
}

// A layout size in device units at `dpi` dots per inch; at least one unit, so that rows and
// columns always advance.
int Scaled(int size, int dpi)
{
    int scaled = MulDiv(size, dpi, kLayoutDpi);
    return scaled > 0 ? scaled : 1;
}

// The layout sizes for the context's resolution; a context that reports none is taken to
// have the layout's own.
ViewMetrics MetricsOf(HDC dc)
{
    int dpiX = GetDeviceCaps(dc, LOGPIXELSX);
    int dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    if (dpiX <= 0)
        dpiX = kLayoutDpi;
    if (dpiY <= 0)
        dpiY = kLayoutDpi;
    return ViewMetrics{Scaled(kLeftMargin, dpiX), Scaled(kColumnPitch, dpiX), Scaled(kLinePitch, dpiY),
                       Scaled(kFirstLineY, dpiY)};
}

int64_t ColumnX(const ViewMetrics& metrics, int column)
{
    return metrics.leftMargin + (int64_t)metrics.columnPitch * column;
}

int64_t FloorDivide(int64_t value, int64_t divisor)
{
    int64_t quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

// The rows [first, end) of `rows` rows starting at y, `pitch` apart, each a text band of
// `height`, that reach the vertical span of the clip box.
void VisibleRows(int64_t y, int64_t rows, int64_t pitch, int64_t height, const RECT& clip, int64_t* first,
                 int64_t* end)
{
    *first = FloorDivide(clip.top - height - y, pitch) + 1;
    *end = FloorDivide(clip.bottom - y - 1, pitch) + 1;
    if (*first < 0)
        *first = 0;
    if (*end > rows)
        *end = rows;
}

// The clip box of the paint and the height of a line of text: 0 when either is unknown.
int VisibleArea(HDC dc, RECT* clip, int* textHeight)
{
    TEXTMETRICA metrics;
    if (GetClipBox(dc, clip) == 0 || !GetTextMetricsA(dc, &metrics))
        return 0;
    *textHeight = metrics.tmHeight;
    return 1;
}
}  // namespace

int YearOf(int yearByte)
{
    return yearByte < kCenturyPivot ? 2000 + yearByte : 1900 + yearByte;
}

void DbfTable::PaintSummary(HDC dc, int& y) const
{
    ViewMetrics metrics = MetricsOf(dc);
    char line[kLineBufferSize];
    const DbfHeader now = HeaderIn(ReadableSize());
    const unsigned char* header = now.bytes;
    snprintf(line, sizeof line, "Ultima Modificacion = %d/%d/%d", header[kHeaderDay], header[kHeaderMonth],
             YearOf(header[kHeaderYear]));
    DrawTextAt(dc, metrics.leftMargin, y, line);
    y += metrics.linePitch;
    snprintf(line, sizeof line, "Numero de Registros = %d", (int)ReadI32(header + kHeaderRecordCount));
    DrawTextAt(dc, metrics.leftMargin, y, line);
    y += metrics.linePitch;
    snprintf(line, sizeof line, "Tamano de registro = %d bytes", (int)ReadU16(header + kHeaderRecordLength));
    DrawTextAt(dc, metrics.leftMargin, y, line);
    y += metrics.linePitch;
    snprintf(line, sizeof line, "Base De Datos : %s", DatabaseName());
    DrawTextAt(dc, metrics.leftMargin, y, line);
    y += metrics.linePitch;
}

// Names in the first row, kinds in parentheses in the second, drawn by the rule of the record
// rows below, so a table of thousands of fields costs what the window shows.
void DbfTable::PaintFieldHeadings(HDC dc, int& y) const
{
    ViewMetrics metrics = MetricsOf(dc);
    RECT clip;
    int textHeight = 0;
    if (m_fieldCount > 0 && VisibleArea(dc, &clip, &textHeight))
    {
        int64_t first = 0;
        int64_t end = 0;
        VisibleRows(y, kHeadingRows, metrics.linePitch, textHeight, clip, &first, &end);
        for (int64_t row = first; row < end; ++row)
            PaintHeadingRow(dc, metrics, (int)row, (int)(y + metrics.linePitch * row), clip.right);
    }
    y += metrics.linePitch * kHeadingRows;
}

void DbfTable::PaintHeadingRow(HDC dc, const ViewMetrics& metrics, int row, int y, LONG right) const
{
    char line[kLineBufferSize];
    for (int i = 0; i < m_fieldCount && ColumnX(metrics, i) < right; ++i)
    {
        if (row == kNameRow)
            snprintf(line, sizeof line, "%s", FieldName(i).text);
        else
            snprintf(line, sizeof line, "(%s)", KindName((char)m_descriptors[i]->bytes[kDescriptorKind]));
        DrawTextAt(dc, (int)ColumnX(metrics, i), y, line);
    }
}

// Draws only the rows whose text band reaches the clip box and the columns that start left of
// its right edge, so a paint costs what is visible, never the record count. y still advances
// a line for every record that starts inside the file, stopping at the largest int. The file is
// measured, and its header's count read, once a paint; bytes it loses during the paint are
// still refused by the guarded copy.
void DbfTable::PaintRecords(HDC dc, int& y) const
{
    ViewMetrics metrics = MetricsOf(dc);
    uint64_t readable = ReadableSize();
    int32_t count = RecordCountIn(readable);
    int64_t rows = RecordsStartingIn(readable, count);
    RECT clip;
    int textHeight = 0;
    if (rows > 0 && VisibleArea(dc, &clip, &textHeight))
    {
        int64_t first = 0;
        int64_t end = 0;
        VisibleRows(y, rows, metrics.linePitch, textHeight, clip, &first, &end);
        for (int64_t r = first; r < end; ++r)
        {
            int rowY = (int)(y + (int64_t)metrics.linePitch * r);
            for (int j = 0; j < m_fieldCount && ColumnX(metrics, j) < clip.right; ++j)
                DrawTextAt(dc, (int)ColumnX(metrics, j), rowY, CellWithin((int)r, j, readable, count).Text());
        }
    }
    int64_t next = y + (int64_t)metrics.linePitch * rows;
    y = next < INT_MAX ? (int)next : INT_MAX;
}

int PaintTable(HDC dc, const DbfTable& table)
{
    ViewMetrics metrics = MetricsOf(dc);
    int y = metrics.firstLineY;
    // Before Open has succeeded, or after it failed, the members hold no table.
    if (!table.IsOpen())
        return y;
    table.PaintSummary(dc, y);
    y += metrics.linePitch;  // an empty line
    table.PaintFieldHeadings(dc, y);
    y += metrics.linePitch;
    table.PaintRecords(dc, y);
    return y;
}
