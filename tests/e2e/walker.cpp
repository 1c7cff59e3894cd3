// A reader of another program's accessible tree, of either width: prints the walk of the
// window it is given (WalkText), then its faults, and ends with 0 when the window could be
// asked for. With --walks=N it walks N times without checking and prints the median time of a
// walk in microseconds instead; with --maximize it maximises the window first (for measuring a
// window as large as the screen, where no window manager does it).
//   zavrik_walker.exe WINDOW [--walks=N] [--maximize]
// WINDOW is the window's handle in hexadecimal, or the class of a top-level window.
#include <fcntl.h>
#include <io.h>
#include <objbase.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <vector>

#include "tests/e2e/accessible_walk.h"
#include "tools/outside/dpi_aware.h"

namespace
{
const int kUsageExitCode = 2;
const int kNoTreeExitCode = 3;
const int kNotDpiAwareExitCode = 4;

int PrintWalk(HWND window)
{
    Walk walk;
    if (!WalkWindow(window, 1, &walk))
        return kNoTreeExitCode;
    std::string text = WalkText(walk);
    fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}

int PrintWalkTime(HWND window, int walks)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    std::vector<double> times;
    size_t objects = 0;
    for (int i = 0; i < walks; ++i)
    {
        Walk walk;
        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        if (!WalkWindow(window, 0, &walk))
            return kNoTreeExitCode;
        QueryPerformanceCounter(&end);
        times.push_back((double)(end.QuadPart - start.QuadPart) * 1e6 / (double)frequency.QuadPart);
        objects = walk.objects.size();
    }
    std::sort(times.begin(), times.end());
    printf("%zu objects, median walk %.0f us\n", objects, times[times.size() / 2]);
    return 0;
}
}  // namespace

int main(int argc, char** argv)
{
    if (!DeclareDpiAware())
        return kNotDpiAwareExitCode;
    if (argc < 2)
        return kUsageExitCode;
    char* end = nullptr;
    HWND window = (HWND)(uintptr_t)strtoull(argv[1], &end, 16);
    if (*end != 0)
        window = FindWindowA(argv[1], nullptr);
    int walks = 0;
    for (int i = 2; i < argc; ++i)
    {
        if (strncmp(argv[i], "--walks=", 8) == 0)
            walks = atoi(argv[i] + 8);
        else if (strcmp(argv[i], "--maximize") == 0)
            ShowWindow(window, SW_MAXIMIZE);
        else
            return kUsageExitCode;
    }
    // The walk's own line ends, as the driver's walk has them.
    _setmode(_fileno(stdout), _O_BINARY);
    CoInitialize(nullptr);
    int code = walks > 0 ? PrintWalkTime(window, walks) : PrintWalk(window);
    fflush(stdout);
    CoUninitialize();
    return code;
}
