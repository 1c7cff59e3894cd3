/*
 * Builds the picture a window's client area should show for a table and waits until the screen
 * matches it. The expected picture uses the window's current client size and its DC's resolution,
 * so it must be built again after a resize.
 */
#include "tools/outside/view_check.h"

#include "tools/outside/text_render.h"
#include "tools/outside/wait.h"

Layout LayoutOf(HWND window)
{
    HDC dc = GetDC(window);
    if (dc == nullptr)
        return Layout();
    Layout layout(GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY));
    ReleaseDC(window, dc);
    return layout;
}

Image ExpectedClient(HWND window, const TableReading& table)
{
    RECT client;
    if (!GetClientRect(window, &client) || client.right <= 0 || client.bottom <= 0)
        return Image();
    Layout layout = LayoutOf(window);
    return RenderTexts(ExpectedTexts(table, client.right, client.bottom, layout), client.right, client.bottom,
                       layout.linePitch);
}

int WaitForClient(HWND window, const Image& expected, DWORD timeoutMs, Image* last)
{
    // Each try stores a fresh capture in `last`, which leaves the latest picture to the caller
    // after a timeout. Differing sizes count as -1 and so keep the wait going.
    return WaitUntil(timeoutMs,
                     [&]
                     {
                         *last = CaptureClient(window);
                         return CountDifferences(*last, expected, nullptr) == 0;
                     });
}
