/*
 * Runs the viewer on one folder and saves a picture of its window once the client area matches
 * what the table's bytes call for. The table is read first, so one that cannot be shown ends the
 * run before a process starts. A step that fails prints a line to stderr and gives 1.
 */
#include <stdio.h>

#include "tests/e2e/modes.h"
#include "tests/e2e/paths.h"
#include "tests/e2e/pixels.h"
#include "tests/e2e/png.h"
#include "tests/e2e/program.h"
#include "tests/e2e/table_reading.h"
#include "tests/e2e/top_windows.h"
#include "tests/e2e/view_check.h"
#include "tests/e2e/wait.h"
#include "tests/e2e/zavrik_process.h"

namespace
{
int Fail(const char* what, const std::string& detail)
{
    fprintf(stderr, "zavrik_e2e: %s%s\n", what, detail.c_str());
    return 1;
}

int CaptureTable(const ZavrikProcess& run, const TableReading& table, const std::string& out)
{
    HWND window = WaitForProcessWindow(run.Handle(), run.Id(), kMainClass, kMainTitle, kStartTimeoutMs);
    if (window == nullptr)
        return Fail("the program showed no window", "");
    Image painted;
    if (!WaitForClient(window, ExpectedClient(window, table), kPaintTimeoutMs, &painted))
        return Fail("the window did not show the whole table", "");
    // The picture is a new capture of the window, taken after the match, not the image compared
    // above.
    if (!WritePng(out, CaptureWindow(window)))
        return Fail("cannot write ", out);
    PostMessageA(window, WM_CLOSE, 0, 0);
    return 0;
}
}  // namespace

int RunScreenshot(const DriverOptions& options)
{
    if (options.folders.size() != 1 || options.zavrik.empty())
        return Fail("usage: zavrik_e2e --zavrik=EXE --screenshot=OUT.png FOLDER", "");
    const std::string& folder = options.folders[0];
    Bytes bytes;
    if (!ReadFileBytes(JoinPath(folder, kTableName), &bytes))
        return Fail("cannot read the table in ", folder);
    // The reading keeps a reference to these bytes, so they must outlive it.
    TableReading table(bytes);
    if (table.Failure() != nullptr)
        return Fail("the table cannot be shown: ", table.Failure());
    ZavrikProcess run;
    if (!run.Start(options.zavrik, folder, ""))
        return Fail("cannot start ", options.zavrik);
    int result = CaptureTable(run, table, options.screenshot);
    DWORD code = 0;
    // The close is posted only after the picture is written, so a failed capture has no exit to
    // wait for and its 1 is returned at once.
    if (result == 0 && !run.WaitForExit(kExitTimeoutMs, &code))
        return Fail("the program did not end", "");
    return result;
}
