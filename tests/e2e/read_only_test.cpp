// A table that no one may write: as root a read-only mode proves nothing, so another holder
// of the file denies writers while the program opens it.
#include "tests/e2e/held_file.h"
#include "tests/e2e/zavrik_run.h"

namespace
{
// 1 when the file cannot be opened for writing now, for sharing's sake.
int WritersAreDenied(const std::string& path)
{
    HANDLE writer = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (writer != INVALID_HANDLE_VALUE)
    {
        CloseHandle(writer);
        return 0;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION;
}

class ReadOnlyTable : public ZavrikRun
{
};

TEST_F(ReadOnlyTable, IsShownWhileWritersAreDenied)
{
    PutTable(SmallTable());
    // Held for reading, shared with readers only.
    HeldFile held(m_tablePath, GENERIC_READ, FILE_SHARE_READ);
    ASSERT_TRUE(held.Held());
    ASSERT_TRUE(WritersAreDenied(m_tablePath));

    ASSERT_TRUE(Start());
    ASSERT_TRUE(WaitForMainWindow());
    EXPECT_TRUE(ShowsTable());
    PostMessageA(m_window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(EndsWithCode(0));
}
}  // namespace
