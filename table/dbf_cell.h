// One decoded field of one record, and the texts the view shows for cells and kinds.
#pragma once

// A value's text holds at most this many of the file's bytes (a longer "C" field is cut)...
const int kMaxStoredText = 255;
// ...and the ANSI code page may need up to this many bytes for each of them: a single-byte
// code page's letter takes three in UTF-8, the most any pair of code pages gives.
const int kMaxTextGrowth = 3;
// Room for the longest converted text and its NUL: a cell is 767 bytes, copied out of GetCell by
// value, which no caller keeps for long.
const int kCellValueSize = kMaxStoredText * kMaxTextGrowth + 1;
const int kCellTextSize = 52;

// Kind given to a cell whose request was refused (table not open, index out of range, bytes
// that lie outside the file or that would not fit the cell).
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
