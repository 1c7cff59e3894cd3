// What of a paint is Zavrik's own code: each table named on the command line is painted into a
// default window's worth of memory bitmap (952 x 722) in blocks of paints, with the real text
// output and with it answered by a stub that draws nothing (this program's imports of TextOutA
// and ExtTextOutA, whichever the paint calls, are its own pointers), and so are the example table's texts
// alone, as the bare program draws them. Printed: the median over blocks of a paint's time, and the ratio of
// Zavrik's paint to the bare one for the example table. Where the table is read only while needed (the
// window's paints check its layout first, PrepareForPaint), the repaint with that check is timed too. Built
// by the windows presets; the same file builds against the code of before that change (see
// docs/performance.md). Not a test: run it by hand, e.g. scripts/wine-run build/windows/zavrik_own_paint.exe
// examples/datos.dbf
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include <algorithm>
#include <vector>

#include "bench/example_texts.h"
#include "table/dbf_table.h"
#include "view/table_view.h"
#if __has_include("table/live_table.h")
#include "table/live_table.h"
#define ZAVRIK_READS_WHILE_NEEDED 1
#endif

namespace
{
const int kBlocks = 30;
const int kPaintsPerBlock = 50;
const int kClientWidth = 952;
const int kClientHeight = 722;

typedef BOOL(WINAPI* TextOutFunction)(HDC, int, int, LPCSTR, int);
typedef BOOL(WINAPI* ExtTextOutFunction)(HDC, int, int, UINT, const RECT*, LPCSTR, UINT, const INT*);
TextOutFunction g_systemTextOut;
ExtTextOutFunction g_systemExtTextOut;
bool g_draw = true;

BOOL WINAPI TextOutOrNothing(HDC dc, int x, int y, LPCSTR text, int length)
{
    return g_draw ? g_systemTextOut(dc, x, y, text, length) : TRUE;
}

BOOL WINAPI ExtTextOutOrNothing(HDC dc, int x, int y, UINT options, const RECT* box, LPCSTR text, UINT length,
                                const INT* dx)
{
    return g_draw ? g_systemExtTextOut(dc, x, y, options, box, text, length, dx) : TRUE;
}
}  // namespace

// Every call of TextOutA and ExtTextOutA in this program, the table view's included, goes
// through its import pointer, which the linker takes from here rather than from gdi32's import
// library.
#if defined(__i386__)
#define TEXT_OUT_IMPORT "__imp__TextOutA@20"
#define EXT_TEXT_OUT_IMPORT "__imp__ExtTextOutA@32"
#else
#define TEXT_OUT_IMPORT "__imp_TextOutA"
#define EXT_TEXT_OUT_IMPORT "__imp_ExtTextOutA"
#endif
void* g_textOutImport __asm__(TEXT_OUT_IMPORT) = (void*)&TextOutOrNothing;
void* g_extTextOutImport __asm__(EXT_TEXT_OUT_IMPORT) = (void*)&ExtTextOutOrNothing;

namespace
{
double Now()
{
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return (double)counter.QuadPart * 1e6 / (double)frequency.QuadPart;
}

void PaintBare(HDC dc)
{
    DrawPlacedTexts(dc, kExampleTexts);
}

template <typename Painter>
double TimeBlock(Painter paint)
{
    double start = Now();
    for (int i = 0; i < kPaintsPerBlock; ++i)
        paint();
    return (Now() - start) / kPaintsPerBlock;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Blocks of each kind of paint in turn, so that a change in the machine's load meets them all:
// the median over blocks of one paint's time, microseconds, and of the ratio of each block of
// Zavrik's paint to the bare block that follows it.
void Measure(HDC dc, const char* fileName, bool example)
{
    DbfTable table;
    if (!table.Open(fileName))
        return;
#ifdef ZAVRIK_READS_WHILE_NEEDED
    LiveTable live;
    live.Follow(&table, fileName);
#endif
    for (int draw = 1; draw >= 0; --draw)
    {
        g_draw = draw != 0;
        std::vector<double> paints, held, bare, ratios;
        for (int b = 0; b < kBlocks; ++b)
        {
            paints.push_back(TimeBlock([&] { PaintTable(dc, table); }));
#ifdef ZAVRIK_READS_WHILE_NEEDED
            held.push_back(TimeBlock(
                [&]
                {
                    if (live.PrepareForPaint())
                        PaintTable(dc, table);
                }));
#endif
            if (example)
            {
                bare.push_back(TimeBlock([&] { PaintBare(dc); }));
                ratios.push_back(paints.back() / bare.back());
            }
        }
        printf("%s, %s: paint %.2f us", fileName, draw ? "drawn" : "text output stubbed", Median(paints));
        if (!held.empty())
            printf(", with the layout check %.2f us", Median(held));
        if (example)
            printf(", bare %.2f us, ratio %.3f", Median(bare), Median(ratios));
        printf("\n");
    }
    g_draw = true;
}
}  // namespace

int main(int argc, char** argv)
{
    HMODULE gdi = GetModuleHandleA("gdi32.dll");
    g_systemTextOut = (TextOutFunction)(void (*)(void))GetProcAddress(gdi, "TextOutA");
    g_systemExtTextOut = (ExtTextOutFunction)(void (*)(void))GetProcAddress(gdi, "ExtTextOutA");
    if (g_systemTextOut == nullptr || g_systemExtTextOut == nullptr)
        return 1;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, kClientWidth, kClientHeight);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    SetBkMode(dc, TRANSPARENT);
    for (int i = 1; i < argc; ++i)
    {
        const char* name = strrchr(argv[i], '\\') ? strrchr(argv[i], '\\') + 1 : argv[i];
        Measure(dc, argv[i], _stricmp(name, "datos.dbf") == 0);
    }
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return 0;
}
