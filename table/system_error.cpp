#include "table/system_error.h"

#include <stdio.h>

namespace
{
const int kFallbackTextSize = 64;
}

void ReportSystemError(const char* caption, DWORD code)
{
    char* text = nullptr;
    DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_FROM_SYSTEM, nullptr,
        code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), (LPSTR)&text, 0, nullptr);
    if (length == 0 || text == nullptr)
    {
        char fallback[kFallbackTextSize];
        snprintf(fallback, sizeof fallback, "Error del sistema %lu", (unsigned long)code);
        MessageBoxA(nullptr, fallback, caption, kMessageStyle);
        return;
    }
    MessageBoxA(nullptr, text, caption, kMessageStyle);
    LocalFree(text);
}
