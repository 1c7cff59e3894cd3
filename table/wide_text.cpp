#include "table/wide_text.h"

#include <string.h>

#include "table/code_page.h"
#include "table/dbf_table.h"

namespace
{
// The code page that MultiByteToWideChar reads a table's bytes in.
UINT SourceCodePage(UINT codePage)
{
    return codePage != 0 ? codePage : GetACP();
}

// The number of units of `wide` that fit `room` without cutting a surrogate pair.
int UnitsThatFit(const WCHAR* wide, int units, int room)
{
    if (units <= room)
        return units;
    if (room > 0 && IsHighSurrogate(wide[room - 1]))
        return room - 1;
    return room;
}

const unsigned char kFirstNonAsciiByte = 0x80;

// Every code page a table's texts are read in has ASCII's letters (TableCodePage), so a text of
// ASCII bytes alone, most cells, is widened unit for unit.
int WidenAscii(const char* bytes, size_t count, WCHAR* wide, int size)
{
    int units = count < (size_t)size ? (int)count : size - 1;
    for (int i = 0; i < units; ++i)
        wide[i] = (WCHAR)(unsigned char)bytes[i];
    wide[units] = 0;
    return units;
}

bool IsAscii(const char* bytes, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if ((unsigned char)bytes[i] >= kFirstNonAsciiByte)
            return false;
    return true;
}
}  // namespace

int WideFromCodePage(UINT codePage, const char* bytes, size_t count, WCHAR* wide, int size)
{
    if (count > (size_t)kMaxStoredText * kMaxTextGrowth)
        count = (size_t)kMaxStoredText * kMaxTextGrowth;
    if (IsAscii(bytes, count))
        return WidenAscii(bytes, count, wide, size);
    codePage = SourceCodePage(codePage);
    count = WholeCharacters(codePage, bytes, count);
    WCHAR converted[2 * kMaxStoredText * kMaxTextGrowth];
    int units = count == 0 ? 0
                           : MultiByteToWideChar(codePage, 0, bytes, (int)count, converted,
                                                 (int)(sizeof converted / sizeof converted[0]));
    units = UnitsThatFit(converted, units, size - 1);
    memcpy(wide, converted, (size_t)units * sizeof(WCHAR));
    wide[units] = 0;
    return units;
}

int WideCellText(const DbfTable& table, const DbfReading& reading, int record, int field, WCHAR* wide,
                 int size)
{
    DbfCell cell = table.StoredCellIn(reading, record, field);
    const char* text = cell.Text();
    return WideFromCodePage(table.CodePage(), text, strlen(text), wide, size);
}

int WideFieldName(const DbfTable& table, int field, WCHAR* wide, int size)
{
    // The name area ends at its 11th byte even when no NUL comes before it.
    const char* stored = (const char*)table.Descriptor(field)->bytes;
    return WideFromCodePage(table.CodePage(), stored, strnlen(stored, kDescriptorNameSize), wide, size);
}

int WideDatabaseName(const DbfTable& table, WCHAR* wide, int size)
{
    const char* stored = table.StoredDatabaseName();
    return WideFromCodePage(table.CodePage(), stored, strlen(stored), wide, size);
}
