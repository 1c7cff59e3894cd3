// Running out of memory while the descriptors are allocated. This test program replaces the
// global allocation functions so that a chosen non-throwing allocation fails.
#include <stdlib.h>

#include <new>

#include "gtest/gtest.h"
#include "table/dbf_table.h"
#include "tests/support/files.h"
#include "tests/support/message_boxes.h"

namespace
{
// Counts the non-throwing allocations that still succeed. With 2, two succeed and the third fails;
// the count then stays at 0, so later ones fail too until it is set back to -1.
int g_nothrowAllocationsUntilFailure = -1;  // -1: never fail

void* Allocate(size_t size)
{
    // malloc(0) may return null, which would pass for a lack of memory, so a size of 0 asks for
    // one byte.
    return malloc(size == 0 ? 1 : size);
}

void* AllocateOrFail(size_t size)
{
    if (g_nothrowAllocationsUntilFailure == 0)
        return nullptr;
    if (g_nothrowAllocationsUntilFailure > 0)
        --g_nothrowAllocationsUntilFailure;
    return Allocate(size);
}
}  // namespace

// The throwing forms leave the counter alone, so strings and vectors built while a failure is
// armed still get their memory.
void* operator new(size_t size)
{
    void* memory = Allocate(size);
    if (memory == nullptr)
        throw std::bad_alloc();
    return memory;
}
void* operator new[](size_t size)
{
    return operator new(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    return AllocateOrFail(size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    return AllocateOrFail(size);
}
// The replaced forms of new take their memory from malloc, so the replaced forms of delete must
// hand it to free.
void operator delete(void* memory) noexcept
{
    free(memory);
}
void operator delete[](void* memory) noexcept
{
    free(memory);
}
void operator delete(void* memory, size_t) noexcept
{
    free(memory);
}
void operator delete[](void* memory, size_t) noexcept
{
    free(memory);
}

TEST(AllocationFailure, IsReportedAndLeavesNothingBehind)
{
    std::string path = WriteTestFile(
        "datos.dbf",
        TableBytes({{"A", 'C', 1, 0}, {"B", 'C', 1, 0}, {"C", 'C', 1, 0}}).Record("abc").Build());
    // 0: the array of pointers; 1 to 3: the descriptor blocks.
    for (int failing = 0; failing <= 3; ++failing)
    {
        SCOPED_TRACE(testing::Message() << "allocation " << failing << " fails");
        MessageBoxCatcher boxes;
        DbfTable table;
        // Armed just around Open, so that neither the setup nor the checks below use up the count.
        g_nothrowAllocationsUntilFailure = failing;
        int opened = table.Open(path.c_str());
        g_nothrowAllocationsUntilFailure = -1;
        EXPECT_EQ(0, opened);
        // ASSERT ends the test here when no box was caught, since the next lines index the first
        // one.
        ASSERT_EQ(1u, boxes.Boxes().size());
        EXPECT_EQ("No hay memoria suficiente", boxes.Boxes()[0].text);
        EXPECT_EQ("Error", boxes.Boxes()[0].caption);
        EXPECT_EQ(0, table.FieldCount());
        EXPECT_EQ(0, table.IsOpen());
        EXPECT_TRUE(NothingHeld(path));
    }
}
