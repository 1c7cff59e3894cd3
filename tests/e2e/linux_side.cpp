#include "tests/e2e/linux_side.h"

#include <windows.h>

#include "tools/outside/paths.h"

namespace
{
// Wine's own export of kernel32: the result is allocated on the process heap.
typedef char*(CDECL* UnixFileName)(const WCHAR* windowsPath);
}  // namespace

std::string UnixPath(const std::string& windowsPath)
{
    UnixFileName unixFileName =
        (UnixFileName)(void*)GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name");
    if (unixFileName == nullptr)
        return "";
    char* path = unixFileName(WidePath(windowsPath).c_str());
    if (path == nullptr)
        return "";
    std::string unixPath = path;
    HeapFree(GetProcessHeap(), 0, path);
    return unixPath;
}

// Wine hands a file that is no Windows program to the Linux side, the command line split
// into arguments the Windows way.
int StartUnixProgram(const std::string& program, const std::vector<std::string>& arguments)
{
    std::string windowsProgram = WindowsPath(program);
    std::string commandLine = "\"" + program + "\"";
    for (const std::string& argument : arguments)
        commandLine += " \"" + argument + "\"";
    std::vector<char> writable(commandLine.begin(), commandLine.end());
    writable.push_back(0);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    if (!CreateProcessA(windowsProgram.c_str(), writable.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info))
        return 0;
    if (info.hProcess != nullptr)
        CloseHandle(info.hProcess);
    if (info.hThread != nullptr)
        CloseHandle(info.hThread);
    return 1;
}
