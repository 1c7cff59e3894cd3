// The main window's objects held by a reader in another process (the walker program) when the
// window ends: the window disconnects them, so that the reader's stubs let them go at once and
// the reader's later calls fail, rather than the objects living on for as long as it runs.
#include <string>

#include "tests/windows/accessible_window_fixture.h"

namespace
{
const DWORD kReaderTimeoutMs = 60000;
const char kHeldEventName[] = "ZavrikAccessibleReaderHolds";

// Waits for `object` to be signalled, delivering this thread's messages meanwhile (the reader's
// requests reach the window and its objects through them): 1 when it was, 0 at the deadline.
int PumpUntilSignalled(HANDLE object)
{
    DWORD start = GetTickCount();
    for (;;)
    {
        DWORD waited = GetTickCount() - start;
        if (waited >= kReaderTimeoutMs)
            return 0;
        DWORD woken = MsgWaitForMultipleObjects(1, &object, FALSE, kReaderTimeoutMs - waited, QS_ALLINPUT);
        if (woken == WAIT_OBJECT_0)
            return 1;
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&message);
    }
}

// The walker holding the client and table objects of a window until its input ends.
class HoldingReader
{
public:
    HoldingReader() : m_held(nullptr), m_input(nullptr), m_process(nullptr) {}
    ~HoldingReader()
    {
        EndInput();
        if (m_process)
        {
            TerminateProcess(m_process, 1);
            CloseHandle(m_process);
        }
        if (m_held)
            CloseHandle(m_held);
        DeleteFileA(m_outputPath.c_str());
    }

    testing::AssertionResult Start(HWND window)
    {
        m_held = CreateEventA(nullptr, TRUE, FALSE, kHeldEventName);
        m_outputPath = TestPath("reader-output.txt");
        SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
        HANDLE output = CreateFileA(m_outputPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        HANDLE input = nullptr;
        if (!m_held || output == INVALID_HANDLE_VALUE || !CreatePipe(&input, &m_input, &inherited, 0))
            return testing::AssertionFailure() << "cannot make the reader's event, output or input";
        SetHandleInformation(m_input, HANDLE_FLAG_INHERIT, 0);
        char handle[32];
        snprintf(handle, sizeof handle, "%llx", (unsigned long long)(uintptr_t)window);
        std::string commandLine =
            std::string("\"") + ZAVRIK_WALKER + "\" " + handle + " --hold=" + kHeldEventName;
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = input;
        startup.hStdOutput = output;
        startup.hStdError = output;
        PROCESS_INFORMATION process = {};
        BOOL started = CreateProcessA(ZAVRIK_WALKER, &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr,
                                      nullptr, &startup, &process);
        DWORD error = GetLastError();
        CloseHandle(input);
        CloseHandle(output);
        if (!started)
            return testing::AssertionFailure()
                   << "cannot start " << ZAVRIK_WALKER << " (error " << error << ")";
        CloseHandle(process.hThread);
        m_process = process.hProcess;
        HANDLE either[2] = {m_held, m_process};
        if (!PumpUntilSignalled(m_held) || WaitForMultipleObjects(2, either, FALSE, 0) != WAIT_OBJECT_0)
            return testing::AssertionFailure() << "the reader does not hold the objects";
        return testing::AssertionSuccess();
    }

    // Ends the reader's wait, and gives what its calls answered then.
    testing::AssertionResult Finish(std::string* answers)
    {
        EndInput();
        if (!PumpUntilSignalled(m_process))
            return testing::AssertionFailure() << "the reader has not ended";
        DWORD code = 1;
        GetExitCodeProcess(m_process, &code);
        Bytes bytes;
        HANDLE file = CreateFileA(m_outputPath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        char text[256] = "";
        DWORD read = 0;
        if (file != INVALID_HANDLE_VALUE)
        {
            ReadFile(file, text, sizeof text - 1, &read, nullptr);
            CloseHandle(file);
        }
        answers->assign(text, read);
        if (code != 0)
            return testing::AssertionFailure() << "the reader ended with " << code << ": " << *answers;
        return testing::AssertionSuccess();
    }

private:
    void EndInput()
    {
        if (m_input)
            CloseHandle(m_input);
        m_input = nullptr;
    }

    HANDLE m_held;
    HANDLE m_input;
    HANDLE m_process;
    std::string m_outputPath;
};

TEST_F(AccessibleWindow, ObjectsHeldInAnotherProcessGoWhenTheWindowEnds)
{
    HoldingReader reader;
    ASSERT_TRUE(reader.Start(g_mainWindow));
    EXPECT_EQ(2, LiveAccessibleObjects()) << "the reader holds the client and the table";
    DestroyWindow(g_mainWindow);
    g_mainWindow = nullptr;
    EXPECT_EQ(0, LiveAccessibleObjects()) << "the reader's stubs still hold objects of a window that ended";
    std::string answers;
    ASSERT_TRUE(reader.Finish(&answers));
    unsigned long client = 0, table = 0;
    ASSERT_EQ(2, sscanf(answers.c_str(), "%lx %lx", &client, &table)) << answers;
    EXPECT_TRUE(FAILED((HRESULT)client) && FAILED((HRESULT)table)) << answers;
}
}  // namespace
