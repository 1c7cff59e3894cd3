// What a real WM_PAINT of a window costs, compared between programs started side by side in one
// Wine session: each program is started in its folder, its window found, sized as a default
// window (960 x 768 on the 1280 x 1024 screen Wine's default sizes are measured on, so a client
// area of 952 x 722) and set beside the others, or maximised; then, for many rounds and in a
// different order each round, every window is repainted whole by
// RedrawWindow(RDW_INVALIDATE | RDW_UPDATENOW), which sends the paint and waits for it:
// - repaints: one paint not timed, then kRepaints timed back to back (a program that holds its
//   table for a short while after a paint draws these while it holds it);
// - the first paint after the window was idle: kIdleMs without a paint, then one timed.
// Printed: medians in microseconds, and each program's median per-round ratio to the first
// program's (the reference), both of the time RedrawWindow took here (which holds the sending
// and the waking of the other process, and whatever else the machine runs meanwhile) and of
// the CPU time the program's own threads spent (the paint itself), read from the Linux side
// (/proc/PID/task/*/schedstat, through Wine's drive Z:; under Wine another process's
// GetProcessTimes answers 0). The client areas are compared pixel for pixel with the
// reference's at the end. Not a test: run it by hand in a session whose display is large
// enough, e.g.
//   zavrik_redraw_timer.exe [--maximise] ROUNDS LABEL FOLDER PROGRAM [LABEL FOLDER PROGRAM...]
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
const int kRepaints = 10;
const DWORD kIdleMs = 400;  // longer than the short while a paint may hold a table
const DWORD kWindowTimeoutMs = 30000;
const DWORD kSettleMs = 200;
const int kDefaultWidth = 960;  // Wine's default window on a 1280 x 1024 screen
const int kDefaultHeight = 768;
const int kGap = 0;  // four default windows fill a 3840-pixel row
const int kMaxPrograms = 8;

struct Program
{
    std::string label;
    ProgramWindow run;
    std::vector<double> repaints;      // every timed repaint, microseconds
    std::vector<double> idle;          // every first paint after idle
    std::vector<double> roundRepaint;  // the median repaint of each round
    std::vector<double> roundIdle;
    int linuxPid = 0;
    std::vector<double> cpuRepaint;  // CPU of the program's threads a repaint, each round's mean
    std::vector<double> cpuIdle;
};

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double Now()
{
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return (double)counter.QuadPart * 1e6 / (double)frequency.QuadPart;
}

// When the Linux process started, in clock ticks after boot (field 22 of /proc/PID/stat); 0 when
// it cannot be read.
double StartTicks(int linuxPid)
{
    char name[64];
    snprintf(name, sizeof name, "Z:\\proc\\%d\\stat", linuxPid);
    FILE* file = fopen(name, "rb");
    if (file == nullptr)
        return 0;
    char line[1024] = "";
    size_t length = fread(line, 1, sizeof line - 1, file);
    fclose(file);
    line[length] = 0;
    // The command name, field 2, is in parentheses and may hold spaces.
    const char* field = strrchr(line, ')');
    for (int i = 2; field != nullptr && i < 22; ++i)
        field = strchr(field + 1, ' ');
    return field == nullptr ? 0 : atof(field + 1);
}

// The Linux process of the program just started from `path`: of those whose command line is
// the path (Wine shows a program's path there) and that no program found before is, the one
// started last; 0 when none is.
int FindLinuxPid(const char* path, const std::vector<Program>& programs)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA("Z:\\proc\\*", &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    int pid = 0;
    double newest = -1;
    do
    {
        int candidate = atoi(found.cFileName);
        if (candidate <= 0)
            continue;
        bool taken = false;
        for (const Program& program : programs)
            taken = taken || program.linuxPid == candidate;
        char name[64];
        snprintf(name, sizeof name, "Z:\\proc\\%d\\cmdline", candidate);
        FILE* file = taken ? nullptr : fopen(name, "rb");
        if (file == nullptr)
            continue;
        char line[MAX_PATH + 1] = "";
        size_t length = fread(line, 1, MAX_PATH, file);
        fclose(file);
        line[length] = 0;
        double started = _stricmp(line, path) == 0 ? StartTicks(candidate) : -1;
        if (started > newest)
        {
            newest = started;
            pid = candidate;
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return pid;
}

// Nanoseconds on a CPU of every thread of the Linux process so far.
double CpuNs(int linuxPid)
{
    char pattern[64];
    snprintf(pattern, sizeof pattern, "Z:\\proc\\%d\\task\\*", linuxPid);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    double total = 0;
    do
    {
        int task = atoi(found.cFileName);
        if (task <= 0)
            continue;
        char name[80];
        snprintf(name, sizeof name, "Z:\\proc\\%d\\task\\%d\\schedstat", linuxPid, task);
        FILE* file = fopen(name, "rb");
        if (file == nullptr)
            continue;
        double ns = 0;
        if (fscanf(file, "%lf", &ns) == 1)
            total += ns;
        fclose(file);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return total;
}

int FindProcess(Program& program, const char* path, const std::vector<Program>& programs)
{
    program.linuxPid = FindLinuxPid(path, programs);
    if (program.linuxPid == 0)
        fprintf(stderr, "%s: its Linux process was not found\n", program.label.c_str());
    else
        printf("%s: Linux process %d\n", program.label.c_str(), program.linuxPid);
    return program.linuxPid != 0;
}

double TimedRepaint(HWND window)
{
    double start = Now();
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return Now() - start;
}

// Maximised windows cover each other: the one measured is brought to the front first, and a
// window that is not in front at its client area's centre is said to be.
void BringForward(HWND window)
{
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    Sleep(kSettleMs);
    RECT client;
    GetClientRect(window, &client);
    POINT centre = {client.right / 2, client.bottom / 2};
    ClientToScreen(window, &centre);
    if (GetAncestor(WindowFromPoint(centre), GA_ROOT) != window)
        fprintf(stderr, "warning: the window measured is not in front\n");
}

void MeasureRound(std::vector<Program>& programs, int round, bool maximised)
{
    size_t count = programs.size();
    for (size_t k = 0; k < count; ++k)
    {
        Program& program = programs[(k + (size_t)round) % count];
        if (maximised)
            BringForward(program.run.window);
        TimedRepaint(program.run.window);
        std::vector<double> times;
        double cpuStart = CpuNs(program.linuxPid);
        for (int i = 0; i < kRepaints; ++i)
            times.push_back(TimedRepaint(program.run.window));
        program.cpuRepaint.push_back((CpuNs(program.linuxPid) - cpuStart) / 1e3 / kRepaints);
        program.repaints.insert(program.repaints.end(), times.begin(), times.end());
        program.roundRepaint.push_back(Median(times));
        Sleep(kIdleMs);
        cpuStart = CpuNs(program.linuxPid);
        double idle = TimedRepaint(program.run.window);
        program.cpuIdle.push_back((CpuNs(program.linuxPid) - cpuStart) / 1e3);
        program.idle.push_back(idle);
        program.roundIdle.push_back(idle);
    }
}

// The median over rounds of a program's figure divided by the reference's of the same round.
double RoundRatio(const std::vector<double>& mine, const std::vector<double>& reference)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < mine.size() && i < reference.size(); ++i)
        ratios.push_back(mine[i] / reference[i]);
    return Median(ratios);
}

void PrintRow(const char* label, const std::vector<double>& repaints, double repaintRatio,
              const std::vector<double>& idle, double idleRatio)
{
    printf("%-12s %10.1f %10.1f %10.1f %8.3f | %10.1f %8.3f\n", label, Median(repaints),
           Quantile(repaints, 0.25), Quantile(repaints, 0.75), repaintRatio, Median(idle), idleRatio);
}

void Report(const std::vector<Program>& programs)
{
    const Program& reference = programs[0];
    const char heading[] = "%-12s %10s %10s %10s %8s | %10s %8s\n";
    printf("Time RedrawWindow took, microseconds:\n");
    printf(heading, "program", "repaint", "q25", "q75", "ratio", "first", "ratio");
    for (const Program& program : programs)
        PrintRow(program.label.c_str(), program.repaints,
                 RoundRatio(program.roundRepaint, reference.roundRepaint), program.idle,
                 RoundRatio(program.roundIdle, reference.roundIdle));
    printf("CPU time of the program's threads a paint (a round's mean over its repaints), microseconds:\n");
    printf(heading, "program", "repaint", "q25", "q75", "ratio", "first", "ratio");
    for (const Program& program : programs)
        PrintRow(program.label.c_str(), program.cpuRepaint,
                 RoundRatio(program.cpuRepaint, reference.cpuRepaint), program.cpuIdle,
                 RoundRatio(program.cpuIdle, reference.cpuIdle));
}

void ComparePixels(std::vector<Program>& programs, bool maximised)
{
    Image reference;
    for (size_t k = 0; k < programs.size(); ++k)
    {
        if (maximised)
            BringForward(programs[k].run.window);
        TimedRepaint(programs[k].run.window);
        Image image = CaptureClient(programs[k].run.window);
        if (k == 0)
        {
            reference = image;
            printf("client area %d x %d\n", image.width, image.height);
            continue;
        }
        POINT first = {0, 0};
        long differing = CountDifferences(reference, image, &first);
        printf("%s: %ld pixels differ from %s's", programs[k].label.c_str(), differing,
               programs[0].label.c_str());
        if (differing > 0)
            printf(" (first at %ld, %ld)", first.x, first.y);
        printf("\n");
    }
}
}  // namespace

int main(int argc, char** argv)
{
    if (!DeclareDpiAware())
        return 1;
    int next = 1;
    bool maximised = argc > next && strcmp(argv[next], "--maximise") == 0;
    next += maximised;
    if (argc - next < 4 || (argc - next - 1) % 3 != 0 || (argc - next - 1) / 3 > kMaxPrograms)
    {
        fprintf(stderr, "usage: %s [--maximise] ROUNDS LABEL FOLDER PROGRAM [LABEL FOLDER PROGRAM...]\n",
                argv[0]);
        return 2;
    }
    int rounds = atoi(argv[next++]);
    std::vector<Program> programs;
    int started = 1;
    for (int i = next; i + 2 < argc && started; i += 3)
    {
        programs.push_back(Program());
        programs.back().label = argv[i];
        started =
            StartProgramWindow(argv[i], argv[i + 1], argv[i + 2], kWindowTimeoutMs, &programs.back().run) &&
            FindProcess(programs.back(), argv[i + 2], programs);
    }
    if (started)
    {
        for (size_t k = 0; k < programs.size(); ++k)
        {
            HWND window = programs[k].run.window;
            if (maximised)
                ShowWindow(window, SW_MAXIMIZE);
            else
                SetWindowPos(window, HWND_TOP, (int)k * (kDefaultWidth + kGap), 0, kDefaultWidth,
                             kDefaultHeight, 0);
        }
        Sleep(kSettleMs);
        for (int round = 0; round < rounds; ++round)
            MeasureRound(programs, round, maximised);
        printf(
            "%d rounds; repaints: %d a round (median, quartiles, microseconds); first paint after %lu ms "
            "idle\n",
            rounds, kRepaints, kIdleMs);
        Report(programs);
        ComparePixels(programs, maximised);
    }
    for (Program& program : programs)
        StopProgramWindow(&program.run, kWindowTimeoutMs);
    return started ? 0 : 1;
}
