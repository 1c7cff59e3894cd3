// How long after an owner's write a window shows it: each program is started in its folder,
// which holds a copy of the example table as datos.dbf, and the windows are set side by side;
// then, many times and at a random moment each time (so at every phase of a program's look
// timer), the table of one of them is changed, and its client area is captured until it
// differs from how it was before the write. Two kinds of write, in turn:
// - a record rewritten in place through WriteFile (the file's last write time changes);
// - the header's day of last change written through a mapped view of the file that stays
//   dirty (a page written once already: the system does not date the later writes, so the
//   file's size and last write time stay as they were).
// Not a test: run it by hand in a session whose display holds the windows side by side, e.g.
//   zavrik_change_delay.exe CHANGES LABEL FOLDER PROGRAM [LABEL FOLDER PROGRAM...]
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/side_by_side.h"
#include "tools/outside/dpi_aware.h"
#include "tools/outside/pixels.h"
#include "tools/outside/top_windows.h"

namespace
{
const DWORD kWindowTimeoutMs = 30000;
const DWORD kShownTimeoutMs = 15000;
const DWORD kSettleMs = 6000;        // longer than any program takes to show a change
const DWORD kLongestPauseMs = 1500;  // between changes, chosen at random
const int kDefaultWidth = 960;
const int kDefaultHeight = 768;
const int kGap = 10;
const int kMaxPrograms = 4;
const int kKinds = 2;
const char* const kKindNames[kKinds] = {"record written (WriteFile)", "header written through a view"};
const DWORD kHeaderDayOffset = 3;
const DWORD kFirstFieldOffset = 1;  // after the record's deletion flag
const char kValues[2][7] = {"Z-9999", "Y-8888"};
const unsigned char kDays[2] = {16, 17};

struct Program
{
    std::string label;
    std::string table;
    ProgramWindow run;
    HANDLE file = INVALID_HANDLE_VALUE;  // held for the view of the header
    HANDLE mapping = nullptr;
    unsigned char* view = nullptr;
    std::vector<double> delays[kKinds];  // milliseconds
    int missed[kKinds] = {0, 0};
};

double NowMs()
{
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return (double)counter.QuadPart * 1e3 / (double)frequency.QuadPart;
}

int Start(Program& program, const char* folder, const char* path)
{
    program.table = std::string(folder) + "\\datos.dbf";
    return StartProgramWindow(program.label.c_str(), folder, path, kWindowTimeoutMs, &program.run);
}

// The owner's way of opening its table: shared for reading and writing.
HANDLE OpenForWriting(const std::string& table)
{
    return CreateFileA(table.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

int MapHeader(Program& program)
{
    program.file = OpenForWriting(program.table);
    if (program.file == INVALID_HANDLE_VALUE)
        return 0;
    program.mapping = CreateFileMappingA(program.file, nullptr, PAGE_READWRITE, 0, 0, nullptr);
    if (program.mapping != nullptr)
        program.view = (unsigned char*)MapViewOfFile(program.mapping, FILE_MAP_WRITE, 0, 0, 0);
    if (program.view == nullptr)
        return 0;
    // Written once now, so that the page is dirty for every measured write.
    program.view[kHeaderDayOffset] = kDays[1];
    return 1;
}

void UnmapHeader(Program& program)
{
    if (program.view != nullptr)
        UnmapViewOfFile(program.view);
    if (program.mapping != nullptr)
        CloseHandle(program.mapping);
    if (program.file != INVALID_HANDLE_VALUE)
        CloseHandle(program.file);
}

int WriteRecord(const Program& program, int change)
{
    HANDLE file = OpenForWriting(program.table);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    unsigned char header[32];
    DWORD done = 0;
    int ok = ReadFile(file, header, sizeof header, &done, nullptr) && done == sizeof header;
    DWORD firstRecord = header[8] | (DWORD)header[9] << 8;
    ok = ok && SetFilePointer(file, (LONG)(firstRecord + kFirstFieldOffset), nullptr, FILE_BEGIN) !=
                   INVALID_SET_FILE_POINTER;
    ok = ok && WriteFile(file, kValues[change % 2], 6, &done, nullptr) && done == 6;
    CloseHandle(file);
    return ok;
}

void Change(Program& program, int kind, int change)
{
    Image before = CaptureClient(program.run.window);
    int written =
        kind == 0 ? WriteRecord(program, change) : (program.view[kHeaderDayOffset] = kDays[change % 2], 1);
    double start = NowMs();
    if (!written)
    {
        fprintf(stderr, "%s: the write failed\n", program.label.c_str());
        return;
    }
    while (NowMs() - start < kShownTimeoutMs)
    {
        Image now = CaptureClient(program.run.window);
        POINT first;
        if (CountDifferences(before, now, &first) > 0)
        {
            program.delays[kind].push_back(NowMs() - start);
            return;
        }
        Sleep(2);
    }
    program.missed[kind] += 1;
}
}  // namespace

int main(int argc, char** argv)
{
    if (!DeclareDpiAware())
        return 1;
    if (argc < 5 || (argc - 2) % 3 != 0 || (argc - 2) / 3 > kMaxPrograms)
    {
        fprintf(stderr, "usage: %s CHANGES LABEL FOLDER PROGRAM [LABEL FOLDER PROGRAM...]\n", argv[0]);
        return 2;
    }
    int changes = atoi(argv[1]);
    std::vector<Program> programs((size_t)(argc - 2) / 3);
    int ready = 1;
    for (size_t k = 0; k < programs.size() && ready; ++k)
    {
        programs[k].label = argv[2 + 3 * k];
        ready = Start(programs[k], argv[3 + 3 * k], argv[4 + 3 * k]) && MapHeader(programs[k]);
        if (ready)
            SetWindowPos(programs[k].run.window, HWND_TOP, (int)k * (kDefaultWidth + kGap), 0, kDefaultWidth,
                         kDefaultHeight, 0);
    }
    if (!ready)
        fprintf(stderr, "a program could not be started, or its table mapped\n");
    srand(GetTickCount());
    Sleep(kSettleMs);
    for (int change = 0; change < changes && ready; ++change)
        for (int kind = 0; kind < kKinds; ++kind)
            for (size_t k = 0; k < programs.size(); ++k)
            {
                Sleep((DWORD)(rand() % (int)kLongestPauseMs));
                Change(programs[(k + (size_t)change) % programs.size()], kind, change);
            }
    if (ready)
    {
        printf(
            "%d changes of each kind a program, at random moments; from the write to the first capture that "
            "differs, milliseconds\n",
            changes);
        printf("%-8s %-32s %8s %8s %8s %8s %8s %7s\n", "program", "write", "min", "q25", "median", "q75",
               "max", "missed");
        for (Program& program : programs)
            for (int kind = 0; kind < kKinds; ++kind)
                printf("%-8s %-32s %8.0f %8.0f %8.0f %8.0f %8.0f %7d\n", program.label.c_str(),
                       kKindNames[kind], Quantile(program.delays[kind], 0),
                       Quantile(program.delays[kind], 0.25), Quantile(program.delays[kind], 0.5),
                       Quantile(program.delays[kind], 0.75), Quantile(program.delays[kind], 1),
                       program.missed[kind]);
    }
    for (Program& program : programs)
    {
        UnmapHeader(program);
        StopProgramWindow(&program.run, kWindowTimeoutMs);
    }
    return ready ? 0 : 1;
}
