// What the window shows, read once in UTF-16 with where each text is drawn: the contents of the
// accessible tree between two paints. It is read through the paint's own layout (view/layout.h)
// and the table's reading of one paint (DbfTable::BeginPass), with a context of the window, so
// that each text is where the paint puts it at the window's DPI; it keeps copies of the texts,
// never a pointer into the table.
#pragma once

#include <stdint.h>
#include <windows.h>

#include "view/layout.h"

class DbfTable;

// What the client area shows.
enum AccessibleShows
{
    kShowsNothing,  // no table yet, or the client area is empty
    kShowsTable,    // the summary, the headings and the records that reach the client area
    kShowsProblem,  // the one line shown in place of a table that cannot be read
};

// The most rows and columns the tree holds, so that a cell's child id fits 31 bits (ChildIdOf,
// accessible_tree.h); a window shows far fewer.
const int kMaxAccessibleRows = 0xFFFF;
const int kMaxAccessibleColumns = 0xFFF;

class AccessibleView
{
public:
    AccessibleView();
    ~AccessibleView();

    // Reads what a paint of `window` shows of `table` (open), as its reading saw the file, or
    // the line `problem` when `table` is null (nothing when both are): 1 on success; 0 when
    // memory ran out, and then it shows nothing. Lines and rows are those whose text band
    // reaches the client area, columns those that start inside it; all begin at the first, as
    // the client area's top is above every line. `fileName` names a table that has no database
    // name. Texts hold no control character, and a cell's none of the blanks that pad it. The
    // texts are measured in `dc`, a context of the window (a paint's), or one fetched when null.
    int Read(HWND window, HDC dc, const DbfTable* table, const char* problem, const char* fileName);
    void Clear();
    // 1 when both show the same texts at the same places.
    int SameAs(const AccessibleView& other) const;

    AccessibleShows Shows() const { return m_shows; }
    // The summary lines drawn (the one line of a problem), their texts and boxes.
    int LineCount() const { return m_lineCount; }
    const WCHAR* LineText(int line) const { return Text(line); }
    RECT LineBox(int line) const { return m_lineBoxes[line]; }
    // The field headings are drawn (their first row at least).
    int HasHeadings() const { return m_hasHeadings; }
    int ColumnCount() const { return m_columns; }
    int RowCount() const { return m_rows; }
    // The database name, or the file's name for a table that has none.
    const WCHAR* DatabaseName() const { return Text(kDatabaseNameText); }
    const WCHAR* FieldName(int column) const { return Text(kFirstFieldText + column); }
    const WCHAR* KindName(int column) const { return Text(kFirstFieldText + m_columns + column); }
    const WCHAR* CellText(int row, int column) const
    {
        return Text(kFirstFieldText + 2 * m_columns + row * m_columns + column);
    }
    // Records that get a row (the last record number a reader can be told), and the fields.
    int64_t RecordRows() const { return m_recordRows; }
    int FieldCount() const { return m_fieldCount; }

    // Boxes in client coordinates, each cut to the client area: a cell's and a heading's from
    // the x where its text starts to the next column's, as high as a line of text (a heading
    // holds the name and kind lines); a row, the header row and the table hold theirs.
    RECT ClientBox() const { return m_client; }
    RECT CellBox(int row, int column) const;
    RECT ColumnHeaderBox(int column) const;
    RECT HeaderRowBox() const;
    RECT RowBox(int row) const;
    RECT TableBox() const;

private:
    AccessibleView(const AccessibleView&);
    AccessibleView& operator=(const AccessibleView&);

    static const int kDatabaseNameText = kSummaryLineCount;
    static const int kFirstFieldText = kDatabaseNameText + 1;

    const WCHAR* Text(int index) const { return m_texts + m_offsets[index]; }
    int ReadTable(HWND window, HDC dc, const DbfTable& table, const char* fileName);
    int AddTableName(const DbfTable& table, const char* fileName);
    int ReadProblem(HWND window, HDC dc, const char* problem);
    int Reserve(int textCount);
    // Adds `length` units of `text`, made readable in place (see Read), trimmed when `trim`.
    int AddText(WCHAR* text, int length, bool trim = false);
    int AddAnsiText(const char* text);
    RECT LineBand(int64_t line, int64_t x, int64_t right) const;

    AccessibleShows m_shows;
    ViewMetrics m_metrics;
    int m_textHeight;
    RECT m_client;
    int m_lineCount;
    RECT m_lineBoxes[kSummaryLineCount];
    int m_hasHeadings;
    int m_headingRows;
    int m_columns;
    int m_rows;
    int64_t m_recordRows;
    int m_fieldCount;
    // Every text, NUL-terminated, one after another; text i begins at m_offsets[i].
    WCHAR* m_texts;
    size_t m_textsUsed;
    size_t m_textsSize;
    size_t* m_offsets;
    int m_offsetCount;
    int m_offsetsSize;
};
