#include "view/layout.h"

namespace
{
// A layout size in device units at `dpi` dots per inch; at least one unit, so that rows and
// columns always advance.
int Scaled(int size, int dpi)
{
    int scaled = MulDiv(size, dpi, kLayoutDpi);
    return scaled > 0 ? scaled : 1;
}

// Plain division rounds toward zero: -1 / 15 is 0, but the floor is -1. The divisor must be
// positive.
int64_t FloorDivide(int64_t value, int64_t divisor)
{
    int64_t quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}
}  // namespace

ViewMetrics MetricsForDpi(int dpiX, int dpiY)
{
    if (dpiX <= 0)
        dpiX = kLayoutDpi;
    if (dpiY <= 0)
        dpiY = kLayoutDpi;
    return ViewMetrics{Scaled(kLeftMargin, dpiX), Scaled(kColumnPitch, dpiX), Scaled(kLinePitch, dpiY),
                       Scaled(kFirstLineY, dpiY)};
}

ViewMetrics MetricsOf(HDC dc)
{
    return MetricsForDpi(GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY));
}

int64_t LineY(const ViewMetrics& metrics, int64_t line)
{
    return metrics.firstLineY + metrics.linePitch * line;
}

int64_t ColumnX(const ViewMetrics& metrics, int column)
{
    return metrics.leftMargin + (int64_t)metrics.columnPitch * column;
}

// With y 15, pitch 15, text height 13 and span [30, 60), first is 1 and end is 3.
void LinesReaching(const ViewMetrics& metrics, int64_t y, int64_t count, int textHeight, LONG top,
                   LONG bottom, int64_t* first, int64_t* end)
{
    *first = FloorDivide(top - textHeight - y, metrics.linePitch) + 1;
    *end = FloorDivide(bottom - y - 1, metrics.linePitch) + 1;
    if (*first < 0)
        *first = 0;
    if (*end > count)
        *end = count;
    // Lines wholly outside the span would otherwise give a reversed range.
    if (*end < *first)
        *end = *first;
}

int ColumnsReaching(const ViewMetrics& metrics, int count, LONG right)
{
    if (count <= 0 || right <= metrics.leftMargin)
        return 0;
    // The - 1 excludes a column starting exactly at `right`: with margin 15 and pitch 100, 115
    // gives 1 and 116 gives 2.
    int64_t reaching = ((int64_t)right - metrics.leftMargin - 1) / metrics.columnPitch + 1;
    return reaching < count ? (int)reaching : count;
}

TextBox TextBoxOf(const ViewMetrics& metrics, int textHeight)
{
    int reachOfLineAbove = textHeight - metrics.linePitch;
    return TextBox{reachOfLineAbove > 0 ? reachOfLineAbove : 0, textHeight};
}
