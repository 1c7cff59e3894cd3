/*
 * Finds the top-level windows of a given process, reads their texts and tells how they are
 * stacked. Searches go through EnumWindows with a callback that fills a struct on the caller's
 * stack, while the stacking questions walk the z-order with GetWindow. The waiting functions
 * repeat the matching immediate test through WaitUntil.
 */
#include "tools/outside/top_windows.h"

#include "tools/outside/wait.h"

namespace
{
const int kTextSize = 1024;

struct Search
{
    DWORD processId;
    const char* className;
    const char* caption;
    HWND found;
};

// TRUE lets the enumeration go on and FALSE ends it, so the first window that passes every test is
// kept.
BOOL CALLBACK MatchWindow(HWND window, LPARAM parameter)
{
    Search* search = (Search*)parameter;
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId || !IsWindowVisible(window))
        return TRUE;
    // A given class is the only test here, so owned windows such as message boxes can match it.
    // Without a class, the owner test rules those out.
    if (search->className != nullptr ? ClassOf(window) != search->className
                                     : GetWindow(window, GW_OWNER) != nullptr)
        return TRUE;
    if (search->caption != nullptr && WindowText(window) != search->caption)
        return TRUE;
    search->found = window;
    return FALSE;
}

// Always continues, so the last Static child with a text wins. Empty ones are skipped because a
// message box's icon is a Static too.
BOOL CALLBACK KeepStaticText(HWND child, LPARAM parameter)
{
    std::string* text = (std::string*)parameter;
    if (ClassOf(child) == "Static" && !WindowText(child).empty())
        *text = WindowText(child);
    return TRUE;
}

// Rectangles that merely touch do not overlap: one ending at x = 10 and one starting there share
// no pixel.
int Overlaps(const RECT& a, const RECT& b)
{
    RECT common;
    return IntersectRect(&common, &a, &b);
}
}  // namespace

std::string WindowText(HWND window)
{
    // Starts empty so that a failed call yields an empty string; longer texts are cut to 1023
    // characters and the NUL.
    char text[kTextSize] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

std::string ClassOf(HWND window)
{
    char name[kTextSize] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

HWND FindProcessWindow(DWORD processId, const char* className, const char* caption)
{
    Search search = {processId, className, caption, nullptr};
    // The return value says nothing useful, being FALSE also when the callback stops early;
    // `found` holds the answer.
    EnumWindows(MatchWindow, (LPARAM)&search);
    return search.found;
}

HWND WaitForProcessWindow(HANDLE process, DWORD processId, const char* className, const char* caption,
                          DWORD timeoutMs)
{
    HWND found = nullptr;
    WaitUntil(timeoutMs,
              [&]
              {
                  found = FindProcessWindow(processId, className, caption);
                  // A zero wait only polls: WAIT_TIMEOUT means the process is still running. Any
                  // other result ends the wait, with `found` still null.
                  return found != nullptr || WaitForSingleObject(process, 0) != WAIT_TIMEOUT;
              });
    return found;
}

int WaitForWindowGone(HWND window, DWORD timeoutMs)
{
    return WaitUntil(timeoutMs, [&] { return !IsWindow(window) || !IsWindowVisible(window); });
}

std::string MessageBoxText(HWND box)
{
    std::string text;
    EnumChildWindows(box, KeepStaticText, (LPARAM)&text);
    return text;
}

int IsInFrontOf(HWND front, HWND back)
{
    // GW_HWNDNEXT leads downwards and the walk starts below `front`, so a window is not in front
    // of itself.
    for (HWND below = GetWindow(front, GW_HWNDNEXT); below != nullptr; below = GetWindow(below, GW_HWNDNEXT))
        if (below == back)
            return 1;
    return 0;
}

int WaitForInFront(HWND front, HWND back, DWORD timeoutMs)
{
    return WaitUntil(timeoutMs, [&] { return IsInFrontOf(front, back); });
}

int IsCoveredByOthers(HWND window)
{
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    RECT area;
    GetWindowRect(window, &area);
    // GW_HWNDPREV leads upwards, so only windows above this one are examined. Those of its own
    // process, such as its menus and message boxes, do not count as cover.
    for (HWND above = GetWindow(window, GW_HWNDPREV); above != nullptr; above = GetWindow(above, GW_HWNDPREV))
    {
        DWORD owner = 0;
        GetWindowThreadProcessId(above, &owner);
        RECT other;
        if (owner != processId && IsWindowVisible(above) && GetWindowRect(above, &other) &&
            Overlaps(area, other))
            return 1;
    }
    return 0;
}
