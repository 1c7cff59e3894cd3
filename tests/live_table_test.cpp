// The table read only while it is needed: between readings nothing of it is held, each reading
// opens it by its name and shows the table that stands there now, and a table that cannot be
// read is one line saying why, never a message box.
#include <string.h>

#include <functional>

#include "gtest/gtest.h"
#include "table/dbf_table.h"
#include "table/live_table.h"
#include "tests/support/canvas.h"
#include "tests/support/files.h"
#include "tests/support/message_boxes.h"
#include "view/table_view.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace
{
const int kLooksBetweenReadings = 5;  // a look that sees nothing new reads the table this often

// `count` records of one 12-byte field, "fila N" padded with blanks, dated `day`/1/2024.
Bytes Rows(int count, int day)
{
    TableBytes builder({{"FILA", 'C', 12, 0}});
    for (int r = 0; r < count; ++r)
    {
        std::string text = "fila " + std::to_string(r);
        builder.Record(text + std::string(12 - text.size(), ' '));
    }
    return builder.Date(24, 1, day).DatabaseName("VIVA").Build();
}

// Another table of the same size as Rows(3, 1): two fields, so every record reads otherwise.
Bytes OtherFields()
{
    return TableBytes({{"CODIGO", 'C', 4, 0}, {"NOTA", 'C', 8, 0}})
        .Record("A001uno     ")
        .Record("A002dos     ")
        .Record("A003tres    ")
        .Date(24, 1, 1)
        .DatabaseName("VIVA")
        .Build();
}

std::vector<DrawnText> PaintOf(const DbfTable& table)
{
    TestCanvas canvas;
    PaintTable(canvas.Dc(), table);
    return canvas.Texts();
}

// What a table opened now on the file paints.
std::vector<DrawnText> FreshPaintOf(const std::string& path)
{
    DbfTable fresh;
    EXPECT_EQ(1, fresh.Open(path.c_str()));
    return PaintOf(fresh);
}

// What the window paints now: the table, read if need be, or the line that says why not.
std::vector<DrawnText> WindowPaintOf(LiveTable& live, const DbfTable& table)
{
    TestCanvas canvas;
    int opened = 0;
    if (live.PrepareForPaint(&opened))
        PaintTable(canvas.Dc(), table);
    else
        PaintProblem(canvas.Dc(), live.Problem());
    return canvas.Texts();
}

// Looks as the window does, once a second, until one asks for a repaint: 1 when one did
// before the reading that a look that sees nothing new makes in any case.
int LooksSeeAChange(LiveTable& live)
{
    for (int i = 0; i < kLooksBetweenReadings; ++i)
        if (live.Look())
            return 1;
    return 0;
}

// A table followed from its first opening, as the window follows it, and released.
struct Followed
{
    explicit Followed(const Bytes& bytes) : path(WriteTestFile("datos.dbf", bytes))
    {
        EXPECT_EQ(1, table.Open(path.c_str()));
        live.Follow(&table, path.c_str());
        live.Release();
    }
    std::string path;
    DbfTable table;
    LiveTable live;
};

void RemoveFile(const std::string& path)
{
    ASSERT_EQ(0, remove(path.c_str()));
}
}  // namespace

TEST(LiveTable, HoldsNothingBetweenReadings)
{
    std::string path = WriteTestFile("datos.dbf", Rows(3, 1));
    DbfTable table;
    ASSERT_EQ(1, table.Open(path.c_str()));
    LiveTable live;
    live.Follow(&table, path.c_str());
    EXPECT_EQ(1, live.IsHeld());  // the first opening is the first reading
    int opened = 1;
    EXPECT_EQ(1, live.PrepareForPaint(&opened));
    EXPECT_EQ(0, opened);
    live.Release();
    EXPECT_TRUE(NothingHeld(path));

    // A paint reads the table and holds it for the paints that follow, until its short while ends.
    EXPECT_EQ(1, live.PrepareForPaint(&opened));
    EXPECT_EQ(1, opened);
    EXPECT_EQ(1, live.PrepareForPaint(&opened));
    EXPECT_EQ(0, opened);
    EXPECT_EQ(FreshPaintOf(path), PaintOf(table));
    live.Release();
    EXPECT_TRUE(NothingHeld(path));

    // Looks that see nothing new, the one that reads the table among them, ask for no repaint
    // and leave nothing held.
    for (int i = 0; i < 2 * kLooksBetweenReadings; ++i)
    {
        EXPECT_EQ(0, live.Look()) << "look " << i;
        EXPECT_TRUE(NothingHeld(path)) << "look " << i;
    }
    // A look ends a reading that a paint still held.
    EXPECT_EQ(1, live.PrepareForPaint(&opened));
    live.Look();
    EXPECT_TRUE(NothingHeld(path));
}

// Whatever the owner did with the table while nothing was held, a look sees it and the next paint
// shows exactly what the table now under the name shows, read afresh.
TEST(LiveTable, TheTableUnderTheNameIsShown)
{
    struct Case
    {
        const char* label;
        std::function<void(const std::string& path)> change;
        const char* shown;  // a text the paint must now hold
    };
    const Case cases[] = {
        {"records appended",
         [](const std::string& path)
         {
             WriteTestFile("datos.dbf", Rows(5, 2));
             (void)path;
         },
         "Numero de Registros = 5"},
        {"grown past a view granule", [](const std::string&) { WriteTestFile("datos.dbf", Rows(6000, 3)); },
         "fila 5999   "},
        {"packed shorter", [](const std::string&) { WriteTestFile("datos.dbf", Rows(1, 4)); },
         "Numero de Registros = 1"},
        {"emptied", [](const std::string&) { WriteTestFile("datos.dbf", Rows(0, 5)); },
         "Numero de Registros = 0"},
        {"written anew with other fields",
         [](const std::string&) { WriteTestFile("datos.dbf", OtherFields()); }, "CODIGO"},
        {"replaced through a temporary table",
         [](const std::string& path)
         {
             std::string temporary = WriteTestFile("datos.tmp", OtherFields());
             RemoveFile(path);
             ASSERT_EQ(0, rename(temporary.c_str(), path.c_str()));
         },
         "A003"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        MessageBoxCatcher boxes;
        Followed followed(Rows(3, 1));
        c.change(followed.path);
        EXPECT_EQ(1, LooksSeeAChange(followed.live));
        std::vector<DrawnText> shown = WindowPaintOf(followed.live, followed.table);
        EXPECT_EQ(FreshPaintOf(followed.path), shown);
        bool drew = false;
        for (const DrawnText& text : shown)
            drew = drew || text.text == c.shown;
        EXPECT_TRUE(drew);
        followed.live.Release();
        EXPECT_EQ(0, LooksSeeAChange(followed.live));  // an unchanged table is not repainted
        EXPECT_TRUE(NothingHeld(followed.path));
        EXPECT_TRUE(boxes.Boxes().empty());
    }
}

// A table that cannot be read now is the line that the start's message would say, with no box
// and nothing held; the first look once it can be read again shows it again.
TEST(LiveTable, ATableThatCannotBeReadIsOneLineSayingWhy)
{
    struct Case
    {
        const char* label;
        std::function<void(const std::string& path)> spoil;
        std::string line;
    };
    const Case cases[] = {
        {"removed", RemoveFile, "No se encontro el archivo"},
        {"no longer a table", [](const std::string&) { WriteTestFile("datos.dbf", Bytes(40, 'x')); },
         "El archivo no es una tabla valida"},
        {"without fields", [](const std::string&) { WriteTestFile("datos.dbf", TableBytes({}).Build()); },
         "No hay campos en la tabla"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        MessageBoxCatcher boxes;
        Followed followed(Rows(3, 1));
        c.spoil(followed.path);
        EXPECT_EQ(1, LooksSeeAChange(followed.live));
        std::vector<DrawnText> expected = {{15, 15, c.line}};
        EXPECT_EQ(expected, WindowPaintOf(followed.live, followed.table));
        EXPECT_EQ(c.line, followed.live.Problem());
        EXPECT_EQ(0, followed.live.IsHeld());
        EXPECT_EQ(0, followed.live.Look());  // still the same line

        WriteTestFile("datos.dbf", Rows(2, 6));
        EXPECT_EQ(1, followed.live.Look());
        EXPECT_EQ(FreshPaintOf(followed.path), WindowPaintOf(followed.live, followed.table));
        EXPECT_STREQ("", followed.live.Problem());
        followed.live.Release();
        EXPECT_TRUE(NothingHeld(followed.path));
        EXPECT_TRUE(boxes.Boxes().empty());
    }
}

#ifndef _WIN32
namespace
{
// Writes `bytes` over the file from its start, without cutting it, as an owner that updates its
// table in place does (on Windows a held reading keeps this process's own writers to its share
// mode, so these cases are native).
void WriteOver(const std::string& path, const Bytes& bytes)
{
    int fd = open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ((ssize_t)bytes.size(), pwrite(fd, bytes.data(), bytes.size(), 0));
    close(fd);
}

struct timespec LastWrite(const std::string& path)
{
    struct stat status;
    EXPECT_EQ(0, stat(path.c_str(), &status));
    return status.st_mtim;
}

void SetLastWrite(const std::string& path, struct timespec time)
{
    struct timespec times[2] = {time, time};
    ASSERT_EQ(0, utimensat(AT_FDCWD, path.c_str(), times, 0));
}
}  // namespace

// A layout written over the one a paint still holds: the paint reads the table afresh rather
// than draw its records with the descriptors they were not written with.
TEST(LiveTable, ALayoutChangedUnderAHeldReadingIsReadAfresh)
{
    const Bytes layouts[] = {OtherFields(), TableBytes({{"FILA", 'C', 6, 0}})
                                                .Record("fila 0")
                                                .Record("fila 1")
                                                .Record("fila 2")
                                                .Record("fila 3")
                                                .Record("fila 4")
                                                .Date(24, 1, 1)
                                                .DatabaseName("VIVA")
                                                .Build()};
    for (const Bytes& layout : layouts)
    {
        Followed followed(Rows(3, 1));
        int opened = 0;
        ASSERT_EQ(1, followed.live.PrepareForPaint(&opened));
        WriteOver(followed.path, layout);
        EXPECT_EQ(0, followed.table.LayoutInView());
        EXPECT_EQ(FreshPaintOf(followed.path), WindowPaintOf(followed.live, followed.table));
        EXPECT_EQ(1, followed.table.LayoutInView());
    }
}

// A change that leaves the size and the last write time as they were (a write through a mapped
// view that the system has not dated yet) is seen by the reading that looks make now and then.
TEST(LiveTable, AChangeTheFileTimeDoesNotShowIsSeenByALaterReading)
{
    Followed followed(Rows(3, 1));
    struct timespec before = LastWrite(followed.path);
    Bytes bytes = ReadFileBytes(followed.path);
    bytes[3] = 28;  // the day of the last change
    WriteOver(followed.path, bytes);
    SetLastWrite(followed.path, before);
    EXPECT_EQ(1, LooksSeeAChange(followed.live));
    std::vector<DrawnText> shown = WindowPaintOf(followed.live, followed.table);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ("Ultima Modificacion = 28/1/2024", shown[0].text);
}
#endif
