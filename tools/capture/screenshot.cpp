// The picture of whatever the program shows for a table, the driver's reading of it aside:
// its window once painted and still, or the message box it shows instead.
#include <fcntl.h>
#include <io.h>
#include <stdio.h>

#include <string>

#include "tools/capture/modes.h"
#include "tools/outside/paths.h"
#include "tools/outside/pixels.h"
#include "tools/outside/png.h"
#include "tools/outside/program.h"
#include "tools/outside/top_windows.h"
#include "tools/outside/wait.h"
#include "tools/outside/zavrik_process.h"

namespace
{
// A picture counts as still when it has not changed for this long; captures are this far apart.
const ULONGLONG kStillForMs = 400;
const DWORD kCaptureIntervalMs = 50;

int Fail(const char* what, const std::string& detail)
{
    fprintf(stderr, "zavrik_capture: %s%s\n", what, detail.c_str());
    return kScreenshotFailed;
}

// 1 when the client area of the window holds anything but its background: the table's paint
// always draws its summary, and the window shown before a message box is empty.
int HasBeenPainted(HWND window)
{
    Image client = CaptureClient(window);
    uint32_t background = GetSysColor(COLOR_WINDOW);
    uint32_t rgb = ((background & 0xFF) << 16) | (background & 0xFF00) | ((background >> 16) & 0xFF);
    for (uint32_t pixel : client.pixels)
        if (pixel != rgb)
            return 1;
    return 0;
}

// The whole of a window as long as it keeps changing, and when it has stopped.
class StillPicture
{
public:
    // 1 when the window's picture has been the same for kStillForMs; `picture` receives it.
    int Check(HWND window, Image* picture)
    {
        Image now = CaptureWindow(window);
        ULONGLONG time = GetTickCount64();
        if (window != m_window || now.pixels.empty() || CountDifferences(now, m_last, nullptr) != 0)
        {
            m_window = window;
            m_last = now;
            m_since = time;
            return 0;
        }
        *picture = m_last;
        return time - m_since >= kStillForMs;
    }

private:
    HWND m_window = nullptr;
    Image m_last;
    ULONGLONG m_since = 0;
};

// What the program showed: its message box (in `box`), or else its main window, with the
// still picture of it. 0 when it showed neither before the timeout or its end.
int WaitForStillWindow(const ZavrikProcess& run, HWND* box, Image* picture)
{
    StillPicture still;
    ULONGLONG deadline = GetTickCount64() + kStartTimeoutMs + kPaintTimeoutMs;
    while (GetTickCount64() < deadline && run.IsRunning())
    {
        *box = FindProcessWindow(run.Id(), kDialogClass, nullptr);
        HWND window = FindProcessWindow(run.Id(), kMainClass, kMainTitle);
        if (*box != nullptr && still.Check(*box, picture))
            return 1;
        if (*box == nullptr && window != nullptr && HasBeenPainted(window) && still.Check(window, picture))
            return 1;
        Sleep(kCaptureIntervalMs);
    }
    return 0;
}

// The caption and message of a box on one line.
std::string OneLine(HWND box)
{
    std::string line = WindowText(box) + ": " + MessageBoxText(box);
    for (char& c : line)
        if (c == '\r' || c == '\n')
            c = ' ';
    return line;
}

// Dismisses the box or closes the window, and waits for the program to end.
int EndRun(const ZavrikProcess& run, HWND box)
{
    if (box != nullptr)
        PostMessageA(box, WM_COMMAND, IDOK, 0);
    else
        PostMessageA(FindProcessWindow(run.Id(), kMainClass, kMainTitle), WM_CLOSE, 0, 0);
    DWORD code = 0;
    return run.WaitForExit(kExitTimeoutMs, &code);
}
}  // namespace

int RunScreenshot(const CaptureOptions& options)
{
    if (options.folders.size() != 1 || options.zavrik.empty())
        return Fail("usage: zavrik_capture --zavrik=EXE --screenshot=OUT.png FOLDER", "");
    ZavrikProcess run;
    if (!run.Start(options.zavrik, options.folders[0], ""))
        return Fail("cannot start ", options.zavrik);
    HWND box = nullptr;
    Image picture;
    if (!WaitForStillWindow(run, &box, &picture))
        return Fail(
            run.IsRunning() ? "the program's window did not settle" : "the program ended without a window",
            "");
    if (!WritePng(options.screenshot, picture))
        return Fail("cannot write ", options.screenshot);
    std::string message = box != nullptr ? OneLine(box) : "";
    if (!EndRun(run, box))
        return Fail("the program did not end", "");
    if (box == nullptr)
        return 0;
    // A line for Linux, where the script prints it, without a carriage return.
    _setmode(_fileno(stdout), _O_BINARY);
    printf("%s\n", message.c_str());
    return kScreenshotBox;
}
