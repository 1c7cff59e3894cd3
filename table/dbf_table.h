// The open table: maps a table file read-only, reads its header and descriptors from the view
// and fetches cells straight from it.
#pragma once

#include <stdint.h>
#include <stdio.h>

#include "platform/win32.h"
#include "table/dbf_cell.h"
#include "table/dbf_format.h"
#include "table/file_stamp.h"
#include "table/system_error.h"

// Room for a field name's or the database name's bytes as ANSI text, and the NUL.
const int kFieldNameTextSize = kDescriptorNameSize * kMaxTextGrowth + 1;
const int kDatabaseNameTextSize = kDatabaseNameMaxLength * kMaxTextGrowth + 1;

// A field name in the ANSI code page, passed by value.
struct NameText
{
    char text[kFieldNameTextSize];
};

// What one reading of the file holds for the cells it gives and the rows it lays out: the
// bytes from the start of the file that can be read (the mapped part, cut to the file's size
// when it was measured), the header as the file held it then with the lengths of the layout,
// and that header's record count.
struct DbfReading
{
    uint64_t readable;
    DbfHeader header;
    int32_t recordCount;
};

// What the code page of a table was worked out from: the ".cpg" beside it as a look by name saw
// it, and the header's mark. A reading whose sources are unchanged keeps the code page.
struct CodePageSource
{
    bool known;
    FileStamp cpg;
    unsigned char mark;
};

#pragma pack(push, 1)
struct ViewMetrics;
struct PaintPass;

class DbfTable
{
public:
    DbfTable();
    ~DbfTable();

    // Opens the named table file: 1 on success, 0 on failure. Every failure has been shown to
    // the user in a message box and leaves the object empty. Called on an object that holds no
    // file: an empty one, or one whose file was released (ReleaseFile), whose layout is kept
    // when the file still holds it.
    int Open(const char* fileName);
    // The same for a reading nobody asked for: a failure is told in `problem` (when not null)
    // instead of a box.
    int Open(const char* fileName, OpenProblem* problem);

    // Releases all the table holds and returns it to the empty state. Safe to call again.
    void Close();
    // Releases the view, the mapping and the handle, so that nothing of the file is held, and
    // keeps the layout read, which the next Open takes again when the file still holds it. The
    // table is no longer open. Safe to call again.
    void ReleaseFile();
    // Copies the bytes of records [first, end) that `reading` can read out of the view, then
    // releases the view, the mapping and the handle: the table stays open, its cells of those
    // records read from the copy and every other refused, until ReleaseFile. 1 when done; 0 when
    // the copy is too large or memory ran out, and then the view is kept.
    int KeepRecordsAndRelease(const DbfReading& reading, int64_t first, int64_t end);
    // 1 while the file's handle is held.
    int HoldsFile() const { return m_file != nullptr; }

    // Width of a field inside a record. The 16-bit length + 256 x decimals rule is the long
    // character extension and holds only for "C"; every other kind takes the length byte. A
    // table whose record length fits the plain length bytes and not that rule (spreadsheet
    // programs write a decimal count for "C") takes the length byte for every field.
    // The index must be valid.
    int FieldWidth(int field) const;

    // Field `field` of record `record`, both from 0; kind "X" when refused. Measures the file
    // for this one cell (ReadingNow).
    DbfCell GetCell(int record, int field) const;

    // The file as Open measured it, and as it stands now (one more question to the system).
    DbfReading Reading() const;
    DbfReading ReadingNow() const;
    // Cells, rows and the header as a reading sees them, for a paint or whoever reads the
    // window's texts: no question to the system. A stored cell has its text in the table's own
    // code page (CodePage(); the ANSI one when 0), for a reader that converts it straight to
    // Unicode.
    DbfCell CellIn(const DbfReading& reading, int record, int field) const;
    DbfCell StoredCellIn(const DbfReading& reading, int record, int field) const;
    // Records that start inside the part of the file that the reading can read, at most its
    // header's count: the rows a paint lays out. While the table is still opening, the
    // header's count.
    int64_t RecordRows(const DbfReading& reading) const;

    // What Open read, for the view and for tests. Texts are in the ANSI code page, converted
    // from the table's own, of whole characters only.
    int FieldCount() const { return m_fieldCount; }
    int RecordCount() const { return m_recordCount; }
    const char* DatabaseName() const { return m_databaseText; }
    // The database name as stored, in the table's own code page.
    const char* StoredDatabaseName() const { return m_databaseName; }
    // The name of a valid field: its 11-byte area up to the first NUL.
    NameText FieldName(int field) const;
    // The kind letter of a valid field.
    char FieldKind(int field) const { return (char)m_descriptors[field]->bytes[kDescriptorKind]; }
    // 1 when the header holds bytes after the terminator, where the database name is; a dBase
    // III table's records follow the terminator at once, and its name bytes are its first
    // record's.
    int HasDatabaseNameArea() const;
    const DbfHeader& Header() const { return m_header; }
    // The header as the file holds it now (the owner rewrites the count and the date as it
    // writes), with the lengths Open read, which the layout keeps.
    DbfHeader HeaderNow() const { return ReadingNow().header; }
    const DbfFieldDescriptor* Descriptor(int field) const { return m_descriptors[field]; }
    int IsOpen() const { return m_open ? 1 : 0; }
    // Code page the texts of the file are converted from into the ANSI one; 0 when they are
    // shown as they are.
    UINT CodePage() const { return m_codePage; }
    // Offset of the first record from the start of the file; 0 when not open.
    uint64_t FirstRecordOffset() const { return m_open ? m_firstRecordOffset : 0; }

    // RecordRows of the file as it stands now.
    int64_t RecordsInFile() const { return RecordRows(ReadingNow()); }

    // 1 when the start of the view still holds the layout Open read (the header's lengths and
    // code-page mark, the descriptors, the terminator and the database name): 0 for a table
    // written anew, replaced or restructured since, which must be read again rather than drawn
    // with descriptors its records were not written with.
    int LayoutInView() const;

    // The paint sequence's three steps: each draws at the running y and advances it. The forms
    // with a pass draw what it measured once for the whole paint (see BeginPass); the others
    // measure for themselves.
    void PaintSummary(HDC dc, int& y) const;
    void PaintFieldHeadings(HDC dc, int& y) const;
    void PaintRecords(HDC dc, int& y) const;
    void PaintSummary(HDC dc, const PaintPass& pass, int& y) const;
    void PaintFieldHeadings(HDC dc, const PaintPass& pass, int& y) const;
    void PaintRecords(HDC dc, const PaintPass& pass, int& y) const;

    // What a paint into `dc` works out once: its layout and clip box, with the file as
    // `reading` saw it (as it stands now for the form without).
    PaintPass BeginPass(HDC dc) const;
    PaintPass BeginPass(HDC dc, const DbfReading& reading) const;

private:
    DbfTable(const DbfTable&);
    DbfTable& operator=(const DbfTable&);

    int OpenOnce(const char* fileName);
    int ReadLayout();
    int ReadHeader();
    int CountFields(int* count) const;
    int ReadDescriptors(int count);
    int ReadDatabaseName(uint64_t fileOffset);
    int UsesPlainWidths() const;
    int MeasureFields();
    void ForgetLayout();
    void CloseFile();
    static FileStamp CodePageFileStamp(const char* fileName);
    UINT CodePageFor(const char* fileName, FileStamp cpg);
    void PaintHeadingRow(HDC dc, const PaintPass& pass, int row, int columns, int y) const;
    int MapFile(const char* fileName);
    int MapView(uint64_t fileSize);
    int FailOpen(const char* text);
    int FailSystem(const char* caption);
    int FailUnlessDiskFile(const char* caption);
    DbfReading ReadingWithin(uint64_t readable) const;
    // The one gate to the mapped file: copies `count` bytes at `fileOffset` into `copy` of
    // `copySize` bytes; 1 when they fit it, all lie in the first `readable` bytes of the file,
    // inside the view (or the records kept of it), and could be read, 0 otherwise.
    int ViewBytes(uint64_t fileOffset, uint64_t count, uint64_t readable, unsigned char* copy,
                  size_t copySize) const;
    // Bytes from the start of the file that can be read now: the mapped part, cut to the file's
    // present size when another program has shortened it; and the same as Open measured it.
    uint64_t ReadableSize() const;
    uint64_t ReadableAtOpen() const { return m_fileSize < m_viewSize ? m_fileSize : m_viewSize; }
    uint64_t RecordOffset(int record) const;
    // The header as the first `readable` bytes of the view hold it now, with the header and
    // record lengths Open read, which the layout keeps; the header Open read when the view no
    // longer holds it. The owner rewrites the count and the date of last change as it writes.
    DbfHeader HeaderIn(uint64_t readable) const;

    int16_t m_fieldCount;
    int32_t m_recordCount;
    char m_databaseName[kDatabaseNameAreaSize];  // as stored
    char m_databaseText[kDatabaseNameTextSize];  // in the ANSI code page
    DbfHeader m_header;
    DbfFieldDescriptor** m_descriptors;
    // Where each field starts in a record, worked out with the layout; one more for the end.
    uint64_t* m_fieldOffsets;
    HANDLE m_file;
    HANDLE m_mapping;
    const unsigned char* m_view;
    // Records copied out of the view before it was released (KeepRecordsAndRelease): the bytes
    // from m_keptOffset in the file, m_keptSize of them.
    unsigned char* m_kept;
    uint64_t m_keptOffset;
    uint64_t m_keptSize;
    uint64_t m_viewSize;  // bytes mapped: the whole file, or the longest start of it that fits
    uint64_t m_fileSize;  // as Open measured it
    uint64_t m_firstRecordOffset;
    bool m_plainWidths;  // every field takes its length byte as its width
    UINT m_codePage;
    CodePageSource m_codePageSource;
    bool m_open;
    OpenProblem* m_problem;  // where Open tells its failures; null for boxes, and outside Open
};
#pragma pack(pop)

// Calendar year of a header year byte (0-255): 2000 + b below 50, 1900 + b from 50 on.
int YearOf(int yearByte);
