// The main window's accessible tree in the program's own process, from its window procedure:
// the tree's shape for a small table, the keyboard's moves of the current cell, and the
// objects' reference counts, interfaces and end with the window.
#include <oleacc.h>
#include <string.h>
#include <windows.h>

#include <string>

#include "app/accessible_object.h"
#include "app/accessible_window.h"
#include "app/globals.h"
#include "app/main_window.h"
#include "gtest/gtest.h"
#include "table/dbf_table.h"
#include "tests/support/files.h"
#include "tests/support/table_bytes.h"

namespace
{
const char kTestClassName[] = "ZAVRIK_ACCESSIBLE_TEST";
const int kClientWidth = 640;
const int kClientHeight = 480;

std::wstring NameOf(IAccessible* accessible, long child = CHILDID_SELF)
{
    VARIANT id;
    id.vt = VT_I4;
    id.lVal = child;
    BSTR name = nullptr;
    std::wstring text;
    if (SUCCEEDED(accessible->get_accName(id, &name)) && name)
        text = name;
    SysFreeString(name);
    return text;
}

long RoleOf(IAccessible* accessible)
{
    VARIANT id;
    id.vt = VT_I4;
    id.lVal = CHILDID_SELF;
    VARIANT role;
    VariantInit(&role);
    accessible->get_accRole(id, &role);
    return role.vt == VT_I4 ? role.lVal : -1;
}

// Child `index` (from 1) of an object, as an object of its own.
IAccessible* ChildOf(IAccessible* parent, long index)
{
    VARIANT id;
    id.vt = VT_I4;
    id.lVal = index;
    IDispatch* dispatch = nullptr;
    IAccessible* child = nullptr;
    if (SUCCEEDED(parent->get_accChild(id, &dispatch)) && dispatch)
    {
        dispatch->QueryInterface(IID_IAccessible, (void**)&child);
        dispatch->Release();
    }
    return child;
}

class AccessibleWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        m_path = TestPath("datos.dbf");
        Bytes bytes = TableBytes({{"NOMBRE", 'C', 10, 0}, {"PRECIO", 'N', 6, 2}, {"GRUPO", 'C', 6, 0}})
                          .Record("Pan         1.20Panad.")
                          .Record("Leche       0.95Lacteo")
                          .Record("Queso       4.10Lacteo")
                          .DatabaseName("tienda")
                          .Build();
        g_table = new DbfTable;
        ASSERT_TRUE(g_table->Open(WriteTestFile("datos.dbf", bytes).c_str()));
        HINSTANCE instance = GetModuleHandleA(nullptr);
        strcpy(g_windowClassName, kTestClassName);
        strcpy(g_titleText, "Zavrik");
        ASSERT_NE(0, RegisterMainWindowClass(instance));
        ASSERT_TRUE(CreateMainWindow(instance, SW_SHOWNORMAL));
        RECT frame = {0, 0, kClientWidth, kClientHeight};
        AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, TRUE);
        SetWindowPos(g_mainWindow, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                     SWP_NOZORDER | SWP_NOMOVE);
        UpdateWindow(g_mainWindow);
        CoInitialize(nullptr);
    }

    void TearDown() override
    {
        if (g_mainWindow)
            DestroyWindow(g_mainWindow);
        g_mainWindow = nullptr;
        UnregisterClassA(kTestClassName, GetModuleHandleA(nullptr));
        if (g_table)
            g_table->Close();
        delete g_table;
        g_table = nullptr;
        EXPECT_EQ(0, LiveAccessibleObjects()) << "objects outlive the window and their readers";
        CoUninitialize();
    }

    IAccessible* Client()
    {
        IAccessible* client = nullptr;
        AccessibleObjectFromWindow(g_mainWindow, (DWORD)OBJID_CLIENT, IID_IAccessible, (void**)&client);
        return client;
    }

    // The owner rewrites the header's record count, and the window is painted again.
    void OwnerCounts(int32_t records)
    {
        HANDLE file = CreateFileA(m_path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, file);
        DWORD written = 0;
        SetFilePointer(file, kHeaderRecordCount, nullptr, FILE_BEGIN);
        EXPECT_TRUE(WriteFile(file, &records, sizeof records, &written, nullptr));
        CloseHandle(file);
        RedrawWindow(g_mainWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }

    void Press(WPARAM key, bool control = false)
    {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_CONTROL] = control ? 0x80 : 0;
        SetKeyboardState(keys);
        SendMessageA(g_mainWindow, WM_KEYDOWN, key, 0);
        keys[VK_CONTROL] = 0;
        SetKeyboardState(keys);
    }

    std::string m_path;
};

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
    // A cell is a simple element of its row, not an object of its own.
    VARIANT first;
    first.vt = VT_I4;
    first.lVal = 1;
    IDispatch* cell = nullptr;
    EXPECT_EQ(S_FALSE, third->get_accChild(first, &cell));
    EXPECT_EQ(nullptr, cell);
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
    EXPECT_EQ(E_NOINTERFACE, client->QueryInterface(IID_IServiceProvider, (void**)&provider));
    EXPECT_EQ(nullptr, provider);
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
