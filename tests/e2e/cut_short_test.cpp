// The table cut short by a Linux program while it is shown, as the share modes of Windows
// programs cannot stop: a repaint forced from outside raises no exception in the program and
// finishes, with rows only for the records that still start in the file and "NULL" for cells
// that are gone; a file cut to nothing is no longer a table, and one line says so. Restored in
// place, the table is shown whole again.
#include <stdio.h>

#include "tests/e2e/linux_side.h"
#include "tests/e2e/zavrik_run.h"
#include "tests/support/table_bytes.h"
#include "tools/outside/table_reading.h"
#include "tools/outside/wait.h"

namespace
{
const char kTruncate[] = "/usr/bin/truncate";
const char kCopy[] = "/usr/bin/cp";  // writes into the existing file, which stays mapped
const int kRecords = 45;             // more than the window has rows for
// The background is erased as well, or rows of records that are gone would stay from the
// paint before.
const UINT kRepaint = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW;

struct CutCase
{
    const char* name;
    size_t size;
    int64_t rows;      // records that still start in the file
    const char* line;  // shown in place of the table, or null
};

// 4096 bytes end 22 bytes into the 27th record, past its first field, with more of the
// window's rows below it.
const CutCase kCuts[] = {{"To4096Bytes", 4096, 27, nullptr},
                         {"ToNothing", 0, 0, "El archivo no es una tabla valida"}};

void PrintTo(const CutCase& cut, std::ostream* out)
{
    *out << cut.name;
}

std::string Padded(const char* format, int number, size_t width)
{
    char text[128];
    snprintf(text, sizeof text, format, number);
    std::string padded = text;
    padded.resize(width, ' ');
    return padded;
}

// Records of 150 bytes after a header of 174.
Bytes LongTable()
{
    TableBytes table(
        {{"CLIENTE", 'C', 20, 0}, {"CIUDAD", 'C', 40, 0}, {"IMPORTE", 'N', 9, 2}, {"NOTA", 'C', 80, 0}});
    for (int i = 0; i < kRecords; ++i)
        table.Record(Padded("Cliente %03d", i, 20) + Padded("Ciudad %03d", i, 40) + Padded("%6d.50", i, 9) +
                     Padded("Nota %03d", i, 80));
    return table.DatabaseName("clientes").Build();
}

class TableCutShort : public ZavrikRun, public testing::WithParamInterface<CutCase>
{
protected:
    void TearDown() override
    {
        ZavrikRun::TearDown();
        DeleteFileA(SourcePath().c_str());
    }

    // The table's bytes beside its folder, for restoring it.
    std::string SourcePath() const { return m_folder + ".dbf"; }

    // Runs a Linux program on the table and waits until the file holds `expected`.
    testing::AssertionResult ChangeFromLinux(const char* program, const std::vector<std::string>& arguments,
                                             const Bytes& expected)
    {
        if (!StartUnixProgram(program, arguments))
            return testing::AssertionFailure()
                   << "cannot start " << program << " (error " << GetLastError() << ")";
        Bytes now;
        if (!WaitUntil(kReactTimeoutMs, [&] { return ReadFileBytes(m_tablePath, &now) && now == expected; }))
            return testing::AssertionFailure()
                   << program << " left the table at " << now.size() << " bytes, not " << expected.size();
        return testing::AssertionSuccess();
    }

    // A paint forced from this process finishes without an exception and shows the table with
    // the records `now` holds, or `line` in its place.
    testing::AssertionResult RepaintShows(const Bytes& now, const char* line = nullptr)
    {
        if (!RedrawWindow(m_window, nullptr, nullptr, kRepaint))
            return testing::AssertionFailure()
                   << "cannot repaint the window (error " << GetLastError() << ")";
        testing::AssertionResult shown = line != nullptr ? ShowsLine(line) : ShowsTableWithRecords(now);
        testing::AssertionResult clean = RaisedNoException();
        if (shown && clean)
            return testing::AssertionSuccess();
        testing::AssertionResult failure = testing::AssertionFailure();
        if (!shown)
            failure << shown.message() << (clean ? "" : "; ");
        if (!clean)
            failure << clean.message();
        return failure;
    }
};

TEST_P(TableCutShort, IsPaintedWithoutFaultingAndWholeOnceRestored)
{
    const CutCase& cut = GetParam();
    PutTable(LongTable());
    Bytes shortened(m_table.begin(), m_table.begin() + cut.size);
    TableReading reading(m_table);
    reading.ReadRecordsFrom(shortened);
    ASSERT_EQ(cut.rows, reading.RowCount());
    ASSERT_TRUE(WriteFileBytes(SourcePath(), m_table));
    std::string table = UnixPath(m_tablePath);
    std::string source = UnixPath(SourcePath());
    ASSERT_FALSE(table.empty() || source.empty()) << "Wine gives no Linux path for " << m_tablePath;

    ASSERT_TRUE(StartWatched());
    ASSERT_TRUE(WaitForMainWindow());
    ASSERT_TRUE(ShowsTable());
    ASSERT_TRUE(ChangeFromLinux(kTruncate, {"-s", std::to_string(cut.size), table}, shortened));
    EXPECT_TRUE(RepaintShows(shortened, cut.line));

    ASSERT_TRUE(ChangeFromLinux(kCopy, {source, table}, m_table));
    EXPECT_TRUE(RepaintShows(m_table));
    PostMessageA(m_window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(EndsWithCode(0));
}

INSTANTIATE_TEST_SUITE_P(Cuts, TableCutShort, testing::ValuesIn(kCuts),
                         [](const testing::TestParamInfo<CutCase>& info)
                         { return std::string(info.param.name); });
}  // namespace
