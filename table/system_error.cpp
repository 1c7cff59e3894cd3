#include "table/system_error.h"

#include <stdio.h>
#include <string.h>

namespace
{
const int kFallbackTextSize = 64;

// The text without the line break the system ends it with, which a line of the window would
// show as a box.
void CopyLine(const char* text, char* line, size_t size)
{
    snprintf(line, size, "%s", text);
    size_t length = strlen(line);
    while (length > 0 && (line[length - 1] == '\r' || line[length - 1] == '\n'))
        line[--length] = 0;
}

// A box, or the line and the code that refused it.
void Report(OpenProblem* problem, const char* caption, const char* text, DWORD code)
{
    if (problem == nullptr)
    {
        MessageBoxA(nullptr, text, caption, kMessageStyle);
        return;
    }
    CopyLine(text, problem->text, sizeof problem->text);
    problem->error = code;
}
}  // namespace

void ReportFailure(OpenProblem* problem, const char* caption, const char* text)
{
    Report(problem, caption, text, 0);
}

void ReportSystemError(OpenProblem* problem, const char* caption, DWORD code)
{
    char* text = nullptr;
    DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_FROM_SYSTEM, nullptr,
        code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), (LPSTR)&text, 0, nullptr);
    if (length == 0 || text == nullptr)
    {
        char fallback[kFallbackTextSize];
        snprintf(fallback, sizeof fallback, "Error del sistema %lu", (unsigned long)code);
        Report(problem, caption, fallback, code);
        return;
    }
    Report(problem, caption, text, code);
    LocalFree(text);
}
