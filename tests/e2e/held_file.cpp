/*
 * Opens an existing file, never creating one, for the object's lifetime.
 */
#include "tests/e2e/held_file.h"

HeldFile::HeldFile(const std::string& path, DWORD access, DWORD share)
    : m_file(CreateFileA(path.c_str(), access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))
{
}

HeldFile::~HeldFile()
{
    // A failed open left nothing to close.
    if (m_file != INVALID_HANDLE_VALUE)
        CloseHandle(m_file);
}
