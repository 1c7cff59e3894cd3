// A run of zavrik.exe with the driver as its debugger, on a thread of its own that follows the
// run's debug events. Every exception raised in the program is seen there, even one that Wine
// swallows inside a window procedure, which otherwise leaves no trace but an unfinished paint.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class ExceptionWatch
{
public:
    ExceptionWatch();
    ~ExceptionWatch();

    // Starts the program on the watching thread as CreateProcessA would with these arguments:
    // 1 with `info` filled, its thread handle already closed, when it started.
    int Start(const std::string& exe, const std::string& commandLine, const std::string& folder,
              PROCESS_INFORMATION* info);

    // Exceptions raised in the program so far, each counted once at its first chance, apart
    // from the breakpoint at which a debugged process begins.
    long Count() const { return m_count; }
    // "0xC0000005 at 0x..." for the first of them.
    std::string DescribeFirst() const;

    // Waits for the watching thread, which ends once the program has ended.
    void Close();

private:
    ExceptionWatch(const ExceptionWatch&);
    ExceptionWatch& operator=(const ExceptionWatch&);

    static DWORD WINAPI Follow(void* watch);
    void StartProcess();
    void FollowEvents();
    // The status to continue with.
    DWORD OnException(const EXCEPTION_DEBUG_INFO& exception);

    HANDLE m_thread;
    HANDLE m_startDone;
    std::string m_exe;
    std::vector<char> m_commandLine;
    std::string m_folder;
    int m_started;
    PROCESS_INFORMATION m_info;
    int m_startBreakpointSeen;
    volatile LONG m_count;
    DWORD m_firstCode;
    void* m_firstAddress;
};
