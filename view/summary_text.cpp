#include "view/summary_text.h"

#include <stdio.h>
#include <string.h>

#include "table/dbf_table.h"
#include "table/wide_text.h"
#include "view/layout.h"

namespace
{
const int kDateLine = 0;
const int kRecordCountLine = 1;
const int kRecordLengthLine = 2;
const char kDatabaseNameLabel[] = "Base De Datos : ";

// The line's own words and figures: all of it but the database name, which the last line ends
// with in the table's letters.
void Wording(const DbfReading& reading, int line, char* text, size_t size)
{
    const unsigned char* header = reading.header.bytes;
    if (line == kDateLine)
        snprintf(text, size, "Ultima Modificacion = %d/%d/%d", header[kHeaderDay], header[kHeaderMonth],
                 YearOf(header[kHeaderYear]));
    else if (line == kRecordCountLine)
        snprintf(text, size, "Numero de Registros = %d", (int)reading.recordCount);
    else if (line == kRecordLengthLine)
        snprintf(text, size, "Tamano de registro = %d bytes", (int)ReadU16(header + kHeaderRecordLength));
    else
        snprintf(text, size, "%s", kDatabaseNameLabel);
}

bool EndsWithName(int line)
{
    return line == kSummaryLineCount - 1;
}
}  // namespace

void SummaryLine(const DbfTable& table, const DbfReading& reading, int line, char* text, size_t size)
{
    Wording(reading, line, text, size);
    if (EndsWithName(line))
        snprintf(text, size, "%s%s", kDatabaseNameLabel, table.DatabaseName());
}

int WideSummaryLine(const DbfTable& table, const DbfReading& reading, int line, WCHAR* wide, int size)
{
    char text[kLineBufferSize];
    Wording(reading, line, text, sizeof text);
    int units = WideFromCodePage(0, text, strlen(text), wide, size);
    if (EndsWithName(line))
        units += WideDatabaseName(table, wide + units, size - units);
    return units;
}
