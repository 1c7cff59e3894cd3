/*
 * Draws texts into an off-screen bitmap and returns its pixels, and measures texts in the same
 * font. Each function makes its own memory DC and restores the DC's former objects before deleting
 * it. The measurements hold for the drawn picture because all three select SYSTEM_FONT.
 */
#include "tools/outside/text_render.h"

Image RenderTexts(const std::vector<PlacedText>& texts, int width, int height, int linePitch)
{
    Image image;
    HDC dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    HBITMAP bitmap = CreateCanvasBitmap(dc, width, height, &bits);
    if (bitmap == nullptr)
    {
        DeleteDC(dc);
        return image;
    }
    HGDIOBJ previousBitmap = SelectObject(dc, bitmap);
    HGDIOBJ previousFont = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    RECT all = {0, 0, width, height};
    FillRect(dc, &all, GetSysColorBrush(COLOR_WINDOW));
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    // An opaque background would fill the full text height and wipe out the rows that boxTop
    // spares.
    SetBkMode(dc, TRANSPARENT);
    HBRUSH boxBrush = GetSysColorBrush(COLOR_WINDOW);
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    // With a font 16 high and a pitch of 13, boxTop is 3: the box leaves its line's top three rows
    // alone, where the line above still has its feet. When the pitch is at least the height, it is
    // 0.
    int boxTop = metrics.tmHeight > linePitch ? metrics.tmHeight - linePitch : 0;
    for (const PlacedText& placed : texts)
    {
        SIZE extent = {};
        GetTextExtentPoint32A(dc, placed.text.data(), (int)placed.text.size(), &extent);
        RECT box = {placed.x, placed.y + boxTop, placed.x + extent.cx, placed.y + metrics.tmHeight};
        FillRect(dc, &box, boxBrush);
        TextOutA(dc, placed.x, placed.y, placed.text.data(), (int)placed.text.size());
    }
    // The pixels have to be copied out before the bitmap is deleted below.
    image = ReadCanvas(bitmap, width, height);
    SelectObject(dc, previousFont);
    SelectObject(dc, previousBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return image;
}

int TextHeight()
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previousFont = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, previousFont);
    DeleteDC(dc);
    return metrics.tmHeight;
}

int TextWidth(const std::string& text)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previousFont = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    SIZE extent = {};
    // The length is passed explicitly, and the text is measured as a single line.
    GetTextExtentPoint32A(dc, text.data(), (int)text.size(), &extent);
    SelectObject(dc, previousFont);
    DeleteDC(dc);
    return extent.cx;
}
