// How often the program that owns a table meets Zavrik's readings, measured from a program of
// the same Wine session acting as the owner. It starts zavrik.exe in FOLDER (which holds
// datos.dbf), finds its window, and then:
// - does ROUNDS operations on the table, in turn: an exclusive use that rewrites the header, a
//   pack through a temporary table (DeleteFile, then MoveFile), CREATE_ALWAYS, a pack in place
//   (SetEndOfFile), a replacing MoveFileEx and ReplaceFile, each writing the table with a new
//   date, so that Zavrik sees every change, reads it and repaints; every step is tried up to 3
//   times, 100 ms apart, and every result is read back. A pause of PAUSE ms follows each one.
//   Printed: the steps whose first try failed, and the operations that failed all 3.
// - with --repaint MS, a thread repaints Zavrik's window every MS ms meanwhile
//   (RedrawWindow(RDW_INVALIDATE | RDW_UPDATENOW)), as a window dragged over it does.
// - with --burst, instead: 60 repaints a second for 5 s while this thread opens the table
//   exclusively and lets it go, over and over: the share of those opens refused is the share of
//   the time Zavrik held the table. The opens are kPauseUs apart, waited for on the clock
//   without a system call, so that this program keeps Wine's server (which every open, and
//   every call of Zavrik's reading, goes through) no busier than the owner would.
// Not a test: run it by hand under scripts/wine-run, e.g.
//   zavrik_owner_meetings.exe [--repaint MS | --burst] ROUNDS PAUSE FOLDER ZAVRIK_EXE
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include <string>
#include <vector>

namespace
{
const int kTries = 3;
const DWORD kTryGapMs = 100;
const DWORD kWindowTimeoutMs = 30000;
const int kYearByte = 1;  // the header's date of last change, changed by every operation
const int kMonthByte = 2;
const int kDayByte = 3;
const DWORD kBurstMs = 5000;
const DWORD kBurstPeriodMs = 1000 / 60;
const LONGLONG kPauseUs = 500;

typedef DWORD (*Operation)(const std::string& table, const std::string& temporary,
                           const std::vector<unsigned char>& bytes, int* firstTriesFailed);

DWORD ErrorUnless(BOOL done)
{
    return done ? ERROR_SUCCESS : GetLastError();
}

// A step tried up to kTries times: 0, or the last error; `*firstTriesFailed` counts a first try
// that failed.
template <typename Step>
DWORD Try(Step step, int* firstTriesFailed)
{
    DWORD error = step();
    if (error != ERROR_SUCCESS)
        ++*firstTriesFailed;
    for (int attempt = 1; attempt < kTries && error != ERROR_SUCCESS; ++attempt)
    {
        Sleep(kTryGapMs);
        error = step();
    }
    return error;
}

DWORD WriteFileWhole(const std::string& path, DWORD share, DWORD disposition,
                     const std::vector<unsigned char>& bytes, bool cut)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr, disposition,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError();
    DWORD written = 0;
    DWORD error = ErrorUnless(WriteFile(file, bytes.data(), (DWORD)bytes.size(), &written, nullptr));
    if (error == ERROR_SUCCESS && cut)
        error = ErrorUnless(SetEndOfFile(file));
    CloseHandle(file);
    return error;
}

DWORD ExclusiveUse(const std::string& table, const std::string&, const std::vector<unsigned char>& bytes,
                   int* failed)
{
    return Try([&] { return WriteFileWhole(table, 0, OPEN_EXISTING, bytes, false); }, failed);
}

DWORD PackInPlace(const std::string& table, const std::string&, const std::vector<unsigned char>& bytes,
                  int* failed)
{
    return Try([&] { return WriteFileWhole(table, 0, OPEN_EXISTING, bytes, true); }, failed);
}

DWORD CreateAlways(const std::string& table, const std::string&, const std::vector<unsigned char>& bytes,
                   int* failed)
{
    return Try([&] { return WriteFileWhole(table, 0, CREATE_ALWAYS, bytes, false); }, failed);
}

DWORD PackThroughATemporaryTable(const std::string& table, const std::string& temporary,
                                 const std::vector<unsigned char>& bytes, int* failed)
{
    DWORD error = Try([&] { return WriteFileWhole(temporary, 0, CREATE_ALWAYS, bytes, false); }, failed);
    if (error == ERROR_SUCCESS)
        error = Try([&] { return ErrorUnless(DeleteFileA(table.c_str())); }, failed);
    if (error == ERROR_SUCCESS)
        error = Try([&] { return ErrorUnless(MoveFileA(temporary.c_str(), table.c_str())); }, failed);
    return error;
}

DWORD MoveOverIt(const std::string& table, const std::string& temporary,
                 const std::vector<unsigned char>& bytes, int* failed)
{
    DWORD error = Try([&] { return WriteFileWhole(temporary, 0, CREATE_ALWAYS, bytes, false); }, failed);
    if (error == ERROR_SUCCESS)
        error = Try(
            [&]
            { return ErrorUnless(MoveFileExA(temporary.c_str(), table.c_str(), MOVEFILE_REPLACE_EXISTING)); },
            failed);
    return error;
}

DWORD Replace(const std::string& table, const std::string& temporary, const std::vector<unsigned char>& bytes,
              int* failed)
{
    DWORD error = Try([&] { return WriteFileWhole(temporary, 0, CREATE_ALWAYS, bytes, false); }, failed);
    if (error == ERROR_SUCCESS)
        error = Try(
            [&] {
                return ErrorUnless(
                    ReplaceFileA(table.c_str(), temporary.c_str(), nullptr, 0, nullptr, nullptr));
            },
            failed);
    return error;
}

struct Named
{
    const char* name;
    Operation operation;
};

const Named kOperations[] = {
    {"exclusive use", ExclusiveUse},      {"pack through a temporary table", PackThroughATemporaryTable},
    {"CREATE_ALWAYS", CreateAlways},      {"pack in place", PackInPlace},
    {"MoveFileEx replacing", MoveOverIt}, {"ReplaceFile", Replace},
};
const int kOperationCount = sizeof kOperations / sizeof kOperations[0];

bool ReadWhole(const std::string& path, std::vector<unsigned char>* bytes)
{
    HANDLE file =
        CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size;
    bool read = GetFileSizeEx(file, &size) != 0;
    bytes->resize(read ? (size_t)size.QuadPart : 0);
    DWORD got = 0;
    read = read && (bytes->empty() || ReadFile(file, bytes->data(), (DWORD)bytes->size(), &got, nullptr)) &&
           got == bytes->size();
    CloseHandle(file);
    return read;
}

// The table dated anew for round `round`: a day of its own in each of 28 months of each year.
std::vector<unsigned char> Dated(std::vector<unsigned char> bytes, int round)
{
    bytes[kDayByte] = (unsigned char)(round % 28 + 1);
    bytes[kMonthByte] = (unsigned char)(round / 28 % 12 + 1);
    bytes[kYearByte] = (unsigned char)(24 + round / 336 % 20);
    return bytes;
}

struct Found
{
    DWORD process;
    HWND window;
};

BOOL CALLBACK FindMainWindow(HWND window, LPARAM parameter)
{
    Found* found = (Found*)parameter;
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != found->process || !IsWindowVisible(window) || GetWindow(window, GW_OWNER) != nullptr)
        return TRUE;
    found->window = window;
    return FALSE;
}

HWND WaitForWindow(DWORD process)
{
    Found found = {process, nullptr};
    for (DWORD waited = 0; found.window == nullptr && waited < kWindowTimeoutMs; waited += 50)
    {
        EnumWindows(FindMainWindow, (LPARAM)&found);
        if (found.window == nullptr)
            Sleep(50);
    }
    return found.window;
}

struct Repainter
{
    HWND window;
    DWORD periodMs;
    volatile LONG stop;
    LONG repaints;
};

DWORD WINAPI Repaint(void* parameter)
{
    Repainter* repainter = (Repainter*)parameter;
    while (!repainter->stop)
    {
        RedrawWindow(repainter->window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        ++repainter->repaints;
        Sleep(repainter->periodMs);
    }
    return 0;
}

void PauseBetweenOpens()
{
    LARGE_INTEGER frequency, start, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    do
        QueryPerformanceCounter(&now);
    while ((now.QuadPart - start.QuadPart) * 1000000 / frequency.QuadPart < kPauseUs);
}

void Burst(const std::string& table)
{
    long opens = 0;
    long refused = 0;
    DWORD start = GetTickCount();
    while (GetTickCount() - start < kBurstMs)
    {
        PauseBetweenOpens();
        HANDLE file = CreateFileA(table.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        ++opens;
        if (file == INVALID_HANDLE_VALUE)
            ++refused;
        else
            CloseHandle(file);
    }
    printf("burst: %ld exclusive opens in %lu ms, %ld refused: the table held %.2f %% of the time\n", opens,
           (unsigned long)kBurstMs, refused, 100.0 * refused / (opens ? opens : 1));
}

void Operations(const std::string& table, const std::string& temporary, int rounds, DWORD pause)
{
    std::vector<unsigned char> original;
    if (!ReadWhole(table, &original) || original.size() <= (size_t)kDayByte)
    {
        printf("cannot read %s\n", table.c_str());
        return;
    }
    int firstTries[kOperationCount] = {};
    int done[kOperationCount] = {};
    int failed = 0;
    int wrong = 0;
    for (int round = 0; round < rounds; ++round)
    {
        int which = round % kOperationCount;
        std::vector<unsigned char> bytes = Dated(original, round);
        DWORD error = kOperations[which].operation(table, temporary, bytes, &firstTries[which]);
        ++done[which];
        std::vector<unsigned char> back;
        if (error != ERROR_SUCCESS)
        {
            ++failed;
            printf("round %d, %s: failed 3 times, error %lu\n", round, kOperations[which].name,
                   (unsigned long)error);
        }
        else if (!ReadWhole(table, &back) || back != bytes)
            ++wrong;
        Sleep(pause);
    }
    int allFirstTries = 0;
    for (int i = 0; i < kOperationCount; ++i)
    {
        printf("%-32s %4d operations, %3d first tries failed\n", kOperations[i].name, done[i], firstTries[i]);
        allFirstTries += firstTries[i];
    }
    printf("all: %d operations, %d first tries failed, %d failed 3 times, %d read back wrong\n", rounds,
           allFirstTries, failed, wrong);
    WriteFileWhole(table, FILE_SHARE_READ | FILE_SHARE_WRITE, CREATE_ALWAYS, original, false);
}
}  // namespace

int main(int argc, char** argv)
{
    int next = 1;
    DWORD repaintMs = 0;
    bool burst = false;
    if (argc > next + 1 && strcmp(argv[next], "--repaint") == 0)
    {
        repaintMs = (DWORD)atoi(argv[next + 1]);
        next += 2;
    }
    else if (argc > next && strcmp(argv[next], "--burst") == 0)
    {
        burst = true;
        repaintMs = kBurstPeriodMs;
        ++next;
    }
    if (argc != next + 4)
    {
        fprintf(stderr, "usage: %s [--repaint MS | --burst] ROUNDS PAUSE FOLDER ZAVRIK_EXE\n", argv[0]);
        return 2;
    }
    int rounds = atoi(argv[next]);
    DWORD pause = (DWORD)atoi(argv[next + 1]);
    std::string folder = argv[next + 2];
    std::string command = std::string("\"") + argv[next + 3] + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                        &process))
    {
        fprintf(stderr, "cannot start %s: error %lu\n", argv[next + 3], (unsigned long)GetLastError());
        return 1;
    }
    HWND window = WaitForWindow(process.dwProcessId);
    if (window == nullptr)
    {
        fprintf(stderr, "no window\n");
        TerminateProcess(process.hProcess, 1);
        return 1;
    }
    Repainter repainter = {window, repaintMs, 0, 0};
    HANDLE thread = repaintMs > 0 ? CreateThread(nullptr, 0, Repaint, &repainter, 0, nullptr) : nullptr;
    std::string table = folder + "\\datos.dbf";
    if (burst)
        Burst(table);
    else
        Operations(table, folder + "\\datos.tmp", rounds, pause);
    repainter.stop = 1;
    if (thread)
    {
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
        printf("%ld repaints\n", (long)repainter.repaints);
    }
    PostMessageA(window, WM_CLOSE, 0, 0);
    WaitForSingleObject(process.hProcess, kWindowTimeoutMs);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 0;
}
