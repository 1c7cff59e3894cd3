// The floor that scripts/measure-startup holds zavrik.exe's start-up against: the least a
// Win32 program does to show the same window with the same first paint. The same class name,
// style and background, the same window style, title and default size, a menu bar of the
// same two pop-ups (made in code, so the client area is the same size), and the texts of the
// table's paint as the end-to-end driver expects them, from the driver's own reading of
// datos.dbf, read whole with ReadFile. Nothing else: no table library, no icons, no DPI
// declaration, accelerators or timer, no stack canary, and one paint. Built by the Windows
// presets with the product's compiler and static runtime (bench/CMakeLists.txt); not part of the
// product or of its tests.
#include <windows.h>

#include "tools/outside/expected_view.h"
#include "tools/outside/program.h"
#include "tools/outside/table_reading.h"

namespace
{
Bytes g_file;
TableReading* g_reading = nullptr;

int ReadTable(Bytes* bytes)
{
    HANDLE file =
        CreateFileA(kTableName, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    DWORD size = GetFileSize(file, nullptr);
    DWORD read = 0;
    bytes->resize(size);
    int done =
        size != INVALID_FILE_SIZE && ReadFile(file, bytes->data(), size, &read, nullptr) && read == size;
    CloseHandle(file);
    return done;
}

void OnPaint(HWND window)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkMode(dc, TRANSPARENT);
    RECT client;
    GetClientRect(window, &client);
    Layout layout(GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY));
    for (const PlacedText& placed : ExpectedTexts(*g_reading, client.right, client.bottom, layout))
        TextOutA(dc, placed.x, placed.y, placed.text.data(), (int)placed.text.size());
    EndPaint(window, &paint);
}

LRESULT CALLBACK FloorWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
        case WM_PAINT:
            OnPaint(window);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The program's menu bar: its pop-ups' titles, one item each.
HMENU MakeMenuBar()
{
    HMENU bar = CreateMenu();
    for (const std::string& title : kMenuTitles)
    {
        HMENU popup = CreatePopupMenu();
        AppendMenuA(popup, MF_STRING, kCommandExit, "Salir");
        AppendMenuA(bar, MF_POPUP, (UINT_PTR)popup, title.c_str());
    }
    return bar;
}
}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand)
{
    if (!ReadTable(&g_file))
        return 1;
    TableReading reading(g_file);
    if (reading.Failure())
        return 1;
    g_reading = &reading;
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = FloorWindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    windowClass.lpszClassName = kMainClass;
    if (!RegisterClassExA(&windowClass))
        return 1;
    HWND window = CreateWindowExA(0, kMainClass, kMainTitle, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0,
                                  CW_USEDEFAULT, 0, nullptr, MakeMenuBar(), instance, nullptr);
    if (!window)
        return 1;
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    MSG msg = {};
    while (GetMessageA(&msg, nullptr, 0, 0) > 0)
    {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return (int)msg.wParam;
}
