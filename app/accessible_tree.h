// The accessible tree of the main window, as a reader walks it: which objects there are, how
// they are named and placed, and how one goes from one to another. Plain functions over what
// the window shows (AccessibleView); the COM objects (accessible_object.h) answer with them.
//
//   client (the window's title)
//     summary lines 0 to 3, static texts (or the one line of a problem)
//     table (the database name)
//       header row: a column header per field drawn (its name; its kind as description)
//       a row per record drawn: a cell per field drawn (its text; its field and record)
#pragma once

#include <windows.h>

#include "app/accessible_view.h"
#include "table/wide_text.h"

// Room for a name or a description: a text of the table and the words around it.
const int kAccessibleTextSize = 2 * kWideTextSize;

enum AccessibleKind
{
    kNodeClient,
    kNodeLine,
    kNodeTable,
    kNodeHeaderRow,
    kNodeColumnHeader,
    kNodeRow,
    kNodeCell,
};

// One object of the tree: a kind, and where it is (a line's number in `row`; a row's or a
// cell's record; a heading's or a cell's field).
struct AccessibleAddress
{
    AccessibleKind kind;
    int row;
    int column;
};

AccessibleAddress ClientAddress();
AccessibleAddress CellAddress(int row, int column);

// The child id that names an object to the client object, in events and in requests: unique in
// the window, kept while the object exists (a cell's names its record and field), never
// CHILDID_SELF nor a child's position (1 to the client's child count).
LONG ChildIdOf(AccessibleAddress address);
// 1 with the address of a child id made by ChildIdOf; 0 for any other id.
int AddressOfChildId(LONG id, AccessibleAddress* address);
// An id that tells an object from every other of the window, for readers that keep track of
// objects by id: negative (the client's -1), so that it is never a child's position, and
// accepted where a child id is.
LONG UniqueIdOf(AccessibleAddress address);
// 1 with the address of an id made by UniqueIdOf; 0 for any other id.
int AddressOfUniqueId(LONG id, AccessibleAddress* address);

int SameAddress(AccessibleAddress a, AccessibleAddress b);
// 1 when the window shows the object now.
int NodeExists(const AccessibleView& view, AccessibleAddress address);
// The client's parent is the window, outside the tree: the client is its own here.
AccessibleAddress ParentOf(AccessibleAddress address);
int ChildCount(const AccessibleView& view, AccessibleAddress address);
// Child `index` (from 0, below ChildCount) of an object.
AccessibleAddress ChildAt(const AccessibleView& view, AccessibleAddress address, int index);
// Its position among its parent's children, from 0.
int IndexInParent(const AccessibleView& view, AccessibleAddress address);
// 1 for the summary's lines (and the line of a problem): readers get them as child ids of the
// client rather than as objects of their own. The headings and the cells are objects, as a
// reader asks each of them where it lies in the table.
int IsSimpleElement(AccessibleAddress address);
// 1 when `address` is `ancestor` or lies inside it.
int IsInside(AccessibleAddress address, AccessibleAddress ancestor);

// The ways a reader goes from one object to another.
enum AccessibleDirection
{
    kGoNext,
    kGoPrevious,
    kGoFirstChild,
    kGoLastChild,
    kGoLeft,
    kGoRight,
    kGoUp,
    kGoDown,
};

// The object a direction reaches from an existing one: 1 and `*to`, or 0 when there is none.
// Next and previous go among siblings, first and last child to children, left and right along
// a row, up and down across rows (a cell to the one above or below it, the first record's to
// its column's heading); elsewhere up and down go as previous and next.
int NavigateFrom(const AccessibleView& view, AccessibleAddress from, AccessibleDirection direction,
                 AccessibleAddress* to);
// The innermost object under a point of the client area: 1 and `*found`, 0 when no object is
// there. The first in reading order where two boxes meet.
int ObjectAt(const AccessibleView& view, POINT clientPoint, AccessibleAddress* found);
// The object's box, in client coordinates.
RECT BoxOf(const AccessibleView& view, AccessibleAddress address);

// What an object is to a reader.
enum AccessibleRole
{
    kRoleClient,
    kRoleStaticText,
    kRoleTable,
    kRoleRow,
    kRoleColumnHeader,
    kRoleCell,
};

AccessibleRole RoleOf(AccessibleAddress address);
// Its name and description, into `text` of `size` units (NUL-terminated, cut to fit); `title`
// names the client. A cell's description names its field and its record, so that a cell read
// on its own says where it is.
void NameOf(const AccessibleView& view, AccessibleAddress address, const WCHAR* title, WCHAR* text, int size);
void DescriptionOf(const AccessibleView& view, AccessibleAddress address, WCHAR* text, int size);
// 1 when the keyboard's current object may be this one: a cell, or the line of a problem.
int IsFocusable(const AccessibleView& view, AccessibleAddress address);

// The keyboard's current object on `view`: `current` when it still exists; a cell gone, the
// nearest cell that exists; the first cell when there was none, or the problem line. The
// client when there is nothing to be on.
AccessibleAddress CurrentOn(const AccessibleView& view, AccessibleAddress current);
// The cell a key moves the current one to among those drawn (arrows, Home, End, Page Up,
// Page Down; Home and End with Ctrl to the first and the last cell): 1 and `*to` when the key
// is one of them, 0 for any other key. `*to` is `current` at an edge.
int MoveByKey(const AccessibleView& view, AccessibleAddress current, WPARAM key, int control,
              AccessibleAddress* to);
