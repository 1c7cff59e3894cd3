// What a table file holds, read from its bytes alone the way the viewer must read it: the
// driver's own account of the texts the window shows, independent of the program's code.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <windows.h>

#include <string>
#include <vector>

typedef std::vector<unsigned char> Bytes;

class TableReading
{
public:
    // Reads `file`, which must outlive the object, with the .cpg file beside it when
    // `codePageFile` is not null.
    explicit TableReading(const Bytes& file, const Bytes* codePageFile = nullptr);

    // The records as `now` holds them, which must outlive the object: what a file changed
    // since it was opened shows. The summary and the headings stay as read at open.
    void ReadRecordsFrom(const Bytes& now) { m_records = &now; }

    // Null when the viewer can open the table; otherwise the message it must show, under the
    // caption "Error".
    const char* Failure() const { return m_failure; }

    // The code page the texts of the file are converted from, 0 when they are shown as stored.
    UINT CodePage() const { return m_codePage; }

    // Lines 0 to 3 of the summary.
    std::string SummaryLine(int line) const;
    int FieldCount() const { return (int)m_fields.size(); }
    std::string FieldName(int field) const;
    std::string KindHeading(int field) const;
    // Records that get a row: those the header counts that begin inside the records' file.
    int64_t RowCount() const;
    std::string CellText(int64_t record, int field) const;

private:
    struct Field
    {
        const unsigned char* descriptor;
        char kind;
        int64_t width;
        int64_t offset;  // inside the record, from its first byte
    };

    int CountFields(int* count) const;
    int UsesPlainWidths(int count) const;
    void ReadFields(int count);
    std::string Shown(const std::string& stored) const;
    int64_t StoredSize(const Field& field) const;
    int Unsigned16(size_t fileOffset) const;
    int32_t Signed32(size_t fileOffset) const;
    // The `count` bytes of the records' file at `fileOffset`, or null when they are not all
    // inside it.
    const unsigned char* At(int64_t fileOffset, int64_t count) const;

    const Bytes& m_file;
    const Bytes* m_records;
    const char* m_failure;
    UINT m_codePage;
    std::vector<Field> m_fields;
    std::string m_databaseName;
};
