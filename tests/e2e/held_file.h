// A file held open by the driver while the object lives, as another program holds a table: for
// writing and sharing with writers, as its owner does, or sharing with readers only.
#pragma once

#include <windows.h>

#include <string>

class HeldFile
{
public:
    HeldFile(const std::string& path, DWORD access, DWORD share);
    ~HeldFile();

    // INVALID_HANDLE_VALUE when the file could not be opened so (GetLastError says why).
    HANDLE File() const { return m_file; }
    bool Held() const { return m_file != INVALID_HANDLE_VALUE; }

private:
    HeldFile(const HeldFile&);
    HeldFile& operator=(const HeldFile&);

    HANDLE m_file;
};
