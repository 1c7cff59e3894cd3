#include "tools/outside/zavrik_process.h"

#include <vector>

#include "tools/outside/wait.h"

namespace
{
const UINT kKilledExitCode = 0xDEAD;

std::string CommandLine(const std::string& exe, const std::string& arguments)
{
    std::string commandLine = "\"" + exe + "\"";
    if (!arguments.empty())
        commandLine += " " + arguments;
    return commandLine;
}
}  // namespace

ZavrikProcess::ZavrikProcess() : m_info() {}

ZavrikProcess::~ZavrikProcess()
{
    Kill();
}

int ZavrikProcess::Start(const std::string& exe, const std::string& folder, const std::string& arguments)
{
    Kill();
    std::string commandLine = CommandLine(exe, arguments);
    std::vector<char> writable(commandLine.begin(), commandLine.end());
    writable.push_back(0);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    if (!CreateProcessA(exe.c_str(), writable.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                        &startup, &m_info))
    {
        m_info = PROCESS_INFORMATION();
        return 0;
    }
    CloseHandle(m_info.hThread);
    m_info.hThread = nullptr;
    return 1;
}

int ZavrikProcess::StartWatched(const std::string& exe, const std::string& folder,
                                const std::string& arguments)
{
    Kill();
    if (m_watch.Start(exe, CommandLine(exe, arguments), folder, &m_info))
        return 1;
    m_info = PROCESS_INFORMATION();
    return 0;
}

int ZavrikProcess::IsRunning() const
{
    return m_info.hProcess != nullptr && WaitForSingleObject(m_info.hProcess, 0) == WAIT_TIMEOUT;
}

int ZavrikProcess::WaitForExit(DWORD timeoutMs, DWORD* exitCode) const
{
    if (m_info.hProcess == nullptr || WaitForSingleObject(m_info.hProcess, timeoutMs) != WAIT_OBJECT_0)
        return 0;
    return GetExitCodeProcess(m_info.hProcess, exitCode) ? 1 : 0;
}

void ZavrikProcess::Kill()
{
    if (m_info.hProcess == nullptr)
        return;
    if (IsRunning())
    {
        TerminateProcess(m_info.hProcess, kKilledExitCode);
        WaitForSingleObject(m_info.hProcess, kExitTimeoutMs);
    }
    CloseHandle(m_info.hProcess);
    m_info = PROCESS_INFORMATION();
    m_watch.Close();
}
