// Files, mappings and error texts of the native stand-in, on POSIX descriptors and mmap.
// Named mappings are tracked within the process, so that a second mapping under a taken name
// answers ERROR_ALREADY_EXISTS and shares the first one's object, as on Windows. As there, a
// mapping or view that asks to write what was opened only for reading is refused (error 5).
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/native_probe.h"

namespace
{
struct Mapping
{
    int fd;
    size_t size;
    std::string name;
    int references;
};

struct Object
{
    int fd;            // a file handle; -1 for a mapping handle
    Mapping* mapping;  // a mapping handle; null for a file handle
};

// Files are opened only for reading, so every mapping and view can only read.
const DWORD kWritingProtections = PAGE_READWRITE | PAGE_EXECUTE_READWRITE;

thread_local DWORD t_lastError = ERROR_SUCCESS;
std::map<std::string, Mapping*> g_namedMappings;
std::map<const void*, size_t> g_views;
int g_heldObjects = 0;
std::vector<std::pair<std::string, DWORD>> g_failures;  // function and error, in call order
uint64_t g_viewSizeLimit = 0;

bool FailsNow(const char* function)
{
    for (size_t i = 0; i < g_failures.size(); ++i)
    {
        if (g_failures[i].first != function)
            continue;
        t_lastError = g_failures[i].second;
        g_failures.erase(g_failures.begin() + (long)i);
        return true;
    }
    return false;
}

HANDLE NewObject(int fd, Mapping* mapping)
{
    Object* object = new Object{fd, mapping};
    ++g_heldObjects;
    return object;
}

void ReleaseMapping(Mapping* mapping)
{
    if (--mapping->references > 0)
        return;
    if (!mapping->name.empty())
        g_namedMappings.erase(mapping->name);
    close(mapping->fd);
    delete mapping;
}

}  // namespace

// Files are only ever opened as they exist, to be read; share modes are not enforced here.
HANDLE CreateFileA(LPCSTR fileName, DWORD access, DWORD, LPSECURITY_ATTRIBUTES, DWORD disposition, DWORD,
                   HANDLE)
{
    if (FailsNow("CreateFileA"))
        return INVALID_HANDLE_VALUE;
    if (access != GENERIC_READ || disposition != OPEN_EXISTING)
    {
        t_lastError = (DWORD)EINVAL;
        return INVALID_HANDLE_VALUE;
    }
    int fd = open(fileName, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        t_lastError = (DWORD)errno;
        return INVALID_HANDLE_VALUE;
    }
    return NewObject(fd, nullptr);
}

BOOL GetFileSizeEx(HANDLE file, LARGE_INTEGER* size)
{
    struct stat status;
    if (fstat(((Object*)file)->fd, &status) != 0)
    {
        t_lastError = (DWORD)errno;
        return FALSE;
    }
    size->QuadPart = (int64_t)status.st_size;
    return TRUE;
}

// Only the last write time is kept: the modification time, in 100 ns units since 1601.
BOOL GetFileTime(HANDLE file, FILETIME* creation, FILETIME* lastAccess, FILETIME* lastWrite)
{
    const uint64_t kUnixEpochIn1601Units = 116444736000000000ull;
    const uint64_t kUnitsPerSecond = 10000000;
    const uint64_t kNanosecondsPerUnit = 100;
    struct stat status;
    if (creation != nullptr || lastAccess != nullptr)
    {
        t_lastError = (DWORD)EINVAL;
        return FALSE;
    }
    if (fstat(((Object*)file)->fd, &status) != 0)
    {
        t_lastError = (DWORD)errno;
        return FALSE;
    }
    uint64_t units = kUnixEpochIn1601Units + (uint64_t)status.st_mtim.tv_sec * kUnitsPerSecond +
                     (uint64_t)status.st_mtim.tv_nsec / kNanosecondsPerUnit;
    lastWrite->dwLowDateTime = (DWORD)units;
    lastWrite->dwHighDateTime = (DWORD)(units >> 32);
    return TRUE;
}

HANDLE CreateFileMappingA(HANDLE file, LPSECURITY_ATTRIBUTES, DWORD protection, DWORD, DWORD, LPCSTR name)
{
    if (FailsNow("CreateFileMappingA"))
        return nullptr;
    if ((protection & kWritingProtections) != 0)
    {
        t_lastError = ERROR_ACCESS_DENIED;
        return nullptr;
    }
    if (name != nullptr && g_namedMappings.count(name) != 0)
    {
        Mapping* existing = g_namedMappings[name];
        ++existing->references;
        t_lastError = ERROR_ALREADY_EXISTS;
        return NewObject(-1, existing);
    }
    struct stat status;
    if (fstat(((Object*)file)->fd, &status) != 0 || status.st_size == 0)
    {
        // Windows refuses to map an empty file.
        t_lastError = status.st_size == 0 ? (DWORD)EINVAL : (DWORD)errno;
        return nullptr;
    }
    Mapping* mapping = new Mapping{dup(((Object*)file)->fd), (size_t)status.st_size, name ? name : "", 1};
    if (name != nullptr)
        g_namedMappings[name] = mapping;
    t_lastError = ERROR_SUCCESS;
    return NewObject(-1, mapping);
}

// Views start at the beginning of the file; a length of 0 asks for all of it.
LPVOID MapViewOfFile(HANDLE mappingHandle, DWORD access, DWORD, DWORD, size_t length)
{
    if (FailsNow("MapViewOfFile"))
        return nullptr;
    Mapping* mapping = ((Object*)mappingHandle)->mapping;
    size_t size = length == 0 ? mapping->size : length;
    if (access != FILE_MAP_READ || size > mapping->size)
    {
        t_lastError = access != FILE_MAP_READ ? ERROR_ACCESS_DENIED : (DWORD)EINVAL;
        return nullptr;
    }
    if (g_viewSizeLimit != 0 && size > g_viewSizeLimit)
    {
        t_lastError = ERROR_NOT_ENOUGH_MEMORY;
        return nullptr;
    }
    void* view = mmap(nullptr, size, PROT_READ, MAP_SHARED, mapping->fd, 0);
    if (view == MAP_FAILED)
    {
        t_lastError = (DWORD)errno;
        return nullptr;
    }
    g_views[view] = size;
    ++g_heldObjects;
    return view;
}

BOOL UnmapViewOfFile(LPCVOID view)
{
    std::map<const void*, size_t>::iterator found = g_views.find(view);
    if (found == g_views.end())
        return FALSE;
    munmap(const_cast<void*>(view), found->second);
    g_views.erase(found);
    --g_heldObjects;
    return TRUE;
}

BOOL CloseHandle(HANDLE handle)
{
    Object* object = (Object*)handle;
    if (object->mapping != nullptr)
        ReleaseMapping(object->mapping);
    else
        close(object->fd);
    delete object;
    --g_heldObjects;
    return TRUE;
}

DWORD GetLastError(void)
{
    return t_lastError;
}

void SetLastError(DWORD code)
{
    t_lastError = code;
}

// Error codes here are errno values, with strerror's text, but for the few Windows codes the
// stand-in raises itself; codes it does not know have none.
DWORD FormatMessageA(DWORD, LPCVOID, DWORD code, DWORD, LPSTR buffer, DWORD, void*)
{
    const char* known = (code == 0 || code > 4095) ? nullptr : strerror((int)code);
    if (code == ERROR_ACCESS_DENIED)
        known = "Access denied.";
    if (code == ERROR_NOT_ENOUGH_MEMORY)
        known = "Not enough memory.";
    if (known == nullptr || strncmp(known, "Unknown error", 13) == 0)
        return 0;
    size_t length = strlen(known);
    char* text = (char*)malloc(length + 1);
    memcpy(text, known, length + 1);
    *(char**)buffer = text;
    return (DWORD)length;
}

HLOCAL LocalFree(HLOCAL memory)
{
    free(memory);
    return nullptr;
}

int PlatformHeldObjectCount()
{
    return g_heldObjects;
}

void PlatformFailNextCall(const char* function, DWORD error)
{
    g_failures.push_back(std::make_pair(std::string(function), error));
}

void PlatformLimitViewSize(uint64_t bytes)
{
    g_viewSizeLimit = bytes;
}
