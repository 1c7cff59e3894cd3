#include "tests/support/exercise.h"

#include "table/dbf_table.h"
#include "tests/support/canvas.h"

void ExerciseTable(const char* path)
{
    DbfTable table;
    if (!table.Open(path))
        return;
    TestCanvas canvas;
    int y = 15;
    table.PaintSummary(canvas.Dc(), y);
    table.PaintFieldHeadings(canvas.Dc(), y);
    table.PaintRecords(canvas.Dc(), y);
    canvas.Texts();
    table.Close();
}
