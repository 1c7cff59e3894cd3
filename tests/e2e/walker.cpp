// A reader of another program's accessible tree, of either width: prints the walk of the
// window it is given (WalkText), then its faults, and ends with 0 when the window could be
// asked for. With --table it prints the table as IAccessible2 gives it instead
// (ReadTableThroughAccessible2). With --walks=N it walks N times without checking (reads the
// table N times with --table) and prints the median time of one in microseconds instead; with
// --maximize it maximises the window first (for measuring a window as large as the screen,
// where no window manager does it). With --hold=EVENT it takes the client and the table objects,
// sets the named event, and holds them until its input ends; then it prints what a call on
// each answers (two HRESULTs in hexadecimal), as a reader still holding objects of a window
// that ended meanwhile finds. With --close it closes the window at the end (for measuring by
// hand).
//   zavrik_walker.exe WINDOW [--table] [--walks=N] [--maximize] [--hold=EVENT] [--close]
// WINDOW is the window's handle in hexadecimal, or the class of a top-level window.
#include <fcntl.h>
#include <io.h>
#include <objbase.h>
#include <oleacc.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <vector>

#include "tests/e2e/accessible2_walk.h"
#include "tests/e2e/accessible_walk.h"
#include "tools/outside/dpi_aware.h"

namespace
{
const int kUsageExitCode = 2;
const int kNoTreeExitCode = 3;
const int kNotDpiAwareExitCode = 4;

// One reading of the window: its walk, or its table through IAccessible2; 0 when the window
// gives no tree.
int ReadOnce(HWND window, bool table, bool check, std::string* text, size_t* objects)
{
    if (table)
        return ReadTableThroughAccessible2(window, text);
    Walk walk;
    if (!WalkWindow(window, check ? 1 : 0, &walk))
        return 0;
    *text = WalkText(walk);
    *objects = walk.objects.size();
    return 1;
}

int HoldObjects(HWND window, const char* eventName)
{
    IAccessible* client = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, (DWORD)OBJID_CLIENT, IID_IAccessible, (void**)&client)) ||
        !client)
        return kNoTreeExitCode;
    LONG count = 0;
    client->get_accChildCount(&count);
    VARIANT last;
    VariantInit(&last);
    last.vt = VT_I4;
    last.lVal = count;
    IDispatch* table = nullptr;
    client->get_accChild(last, &table);
    HANDLE held = OpenEventA(EVENT_MODIFY_STATE, FALSE, eventName);
    if (!table || !held)
        return kNoTreeExitCode;
    SetEvent(held);
    CloseHandle(held);
    char line[64];
    while (fgets(line, sizeof line, stdin))
    {
    }
    HRESULT clientAnswer = client->get_accChildCount(&count);
    IAccessible* accessible = nullptr;
    HRESULT tableAnswer = table->QueryInterface(IID_IAccessible, (void**)&accessible);
    if (SUCCEEDED(tableAnswer))
    {
        tableAnswer = accessible->get_accChildCount(&count);
        accessible->Release();
    }
    printf("%08lx %08lx\n", (unsigned long)clientAnswer, (unsigned long)tableAnswer);
    table->Release();
    client->Release();
    return 0;
}

int PrintReading(HWND window, bool table)
{
    std::string text;
    size_t objects = 0;
    if (!ReadOnce(window, table, true, &text, &objects))
        return kNoTreeExitCode;
    fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}

int PrintReadingTime(HWND window, bool table, int walks)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    std::vector<double> times;
    size_t objects = 0;
    for (int i = 0; i < walks; ++i)
    {
        std::string text;
        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        if (!ReadOnce(window, table, false, &text, &objects))
            return kNoTreeExitCode;
        QueryPerformanceCounter(&end);
        times.push_back((double)(end.QuadPart - start.QuadPart) * 1e6 / (double)frequency.QuadPart);
        if (table)
            objects = (size_t)std::count(text.begin(), text.end(), '\n');
    }
    std::sort(times.begin(), times.end());
    printf("%zu %s, median walk %.0f us\n", objects, table ? "lines" : "objects", times[times.size() / 2]);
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
    bool table = false;
    const char* holdEvent = nullptr;
    bool close = false;
    for (int i = 2; i < argc; ++i)
    {
        if (strncmp(argv[i], "--walks=", 8) == 0)
            walks = atoi(argv[i] + 8);
        else if (strcmp(argv[i], "--table") == 0)
            table = true;
        else if (strncmp(argv[i], "--hold=", 7) == 0)
            holdEvent = argv[i] + 7;
        else if (strcmp(argv[i], "--close") == 0)
            close = true;
        else if (strcmp(argv[i], "--maximize") == 0)
            ShowWindow(window, SW_MAXIMIZE);
        else
            return kUsageExitCode;
    }
    // The walk's own line ends, as the driver's walk has them.
    _setmode(_fileno(stdout), _O_BINARY);
    CoInitialize(nullptr);
    int code = holdEvent   ? HoldObjects(window, holdEvent)
               : walks > 0 ? PrintReadingTime(window, table, walks)
                           : PrintReading(window, table);
    fflush(stdout);
    CoUninitialize();
    if (close)
        PostMessageA(window, WM_CLOSE, 0, 0);
    return code;
}
