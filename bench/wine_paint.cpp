// What a cell and a window paint cost on Windows itself (or under Wine), where the guarded read
// of the view, the conversion of texts and the real text output are measured: a table of 1 000
// records of four fields, whose character field holds a letter of code page 850 in every record,
// is written to the current folder, fetched and painted into a window-sized memory bitmap, and
// removed; then the same with the header mark of code page 850, so that every character cell is
// converted; then the first table again with 100 000 records. Each also gives the cost of the
// first paint after the window was idle (the whole reading: the table opened by its name,
// painted and released) and of one look at the file that finds nothing new (every fifth reads
// the table). Tables named on the command line (the
// example table, say) are painted too. Not a test: run it by hand, e.g.
// scripts/wine-run build/windows/zavrik_wine_paint.exe examples/datos.dbf
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include <algorithm>
#include <vector>

#include "table/dbf_table.h"
#include "table/live_table.h"
#include "view/table_view.h"

namespace
{
const char kTableName[] = "zavrik_paint_bench.dbf";
const int kRecords = 1000;
const int kManyRecords = 100000;
const int kFields = 4;
const int kCellRuns = 200000;
const int kPaintRuns = 1000;
const int kLookRuns = 20000;
const int kReadingRuns = 1000;
const int kLooksPerReading = 5;  // the watch's: every fifth look that saw nothing new reads
const int kClientWidth = 952;    // the default window's client area under Wine, in pixels
const int kClientHeight = 722;
const unsigned char kNoMark = 0x00;
const unsigned char kDosLatinMark = 0x02;  // code page 850
const int kMarkOffset = 29;

// C (10), N (8), D (8) and L (1): 28-byte records.
bool WriteTable(unsigned char mark, int records)
{
    const char kinds[kFields] = {'C', 'N', 'D', 'L'};
    const unsigned char lengths[kFields] = {10, 8, 8, 1};
    const int headerLength = 32 + 32 * kFields + 1 + 13;
    const int recordLength = 28;
    std::vector<unsigned char> bytes((size_t)headerLength, 0);
    bytes[0] = 3;
    memcpy(&bytes[4], &records, 4);
    bytes[8] = (unsigned char)headerLength;
    bytes[10] = (unsigned char)recordLength;
    bytes[kMarkOffset] = mark;
    for (int j = 0; j < kFields; ++j)
    {
        snprintf((char*)&bytes[32 + 32 * j], 11, "CAMPO%d", j);
        bytes[32 + 32 * j + 11] = (unsigned char)kinds[j];
        bytes[32 + 32 * j + 16] = lengths[j];
    }
    bytes[32 + 32 * kFields] = 0x0D;
    for (int r = 0; r < records; ++r)
    {
        char record[recordLength + 1];
        snprintf(record, sizeof record, " NI\xA5O  %-4d%8.2f20240517%c", r, r / 100.0, r % 2 ? 'T' : 'F');
        bytes.insert(bytes.end(), record, record + recordLength);
    }
    FILE* file = fopen(kTableName, "wb");
    bool written = file != nullptr && fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return file != nullptr && fclose(file) == 0 && written;
}

// CPU time of this thread so far, in 100 ns units: unlike the wall clock, hardly moved by other
// programs that load the machine.
uint64_t ThreadTime()
{
    FILETIME creation, exit, kernel, user;
    if (!GetThreadTimes(GetCurrentThread(), &creation, &exit, &kernel, &user))
        return 0;
    return (((uint64_t)kernel.dwHighDateTime << 32) | kernel.dwLowDateTime) +
           (((uint64_t)user.dwHighDateTime << 32) | user.dwLowDateTime);
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double Microseconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to, int runs)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return (double)(to.QuadPart - from.QuadPart) * 1e6 / (double)frequency.QuadPart / runs;
}

void MeasurePaint(const DbfTable& table, const char* label)
{
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, kClientWidth, kClientHeight);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    LARGE_INTEGER start, end;
    uint64_t cpuStart = ThreadTime();
    QueryPerformanceCounter(&start);
    for (int i = 0; i < kPaintRuns; ++i)
        PaintTable(dc, table);
    QueryPerformanceCounter(&end);
    double cpu = (double)(ThreadTime() - cpuStart) / 10.0 / kPaintRuns;
    printf("%s: window paint (%d x %d): %.1f us (%.1f us of CPU)\n", label, kClientWidth, kClientHeight,
           Microseconds(start, end, kPaintRuns), cpu);
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
}

// The table is released at the end: it is read again by its name.
void MeasureReading(DbfTable& table, const char* fileName, const char* label)
{
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, kClientWidth, kClientHeight);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    LiveTable live;
    live.Follow(&table, fileName);
    LARGE_INTEGER start, end;
    int drawn = 0;
    QueryPerformanceCounter(&start);
    for (int i = 0; i < kReadingRuns; ++i)
    {
        live.Release();
        if (live.PrepareForPaint())
            drawn += PaintTable(dc, table) > 0;
    }
    QueryPerformanceCounter(&end);
    printf("%s: first paint after idle (open, paint, release): %.1f us (%d drawn)\n", label,
           Microseconds(start, end, kReadingRuns), drawn);
    // A paint while the reading is held, as the window's paints in its short while are: the check
    // that the layout is unchanged, then the paint.
    live.PrepareForPaint();
    drawn = 0;
    uint64_t cpuStart = ThreadTime();
    QueryPerformanceCounter(&start);
    for (int i = 0; i < kPaintRuns; ++i)
        if (live.PrepareForPaint())
            drawn += PaintTable(dc, table) > 0;
    QueryPerformanceCounter(&end);
    printf("%s: repaint while held (layout checked, paint): %.1f us (%.1f us of CPU, %d drawn)\n", label,
           Microseconds(start, end, kPaintRuns), (double)(ThreadTime() - cpuStart) / 10.0 / kPaintRuns,
           drawn);
    int changes = 0;
    std::vector<double> quiet;
    std::vector<double> reading;
    QueryPerformanceCounter(&start);
    for (int i = 0; i < kLookRuns; ++i)
    {
        LARGE_INTEGER before, after;
        QueryPerformanceCounter(&before);
        changes += live.Look();
        QueryPerformanceCounter(&after);
        // Every fifth look reads the table (the first reading was the paint's).
        (i % kLooksPerReading == kLooksPerReading - 1 ? reading : quiet)
            .push_back(Microseconds(before, after, 1));
    }
    QueryPerformanceCounter(&end);
    printf(
        "%s: a look at the file: %.2f us on average (%d changes seen); median %.2f us by name, %.1f us "
        "reading\n",
        label, Microseconds(start, end, kLookRuns), changes, Median(quiet), Median(reading));
    live.Release();
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
}

void Measure(unsigned char mark, int records, const char* label)
{
    DbfTable table;
    if (!WriteTable(mark, records) || !table.Open(kTableName))
        return;
    LARGE_INTEGER start, end;
    volatile unsigned sum = 0;
    QueryPerformanceCounter(&start);
    for (int i = 0; i < kCellRuns; ++i)
        sum = sum + table.GetCell(i % records, i % kFields).value[0];
    QueryPerformanceCounter(&end);
    printf("%s: GetCell: %.3f us a cell\n", label, Microseconds(start, end, kCellRuns));
    MeasurePaint(table, label);
    MeasureReading(table, kTableName, label);
    table.Close();
    DeleteFileA(kTableName);
}
}  // namespace

int main(int argc, char** argv)
{
    Measure(kNoMark, kRecords, "bytes as they are");
    Measure(kDosLatinMark, kRecords, "converted from 850");
    Measure(kNoMark, kManyRecords, "100 000 records");
    for (int i = 1; i < argc; ++i)
    {
        DbfTable named;
        if (!named.Open(argv[i]))
            continue;
        MeasurePaint(named, argv[i]);
        MeasureReading(named, argv[i], argv[i]);
    }
    return 0;
}
