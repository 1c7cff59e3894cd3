#include "table/live_table.h"

#include <stdio.h>
#include <string.h>

namespace
{
// A look sees a table's size and last write time. Windows may date a write made through another
// program's mapped view only once the view is flushed or closed, so every so many looks that
// saw nothing new read the table anyway and compare what it shows.
const int kLooksBetweenReadings = 5;

const uint64_t kDigestBasis = 14695981039346656037ull;  // 64-bit FNV-1a
const uint64_t kDigestPrime = 1099511628211ull;

uint64_t DigestBytes(uint64_t digest, const unsigned char* bytes, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        digest = (digest ^ bytes[i]) * kDigestPrime;
    return digest;
}

uint64_t FileTimeValue(const FILETIME& time)
{
    return ((uint64_t)time.dwHighDateTime << 32) | time.dwLowDateTime;
}
}  // namespace

LiveTable::LiveTable() : m_table(nullptr), m_fileName(), m_stamp(), m_shown(0), m_problem(), m_quietLooks(0)
{
}

void LiveTable::Follow(DbfTable* table, const char* fileName)
{
    m_table = table;
    snprintf(m_fileName, sizeof m_fileName, "%s", fileName);
    m_stamp = StampOf(m_fileName);
    m_shown = Digest();
    m_problem.text[0] = 0;
    m_quietLooks = 0;
}

int LiveTable::PrepareForPaint(int* opened)
{
    *opened = 0;
    if (m_table->IsOpen() && m_table->LayoutInView())
        return 1;
    Release();
    int read = Read();
    *opened = read;
    return read;
}

int LiveTable::Look()
{
    Release();
    FileStamp stamp = StampOf(m_fileName);
    int changed = !SameStamp(stamp, m_stamp);
    m_stamp = stamp;
    if (changed)
    {
        m_quietLooks = 0;
        return 1;  // the paint reads it afresh
    }
    // A table that could not be read is tried at every look, so that it shows again as soon
    // as its owner lets it be read.
    bool unreadable = m_problem.text[0] != 0;
    if (!unreadable && ++m_quietLooks < kLooksBetweenReadings)
        return 0;
    m_quietLooks = 0;
    OpenProblem before = m_problem;
    uint64_t shown = m_shown;
    int read = Read();
    Release();
    if (read)
        return unreadable || m_shown != shown;
    return strcmp(before.text, m_problem.text) != 0;
}

void LiveTable::Release()
{
    if (m_table != nullptr && m_table->IsOpen())
        m_table->Close();
}

int LiveTable::IsHeld() const
{
    return m_table != nullptr && m_table->IsOpen();
}

int LiveTable::Read()
{
    if (!m_table->Open(m_fileName, &m_problem))
        return 0;
    m_problem.text[0] = 0;
    m_shown = Digest();
    return 1;
}

uint64_t LiveTable::Digest() const
{
    if (!m_table->IsOpen())
        return 0;
    DbfHeader header = m_table->HeaderNow();
    uint64_t digest = DigestBytes(kDigestBasis, header.bytes, sizeof header.bytes);
    for (int i = 0; i < m_table->FieldCount(); ++i)
        digest = DigestBytes(digest, m_table->Descriptor(i)->bytes, kDescriptorSize);
    const char* name = m_table->StoredDatabaseName();
    return DigestBytes(digest, (const unsigned char*)name, strlen(name));
}

// Asked by name, which opens nothing that an owner's exclusive use of the table would meet.
LiveTable::FileStamp LiveTable::StampOf(const char* fileName)
{
    FileStamp stamp = FileStamp();
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(fileName, GetFileExInfoStandard, &data))
    {
        stamp.error = GetLastError();
        return stamp;
    }
    stamp.size = ((uint64_t)data.nFileSizeHigh << 32) | data.nFileSizeLow;
    stamp.lastWrite = FileTimeValue(data.ftLastWriteTime);
    return stamp;
}

int LiveTable::SameStamp(const FileStamp& a, const FileStamp& b)
{
    return a.error == b.error && a.size == b.size && a.lastWrite == b.lastWrite;
}
