#include "table/live_table.h"

#include <stdio.h>
#include <string.h>

namespace
{
const uint64_t kDigestBasis = 14695981039346656037ull;  // 64-bit FNV-1a
const uint64_t kDigestPrime = 1099511628211ull;

uint64_t DigestBytes(uint64_t digest, const unsigned char* bytes, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        digest = (digest ^ bytes[i]) * kDigestPrime;
    return digest;
}
}  // namespace

LiveTable::LiveTable()
    : m_table(nullptr),
      m_fileName(),
      m_stamp(),
      m_shown(0),
      m_problem(),
      m_quietLooks(0),
      m_heldLooks(0),
      m_paintedTable(true)
{
}

void LiveTable::Follow(DbfTable* table, const char* fileName)
{
    m_table = table;
    snprintf(m_fileName, sizeof m_fileName, "%s", fileName);
    m_stamp = StampOf(m_fileName);
    m_shown = Digest();
    m_problem = OpenProblem();
    m_quietLooks = 0;
    m_heldLooks = 0;
    m_paintedTable = true;
}

int LiveTable::PrepareForPaint()
{
    int readable = m_table->IsOpen() && m_table->LayoutInView() ? 1 : Read();
    m_paintedTable = readable != 0;
    if (readable)
        m_heldLooks = 0;
    return readable;
}

// What the window shows changes only with what a reading finds, so that an idle window never
// flickers; a table held for a moment by its owner keeps its picture.
int LiveTable::Look()
{
    Release();
    FileStamp stamp = StampOf(m_fileName);
    int changed = !SameStamp(stamp, m_stamp);
    m_stamp = stamp;
    bool unreadable = m_problem.text[0] != 0;
    if (!changed && !unreadable && ++m_quietLooks < kLooksBetweenReadings)
        return 0;
    m_quietLooks = 0;
    OpenProblem before = m_problem;
    uint64_t shown = m_shown;
    int read = Read();
    Release();
    if (read)
    {
        m_heldLooks = 0;
        return changed || !m_paintedTable || m_shown != shown;
    }
    if (m_paintedTable && HeldByAnother() && ++m_heldLooks < kLooksWhileHeld)
        return 0;
    return m_paintedTable || strcmp(before.text, m_problem.text) != 0;
}

void LiveTable::Release()
{
    if (m_table != nullptr)
        m_table->ReleaseFile();
}

void LiveTable::Stop()
{
    Release();
    m_table = nullptr;
}

int LiveTable::IsHeld() const
{
    return m_table != nullptr && m_table->HoldsFile();
}

int LiveTable::Read()
{
    if (!m_table->Open(m_fileName, &m_problem))
        return 0;
    m_problem = OpenProblem();
    m_shown = Digest();
    return 1;
}

// Refused for a moment by the program that owns the table: it has it open exclusively, or
// locks the bytes a reading needs.
int LiveTable::HeldByAnother() const
{
    return m_problem.error == ERROR_SHARING_VIOLATION || m_problem.error == ERROR_LOCK_VIOLATION;
}

uint64_t LiveTable::Digest() const
{
    if (!m_table->IsOpen())
        return 0;
    DbfHeader header = m_table->Reading().header;
    uint64_t digest = DigestBytes(kDigestBasis, header.bytes, sizeof header.bytes);
    for (int i = 0; i < m_table->FieldCount(); ++i)
        digest = DigestBytes(digest, m_table->Descriptor(i)->bytes, kDescriptorSize);
    const char* name = m_table->StoredDatabaseName();
    return DigestBytes(digest, (const unsigned char*)name, strlen(name));
}
