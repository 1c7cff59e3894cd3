/*
 * Shows a real window of the driver's own for a moment, with an empty pop-up under each title,
 * captures its pixels and destroys it. The rectangles handed back are relative to the window's top
 * left corner, so they can be used to crop the returned image. Callers test the image first, since
 * an empty one means failure.
 */
#include "tests/e2e/menu_bar.h"

namespace
{
const char kReferenceClass[] = "ZavrikE2eReference";
const DWORD kProgramStyle = WS_OVERLAPPEDWINDOW;

int RegisterReferenceClass()
{
    // Kept for the life of the process; a failed registration leaves 0, so the next call tries
    // again.
    static ATOM atom = 0;
    if (atom == 0)
    {
        WNDCLASSEXA windowClass = {};
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = CS_HREDRAW | CS_VREDRAW;
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        windowClass.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
        windowClass.lpszClassName = kReferenceClass;
        atom = RegisterClassExA(&windowClass);
    }
    return atom != 0;
}

HMENU MenuOf(const std::vector<std::string>& titles)
{
    HMENU bar = CreateMenu();
    for (const std::string& title : titles)
        AppendMenuA(bar, MF_POPUP | MF_STRING, (UINT_PTR)CreatePopupMenu(), title.c_str());
    return bar;
}

void DispatchPending()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&message);
}
}  // namespace

Image ReferenceWindow(const RECT& place, const std::vector<std::string>& titles, RECT* band, RECT* client)
{
    if (!RegisterReferenceClass())
        return Image();
    // The window owns the menu and destroys it with itself.
    HWND window = CreateWindowExA(0, kReferenceClass, "", kProgramStyle, place.left, place.top,
                                  place.right - place.left, place.bottom - place.top, nullptr, MenuOf(titles),
                                  GetModuleHandleA(nullptr), nullptr);
    if (window == nullptr)
        return Image();
    ShowWindow(window, SW_SHOWNOACTIVATE);
    UpdateWindow(window);
    DrawMenuBar(window);
    // Messages queued by showing the window are handled before its pixels are read.
    DispatchPending();
    Image image = CaptureWindow(window);
    MENUBARINFO bar = {};
    bar.cbSize = sizeof bar;
    RECT area;
    if (!GetMenuBarInfo(window, OBJID_MENU, 0, &bar) || !GetWindowRect(window, &area))
        image = Image();
    *band = bar.rcBar;
    // rcBar is in screen coordinates: a window with its top at 50 and its bar at 80 gives a band
    // starting at 30.
    OffsetRect(band, -area.left, -area.top);
    POINT origin = {0, 0};
    // GetClientRect starts at 0, 0, so the shift is the distance from the window's corner to the
    // client area's.
    if (client != nullptr && GetClientRect(window, client) && ClientToScreen(window, &origin))
        OffsetRect(client, origin.x - area.left, origin.y - area.top);
    DestroyWindow(window);
    DispatchPending();
    return image;
}
