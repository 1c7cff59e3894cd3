// A reader of a window's accessible tree (Microsoft Active Accessibility), as a screen reader
// walks it: every object from the client object down, with what a reader asks of each, and the
// checks that the tree agrees with itself. Shared by the driver and by the walker programs of
// both widths.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct WalkedObject
{
    int depth;   // 0 for the client object
    int parent;  // index of the parent in the walk; -1 for the client
    long role;
    long state;
    RECT box;  // screen coordinates
    std::wstring name;
    std::wstring description;
    int childCount;
};

struct Walk
{
    std::vector<WalkedObject> objects;
    // What disagreed: a parent, a navigation or a hit test that does not give back the object
    // the walk reached, an object not read-only; empty when all agree.
    std::vector<std::string> faults;
};

// Walks the client object of `window`: 1 when it could be asked for; the faults say the rest.
// With `check` 0 only the walk itself, for measuring it.
int WalkWindow(HWND window, int check, Walk* walk);

// The walk as text, one object a line, in UTF-8: what a walker program prints.
std::string WalkText(const Walk& walk);
std::string Utf8Of(const std::wstring& text);
std::wstring WideOf(const std::string& utf8);
