// Tables written by other programs, as users bring them.
#include <stdio.h>
#include <string.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "gtest/gtest.h"
#include "table/dbf_table.h"
#include "tests/support/canvas.h"
#include "tests/support/files.h"
#include "tests/support/message_boxes.h"

namespace
{
// Opens the tables of the corpus directory and checks them against a list written by hand: either
// the message of a refusal, or the field count, record count and a few cells. Where a summary from
// an independent reader lies beside a table, its counts are compared as well. The directory is
// then searched the other way, so that a .dbf file without a row in the list fails. A second test
// goes through the same list, paints the tables that open and measures the height used.
struct ExpectedCell
{
    int record;
    int field;
    const char* text;
};

// A row for a refused table has zero counts and no cells; they are not compared, because the test
// moves on after checking the message.
struct CorpusTable
{
    const char* file;
    const char* failure;  // the message shown, or null when the table opens
    int fields;
    int records;
    std::vector<ExpectedCell> cells;
};

const char* kNotATable = "El archivo no es una tabla valida";

std::vector<CorpusTable> CorpusTables()
{
    // Records and fields count from 0, so {15, 1} in a table of 16 records is in the last one.
    // Texts are compared in full, with the blanks that pad them to the field width.
    return {
        {"calls.dbf", nullptr, 6, 16, {{0, 0, "1"}, {0, 2, "NULL"}, {15, 1, "5"}}},
        {"contacts.dbf",
         nullptr,
         29,
         5,
         {{0, 0, "1"}, {0, 1, "Nancy                                             "}}},
        {"cp1251.dbf", nullptr, 2, 4, {{0, 0, "   1"}}},
        // dBase II keeps its descriptors elsewhere: no terminator on a 32-byte slot.
        {"dbase_02.dbf", kNotATable, 0, 0, {}},
        {"dbase_03.dbf",
         nullptr,
         31,
         14,
         {{0, 0, "0507121     "}, {0, 8, "12/07/2005"}, {13, 10, "  3.3"}, {1, 30, "      402"}}},
        {"dbase_03_cyrillic.dbf", nullptr, 2, 2, {{0, 1, "          36.30"}}},
        {"dbase_30.dbf",
         nullptr,
         145,
         34,
         {{0, 0, "1999.1         "}, {0, 1, "            "}, {0, 2, "Memo"}}},
        {"dbase_31.dbf",
         nullptr,
         11,
         77,
         {{0, 0, "1"},
          {0, 1, "Chai                                    "},
          {76, 1,
           "Original Frankfurter gr\xfcne So\xe1"
           "e         "}}},
        {"dbase_32.dbf", nullptr, 2, 1, {{0, 0, "NULL"}, {0, 1, "NULL"}}},
        {"dbase_83.dbf", nullptr, 15, 67, {{0, 0, "                 87"}, {66, 0, "                 94"}}},
        {"dbase_83_missing_memo.dbf", nullptr, 15, 67, {{0, 0, "                 87"}}},
        {"dbase_8b.dbf",
         nullptr,
         6,
         10,
         {{0, 1, "                1.00"}, {0, 2, "01/01/1970"}, {0, 3, "Y"}, {9, 4, "0.100000000000000000"}}},
        {"dbase_8c.dbf", kNotATable, 0, 0, {}},
        {"dbase_f5.dbf",
         nullptr,
         59,
         975,
         {{0, 0, "    1"},
          {0, 2, "joan-ramon          "},
          {974, 2, "ant\x95nia             "},
          {0, 10, "13/01/1951"}}},
        {"mazovia.dbf", nullptr, 2, 2, {{0, 0, "2020-01-04"}}},
        {"polygon.dbf", "No hay campos en la tabla", 0, 0, {}},
        {"setup.dbf",
         nullptr,
         2,
         3,
         {{0, 0, "CALLS                                             "}, {0, 1, "21"}}},
        {"types.dbf",
         nullptr,
         2,
         2,
         {{1, 0, "2"}, {1, 1, "Seller                                            "}}},
    };
}

// Field and record counts as an independent reader gives them in NAME_summary.txt, if any.
bool ReadSummary(const std::string& file, int* fields, int* records)
{
    // Drops the four characters of ".dbf": "calls.dbf" leads to "calls_summary.txt".
    std::ifstream summary(CorpusPath(file.substr(0, file.size() - 4) + "_summary.txt"));
    // A missing summary is no failure; the caller just skips the comparison.
    if (!summary)
        return false;
    std::string line;
    bool inFields = false;
    *fields = 0;
    while (std::getline(summary, line))
    {
        // sscanf gives 1 only when the number was read. Without such a line *records keeps the
        // value the caller gave it.
        if (sscanf(line.c_str(), "Records: %d", records) == 1)
            continue;
        // rfind from position 0 can match only at the start of the line. The dashes close the
        // heading of the field list, and the lines with text after them are counted as one field
        // each; "\r" is treated as blank so that CRLF files count the same.
        if (line.rfind("-----", 0) == 0)
            inFields = true;
        else if (inFields && line.find_first_not_of(" \r") != std::string::npos)
            ++*fields;
    }
    return true;
}
}  // namespace

TEST(Corpus, EveryTableOpensOrIsRefusedWithItsMessage)
{
    std::set<std::string> listed;
    for (const CorpusTable& expected : CorpusTables())
    {
        SCOPED_TRACE(expected.file);
        listed.insert(expected.file);
        // Must exist before Open, which reports a refusal in a message box. It is new for each
        // table, so the count below belongs to this one alone.
        MessageBoxCatcher boxes;
        DbfTable table;
        int opened = table.Open(CorpusPath(expected.file).c_str());
        if (expected.failure != nullptr)
        {
            EXPECT_EQ(0, opened);
            // Stops the test before Boxes()[0] is read from an empty list.
            ASSERT_EQ(1u, boxes.Boxes().size());
            EXPECT_EQ(expected.failure, boxes.Boxes()[0].text);
            continue;
        }
        ASSERT_EQ(1, opened);
        // A table that opens must do so silently.
        EXPECT_TRUE(boxes.Boxes().empty());
        EXPECT_EQ(expected.fields, table.FieldCount());
        EXPECT_EQ(expected.records, table.RecordCount());
        for (const ExpectedCell& cell : expected.cells)
            EXPECT_EQ(std::string(cell.text), table.GetCell(cell.record, cell.field).Text())
                << "record " << cell.record << ", field " << cell.field;
        int summaryFields = 0;
        int summaryRecords = 0;
        if (ReadSummary(expected.file, &summaryFields, &summaryRecords))
        {
            EXPECT_EQ(summaryFields, table.FieldCount());
            EXPECT_EQ(summaryRecords, table.RecordCount());
        }
    }
    // The loop above finds listed tables that are missing from the directory; this one finds
    // tables in the directory that are missing from the list.
    for (const auto& entry : std::filesystem::directory_iterator(CorpusPath("")))
    {
        std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".dbf")
        {
            EXPECT_EQ(1u, listed.count(name)) << name << " has no expectation";
        }
    }
}

// Every cell of every table paints; the last row drawn is the last record.
TEST(Corpus, EveryOpenTablePaintsWhole)
{
    for (const CorpusTable& expected : CorpusTables())
    {
        if (expected.failure != nullptr)
            continue;
        SCOPED_TRACE(expected.file);
        DbfTable table;
        ASSERT_EQ(1, table.Open(CorpusPath(expected.file).c_str()));
        TestCanvas canvas;
        // PaintRecords takes y by reference and moves it down 15 for each record drawn. The 16
        // records of calls.dbf take it from 135 to 135 + 15 * 16 = 375; a skipped record would
        // leave it short.
        int y = 135;
        table.PaintRecords(canvas.Dc(), y);
        EXPECT_EQ(135 + 15 * expected.records, y);
        // The length must stay below the buffer size, not equal it, to leave a byte for the
        // terminator.
        for (int r = 0; r < table.RecordCount(); ++r)
            for (int f = 0; f < table.FieldCount(); ++f)
                EXPECT_LT(strlen(table.GetCell(r, f).Text()), (size_t)kCellValueSize);
    }
}
