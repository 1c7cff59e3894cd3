// Message boxes and text output of the native stand-in: boxes are kept for tests, which print
// them when they fail; text goes to a recording canvas.
#include <limits.h>
#include <stdint.h>

#include "platform/native_probe.h"

namespace
{
std::vector<PlatformMessageBox>& Boxes()
{
    static std::vector<PlatformMessageBox> boxes;
    return boxes;
}
}  // namespace

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    Boxes().push_back(PlatformMessageBox{owner, text, caption, type});
    return IDOK;
}

const std::vector<PlatformMessageBox>& PlatformMessageBoxes()
{
    return Boxes();
}

void PlatformClearMessageBoxes()
{
    Boxes().clear();
}

BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int length)
{
    dc->texts.push_back(PlatformTextOut{x, y, std::string(text, (size_t)length), false, RECT{0, 0, 0, 0}});
    return TRUE;
}

BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* box, LPCSTR text, UINT length, const int*)
{
    bool opaque = (options & ETO_OPAQUE) != 0 && box != NULL;
    dc->texts.push_back(
        PlatformTextOut{x, y, std::string(text, (size_t)length), opaque, opaque ? *box : RECT{0, 0, 0, 0}});
    return TRUE;
}

BOOL GetTextExtentPoint32A(HDC dc, LPCSTR, int length, SIZE* size)
{
    *size = SIZE{dc->charWidth * length, dc->textHeight};
    return TRUE;
}

int GetClipBox(HDC dc, RECT* box)
{
    if (dc->clipped)
    {
        *box = dc->clip;
        return dc->clip.left < dc->clip.right && dc->clip.top < dc->clip.bottom ? SIMPLEREGION : NULLREGION;
    }
    *box = RECT{INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2};
    return SIMPLEREGION;
}

BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics)
{
    *metrics =
        TEXTMETRICA{dc->textHeight, dc->textHeight - dc->textHeight / 4, dc->textHeight / 4, dc->charWidth};
    return TRUE;
}

int GetDeviceCaps(HDC dc, int index)
{
    if (index == LOGPIXELSX)
        return dc->dpiX;
    if (index == LOGPIXELSY)
        return dc->dpiY;
    return 0;
}

// As Windows does it: the 64-bit product, rounded half away from zero; -1 when the result
// does not fit or the denominator is 0.
int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    int64_t product = (int64_t)number * numerator;
    int64_t half = (denominator < 0 ? -(int64_t)denominator : denominator) / 2;
    bool negative = (product < 0) != (denominator < 0);
    int64_t magnitude = (product < 0 ? -product : product) + half;
    int64_t quotient = magnitude / (denominator < 0 ? -(int64_t)denominator : denominator);
    int64_t result = negative ? -quotient : quotient;
    return result < INT_MIN || result > INT_MAX ? -1 : (int)result;
}
