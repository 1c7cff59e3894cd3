// The picture of a window as saved by the PNG writer of the capture tool, which the driver uses
// too for failed checks, holds exactly the pixels of the window, read back from the file. The
// tool's screenshot mode, run as scripts/run runs it, ends with the picture of the whole paint
// of any table that opens, even one the driver's tests read otherwise, and with the message box
// of one that does not.
#include "tests/e2e/menu_bar.h"
#include "tests/e2e/options.h"
#include "tests/e2e/written_in.h"
#include "tests/e2e/zavrik_run.h"
#include "tests/support/table_bytes.h"
#include "tools/outside/png.h"
#include "tools/outside/table_reading.h"
#include "tools/outside/view_check.h"
#include "tools/outside/wait.h"

namespace
{
// The screenshot mode waits at most for the start, the paint and the end of the program.
const DWORD kScreenshotTimeoutMs = kStartTimeoutMs + kPaintTimeoutMs + kExitTimeoutMs + kReactTimeoutMs;
const char kNotATable[] = "El archivo no es una tabla valida";
const unsigned char kMarkDos850 = 0x02;

class SavedPicture : public ZavrikRun
{
protected:
    void TearDown() override
    {
        ZavrikRun::TearDown();
        DeleteFileA(PicturePath().c_str());
    }

    // Beside the folder, which must hold the table alone.
    std::string PicturePath() const { return m_folder + ".png"; }
};

TEST_F(SavedPicture, HoldsThePixelsOfTheWindow)
{
    PutTable(SmallTable());
    ASSERT_TRUE(Start());
    ASSERT_TRUE(WaitForMainWindow());
    ASSERT_TRUE(ShowsTable());
    Image window = CaptureWindow(m_window);
    ASSERT_TRUE(WritePng(PicturePath(), window)) << PicturePath();

    Image saved = ReadPng(PicturePath());
    EXPECT_EQ(window.width, saved.width);
    EXPECT_EQ(window.height, saved.height);
    EXPECT_EQ(0, CountDifferences(saved, window, nullptr));
    PostMessageA(m_window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(EndsWithCode(0));
}

struct ScreenshotCase
{
    const char* name;
    Bytes (*make)();
    const char* message;  // of the box shown instead of the table; null when it opens
};

void PrintTo(const ScreenshotCase& shot, std::ostream* out)
{
    *out << shot.name;
}

// A spreadsheet writes the decimal count of a "C" field as a plain number: the record length
// shows that the field is 10 bytes wide, not 10 + 2 x 256.
Bytes SpreadsheetTable()
{
    return TableBytes({{"NOMBRE", 'C', 10, 2}, {"PRECIO", 'N', 6, 2}})
        .Record("Pan         1.20")
        .Record("Leche       0.95")
        .RecordLength(1 + 10 + 6)
        .DatabaseName("hoja")
        .Build();
}

// Written by a DOS program in code page 850.
Bytes CodePageTable()
{
    std::string text = WrittenIn(850, "Piñones");
    text.resize(10, ' ');
    return WithMark(TableBytes({{WrittenIn(850, "AÑO"), 'C', 10, 0}})
                        .Record(text)
                        .DatabaseName(WrittenIn(850, "año"))
                        .Build(),
                    kMarkDos850);
}

Bytes RefusedTable()
{
    return Bytes{'a', 'b', 'c'};
}

const ScreenshotCase kScreenshots[] = {
    {"SpreadsheetTable", SpreadsheetTable, nullptr},
    {"CodePageTable", CodePageTable, nullptr},
    {"RefusedTable", RefusedTable, kNotATable},
};

class ScreenshotMode : public SavedPicture, public testing::WithParamInterface<ScreenshotCase>
{
protected:
    // Runs the capture tool's screenshot mode on the folder, as a script runs it, and waits for
    // its end, with its exit code and what it wrote to standard output.
    testing::AssertionResult TakeScreenshot(DWORD* code, std::string* output)
    {
        if (g_options.capture.empty())
            return testing::AssertionFailure() << "the driver needs --capture=PATH of zavrik_capture.exe";
        const char* tool = g_options.capture.c_str();
        std::string commandLine = "\"" + g_options.capture + "\" --zavrik=\"" + g_options.zavrik +
                                  "\" --screenshot=\"" + PicturePath() + "\" \"" + m_folder + "\"";
        SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
        HANDLE reading = nullptr;
        HANDLE writing = nullptr;
        if (!CreatePipe(&reading, &writing, &inherited, 0))
            return testing::AssertionFailure() << "no pipe (error " << GetLastError() << ")";
        SetHandleInformation(reading, HANDLE_FLAG_INHERIT, 0);
        testing::AssertionResult result = RunWithOutput(tool, commandLine, writing, code);
        CloseHandle(writing);
        char buffer[4096];
        DWORD available = 0;
        DWORD got = 0;
        while (PeekNamedPipe(reading, nullptr, 0, nullptr, &available, nullptr) && available > 0 &&
               ReadFile(reading, buffer, sizeof buffer, &got, nullptr) && got > 0)
            output->append(buffer, got);
        CloseHandle(reading);
        return result;
    }

    // The picture's client area, where a window of the program's style and this size has it,
    // shows the whole paint of the table.
    testing::AssertionResult ShowsTableIn(const Image& picture)
    {
        RECT place = {0, 0, picture.width, picture.height};
        RECT band = {};
        RECT client = {};
        if (ReferenceWindow(place, kMenuTitles, &band, &client).width == 0)
            return testing::AssertionFailure() << "the driver's reference window failed";
        Image actual = Crop(picture, client);
        TableReading table(m_table);
        Layout layout = LayoutOf(nullptr);
        Image expected = RenderTexts(ExpectedTexts(table, actual.width, actual.height, layout), actual.width,
                                     actual.height, layout.linePitch);
        POINT first = {};
        long differences = CountDifferences(actual, expected, &first);
        if (differences == 0)
            return testing::AssertionSuccess();
        WritePng(JoinPath(m_folder, "expected.png"), expected);
        return testing::AssertionFailure()
               << "the client area in the picture differs from the table's paint in " << differences
               << " pixels, the first at (" << first.x << ", " << first.y << "); see expected.png in "
               << m_folder;
    }

private:
    static testing::AssertionResult RunWithOutput(const char* exe, const std::string& commandLine,
                                                  HANDLE output, DWORD* code)
    {
        std::vector<char> writable(commandLine.begin(), commandLine.end());
        writable.push_back(0);
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = output;
        startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
        PROCESS_INFORMATION info = {};
        if (!CreateProcessA(exe, writable.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                            &info))
            return testing::AssertionFailure()
                   << "cannot start " << exe << " (error " << GetLastError() << ")";
        CloseHandle(info.hThread);
        int ended = WaitForSingleObject(info.hProcess, kScreenshotTimeoutMs) == WAIT_OBJECT_0;
        if (!ended)
            TerminateProcess(info.hProcess, 1);
        GetExitCodeProcess(info.hProcess, code);
        CloseHandle(info.hProcess);
        if (!ended)
            return testing::AssertionFailure() << "the screenshot mode did not end";
        return testing::AssertionSuccess();
    }
};

TEST_P(ScreenshotMode, EndsWithThePictureOrTheMessage)
{
    const ScreenshotCase& shot = GetParam();
    PutTable(shot.make());
    DWORD code = 0;
    std::string output;
    ASSERT_TRUE(TakeScreenshot(&code, &output));
    Image picture = ReadPng(PicturePath());
    ASSERT_GT(picture.width, 0) << "no picture in " << PicturePath();
    if (shot.message != nullptr)
    {
        EXPECT_EQ(1u, code);
        EXPECT_EQ("Error: " + std::string(shot.message) + "\n", output);
        // The box's picture, far smaller than the program's window.
        EXPECT_LT(picture.width, GetSystemMetrics(SM_CXSCREEN) / 2);
        EXPECT_LT(picture.height, GetSystemMetrics(SM_CYSCREEN) / 2);
        return;
    }
    EXPECT_EQ(0u, code);
    EXPECT_EQ("", output);
    EXPECT_TRUE(ShowsTableIn(picture));
}

INSTANTIATE_TEST_SUITE_P(Tables, ScreenshotMode, testing::ValuesIn(kScreenshots),
                         [](const testing::TestParamInfo<ScreenshotCase>& info)
                         { return std::string(info.param.name); });
}  // namespace
