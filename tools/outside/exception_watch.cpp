/*
 * Runs a program under the Windows debugging calls and counts the exceptions it raises. Start
 * creates a thread that launches the process and then loops over its debug events until it exits;
 * Start itself waits only until the launch has succeeded or failed. From then on the thread writes
 * the count and the first exception, and the caller's thread reads them. Close waits for the
 * thread and resets the state, so that the object can be started again.
 */
#include "tools/outside/exception_watch.h"

#include <stdio.h>

#include "tools/outside/wait.h"

ExceptionWatch::ExceptionWatch()
    : m_thread(nullptr),
      m_startDone(nullptr),
      m_started(0),
      m_info(),
      m_startBreakpointSeen(0),
      m_count(0),
      m_firstCode(0),
      m_firstAddress(nullptr)
{
}

ExceptionWatch::~ExceptionWatch()
{
    Close();
}

int ExceptionWatch::Start(const std::string& exe, const std::string& commandLine, const std::string& folder,
                          PROCESS_INFORMATION* info)
{
    Close();
    m_exe = exe;
    // CreateProcessA takes a writable command line, so the text is kept in a buffer of its own
    // with a closing NUL.
    m_commandLine.assign(commandLine.begin(), commandLine.end());
    m_commandLine.push_back(0);
    m_folder = folder;
    m_startDone = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (m_startDone == nullptr)
        return 0;
    // Only the thread that starts a debugged process receives its events.
    m_thread = CreateThread(nullptr, 0, Follow, this, 0, nullptr);
    // StartProcess sets the event on failure too, so this wait ends either way. Before it, m_info
    // and m_started may still be changing on the other thread.
    if (m_thread != nullptr)
        WaitForSingleObject(m_startDone, INFINITE);
    *info = m_info;
    int started = m_thread != nullptr && m_started;
    if (!started)
        Close();
    return started;
}

std::string ExceptionWatch::DescribeFirst() const
{
    char text[64];
    snprintf(text, sizeof text, "0x%08lX at %p", (unsigned long)m_firstCode, m_firstAddress);
    return text;
}

void ExceptionWatch::Close()
{
    if (m_thread != nullptr)
    {
        WaitForSingleObject(m_thread, kExitTimeoutMs);
        CloseHandle(m_thread);
        m_thread = nullptr;
    }
    if (m_startDone != nullptr)
    {
        CloseHandle(m_startDone);
        m_startDone = nullptr;
    }
    m_started = 0;
    // The process handle is not closed here: Start has passed it to its caller in `info`.
    m_info = PROCESS_INFORMATION();
    m_startBreakpointSeen = 0;
    m_count = 0;
    m_firstCode = 0;
    m_firstAddress = nullptr;
}

DWORD WINAPI ExceptionWatch::Follow(void* watch)
{
    ExceptionWatch* self = (ExceptionWatch*)watch;
    self->StartProcess();
    if (self->m_started)
        self->FollowEvents();
    return 0;
}

void ExceptionWatch::StartProcess()
{
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    m_started = CreateProcessA(m_exe.c_str(), m_commandLine.data(), nullptr, nullptr, FALSE,
                               DEBUG_ONLY_THIS_PROCESS, nullptr, m_folder.c_str(), &startup, &m_info);
    if (m_started)
    {
        CloseHandle(m_info.hThread);
        m_info.hThread = nullptr;
    }
    SetEvent(m_startDone);
}

void ExceptionWatch::FollowEvents()
{
    for (;;)
    {
        DEBUG_EVENT event;
        if (!WaitForDebugEvent(&event, INFINITE))
            return;
        DWORD status = DBG_CONTINUE;
        switch (event.dwDebugEventCode)
        {
            case EXCEPTION_DEBUG_EVENT:
                status = OnException(event.u.Exception);
                break;
            case CREATE_PROCESS_DEBUG_EVENT:
                // The debugger owns the file handles that come with the process and DLL events;
                // left open, they would pile up with each DLL loaded.
                CloseHandle(event.u.CreateProcessInfo.hFile);
                break;
            case LOAD_DLL_DEBUG_EVENT:
                CloseHandle(event.u.LoadDll.hFile);
                break;
        }
        // The program's threads stay suspended until this call, so the exit event is continued too
        // before the loop ends.
        ContinueDebugEvent(event.dwProcessId, event.dwThreadId, status);
        if (event.dwDebugEventCode == EXIT_PROCESS_DEBUG_EVENT)
            return;
    }
}

// Every exception goes back to the program's own handlers, so that the run goes on as it
// would without a debugger.
DWORD ExceptionWatch::OnException(const EXCEPTION_DEBUG_INFO& exception)
{
    const EXCEPTION_RECORD& record = exception.ExceptionRecord;
    if (!m_startBreakpointSeen && record.ExceptionCode == EXCEPTION_BREAKPOINT)
    {
        m_startBreakpointSeen = 1;
        return DBG_CONTINUE;
    }
    // An exception that no handler takes is reported a second time; counting first chances alone
    // keeps it at one.
    if (exception.dwFirstChance)
    {
        if (m_count == 0)
        {
            m_firstCode = record.ExceptionCode;
            m_firstAddress = record.ExceptionAddress;
        }
        // The count rises after the code and address are stored, so whoever sees 1 finds both
        // filled in.
        InterlockedIncrement(&m_count);
    }
    return DBG_EXCEPTION_NOT_HANDLED;
}
