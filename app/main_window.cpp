#include "app/main_window.h"

#include "app/about_dialog.h"
#include "app/accessible_window.h"
#include "app/globals.h"
#include "app/table_watch.h"
#include "res/resource.h"
#include "table/dbf_table.h"
#include "view/table_view.h"

namespace
{
// The notification code in the high word is ignored, so menu and accelerator act alike.
LRESULT OnCommand(HWND window, WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam))
    {
        case CMD_ABOUT:
            DialogBoxParamA(g_instance, MAKEINTRESOURCEA(RES_DIALOG_ABOUT), window, AboutDialogProc, 0);
            return 0;
        case CMD_EXIT:
            DestroyWindow(window);
            return 0;
    }
    return DefWindowProcA(window, WM_COMMAND, wParam, lParam);
}

// The window's picture, drawn into `dc`: the table as this message reads it, or the one line
// that says why it cannot be read now (`*problem`); nothing before WinMain has opened it.
// Texts are in the user's colours: the view lays each on a box of the background colour, and
// the glyphs need no box of their own. Returns the table drawn, or null.
const DbfTable* PaintContent(HWND window, HDC dc, const char** problem)
{
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    SetBkMode(dc, TRANSPARENT);
    *problem = nullptr;
    const DbfTable* table = TableToShow(problem);
    if (table)
    {
        DbfReading reading = table->Reading();
        ReleaseTableKeepingShown(window, dc, reading);
        PaintTable(dc, *table, reading);
    }
    else if (*problem)
        PaintProblem(dc, *problem);
    return table;
}

// Screen readers get their texts from the same reading as the picture. The reading ends before
// EndPaint, which under Wine puts the picture on the screen: the table is held only while it
// is read.
void OnPaint(HWND window)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    const char* problem = nullptr;
    const DbfTable* table = PaintContent(window, dc, &problem);
    AfterAccessiblePaint(window, dc, table, problem);
    EndTableReading();
    EndPaint(window, &paint);
}

// Another program's context (PrintWindow, a capture tool, a thumbnail): the same picture, cut
// to the client area as a paint is, and the context given back with its own state. Its
// background is erased before, by WM_ERASEBKGND.
void OnPrintClient(HWND window, HDC dc)
{
    RECT client;
    if (!GetClientRect(window, &client))
        return;
    int saved = SaveDC(dc);
    IntersectClipRect(dc, client.left, client.top, client.right, client.bottom);
    const char* problem = nullptr;
    PaintContent(window, dc, &problem);
    RestoreDC(dc, saved);
}

LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
        case WM_COMMAND:
            return OnCommand(window, wParam, lParam);
        case WM_PAINT:
            OnPaint(window);
            return 0;
        case WM_PRINTCLIENT:
            OnPrintClient(window, (HDC)wParam);
            return 0;
        case WM_SYSCOLORCHANGE:
            // The background is erased too: the class brush follows the new scheme.
            InvalidateRect(window, NULL, TRUE);
            return 0;
        case WM_DESTROY:
            EndAccessibleWindow(window);
            EndTableWatch();
            PostQuitMessage(0);
            return 0;
        case WM_GETOBJECT:
            return OnAccessibleGetObject(window, wParam, lParam);
        case WM_KEYDOWN:
            if (OnAccessibleKey(window, wParam))
                return 0;
            break;
        case WM_SETFOCUS:
            OnAccessibleFocus(window);
            return 0;
        case WM_TIMER:
            if (OnTableWatchTimer(window, wParam))
                return 0;
            break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
}  // namespace

ATOM RegisterMainWindowClass(HINSTANCE instance)
{
    WNDCLASSEXA windowClass;
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = MainWindowProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(RES_ICON_LARGE));
    windowClass.hCursor = LoadCursorA(NULL, IDC_ARROW);
    windowClass.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    windowClass.lpszMenuName = MAKEINTRESOURCEA(RES_MENU_MAIN);
    windowClass.lpszClassName = g_windowClassName;
    // At the small-icon size, so that the icon's own small images are chosen rather than a
    // large one shrunk.
    windowClass.hIconSm =
        (HICON)LoadImageA(instance, MAKEINTRESOURCEA(RES_ICON_SMALL), IMAGE_ICON,
                          GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR);
    return RegisterClassExA(&windowClass);
}

int CreateMainWindow(HINSTANCE instance, int showCommand)
{
    g_instance = instance;
    // The class supplies the menu.
    HWND window = CreateWindowExA(0, g_windowClassName, g_titleText, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0,
                                  CW_USEDEFAULT, 0, NULL, NULL, instance, NULL);
    if (!window)
        return 0;
    g_mainWindow = window;
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    return 1;
}

// Whatever a message read of the table is released before its handling returns, nested ones
// (the paints an About box's own loop dispatches) included: nothing is held while the window
// waits for its next message.
LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = HandleMessage(window, message, wParam, lParam);
    EndTableReading();
    return result;
}
