// Display texts of cells and kind letters.
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "table/dbf_cell.h"

char g_cellText[kCellTextSize];

namespace
{
// "%f", or "%e" when the fixed text would not fit; the same spellings for the special values
// on every C runtime.
void FormatDouble(double value)
{
    if (isnan(value))
    {
        snprintf(g_cellText, sizeof g_cellText, "nan");
        return;
    }
    if (isinf(value))
    {
        snprintf(g_cellText, sizeof g_cellText, value < 0 ? "-inf" : "inf");
        return;
    }
    int length = snprintf(g_cellText, sizeof g_cellText, "%f", value);
    if (length >= (int)sizeof g_cellText)
        snprintf(g_cellText, sizeof g_cellText, "%e", value);
}
}  // namespace

// Stored numbers are little-endian, as is every machine this runs on.
const char* DbfCell::Text() const
{
    switch (kind)
    {
        case 'B':
        {
            double number;
            memcpy(&number, value, sizeof number);
            FormatDouble(number);
            return g_cellText;
        }
        case 'C':
        case 'D':
        case 'F':
        case 'N':
            return (const char*)value;
        case 'I':
        {
            int32_t number;
            memcpy(&number, value, sizeof number);
            snprintf(g_cellText, sizeof g_cellText, "%i", (int)number);
            return g_cellText;
        }
        case 'L':
            snprintf(g_cellText, sizeof g_cellText, "%.*s", kCellTextSize - 1, (const char*)value);
            return g_cellText;
        case 'M':
            return "Memo";
        default:
            return "NULL";
    }
}

const char* KindName(char kind)
{
    switch (kind)
    {
        case 'B':
            return "Doble";
        case 'C':
            return "Caracter";
        case 'D':
            return "Fecha";
        case 'F':
            return "Flotante";
        case 'I':
            return "Entero";
        case 'L':
            return "Logico";
        case 'M':
            return "Memo";
        case 'N':
            return "Numerico";
        default:
            return "Desconocido";
    }
}
