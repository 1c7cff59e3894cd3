// Opening and closing a table: the header and descriptors are read once through a stream,
// then the whole file is mapped read-only for the cells.
#include "table/dbf_table.h"

#include <stdint.h>
#include <string.h>

#include <new>

#include "table/code_page.h"
#include "table/system_error.h"

namespace
{
const char kMappingName[] = "__MemMapping";
// Another program may own the table and write it while it is read here. Deleting or renaming it
// is not shared: for the instant of a reading, the owner's delete then fails cleanly with a
// sharing violation, where a shared one would leave the name taken ("delete pending") until
// the reading ends. Only when an owner holds the table with delete access, which refuses
// every open that does not share deletion, is it shared too.
const DWORD kShareReadWrite = FILE_SHARE_READ | FILE_SHARE_WRITE;
const DWORD kShareAll = kShareReadWrite | FILE_SHARE_DELETE;
const DWORD kMappingProtection = PAGE_READONLY | SEC_COMMIT;
const int kMaxFieldCount = 32767;         // the field count is a signed 16-bit member
const uint64_t kViewGranularity = 65536;  // bytes; views of a file start and grow by this much
const int kCenturyPivot = 50;             // year bytes below it are of the 2000s

const char kTextNotFound[] = "No se encontro el archivo";
const char kTextNoFields[] = "No hay campos en la tabla";
const char kTextNotATable[] = "El archivo no es una tabla valida";
const char kTextNoMemory[] = "No hay memoria suficiente";
const char kCaptionError[] = "Error";

// A mapping of the whole file. The fixed name is a courtesy to other programs: whenever it does
// not give a new mapping of this file (another program's object holds the name, whatever its
// type), the file is mapped unnamed, and only that call's failure counts.
HANDLE CreateMapping(HANDLE file)
{
    HANDLE named = CreateFileMappingA(file, nullptr, kMappingProtection, 0, 0, kMappingName);
    if (named != nullptr && GetLastError() != ERROR_ALREADY_EXISTS)
        return named;
    if (named != nullptr)
        CloseHandle(named);
    return CreateFileMappingA(file, nullptr, kMappingProtection, 0, 0, nullptr);
}

// A view of the first `length` bytes of the mapping (all of it for 0), or null with the
// system's error.
const unsigned char* MapStart(HANDLE mapping, uint64_t length)
{
    return (const unsigned char*)MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, (size_t)length);
}

// The longest start of the file, in whole granules, that a view can hold, found by halving; 0
// with the system's error when not even one granule fits or a view fails for another reason.
uint64_t LongestViewLength(HANDLE mapping, uint64_t fileSize)
{
    uint64_t limit = fileSize < (uint64_t)SIZE_MAX ? fileSize : (uint64_t)SIZE_MAX;
    uint64_t fits = 0;                                                   // granules known to map
    uint64_t fails = (limit + kViewGranularity - 1) / kViewGranularity;  // granules known not to
    while (fails - fits > 1)
    {
        uint64_t middle = fits + (fails - fits) / 2;
        const unsigned char* view = MapStart(mapping, middle * kViewGranularity);
        if (view != nullptr)
        {
            UnmapViewOfFile(view);
            fits = middle;
            continue;
        }
        if (GetLastError() != ERROR_NOT_ENOUGH_MEMORY)
            return 0;
        fails = middle;
    }
    if (fits == 0)
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return fits * kViewGranularity;
}

// The file opened to be read, by the sharing rule above; INVALID_HANDLE_VALUE with the
// system's error when it cannot be.
HANDLE OpenShared(const char* fileName)
{
    const DWORD flags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN;
    HANDLE file =
        CreateFileA(fileName, GENERIC_READ, kShareReadWrite, nullptr, OPEN_EXISTING, flags, nullptr);
    if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_SHARING_VIOLATION)
        file = CreateFileA(fileName, GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, flags, nullptr);
    return file;
}

// A view of the first `fileSize` bytes of the mapping, in `length`; when the process lacks the
// address space for it (a table of several GiB in a 32-bit process), of the longest start of
// them that fits, so that the first rows still show. Null with the system's error when neither
// can be had. The length is asked for, never left to the mapping, so that a view is never
// taken for longer than it is, whatever the file did since it was measured.
const unsigned char* ViewOfStart(HANDLE mapping, uint64_t fileSize, uint64_t* length)
{
    *length = fileSize;
    // A view of a file longer than the address space can be is refused with another error
    // than a lack of memory (invalid parameter, under Wine).
    bool longerThanAnyView = fileSize > (uint64_t)SIZE_MAX;
    const unsigned char* view = longerThanAnyView ? nullptr : MapStart(mapping, fileSize);
    if (view != nullptr || (!longerThanAnyView && GetLastError() != ERROR_NOT_ENOUGH_MEMORY))
        return view;
    *length = LongestViewLength(mapping, fileSize);
    return *length == 0 ? nullptr : MapStart(mapping, *length);
}

}  // namespace

DbfTable::DbfTable()
    : m_fieldCount(0),
      m_recordCount(0),
      m_databaseName(),
      m_databaseText(),
      m_header(),
      m_descriptors(nullptr),
      m_fieldOffsets(nullptr),
      m_file(nullptr),
      m_mapping(nullptr),
      m_view(nullptr),
      m_kept(nullptr),
      m_keptOffset(0),
      m_keptSize(0),
      m_viewSize(0),
      m_fileSize(0),
      m_firstRecordOffset(0),
      m_plainWidths(false),
      m_codePage(0),
      m_codePageSource(),
      m_open(false),
      m_problem(nullptr)
{
}

DbfTable::~DbfTable()
{
    Close();
}

int DbfTable::Open(const char* fileName)
{
    return Open(fileName, nullptr);
}

int DbfTable::Open(const char* fileName, OpenProblem* problem)
{
    m_problem = problem;
    int opened = OpenOnce(fileName);
    if (!opened)
        Close();
    m_problem = nullptr;
    return opened;
}

// One open of the name: the header, the descriptors and the records are all read from one view,
// so that they always come from the same file, whatever the owner does to the name meanwhile.
// A layout kept from the last reading is taken again when the view still holds it.
int DbfTable::OpenOnce(const char* fileName)
{
    ReleaseFile();
    // Asked before the table is opened, so that an owner meets the opening for one call less.
    FileStamp cpg = CodePageFileStamp(fileName);
    if (!MapFile(fileName))
        return 0;
    int layoutRead = m_descriptors != nullptr && LayoutInView() ? ReadHeader() : 0;
    if (!layoutRead)
    {
        ForgetLayout();
        layoutRead = ReadLayout();
    }
    if (!layoutRead)
        return 0;
    m_codePage = CodePageFor(fileName, cpg);
    AnsiText(m_codePage, m_databaseName, strlen(m_databaseName), m_databaseText, sizeof m_databaseText);
    m_open = true;
    return 1;
}

// Asking for the ".cpg" by name costs a look; reading it, an open.
FileStamp DbfTable::CodePageFileStamp(const char* fileName)
{
    char cpgName[kMaxCodePageFileName];
    FileStamp cpg = FileStamp();
    if (CodePageFileName(fileName, cpgName, sizeof cpgName))
        cpg = StampOf(cpgName);
    return cpg;
}

UINT DbfTable::CodePageFor(const char* fileName, FileStamp cpg)
{
    unsigned char mark = m_header.bytes[kHeaderCodePageMark];
    if (m_codePageSource.known && SameStamp(cpg, m_codePageSource.cpg) && mark == m_codePageSource.mark)
        return m_codePage;
    m_codePageSource.known = true;
    m_codePageSource.cpg = cpg;
    m_codePageSource.mark = mark;
    return TableCodePage(fileName, mark);
}

void DbfTable::Close()
{
    ForgetLayout();
    ReleaseFile();
    m_codePage = 0;
    m_codePageSource = CodePageSource();
}

void DbfTable::ForgetLayout()
{
    if (m_descriptors != nullptr)
    {
        for (int i = 0; i < m_fieldCount; ++i)
        {
            delete m_descriptors[i];
            m_descriptors[i] = nullptr;
        }
        delete[] m_descriptors;
        m_descriptors = nullptr;
    }
    delete[] m_fieldOffsets;
    m_fieldOffsets = nullptr;
    m_fieldCount = 0;
    m_recordCount = 0;
    m_databaseName[0] = 0;
    m_databaseText[0] = 0;
    memset(m_header.bytes, 0, sizeof m_header.bytes);
    m_firstRecordOffset = 0;
    m_plainWidths = false;
}

void DbfTable::ReleaseFile()
{
    CloseFile();
    delete[] m_kept;
    m_kept = nullptr;
    m_keptOffset = 0;
    m_keptSize = 0;
    m_viewSize = 0;
    m_fileSize = 0;
    m_open = false;
}

// The view, the mapping and the handle, in the reverse order of their making.
void DbfTable::CloseFile()
{
    if (m_view != nullptr)
        UnmapViewOfFile(m_view);
    m_view = nullptr;
    if (m_mapping != nullptr)
        CloseHandle(m_mapping);
    m_mapping = nullptr;
    if (m_file != nullptr)
        CloseHandle(m_file);
    m_file = nullptr;
}

int DbfTable::KeepRecordsAndRelease(const DbfReading& reading, int64_t first, int64_t end)
{
    const uint64_t kMostKeptBytes = 1 << 20;  // past this the records are drawn from the view
    if (!m_open || m_view == nullptr || first < 0 || end < first)
        return 0;
    // A record's cells end where its last field does, which a header that lies about the
    // record's length may put past the next record's start.
    uint64_t from = m_firstRecordOffset + RecordOffset((int)first);
    uint64_t to = end > first
                      ? m_firstRecordOffset + RecordOffset((int)(end - 1)) + m_fieldOffsets[m_fieldCount]
                      : from;
    uint64_t readable = reading.readable < m_viewSize ? reading.readable : m_viewSize;
    from = from < readable ? from : readable;
    to = to < readable ? to : readable;
    if (to - from > kMostKeptBytes)
        return 0;
    unsigned char* kept = new (std::nothrow) unsigned char[to - from + 1];
    if (kept == nullptr || !ViewBytes(from, to - from, readable, kept, (size_t)(to - from)))
    {
        delete[] kept;
        return 0;
    }
    CloseFile();
    m_kept = kept;
    m_keptOffset = from;
    m_keptSize = to - from;
    return 1;
}

// Header, descriptors and database name, from the view; 0 after a message when the file is
// not a table that can be shown.
int DbfTable::ReadLayout()
{
    if (!ReadHeader())
        return 0;
    int count = 0;
    if (!CountFields(&count))
        return FailOpen(kTextNotATable);
    if (count == 0)
        return FailOpen(kTextNoFields);
    if (!ReadDescriptors(count) || !ReadDatabaseName(kHeaderSize + (uint64_t)count * kDescriptorSize + 1))
        return 0;
    m_firstRecordOffset = ReadU16(m_header.bytes + kHeaderLength);
    m_plainWidths = UsesPlainWidths();
    return MeasureFields();
}

// The header as the view holds it: a layout kept from an earlier reading keeps its lengths, but
// the owner rewrites the count and the date as it writes.
int DbfTable::ReadHeader()
{
    if (!ViewBytes(0, kHeaderSize, ReadableAtOpen(), m_header.bytes, sizeof m_header.bytes))
        return FailOpen(kTextNotATable);
    m_recordCount = ReadI32(m_header.bytes + kHeaderRecordCount);
    return 1;
}

// The name area directly follows the terminator; bytes missing at the end of the file count as
// NUL.
int DbfTable::ReadDatabaseName(uint64_t fileOffset)
{
    memset(m_databaseName, 0, sizeof m_databaseName);
    uint64_t readable = ReadableAtOpen();
    uint64_t inFile = readable - fileOffset < (uint64_t)kDatabaseNameMaxLength ? readable - fileOffset
                                                                               : kDatabaseNameMaxLength;
    if (!ViewBytes(fileOffset, inFile, readable, (unsigned char*)m_databaseName, sizeof m_databaseName))
        return FailOpen(kTextNotATable);
    m_databaseName[kDatabaseNameMaxLength] = 0;
    return 1;
}

// True when the header's record length is 1 + the sum of the length bytes and not 1 + the sum
// of the widths by the long character rule: a table whose "C" decimal counts are plain numbers.
int DbfTable::UsesPlainWidths() const
{
    uint64_t plain = kRecordFlagSize;
    uint64_t longCharacter = kRecordFlagSize;
    for (int i = 0; i < m_fieldCount; ++i)
    {
        plain += m_descriptors[i]->bytes[kDescriptorLength];
        longCharacter += (uint64_t)LongCharacterWidth(*m_descriptors[i]);
    }
    uint64_t recordLength = ReadU16(m_header.bytes + kHeaderRecordLength);
    return recordLength == plain && recordLength != longCharacter;
}

// Counts the descriptor slots before the first one that starts with the terminator, copying
// the slots out of the view a block at a time. 0 when the file ends first, a page of it cannot
// be read or there are too many to hold.
int DbfTable::CountFields(int* count) const
{
    const int kSlotsPerBlock = 128;
    unsigned char block[kSlotsPerBlock * kDescriptorSize];
    uint64_t readable = ReadableAtOpen();
    for (int n = 0; n <= kMaxFieldCount; n += kSlotsPerBlock)
    {
        uint64_t fileOffset = kHeaderSize + (uint64_t)n * kDescriptorSize;
        if (fileOffset >= readable)
            return 0;
        // The last slot may be the terminator alone, at the very end of the file.
        uint64_t left = readable - fileOffset;
        uint64_t bytes = left < sizeof block ? left : sizeof block;
        if (!ViewBytes(fileOffset, bytes, readable, block, sizeof block))
            return 0;
        for (int i = 0; (uint64_t)i * kDescriptorSize < bytes && n + i <= kMaxFieldCount; ++i)
        {
            if (block[i * kDescriptorSize] == kDescriptorTerminator)
            {
                *count = n + i;
                return 1;
            }
        }
    }
    return 0;
}

// The counted descriptors, in blocks of their own; 0 after a message when memory runs out or
// the file no longer holds them.
int DbfTable::ReadDescriptors(int count)
{
    m_descriptors = new (std::nothrow) DbfFieldDescriptor*[count]();
    if (m_descriptors == nullptr)
        return FailOpen(kTextNoMemory);
    m_fieldCount = (int16_t)count;  // so that Close frees the blocks made so far
    uint64_t readable = ReadableAtOpen();
    for (int i = 0; i < count; ++i)
    {
        m_descriptors[i] = new (std::nothrow) DbfFieldDescriptor();
        if (m_descriptors[i] == nullptr)
            return FailOpen(kTextNoMemory);
        uint64_t fileOffset = kHeaderSize + (uint64_t)i * kDescriptorSize;
        if (!ViewBytes(fileOffset, kDescriptorSize, readable, m_descriptors[i]->bytes, kDescriptorSize))
            return FailOpen(kTextNotATable);
    }
    return 1;
}

// Where each field starts in a record, so that a cell costs the same whatever its column.
int DbfTable::MeasureFields()
{
    m_fieldOffsets = new (std::nothrow) uint64_t[m_fieldCount + 1];
    if (m_fieldOffsets == nullptr)
        return FailOpen(kTextNoMemory);
    m_fieldOffsets[0] = kRecordFlagSize;
    for (int i = 0; i < m_fieldCount; ++i)
        m_fieldOffsets[i + 1] = m_fieldOffsets[i] + (uint64_t)FieldWidth(i);
    return 1;
}

// Opens the file through the platform, read-only, and maps it. A file that is not there is
// "not found"; one too short to hold a header, or that cannot be mapped being no disk file (a
// pipe, a device), is no table; any other refusal (a holder that shares nothing, no access, a
// folder) gets the system's text.
int DbfTable::MapFile(const char* fileName)
{
    m_file = OpenShared(fileName);
    if (m_file == INVALID_HANDLE_VALUE)
    {
        m_file = nullptr;
        DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return FailOpen(kTextNotFound);
        ReportSystemError(m_problem, kCaptionError, error);
        return 0;
    }
    LARGE_INTEGER size;
    if (!GetFileSizeEx(m_file, &size))
        return FailUnlessDiskFile("CreateFile Error");
    m_fileSize = (uint64_t)size.QuadPart;
    // An empty file cannot be mapped; one without a whole header is no table anyway.
    if (m_fileSize < (uint64_t)kHeaderSize)
        return FailOpen(kTextNotATable);
    m_mapping = CreateMapping(m_file);
    if (m_mapping == nullptr)
        return FailUnlessDiskFile("CreateFileMapping Error");
    return MapView((uint64_t)size.QuadPart);
}

// A step of the mapping refused: a file that the system says is no disk file (a pipe, a device)
// is no table; a disk file, or one whose kind the system fails to tell, gets the system's text.
// Asked only then, as a reading makes one call fewer.
int DbfTable::FailUnlessDiskFile(const char* caption)
{
    DWORD error = GetLastError();
    SetLastError(ERROR_SUCCESS);
    DWORD type = GetFileType(m_file);
    if (type == FILE_TYPE_UNKNOWN && GetLastError() != ERROR_SUCCESS)
        return FailSystem(kCaptionError);
    if (type != FILE_TYPE_DISK)
        return FailOpen(kTextNotATable);
    SetLastError(error);
    return FailSystem(caption);
}

// Maps the whole file, or the longest start of it that fits.
int DbfTable::MapView(uint64_t fileSize)
{
    uint64_t length = 0;
    m_view = ViewOfStart(m_mapping, fileSize, &length);
    if (m_view == nullptr)
        return FailSystem("MapViewOfFile Error");
    m_viewSize = length;
    return 1;
}

int DbfTable::LayoutInView() const
{
    // Bounded by the file's size, so that a file cut short raises no fault here.
    uint64_t readable = ReadableAtOpen();
    unsigned char bytes[kDescriptorSize];
    if (!ViewBytes(kHeaderLength, kHeaderLengthsSize, readable, bytes, sizeof bytes) ||
        memcmp(bytes, m_header.bytes + kHeaderLength, kHeaderLengthsSize) != 0 ||
        !ViewBytes(kHeaderCodePageMark, 1, readable, bytes, sizeof bytes) ||
        bytes[0] != m_header.bytes[kHeaderCodePageMark])
        return 0;
    uint64_t fileOffset = kHeaderSize;
    for (int i = 0; i < m_fieldCount; ++i, fileOffset += kDescriptorSize)
    {
        if (!ViewBytes(fileOffset, kDescriptorSize, readable, bytes, sizeof bytes) ||
            memcmp(bytes, m_descriptors[i]->bytes, kDescriptorSize) != 0)
            return 0;
    }
    if (!ViewBytes(fileOffset, 1, readable, bytes, sizeof bytes) || bytes[0] != kDescriptorTerminator)
        return 0;
    // The name's bytes that the file holds; those past its end were read as NUL.
    uint64_t nameOffset = fileOffset + 1;
    uint64_t inFile = readable - nameOffset < (uint64_t)kDatabaseNameMaxLength ? readable - nameOffset
                                                                               : kDatabaseNameMaxLength;
    return ViewBytes(nameOffset, inFile, readable, bytes, sizeof bytes) &&
           memcmp(bytes, m_databaseName, (size_t)inFile) == 0;
}

int DbfTable::HasDatabaseNameArea() const
{
    uint64_t nameOffset = kHeaderSize + (uint64_t)m_fieldCount * kDescriptorSize + 1;
    return m_descriptors != nullptr && m_firstRecordOffset > nameOffset;
}

int DbfTable::FailOpen(const char* text)
{
    ReportFailure(m_problem, kCaptionError, text);
    return 0;
}

int DbfTable::FailSystem(const char* caption)
{
    ReportSystemError(m_problem, caption, GetLastError());
    return 0;
}

int YearOf(int yearByte)
{
    return yearByte < kCenturyPivot ? 2000 + yearByte : 1900 + yearByte;
}
