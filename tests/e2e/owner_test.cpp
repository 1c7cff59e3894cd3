// What a database application does to its table while Zavrik shows it, done by a program of the
// same session (this one): it opens the table exclusively, packs it in place, empties it, writes
// it anew, replaces it through a temporary table or by renaming, deletes it. Each succeeds, the
// window then shows the table that stands under the name, as the driver's own reading of the
// file says, and after Zavrik ends the table is what the application left.
#include <functional>
#include <string>

#include "app/table_watch.h"
#include "tests/e2e/zavrik_run.h"
#include "tests/support/message_boxes.h"
#include "tests/support/table_bytes.h"
#include "tools/outside/wait.h"

namespace
{
const UINT kRepaint = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW;

// `count` records of a name and an amount.
Bytes Clients(int count)
{
    TableBytes table({{"NOMBRE", 'C', 16, 0}, {"IMPORTE", 'N', 8, 2}});
    for (int i = 0; i < count; ++i)
    {
        char record[32];
        snprintf(record, sizeof record, "Cliente %-8d%8.2f", i, i * 10.5);
        table.Record(std::string(record));
    }
    return table.Date(24, 5, 1).DatabaseName("tienda").Build();
}

// Another structure: three fields, another record length.
Bytes Products(int count)
{
    TableBytes table({{"CODIGO", 'C', 6, 0}, {"PRECIO", 'N', 7, 2}, {"ALTA", 'D', 8, 0}});
    for (int i = 0; i < count; ++i)
    {
        char record[32];
        snprintf(record, sizeof record, "P%05d%7.2f202406%02d", i, i * 1.25, i % 28 + 1);
        table.Record(std::string(record));
    }
    return table.Date(24, 6, 2).DatabaseName("almacen").Build();
}

// One step of the application: 0 when it succeeded, else the system's error. A step that meets
// one of the viewer's brief readings is tried again, as applications retry: while the viewer
// has the table open, a share that does not allow it, a file mapped, which cannot be cut or
// written anew (1224), or replaced by a move (5). Never for longer than a deadline: a viewer
// that held the table for good would fail every case.
typedef std::function<DWORD()> Step;

bool MetAReading(DWORD error)
{
    return error == ERROR_SHARING_VIOLATION || error == ERROR_USER_MAPPED_FILE ||
           error == ERROR_ACCESS_DENIED;
}

DWORD ErrorUnless(BOOL done)
{
    return done ? ERROR_SUCCESS : GetLastError();
}

DWORD WriteWhole(HANDLE file, const Bytes& bytes)
{
    DWORD written = 0;
    if (SetFilePointer(file, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER ||
        !WriteFile(file, bytes.data(), (DWORD)bytes.size(), &written, nullptr))
        return GetLastError();
    return written == bytes.size() ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
}

// Opens the table as `share` allows, writes `bytes` from its start and, with `cut`, ends the
// file after them: how a table is packed, emptied or written anew in place.
DWORD WriteTable(const std::string& path, DWORD share, DWORD disposition, const Bytes& bytes, bool cut)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr, disposition,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError();
    DWORD error = WriteWhole(file, bytes);
    if (error == ERROR_SUCCESS && cut)
        error = ErrorUnless(SetEndOfFile(file));
    CloseHandle(file);
    return error;
}

// Wine's ReplaceFile leaves a temporary file of its own ("rf*.tmp") beside the table each time
// it fails; Windows' does not.
void RemoveReplaceLeftovers(const std::string& table)
{
    std::string folder = table.substr(0, table.find_last_of('\\') + 1);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "rf*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do
        DeleteFileA((folder + found.cFileName).c_str());
    while (FindNextFileA(search, &found));
    FindClose(search);
}

DWORD Replace(const std::string& table, const std::string& replacement)
{
    DWORD error = ErrorUnless(ReplaceFileA(table.c_str(), replacement.c_str(), nullptr, 0, nullptr, nullptr));
    if (error != ERROR_SUCCESS)
        RemoveReplaceLeftovers(table);
    return error;
}

class Owner : public ZavrikRun
{
protected:
    void TearDown() override
    {
        ZavrikRun::TearDown();
        DeleteFileA(Temporary().c_str());
        DeleteFileA(Backup().c_str());
    }

    // Beside the folder, so that the folder holds only the table at the end.
    std::string Temporary() const { return m_folder + ".tmp"; }
    std::string Backup() const { return m_folder + ".bak"; }

    // Runs the steps in order, each tried again while the viewer's reading refuses it.
    testing::AssertionResult Does(const std::vector<Step>& steps)
    {
        for (size_t i = 0; i < steps.size(); ++i)
        {
            DWORD error = ERROR_SUCCESS;
            WaitUntil(kReactTimeoutMs,
                      [&]
                      {
                          error = steps[i]();
                          return !MetAReading(error);
                      });
            if (error != ERROR_SUCCESS)
                return testing::AssertionFailure() << "step " << i + 1 << " failed with error " << error;
        }
        return testing::AssertionSuccess();
    }

    testing::AssertionResult Starts(const Bytes& table)
    {
        PutTable(table);
        if (!Start() || !WaitForMainWindow())
            return testing::AssertionFailure() << "the program did not show its window";
        return ShowsTable();
    }

    // Opens the table exclusively, as soon as the window's reading lets it.
    bool HoldsExclusively(HANDLE* held)
    {
        return WaitUntil(kReactTimeoutMs,
                         [&]
                         {
                             *held = CreateFileA(m_tablePath.c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
                             return *held != INVALID_HANDLE_VALUE;
                         });
    }

    testing::AssertionResult Ends()
    {
        PostMessageA(m_window, WM_CLOSE, 0, 0);
        return EndsWithCode(0);
    }
};

struct Action
{
    friend void PrintTo(const Action& action, std::ostream* out) { *out << action.name; }

    const char* name;
    // The application's steps that leave `after` under the table's name.
    std::function<std::vector<Step>(const std::string& table, const std::string& temporary,
                                    const std::string& backup, const Bytes& after)>
        steps;
    Bytes after;
};

std::vector<Action> Actions()
{
    typedef const std::string& Path;
    return {
        {"ExclusiveUse",
         [](Path table, Path, Path, const Bytes& after)
         { return std::vector<Step>{[=] { return WriteTable(table, 0, OPEN_EXISTING, after, false); }}; },
         Clients(3)},
        {"PackInPlace",
         [](Path table, Path, Path, const Bytes& after)
         { return std::vector<Step>{[=] { return WriteTable(table, 0, OPEN_EXISTING, after, true); }}; },
         Clients(1)},
        {"Zap",
         [](Path table, Path, Path, const Bytes& after)
         { return std::vector<Step>{[=] { return WriteTable(table, 0, OPEN_EXISTING, after, true); }}; },
         Clients(0)},
        {"WriteAnew",
         [](Path table, Path, Path, const Bytes& after)
         { return std::vector<Step>{[=] { return WriteTable(table, 0, CREATE_ALWAYS, after, false); }}; },
         Products(4)},
        {"PackThroughATemporaryTable",
         [](Path table, Path temporary, Path, const Bytes& after)
         {
             return std::vector<Step>{[=] { return WriteTable(temporary, 0, CREATE_ALWAYS, after, false); },
                                      [=] { return ErrorUnless(DeleteFileA(table.c_str())); },
                                      [=]
                                      { return ErrorUnless(MoveFileA(temporary.c_str(), table.c_str())); }};
         },
         Clients(1)},
        {"DeleteAndWriteNew",
         [](Path table, Path, Path, const Bytes& after)
         {
             return std::vector<Step>{[=] { return ErrorUnless(DeleteFileA(table.c_str())); },
                                      [=] { return WriteTable(table, 0, CREATE_NEW, after, false); }};
         },
         Products(2)},
        {"MoveOverIt",
         [](Path table, Path temporary, Path, const Bytes& after)
         {
             return std::vector<Step>{[=] { return WriteTable(temporary, 0, CREATE_ALWAYS, after, false); },
                                      [=] {
                                          return ErrorUnless(MoveFileExA(temporary.c_str(), table.c_str(),
                                                                         MOVEFILE_REPLACE_EXISTING));
                                      }};
         },
         Products(5)},
        {"ReplaceFile",
         [](Path table, Path temporary, Path, const Bytes& after)
         {
             return std::vector<Step>{[=] { return WriteTable(temporary, 0, CREATE_ALWAYS, after, false); },
                                      [=] { return Replace(table, temporary); }};
         },
         Clients(6)},
        {"RenameToBackupAndWriteNew",
         [](Path table, Path, Path backup, const Bytes& after)
         {
             return std::vector<Step>{[=] { return ErrorUnless(MoveFileA(table.c_str(), backup.c_str())); },
                                      [=] { return WriteTable(table, 0, CREATE_NEW, after, false); }};
         },
         Products(3)},
        // A new record length and fields written over the old bytes, the file not cut: the rest
        // of the old records stays behind the new ones.
        {"NewStructureInPlace",
         [](Path table, Path, Path, const Bytes& after)
         {
             return std::vector<Step>{[=] {
                 return WriteTable(table, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING, after, false);
             }};
         },
         Products(2)},
    };
}

class OwnerDoes : public Owner, public testing::WithParamInterface<Action>
{
};

TEST_P(OwnerDoes, ItAndTheWindowShowsTheTableUnderTheName)
{
    Bytes before = Clients(4);
    ASSERT_TRUE(Starts(before));
    const Action& action = GetParam();
    ASSERT_TRUE(Does(action.steps(m_tablePath, Temporary(), Backup(), action.after)));
    Bytes now;
    ASSERT_TRUE(ReadFileBytes(m_tablePath, &now));
    m_table = now;  // the in-place writer leaves the old bytes past the new ones
    EXPECT_TRUE(ShowsTable());
    EXPECT_TRUE(Ends());
}

INSTANTIATE_TEST_SUITE_P(Applications, OwnerDoes, testing::ValuesIn(Actions()),
                         [](const testing::TestParamInfo<Action>& action) { return action.param.name; });

// Held exclusively by its owner while the window is painted: the one line that says why, no
// records and no box; once the owner lets go, the table again, by itself.
TEST_F(Owner, HoldsItExclusivelyWhileTheWindowIsPainted)
{
    ASSERT_TRUE(Starts(Clients(3)));
    HANDLE held = INVALID_HANDLE_VALUE;
    ASSERT_TRUE(HoldsExclusively(&held)) << GetLastError();
    ASSERT_TRUE(RedrawWindow(m_window, nullptr, nullptr, kRepaint));
    std::string why = SystemText(ERROR_SHARING_VIOLATION);
    EXPECT_TRUE(ShowsLine(why.substr(0, why.find_last_not_of("\r\n") + 1)));
    CloseHandle(held);
    EXPECT_TRUE(ShowsTable());
    EXPECT_TRUE(Ends());
}

// Opens the table exclusively and lets it go at once: 0, or the system's error.
DWORD UseExclusively(const std::string& table)
{
    HANDLE file = CreateFileA(table.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError();
    CloseHandle(file);
    return ERROR_SUCCESS;
}

// Writes `bytes` into the file, made anew, dated `time` before it is closed: a table written
// again with the same bytes that the window's looks, which ask for its size and date, cannot
// tell from the one before.
DWORD WriteDated(const std::string& path, const Bytes& bytes, const FILETIME& time)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError();
    DWORD error = WriteWhole(file, bytes);
    if (error == ERROR_SUCCESS)
        error = ErrorUnless(SetFileTime(file, nullptr, nullptr, &time));
    CloseHandle(file);
    return error;
}

// The moment a paint of the window has returned (a synchronous repaint from this program, as an
// owner's UpdateWindow of it), the table is free: an exclusive use, a pack through a temporary
// table, writing it anew and a replacing move each succeed. Each writes the same bytes with the
// same date, so that the window's looks rarely see a change; but a look of the window's own
// timer may still read the table just then (in the instant between a delete and a move, or
// every fifth look in any case). A step that meets one is tried once more as soon as the window
// has answered a message of this program, which it does only once it is back in its loop, its
// reading released: that try must succeed. One coincidence of a second look in the run is let
// pass.
TEST_F(Owner, FindsItFreeTheMomentAPaintHasReturned)
{
    const int kRounds = 60;
    const int kMeetingsLetPass = 1;
    Bytes table = Clients(4);
    ASSERT_TRUE(Starts(table));
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    ASSERT_TRUE(GetFileAttributesExA(m_tablePath.c_str(), GetFileExInfoStandard, &data));
    const FILETIME dated = data.ftLastWriteTime;
    std::string path = m_tablePath;
    std::string temporary = Temporary();
    const std::vector<std::vector<Step>> operations = {
        {[=] { return UseExclusively(path); }},
        {[=] { return WriteDated(temporary, table, dated); },
         [=] { return ErrorUnless(DeleteFileA(path.c_str())); },
         [=] { return ErrorUnless(MoveFileA(temporary.c_str(), path.c_str())); }},
        {[=] { return WriteDated(path, table, dated); }},
        {[=] { return WriteDated(temporary, table, dated); }, [=]
         { return ErrorUnless(MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)); }},
    };
    int met = 0;
    for (int round = 0; round < kRounds; ++round)
    {
        for (const std::vector<Step>& steps : operations)
        {
            ASSERT_TRUE(RedrawWindow(m_window, nullptr, nullptr, kRepaint));
            for (const Step& step : steps)
            {
                DWORD error = step();
                if (error != ERROR_SUCCESS)
                {
                    SendMessageA(m_window, WM_NULL, 0, 0);
                    error = step();
                }
                if (error != ERROR_SUCCESS)
                {
                    if (++met > kMeetingsLetPass)
                        ADD_FAILURE() << "round " << round << ": error " << error;
                    ASSERT_TRUE(Does({step}));
                }
            }
        }
    }
    EXPECT_TRUE(ShowsTable());
    EXPECT_TRUE(Ends());
}

// Held exclusively for a moment while its owner changes it, the table keeps its picture: the
// look that sees the change cannot read it and the window is not repainted; the first look
// once the owner lets go shows the change.
TEST_F(Owner, UsesItExclusivelyForAMomentWhileItChanges)
{
    ASSERT_TRUE(Starts(Clients(3)));
    HANDLE held = INVALID_HANDLE_VALUE;
    ASSERT_TRUE(HoldsExclusively(&held)) << GetLastError();
    Bytes grown = Clients(5);
    EXPECT_EQ((DWORD)ERROR_SUCCESS, WriteWhole(held, grown));
    SendMessageA(m_window, WM_TIMER, kTableLookTimer, 0);
    RedrawWindow(m_window, nullptr, nullptr, RDW_UPDATENOW);  // paints only what the look invalidated
    EXPECT_TRUE(ShowsTable());                                // the table as it was, not the line
    CloseHandle(held);
    SendMessageA(m_window, WM_TIMER, kTableLookTimer, 0);
    m_table = grown;
    EXPECT_TRUE(ShowsTable());
    EXPECT_TRUE(Ends());
}

// Renamed away: the line says the table is not there, with no records; renamed back, it shows.
TEST_F(Owner, RenamesItAwayAndBack)
{
    ASSERT_TRUE(Starts(Clients(3)));
    ASSERT_TRUE(Does({[&] { return ErrorUnless(MoveFileA(m_tablePath.c_str(), Backup().c_str())); }}));
    EXPECT_TRUE(ShowsLine("No se encontro el archivo"));
    ASSERT_TRUE(Does({[&] { return ErrorUnless(MoveFileA(Backup().c_str(), m_tablePath.c_str())); }}));
    EXPECT_TRUE(ShowsTable());
    EXPECT_TRUE(Ends());
}

// Deleted for good: the line, and after Zavrik ends no table, as the application left it.
TEST_F(Owner, DeletesIt)
{
    ASSERT_TRUE(Starts(Clients(3)));
    ASSERT_TRUE(Does({[&] { return ErrorUnless(DeleteFileA(m_tablePath.c_str())); }}));
    EXPECT_TRUE(ShowsLine("No se encontro el archivo"));
    EXPECT_TRUE(Ends());
    m_tableWritten = false;
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(m_tablePath.c_str()));
}
}  // namespace
