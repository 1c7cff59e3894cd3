// Another program of the session holds an object of another kind under the name the program
// gives its mapping, so no mapping of that name can be made: the program maps its table
// without a name and shows it as usual.
#include "tests/e2e/zavrik_run.h"

namespace
{
const char kMappingName[] = "__MemMapping";

struct NameHolder
{
    const char* kind;
    HANDLE (*make)(const char* name);
};

HANDLE MakeEvent(const char* name)
{
    return CreateEventA(nullptr, TRUE, FALSE, name);
}

HANDLE MakeMutex(const char* name)
{
    return CreateMutexA(nullptr, FALSE, name);
}

HANDLE MakeSemaphore(const char* name)
{
    return CreateSemaphoreA(nullptr, 0, 1, name);
}

const NameHolder kHolders[] = {{"Event", MakeEvent}, {"Mutex", MakeMutex}, {"Semaphore", MakeSemaphore}};

void PrintTo(const NameHolder& holder, std::ostream* out)
{
    *out << holder.kind;
}

// The error a mapping of the name gets now: ERROR_INVALID_HANDLE while another kind of object
// holds it.
DWORD MappingNameError()
{
    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 1, kMappingName);
    DWORD error = GetLastError();
    if (mapping != nullptr)
        CloseHandle(mapping);
    return mapping != nullptr ? ERROR_SUCCESS : error;
}

class MappingName : public ZavrikRun, public testing::WithParamInterface<NameHolder>
{
protected:
    void TearDown() override
    {
        ZavrikRun::TearDown();
        if (m_holder != nullptr)
            CloseHandle(m_holder);
    }

    HANDLE m_holder = nullptr;
};

TEST_P(MappingName, HeldByAnotherKindOfObjectLeavesTheTableShown)
{
    m_holder = GetParam().make(kMappingName);
    DWORD made = GetLastError();
    ASSERT_NE(nullptr, m_holder) << "error " << made;
    ASSERT_NE((DWORD)ERROR_ALREADY_EXISTS, made) << "someone else holds the name";
    ASSERT_EQ((DWORD)ERROR_INVALID_HANDLE, MappingNameError());

    PutTable(SmallTable());
    ExpectShownOrRefused(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Holders, MappingName, testing::ValuesIn(kHolders),
                         [](const testing::TestParamInfo<NameHolder>& info)
                         { return std::string(info.param.kind); });
}  // namespace
