// The table read only while it is needed: outside a reading nothing of it is held, each reading
// opens it by its name and shows the table that stands there now, a table its owner holds for a
// moment keeps its picture, and a table that cannot be read is one line saying why, never a
// message box.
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
#include "platform/native_probe.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace
{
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
    if (live.PrepareForPaint())
        PaintTable(canvas.Dc(), table, table.Reading());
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

// `step` done while another program has the table open exclusively.
template <typename Step>
auto WhileHeld(const std::string& path, Step step) -> decltype(step())
{
#ifdef _WIN32
    HANDLE holder = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(INVALID_HANDLE_VALUE, holder);
    auto result = step();
    CloseHandle(holder);
    return result;
#else
    // Both opens of a reading (sharing deletion and not) are refused, as an exclusive holder
    // refuses them.
    PlatformFailNextCall("CreateFileA", ERROR_SHARING_VIOLATION);
    PlatformFailNextCall("CreateFileA", ERROR_SHARING_VIOLATION);
    (void)path;
    return step();
#endif
}

int LookWhileHeld(LiveTable& live, const std::string& path)
{
    return WhileHeld(path, [&] { return live.Look(); });
}

TEST(LiveTable, HoldsNothingOutsideAReading)
{
    std::string path = WriteTestFile("datos.dbf", Rows(3, 1));
    DbfTable table;
    ASSERT_EQ(1, table.Open(path.c_str()));
    LiveTable live;
    live.Follow(&table, path.c_str());
    EXPECT_EQ(1, live.IsHeld());  // the first opening is the first reading, until released
    live.Release();
    EXPECT_TRUE(NothingHeld(path));

    // A paint reads the table, and whatever else its message reads takes the same reading,
    // until the message ends.
    EXPECT_EQ(1, live.PrepareForPaint());
    EXPECT_EQ(1, live.IsHeld());
    EXPECT_EQ(1, live.PrepareForPaint());
    EXPECT_EQ(FreshPaintOf(path), PaintOf(table));
    live.Release();
    EXPECT_EQ(0, live.IsHeld());
    EXPECT_TRUE(NothingHeld(path));

    // Looks that see nothing new, the one that reads the table among them, ask for no repaint
    // and leave nothing held.
    for (int i = 0; i < 2 * kLooksBetweenReadings; ++i)
    {
        EXPECT_EQ(0, live.Look()) << "look " << i;
        EXPECT_TRUE(NothingHeld(path)) << "look " << i;
    }
    // A look that reads because it saw a change leaves nothing held either.
    WriteTestFile("datos.dbf", Rows(4, 2));
    EXPECT_EQ(1, live.Look());
    EXPECT_TRUE(NothingHeld(path));
}

// A paint copies the records it draws out of the file and lets the file go before drawing: those
// records read as before, every other is refused, and nothing of the file is held.
TEST(LiveTable, RecordsKeptAreReadWithNothingHeld)
{
    std::string path = WriteTestFile("datos.dbf", Rows(6, 1));
    DbfTable table;
    ASSERT_EQ(1, table.Open(path.c_str()));
    DbfReading reading = table.Reading();
    std::string kept[3];
    for (int r = 1; r <= 3; ++r)
        kept[r - 1] = table.CellIn(reading, r, 0).Text();
    ASSERT_EQ(1, table.KeepRecordsAndRelease(reading, 1, 4));
    EXPECT_TRUE(NothingHeld(path));
    EXPECT_EQ(1, table.IsOpen());
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(kept[r - 1], table.CellIn(reading, r, 0).Text()) << "record " << r;
    EXPECT_EQ(kRefusedKind, table.CellIn(reading, 0, 0).kind);
    EXPECT_EQ(kRefusedKind, table.CellIn(reading, 4, 0).kind);
    table.ReleaseFile();
    EXPECT_EQ(0, table.IsOpen());
    EXPECT_EQ(kRefusedKind, table.CellIn(reading, 2, 0).kind);
}

// The layout read once is kept between readings while the file holds it, and read again when
// it does not; the code page likewise, while its ".cpg" and the header's mark are unchanged.
TEST(LiveTable, AReadingKeepsTheLayoutTheFileStillHolds)
{
    Followed followed(Rows(3, 1));
    const DbfFieldDescriptor* kept = followed.table.Descriptor(0);
    WriteTestFile("datos.dbf", Rows(5, 2));
    ASSERT_EQ(1, followed.live.PrepareForPaint());
    EXPECT_EQ(kept, followed.table.Descriptor(0));
    EXPECT_EQ(5, followed.table.RecordCount());
    followed.live.Release();

    WriteTestFile("datos.dbf", OtherFields());
    ASSERT_EQ(1, followed.live.PrepareForPaint());
    EXPECT_EQ(2, followed.table.FieldCount());
    EXPECT_EQ(FreshPaintOf(followed.path), WindowPaintOf(followed.live, followed.table));
    followed.live.Release();

    WriteTestFile("datos.cpg", Bytes{'8', '6', '6'});
    ASSERT_EQ(1, followed.live.PrepareForPaint());
    EXPECT_EQ(866u, followed.table.CodePage());
    followed.live.Release();
    remove(TestPath("datos.cpg").c_str());
}

// An owner's exclusive use for a moment, even while the table changes, leaves the window as it
// was: the looks try again, and only a table held for several looks becomes the line. A table
// that is gone is said at once.
TEST(LiveTable, ATableHeldForAMomentKeepsItsPicture)
{
    MessageBoxCatcher boxes;
    Followed followed(Rows(3, 1));
    ASSERT_EQ(1, followed.live.PrepareForPaint());
    followed.live.Release();
    WriteTestFile("datos.dbf", Rows(4, 2));
    for (int look = 1; look < kLooksWhileHeld; ++look)
        EXPECT_EQ(0, LookWhileHeld(followed.live, followed.path)) << "look " << look;
    EXPECT_EQ(1, followed.live.Look());  // free again: the change shows
    EXPECT_EQ(FreshPaintOf(followed.path), WindowPaintOf(followed.live, followed.table));
    followed.live.Release();

    WriteTestFile("datos.dbf", Rows(5, 3));
    for (int look = 1; look < kLooksWhileHeld; ++look)
        EXPECT_EQ(0, LookWhileHeld(followed.live, followed.path)) << "look " << look;
    EXPECT_EQ(1, LookWhileHeld(followed.live, followed.path));  // held too long: the line
    std::vector<DrawnText> line =
        WhileHeld(followed.path, [&] { return WindowPaintOf(followed.live, followed.table); });
    ASSERT_EQ(1u, line.size());
    EXPECT_EQ(followed.live.Problem(), line[0].text);
    EXPECT_EQ(0, LookWhileHeld(followed.live, followed.path));  // the same line
    EXPECT_EQ(1, followed.live.Look());
    EXPECT_EQ(FreshPaintOf(followed.path), WindowPaintOf(followed.live, followed.table));
    followed.live.Release();

    RemoveFile(followed.path);
    EXPECT_EQ(1, followed.live.Look());
    EXPECT_STREQ("No se encontro el archivo", followed.live.Problem());
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_TRUE(NothingHeld(followed.path));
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

namespace
{
// Writes `bytes` over the file from its start, without cutting it, as an owner that updates its
// table in place does, sharing it as a database application shares a table.
#ifdef _WIN32
HANDLE OpenToWrite(const std::string& path)
{
    return CreateFileA(path.c_str(), GENERIC_WRITE | FILE_WRITE_ATTRIBUTES,
                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

void WriteOver(const std::string& path, const Bytes& bytes)
{
    HANDLE file = OpenToWrite(path);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(file, bytes.data(), (DWORD)bytes.size(), &written, nullptr));
    CloseHandle(file);
}

typedef FILETIME WriteTime;

WriteTime LastWrite(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    EXPECT_TRUE(GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data));
    return data.ftLastWriteTime;
}

void SetLastWrite(const std::string& path, WriteTime time)
{
    HANDLE file = OpenToWrite(path);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &time));
    CloseHandle(file);
}
#else
void WriteOver(const std::string& path, const Bytes& bytes)
{
    int fd = open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ((ssize_t)bytes.size(), pwrite(fd, bytes.data(), bytes.size(), 0));
    close(fd);
}

typedef struct timespec WriteTime;

WriteTime LastWrite(const std::string& path)
{
    struct stat status;
    EXPECT_EQ(0, stat(path.c_str(), &status));
    return status.st_mtim;
}

void SetLastWrite(const std::string& path, WriteTime time)
{
    struct timespec times[2] = {time, time};
    ASSERT_EQ(0, utimensat(AT_FDCWD, path.c_str(), times, 0));
}
#endif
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
        ASSERT_EQ(1, followed.live.PrepareForPaint());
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
    WriteTime before = LastWrite(followed.path);
    Bytes bytes = ReadFileBytes(followed.path);
    bytes[3] = 28;  // the day of the last change
    WriteOver(followed.path, bytes);
    SetLastWrite(followed.path, before);
    EXPECT_EQ(1, LooksSeeAChange(followed.live));
    std::vector<DrawnText> shown = WindowPaintOf(followed.live, followed.table);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ("Ultima Modificacion = 28/1/2024", shown[0].text);
}
