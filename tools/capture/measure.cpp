// Start-up cost of the whole program under Wine: from CreateProcessA to the moment the
// window shows the complete first table paint, watched pixel by pixel, and the peak working
// set at that moment. A folder that holds a program of its own, named as the one given
// (zavrik.exe), runs that one: scripts/measure-startup puts there the floor it is compared with.
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>
#include <stdio.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "tools/capture/modes.h"
#include "tools/outside/paths.h"
#include "tools/outside/pixels.h"
#include "tools/outside/program.h"
#include "tools/outside/table_reading.h"
#include "tools/outside/top_windows.h"
#include "tools/outside/view_check.h"
#include "tools/outside/wait.h"
#include "tools/outside/zavrik_process.h"

namespace
{
const DWORD kWatchIntervalMs = 1;
const double kBytesPerMebibyte = 1024.0 * 1024.0;
const double kTimeGoal = 1.2;    // the others' start-up time against the first one's
const double kMemoryGoal = 1.1;  // and their peak working set

struct Sample
{
    double seconds;
    double peakBytes;
};

struct Subject
{
    std::string folder;
    std::string program;
    Bytes table;
    Image expected;  // the client area once painted, from the warm-up run
    std::vector<Sample> samples;
};

double Now()
{
    static LARGE_INTEGER frequency = {};
    if (frequency.QuadPart == 0)
        QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return (double)counter.QuadPart / (double)frequency.QuadPart;
}

// Watches the window until its client area equals `expected` (made from this window when
// empty): 1 when it did within the bound.
int WatchPaint(const ZavrikProcess& run, const TableReading& table, Image* expected)
{
    ULONGLONG deadline = GetTickCount64() + kStartTimeoutMs + kPaintTimeoutMs;
    HWND window = nullptr;
    while (GetTickCount64() < deadline && run.IsRunning())
    {
        if (window == nullptr)
            window = FindProcessWindow(run.Id(), kMainClass, kMainTitle);
        if (window != nullptr && expected->pixels.empty())
            *expected = ExpectedClient(window, table);
        if (window != nullptr && CountDifferences(CaptureClient(window), *expected, nullptr) == 0)
            return 1;
        Sleep(kWatchIntervalMs);
    }
    return 0;
}

// One run: 1 with its sample when the paint completed.
int MeasureRun(Subject* subject, Sample* sample)
{
    TableReading table(subject->table);
    ZavrikProcess run;
    double start = Now();
    if (!run.Start(subject->program, subject->folder, "") || !WatchPaint(run, table, &subject->expected))
        return 0;
    sample->seconds = Now() - start;
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(run.Handle(), &counters, sizeof counters))
        return 0;
    sample->peakBytes = (double)counters.PeakWorkingSetSize;
    HWND window = FindProcessWindow(run.Id(), kMainClass, kMainTitle);
    PostMessageA(window, WM_CLOSE, 0, 0);
    DWORD code = 0;
    return run.WaitForExit(kExitTimeoutMs, &code) && code == 0;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double MedianOf(const Subject& subject, double Sample::*member)
{
    std::vector<double> values;
    for (const Sample& sample : subject.samples)
        values.push_back(sample.*member);
    return Median(values);
}

int RecordCount(const Bytes& table)
{
    return (int)((uint32_t)table[4] | (uint32_t)table[5] << 8 | (uint32_t)table[6] << 16 |
                 (uint32_t)table[7] << 24);
}

std::string BaseName(const std::string& path)
{
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The folder's own program when it holds one named as `program`, otherwise `program`.
std::string ProgramFor(const std::string& folder, const std::string& program)
{
    std::string own = JoinPath(folder, BaseName(program));
    return GetFileAttributesA(own.c_str()) == INVALID_FILE_ATTRIBUTES ? program : own;
}

void PrintRow(const char* label, const std::vector<Subject>& subjects, double Sample::*member, double scale,
              const char* format)
{
    printf("%-28s", label);
    for (const Subject& subject : subjects)
        printf(format, MedianOf(subject, member) / scale);
    for (size_t i = 1; i < subjects.size(); ++i)
        printf("  %10.3f", MedianOf(subjects[i], member) / MedianOf(subjects[0], member));
    printf("\n");
}

void PrintResults(const std::vector<Subject>& subjects, int runs, const std::string& zavrik)
{
    printf("Under Wine, median of %d runs each (after one warm-up run)\n\n", runs);
    printf("%-28s", "");
    for (const Subject& subject : subjects)
        printf("  %12s", (BaseName(subject.folder) + (subject.program == zavrik ? "" : "*")).c_str());
    printf("\n%-28s", "records");
    for (const Subject& subject : subjects)
        printf("  %12d", RecordCount(subject.table));
    for (size_t i = 1; i < subjects.size(); ++i)
        printf("  %10s", "ratio");
    printf("\n%-28s", "table size (MB)");
    for (const Subject& subject : subjects)
        printf("  %12.1f", subject.table.size() / 1e6);
    printf("\n");
    PrintRow("start to first paint (s)", subjects, &Sample::seconds, 1.0, "  %12.3f");
    PrintRow("peak working set (MiB)", subjects, &Sample::peakBytes, kBytesPerMebibyte, "  %12.1f");
    for (const Subject& subject : subjects)
        if (subject.program != zavrik)
            printf("* %s runs its own %s\n", BaseName(subject.folder).c_str(),
                   BaseName(subject.program).c_str());
    // The goals are for the same program on a larger table, not for another program.
    for (size_t i = 1; i < subjects.size(); ++i)
    {
        if (subjects[i].program != subjects[0].program)
            continue;
        double time = MedianOf(subjects[i], &Sample::seconds) / MedianOf(subjects[0], &Sample::seconds);
        double memory = MedianOf(subjects[i], &Sample::peakBytes) / MedianOf(subjects[0], &Sample::peakBytes);
        printf("\ngoal time <= %.1fx: %s; goal memory <= %.1fx: %s\n", kTimeGoal,
               time <= kTimeGoal ? "met" : "MISSED", kMemoryGoal, memory <= kMemoryGoal ? "met" : "MISSED");
    }
}
}  // namespace

int RunMeasure(const CaptureOptions& options)
{
    if (options.folders.empty() || options.zavrik.empty())
    {
        fprintf(stderr, "usage: zavrik_capture --zavrik=EXE --measure[=RUNS] FOLDER...\n");
        return 1;
    }
    std::vector<Subject> subjects;
    for (const std::string& folder : options.folders)
    {
        Subject subject{folder, ProgramFor(folder, options.zavrik), Bytes(), Image(), {}};
        if (!ReadFileBytes(JoinPath(folder, kTableName), &subject.table) ||
            TableReading(subject.table).Failure())
        {
            fprintf(stderr, "zavrik_capture: no table to show in %s\n", folder.c_str());
            return 1;
        }
        subjects.push_back(std::move(subject));
    }
    // Runs alternate between the tables, so that a slower spell of the machine hits them alike,
    // in the reverse order every other round, so that none always follows the same one.
    for (int run = -1; run < options.measureRuns; ++run)
    {
        for (size_t turn = 0; turn < subjects.size(); ++turn)
        {
            Subject& subject = subjects[run % 2 == 0 ? subjects.size() - 1 - turn : turn];
            Sample sample = {};
            if (!MeasureRun(&subject, &sample))
            {
                fprintf(stderr, "zavrik_capture: the run in %s did not paint its table\n",
                        subject.folder.c_str());
                return 1;
            }
            if (run >= 0)
                subject.samples.push_back(sample);
        }
    }
    PrintResults(subjects, options.measureRuns, options.zavrik);
    return 0;
}
