// Files, mappings and error texts of the native stand-in, on POSIX descriptors and mmap. Errors
// are Windows codes: what POSIX reports is turned into the code Windows gives for the same case.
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

#include "platform/native_failures.h"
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
    int fd;              // a file handle; -1 for a mapping handle
    Mapping* mapping;    // a mapping handle; null for a file handle
    int64_t openedSize;  // a file handle's file size when it was opened
};

// Files are opened only for reading, so every mapping and view can only read.
const DWORD kWritingProtections = PAGE_READWRITE | PAGE_EXECUTE_READWRITE;

thread_local DWORD t_lastError = ERROR_SUCCESS;
std::map<std::string, Mapping*> g_namedMappings;
std::map<const void*, size_t> g_views;
int g_heldObjects = 0;
uint64_t g_viewSizeLimit = 0;

HANDLE NewObject(int fd, Mapping* mapping, int64_t openedSize = 0)
{
    Object* object = new Object{fd, mapping, openedSize};
    ++g_heldObjects;
    return object;
}

// The Windows code for an errno value; ERROR_GEN_FAILURE for one without a counterpart.
DWORD Win32ErrorOf(int error)
{
    struct Pair
    {
        int posix;
        DWORD windows;
    };
    static const Pair pairs[] = {
        {ENOENT, ERROR_FILE_NOT_FOUND},
        {ENOTDIR, ERROR_PATH_NOT_FOUND},  // a folder of the path is a file
        {EMFILE, ERROR_TOO_MANY_OPEN_FILES},
        {ENFILE, ERROR_TOO_MANY_OPEN_FILES},
        {EACCES, ERROR_ACCESS_DENIED},
        {EPERM, ERROR_ACCESS_DENIED},
        {EISDIR, ERROR_ACCESS_DENIED},  // what Windows says when a folder is opened as a file
        {EROFS, ERROR_ACCESS_DENIED},
        {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
        {EBUSY, ERROR_SHARING_VIOLATION},
        {ETXTBSY, ERROR_SHARING_VIOLATION},
        {EINVAL, ERROR_INVALID_PARAMETER},
        {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
    };
    for (const Pair& pair : pairs)
        if (pair.posix == error)
            return pair.windows;
    return ERROR_GEN_FAILURE;
}

// True when the folder that would hold `path` is there; Windows tells a missing file from a
// missing folder, POSIX does not.
bool FolderExists(const char* path)
{
    std::string folder(path);
    size_t slash = folder.find_last_of('/');
    if (slash == std::string::npos)
        return true;
    folder.resize(slash == 0 ? 1 : slash);
    struct stat status;
    return stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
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

// Files are only ever opened as they exist, to be read; share modes are not enforced here. A
// folder is refused as Windows refuses it when it is opened as a file.
HANDLE CreateFileA(LPCSTR fileName, DWORD access, DWORD, LPSECURITY_ATTRIBUTES, DWORD disposition, DWORD,
                   HANDLE)
{
    if (InjectedFailure("CreateFileA") != 0)
        return INVALID_HANDLE_VALUE;
    if (access != GENERIC_READ || disposition != OPEN_EXISTING)
    {
        t_lastError = ERROR_INVALID_PARAMETER;
        return INVALID_HANDLE_VALUE;
    }
    int fd = open(fileName, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        t_lastError = errno == ENOENT && !FolderExists(fileName) ? ERROR_PATH_NOT_FOUND : Win32ErrorOf(errno);
        return INVALID_HANDLE_VALUE;
    }
    struct stat status;
    int statError = fstat(fd, &status) != 0 ? errno : 0;
    if (statError != 0 || S_ISDIR(status.st_mode))
    {
        t_lastError = statError != 0 ? Win32ErrorOf(statError) : ERROR_ACCESS_DENIED;
        close(fd);
        return INVALID_HANDLE_VALUE;
    }
    return NewObject(fd, nullptr, (int64_t)status.st_size);
}

BOOL GetFileSizeEx(HANDLE file, LARGE_INTEGER* size)
{
    DWORD failure = InjectedFailure("GetFileSizeEx");
    if (failure == kPlatformStaleFileSize)
    {
        size->QuadPart = ((Object*)file)->openedSize;
        return TRUE;
    }
    if (failure != 0)
        return FALSE;
    struct stat status;
    if (fstat(((Object*)file)->fd, &status) != 0)
    {
        t_lastError = Win32ErrorOf(errno);
        return FALSE;
    }
    size->QuadPart = (int64_t)status.st_size;
    return TRUE;
}

// A regular file is a disk file; a pipe, a socket or a device is not.
DWORD GetFileType(HANDLE file)
{
    if (InjectedFailure("GetFileType") != 0)
        return FILE_TYPE_UNKNOWN;
    struct stat status;
    if (fstat(((Object*)file)->fd, &status) != 0)
    {
        t_lastError = Win32ErrorOf(errno);
        return FILE_TYPE_UNKNOWN;
    }
    if (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode))
        return FILE_TYPE_PIPE;
    return S_ISREG(status.st_mode) ? FILE_TYPE_DISK : FILE_TYPE_UNKNOWN;
}

// Asked by name, as Windows answers it: the size and the last write time (the modification time,
// in 100 ns units since 1601); a folder is refused, as the table's opens refuse it.
BOOL GetFileAttributesExA(LPCSTR fileName, GET_FILEEX_INFO_LEVELS level, LPVOID information)
{
    const uint64_t kUnixEpochIn1601Units = 116444736000000000ull;
    const uint64_t kUnitsPerSecond = 10000000;
    const uint64_t kNanosecondsPerUnit = 100;
    struct stat status;
    if (InjectedFailure("GetFileAttributesExA") != 0)
        return FALSE;
    if (level != GetFileExInfoStandard)
    {
        t_lastError = ERROR_INVALID_PARAMETER;
        return FALSE;
    }
    if (stat(fileName, &status) != 0)
    {
        t_lastError = errno == ENOENT && !FolderExists(fileName) ? ERROR_PATH_NOT_FOUND : Win32ErrorOf(errno);
        return FALSE;
    }
    WIN32_FILE_ATTRIBUTE_DATA* data = (WIN32_FILE_ATTRIBUTE_DATA*)information;
    *data = WIN32_FILE_ATTRIBUTE_DATA();
    uint64_t units = kUnixEpochIn1601Units + (uint64_t)status.st_mtim.tv_sec * kUnitsPerSecond +
                     (uint64_t)status.st_mtim.tv_nsec / kNanosecondsPerUnit;
    data->ftLastWriteTime.dwLowDateTime = (DWORD)units;
    data->ftLastWriteTime.dwHighDateTime = (DWORD)(units >> 32);
    data->nFileSizeLow = (DWORD)(uint64_t)status.st_size;
    data->nFileSizeHigh = (DWORD)((uint64_t)status.st_size >> 32);
    return TRUE;
}

HANDLE CreateFileMappingA(HANDLE file, LPSECURITY_ATTRIBUTES, DWORD protection, DWORD, DWORD, LPCSTR name)
{
    if (InjectedFailure("CreateFileMappingA") != 0)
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
        t_lastError = status.st_size == 0 ? ERROR_FILE_INVALID : Win32ErrorOf(errno);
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
    if (InjectedFailure("MapViewOfFile") != 0)
        return nullptr;
    Mapping* mapping = ((Object*)mappingHandle)->mapping;
    size_t size = length == 0 ? mapping->size : length;
    if (access != FILE_MAP_READ || size > mapping->size)
    {
        t_lastError = access != FILE_MAP_READ ? ERROR_ACCESS_DENIED : ERROR_INVALID_PARAMETER;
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
        t_lastError = Win32ErrorOf(errno);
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

// English texts for the codes the stand-in raises, as the system words them; codes it does not
// know have none.
DWORD FormatMessageA(DWORD, LPCVOID, DWORD code, DWORD, LPSTR buffer, DWORD, void*)
{
    struct Text
    {
        DWORD code;
        const char* text;
    };
    static const Text texts[] = {
        {ERROR_FILE_NOT_FOUND, "File not found."},
        {ERROR_PATH_NOT_FOUND, "Path not found."},
        {ERROR_TOO_MANY_OPEN_FILES, "Too many open files."},
        {ERROR_ACCESS_DENIED, "Access denied."},
        {ERROR_INVALID_HANDLE, "Invalid handle."},
        {ERROR_NOT_ENOUGH_MEMORY, "Not enough memory."},
        {ERROR_GEN_FAILURE, "General failure."},
        {ERROR_SHARING_VIOLATION, "Sharing violation."},
        {ERROR_INVALID_PARAMETER, "Invalid parameter."},
        {ERROR_FILENAME_EXCED_RANGE, "Filename too long."},
        {ERROR_FILE_INVALID,
         "The volume for a file has been externally altered so that the opened file is no longer valid."},
    };
    const char* known = nullptr;
    for (const Text& text : texts)
        if (text.code == code)
            known = text.text;
    if (known == nullptr)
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

void PlatformLimitViewSize(uint64_t bytes)
{
    g_viewSizeLimit = bytes;
}
