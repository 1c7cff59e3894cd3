// Each input becomes a table file on disk, because the table is read by its name, with the .cpg
// its script asks for beside it and the ANSI code page it chooses; the table then goes through
// everything the program does with it: a plain table as the regression fixtures do, a scripted
// one through the window's reading cycle while its owner changes it between paints.
#include <fcntl.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>

#include "fuzz/fuzz_input.h"
#include "platform/native_probe.h"
#include "table/dbf_table.h"
#include "table/live_table.h"
#include "tests/support/canvas.h"
#include "tests/support/exercise.h"
#include "tests/support/message_boxes.h"
#include "view/table_view.h"

namespace
{
const UINT kDefaultAnsiCodePage = 1252;
const size_t kMaxFileSize = 2u << 20;  // bytes the owner's changes may grow the file to
const uint32_t kKeepHeld = 1;          // a paint's flag: its reading stays held past the changes after it
const mode_t kFileMode = 0644;

// Both files of one process, so that parallel jobs never share one.
struct RunPaths
{
    std::string table;
    std::string codePageFile;
};

const RunPaths& Paths()
{
    static RunPaths paths;
    if (paths.table.empty())
    {
        const char* folder = getenv("TMPDIR");
        std::string stem = std::string(folder != nullptr && *folder != 0 ? folder : "/tmp") +
                           "/zavrik-fuzz-" + std::to_string((long)getpid());
        paths.table = stem + ".dbf";
        paths.codePageFile = stem + ".cpg";
    }
    return paths;
}

bool WriteNew(const std::string& path, const void* data, size_t size)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    bool written = size == 0 || fwrite(data, 1, size, file) == size;
    return fclose(file) == 0 && written;
}

// As an owner rewrites its table: over the same file, then cut to its new size; made anew when
// it is gone.
bool OwnerWrites(const std::string& path, const FuzzBytes& bytes)
{
    int fd = open(path.c_str(), O_WRONLY | O_CREAT, kFileMode);
    if (fd < 0)
        return false;
    bool written = bytes.empty() || pwrite(fd, bytes.data(), bytes.size(), 0) == (ssize_t)bytes.size();
    written = ftruncate(fd, (off_t)bytes.size()) == 0 && written;
    return close(fd) == 0 && written;
}

// Without its files nothing would be tested; stop rather than report a clean run.
void Require(bool done, const std::string& path)
{
    if (done)
        return;
    perror(path.c_str());
    abort();
}

volatile size_t g_problemBytes;

// The main window with its table, as the program runs it: opened once at the start, then
// followed, read for a paint and released when the paint's hold ends, looked at once a second.
class WindowOfTable
{
public:
    WindowOfTable() : m_held(false) {}
    ~WindowOfTable() { m_table.Close(); }

    // The start of the program: 0 when the table is refused and the program ends. Its first
    // reading stays held, as for the program's first paints, until the first cycle.
    int Start(const char* path)
    {
        if (!m_table.Open(path))
            return 0;
        m_live.Follow(&m_table, path);
        Paint();
        m_held = true;
        return 1;
    }

    // A paint: the table as it can be read now, or the one line that says why it cannot.
    void Paint()
    {
        if (m_live.PrepareForPaint())
        {
            ExerciseOpenTable(m_table);
            return;
        }
        TestCanvas canvas;
        PaintProblem(canvas.Dc(), m_live.Problem());
        for (const DrawnText& drawn : canvas.Texts())
            g_problemBytes = g_problemBytes + drawn.text.size();
    }

    // The look a tick of the watch makes, and the paint it asks for.
    void Tick()
    {
        if (m_live.Look())
        {
            Paint();
            m_live.Release();
        }
    }

    // The cycle after the owner's changes: a paint that meets them under a reading still held,
    // then a look, a paint and, unless `keepHeld`, the end of its hold.
    void Cycle(bool keepHeld)
    {
        if (m_held)
            Paint();
        m_live.Release();
        m_live.Look();
        Paint();
        m_held = keepHeld;
        if (!m_held)
            m_live.Release();
    }

private:
    DbfTable m_table;
    LiveTable m_live;
    bool m_held;
};

// The owner's file as it changes: written, or removed, when the window next looks at it.
class OwnersFile
{
public:
    OwnersFile(const std::string& path, const FuzzBytes& bytes)
        : m_path(path), m_bytes(bytes), m_changed(false), m_removeDue(false)
    {
    }

    void Change(const Change& change)
    {
        if (change.kind == kRemove)
        {
            m_removeDue = true;
            return;
        }
        ApplyChange(change, kMaxFileSize, &m_bytes);
        m_changed = true;
    }

    bool Pending() const { return m_changed || m_removeDue; }

    void Sync()
    {
        if (m_removeDue)
            remove(m_path.c_str());
        else if (m_changed)
            Require(OwnerWrites(m_path, m_bytes), m_path);
        m_changed = false;
        m_removeDue = false;
    }

private:
    std::string m_path;
    FuzzBytes m_bytes;
    bool m_changed;
    bool m_removeDue;
};

void RunScript(const FuzzCase& run, const std::string& path)
{
    WindowOfTable window;
    if (!window.Start(path.c_str()))
        return;
    OwnersFile file(path, run.table);
    for (const Change& change : run.changes)
    {
        if (change.kind == kPaint || change.kind == kLook)
        {
            file.Sync();
            if (change.kind == kPaint)
                window.Cycle((change.count & kKeepHeld) != 0);
            else
                window.Tick();
            continue;
        }
        file.Change(change);
    }
    if (!file.Pending())
        return;
    file.Sync();
    window.Cycle(false);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const RunPaths& paths = Paths();
    FuzzCase run = DecodeFuzzInput(data, size);
    Require(WriteNew(paths.table, run.table.data(), run.table.size()), paths.table);
    if (run.codePageFile != kNoCodePageFile)
        Require(WriteNew(paths.codePageFile, run.codePageFileText.data(), run.codePageFileText.size()),
                paths.codePageFile);
    PlatformSetAnsiCodePage(run.ansiCodePage);
    {
        MessageBoxCatcher boxes;  // answers every box and forgets it once the input is done
        if (run.scripted)
            RunScript(run, paths.table);
        else
            ExerciseTable(paths.table.c_str());
    }
    PlatformSetAnsiCodePage(kDefaultAnsiCodePage);
    remove(paths.table.c_str());
    remove(paths.codePageFile.c_str());
    return 0;
}
