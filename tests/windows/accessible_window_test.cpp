// The main window's accessible tree in the program's own process, from its window procedure:
// the tree's shape for a small table, the keyboard's moves of the current cell, and the
// objects' reference counts, interfaces and end with the window.
#include "tests/windows/accessible_window_fixture.h"

namespace
{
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
    EXPECT_EQ(L"Queso     ", NameOf(third, 1));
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
    EXPECT_EQ(L"Queso     ", NameOf(cell));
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
    client->Release();
    struct Move
    {
        WPARAM key;
        bool control;
        int row;
        int column;
    };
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
}  // namespace
