// The main window's accessible tree as its table changes under its name: every object answers
// from the reading it was made on or says it is gone, a reader that was running before the
// first request hears the current cell when the window gets the focus, and names hold what a
// person reads.
#include "app/table_watch.h"
#include "tests/windows/accessible_window_fixture.h"

namespace
{
const DWORD kEventTimeoutMs = 10000;

// The name of a child of an object, with the object's answer.
HRESULT NameOf(IAccessible* accessible, long child, std::wstring* text)
{
    VARIANT id;
    id.vt = VT_I4;
    id.lVal = child;
    BSTR name = nullptr;
    HRESULT result = accessible->get_accName(id, &name);
    text->assign(name ? name : L"");
    SysFreeString(name);
    return result;
}

Bytes Store()
{
    return TableBytes({{"CODIGO", 'C', 6, 0}}).Record("P00001").DatabaseName("almacen").Build();
}

// The window follows its table by its name, as WinMain starts it.
class AccessibleReading : public AccessibleWindow
{
protected:
    void Follow() { StartTableWatch(g_mainWindow, m_path.c_str()); }

    // The owner puts another table under the name; the window's next look sees it, and the
    // window is painted.
    void ReplaceTable(const Bytes& table)
    {
        std::string temporary = WriteTestFile("datos.tmp", table);
        ASSERT_TRUE(MoveFileExA(temporary.c_str(), m_path.c_str(), MOVEFILE_REPLACE_EXISTING));
        SendMessageA(g_mainWindow, WM_TIMER, kTableLookTimer, 0);
        UpdateWindow(g_mainWindow);
    }
};

// A reader that read part of the tree, then the table is replaced and the window painted: the
// objects it holds say they are gone rather than answer with the other table's texts, and a
// walk from the window again reads the new table.
TEST_F(AccessibleReading, ObjectsAnswerOnlyFromTheReadingTheyWereMadeOn)
{
    Follow();
    IAccessible* client = Client();
    ASSERT_NE(nullptr, client);
    IAccessible* table = ChildOf(client, 5);
    ASSERT_NE(nullptr, table);
    IAccessible* row = ChildOf(table, 2);
    ASSERT_NE(nullptr, row);
    EXPECT_EQ(L"tienda", NameOf(table));
    EXPECT_EQ(L"Pan", NameOf(row, 1));

    ReplaceTable(Store());
    std::wstring name;
    EXPECT_EQ(CO_E_OBJNOTCONNECTED, NameOf(table, CHILDID_SELF, &name));
    EXPECT_EQ(CO_E_OBJNOTCONNECTED, NameOf(row, 1, &name));
    EXPECT_EQ(CO_E_OBJNOTCONNECTED, NameOf(client, 2, &name));
    EXPECT_EQ(L"", name);
    LONG count = 0;
    EXPECT_EQ(CO_E_OBJNOTCONNECTED, table->get_accChildCount(&count));

    IAccessible* again = Client();
    ASSERT_NE(nullptr, again);
    IAccessible* now = ChildOf(again, 5);
    ASSERT_NE(nullptr, now);
    EXPECT_EQ(L"almacen", NameOf(now));
    EXPECT_EQ(L"Numero de Registros = 1", NameOf(again, 2));
    now->Release();
    again->Release();
    row->Release();
    table->Release();
    client->Release();
}

// A repaint that shows the same leaves every object as it was.
TEST_F(AccessibleReading, ObjectsOutliveRepaintsThatShowTheSame)
{
    Follow();
    IAccessible* client = Client();
    ASSERT_NE(nullptr, client);
    IAccessible* table = ChildOf(client, 5);
    ASSERT_NE(nullptr, table);
    RedrawWindow(g_mainWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    SendMessageA(g_mainWindow, WM_TIMER, kTableLookTimer, 0);
    UpdateWindow(g_mainWindow);
    EXPECT_EQ(L"tienda", NameOf(table));
    table->Release();
    client->Release();
}

struct SeenFocus
{
    HWND window;
    LONG object;
    LONG child;
    int count;
};
SeenFocus g_seen;

void CALLBACK OnFocusEvent(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD, DWORD)
{
    if (window != g_mainWindow)
        return;
    g_seen.window = window;
    g_seen.object = object;
    g_seen.child = child;
    ++g_seen.count;
}

// Events of an out-of-context hook reach this thread through its messages.
bool PumpUntilFocusSeen()
{
    DWORD start = GetTickCount();
    while (g_seen.count == 0 && GetTickCount() - start < kEventTimeoutMs)
    {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&message);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
    return g_seen.count > 0;
}

// A reader already running when the window starts asks for nothing until it hears of a focus:
// the window gets the keyboard, the current cell is told, and the tree then holds it.
TEST_F(AccessibleReading, TheFocusIsToldBeforeAnyRequest)
{
    Follow();
    ASSERT_EQ(nullptr, ::AccessibleWindow()) << "a reader asked before the test";
    g_seen = SeenFocus();
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, OnFocusEvent,
                                         GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(nullptr, hook);
    SendMessageA(g_mainWindow, WM_SETFOCUS, 0, 0);
    bool seen = PumpUntilFocusSeen();
    UnhookWinEvent(hook);
    ASSERT_TRUE(seen);
    EXPECT_EQ(nullptr, ::AccessibleWindow()) << "the event loaded the tree";
    EXPECT_EQ(OBJID_CLIENT, g_seen.object);
    IAccessible* client = Client();
    ASSERT_NE(nullptr, client);
    EXPECT_EQ(L"Pan", NameOf(client, g_seen.child));
    client->Release();
}

// A dBase III table has no database name area: the table object is named by its file, and the
// fourth summary line, which shows the first record's bytes, holds no control character. A
// cell's name has none of the blanks that pad its field.
TEST_F(AccessibleReading, NamesHoldWhatAPersonReads)
{
    const uint16_t kDbase3HeaderLength = 32 + 32 + 1;  // the header, one descriptor, the terminator
    const size_t kNameAreaSize = 13;
    Bytes bytes =
        TableBytes({{"NOTA", 'C', 8, 0}}).Record("\t hola  ").HeaderLength(kDbase3HeaderLength).Build();
    bytes.erase(bytes.begin() + kDbase3HeaderLength, bytes.begin() + kDbase3HeaderLength + kNameAreaSize);
    ASSERT_NO_FATAL_FAILURE(OpenTable(bytes));
    Follow();
    IAccessible* client = Client();
    ASSERT_NE(nullptr, client);
    std::wstring line = NameOf(client, 4);
    for (wchar_t c : line)
        EXPECT_GE(c, L' ') << "a control character in \"" << std::string(line.begin(), line.end()) << "\"";
    IAccessible* table = ChildOf(client, 5);
    ASSERT_NE(nullptr, table);
    EXPECT_EQ(L"datos.dbf", NameOf(table));
    IAccessible* row = ChildOf(table, 2);
    ASSERT_NE(nullptr, row);
    EXPECT_EQ(L"hola", NameOf(row, 1));
    row->Release();
    table->Release();
    client->Release();
}
}  // namespace
