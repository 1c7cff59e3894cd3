// Every table of the real-world corpus and the example table: the window shows exactly what
// the file holds, or the message that says why it cannot.
#include <ctype.h>

#include "tests/e2e/zavrik_run.h"
#include "tools/outside/table_reading.h"

namespace
{
// Runs one test for each listed name, taking what the window should show from the driver's own
// reading of the same bytes. This value picks ReadExampleTable; other names go to ReadCorpusTable.
const char kExampleTable[] = "examples";

class TableView : public ZavrikRun, public testing::WithParamInterface<const char*>
{
};

TEST_P(TableView, ShowsWhatTheFileHolds)
{
    Bytes table;
    if (std::string(GetParam()) == kExampleTable)
        ASSERT_TRUE(ReadExampleTable(&table));
    else
        ASSERT_TRUE(ReadCorpusTable(GetParam(), &table));
    PutTable(table);
    // The expected outcome comes from the bytes, so a new corpus table needs only its name in the
    // list below.
    ExpectShownOrRefused(TableReading(table).Failure());
}

std::string CaseName(const testing::TestParamInfo<const char*>& info)
{
    // GoogleTest wants unique names of letters, digits and underscores: "dbase_8b.dbf" gives
    // "dbase_8b", and "examples", having no dot, stays whole. Two files differing only after the
    // first dot would clash.
    std::string name = info.param;
    std::string label;
    for (char c : name.substr(0, name.find('.')))
        label += isalnum((unsigned char)c) ? c : '_';
    return label;
}

INSTANTIATE_TEST_SUITE_P(Tables, TableView,
                         testing::Values(kExampleTable, "calls.dbf", "contacts.dbf", "cp1251.dbf",
                                         "dbase_02.dbf", "dbase_03.dbf", "dbase_03_cyrillic.dbf",
                                         "dbase_30.dbf", "dbase_31.dbf", "dbase_32.dbf", "dbase_83.dbf",
                                         "dbase_83_missing_memo.dbf", "dbase_8b.dbf", "dbase_8c.dbf",
                                         "dbase_f5.dbf", "mazovia.dbf", "polygon.dbf", "setup.dbf",
                                         "types.dbf"),
                         CaseName);
}  // namespace
