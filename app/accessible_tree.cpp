/*
 * Answers questions about a tree of client, text lines, table, heading row, headings, record rows
 * and cells without storing any node. A node is just an address of kind, row and column, and what
 * it means is worked out from the AccessibleView passed in. ParentOf, ChildCount, ChildAt and
 * IndexInParent define the shape, and navigation and hit testing are built on them, so they have
 * to agree on one child order. Addresses can outlive the view they came from, so NodeExists
 * decides whether one still names something. No function here keeps state between calls.
 */
#include "app/accessible_tree.h"

namespace
{
// A child id: the kind above bit 28, then the row (16 bits) and the column (12 bits).
const int kKindShift = 28;
const int kRowShift = 12;
// The limits double as bit masks, so each has to be an unbroken run of ones: 12 bits for the
// column, 16 for the row above it.
const LONG kColumnMask = kMaxAccessibleColumns;
const LONG kRowMask = kMaxAccessibleRows;

// The words of the tree's names and descriptions.
const WCHAR kRecordWord[] = L"registro ";
// Starts a row's name, hence the capital; the lower-case form is used in the middle of a cell's
// description.
const WCHAR kRecordTitle[] = L"Registro ";
const WCHAR kOfWord[] = L" de ";
const WCHAR kRecordsWord[] = L" registros, ";
const WCHAR kFieldsWord[] = L" campos";
const WCHAR kHeaderRowName[] = L"Campos";
const WCHAR kTableName[] = L"Tabla";
const WCHAR kListSeparator[] = L", ";

// A wide text built piece by piece into a buffer, cut to fit.
struct WideWriter
{
    WCHAR* text;
    int size;
    int used;

    // One place is kept for the terminator, so text that does not fit is cut silently and later
    // pieces add nothing. An empty piece still leaves the buffer terminated.
    void Add(const WCHAR* piece)
    {
        while (*piece && used < size - 1)
            text[used++] = *piece++;
        text[used] = 0;
    }
    // The number must be zero or more, as a remainder below zero would not give a digit. Digits
    // come out last first, so 120 is collected as 0, 2, 1 and then turned round.
    void AddNumber(int64_t number)
    {
        WCHAR digits[24];
        int count = 0;
        // The test comes after the body so that 0 is written as one digit rather than as nothing.
        do
        {
            digits[count++] = (WCHAR)(L'0' + number % 10);
            number /= 10;
        } while (number > 0);
        WCHAR reversed[24];
        for (int i = 0; i < count; ++i)
            reversed[i] = digits[count - 1 - i];
        reversed[count] = 0;
        Add(reversed);
    }
};

// The size must be at least 1, because the terminator is written at once; nodes that add no piece
// thus give an empty text.
WideWriter StartText(WCHAR* text, int size)
{
    WideWriter writer = {text, size, 0};
    text[0] = 0;
    return writer;
}

AccessibleAddress Address(AccessibleKind kind, int row, int column)
{
    AccessibleAddress address = {kind, row, column};
    return address;
}

// The right and bottom edges are outside, so a point on the border of two touching boxes belongs
// to one of them, and an empty box holds no point.
int Contains(const RECT& box, POINT point)
{
    return point.x >= box.left && point.x < box.right && point.y >= box.top && point.y < box.bottom;
}

}  // namespace

// The inverse of ChildAt: a change of child order in one has to be made in the other, or Sibling
// steps to the wrong node.
int IndexInParent(const AccessibleView& view, AccessibleAddress address)
{
    switch (address.kind)
    {
        case kNodeLine:
        case kNodeHeaderRow:
            return address.kind == kNodeLine ? address.row : 0;
        case kNodeTable:
            // The table comes after the lines: with 2 lines it is child 2 of the client.
            return view.LineCount();
        case kNodeRow:
            return view.HasHeadings() + address.row;
        case kNodeColumnHeader:
        case kNodeCell:
            return address.column;
        default:
            return 0;
    }
}

namespace
{
// Vertical moves of a cell or a heading: the heading row sits above the first record.
int CrossRows(const AccessibleView& view, AccessibleAddress from, int down, AccessibleAddress* to)
{
    // The headings count as row -1, so one step down from a heading gives row 0, and one step up
    // from row 0 gives -1, the heading of the same column.
    int row = from.kind == kNodeColumnHeader ? -1 : from.row;
    row += down ? 1 : -1;
    if (row == -1 && view.HasHeadings())
        *to = Address(kNodeColumnHeader, 0, from.column);
    else
        *to = CellAddress(row, from.column);
    // The target is written even when the move fails, so it means something only when 1 is
    // returned. Up from a heading gives row -2, which is refused.
    return row >= -1 && NodeExists(view, *to);
}

int Sibling(const AccessibleView& view, AccessibleAddress from, int step, AccessibleAddress* to)
{
    // ParentOf gives the client as its own parent, so without this test a step from the client
    // would land on one of its own children.
    if (from.kind == kNodeClient)
        return 0;
    AccessibleAddress parent = ParentOf(from);
    int index = IndexInParent(view, from) + step;
    // ChildAt does not check its index, so both ends are tested here; there is no wrapping round.
    if (index < 0 || index >= ChildCount(view, parent))
        return 0;
    *to = ChildAt(view, parent, index);
    return 1;
}

// Rows drawn whole, from the first: what a page is, as the window does not scroll.
int RowsOfAPage(const AccessibleView& view)
{
    int rows = 0;
    while (rows < view.RowCount())
    {
        RECT box = view.RowBox(rows);
        RECT whole = view.RowBox(0);
        // A row lower in height than the first is taken as cut off, and the count stops there.
        if (box.bottom - box.top < whole.bottom - whole.top)
            break;
        ++rows;
    }
    // A page is one row less than the whole rows, so one stays in common between pages: 10 whole
    // rows move by 9. It is at least 1, so that the page keys still move in a tiny window.
    return rows > 1 ? rows - 1 : 1;
}

int Clamp(int value, int low, int high)
{
    return value < low ? low : (value > high ? high : value);
}
}  // namespace

AccessibleAddress ClientAddress()
{
    return Address(kNodeClient, 0, 0);
}

AccessibleAddress CellAddress(int row, int column)
{
    return Address(kNodeCell, row, column);
}

// Row 2, column 3 gives 2 * 4096 + 3 = 8195 below the kind's bits. Nothing is masked here, so a
// row or column over its limit would spill into the field above.
LONG ChildIdOf(AccessibleAddress address)
{
    return ((LONG)address.kind << kKindShift) | ((LONG)address.row << kRowShift) | (LONG)address.column;
}

// Undoes ChildIdOf but checks only the kind: the address may name a node the view no longer has,
// which is for NodeExists to tell. A refused id leaves the address untouched.
int AddressOfChildId(LONG id, AccessibleAddress* address)
{
    LONG kind = id >> kKindShift;
    if (id <= 0 || kind < kNodeLine || kind > kNodeCell)
        return 0;
    *address = Address((AccessibleKind)kind, (int)((id >> kRowShift) & kRowMask), (int)(id & kColumnMask));
    return 1;
}

// Child id n becomes -1 - n, so 5 becomes -6, and the same subtraction turns it back. All ids made
// from valid child ids are thus negative.
LONG UniqueIdOf(AccessibleAddress address)
{
    return -1 - ChildIdOf(address);
}

int AddressOfUniqueId(LONG id, AccessibleAddress* address)
{
    // The client is handled apart because its child id would be 0, which AddressOfChildId refuses.
    // This relies on kNodeClient being 0.
    if (id == -1)
    {
        *address = ClientAddress();
        return 1;
    }
    return id < -1 && AddressOfChildId(-1 - id, address);
}

int SameAddress(AccessibleAddress a, AccessibleAddress b)
{
    return a.kind == b.kind && a.row == b.row && a.column == b.column;
}

// The parts a kind does not use must be 0, so that each node has a single address and SameAddress
// can compare all three parts.
int NodeExists(const AccessibleView& view, AccessibleAddress a)
{
    bool table = view.Shows() == kShowsTable;
    switch (a.kind)
    {
        case kNodeClient:
            return 1;
        case kNodeLine:
            return a.column == 0 && a.row >= 0 && a.row < view.LineCount();
        case kNodeTable:
            // Headings alone are enough for a table, so one without records still exists.
            return table && a.row == 0 && a.column == 0 && (view.HasHeadings() || view.RowCount() > 0);
        case kNodeHeaderRow:
            return table && a.row == 0 && a.column == 0 && view.HasHeadings() && view.ColumnCount() > 0;
        case kNodeColumnHeader:
            return table && a.row == 0 && view.HasHeadings() && a.column >= 0 &&
                   a.column < view.ColumnCount();
        case kNodeRow:
            return table && a.column == 0 && a.row >= 0 && a.row < view.RowCount();
        case kNodeCell:
            return table && a.row >= 0 && a.row < view.RowCount() && a.column >= 0 &&
                   a.column < view.ColumnCount();
    }
    return 0;
}

// Needs no view, so it works for a node that has gone too. Cell (4, 2) leads to row 4, then to the
// table, then to the client.
AccessibleAddress ParentOf(AccessibleAddress a)
{
    switch (a.kind)
    {
        case kNodeHeaderRow:
        case kNodeRow:
            return Address(kNodeTable, 0, 0);
        case kNodeColumnHeader:
            return Address(kNodeHeaderRow, 0, 0);
        case kNodeCell:
            return Address(kNodeRow, a.row, 0);
        default:
            return ClientAddress();
    }
}

int ChildCount(const AccessibleView& view, AccessibleAddress a)
{
    // A row that has gone would otherwise still report the view's columns as its children.
    if (!NodeExists(view, a))
        return 0;
    switch (a.kind)
    {
        case kNodeClient:
            // NodeExists gives 0 or 1, which is added as the count of that one optional child.
            return view.LineCount() + NodeExists(view, Address(kNodeTable, 0, 0));
        case kNodeTable:
            return NodeExists(view, Address(kNodeHeaderRow, 0, 0)) + view.RowCount();
        case kNodeHeaderRow:
        case kNodeRow:
            return view.ColumnCount();
        default:
            return 0;
    }
}

// The index must lie from 0 to ChildCount - 1, and the node must be one that has children. With a
// heading row, child 3 of the table is record row 2; without one it is row 3.
AccessibleAddress ChildAt(const AccessibleView& view, AccessibleAddress a, int index)
{
    switch (a.kind)
    {
        case kNodeClient:
            return index < view.LineCount() ? Address(kNodeLine, index, 0) : Address(kNodeTable, 0, 0);
        case kNodeTable:
            if (NodeExists(view, Address(kNodeHeaderRow, 0, 0)))
                return index == 0 ? Address(kNodeHeaderRow, 0, 0) : Address(kNodeRow, index - 1, 0);
            return Address(kNodeRow, index, 0);
        case kNodeHeaderRow:
            return Address(kNodeColumnHeader, 0, index);
        default:
            return CellAddress(a.row, index);
    }
}

int IsSimpleElement(AccessibleAddress address)
{
    return address.kind == kNodeLine;
}

// A node counts as inside itself. The climb ends because every chain of parents reaches the
// client, which is tested before going higher.
int IsInside(AccessibleAddress address, AccessibleAddress ancestor)
{
    for (;;)
    {
        if (SameAddress(address, ancestor))
            return 1;
        if (address.kind == kNodeClient)
            return 0;
        address = ParentOf(address);
    }
}

int NavigateFrom(const AccessibleView& view, AccessibleAddress from, AccessibleDirection direction,
                 AccessibleAddress* to)
{
    if (!NodeExists(view, from))
        return 0;
    bool inRow = from.kind == kNodeCell || from.kind == kNodeColumnHeader;
    switch (direction)
    {
        case kGoFirstChild:
        case kGoLastChild:
        {
            int count = ChildCount(view, from);
            if (count == 0)
                return 0;
            *to = ChildAt(view, from, direction == kGoFirstChild ? 0 : count - 1);
            return 1;
        }
        case kGoUp:
        case kGoDown:
            // The parent of a cell is its row, so its siblings lie sideways; going up or down has
            // to change row instead.
            if (inRow)
                return CrossRows(view, from, direction == kGoDown, to);
            return Sibling(view, from, direction == kGoDown ? 1 : -1, to);
        case kGoLeft:
        case kGoRight:
            // Left and right exist only for cells and headings, and stop at the ends of the row.
            return inRow && Sibling(view, from, direction == kGoRight ? 1 : -1, to);
        case kGoNext:
        case kGoPrevious:
            return Sibling(view, from, direction == kGoNext ? 1 : -1, to);
    }
    return 0;
}

// The point must be in the same coordinates as the view's boxes. Outside the client box nothing is
// found and the result is left untouched.
int ObjectAt(const AccessibleView& view, POINT point, AccessibleAddress* found)
{
    AccessibleAddress at = ClientAddress();
    if (!Contains(view.ClientBox(), point))
        return 0;
    // Down from the client, into the first child whose box holds the point.
    for (;;)
    {
        int count = ChildCount(view, at);
        int i = 0;
        while (i < count && !Contains(BoxOf(view, ChildAt(view, at, i)), point))
            ++i;
        // No child holds the point, or there are none, so the node reached is the answer: a point
        // in a row but in none of its cells gives the row.
        if (i == count)
            break;
        at = ChildAt(view, at, i);
    }
    *found = at;
    return 1;
}

RECT BoxOf(const AccessibleView& view, AccessibleAddress a)
{
    switch (a.kind)
    {
        case kNodeLine:
            return view.LineBox(a.row);
        case kNodeTable:
            return view.TableBox();
        case kNodeHeaderRow:
            return view.HeaderRowBox();
        case kNodeColumnHeader:
            return view.ColumnHeaderBox(a.column);
        case kNodeRow:
            return view.RowBox(a.row);
        case kNodeCell:
            return view.CellBox(a.row, a.column);
        default:
            return view.ClientBox();
    }
}

AccessibleRole RoleOf(AccessibleAddress a)
{
    switch (a.kind)
    {
        case kNodeLine:
            return kRoleStaticText;
        case kNodeTable:
            return kRoleTable;
        case kNodeHeaderRow:
        case kNodeRow:
            return kRoleRow;
        case kNodeColumnHeader:
            return kRoleColumnHeader;
        case kNodeCell:
            return kRoleCell;
        default:
            return kRoleClient;
    }
}

void NameOf(const AccessibleView& view, AccessibleAddress a, const WCHAR* title, WCHAR* text, int size)
{
    WideWriter name = StartText(text, size);
    switch (a.kind)
    {
        case kNodeClient:
            name.Add(title);
            break;
        case kNodeLine:
            name.Add(view.LineText(a.row));
            break;
        case kNodeTable:
            // An unnamed database would leave the table without a name to read out, so a general
            // word stands in.
            name.Add(view.DatabaseName()[0] ? view.DatabaseName() : kTableName);
            break;
        case kNodeHeaderRow:
            name.Add(kHeaderRowName);
            break;
        case kNodeColumnHeader:
            name.Add(view.FieldName(a.column));
            break;
        case kNodeRow:
            name.Add(kRecordTitle);
            // Rows count from 0 but are read out from 1: row 0 of 250 is "Registro 1 de 250". The
            // total is RecordRows, not the RowCount that bounds the addresses.
            name.AddNumber(a.row + 1);
            name.Add(kOfWord);
            name.AddNumber(view.RecordRows());
            break;
        case kNodeCell:
            name.Add(view.CellText(a.row, a.column));
            break;
    }
}

void DescriptionOf(const AccessibleView& view, AccessibleAddress a, WCHAR* text, int size)
{
    WideWriter description = StartText(text, size);
    switch (a.kind)
    {
        case kNodeTable:
            description.AddNumber(view.RecordRows());
            description.Add(kRecordsWord);
            description.AddNumber(view.FieldCount());
            description.Add(kFieldsWord);
            break;
        case kNodeColumnHeader:
            description.Add(view.KindName(a.column));
            break;
        case kNodeCell:
            // The cell's name is its text, so field and position go here, as in "X, registro 3 de
            // 250" for row 2 of a field X.
            description.Add(view.FieldName(a.column));
            description.Add(kListSeparator);
            description.Add(kRecordWord);
            description.AddNumber(a.row + 1);
            description.Add(kOfWord);
            description.AddNumber(view.RecordRows());
            break;
        default:
            break;
    }
}

int IsFocusable(const AccessibleView& view, AccessibleAddress a)
{
    return a.kind == kNodeCell || (a.kind == kNodeLine && view.Shows() == kShowsProblem);
}

// Fits a remembered position to what is shown now. With 6 rows and 3 columns, cell (9, 4) becomes
// (5, 2); anything other than a cell becomes the first cell.
AccessibleAddress CurrentOn(const AccessibleView& view, AccessibleAddress current)
{
    if (view.Shows() == kShowsProblem && view.LineCount() > 0)
        return Address(kNodeLine, 0, 0);
    if (view.RowCount() == 0 || view.ColumnCount() == 0)
        return ClientAddress();
    if (current.kind != kNodeCell)
        return CellAddress(0, 0);
    return CellAddress(Clamp(current.row, 0, view.RowCount() - 1),
                       Clamp(current.column, 0, view.ColumnCount() - 1));
}

// Returns 1 for a key it handles even if the position stays the same, and 0 for other keys,
// leaving the target unset.
int MoveByKey(const AccessibleView& view, AccessibleAddress current, WPARAM key, int control,
              AccessibleAddress* to)
{
    int row = current.row;
    int column = current.column;
    int lastRow = view.RowCount() - 1;
    int lastColumn = view.ColumnCount() - 1;
    switch (key)
    {
        case VK_LEFT:
            --column;
            break;
        case VK_RIGHT:
            ++column;
            break;
        case VK_UP:
            --row;
            break;
        case VK_DOWN:
            ++row;
            break;
        case VK_PRIOR:
            // The row may go out of range here, as the clamp at the end covers every key: row 2
            // less 9 is -7, which becomes 0.
            row -= RowsOfAPage(view);
            break;
        case VK_NEXT:
            row += RowsOfAPage(view);
            break;
        case VK_HOME:
            column = 0;
            // Home and End stay in the row unless control is held, which takes them to the first
            // or last cell of the table.
            if (control)
                row = 0;
            break;
        case VK_END:
            column = lastColumn;
            if (control)
                row = lastRow;
            break;
        default:
            return 0;
    }
    *to = current;
    // With no cell current, or no cells at all, the position stays as it was; the test also keeps
    // the clamp from getting an upper limit of -1.
    if (current.kind == kNodeCell && lastRow >= 0 && lastColumn >= 0)
        *to = CellAddress(Clamp(row, 0, lastRow), Clamp(column, 0, lastColumn));
    return 1;
}
