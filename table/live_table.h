// The table as it stands under its name now, read only while it is needed. Another program
// owns the file: between readings nothing of it is held here, so that its owner may open it
// exclusively, pack it, empty it, replace it or delete it. A look once a second asks for the
// file's size and last write time by its name, which needs no open of it; a paint opens the
// table by its name, reads it afresh whenever its layout changed, and holds it only until its
// short while ends (Release).
#pragma once

#include <stdint.h>

#include "platform/win32.h"
#include "table/dbf_table.h"

const int kTableNameSize = 260;

class LiveTable
{
public:
    LiveTable();

    // Follows `table`, which Open has just opened from `fileName` and which stays open as the
    // first reading, until Release. The table is the caller's; it must outlive the following.
    void Follow(DbfTable* table, const char* fileName);

    // Before the table is drawn or its texts read: 1 when it is open and may be, read now by its
    // name unless a reading holds it and its layout is unchanged; 0 when it cannot be read now,
    // with Problem() saying why. `opened` is set to 1 when this call began a reading, which the
    // caller ends with Release after its short while.
    int PrepareForPaint(int* opened);

    // A look at the file by its name, nothing opened unless the last reading failed or a
    // reading is due for what a look cannot see: 1 when what the window shows must change.
    // Ends any reading held.
    int Look();

    // Ends the reading held, if any: the view, the mapping and the handle are released.
    void Release();

    int IsHeld() const;
    // 1 once Follow was called.
    int IsFollowing() const { return m_table != nullptr; }
    // Why the table cannot be read now: the line the window shows in its place; "" when it can.
    const char* Problem() const { return m_problem.text; }

private:
    LiveTable(const LiveTable&);
    LiveTable& operator=(const LiveTable&);

    // What a look by name sees: the error that refused it, or the file's size and write time.
    struct FileStamp
    {
        DWORD error;
        uint64_t size;
        uint64_t lastWrite;  // 100 ns units, as the system keeps it
    };
    static FileStamp StampOf(const char* fileName);
    static int SameStamp(const FileStamp& a, const FileStamp& b);
    // A digest of what a reading shows beyond the records: the header as the view holds it,
    // the layout and the database name.
    uint64_t Digest() const;
    int Read();

    DbfTable* m_table;
    char m_fileName[kTableNameSize];
    FileStamp m_stamp;
    uint64_t m_shown;  // the digest of the last reading
    OpenProblem m_problem;
    int m_quietLooks;  // looks since the last reading that saw no change
};
