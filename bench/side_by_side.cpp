/*
 * Runs another program for a timing driver and reduces the measured times to quantiles. The
 * process handles and the window stay in the caller's ProgramWindow between the start and the
 * stop, so each start needs its stop.
 */
#include "bench/side_by_side.h"

#include <stdio.h>

#include <algorithm>
#include <string>

#include "tools/outside/top_windows.h"

int StartProgramWindow(const char* label, const char* folder, const char* path, DWORD timeoutMs,
                       ProgramWindow* program)
{
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    std::string commandLine = std::string("\"") + path + "\"";
    // CreateProcessA takes a writable, zero-terminated line, which this copy provides.
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back(0);
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, folder, &startup,
                        &program->process))
    {
        fprintf(stderr, "%s: CreateProcess failed, error %lu\n", label, GetLastError());
        return 0;
    }
    WaitForInputIdle(program->process.hProcess, timeoutMs);
    program->window = WaitForProcessWindow(program->process.hProcess, program->process.dwProcessId, nullptr,
                                           nullptr, timeoutMs);
    // The process is left running here with its handles in `program`; StopProgramWindow still has
    // to end it.
    if (program->window == nullptr)
        fprintf(stderr, "%s: no window\n", label);
    return program->window != nullptr;
}

void StopProgramWindow(ProgramWindow* program, DWORD timeoutMs)
{
    if (program->process.hProcess == nullptr)
        return;
    PostMessageA(program->window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(program->process.hProcess, timeoutMs) != WAIT_OBJECT_0)
        TerminateProcess(program->process.hProcess, 1);
    CloseHandle(program->process.hThread);
    CloseHandle(program->process.hProcess);
    // Clearing the handles makes a second call return at the null check above.
    program->process = PROCESS_INFORMATION();
}

double Quantile(std::vector<double> values, double q)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // Adding 0.5 rounds to the nearest index: ten values at q 0.25 give 2.75, so index 2.
    return values[(size_t)(q * (double)(values.size() - 1) + 0.5)];
}
