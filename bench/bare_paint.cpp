// The bare program a paint of Zavrik's is compared with: a window of the same class style,
// background and one-line menu bar, whose paint makes the same text calls, with the same
// texts at the same positions and in the same colours, that Zavrik's paint makes for the example
// table (examples/datos.dbf, ten records of nine fields, at 96 dots per inch), and nothing else:
// no table is read. Every text of that table reaches a default window (952 x 722) and a
// maximised one alike, so one list serves both. What a paint of Zavrik costs beyond this is its
// own code. Not a test: started by zavrik_redraw_timer.exe, which times its paints.
//
// Built with ZAVRIK_BARE_READS (zavrik_bare_reading_paint.exe), each paint also makes the file
// calls that a reading of the table needs at the least, as Zavrik reads it for each paint: one
// open of datos.dbf by its name, its mapping and a view of it, released after the texts; and a
// timer wakes the window once a second, as Zavrik's looks do, to do nothing.
#include <string.h>
#include <windows.h>

#include "bench/example_texts.h"

namespace
{
const char kClassName[] = "ZavrikBarePaint";
const char kTitle[] = "Pintura desnuda";
const UINT kMenuFile = 1;
const UINT kMenuHelp = 2;

void DrawTexts(HDC dc)
{
    DrawPlacedTexts(dc, kExampleTexts);
}

#ifdef ZAVRIK_BARE_READS
const UINT_PTR kTimer = 1;
const UINT kTimerPeriodMs = 1000;

void DrawReading(HDC dc)
{
    HANDLE file = CreateFileA("datos.dbf", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    HANDLE mapping =
        file != INVALID_HANDLE_VALUE ? CreateFileMappingA(file, NULL, PAGE_READONLY, 0, 0, NULL) : NULL;
    const void* view = mapping ? MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0) : NULL;
    DrawTexts(dc);
    if (view)
        UnmapViewOfFile(view);
    if (mapping)
        CloseHandle(mapping);
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
}
#endif

void OnPaint(HWND window)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    SetBkMode(dc, TRANSPARENT);
#ifdef ZAVRIK_BARE_READS
    DrawReading(dc);
#else
    DrawTexts(dc);
#endif
    EndPaint(window, &paint);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
        case WM_PAINT:
            OnPaint(window);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        case WM_TIMER:
            return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Two items, as Zavrik's menu bar has: one line of it, so that the client area is the same.
HMENU MakeMenuBar()
{
    HMENU bar = CreateMenu();
    AppendMenuA(bar, MF_STRING, kMenuFile, "&Archivo");
    AppendMenuA(bar, MF_STRING, kMenuHelp, "Ay&uda");
    return bar;
}
}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand)
{
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(NULL, IDC_ARROW);
    windowClass.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    windowClass.lpszClassName = kClassName;
    if (!RegisterClassExA(&windowClass))
        return 1;
    HWND window = CreateWindowExA(0, kClassName, kTitle, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, CW_USEDEFAULT,
                                  0, NULL, MakeMenuBar(), instance, NULL);
    if (!window)
        return 1;
    ShowWindow(window, showCommand);
    UpdateWindow(window);
#ifdef ZAVRIK_BARE_READS
    SetTimer(window, kTimer, kTimerPeriodMs, NULL);
#endif
    MSG msg;
    while (GetMessageA(&msg, NULL, 0, 0) > 0)
    {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
