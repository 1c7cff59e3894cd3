// The program's accessible tree read from outside, as a screen reader reads it: walks of it in
// the driver and by the walker programs of both widths, the focus and the events it raises,
// and what the tree must hold for a table the driver has read itself.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "tests/e2e/accessible_walk.h"
#include "tools/outside/expected_view.h"
#include "tools/outside/table_reading.h"

// A walk of the window by the driver itself: fails when the window gives no tree or the tree
// disagrees with itself (its faults).
testing::AssertionResult WalkOf(HWND window, Walk* walk);

// The window's table read by the driver through IAccessible2 (ReadTableThroughAccessible2):
// fails when the window gives no tree.
testing::AssertionResult TableThroughAccessible2(HWND window, std::string* text);

// The walker program of the driver's width (`otherWidth` false) or of the other one: its path;
// empty when that build has not been made.
std::string WalkerPath(bool otherWidth);
// Runs a walker program on the window, with its `options` (walker.cpp); what it printed in
// `*text`.
testing::AssertionResult RunWalker(const std::string& walker, HWND window, const std::string& outputPath,
                                   std::string* text, const std::string& options = "");

// The objects of the walk with this role, in the walk's order.
std::vector<const WalkedObject*> ObjectsOfRole(const Walk& walk, long role);

// Every text the window draws (ExpectedTexts, in UTF-8 when it is not the ANSI text; the names
// of field kinds excepted) is the name of one object whose box starts where the text is drawn,
// one line of text high, and no object of the table or of the summary is left over; each
// column heading has its kind as description, each cell its field and record.
testing::AssertionResult TreeShows(const Walk& walk, HWND window, const TableReading& table,
                                   const Layout& layout);

// The focus as a reader asks for it (get_accFocus, down from the client object): the focused
// object's name and description.
testing::AssertionResult FocusOf(HWND window, std::wstring* name, std::wstring* description);

// The events of one kind that a program's objects raise, as a reader's WinEvent hook on this
// thread receives them; the messages are pumped while it waits.
class AccessibleEvents
{
public:
    AccessibleEvents(DWORD processId, DWORD event);
    ~AccessibleEvents();

    // Waits for an event whose object has this description (any object when null), and gives
    // that object's name and role; with `place`, its row and column ("row,column") as its
    // IAccessibleTableCell says, empty when it has none.
    testing::AssertionResult WaitFor(const wchar_t* description, std::wstring* name, long* role,
                                     std::string* place = nullptr);

private:
    AccessibleEvents(const AccessibleEvents&);
    AccessibleEvents& operator=(const AccessibleEvents&);

    HWINEVENTHOOK m_hook;
};
