// Fuzzing inputs kept for what they reach in the table and the view: each must open or be
// refused, never crash or hang, and each ends as its line in the folder's README says: refused
// with the box it names, or shown with its fields and rows. A scripted input (a .script: a table,
// its code pages, its owner's changes and the system's failures) runs as the fuzzer runs it,
// natively, and must reach what its line says and leave nothing held.
#include <stdint.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#ifndef _WIN32
#include "fuzz/fuzz_run.h"
#include "platform/native_probe.h"
#endif
#include "table/dbf_table.h"
#include "tests/support/exercise.h"
#include "tests/support/files.h"
#include "tests/support/message_boxes.h"

namespace
{
const char kNotATable[] = "El archivo no es una tabla valida";
const char kNoFields[] = "No hay campos en la tabla";

// One cell as the table gives it to the view.
struct ShownCell
{
    int record;
    int field;
    char kind;  // kRefusedKind for a cell that lies outside the file
    const char* text;
};

struct KeptFile
{
    const char* name;
    const char* refusal;  // the box's message under "Error"; null when the table opens
    int fields;
    int32_t records;  // the header's count
    int64_t rows;     // records that start inside the file: the rows a paint lays out
    std::vector<ShownCell> cells;
    UINT codePage = 0;  // the one the texts are converted from, 0 when shown as stored
};

// One line for each file of tests/regressions, in the order of its README.
const std::vector<KeptFile>& KeptFiles()
{
    static const std::vector<KeptFile> files = {
        {"empty_file.dbf", kNotATable, 0, 0, 0, {}},
        {"header_only.dbf", kNotATable, 0, 0, 0, {}},
        {"no_fields.dbf", kNoFields, 0, 0, 0, {}},
        {"zero_record_count.dbf", nullptr, 1, 0, 0, {}},
        {"header_length_past_end.dbf", nullptr, 1, 1, 0, {}},
        {"zero_record_length_huge_count.dbf", nullptr, 3, 1935762017, 1935762017, {}},
        {"double_too_long_for_fixed.dbf", nullptr, 2, 1114643, 1114643, {{0, 1, 'B', "1.716215e+156"}}},
        {"date_length_not_eight.dbf",
         nullptr,
         2,
         129,
         7,
         {{0, 0, 'D', "01/01/1900"}, {6, 1, kRefusedKind, "NULL"}}},
        // The integer after the 50 bytes of the character field: its four blanks.
        {"character_decimals_plain_widths.dbf", nullptr, 2, 3, 2, {{0, 1, 'I', "538976288"}}},
        {"every_kind_last_record_cut.dbf",
         nullptr,
         10,
         2,
         2,
         {{0, 7, 'M', "Memo"}, {1, 0, kRefusedKind, "NULL"}}},
        {"double_nan_and_infinity.dbf",
         nullptr,
         2,
         1114643,
         40,
         {{3, 1, 'B', "inf"}, {12, 1, 'B', "nan"}, {34, 1, kRefusedKind, "NULL"}}},
        {"long_character_field.dbf", nullptr, 17, 2, 1, {}},
        {"character_decimals_only_field.dbf",
         nullptr,
         1,
         2147483647,
         2,
         {{0, 0, 'C', "abcd"}, {1, 0, kRefusedKind, "NULL"}}},
        // What the ANSI code page lacks, and the byte that is no UTF-8, come out as "?".
        {"utf8_mark_cyrillic_cut.dbf",
         nullptr,
         2,
         2,
         2,
         {{0, 0, 'C',
           "??????"
           "-       "}},
         65001},
        {"mark_of_the_ansi_code_page.dbf", nullptr, 2, 2, 1, {{0, 0, 'I', "538976288"}}},
        {"field_count_limit.dbf", kNotATable, 0, 0, 0, {}},
    };
    return files;
}

// One line for each scripted input, in the order of the README: what it reaches.
struct KeptScript
{
    const char* name;
    bool codePageFile;       // a .cpg beside its table
    bool otherAnsiCodePage;  // an ANSI code page other than 1252
};

const std::vector<KeptScript>& KeptScripts()
{
    static const std::vector<KeptScript> scripts = {
        {"cpg_ansi_cut_and_failures.script", true, true},
    };
    return scripts;
}

std::vector<std::filesystem::path> KeptPaths(const char* extension = ".dbf")
{
    std::vector<std::filesystem::path> kept;
    for (const auto& entry : std::filesystem::directory_iterator(RegressionPath("")))
        if (entry.path().extension() == extension)
            kept.push_back(entry.path());
    std::sort(kept.begin(), kept.end());
    return kept;
}
}  // namespace

TEST(Regression, EveryKeptFileIsHandled)
{
    std::vector<std::filesystem::path> kept = KeptPaths();
    // An empty folder would pass without testing anything.
    ASSERT_FALSE(kept.empty()) << "no .dbf in " << RegressionPath("");
    for (const std::filesystem::path& path : kept)
    {
        SCOPED_TRACE(path.filename().string());
        MessageBoxCatcher boxes;
        ExerciseTable(path.string().c_str());
    }
}

// A file added to the folder needs its expected outcome here, and a line here its file.
TEST(Regression, EveryKeptFileHasItsOutcome)
{
    std::set<std::string> inFolder;
    for (const std::filesystem::path& path : KeptPaths())
        inFolder.insert(path.filename().string());
    for (const std::filesystem::path& path : KeptPaths(".script"))
        inFolder.insert(path.filename().string());
    std::set<std::string> listed;
    for (const KeptFile& file : KeptFiles())
        EXPECT_TRUE(listed.insert(file.name).second) << file.name << " is listed twice";
    for (const KeptScript& script : KeptScripts())
        EXPECT_TRUE(listed.insert(script.name).second) << script.name << " is listed twice";
    EXPECT_EQ(inFolder, listed);
}

#ifndef _WIN32
TEST(Regression, EveryKeptScriptRunsToItsEnd)
{
    for (const KeptScript& script : KeptScripts())
    {
        SCOPED_TRACE(script.name);
        Bytes input = ReadFileBytes(RegressionPath(script.name));
        ASSERT_FALSE(input.empty());
        FuzzReach reach = RunFuzzInput(input.data(), input.size(), TestPath("kept"));
        EXPECT_EQ(script.codePageFile, reach.codePageFile);
        EXPECT_EQ(script.otherAnsiCodePage, reach.otherAnsiCodePage);
        EXPECT_EQ(0, PlatformHeldObjectCount());
    }
}
#endif

TEST(Regression, EveryKeptFileEndsAsItsLineSays)
{
    for (const KeptFile& file : KeptFiles())
    {
        SCOPED_TRACE(file.name);
        MessageBoxCatcher boxes;
        DbfTable table;
        int opened = table.Open(RegressionPath(file.name).c_str());
        std::vector<ShownBox> shown = boxes.Boxes();
        if (file.refusal != nullptr)
        {
            EXPECT_EQ(0, opened);
            ASSERT_EQ(1u, shown.size());
            EXPECT_EQ("Error", shown[0].caption);
            EXPECT_EQ(file.refusal, shown[0].text);
            continue;
        }
        ASSERT_EQ(1, opened) << (shown.empty() ? "" : shown[0].text);
        EXPECT_TRUE(shown.empty());
        EXPECT_EQ(file.fields, table.FieldCount());
        EXPECT_EQ(file.records, table.RecordCount());
        EXPECT_EQ(file.rows, table.RecordsInFile());
        EXPECT_EQ(file.codePage, table.CodePage());
        for (const ShownCell& cell : file.cells)
        {
            DbfCell got = table.GetCell(cell.record, cell.field);
            EXPECT_EQ(cell.kind, got.kind) << "record " << cell.record << ", field " << cell.field;
            EXPECT_STREQ(cell.text, got.Text()) << "record " << cell.record << ", field " << cell.field;
        }
    }
}
