// Every call that the system may fail, failed in turn, as SQLite's tests fail each allocation
// and each system call in turn: the stand-in fails the first call of an opening or a reading,
// then the second, and so on until one runs without meeting the failure. An opening is refused
// with one box that says why, or goes on without what it could do without; a reading goes on;
// and either leaves nothing held. Native only: the failures are the stand-in's.
#include <unistd.h>

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "platform/native_probe.h"
#include "table/dbf_table.h"
#include "tests/support/exercise.h"
#include "tests/support/files.h"
#include "tests/support/message_boxes.h"
#include "tests/support/table_bytes.h"

namespace
{
const char kNoMemory[] = "No hay memoria suficiente";
const char kNotATable[] = "El archivo no es una tabla valida";
const int kMostCalls = 1000;  // far more than one opening or reading makes
// A view of a table this long is looked for by halving when memory is short.
const size_t kTableBytes = 3 * 65536;

// The errors the system gives most: a refusal, and memory or address space short.
const DWORD kErrors[] = {ERROR_ACCESS_DENIED, ERROR_NOT_ENOUGH_MEMORY};

std::string WriteTable()
{
    Bytes bytes = TableBytes({{"A", 'C', 1, 0}, {"B", 'N', 3, 0}}).Record("a123").Record("b456").Build();
    bytes.resize(kTableBytes, ' ');
    return WriteTestFile("datos.dbf", bytes);
}
}  // namespace

TEST(FaultInjection, EveryFailedCallOfAnOpeningIsReportedOrDoneWithout)
{
    std::string path = WriteTable();
    for (DWORD error : kErrors)
    {
        int nth = 1;
        for (; nth <= kMostCalls; ++nth)
        {
            SCOPED_TRACE(testing::Message() << "error " << error << ", call " << nth);
            MessageBoxCatcher boxes;
            DbfTable table;
            PlatformFailCall("", nth, error);
            int opened = table.Open(path.c_str());
            bool met = PlatformFailuresPending() == 0;
            std::string failed = PlatformLastFailedCall();
            PlatformClearFailures();
            std::vector<ShownBox> shown = boxes.Boxes();
            if (!met)
            {
                // Past the opening's last call: it ran as without any failure.
                EXPECT_EQ(1, opened);
                EXPECT_STREQ("a", table.GetCell(0, 0).Text());
                table.Close();
                break;
            }
            if (opened)
            {
                EXPECT_TRUE(shown.empty()) << shown[0].text;
                ExerciseOpenTable(table);
            }
            else
            {
                ASSERT_EQ(1u, shown.size()) << failed;
                // A file whose kind the system cannot tell is not read as a table.
                if (failed == "GetFileType")
                    EXPECT_EQ(kNotATable, shown[0].text);
                else
                    EXPECT_TRUE(shown[0].text == SystemText(error) || shown[0].text == kNoMemory)
                        << failed << ": " << shown[0].text;
                EXPECT_EQ(0, table.IsOpen());
            }
            table.Close();
            EXPECT_TRUE(NothingHeld(path));
        }
        // Each of the opening's steps was failed once: the file, its kind, its size, the
        // mapping by name and unnamed, the view.
        EXPECT_GT(nth, 5);
        EXPECT_LE(nth, kMostCalls);
    }
}

TEST(FaultInjection, EveryFailedCallOfAReadingIsBorne)
{
    std::string path = WriteTable();
    for (DWORD error : kErrors)
    {
        int nth = 1;
        for (; nth <= kMostCalls; ++nth)
        {
            SCOPED_TRACE(testing::Message() << "error " << error << ", call " << nth);
            MessageBoxCatcher boxes;
            DbfTable table;
            ASSERT_EQ(1, table.Open(path.c_str()));
            PlatformFailCall("", nth, error);
            ExerciseOpenTable(table);
            bool met = PlatformFailuresPending() == 0;
            PlatformClearFailures();
            table.Close();
            EXPECT_TRUE(boxes.Boxes().empty());
            EXPECT_TRUE(NothingHeld(path));
            if (!met)
                break;
        }
        EXPECT_GT(nth, 1);
        EXPECT_LE(nth, kMostCalls);
    }
}

// A file cut short just after its size was asked: the reading trusts a size that no longer
// holds, and the guarded copy meets the pages lost under the view. Its cells are refused, never
// read through a fault.
TEST(FaultInjection, ACopyThatMeetsLostPagesIsRefused)
{
    std::string path = WriteTable();
    MessageBoxCatcher boxes;
    DbfTable table;
    ASSERT_EQ(1, table.Open(path.c_str()));
    ASSERT_EQ(0, truncate(path.c_str(), 0));
    for (int i = 0; i < kMostCalls; ++i)
        PlatformFailNextCall("GetFileSizeEx", kPlatformStaleFileSize);
    DbfCell cell = table.GetCell(1, 1);
    int staleAnswers = kMostCalls - PlatformFailuresPending();
    PlatformClearFailures();
    EXPECT_GT(staleAnswers, 0) << "the reading never asked for the size";
    EXPECT_EQ(kRefusedKind, cell.kind);
    ExerciseOpenTable(table);
    table.Close();
    EXPECT_TRUE(NothingHeld(path));
}
