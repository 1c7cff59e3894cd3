#include "fuzz/fuzz_run.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The failure a change asks for, of the call and at the call it names.
void QueueFailure(const Change& change)
{
    PlatformFailCall(
        change.position < kPlatformFailingCallCount ? kPlatformFailingCalls[change.position] : "",
        (int)change.count, change.error);
}

bool IsFile(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

void RunScript(const FuzzCase& run, const std::string& path)
{
    // The failures asked for before anything else meet the opening at the start.
    size_t next = 0;
    for (; next < run.changes.size() && run.changes[next].kind == kFail; ++next)
        QueueFailure(run.changes[next]);
    WindowOfTable window;
    if (!window.Start(path.c_str()))
        return;
    OwnersFile file(path, run.table);
    for (; next < run.changes.size(); ++next)
    {
        const Change& change = run.changes[next];
        if (change.kind == kFail)
        {
            QueueFailure(change);
            continue;
        }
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

FuzzReach RunFuzzInput(const uint8_t* data, size_t size, const std::string& stem)
{
    const std::string table = stem + ".dbf";
    const std::string codePageFile = stem + ".cpg";
    FuzzCase run = DecodeFuzzInput(data, size);
    Require(WriteNew(table, run.table.data(), run.table.size()), table);
    if (run.codePageFile != kNoCodePageFile)
        Require(WriteNew(codePageFile, run.codePageFileText.data(), run.codePageFileText.size()),
                codePageFile);
    PlatformSetAnsiCodePage(run.ansiCodePage);
    FuzzReach reach = FuzzReach();
    reach.codePageFile = IsFile(codePageFile);
    reach.otherAnsiCodePage = GetACP() != kDefaultAnsiCodePage;
    {
        MessageBoxCatcher boxes;  // answers every box and forgets it once the input is done
        if (run.scripted)
            RunScript(run, table);
        else
            ExerciseTable(table.c_str());
    }
    PlatformClearFailures();
    PlatformSetAnsiCodePage(kDefaultAnsiCodePage);
    remove(table.c_str());
    remove(codePageFile.c_str());
    return reach;
}
