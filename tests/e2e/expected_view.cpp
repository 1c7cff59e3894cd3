#include "tests/e2e/expected_view.h"

namespace
{
// Layout of the paint, in pixels of the client area.
const int kLeftMargin = 15;
const int kColumnPitch = 100;
const int kLinePitch = 15;
const int kFirstLineY = 15;
const int kSummaryLines = 4;

int ColumnX(int column)
{
    return kLeftMargin + kColumnPitch * column;
}

// Columns whose x is inside the width: texts start at their x and run to the right.
int VisibleColumns(const TableReading& table, int clientWidth)
{
    int columns = 0;
    while (columns < table.FieldCount() && ColumnX(columns) < clientWidth)
        ++columns;
    return columns;
}
}  // namespace

std::vector<PlacedText> ExpectedTexts(const TableReading& table, int clientWidth, int clientHeight)
{
    std::vector<PlacedText> texts;
    int y = kFirstLineY;
    for (int line = 0; line < kSummaryLines; ++line, y += kLinePitch)
        texts.push_back(PlacedText{kLeftMargin, y, table.SummaryLine(line)});
    y += kLinePitch;  // an empty line
    int columns = VisibleColumns(table, clientWidth);
    for (int field = 0; field < columns; ++field)
        texts.push_back(PlacedText{ColumnX(field), y, table.FieldName(field)});
    y += kLinePitch;
    for (int field = 0; field < columns; ++field)
        texts.push_back(PlacedText{ColumnX(field), y, table.KindHeading(field)});
    y += 2 * kLinePitch;  // the kind row, then an empty line
    int64_t rows = table.RowCount();
    for (int64_t record = 0; record < rows && y < clientHeight; ++record, y += kLinePitch)
        for (int field = 0; field < columns; ++field)
            texts.push_back(PlacedText{ColumnX(field), y, table.CellText(record, field)});
    return texts;
}
