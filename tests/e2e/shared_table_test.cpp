// The table beside another program that owns it, in the same session: a holder that shares
// reading and writing does not keep it from being shown, the shown table does not keep its owner
// from writing, appending or renaming it, and a holder that shares nothing at the start gets the
// system's text, with no table painted behind the box.
#include <string>

#include "tests/e2e/held_file.h"
#include "tests/e2e/zavrik_run.h"
#include "tests/support/message_boxes.h"
#include "tools/outside/pixels.h"
#include "tools/outside/top_windows.h"
#include "tools/outside/wait.h"

namespace
{
const UINT kRepaint = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW;

// The owner reads and writes its table.
const DWORD kOwnersAccess = GENERIC_READ | GENERIC_WRITE;

// Writes `bytes` at `offset` of the file: 1 when all were written.
int WriteAt(HANDLE file, LONG offset, const Bytes& bytes)
{
    DWORD written = 0;
    return SetFilePointer(file, offset, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER &&
           WriteFile(file, bytes.data(), (DWORD)bytes.size(), &written, nullptr) && written == bytes.size();
}

// The client pixels that are not under `box` and not the window's background colour.
long ForegroundOutside(HWND window, HWND box, const Image& client)
{
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    RECT boxArea = {0, 0, 0, 0};
    GetWindowRect(box, &boxArea);
    uint32_t background = GetSysColor(COLOR_WINDOW);
    uint32_t rgb = ((background & 0xFF) << 16) | (background & 0xFF00) | ((background >> 16) & 0xFF);
    long count = 0;
    for (int y = 0; y < client.height; ++y)
        for (int x = 0; x < client.width; ++x)
        {
            POINT screen = {origin.x + x, origin.y + y};
            if (!PtInRect(&boxArea, screen) && client.At(x, y) != rgb)
                ++count;
        }
    return count;
}

class SharedTable : public ZavrikRun
{
};

TEST_F(SharedTable, IsShownWhileItsOwnerHoldsItForWriting)
{
    PutTable(SmallTable());
    HeldFile owner(m_tablePath, kOwnersAccess, FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_NE(INVALID_HANDLE_VALUE, owner.File()) << GetLastError();

    ASSERT_TRUE(Start());
    ASSERT_TRUE(WaitForMainWindow());
    EXPECT_TRUE(ShowsTable());
    PostMessageA(m_window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(EndsWithCode(0));
}

// What the owner may do while the table is shown, holding it open for writing as it works.
TEST_F(SharedTable, ItsOwnerWritesAppendsAndRenamesItWhileShown)
{
    Bytes table = SmallTable();
    PutTable(table);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(WaitForMainWindow());
    ASSERT_TRUE(ShowsTable());

    const LONG firstRecord = (LONG)(table.size() - 2 * 17);
    const std::string record = " Miel        4.50";
    Bytes now = table;
    {
        HeldFile owner(m_tablePath, kOwnersAccess, FILE_SHARE_READ | FILE_SHARE_WRITE);
        ASSERT_NE(INVALID_HANDLE_VALUE, owner.File()) << "opening for writing: error " << GetLastError();
        EXPECT_TRUE(WriteAt(owner.File(), firstRecord, Bytes(record.begin(), record.end())))
            << "writing: error " << GetLastError();
        EXPECT_TRUE(WriteAt(owner.File(), (LONG)table.size(), Bytes(record.begin(), record.end())))
            << "appending: error " << GetLastError();
        std::copy(record.begin(), record.end(), now.begin() + firstRecord);
        now.insert(now.end(), record.begin(), record.end());
    }
    // A rename in the instant of one of the window's readings is refused cleanly, and the next
    // try succeeds.
    std::string renamed = m_tablePath + ".old";
    EXPECT_TRUE(
        WaitUntil(kReactTimeoutMs, [&] { return MoveFileExA(m_tablePath.c_str(), renamed.c_str(), 0); }))
        << "renaming: error " << GetLastError();
    EXPECT_TRUE(
        WaitUntil(kReactTimeoutMs, [&] { return MoveFileExA(renamed.c_str(), m_tablePath.c_str(), 0); }))
        << "renaming back: error " << GetLastError();
    m_table = now;

    // The rewritten record shows at the next paint; the count is the header's, so the record
    // appended is not listed.
    ASSERT_TRUE(RedrawWindow(m_window, nullptr, nullptr, kRepaint));
    EXPECT_TRUE(ShowsTableWithRecords(now));
    PostMessageA(m_window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(EndsWithCode(0));
}

// The holder shares nothing: the system says why under "Error", and the window, repainted while
// the box is up, shows nothing but its background.
TEST_F(SharedTable, HeldExclusivelyIsTheSystemTextWithNoTableBehind)
{
    PutTable(SmallTable());
    HeldFile owner(m_tablePath, kOwnersAccess, 0);
    ASSERT_NE(INVALID_HANDLE_VALUE, owner.File()) << GetLastError();

    ASSERT_TRUE(Start());
    ASSERT_TRUE(WaitForMessageBox("Error", SystemText(ERROR_SHARING_VIOLATION).c_str()));
    HWND window = FindProcessWindow(m_process.Id(), kMainClass, kMainTitle);
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(RedrawWindow(window, nullptr, nullptr, kRepaint));
    EXPECT_TRUE(WaitUntil(kPaintTimeoutMs, [window] { return !GetUpdateRect(window, nullptr, FALSE); }))
        << "the window was not painted again";
    Image client = CaptureClient(window);
    ASSERT_GT(client.width, 0);
    EXPECT_EQ(0, ForegroundOutside(window, m_box, client)) << "the window shows text behind the box";

    PostMessageA(m_box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(EndsWithCode(1));
}
}  // namespace
