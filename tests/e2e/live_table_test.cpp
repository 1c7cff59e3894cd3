// The table written by its owner while it is shown: records appended (with the header's new
// count and date), then a record rewritten in place, show in the window by themselves, with
// no repaint asked for. The owner is a Linux program writing over the file without cutting it,
// which share modes do not reach, or a Windows program of the same session (the driver) that
// holds the table open for writing, sharing it, as a database application does.
#include "tests/e2e/linux_side.h"
#include "tests/e2e/zavrik_run.h"
#include "tests/support/table_bytes.h"
#include "tools/outside/wait.h"

namespace
{
const char kWriteOver[] = "/usr/bin/dd";

enum Owner
{
    kLinuxProgram,
    kProgramOfTheSession,
};

// `count` records of a name and an amount, dated `day`/5/2024.
Bytes Clients(int count, int day)
{
    TableBytes table({{"NOMBRE", 'C', 16, 0}, {"IMPORTE", 'N', 8, 2}});
    for (int i = 0; i < count; ++i)
    {
        char record[32];
        snprintf(record, sizeof record, "Cliente %-8d%8.2f", i, i * 10.5);
        table.Record(std::string(record));
    }
    return table.Date(24, 5, day).DatabaseName("vivos").Build();
}

class LiveTable : public ZavrikRun
{
protected:
    void TearDown() override
    {
        ZavrikRun::TearDown();
        DeleteFileA(SourcePath().c_str());
    }

    // The owner's new bytes, beside the folder.
    std::string SourcePath() const { return m_folder + ".dbf"; }

    // The owner writes `bytes` over the table from its start; waits until the file holds them.
    testing::AssertionResult OwnerWrites(Owner owner, const Bytes& bytes)
    {
        testing::AssertionResult written =
            owner == kLinuxProgram ? LinuxProgramWrites(bytes) : ProgramOfTheSessionWrites(bytes);
        if (!written)
            return written;
        Bytes now;
        if (!WaitUntil(kReactTimeoutMs, [&] { return ReadFileBytes(m_tablePath, &now) && now == bytes; }))
            return testing::AssertionFailure() << "the owner left the table at " << now.size() << " bytes";
        m_table = bytes;  // what the window must show now, and the file must hold at the end
        return testing::AssertionSuccess();
    }

    testing::AssertionResult LinuxProgramWrites(const Bytes& bytes)
    {
        if (!WriteFileBytes(SourcePath(), bytes))
            return testing::AssertionFailure() << "cannot write " << SourcePath();
        std::string table = UnixPath(m_tablePath);
        std::string source = UnixPath(SourcePath());
        if (table.empty() || source.empty())
            return testing::AssertionFailure() << "Wine gives no Linux path for " << m_tablePath;
        if (!StartUnixProgram(kWriteOver, {"if=" + source, "of=" + table, "conv=notrunc", "status=none"}))
            return testing::AssertionFailure()
                   << "cannot start " << kWriteOver << " (error " << GetLastError() << ")";
        return testing::AssertionSuccess();
    }

    // Opened for writing while the program shows it, sharing reading and writing.
    testing::AssertionResult ProgramOfTheSessionWrites(const Bytes& bytes)
    {
        HANDLE file =
            CreateFileA(m_tablePath.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return testing::AssertionFailure()
                   << "cannot open the table for writing: error " << GetLastError();
        DWORD written = 0;
        BOOL wrote = WriteFile(file, bytes.data(), (DWORD)bytes.size(), &written, nullptr);
        DWORD error = GetLastError();
        CloseHandle(file);
        if (!wrote || written != bytes.size())
            return testing::AssertionFailure() << "cannot write the table: error " << error;
        return testing::AssertionSuccess();
    }
};

class LiveTableOf : public LiveTable, public testing::WithParamInterface<Owner>
{
};

TEST_P(LiveTableOf, ShowsWhatItsOwnerWritesWithoutBeingAsked)
{
    PutTable(Clients(2, 1));
    ASSERT_TRUE(StartWatched());
    ASSERT_TRUE(WaitForMainWindow());
    ASSERT_TRUE(ShowsTable());

    ASSERT_TRUE(OwnerWrites(GetParam(), Clients(7, 20)));
    EXPECT_TRUE(ShowsTable());

    Bytes edited = m_table;
    const char kNewName[] = "Renombrado";
    memcpy(&edited[edited.size() - 24], kNewName, sizeof kNewName - 1);  // the last record's name
    ASSERT_TRUE(OwnerWrites(GetParam(), edited));
    EXPECT_TRUE(ShowsTable());

    EXPECT_TRUE(RaisedNoException());
    PostMessageA(m_window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(EndsWithCode(0));
}

INSTANTIATE_TEST_SUITE_P(Owners, LiveTableOf, testing::Values(kLinuxProgram, kProgramOfTheSession),
                         [](const testing::TestParamInfo<Owner>& owner)
                         { return owner.param == kLinuxProgram ? "LinuxProgram" : "ProgramOfTheSession"; });
}  // namespace
