// Pixels of windows as the screen shows them, and comparison of two such pictures.
#pragma once

#include <stdint.h>
#include <windows.h>

#include <vector>

// 0x00RRGGBB per pixel, rows from the top.
struct Image
{
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    uint32_t At(int x, int y) const { return pixels[(size_t)y * width + x]; }
};

// The client area of a window of any process; empty on failure. The window must not be
// covered: the screen has no pixels of a window under another one.
Image CaptureClient(HWND window);
// The whole window: frame, caption, menu bar and client area.
Image CaptureWindow(HWND window);

// The pixels of a bitmap made by CreateCanvasBitmap, once drawing into it has ended.
Image ReadCanvas(HBITMAP bitmap, int width, int height);

// A 32-bit top-down DIB section for drawing into; `bits` receives its pixels.
HBITMAP CreateCanvasBitmap(HDC dc, int width, int height, void** bits);

Image Crop(const Image& image, const RECT& area);

// How many pixels differ, -1 when the sizes differ; the first one differing in `first`.
long CountDifferences(const Image& a, const Image& b, POINT* first);
