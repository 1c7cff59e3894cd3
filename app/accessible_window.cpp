#include "app/accessible_window.h"

#include "app/accessible_object.h"
#include "app/accessible_system.h"
#include "app/globals.h"
#include "app/table_watch.h"
#include "table/dbf_table.h"

namespace
{
// The window's accessible state: nothing until a reader first asks.
struct AccessibleState
{
    HWND window;  // the window a reader asked; null before and after
    HWND ended;   // the window that ended last, which no reader may start again
    // The view read last and the one before it, to tell whether a paint changed anything.
    AccessibleView views[2];
    int now;            // index of the view read last
    unsigned readings;  // counts the views that differed from the one before
    AccessibleAddress current;
    WCHAR title[kResourceTextSize];
};

AccessibleState g_accessible;

AccessibleView& ViewNow()
{
    return g_accessible.views[g_accessible.now];
}

// Reads the window as it shows now, from the table as this message reads it, into the other
// view, which becomes the one read last (the one before stays for the comparison): 1 when it
// differs from the one before.
int ReadView(HDC dc, const DbfTable* table, const char* problem)
{
    g_accessible.now = 1 - g_accessible.now;
    ViewNow().Read(g_accessible.window, dc, table, problem, g_liveTable.FileName());
    g_accessible.current = CurrentOn(ViewNow(), g_accessible.current);
    if (ViewNow().SameAs(g_accessible.views[1 - g_accessible.now]))
        return 0;
    ++g_accessible.readings;
    return 1;
}

int SameText(const WCHAR* a, const WCHAR* b)
{
    while (*a && *a == *b)
        ++a, ++b;
    return *a == *b;
}

void Tell(DWORD event, AccessibleAddress address)
{
    NotifyWinEvent(event, g_accessible.window, OBJID_CLIENT,
                   address.kind == kNodeClient ? CHILDID_SELF : ChildIdOf(address));
}

int IsOurs(HWND window)
{
    return window && window == g_accessible.window;
}

// Starts the accessible state of the window at its first reader's request: 1 when the system
// has what it takes.
int Start(HWND window)
{
    if (IsOurs(window))
        return 1;
    // A request that arrives as the window ends finds nothing to read.
    if (window == g_accessible.ended || !LoadAccessibleSystem())
        return 0;
    g_accessible.window = window;
    g_accessible.current = ClientAddress();
    MultiByteToWideChar(CP_ACP, 0, g_titleText, -1, g_accessible.title, kResourceTextSize);
    const char* problem = nullptr;
    const DbfTable* table = TableToShow(&problem);
    ReadView(nullptr, table, problem);
    return 1;
}
}  // namespace

LRESULT OnAccessibleGetObject(HWND window, WPARAM wParam, LPARAM lParam)
{
    // A 32-bit reader's object id arrives sign-extended, a 64-bit one's not.
    if ((LONG)(DWORD)lParam != OBJID_CLIENT || !Start(window))
        return DefWindowProcA(window, WM_GETOBJECT, wParam, lParam);
    return AnswerWithClientObject(wParam);
}

int OnAccessibleKey(HWND window, WPARAM key)
{
    if (!IsOurs(window))
        return 0;
    AccessibleAddress to;
    int control = GetKeyState(VK_CONTROL) < 0;
    if (!MoveByKey(AccessibleViewNow(), AccessibleCurrent(), key, control, &to))
        return 0;
    if (!SameAddress(to, g_accessible.current))
        MakeAccessibleCurrent(to);
    return 1;
}

// A reader that was running before the window's first request hears the cell the keyboard is
// on too: the event needs nothing loaded, and the reader asks for the tree when it comes.
void OnAccessibleFocus(HWND window)
{
    if (IsOurs(window))
    {
        Tell(EVENT_OBJECT_FOCUS, AccessibleCurrent());
        return;
    }
    const char* problem = nullptr;
    const DbfTable* table = TableToShow(&problem);
    AccessibleView view;
    view.Read(window, nullptr, table, problem, g_liveTable.FileName());
    AccessibleAddress current = CurrentOn(view, ClientAddress());
    NotifyWinEvent(EVENT_OBJECT_FOCUS, window, OBJID_CLIENT,
                   current.kind == kNodeClient ? CHILDID_SELF : ChildIdOf(current));
}

void AfterAccessiblePaint(HWND window, HDC dc, const DbfTable* table, const char* problem)
{
    if (!IsOurs(window))
        return;
    AccessibleAddress current = g_accessible.current;
    WCHAR nameBefore[kAccessibleTextSize];
    NameOf(ViewNow(), current, g_accessible.title, nameBefore, kAccessibleTextSize);
    if (!ReadView(dc, table, problem))
        return;
    Tell(EVENT_OBJECT_REORDER,
         ViewNow().Shows() == kShowsTable ? AccessibleAddress{kNodeTable, 0, 0} : ClientAddress());
    WCHAR nameNow[kAccessibleTextSize];
    NameOf(ViewNow(), g_accessible.current, g_accessible.title, nameNow, kAccessibleTextSize);
    if (!SameAddress(current, g_accessible.current) && AccessibleWindowHasFocus())
        Tell(EVENT_OBJECT_FOCUS, g_accessible.current);
    else if (!SameText(nameBefore, nameNow))
        Tell(EVENT_OBJECT_NAMECHANGE, g_accessible.current);
}

void EndAccessibleWindow(HWND window)
{
    if (!IsOurs(window))
        return;
    DisconnectAccessibleObjects();
    g_accessible.views[0].Clear();
    g_accessible.views[1].Clear();
    g_accessible.ended = window;
    g_accessible.window = nullptr;
    EndAccessibleSystem();
}

HWND AccessibleWindow()
{
    return g_accessible.window;
}

const AccessibleView& AccessibleViewNow()
{
    return ViewNow();
}

unsigned AccessibleReading()
{
    return g_accessible.readings;
}

AccessibleAddress AccessibleCurrent()
{
    return g_accessible.current;
}

int AccessibleWindowHasFocus()
{
    return g_accessible.window && GetFocus() == g_accessible.window;
}

int MakeAccessibleCurrent(AccessibleAddress address)
{
    const AccessibleView& view = AccessibleViewNow();
    if (!NodeExists(view, address) || !IsFocusable(view, address))
        return 0;
    g_accessible.current = address;
    if (AccessibleWindowHasFocus())
        Tell(EVENT_OBJECT_FOCUS, address);
    return 1;
}

const WCHAR* AccessibleTitle()
{
    return g_accessible.title;
}
