#include "tools/outside/expected_view.h"

#include <windows.h>

namespace
{
// The layout at 96 DPI, in pixels of the client area; every size grows with the DPI.
const int kLeftMargin = 15;
const int kColumnPitch = 100;
const int kLinePitch = 15;
const int kFirstLineY = 15;
const int kSummaryLines = 4;

int ColumnX(const Layout& layout, int column)
{
    return layout.leftMargin + layout.columnPitch * column;
}

// Columns whose x is inside the width: texts start at their x and run to the right.
int VisibleColumns(const TableReading& table, int clientWidth, const Layout& layout)
{
    int columns = 0;
    while (columns < table.FieldCount() && ColumnX(layout, columns) < clientWidth)
        ++columns;
    return columns;
}
}  // namespace

Layout::Layout(int dpiX, int dpiY)
    : leftMargin(MulDiv(kLeftMargin, dpiX, kBaseDpi)),
      columnPitch(MulDiv(kColumnPitch, dpiX, kBaseDpi)),
      linePitch(MulDiv(kLinePitch, dpiY, kBaseDpi)),
      firstLineY(MulDiv(kFirstLineY, dpiY, kBaseDpi))
{
}

std::vector<PlacedText> ExpectedTexts(const TableReading& table, int clientWidth, int clientHeight,
                                      const Layout& layout)
{
    std::vector<PlacedText> texts;
    int y = layout.firstLineY;
    for (int line = 0; line < kSummaryLines; ++line, y += layout.linePitch)
        texts.push_back(PlacedText{layout.leftMargin, y, table.SummaryLine(line)});
    y += layout.linePitch;  // an empty line
    int columns = VisibleColumns(table, clientWidth, layout);
    for (int field = 0; field < columns; ++field)
        texts.push_back(PlacedText{ColumnX(layout, field), y, table.FieldName(field)});
    y += layout.linePitch;
    for (int field = 0; field < columns; ++field)
        texts.push_back(PlacedText{ColumnX(layout, field), y, table.KindHeading(field)});
    y += 2 * layout.linePitch;  // the kind row, then an empty line
    int64_t rows = table.RowCount();
    for (int64_t record = 0; record < rows && y < clientHeight; ++record, y += layout.linePitch)
        for (int field = 0; field < columns; ++field)
            texts.push_back(PlacedText{ColumnX(layout, field), y, table.CellText(record, field)});
    return texts;
}
