// What a look at a file by its name sees, without opening it: an owner's exclusive use of the
// file never meets it, and it breaks no lock the owner holds.
#pragma once

#include <stdint.h>

#include "platform/win32.h"

struct FileStamp
{
    DWORD error;  // the error that refused the look; 0 when it saw the file
    uint64_t size;
    uint64_t lastWrite;  // 100 ns units, as the system keeps it
};

FileStamp StampOf(const char* fileName);
int SameStamp(FileStamp a, FileStamp b);
