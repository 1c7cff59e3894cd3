/*
 * Gives the tests their view of a window's accessible objects: the whole tree, the table through
 * IAccessible2 (in this process or by a separate walker program), the focused object, and events
 * as they arrive. Steps that call COM open it on the calling thread and close it before they
 * return, so results leave as plain strings and structures, never as interfaces. TreeShows works
 * on a finished walk and matches it by position with the texts expected from the table file.
 * Events land in one shared list that fills only while messages are pumped, which the waiting does
 * itself.
 */
#include "tests/e2e/accessible_run.h"

#include <oleacc.h>

#include <map>

#include "tests/e2e/accessible2_walk.h"
#include "tests/support/accessible2.h"
#include "tools/outside/code_page.h"
#include "tools/outside/paths.h"
#include "tools/outside/text_render.h"
#include "tools/outside/wait.h"

namespace
{
const DWORD kWalkerTimeoutMs = 60000;
const int kSummaryLines = 4;
const int kHeadingLines = 2;
const int kRecordLine = kSummaryLines + 1 + kHeadingLines + 1;  // an empty line after each part

// COM for the calls of one step, on this thread.
class ComUse
{
public:
    ComUse() : m_result(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~ComUse()
    {
        // S_FALSE, for a thread that already had COM, is a success and must be balanced too; a
        // failed start must not be. Interfaces have to be released before this runs, so the object
        // is declared ahead of them.
        if (SUCCEEDED(m_result))
            CoUninitialize();
    }

private:
    HRESULT m_result;
};

struct ReceivedEvent
{
    HWND window;
    LONG object;
    LONG child;
};

// Global because the hook's callback is given no pointer of the caller's. Two AccessibleEvents
// alive at once would mix their events and clear each other's.
std::vector<ReceivedEvent> g_received;

// Notes only the numbers; WaitFor fetches the object later. Windows calls this on the thread that
// set the hook, while it handles messages, so the list needs no lock.
void CALLBACK OnEvent(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD, DWORD)
{
    g_received.push_back(ReceivedEvent{window, object, child});
}

// Events of an out-of-context hook come by way of this thread's message queue: without this loop
// OnEvent would not be called during a wait.
void PumpMessages()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
    {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

std::wstring TextOf(IAccessible* accessible, VARIANT child, bool description)
{
    BSTR text = nullptr;
    HRESULT result =
        description ? accessible->get_accDescription(child, &text) : accessible->get_accName(child, &text);
    std::wstring taken = SUCCEEDED(result) && text ? std::wstring(text, SysStringLen(text)) : L"";
    SysFreeString(text);
    return taken;
}

std::string Utf8OfAnsi(const std::string& ansi)
{
    // The first call measures and the second converts. The length is passed in, so no terminating
    // zero is counted or written.
    int size = MultiByteToWideChar(CP_ACP, 0, ansi.data(), (int)ansi.size(), nullptr, 0);
    std::wstring wide(size, 0);
    MultiByteToWideChar(CP_ACP, 0, ansi.data(), (int)ansi.size(), &wide[0], size);
    return Utf8Of(wide);
}

// A cell's row and column, as its IAccessibleTableCell gives them: "row,column"; empty for an
// object that is no cell.
std::string PlaceOf(IAccessible* object)
{
    ReaderTableCell* cell = nullptr;
    if (FAILED(object->QueryInterface(kReaderIidTableCell, (void**)&cell)) || !cell)
        return "";
    // An index the cell does not fill in stays -1 and shows in the place, for instance "1,-1".
    long row = -1, column = -1;
    cell->get_rowIndex(&row);
    cell->get_columnIndex(&column);
    cell->Release();
    return std::to_string(row) + "," + std::to_string(column);
}

std::string Where(const WalkedObject& object)
{
    return "\"" + Utf8Of(object.name) + "\" at (" + std::to_string(object.box.left) + ", " +
           std::to_string(object.box.top) + ")";
}
}  // namespace

testing::AssertionResult WalkOf(HWND window, Walk* walk)
{
    ComUse com;
    if (!WalkWindow(window, 1, walk))
        return testing::AssertionFailure() << "the window gives no accessible client object";
    // Any fault fails the step even though `*walk` is filled; the message quotes the first one and
    // gives the number of them all.
    if (!walk->faults.empty())
        return testing::AssertionFailure()
               << walk->faults.size() << " faults in the tree, the first: " << walk->faults.front();
    return testing::AssertionSuccess();
}

testing::AssertionResult TableThroughAccessible2(HWND window, std::string* text)
{
    ComUse com;
    if (!ReadTableThroughAccessible2(window, text))
        return testing::AssertionFailure() << "the window gives no accessible client object";
    return testing::AssertionSuccess();
}

std::string WalkerPath(bool otherWidth)
{
    std::string path = WindowsPath(otherWidth ? ZAVRIK_OTHER_WALKER : ZAVRIK_WALKER);
    // An empty path says that the walker is not built, which lets a test skip instead of failing
    // to start it.
    return GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES ? "" : path;
}

testing::AssertionResult RunWalker(const std::string& walker, HWND window, const std::string& outputPath,
                                   std::string* text, const std::string& options)
{
    // The TRUE makes the file's handle inheritable; together with the inherit flag of
    // CreateProcessA it lets the walker write its output straight into the file.
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    HANDLE output = CreateFileA(outputPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (output == INVALID_HANDLE_VALUE)
        return testing::AssertionFailure() << "cannot write " << outputPath;
    char handle[32];
    // The handle goes over as bare hexadecimal digits, 0x1A2B as "1a2b". Window handles have only
    // 32 significant bits, so a walker of either width can use the same number.
    snprintf(handle, sizeof handle, "%llx", (unsigned long long)(uintptr_t)window);
    std::string commandLine = "\"" + walker + "\" " + handle + (options.empty() ? "" : " " + options);
    // CreateProcessA takes the command line through a non-const pointer, so it gets its own copy,
    // ended with a zero.
    std::vector<char> writable(commandLine.begin(), commandLine.end());
    writable.push_back(0);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = output;
    startup.hStdError = output;
    PROCESS_INFORMATION process = {};
    BOOL started = CreateProcessA(walker.c_str(), writable.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                  nullptr, &startup, &process);
    // Read before CloseHandle, which may replace the error code of the failed start.
    DWORD error = GetLastError();
    // The walker has its own inherited handle. This one is closed whatever happened, since it was
    // opened without sharing deletion and would keep DeleteFileA from removing the file below.
    CloseHandle(output);
    if (!started)
        return testing::AssertionFailure() << "cannot start " << walker << " (error " << error << ")";
    CloseHandle(process.hThread);
    DWORD waited = WaitForSingleObject(process.hProcess, kWalkerTimeoutMs);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    // A walker that runs past the limit is ended here, so it does not outlive the test. The exit
    // code read above is then not its own, which is why the timeout is reported before the code is
    // looked at.
    if (waited != WAIT_OBJECT_0)
        TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hProcess);
    Bytes bytes;
    ReadFileBytes(outputPath, &bytes);
    DeleteFileA(outputPath.c_str());
    // Filled before the outcome is judged, so the message for a bad exit code can quote what the
    // walker wrote.
    text->assign(bytes.begin(), bytes.end());
    if (waited != WAIT_OBJECT_0)
        return testing::AssertionFailure() << walker << " has not ended";
    if (code != 0)
        return testing::AssertionFailure() << walker << " ended with code " << code << ": " << *text;
    return testing::AssertionSuccess();
}

// The pointers lead into `walk.objects` and hold only while that walk lives and its list is not
// changed.
std::vector<const WalkedObject*> ObjectsOfRole(const Walk& walk, long role)
{
    std::vector<const WalkedObject*> objects;
    for (const WalkedObject& object : walk.objects)
        if (object.role == role)
            objects.push_back(&object);
    return objects;
}

// What a reader is told of a text the window draws: a blank for each control character, and
// for a cell none of the blanks that pad its field.
std::string ReadAs(std::string drawn, bool cell)
{
    for (char& c : drawn)
        if ((unsigned char)c < 0x20 || c == 0x7F)
            c = ' ';
    if (!cell)
        return drawn;
    // For a cell, "  12 " starts at 2 and ends at 3, so 3 - 2 + 1 = 2 characters remain, "12". A
    // cell of blanks alone reads as empty.
    size_t first = drawn.find_first_not_of(' ');
    if (first == std::string::npos)
        return "";
    return drawn.substr(first, drawn.find_last_not_of(' ') - first + 1);
}

// Checks both directions: each expected text must have an object where it is drawn, and the count
// at the end shows whether an object was left without a text. The cells' descriptions are then
// worked out from their positions. The walk and the layout must belong to the window as it stands
// now.
testing::AssertionResult TreeShows(const Walk& walk, HWND window, const TableReading& table,
                                   const Layout& layout)
{
    RECT client = {};
    GetClientRect(window, &client);
    // The tree gives boxes in screen coordinates and the expected texts are in client coordinates,
    // so this origin is taken off every box.
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    int textHeight = TextHeight();
    if (walk.objects.empty() || walk.objects[0].role != ROLE_SYSTEM_CLIENT ||
        walk.objects[0].name != L"Zavrik")
        return testing::AssertionFailure() << "the tree does not start at the client object \"Zavrik\"";
    // The leaves by where they start, each to be met once.
    std::map<std::pair<LONG, LONG>, const WalkedObject*> leaves;
    for (const WalkedObject& object : walk.objects)
        if (object.role == ROLE_SYSTEM_STATICTEXT || object.role == ROLE_SYSTEM_COLUMNHEADER ||
            object.role == ROLE_SYSTEM_CELL)
            leaves[{object.box.left - origin.x, object.box.top - origin.y}] = &object;
    size_t leafCount = leaves.size();
    std::vector<PlacedText> texts = ExpectedTexts(table, client.right, client.bottom, layout);
    int kindLineY = layout.firstLineY + layout.linePitch * (kSummaryLines + 2);
    size_t met = 0;
    for (const PlacedText& text : texts)
    {
        bool kind = text.y == kindLineY;
        auto found = leaves.find({text.x, kind ? text.y - layout.linePitch : text.y});
        if (found == leaves.end())
            return testing::AssertionFailure() << "no object where \"" << text.text << "\" is drawn, at ("
                                               << text.x << ", " << text.y << ")";
        const WalkedObject& object = *found->second;
        std::string drawn = ReadAs(text.text, object.role == ROLE_SYSTEM_CELL);
        std::string shown = Utf8OfAnsi(drawn);
        std::string read = kind ? "(" + Utf8Of(object.description) + ")" : Utf8Of(object.name);
        // A letter the ANSI code page lacks is drawn as the system replaces it, and read as it is.
        if (read != shown && AnsiOf(read.c_str()) != drawn)
            return testing::AssertionFailure() << "the window draws \"" << shown << "\" where the tree has "
                                               << (kind ? "the kind " : "") << "\"" << read << "\"";
        // A heading's box covers both of its lines: with a text height of 13 and a pitch of 15 it
        // must be 13 + 15 = 28 high, while other leaves are 13.
        int lines = object.role == ROLE_SYSTEM_COLUMNHEADER ? kHeadingLines : 1;
        int height = textHeight + (lines - 1) * layout.linePitch;
        // A box that ends exactly at the bottom of the client area may have another height,
        // because it is cut off there.
        if (object.box.bottom - object.box.top != height && object.box.bottom - origin.y != client.bottom)
            return testing::AssertionFailure()
                   << Where(object) << " is " << object.box.bottom - object.box.top << " pixels high, not "
                   << height;
        // A kind shares its heading's object, which its name has already counted; counting it
        // again would push the total past the number of leaves.
        met += kind ? 0 : 1;
    }
    if (met != leafCount)
        return testing::AssertionFailure() << leafCount << " texts in the tree, " << met << " drawn";
    // A cell says where it is: its column's heading and its record.
    std::vector<const WalkedObject*> headings = ObjectsOfRole(walk, ROLE_SYSTEM_COLUMNHEADER);
    for (const WalkedObject& row : walk.objects)
    {
        if (row.role != ROLE_SYSTEM_ROW || row.name == L"Campos")
            continue;
        int record = (row.box.top - origin.y - layout.firstLineY) / layout.linePitch - kRecordLine + 1;
        std::wstring of =
            L"registro " + std::to_wstring(record) + L" de " + std::to_wstring(table.RowCount());
        for (const WalkedObject& cell : walk.objects)
        {
            // `parent` is an index into the same list, so comparing addresses tells whether the
            // cell hangs from this very row. The role is tested first, so only a cell's parent is
            // used as an index.
            if (cell.role != ROLE_SYSTEM_CELL || &walk.objects[cell.parent] != &row)
                continue;
            // With a left margin of 10 and a column pitch of 100, a cell at x = 210 is in column
            // 2. The headings must therefore be listed from left to right in the walk.
            size_t column = (size_t)((cell.box.left - origin.x - layout.leftMargin) / layout.columnPitch);
            std::wstring expected = column < headings.size() ? headings[column]->name + L", " + of : L"";
            if (cell.description != expected)
                return testing::AssertionFailure()
                       << "the cell " << Where(cell) << " is described as \"" << Utf8Of(cell.description)
                       << "\", not \"" << Utf8Of(expected) << "\"";
        }
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult FocusOf(HWND window, std::wstring* name, std::wstring* description)
{
    ComUse com;
    IAccessible* at = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, (DWORD)OBJID_CLIENT, IID_IAccessible, (void**)&at)) || !at)
        return testing::AssertionFailure() << "the window gives no accessible client object";
    VARIANT child;
    VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = CHILDID_SELF;
    // Follows the focus inwards: an object in the answer is asked in its turn, and a number ends
    // the search, naming either the object itself or one of its simple children. The limit keeps
    // objects that go on naming others from holding the loop for ever.
    for (int depth = 0; depth < 8; ++depth)
    {
        VARIANT focus;
        VariantInit(&focus);
        if (at->get_accFocus(&focus) != S_OK || focus.vt == VT_EMPTY)
        {
            at->Release();
            return testing::AssertionFailure() << "no object has the focus";
        }
        if (focus.vt == VT_I4)
        {
            child.lVal = focus.lVal;
            break;
        }
        IAccessible* inner = nullptr;
        if (focus.vt != VT_DISPATCH ||
            FAILED(focus.pdispVal->QueryInterface(IID_IAccessible, (void**)&inner)))
        {
            VariantClear(&focus);
            at->Release();
            return testing::AssertionFailure() << "the focus is given as a variant of type " << focus.vt;
        }
        // Cleared only after the query, as clearing gives up the variant's reference. `inner` has
        // its own, which replaces the one held in `at`, so a single reference is left to release
        // at the end.
        VariantClear(&focus);
        at->Release();
        at = inner;
    }
    *name = TextOf(at, child, false);
    *description = TextOf(at, child, true);
    at->Release();
    return testing::AssertionSuccess();
}

AccessibleEvents::AccessibleEvents(DWORD processId, DWORD event)
    : m_hook(SetWinEventHook(event, event, nullptr, OnEvent, processId, 0, WINEVENT_OUTOFCONTEXT))
{
    // Drops what an earlier listener left. No event of the new hook can be lost here, since none
    // is delivered before messages are pumped.
    g_received.clear();
}

AccessibleEvents::~AccessibleEvents()
{
    // Must run on the thread that set the hook, as Windows requires, so the object has to be
    // destroyed where it was made.
    if (m_hook)
        UnhookWinEvent(m_hook);
    g_received.clear();
}

// Tries events in order of arrival until one has this description; a null description takes the
// first whose object can be had. The results are written for every event tried, so after a failure
// they hold the last one's values. `place` may be null.
testing::AssertionResult AccessibleEvents::WaitFor(const wchar_t* description, std::wstring* name, long* role,
                                                   std::string* place)
{
    if (!m_hook)
        return testing::AssertionFailure() << "cannot hook the events (error " << GetLastError() << ")";
    ComUse com;
    std::wstring last;
    // Kept outside the polling function so that each poll goes on where the last one stopped, and
    // no event is tried twice within a wait.
    size_t seen = 0;
    int found = WaitUntil(kReactTimeoutMs,
                          [&]
                          {
                              PumpMessages();
                              for (; seen < g_received.size(); ++seen)
                              {
                                  const ReceivedEvent& event = g_received[seen];
                                  IAccessible* object = nullptr;
                                  VARIANT child;
                                  VariantInit(&child);
                                  // The object is asked for some time after the event and may be
                                  // gone by then; such an event is passed over.
                                  if (FAILED(AccessibleObjectFromEvent(event.window, (DWORD)event.object,
                                                                       (DWORD)event.child, &object, &child)))
                                      continue;
                                  last = TextOf(object, child, true);
                                  VARIANT value;
                                  VariantInit(&value);
                                  object->get_accRole(child, &value);
                                  *role = value.vt == VT_I4 ? value.lVal : 0;
                                  *name = TextOf(object, child, false);
                                  if (place)
                                      *place = child.lVal == CHILDID_SELF ? PlaceOf(object) : "";
                                  object->Release();
                                  if (!description || last == description)
                                  {
                                      // Counts the match itself before erasing: a match at index 2
                                      // removes the first three events. A later wait then starts
                                      // with what came after it, while a wait that fails leaves
                                      // the list whole.
                                      ++seen;
                                      g_received.erase(g_received.begin(), g_received.begin() + seen);
                                      return true;
                                  }
                              }
                              return false;
                          });
    if (!found)
        return testing::AssertionFailure() << "no event for \"" << Utf8Of(description ? description : L"")
                                           << "\"; the last was for \"" << Utf8Of(last) << "\"";
    return testing::AssertionSuccess();
}
