#include "table/file_stamp.h"

FileStamp StampOf(const char* fileName)
{
    FileStamp stamp = FileStamp();
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(fileName, GetFileExInfoStandard, &data))
    {
        stamp.error = GetLastError();
        return stamp;
    }
    stamp.size = ((uint64_t)data.nFileSizeHigh << 32) | data.nFileSizeLow;
    stamp.lastWrite =
        ((uint64_t)data.ftLastWriteTime.dwHighDateTime << 32) | data.ftLastWriteTime.dwLowDateTime;
    return stamp;
}

int SameStamp(FileStamp a, FileStamp b)
{
    return a.error == b.error && a.size == b.size && a.lastWrite == b.lastWrite;
}
