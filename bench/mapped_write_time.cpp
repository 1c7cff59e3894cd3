// Whether a write through a mapped view changes a file's last write time as a look by name sees
// it (GetFileAttributesExA), and when: a database program may write its table's header through
// a view of its own, and the window's look once a second asks only for the size and that time.
// A file is made in the current folder; then, with it mapped for writing, bytes of its header
// are written through the view: a first write, a second one on the same page a second later, a
// third after the view was flushed; and the view is unmapped and the file closed. After each,
// the time is asked for every few milliseconds for a while. The file is removed at the end.
// Not a test: run it by hand, e.g.
// scripts/wine-run build/windows/zavrik_mapped_write_time.exe
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include <stdint.h>

namespace
{
const char kFileName[] = "zavrik_mapped_write.dbf";
const DWORD kFileSize = 8192;
const DWORD kAgeMs = 1500;    // so that a time set at the creation is told apart
const DWORD kWatchMs = 3000;  // how long each step watches the time
const DWORD kPollMs = 5;
const DWORD kRecordCountOffset = 4;
const DWORD kDateOffset = 1;

uint64_t LastWrite()
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(kFileName, GetFileExInfoStandard, &data))
        return 0;
    return ((uint64_t)data.ftLastWriteTime.dwHighDateTime << 32) | data.ftLastWriteTime.dwLowDateTime;
}

// Watches the time after a step: when it changed, how long after the step it was seen.
void Watch(const char* step, uint64_t before)
{
    DWORD start = GetTickCount();
    uint64_t now = LastWrite();
    while (now == before && GetTickCount() - start < kWatchMs)
    {
        Sleep(kPollMs);
        now = LastWrite();
    }
    if (now == before)
        printf("%-44s last write time unchanged for %lu ms\n", step, kWatchMs);
    else
        printf("%-44s last write time changed, seen after %lu ms (by %.3f s)\n", step, GetTickCount() - start,
               (double)(now - before) / 1e7);
}

int MakeFile()
{
    HANDLE file =
        CreateFileA(kFileName, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    static unsigned char bytes[kFileSize];
    bytes[0] = 3;
    DWORD written = 0;
    BOOL ok = WriteFile(file, bytes, kFileSize, &written, nullptr) && written == kFileSize;
    CloseHandle(file);
    return ok;
}
}  // namespace

int main()
{
    if (!MakeFile())
    {
        fprintf(stderr, "cannot make %s\n", kFileName);
        return 1;
    }
    Sleep(kAgeMs);
    HANDLE file = CreateFileA(kFileName, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    HANDLE mapping = file == INVALID_HANDLE_VALUE
                         ? nullptr
                         : CreateFileMappingA(file, nullptr, PAGE_READWRITE, 0, 0, nullptr);
    unsigned char* view =
        mapping == nullptr ? nullptr : (unsigned char*)MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0);
    if (view == nullptr)
    {
        fprintf(stderr, "cannot map %s for writing, error %lu\n", kFileName, GetLastError());
        return 1;
    }
    uint64_t before = LastWrite();
    Watch("mapped for writing, nothing written", before);

    before = LastWrite();
    view[kRecordCountOffset] = 1;
    Watch("first write through the view", before);

    Sleep(1000);
    before = LastWrite();
    view[kRecordCountOffset] = 2;
    view[kDateOffset] = 124;
    Watch("second write, same page, a second later", before);

    before = LastWrite();
    FlushViewOfFile(view, 0);
    Watch("FlushViewOfFile", before);

    before = LastWrite();
    view[kRecordCountOffset] = 3;
    Watch("third write, after the flush", before);

    before = LastWrite();
    UnmapViewOfFile(view);
    Watch("UnmapViewOfFile", before);

    before = LastWrite();
    CloseHandle(mapping);
    CloseHandle(file);
    Watch("mapping and file closed", before);

    DeleteFileA(kFileName);
    return 0;
}
