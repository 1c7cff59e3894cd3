// Every call that the system may fail, failed in turn, as SQLite's tests fail each allocation
// and each system call in turn: the stand-in fails the first call of an opening or a reading,
// then the second, and so on until one runs without meeting the failure. An opening is refused
// with one box that says why, or goes on without what it could do without; a reading goes on;
// and either leaves nothing held. Native only: the failures are the stand-in's.
#include <unistd.h>

#include <algorithm>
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

// What `act` met when the stand-in was told to fail its nth call of any function.
struct Met
{
    bool failure;      // the failure was met, not left pending past its end
    std::string call;  // the function whose call failed
};

template <class Act>
Met FailingCall(int nth, DWORD error, Act act)
{
    PlatformFailCall("", nth, error);
    act();
    Met met = {PlatformFailuresPending() == 0, PlatformLastFailedCall()};
    PlatformClearFailures();
    return met;
}

// Runs `step(error, nth)` for the first call failed, then the second, and so on, with each of
// the errors, until a step says that its failure came after its last call: the fewest steps
// that met one, over the errors.
template <class Step>
int FailEachCallInTurn(Step step)
{
    int fewest = kMostCalls;
    for (DWORD error : kErrors)
    {
        int nth = 1;
        while (nth <= kMostCalls)
        {
            SCOPED_TRACE(testing::Message() << "error " << error << ", call " << nth);
            if (!step(error, nth))
                break;
            ++nth;
        }
        EXPECT_LE(nth, kMostCalls) << "every call failed, up to " << kMostCalls;
        fewest = std::min(fewest, nth - 1);
    }
    return fewest;
}
}  // namespace

TEST(FaultInjection, EveryFailedCallOfAnOpeningIsReportedOrDoneWithout)
{
    std::string path = WriteTable();
    int failed = FailEachCallInTurn(
        [&](DWORD error, int nth)
        {
            MessageBoxCatcher boxes;
            DbfTable table;
            int opened = 0;
            Met met = FailingCall(nth, error, [&] { opened = table.Open(path.c_str()); });
            std::vector<ShownBox> shown = boxes.Boxes();
            if (!met.failure)
            {
                // Past the opening's last call: it ran as without any failure.
                EXPECT_EQ(1, opened);
                EXPECT_STREQ("a", table.GetCell(0, 0).Text());
                return false;
            }
            if (opened)
            {
                EXPECT_TRUE(shown.empty()) << shown[0].text;
                ExerciseOpenTable(table);
            }
            else
            {
                EXPECT_EQ(1u, shown.size()) << met.call;
                std::string expected = SystemText(error);
                for (const ShownBox& box : shown)
                    EXPECT_TRUE(box.text == expected || box.text == kNoMemory)
                        << met.call << ": " << box.text;
                EXPECT_EQ(0, table.IsOpen());
            }
            table.Close();
            EXPECT_TRUE(NothingHeld(path));
            return true;
        });
    // Each of the opening's steps was failed once: the file, its size, the mapping by name and
    // unnamed, the view (its kind is asked only when one of them refuses).
    EXPECT_GE(failed, 5);
}

TEST(FaultInjection, EveryFailedCallOfAReadingIsBorne)
{
    std::string path = WriteTable();
    int failed = FailEachCallInTurn(
        [&](DWORD error, int nth)
        {
            MessageBoxCatcher boxes;
            DbfTable table;
            EXPECT_EQ(1, table.Open(path.c_str()));
            Met met = FailingCall(nth, error, [&] { ExerciseOpenTable(table); });
            table.Close();
            EXPECT_TRUE(boxes.Boxes().empty());
            EXPECT_TRUE(NothingHeld(path));
            return met.failure;
        });
    EXPECT_GE(failed, 1);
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
