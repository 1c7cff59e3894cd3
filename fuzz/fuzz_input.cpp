/*
 * Decodes a fuzzer's bytes into a table file and a script of changes to it, and applies such
 * changes to a file image held in memory. What precedes the first marker is the table; what
 * follows picks the code pages and then the changes, through one reader whose position only moves
 * forward. Choices are reduced modulo the size of their list and reads past the end give zeros, so
 * every input decodes to some case. Reordering a list or a read therefore changes what saved
 * inputs mean.
 */
#include "fuzz/fuzz_input.h"

#include <string.h>

#include <algorithm>

#include "platform/native_probe.h"

const char kScriptMarker[] = "\x1A#ZAVRIK#";
// Leaves out the terminating zero, which the input does not have to contain: 9 bytes.
const size_t kScriptMarkerSize = sizeof kScriptMarker - 1;

namespace
{
const UINT kDefaultAnsiCodePage = 1252;

// The ANSI code pages of Windows' locales, and UTF-8, which Windows 10 lets a user choose.
const UINT kAnsiCodePages[] = {1252, 1250, 1251, 1253, 1254, 1255, 1256, 1257,
                               1258, 874,  932,  936,  949,  950,  65001};

// What writers put in a .cpg, and some that name no code page the system has, or one whose
// letters are not ASCII's.
const char* const kCodePageNames[] = {
    "UTF-8",
    "utf8",
    "65001",
    "1252",
    "ANSI 1251",
    "CP1250",
    "windows-1253",
    "ISO-8859-1",
    "8859-5",
    "88592",
    "iso-8859-15\r\n",
    "\xEF\xBB\xBFUTF-8\r\n",
    "1258",
    "1255",
    "936",
    "950",
    "54936",
    "437",
    "850",
    "866",
    "10000",
    "10007",
    "37",
    "1",
    "latin1",
    "",
    "UTF-8\r\nwritten by hand",
};

// What the system answers most when a call fails, and a size gone stale.
const DWORD kFailureErrors[] = {
    ERROR_ACCESS_DENIED,   ERROR_NOT_ENOUGH_MEMORY, ERROR_SHARING_VIOLATION, ERROR_FILE_NOT_FOUND,
    ERROR_PATH_NOT_FOUND,  ERROR_GEN_FAILURE,       ERROR_INVALID_HANDLE,    0xE0000001u,
    kPlatformStaleFileSize};

template <class T, size_t N>
size_t CountOf(const T (&)[N])
{
    return N;
}

// Reads the script from its start; a byte past its end is 0.
class ScriptReader
{
public:
    ScriptReader(const uint8_t* data, size_t size) : m_data(data), m_size(size), m_at(0) {}

    bool AtEnd() const { return m_at >= m_size; }
    uint32_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    uint32_t Word()
    {
        uint32_t low = Byte();
        // The low byte is read in its own statement because the operands of | have no fixed order;
        // bytes 34 12 (hex) give 0x1234.
        return low | Byte() << 8;
    }
    FuzzBytes Bytes(size_t count)
    {
        // A count beyond the end yields only the bytes left, so m_at never passes m_size.
        size_t available = m_at < m_size ? std::min(count, m_size - m_at) : 0;
        FuzzBytes bytes(m_data + m_at, m_data + m_at + available);
        m_at += available;
        return bytes;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at;
};

Change ReadChange(ScriptReader* script)
{
    // Fields that the kind does not read keep their default values.
    Change change = Change();
    change.kind = (ChangeKind)(script->Byte() % kOperationCount);
    switch (change.kind)
    {
        case kAppend:
            // The inner read takes the length first, so a block holds at most 255 bytes.
            change.bytes = script->Bytes(script->Byte());
            break;
        case kGrow:
            change.count = script->Byte();
            change.position = script->Word();
            break;
        case kCut:
            change.count = script->Word();
            break;
        case kWrite:
            change.position = script->Word();
            change.bytes = script->Bytes(script->Byte());
            break;
        case kPaint:
            change.count = script->Byte();
            break;
        case kFail:
            // The + 1 lets the remainder reach kPlatformFailingCallCount itself; the count below
            // runs from 1 to 256, never 0.
            change.position = script->Byte() % (uint32_t)(kPlatformFailingCallCount + 1);
            change.count = script->Byte() + 1;
            change.error = kFailureErrors[script->Byte() % CountOf(kFailureErrors)];
            break;
        default:
            break;
    }
    return change;
}

void ReadScript(ScriptReader* script, FuzzCase* run)
{
    run->ansiCodePage = kAnsiCodePages[script->Byte() % CountOf(kAnsiCodePages)];
    uint32_t file = script->Byte();
    // One byte makes two choices: 16 gives kind 1 (16 % 3) and, should that kind take a name, the
    // name at index 5 (16 / 3).
    run->codePageFile = (CodePageFileKind)(file % 3);
    if (run->codePageFile == kNamedCodePageFile)
        run->codePageFileText = kCodePageNames[file / 3 % CountOf(kCodePageNames)];
    if (run->codePageFile == kRawCodePageFile)
    {
        FuzzBytes raw = script->Bytes(script->Byte());
        run->codePageFileText.assign(raw.begin(), raw.end());
    }
    int cycles = 0;
    // The end is checked only between changes, so the last one may be completed with zeros. Paints
    // and looks have their own, separate limit.
    while (!script->AtEnd() && run->changes.size() < kMaxChanges && cycles < kMaxCycles)
    {
        run->changes.push_back(ReadChange(script));
        ChangeKind kind = run->changes.back().kind;
        cycles += kind == kPaint || kind == kLook;
    }
}
}  // namespace

FuzzCase DecodeFuzzInput(const uint8_t* data, size_t size)
{
    FuzzCase run = FuzzCase();
    run.ansiCodePage = kDefaultAnsiCodePage;
    run.codePageFile = kNoCodePageFile;
    const uint8_t* marker = size >= kScriptMarkerSize ? std::search(data, data + size, kScriptMarker,
                                                                    kScriptMarker + kScriptMarkerSize)
                                                      : data + size;
    run.table.assign(data, marker);
    // Without a marker the defaults set above stand. A marker at the very end still makes a
    // scripted case, with choices read as zeros and no changes.
    if (marker == data + size)
        return run;
    run.scripted = true;
    const uint8_t* script = marker + kScriptMarkerSize;
    ScriptReader reader(script, (size_t)(data + size - script));
    ReadScript(&reader, &run);
    return run;
}

void ApplyChange(const Change& change, size_t maxSize, FuzzBytes* file)
{
    switch (change.kind)
    {
        case kAppend:
            file->insert(file->end(), change.bytes.begin(), change.bytes.end());
            break;
        case kGrow:
        {
            // Here `position` is the length of the tail to repeat and `count` the number of
            // repeats: 100 bytes with 10 and 3 become 130. The tail is copied first, since
            // inserting into the vector can invalidate iterators into it. The last repeat may
            // overshoot maxSize; the cut at the end of the function removes the excess.
            size_t size = std::min((size_t)change.position, file->size());
            FuzzBytes end(file->end() - (ptrdiff_t)size, file->end());
            for (uint32_t i = 0; i < change.count && !end.empty() && file->size() < maxSize; ++i)
                file->insert(file->end(), end.begin(), end.end());
            break;
        }
        case kCut:
            file->resize(file->size() - std::min((size_t)change.count, file->size()));
            break;
        case kWrite:
        {
            // A position past the end becomes an append: 4 bytes at 500 in a 10-byte file land at
            // 10 and make it 14 long.
            size_t offset = std::min((size_t)change.position, file->size());
            if (file->size() < offset + change.bytes.size())
                file->resize(offset + change.bytes.size());
            std::copy(change.bytes.begin(), change.bytes.end(), file->begin() + (ptrdiff_t)offset);
            break;
        }
        default:
            break;
    }
    // Applies to every kind, so even a change that leaves the bytes alone shortens a file already
    // above maxSize.
    if (file->size() > maxSize)
        file->resize(maxSize);
}
