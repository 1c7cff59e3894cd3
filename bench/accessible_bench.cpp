// What the accessible tree costs the program itself, under Wine or on Windows, measured in its
// own process with its own window code: a repaint of the main window before any reader asked
// (the program as it was), a repaint once a reader has asked (the paint, then the tree read
// again from the paint's layout), and a whole walk of the tree by a reader in the same process
// (no cross-process calls: the program's own share of a walk). Not a test: run it by hand on a
// table, with the client area's size, e.g.
//   scripts/wine-run build/windows/zavrik_accessible_bench.exe examples/datos.dbf 952 722
#include <objbase.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include <algorithm>
#include <vector>

#include "app/globals.h"
#include "app/main_window.h"
#include "app/table_watch.h"
#include "table/dbf_table.h"
#include "tests/e2e/accessible_walk.h"

namespace
{
const int kRepaints = 200;
const int kWalks = 21;
const int kUsageExitCode = 2;

double Microseconds()
{
    LARGE_INTEGER frequency;
    LARGE_INTEGER counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    return (double)counter.QuadPart * 1e6 / (double)frequency.QuadPart;
}

template <class Step>
double Median(int runs, Step step)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
    {
        double start = Microseconds();
        step();
        times.push_back(Microseconds() - start);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void Repaint()
{
    RedrawWindow(g_mainWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
        return kUsageExitCode;
    static DbfTable table;
    g_table = &table;
    if (!table.Open(argv[1]))
        return 1;
    HINSTANCE instance = GetModuleHandleA(nullptr);
    strcpy(g_windowClassName, "ZAVRIK_ACCESSIBLE_BENCH");
    strcpy(g_titleText, "Zavrik");
    RegisterMainWindowClass(instance);
    if (!CreateMainWindow(instance, SW_SHOWNORMAL))
        return 1;
    // As the program does: every paint reads the table by its name.
    StartTableWatch(g_mainWindow, argv[1]);
    RECT frame = {0, 0, atoi(argv[2]), atoi(argv[3])};
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, TRUE);
    SetWindowPos(g_mainWindow, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOZORDER | SWP_NOMOVE);
    RECT client = {};
    GetClientRect(g_mainWindow, &client);
    CoInitialize(nullptr);
    double before = Median(kRepaints, Repaint);
    Walk walk;
    WalkWindow(g_mainWindow, 0, &walk);
    double after = Median(kRepaints, Repaint);
    double walking = Median(kWalks, [&] { WalkWindow(g_mainWindow, 0, &walk); });
    printf("client area %ldx%ld, %zu objects in the tree\n", client.right, client.bottom,
           walk.objects.size());
    printf("repaint, no reader:          %8.0f us\n", before);
    printf("repaint, the tree read too:  %8.0f us\n", after);
    printf("whole walk, in the process:  %8.0f us\n", walking);
    DestroyWindow(g_mainWindow);
    CoUninitialize();
    table.Close();
    return 0;
}
