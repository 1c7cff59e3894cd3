// One decoded field of one record, and the texts the view shows for cells and kinds.
#pragma once

const int kCellValueSize = 256;
const int kCellTextSize = 52;

// Kind given to a cell whose request was refused (table not open, index out of range,
// or bytes that lie outside the file).
const char kRefusedKind = 'X';

class DbfCell
{
public:
    // The display text. For "C", "D", "F" and "N" it points into this cell's value area and
    // lives as long as the cell; for "B", "I" and "L" it points to g_cellText and is valid
    // until the next such cell's text is made; otherwise it is a constant text.
    const char* Text() const;

    unsigned char value[kCellValueSize];
    char kind;
};

// Shared text of the last "B", "I" or "L" cell whose Text() was taken.
extern char g_cellText[kCellTextSize];

// Constant Spanish name of a kind letter, "Desconocido" for letters without a decoder.
const char* KindName(char kind);
