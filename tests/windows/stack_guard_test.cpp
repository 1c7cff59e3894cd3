// The program's stack canary as its own start-up seeds it (app/stack_guard.cpp, linked into
// this program in place of libssp's): drawn anew for every process, so that a value learnt from
// one run tells nothing of the next, and never 0. Started with --print-stack-guard, this program
// prints its canary and ends; the test starts it so, twice.
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include <string>

#include "gtest/gtest.h"

extern "C" void* __stack_chk_guard;

namespace
{
const char kPrintGuard[] = "--print-stack-guard";
const DWORD kExitTimeoutMs = 30000;  // generous: a start under Wine takes far less

std::string GuardText(void* guard)
{
    char text[32];
    snprintf(text, sizeof text, "%llx", (unsigned long long)(uintptr_t)guard);
    return text;
}

// What a new process of this program prints with --print-stack-guard; empty when it could not
// be started.
std::string GuardOfANewProcess()
{
    char self[MAX_PATH];
    if (GetModuleFileNameA(nullptr, self, sizeof self) == 0)
        return "";
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    HANDLE reading = nullptr;
    HANDLE writing = nullptr;
    if (!CreatePipe(&reading, &writing, &inherited, 0))
        return "";
    SetHandleInformation(reading, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writing;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    std::string command = std::string("\"") + self + "\" " + kPrintGuard;
    PROCESS_INFORMATION process = {};
    BOOL started =
        CreateProcessA(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    CloseHandle(writing);
    std::string printed;
    char buffer[64];
    DWORD got = 0;
    while (started && ReadFile(reading, buffer, sizeof buffer, &got, nullptr) && got > 0)
        printed.append(buffer, got);
    CloseHandle(reading);
    if (!started)
        return "";
    WaitForSingleObject(process.hProcess, kExitTimeoutMs);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    while (!printed.empty() && (printed.back() == '\n' || printed.back() == '\r'))
        printed.pop_back();
    return printed;
}
}  // namespace

TEST(StackGuard, EveryProcessDrawsItsOwn)
{
    std::string first = GuardOfANewProcess();
    std::string second = GuardOfANewProcess();
    ASSERT_FALSE(first.empty()) << "the first process printed nothing (error " << GetLastError() << ")";
    ASSERT_FALSE(second.empty()) << "the second process printed nothing (error " << GetLastError() << ")";
    EXPECT_NE("0", first);
    EXPECT_NE(first, second);
    EXPECT_NE(GuardText(__stack_chk_guard), first);
}

int main(int argc, char** argv)
{
    if (argc == 2 && strcmp(argv[1], kPrintGuard) == 0)
    {
        printf("%s\n", GuardText(__stack_chk_guard).c_str());
        return 0;
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
