// The table as it stands under its name now, read only while it is needed. Another program
// owns the file: outside a reading nothing of it is held here, so that its owner may open it
// exclusively, pack it, empty it, replace it or delete it. A reading lasts as long as the one
// message of the window that needs it (a paint, a look, a reader's request) and is released
// before that message's handling returns (Release). A look once a second asks for the file's
// size and last write time by its name, which needs no open of it.
#pragma once

#include <stdint.h>

#include "platform/win32.h"
#include "table/dbf_table.h"
#include "table/file_stamp.h"

const int kTableNameSize = 260;

// A look sees a table's size and last write time. Windows may date a write made through another
// program's mapped view only once the view is flushed or closed, so every so many looks that
// saw nothing new read the table anyway and compare its header, layout and database name.
const int kLooksBetweenReadings = 5;
// A table that another program holds so that it cannot be read (its exclusive use, a lock) is
// tried again at each look, while the window keeps what it shows, for this many looks; then
// the window says why.
const int kLooksWhileHeld = 3;

class LiveTable
{
public:
    LiveTable();

    // Follows `table`, which Open has just opened from `fileName`, as the reading the window
    // shows first. The table is the caller's; it must outlive the following.
    void Follow(DbfTable* table, const char* fileName);

    // Before the table is drawn or its texts read: 1 when it is open and may be, read now by its
    // name unless a reading of this message holds it and its layout is unchanged; 0 when it
    // cannot be read now, with Problem() saying why. The reading lasts until Release.
    int PrepareForPaint();

    // A look at the file by its name, read only when the look saw a change, the last reading
    // failed, or a reading is due for what a look cannot see: 1 when the window must be
    // repainted. Holds nothing after it.
    int Look();

    // Ends the reading held, if any: the view, the mapping and the handle are released.
    void Release();
    // Releases the reading and follows the table no more; the table stays the caller's.
    void Stop();

    int IsHeld() const;
    // 1 once Follow was called.
    int IsFollowing() const { return m_table != nullptr; }
    // Why the table cannot be read now: the line the window shows in its place; "" when it can.
    const char* Problem() const { return m_problem.text; }
    // The name the table is followed by.
    const char* FileName() const { return m_fileName; }
    // The file as the reading held saw it.
    DbfReading Reading() const { return m_table->Reading(); }

private:
    LiveTable(const LiveTable&);
    LiveTable& operator=(const LiveTable&);

    // A digest of what a reading shows beyond the records: the header as the view holds it,
    // the layout and the database name.
    uint64_t Digest() const;
    int Read();
    int HeldByAnother() const;

    DbfTable* m_table;
    char m_fileName[kTableNameSize];
    FileStamp m_stamp;
    uint64_t m_shown;  // the digest of the last reading
    OpenProblem m_problem;
    int m_quietLooks;     // looks since the last reading that saw no change
    int m_heldLooks;      // looks in a row that found the table held by another program
    bool m_paintedTable;  // the last paint drew the table, not the line of a problem
};
