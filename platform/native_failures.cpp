// Failures asked for ahead of the calls they hit, as SQLite's fault injection makes a chosen
// allocation or system call fail: each request counts the calls of its function that it sees
// and fails the one it names; the first request still pending that names a function sees its
// calls.
#include "platform/native_failures.h"

#include <string>
#include <vector>

#include "platform/native_probe.h"

const char* const kPlatformFailingCalls[] = {
    "CreateFileA",        "GetFileSizeEx", "GetFileType",         "GetFileAttributesExA",
    "CreateFileMappingA", "MapViewOfFile", "MultiByteToWideChar", "WideCharToMultiByte",
};
const size_t kPlatformFailingCallCount = sizeof kPlatformFailingCalls / sizeof kPlatformFailingCalls[0];

namespace
{
struct Request
{
    std::string function;  // empty for every function
    int callsLeft;         // the call it fails is its callsLeft-th from now
    DWORD error;
};

std::vector<Request> g_requests;
std::string g_lastFailed;
}  // namespace

DWORD InjectedFailure(const char* function)
{
    for (size_t i = 0; i < g_requests.size(); ++i)
    {
        Request& request = g_requests[i];
        if (!request.function.empty() && request.function != function)
            continue;
        if (--request.callsLeft > 0)
            return 0;
        DWORD error = request.error;
        g_lastFailed = function;
        g_requests.erase(g_requests.begin() + (long)i);
        SetLastError(error);
        return error;
    }
    return 0;
}

void PlatformFailCall(const char* function, int nth, DWORD error)
{
    g_requests.push_back(Request{function, nth < 1 ? 1 : nth, error});
}

void PlatformFailNextCall(const char* function, DWORD error)
{
    PlatformFailCall(function, 1, error);
}

int PlatformFailuresPending()
{
    return (int)g_requests.size();
}

void PlatformClearFailures()
{
    g_requests.clear();
    g_lastFailed.clear();
}

const char* PlatformLastFailedCall()
{
    return g_lastFailed.c_str();
}
