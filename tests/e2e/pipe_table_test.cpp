// A datos.dbf that is a pipe (a FIFO made on the Linux side) whose writer has written a whole
// table into it and holds it open: the program cannot read it as a file, says so at once
// instead of waiting on the pipe, and ends when the message is dismissed.
#include "tests/e2e/linux_side.h"
#include "tests/e2e/options.h"
#include "tests/e2e/zavrik_run.h"
#include "tools/outside/wait.h"

namespace
{
const char kNotATable[] = "El archivo no es una tabla valida";
const char kShell[] = "/bin/sh";
// Arguments: the folder of the FIFO, the table, the holding marker, the written marker.
// Everything that touches the FIFO is done here, on the Linux side: under Wine, opening it to
// delete it or to read its attributes waits for a writer too. Opening it for reading and
// writing does not wait for a reader. The writer holds it while the holding marker exists,
// two minutes at most, says when the table is in the pipe, and removes it all at the end.
const char kWriter[] =
    "exec </dev/null >/dev/null 2>&1\n"
    "fifo=\"$1/datos.dbf\"\n"
    "mkdir -p \"$1\" && rm -f \"$fifo\" && mkfifo \"$fifo\" || exit 1\n"
    "exec 3<>\"$fifo\"\n"
    "cat \"$2\" >&3\n"
    ": >\"$4\"\n"
    "i=0\n"
    "while [ -e \"$3\" ] && [ $i -lt 1200 ]; do sleep 0.1; i=$((i + 1)); done\n"
    "exec 3>&-\n"
    "rm -rf \"$1\" \"$4\"\n";

class PipeTable : public ZavrikRun
{
protected:
    void TearDown() override
    {
        m_process.Kill();
        DeleteFileA(Beside(".holding").c_str());
        EXPECT_TRUE(WaitUntil(kReactTimeoutMs, [&] { return !Exists(Beside(".written")); }))
            << "the writer has not ended";
        ZavrikRun::TearDown();
        DeleteFileA(Beside(".sh").c_str());
        DeleteFileA(Beside(".dbf").c_str());
    }

    // Files of the test beside its folder. The program runs in a folder of its own, which
    // holds the FIFO alone and which only the writer touches.
    std::string Beside(const char* suffix) const { return m_folder + suffix; }

    testing::AssertionResult Put(const char* suffix, const Bytes& bytes)
    {
        if (!WriteFileBytes(Beside(suffix), bytes))
            return testing::AssertionFailure() << "cannot write " << Beside(suffix);
        return testing::AssertionSuccess();
    }

    static int Exists(const std::string& path)
    {
        return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    }

    testing::AssertionResult StartWriter()
    {
        std::vector<std::string> arguments = {UnixPath(Beside(".sh")), UnixPath(Beside("-pipe")),
                                              UnixPath(Beside(".dbf")), UnixPath(Beside(".holding")),
                                              UnixPath(Beside(".written"))};
        for (const std::string& argument : arguments)
            if (argument.empty())
                return testing::AssertionFailure()
                       << "Wine gives no Linux path for a file beside " << m_folder;
        if (!StartUnixProgram(kShell, arguments))
            return testing::AssertionFailure()
                   << "cannot start " << kShell << " (error " << GetLastError() << ")";
        if (!WaitUntil(kReactTimeoutMs, [&] { return Exists(Beside(".written")); }))
            return testing::AssertionFailure() << "the writer did not write the table into the pipe";
        return testing::AssertionSuccess();
    }
};

TEST_F(PipeTable, HeldOpenByItsWriterIsRefusedAtOnce)
{
    ASSERT_TRUE(Put(".dbf", SmallTable()));
    ASSERT_TRUE(Put(".sh", Bytes(kWriter, kWriter + sizeof kWriter - 1)));
    ASSERT_TRUE(Put(".holding", Bytes()));
    ASSERT_TRUE(StartWriter());

    ASSERT_TRUE(m_process.Start(g_options.zavrik, Beside("-pipe"), ""))
        << "cannot start " << g_options.zavrik;
    ASSERT_TRUE(WaitForMessageBox("Error", kNotATable));
    PostMessageA(m_box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(EndsWithCode(1));
}
}  // namespace
