// The main window's accessible tree in the program's own process, from its window procedure:
// the tree's shape for a small table, the keyboard's moves of the current cell, and the
// objects' reference counts, interfaces and end with the window.
#include <stdio.h>

#include <vector>

#include "tests/windows/accessible_window_fixture.h"

namespace
{
const int kManyRecords = 200;
const DWORD kEventTimeoutMs = 30000;

// The events of one kind the window raises, as an out-of-context hook of this thread gets them.
std::vector<DWORD> g_events;

void CALLBACK OnWindowEvent(HWINEVENTHOOK, DWORD event, HWND, LONG, LONG, DWORD, DWORD)
{
    g_events.push_back(event);
}

// Delivers the messages waiting, the hook's among them.
void PumpMessages()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&message);
}

// Pumps messages until the hook has had `count` events: 1 when it has, 0 at the deadline.
int PumpUntilEvents(size_t count)
{
    DWORD start = GetTickCount();
    for (;;)
    {
        PumpMessages();
        DWORD waited = GetTickCount() - start;
        if (g_events.size() >= count)
            return 1;
        if (waited >= kEventTimeoutMs)
            return 0;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, kEventTimeoutMs - waited, QS_ALLINPUT);
    }
}

// The table's object, the client's last child.
IAccessible* TableOf(IAccessible* client)
{
    LONG count = 0;
    client->get_accChildCount(&count);
    return ChildOf(client, count);
}
TEST_F(AccessibleWindow, MirrorsTheWindowInReadingOrder)
{
    IAccessible* client = Client();
    ASSERT_NE(nullptr, client);
    EXPECT_EQ(ROLE_SYSTEM_CLIENT, RoleOf(client));
    EXPECT_EQ(L"Zavrik", NameOf(client));
    LONG count = 0;
    ASSERT_EQ(S_OK, client->get_accChildCount(&count));
    ASSERT_EQ(5, count);
    EXPECT_EQ(L"Numero de Registros = 3", NameOf(client, 2));
    IAccessible* table = ChildOf(client, 5);
    ASSERT_NE(nullptr, table);
    EXPECT_EQ(ROLE_SYSTEM_TABLE, RoleOf(table));
    EXPECT_EQ(L"tienda", NameOf(table));
    ASSERT_EQ(S_OK, table->get_accChildCount(&count));
    EXPECT_EQ(1 + 3, count);
    IAccessible* headings = ChildOf(table, 1);
    IAccessible* third = ChildOf(table, 4);
    ASSERT_NE(nullptr, headings);
    ASSERT_NE(nullptr, third);
    EXPECT_EQ(ROLE_SYSTEM_ROW, RoleOf(headings));
    EXPECT_EQ(L"PRECIO", NameOf(headings, 2));
    EXPECT_EQ(L"Registro 3 de 3", NameOf(third));
    EXPECT_EQ(L"Queso", NameOf(third, 1));
    EXPECT_EQ(L"Lacteo", NameOf(third, 3));
    // A line is a simple element of the client; a cell is an object of its own.
    VARIANT first;
    first.vt = VT_I4;
    first.lVal = 1;
    IDispatch* line = nullptr;
    EXPECT_EQ(S_FALSE, client->get_accChild(first, &line));
    EXPECT_EQ(nullptr, line);
    IAccessible* cell = ChildOf(third, 1);
    ASSERT_NE(nullptr, cell);
    EXPECT_EQ(ROLE_SYSTEM_CELL, RoleOf(cell));
    EXPECT_EQ(L"Queso", NameOf(cell));
    cell->Release();
    VARIANT beyond;
    beyond.vt = VT_I4;
    beyond.lVal = 4;
    BSTR name = nullptr;
    EXPECT_EQ(E_INVALIDARG, third->get_accName(beyond, &name));
    third->Release();
    headings->Release();
    table->Release();
    client->Release();
    EXPECT_EQ(0, LiveAccessibleObjects());
}

// Each key from where the one before left the current cell, among 3 records of 3 fields.
TEST_F(AccessibleWindow, KeysMoveTheCurrentCellAmongTheCellsDrawn)
{
    IAccessible* client = Client();
    ASSERT_NE(nullptr, client);
    // The current cell does not depend on this object: it is read below after the release.
    client->Release();
    struct Move
    {
        WPARAM key;
        bool control;
        // Row and column count from 0, and are where the cell must be after the key.
        int row;
        int column;
    };
    // At an edge the cell stays: the third Right is still in column 2. Home and End alone change
    // only the column, and with Ctrl they go to the first or last cell of all. The three records
    // fit on one page, so Page Down from row 0 lands on row 2.
    const Move kMoves[] = {
        {VK_RIGHT, false, 0, 1}, {VK_RIGHT, false, 0, 2}, {VK_RIGHT, false, 0, 2}, {VK_DOWN, false, 1, 2},
        {VK_HOME, false, 1, 0},  {VK_LEFT, false, 1, 0},  {VK_END, false, 1, 2},   {VK_UP, false, 0, 2},
        {VK_UP, false, 0, 2},    {VK_END, true, 2, 2},    {VK_DOWN, false, 2, 2},  {VK_HOME, true, 0, 0},
        {VK_NEXT, false, 2, 0},  {VK_PRIOR, false, 0, 0},
    };
    AccessibleAddress start = AccessibleCurrent();
    EXPECT_EQ(kNodeCell, start.kind);
    EXPECT_EQ(0, start.row);
    EXPECT_EQ(0, start.column);
    for (const Move& move : kMoves)
    {
        Press(move.key, move.control);
        AccessibleAddress now = AccessibleCurrent();
        EXPECT_TRUE(now.kind == kNodeCell && now.row == move.row && now.column == move.column)
            << "key " << move.key << (move.control ? " with Ctrl" : "") << " left it at " << now.row << ", "
            << now.column;
    }
}

// After a paint the current cell keeps its record and field while they are drawn; when its
// record is gone it goes to the last one drawn, in the same field.
TEST_F(AccessibleWindow, CurrentCellKeepsItsPlaceAcrossPaints)
{
    IAccessible* client = Client();
    ASSERT_NE(nullptr, client);
    client->Release();
    Press(VK_DOWN);
    Press(VK_END);
    // Down and End have left the cell at row 1, column 2. Two records still include row 1, so
    // nothing moves; with one record, row 0 is the last drawn and the column stays 2.
    OwnerCounts(2);
    AccessibleAddress now = AccessibleCurrent();
    EXPECT_TRUE(now.row == 1 && now.column == 2) << now.row << ", " << now.column;
    OwnerCounts(1);
    now = AccessibleCurrent();
    EXPECT_TRUE(now.row == 0 && now.column == 2) << now.row << ", " << now.column;
    OwnerCounts(3);
    IAccessible* again = Client();
    ASSERT_NE(nullptr, again);
    LONG count = 0;
    IAccessible* table = ChildOf(again, 5);
    ASSERT_NE(nullptr, table);
    EXPECT_EQ(S_OK, table->get_accChildCount(&count));
    EXPECT_EQ(1 + 3, count) << "the tree follows the paint";
    table->Release();
    again->Release();
}

TEST_F(AccessibleWindow, ObjectsAreCountedAnsweredAndDisconnectedWithTheWindow)
{
    IAccessible* client = Client();
    ASSERT_NE(nullptr, client);
    int live = LiveAccessibleObjects();
    EXPECT_EQ(1, live);
    IUnknown* unknown = nullptr;
    IDispatch* dispatch = nullptr;
    IServiceProvider* provider = nullptr;
    EXPECT_EQ(S_OK, client->QueryInterface(IID_IUnknown, (void**)&unknown));
    EXPECT_EQ(S_OK, client->QueryInterface(IID_IDispatch, (void**)&dispatch));
    ASSERT_EQ(S_OK, client->QueryInterface(IID_IServiceProvider, (void**)&provider));
    provider->Release();
    EXPECT_EQ(4u, client->AddRef());
    EXPECT_EQ(3u, client->Release());
    unknown->Release();
    dispatch->Release();
    // The children in one call: the lines as child ids, the table as an object of its own.
    IEnumVARIANT* children = nullptr;
    ASSERT_EQ(S_OK, client->QueryInterface(IID_IEnumVARIANT, (void**)&children));
    VARIANT got[6];
    ULONG fetched = 0;
    EXPECT_EQ(S_FALSE, children->Next(6, got, &fetched));
    ASSERT_EQ(5u, fetched);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(got[i].vt == VT_I4 && got[i].lVal == i + 1) << i;
    ASSERT_EQ(VT_DISPATCH, got[4].vt);
    EXPECT_EQ(live + 1, LiveAccessibleObjects());
    got[4].pdispVal->Release();
    EXPECT_EQ(S_OK, children->Reset());
    EXPECT_EQ(S_OK, children->Skip(3));
    EXPECT_EQ(S_OK, children->Next(1, got, &fetched));
    EXPECT_EQ(4, got[0].lVal);
    children->Release();
    IAccessible* table = ChildOf(client, 5);
    ASSERT_NE(nullptr, table);
    EXPECT_EQ(live + 1, LiveAccessibleObjects());
    table->Release();
    EXPECT_EQ(live, LiveAccessibleObjects());

    DestroyWindow(g_mainWindow);
    g_mainWindow = nullptr;
    LONG count = 0;
    EXPECT_EQ(RPC_E_DISCONNECTED, client->get_accChildCount(&count));
    EXPECT_EQ(0u, client->Release());
}
// Page Up and Page Down move by the rows drawn whole, less one, as a page of a window that does
// not scroll; the first and the last row drawn stop them.
TEST_F(AccessibleWindow, PageKeysMoveByTheRowsDrawnWholeLessOne)
{
    TableBytes many({{"NUMERO", 'N', 4, 0}});
    for (int i = 1; i <= kManyRecords; ++i)
    {
        char text[8];
        snprintf(text, sizeof text, "%4d", i);
        many.Record(text);
    }
    ASSERT_NO_FATAL_FAILURE(OpenTable(many.Build()));
    IAccessible* client = Client();
    ASSERT_NE(nullptr, client);
    IAccessible* table = TableOf(client);
    ASSERT_NE(nullptr, table);
    LONG children = 0;
    table->get_accChildCount(&children);
    int rows = (int)children - 1;
    int whole = 0;
    LONG firstHeight = -1;
    for (int row = 0; row < rows; ++row)
    {
        VARIANT id;
        id.vt = VT_I4;
        id.lVal = 2 + row;
        LONG x = 0, y = 0, width = 0, height = 0;
        ASSERT_EQ(S_OK, table->accLocation(&x, &y, &width, &height, id));
        if (row == 0)
            firstHeight = height;
        if (height == firstHeight)
            ++whole;
    }
    table->Release();
    client->Release();
    ASSERT_GT(whole, 4) << "the window shows too few rows for a page of more than 3";
    const int page = whole - 1;
    const int last = rows - 1;
    const WPARAM kKeys[] = {VK_NEXT, VK_NEXT, VK_NEXT, VK_PRIOR, VK_NEXT, VK_PRIOR, VK_PRIOR, VK_PRIOR};
    int expected = 0;
    for (WPARAM key : kKeys)
    {
        expected += key == VK_NEXT ? page : -page;
        expected = expected < 0 ? 0 : (expected > last ? last : expected);
        Press(key);
        AccessibleAddress now = AccessibleCurrent();
        EXPECT_TRUE(now.kind == kNodeCell && now.row == expected && now.column == 0)
            << (key == VK_NEXT ? "Page Down" : "Page Up") << " left it at row " << now.row << ", not "
            << expected << " (pages of " << page << " among " << rows << " rows)";
    }
}

// A paint that changed nothing tells the readers nothing; one that changed the table tells
// them one reorder.
TEST_F(AccessibleWindow, TellsAReorderOnlyWhenAPaintChangedWhatIsShown)
{
    IAccessible* client = Client();
    ASSERT_NE(nullptr, client);
    LONG count = 0;
    EXPECT_EQ(S_OK, client->get_accChildCount(&count)) << "the tree is read";
    client->Release();
    g_events.clear();
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_REORDER, EVENT_OBJECT_REORDER, nullptr, OnWindowEvent,
                                         GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(nullptr, hook);
    RedrawWindow(g_mainWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    OwnerCounts(2);
    // The hook gets the events in the order they were raised: the changed paint's comes last.
    EXPECT_TRUE(PumpUntilEvents(1)) << "no reorder after the table changed";
    PumpMessages();
    EXPECT_EQ(1u, g_events.size()) << "a paint that changed nothing told a reorder";
    UnhookWinEvent(hook);
    g_events.clear();
}

// A request that reaches the window procedure after the window ended starts nothing again.
TEST_F(AccessibleWindow, StartsNothingForAWindowThatHasEnded)
{
    IAccessible* client = Client();
    ASSERT_NE(nullptr, client);
    client->Release();
    HWND ended = g_mainWindow;
    DestroyWindow(g_mainWindow);
    g_mainWindow = nullptr;
    EXPECT_EQ(0, MainWindowProc(ended, WM_GETOBJECT, 0, (LPARAM)(DWORD)OBJID_CLIENT));
    EXPECT_EQ(nullptr, ::AccessibleWindow());
    EXPECT_EQ(0, LiveAccessibleObjects());
}
// What a window of a thread of COM's multithreaded apartment gets when a reader asks.
struct ApartmentOutcome
{
    LRESULT answer;
    HWND started;
};

DWORD WINAPI AskFromMultithreadedApartment(void* parameter)
{
    ApartmentOutcome* outcome = (ApartmentOutcome*)parameter;
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    HWND window =
        CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    outcome->answer = OnAccessibleGetObject(window, 0, (LPARAM)(DWORD)OBJID_CLIENT);
    outcome->started = ::AccessibleWindow();
    DestroyWindow(window);
    CoUninitialize();
    return 0;
}

// A window whose thread is in COM's multithreaded apartment, where readers' calls would come on
// other threads than the window's, answers no reader with the tree.
TEST_F(AccessibleWindow, AnswersNoReaderFromAMultithreadedApartment)
{
    ApartmentOutcome outcome = {1, nullptr};
    HANDLE thread = CreateThread(nullptr, 0, AskFromMultithreadedApartment, &outcome, 0, nullptr);
    ASSERT_NE(nullptr, thread);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, kEventTimeoutMs));
    CloseHandle(thread);
    EXPECT_EQ(0, outcome.answer);
    EXPECT_EQ(nullptr, outcome.started);
}
}  // namespace
