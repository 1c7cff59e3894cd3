// One run of zavrik.exe in a folder of the caller's choice. A run still going when the object
// ends is killed, so a failed step never leaves the program behind.
#pragma once

#include <windows.h>

#include <string>

#include "tools/outside/exception_watch.h"

class ZavrikProcess
{
public:
    ZavrikProcess();
    ~ZavrikProcess();

    // Starts `exe` with `folder` as its current directory and `arguments` after its name on
    // the command line: 1 when it started.
    int Start(const std::string& exe, const std::string& folder, const std::string& arguments);
    // The same with the driver as its debugger, which counts the exceptions raised in it.
    int StartWatched(const std::string& exe, const std::string& folder, const std::string& arguments);
    // The exceptions of a run started watched.
    const ExceptionWatch& Exceptions() const { return m_watch; }

    DWORD Id() const { return m_info.dwProcessId; }
    HANDLE Handle() const { return m_info.hProcess; }
    int IsRunning() const;

    // 1 with the exit code when the program has ended within the timeout.
    int WaitForExit(DWORD timeoutMs, DWORD* exitCode) const;
    // Ends the program if it still runs, and forgets it.
    void Kill();

private:
    ZavrikProcess(const ZavrikProcess&);
    ZavrikProcess& operator=(const ZavrikProcess&);

    PROCESS_INFORMATION m_info;
    ExceptionWatch m_watch;
};
