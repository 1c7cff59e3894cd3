// What the drivers that time programs side by side share (zavrik_redraw_timer.exe,
// zavrik_change_delay.exe): a program started in its folder until its main window is there,
// ended by closing that window, and the quantiles of what was measured.
#pragma once

#include <windows.h>

#include <vector>

struct ProgramWindow
{
    PROCESS_INFORMATION process = {};
    HWND window = nullptr;
};

// Starts the program `path` in `folder` and waits up to `timeoutMs` for its main window: 1 when
// it is there; else 0, after saying why on standard error under `label`.
int StartProgramWindow(const char* label, const char* folder, const char* path, DWORD timeoutMs,
                       ProgramWindow* program);

// Closes the program's window, ends the process if it has not ended within `timeoutMs`, and
// releases its handles. Nothing for a program that never started.
void StopProgramWindow(ProgramWindow* program, DWORD timeoutMs);

// The value at fraction `q` (0 to 1) of the sorted `values`, by the nearest rank; 0 for none.
double Quantile(std::vector<double> values, double q);
