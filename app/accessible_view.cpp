/*
 * Takes a snapshot of what the window draws, as texts and boxes that outlive the paint. Read
 * empties the view, then fills it from a table or from a problem line, measuring with a device
 * context of the window. The texts go one after another into a single buffer, and an array of
 * offsets finds them by index, so the order in which they are added is the order the accessors in
 * the header count on. Boxes of cells, rows and headings are not stored but worked out on request
 * from the saved metrics and client area. SameAs compares two snapshots.
 */
#include "app/accessible_view.h"

#include <string.h>

#include <new>

#include "table/dbf_table.h"
#include "table/wide_text.h"
#include "view/summary_text.h"

namespace
{
const size_t kFirstTextsSize = 4096;  // units; doubled as needed

// Positions are computed in 64 bits and narrowed only here, once known to lie between two LONG
// limits.
LONG Clamped(int64_t value, LONG low, LONG high)
{
    return value < low ? low : (value > high ? high : (LONG)value);
}

// `box` cut to `client`; an empty box at the client's corner when they do not meet.
RECT CutTo(int64_t left, int64_t top, int64_t right, int64_t bottom, const RECT& client)
{
    RECT box;
    box.left = Clamped(left, client.left, client.right);
    box.top = Clamped(top, client.top, client.bottom);
    // The right and bottom edges are held from the box's own left and top, so a box never turns
    // inside out. In a client 800 wide, 700 to 950 becomes 700 to 800, and 900 to 1000 becomes the
    // empty 800 to 800.
    box.right = Clamped(right, box.left, client.right);
    box.bottom = Clamped(bottom, box.top, client.bottom);
    return box;
}

const WCHAR kBlank = L' ';
const WCHAR kFirstPrintable = L' ';
const WCHAR kDelete = 0x7F;

// A name holds what a person reads: no control character (a dBase III table's name area is its
// first record's bytes), each one a blank; and for a cell none of the blanks that pad its field.
int Readable(WCHAR* text, int length, bool trim)
{
    // An embedded NUL is blanked as well, so a stored text holds no NUL but its terminator; SameAs
    // relies on that.
    for (int i = 0; i < length; ++i)
        if (text[i] < kFirstPrintable || text[i] == kDelete)
            text[i] = kBlank;
    if (!trim)
        return length;
    // "  AB " (length 5) gives start 2 and length 4, and 2 units are kept. A text of blanks alone
    // gives 0. Blanks between words stay. The terminator may land at text[length], so the buffer
    // needs one unit past the text.
    int start = 0;
    while (start < length && text[start] == kBlank)
        ++start;
    while (length > start && text[length - 1] == kBlank)
        --length;
    memmove(text, text + start, (size_t)(length - start) * sizeof(WCHAR));
    text[length - start] = 0;
    return length - start;
}

// The number of lines of `count` from `line` whose text band reaches the client area.
int LinesShown(const ViewMetrics& metrics, int64_t line, int64_t count, int textHeight, const RECT& client,
               int most)
{
    int64_t first = 0;
    int64_t end = 0;
    LinesReaching(metrics, LineY(metrics, line), count, textHeight, client.top, client.bottom, &first, &end);
    // The lines shown start at the first, so `end` is also their number. It is compared in 64 bits
    // before the cast, which keeps a huge record count from overflowing an int.
    return end < most ? (int)end : most;
}
// The name of the file without its folder.
const char* BaseName(const char* fileName)
{
    // Returns a pointer into `fileName` itself: "data\a.dbf" gives "a.dbf", and a name without a
    // separator comes back whole.
    const char* base = fileName;
    for (const char* c = fileName; *c != 0; ++c)
        if (*c == '\\' || *c == '/')
            base = c + 1;
    return base;
}

}  // namespace

AccessibleView::AccessibleView()
    : m_shows(kShowsNothing),
      m_metrics(),
      m_textHeight(0),
      m_client(),
      m_lineCount(0),
      m_lineBoxes(),
      m_hasHeadings(0),
      m_headingRows(0),
      m_columns(0),
      m_rows(0),
      m_recordRows(0),
      m_fieldCount(0),
      m_texts(nullptr),
      m_textsUsed(0),
      m_textsSize(0),
      m_offsets(nullptr),
      m_offsetCount(0),
      m_offsetsSize(0)
{
}

AccessibleView::~AccessibleView()
{
    Clear();
    delete[] m_texts;
    delete[] m_offsets;
}

void AccessibleView::Clear()
{
    m_shows = kShowsNothing;
    m_metrics = ViewMetrics();
    m_textHeight = 0;
    m_client = RECT();
    m_lineCount = 0;
    memset(m_lineBoxes, 0, sizeof m_lineBoxes);
    m_hasHeadings = 0;
    m_headingRows = 0;
    m_columns = 0;
    m_rows = 0;
    m_recordRows = 0;
    m_fieldCount = 0;
    // Only the used counts go back to zero. Both buffers and their sizes stay, so the next Read
    // can fill them again without allocating.
    m_textsUsed = 0;
    m_offsetCount = 0;
}

int AccessibleView::Read(HWND window, HDC paintDc, const DbfTable* table, const char* problem,
                         const char* fileName)
{
    Clear();
    HDC dc = paintDc ? paintDc : GetDC(window);
    // Having no context counts as a success that shows nothing; 0 is kept for memory running out.
    if (!dc)
        return 1;
    int read = 1;
    if (table)
        read = ReadTable(window, dc, *table, fileName);
    else if (problem)
        read = ReadProblem(window, dc, problem);
    if (!paintDc)
        ReleaseDC(window, dc);
    // A failure can come after the counts are set but before all the texts are added. Clearing
    // keeps the accessors from reaching offsets that were never written.
    if (!read)
        Clear();
    return read;
}

// The paint's pass with the client area as its clip box: what a paint of the whole window
// draws, whatever part of it other windows cover now.
int AccessibleView::ReadTable(HWND window, HDC dc, const DbfTable& table, const char* fileName)
{
    PaintPass pass = table.BeginPass(dc, table.Reading());
    m_metrics = pass.metrics;
    m_textHeight = pass.textHeight;
    if (!GetClientRect(window, &m_client) || !pass.clipped)
        return 1;
    pass.clip = m_client;
    m_shows = kShowsTable;
    m_recordRows = table.RecordRows(pass.reading);
    m_fieldCount = table.FieldCount();
    m_lineCount =
        LinesShown(m_metrics, kSummaryLine, kSummaryLineCount, m_textHeight, m_client, kSummaryLineCount);
    m_headingRows = m_fieldCount > 0 ? LinesShown(m_metrics, kHeadingLine, kHeadingRowCount, m_textHeight,
                                                  m_client, kHeadingRowCount)
                                     : 0;
    m_hasHeadings = m_headingRows > 0;
    m_columns = ColumnsReaching(m_metrics, m_fieldCount, m_client.right);
    if (m_columns > kMaxAccessibleColumns)
        m_columns = kMaxAccessibleColumns;
    // Without a column there are no rows either, so a row has at least one cell and RowBox can ask
    // for column m_columns - 1.
    m_rows = m_columns > 0 ? LinesShown(m_metrics, kRecordLine, m_recordRows, m_textHeight, m_client,
                                        kMaxAccessibleRows)
                           : 0;
    // Room for every text must exist before the first AddText, which does not check the offsets
    // array. The texts are the summary lines and table name, a name and a kind per column, then
    // the cells: 3 columns and 10 rows add 6 + 30 to kFirstFieldText. At the row and column limits
    // the sum still fits an int.
    if (!Reserve(kFirstFieldText + 2 * m_columns + m_rows * m_columns))
        return 0;
    WCHAR wide[kWideTextSize];
    // All the summary lines are added, even those below the client area, because the indexes of
    // the later texts assume a fixed number of them.
    for (int line = 0; line < kSummaryLineCount; ++line)
    {
        char text[kLineBufferSize];
        SummaryLine(table, pass.reading, line, text, sizeof text);
        SIZE extent = {};
        GetTextExtentPoint32A(dc, text, (int)strlen(text), &extent);
        int64_t x = m_metrics.leftMargin;
        m_lineBoxes[line] = LineBand(kSummaryLine + line, x, x + extent.cx);
        if (!AddText(wide, WideSummaryLine(table, pass.reading, line, wide, kWideTextSize)))
            return 0;
    }
    if (!AddTableName(table, fileName))
        return 0;
    for (int j = 0; j < m_columns; ++j)
        if (!AddText(wide, WideFieldName(table, j, wide, kWideTextSize)))
            return 0;
    for (int j = 0; j < m_columns; ++j)
        if (!AddAnsiText(::KindName(table.FieldKind(j))))
            return 0;
    // Row by row, as CellText computes its index: with 3 columns, cell (2, 1) is text
    // kFirstFieldText + 6 + 7. Only cells are trimmed here.
    for (int r = 0; r < m_rows; ++r)
        for (int j = 0; j < m_columns; ++j)
            if (!AddText(wide, WideCellText(table, pass.reading, r, j, wide, kWideTextSize), true))
                return 0;
    return 1;
}

// The database name when the table has one, else the file's name.
int AccessibleView::AddTableName(const DbfTable& table, const char* fileName)
{
    WCHAR wide[kWideTextSize];
    int length = table.HasDatabaseNameArea() ? WideDatabaseName(table, wide, kWideTextSize) : 0;
    length = Readable(wide, length, true);
    // A name area of blanks trims to nothing and falls back to the file's name too. With no file
    // name an empty text is still added, so the index of the table name stays filled.
    if (length > 0 || fileName == nullptr)
        return AddText(wide, length);
    return AddAnsiText(BaseName(fileName));
}

int AccessibleView::ReadProblem(HWND window, HDC dc, const char* problem)
{
    m_metrics = MetricsOf(dc);
    TEXTMETRICA text;
    if (!GetClientRect(window, &m_client) || !GetTextMetricsA(dc, &text))
        return 1;
    m_textHeight = text.tmHeight;
    m_shows = kShowsProblem;
    // A client area too short for the line still shows a problem, but with a line count of 0 and
    // no text.
    if (LinesShown(m_metrics, kProblemLine, 1, m_textHeight, m_client, 1) == 0)
        return 1;
    if (!Reserve(1) || !AddAnsiText(problem))
        return 0;
    SIZE extent = {};
    GetTextExtentPoint32A(dc, problem, (int)strlen(problem), &extent);
    m_lineCount = 1;
    m_lineBoxes[0] = LineBand(kProblemLine, m_metrics.leftMargin, m_metrics.leftMargin + extent.cx);
    return 1;
}

// The old offsets are not copied, so this may be called only while the view holds no text, as
// after Clear. The new array is obtained before the old one is freed, so a failure leaves the
// view's storage intact.
int AccessibleView::Reserve(int textCount)
{
    if (textCount > m_offsetsSize)
    {
        size_t* offsets = new (std::nothrow) size_t[textCount];
        if (!offsets)
            return 0;
        delete[] m_offsets;
        m_offsets = offsets;
        m_offsetsSize = textCount;
    }
    return 1;
}

int AccessibleView::AddText(WCHAR* text, int length, bool trim)
{
    length = Readable(text, length, trim);
    size_t needed = m_textsUsed + (size_t)length + 1;
    if (needed > m_textsSize)
    {
        // Doubles until the text and its terminator fit: with 4000 units used, a text of 200 needs
        // 4201, and 4096 becomes 8192. The buffer may move, which is why offsets are kept rather
        // than pointers, and why a pointer from an accessor does not outlast a later Read.
        size_t size = m_textsSize > 0 ? m_textsSize : kFirstTextsSize;
        while (size < needed)
            size *= 2;
        WCHAR* texts = new (std::nothrow) WCHAR[size];
        if (!texts)
            return 0;
        if (m_textsUsed > 0)
            memcpy(texts, m_texts, m_textsUsed * sizeof(WCHAR));
        delete[] m_texts;
        m_texts = texts;
        m_textsSize = size;
    }
    m_offsets[m_offsetCount++] = m_textsUsed;
    memcpy(m_texts + m_textsUsed, text, (size_t)length * sizeof(WCHAR));
    m_texts[m_textsUsed + length] = 0;
    m_textsUsed = needed;
    return 1;
}

int AccessibleView::AddAnsiText(const char* text)
{
    WCHAR wide[kWideTextSize];
    return AddText(wide, WideFromCodePage(0, text, strlen(text), wide, kWideTextSize));
}

RECT AccessibleView::LineBand(int64_t line, int64_t x, int64_t right) const
{
    int64_t y = LineY(m_metrics, line);
    return CutTo(x, y, right, y + m_textHeight, m_client);
}

RECT AccessibleView::CellBox(int row, int column) const
{
    return LineBand(kRecordLine + row, ColumnX(m_metrics, column), ColumnX(m_metrics, column + 1));
}

RECT AccessibleView::ColumnHeaderBox(int column) const
{
    RECT box = LineBand(kHeadingLine, ColumnX(m_metrics, column), ColumnX(m_metrics, column + 1));
    // The bottom of the last heading line drawn, so a heading cut short by the window covers only
    // the lines it shows. m_headingRows must be at least 1.
    int64_t bottom = LineY(m_metrics, kHeadingLine + m_headingRows - 1) + m_textHeight;
    box.bottom = Clamped(bottom, box.top, m_client.bottom);
    return box;
}

RECT AccessibleView::HeaderRowBox() const
{
    RECT box = ColumnHeaderBox(0);
    box.right = ColumnHeaderBox(m_columns - 1).right;
    return box;
}

RECT AccessibleView::RowBox(int row) const
{
    RECT box = CellBox(row, 0);
    box.right = CellBox(row, m_columns - 1).right;
    return box;
}

// From the headings (or the first row) to the last row drawn.
RECT AccessibleView::TableBox() const
{
    // With neither headings nor rows there is no table box to ask for: RowBox needs a column.
    RECT box = m_hasHeadings ? HeaderRowBox() : RowBox(0);
    if (m_rows > 0)
        box.bottom = RowBox(m_rows - 1).bottom;
    return box;
}

int AccessibleView::SameAs(const AccessibleView& other) const
{
    // The lengths are compared before the texts, which bounds the last memcmp and spares it when
    // they differ. Offsets need no comparison: the same units with the same terminators begin at
    // the same places. The test for 0 keeps memcmp off a buffer that may still be null.
    return m_shows == other.m_shows && memcmp(&m_metrics, &other.m_metrics, sizeof m_metrics) == 0 &&
           m_textHeight == other.m_textHeight && memcmp(&m_client, &other.m_client, sizeof m_client) == 0 &&
           m_lineCount == other.m_lineCount &&
           memcmp(m_lineBoxes, other.m_lineBoxes, sizeof m_lineBoxes) == 0 &&
           m_headingRows == other.m_headingRows && m_columns == other.m_columns && m_rows == other.m_rows &&
           m_recordRows == other.m_recordRows && m_fieldCount == other.m_fieldCount &&
           m_offsetCount == other.m_offsetCount && m_textsUsed == other.m_textsUsed &&
           (m_textsUsed == 0 || memcmp(m_texts, other.m_texts, m_textsUsed * sizeof(WCHAR)) == 0);
}
