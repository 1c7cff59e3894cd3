// Zavrik started while the table's owner already holds it with delete access, sharing
// everything, as an application that may delete or rename its table keeps it: such a holder
// refuses every open that does not share deletion too (error 32), so the table is shown only
// when Zavrik's reads share it. What the owner then writes through its handle shows as well,
// which needs a reading of its own under the same hold.
#include <string>

#include "tests/e2e/zavrik_run.h"
#include "tests/support/table_bytes.h"

namespace
{
const DWORD kDeleteAccess = GENERIC_READ | GENERIC_WRITE | DELETE;
const DWORD kShareEverything = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The owner's handle on the table while the object lives.
class DeletingOwner
{
public:
    explicit DeletingOwner(const std::string& path)
        : m_file(CreateFileA(path.c_str(), kDeleteAccess, kShareEverything, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr))
    {
    }
    ~DeletingOwner()
    {
        if (m_file != INVALID_HANDLE_VALUE)
            CloseHandle(m_file);
    }
    HANDLE File() const { return m_file; }

    // Writes the whole of `bytes` from the start of the file: 1 when all were written.
    int WriteAll(const Bytes& bytes)
    {
        DWORD written = 0;
        return SetFilePointer(m_file, 0, nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER &&
               WriteFile(m_file, bytes.data(), (DWORD)bytes.size(), &written, nullptr) &&
               written == bytes.size();
    }

private:
    DeletingOwner(const DeletingOwner&);
    DeletingOwner& operator=(const DeletingOwner&);

    HANDLE m_file;
};

// Two records of a shop, dated `day`/3/2024; the same size whatever the price of bread.
Bytes Shop(int day, const char* breadPrice)
{
    return TableBytes({{"NOMBRE", 'C', 10, 0}, {"PRECIO", 'N', 6, 2}})
        .Record(std::string("Pan       ") + breadPrice)
        .Record("Leche       0.95")
        .Date(24, 3, day)
        .DatabaseName("tienda")
        .Build();
}

class OwnerAtStart : public ZavrikRun
{
};

TEST_F(OwnerAtStart, HoldingItWithDeleteAccessAndSharingEverythingLetsItBeShown)
{
    PutTable(Shop(1, "  1.20"));
    DeletingOwner owner(m_tablePath);
    ASSERT_NE(INVALID_HANDLE_VALUE, owner.File()) << "error " << GetLastError();

    ASSERT_TRUE(Start());
    ASSERT_TRUE(WaitForMainWindow());
    ASSERT_TRUE(ShowsTable());

    Bytes repriced = Shop(2, "  1.35");
    ASSERT_EQ(m_table.size(), repriced.size());
    ASSERT_TRUE(owner.WriteAll(repriced)) << "error " << GetLastError();
    m_table = repriced;
    EXPECT_TRUE(ShowsTable());

    PostMessageA(m_window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(EndsWithCode(0));
}
}  // namespace
