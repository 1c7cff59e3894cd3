// A table that cannot be opened: "not found" only for a file that is not there, the system's own
// text for every other refusal, in both builds.
#include <filesystem>
#include <string>

#include "gtest/gtest.h"
#include "table/dbf_table.h"
#include "tests/support/files.h"
#include "tests/support/message_boxes.h"

namespace
{
const char kNotFound[] = "No se encontro el archivo";

// What the system says for `code`, as a box shows it.
std::string SystemText(DWORD code)
{
    char* text = nullptr;
    DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_FROM_SYSTEM, nullptr,
        code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), (LPSTR)&text, 0, nullptr);
    std::string result = length != 0 && text != nullptr ? std::string(text) : std::string();
    LocalFree(text);
    return result;
}

// The path to open, made ready in the test's folder.
typedef std::string (*Prepare)();

struct Case
{
    const char* label;
    Prepare prepare;
    DWORD error;  // 0 for "not found"
};

void ExpectRefused(const Case& test)
{
    SCOPED_TRACE(test.label);
    std::string path = test.prepare();
    MessageBoxCatcher boxes;
    DbfTable table;
    EXPECT_EQ(0, table.Open(path.c_str()));
    ASSERT_EQ(1u, boxes.Boxes().size());
    const ShownBox box = boxes.Boxes()[0];
    EXPECT_EQ("Error", box.caption);
    if (test.error == 0)
        EXPECT_EQ(kNotFound, box.text);
    else
    {
        EXPECT_FALSE(SystemText(test.error).empty()) << "no text for " << test.error;
        EXPECT_EQ(SystemText(test.error), box.text);
    }
    EXPECT_EQ((unsigned)(MB_OK | MB_ICONINFORMATION), box.style);
    EXPECT_FALSE(box.owned);
    EXPECT_EQ(0, table.IsOpen());
#ifndef _WIN32
    // The stand-in counts its handles; on Windows a path that cannot be opened holds nothing.
    EXPECT_TRUE(NothingHeld(path));
#endif
}
}  // namespace

TEST(OpenFailure, OnlyAMissingFileIsNotFound)
{
    const Case cases[] = {
        {"a file that is not there", [] { return TestPath("missing.dbf"); }, 0},
        {"a folder that is not there", [] { return TestPath("no-folder") + "/datos.dbf"; }, 0},
        {"a path through a file", [] { return WriteTestFile("plain", Bytes(1, 'x')) + "/datos.dbf"; }, 0},
        {"a folder named like the table",
         []
         {
             std::string path = TestPath("folder.dbf");
             std::filesystem::create_directories(path);
             return path;
         },
         ERROR_ACCESS_DENIED},
        {"a name longer than any the system allows", [] { return TestPath(std::string(300, 'n') + ".dbf"); },
         ERROR_FILENAME_EXCED_RANGE},
    };
    for (const Case& test : cases)
        ExpectRefused(test);
}
