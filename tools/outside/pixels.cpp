/*
 * Copies what a window shows into an Image, and cuts and compares such pictures. CaptureClient and
 * CaptureWindow differ in the rectangle and DC they use; both pass through CaptureDc, which blits
 * into a 32-bit DIB section and lets ReadCanvas copy its memory out. Failure is reported as an
 * Image of size 0 by 0.
 */
#include "tools/outside/pixels.h"

#include <string.h>

namespace
{
// The top byte of a 32-bit GDI pixel carries no colour and may hold anything, so it is cleared to
// let pixels be compared as whole numbers.
const uint32_t kColourMask = 0x00FFFFFF;
const int kBitsPerPixel = 32;

Image CaptureDc(HDC source, int width, int height)
{
    Image image;
    if (source == nullptr || width <= 0 || height <= 0)
        return image;
    HDC memory = CreateCompatibleDC(source);
    void* bits = nullptr;
    HBITMAP bitmap = CreateCanvasBitmap(memory, width, height, &bits);
    if (bitmap != nullptr)
    {
        HGDIOBJ previous = SelectObject(memory, bitmap);
        if (BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY))
            image = ReadCanvas(bitmap, width, height);
        // A bitmap cannot be deleted while it is selected into a DC, so the previous one goes back
        // first.
        SelectObject(memory, previous);
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    return image;
}
}  // namespace

HBITMAP CreateCanvasBitmap(HDC dc, int width, int height, void** bits)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // With a positive height the bottom row would come first in memory, and At(x, 0) would return
    // the picture's last line.
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = kBitsPerPixel;
    info.bmiHeader.biCompression = BI_RGB;
    return CreateDIBSection(dc, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

Image ReadCanvas(HBITMAP bitmap, int width, int height)
{
    // GDI may still hold drawing calls in its batch; they must reach the bitmap before its memory
    // is read directly.
    GdiFlush();
    DIBSECTION section;
    Image image;
    // GetObject fills a whole DIBSECTION only for a bitmap that has one; any other kind returns a
    // smaller size and yields an empty Image.
    if (GetObjectA(bitmap, sizeof section, &section) != sizeof section)
        return image;
    image.width = width;
    image.height = height;
    image.pixels.resize((size_t)width * height);
    // One copy covers all rows because 32-bit rows need no padding. The size passed in must be the
    // one the bitmap was created with.
    memcpy(image.pixels.data(), section.dsBm.bmBits, image.pixels.size() * sizeof(uint32_t));
    for (uint32_t& pixel : image.pixels)
        pixel &= kColourMask;
    return image;
}

Image CaptureClient(HWND window)
{
    RECT client;
    if (!GetClientRect(window, &client))
        return Image();
    HDC dc = GetDC(window);
    // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
    Image image = CaptureDc(dc, client.right, client.bottom);
    ReleaseDC(window, dc);
    return image;
}

Image CaptureWindow(HWND window)
{
    RECT area;
    if (!GetWindowRect(window, &area))
        return Image();
    HDC dc = GetWindowDC(window);
    Image image = CaptureDc(dc, area.right - area.left, area.bottom - area.top);
    ReleaseDC(window, dc);
    return image;
}

Image Crop(const Image& image, const RECT& area)
{
    Image part;
    // Right and bottom are exclusive, and an area that sticks out is refused, not clipped: in an
    // image 10 wide, 8 to 10 gives two columns and 8 to 11 gives an empty Image.
    if (area.left < 0 || area.top < 0 || area.right > image.width || area.bottom > image.height ||
        area.right <= area.left || area.bottom <= area.top)
        return part;
    part.width = area.right - area.left;
    part.height = area.bottom - area.top;
    part.pixels.reserve((size_t)part.width * part.height);
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            part.pixels.push_back(image.At(x, y));
    return part;
}

long CountDifferences(const Image& a, const Image& b, POINT* first)
{
    if (a.width != b.width || a.height != b.height)
        return -1;
    long count = 0;
    // Rows are scanned from the top and each from the left, so `first` gets the topmost
    // difference, leftmost in its row. It is left untouched when the pictures are equal.
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.At(x, y) != b.At(x, y) && count++ == 0 && first != nullptr)
                *first = POINT{x, y};
    return count;
}
