// COM in its C form, as the objects' other answers (accessible_object.cpp).
#define CINTERFACE
#include "app/accessible2_table.h"

#include "app/accessible_com.h"
#include "app/accessible_system.h"
#include "app/accessible_window.h"

namespace
{
// Answers the table commands for two kinds of node, the table and its cells. A call goes from the
// interface pointer to its node (NodeOf), then AddressOfNode decides whether the node may answer,
// and only then are rows, columns and texts read from the view shown now. The table's functions
// get a row or column from the caller and check it where they use it; a cell's take both from the
// node's own address. Objects handed out are new nodes with one reference, which the caller must
// release. The constant is the address of the one table, whose row and column stay 0.
const AccessibleAddress kTable = {kNodeTable, 0, 0};

HRESULT TableSelf(IAccessibleTable2* self)
{
    AccessibleAddress address;
    return AddressOfNode(NodeOf(self), &address);
}

HRESULT NoneAfter(HRESULT answers)
{
    return FAILED(answers) ? answers : S_FALSE;
}

// The table pointer is not the node's first address, so NodeOf steps back to it. Asking for
// IUnknown here gives the same pointer as asking through IAccessible, which is how COM tells that
// two interfaces belong to one object.
HRESULT STDMETHODCALLTYPE QueryInterfaceOfTable(IAccessibleTable2* self, REFIID iid, void** result)
{
    return QueryNode(NodeOf(self), iid, result);
}

ULONG STDMETHODCALLTYPE AddRefToTable(IAccessibleTable2* self)
{
    return AddRefToNode(NodeOf(self));
}

ULONG STDMETHODCALLTYPE ReleaseTable(IAccessibleTable2* self)
{
    return ReleaseNode(NodeOf(self));
}

HRESULT STDMETHODCALLTYPE GetCellAt(IAccessibleTable2* self, long row, long column, IUnknown** cell)
{
    if (!cell)
        return E_POINTER;
    *cell = nullptr;
    HRESULT answers = TableSelf(self);
    if (FAILED(answers))
        return answers;
    AccessibleAddress address = CellAddress(row, column);
    if (!NodeExists(AccessibleViewNow(), address))
        return E_INVALIDARG;
    // A new node is made on each call: asking twice for the same cell gives two objects, each with
    // its own count to release.
    return GiveObject(address, cell);
}

// No caption or summary object: the table's name and description say what they would.
HRESULT STDMETHODCALLTYPE GetNoObjectOfTable(IAccessibleTable2* self, IUnknown** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    return NoneAfter(TableSelf(self));
}

// A column's field name.
HRESULT STDMETHODCALLTYPE GetColumnDescription(IAccessibleTable2* self, long column, BSTR* description)
{
    if (!description)
        return E_POINTER;
    *description = nullptr;
    HRESULT answers = TableSelf(self);
    if (FAILED(answers))
        return answers;
    const AccessibleView& view = AccessibleViewNow();
    // Checked before FieldName is asked: with 5 columns, 0 to 4 pass, while -1 and 5 give
    // E_INVALIDARG and a null text.
    if (column < 0 || column >= view.ColumnCount())
        return E_INVALIDARG;
    return GiveText(view.FieldName(column), description);
}

// A row's name: "Registro N de M".
HRESULT STDMETHODCALLTYPE GetRowDescription(IAccessibleTable2* self, long row, BSTR* description)
{
    if (!description)
        return E_POINTER;
    *description = nullptr;
    HRESULT answers = TableSelf(self);
    if (FAILED(answers))
        return answers;
    const AccessibleView& view = AccessibleViewNow();
    AccessibleAddress address = {kNodeRow, (int)row, 0};
    // A negative row is refused before the view is asked about it. The cast above loses nothing,
    // as long and int are both 32 bits on Windows.
    if (row < 0 || !NodeExists(view, address))
        return E_INVALIDARG;
    // NameOf writes into this local buffer and GiveText makes the string the caller owns, so the
    // description is the text the row's own object gives as its name.
    WCHAR text[kAccessibleTextSize];
    NameOf(view, address, AccessibleTitle(), text, kAccessibleTextSize);
    return GiveText(text, description);
}

HRESULT STDMETHODCALLTYPE GetColumnCount(IAccessibleTable2* self, long* count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    HRESULT answers = TableSelf(self);
    if (SUCCEEDED(answers))
        *count = AccessibleViewNow().ColumnCount();
    return answers;
}

HRESULT STDMETHODCALLTYPE GetRowCount(IAccessibleTable2* self, long* count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    HRESULT answers = TableSelf(self);
    if (SUCCEEDED(answers))
        *count = AccessibleViewNow().RowCount();
    return answers;
}

// Nothing is selected: no cells, columns or rows.
HRESULT STDMETHODCALLTYPE GetSelectedCount(IAccessibleTable2* self, long* count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    // Serves the three selected counts, whose signatures are the same; 0 comes with S_OK because
    // it is a true count, not a missing answer.
    return TableSelf(self);
}

HRESULT STDMETHODCALLTYPE GetSelectedCells(IAccessibleTable2* self, IUnknown*** cells, long* count)
{
    if (!cells || !count)
        return E_POINTER;
    *cells = nullptr;
    *count = 0;
    return NoneAfter(TableSelf(self));
}

// Fills both the selected columns' slot and the selected rows', which differ in nothing but the
// meaning of the indexes.
HRESULT STDMETHODCALLTYPE GetSelectedIndexes(IAccessibleTable2* self, long** indexes, long* count)
{
    if (!indexes || !count)
        return E_POINTER;
    *indexes = nullptr;
    *count = 0;
    return NoneAfter(TableSelf(self));
}

HRESULT STDMETHODCALLTYPE IsLineSelected(IAccessibleTable2* self, long, boolean* selected)
{
    // The index is not looked at: a row or column outside the table is answered as not selected,
    // with S_OK.
    if (!selected)
        return E_POINTER;
    *selected = 0;
    return TableSelf(self);
}

// The view is read-only and has no selection to change.
HRESULT STDMETHODCALLTYPE RefuseSelection(IAccessibleTable2* self, long)
{
    // A node that may no longer answer reports that first; E_NOTIMPL then means that the table is
    // there but cannot do this.
    HRESULT answers = TableSelf(self);
    return FAILED(answers) ? answers : E_NOTIMPL;
}

// The table's shape changes only with a repaint, told as a reorder of the table.
HRESULT STDMETHODCALLTYPE GetModelChange(IAccessibleTable2* self, IA2TableModelChange* change)
{
    if (!change)
        return E_POINTER;
    *change = IA2TableModelChange();
    return NoneAfter(TableSelf(self));
}

// The cell's own address when it may answer.
HRESULT CellSelf(IAccessibleTableCell* self, AccessibleAddress* address)
{
    // Unlike TableSelf it hands the address on, since a cell's answers come from its row and
    // column.
    return AddressOfNode(NodeOf(self), address);
}

HRESULT STDMETHODCALLTYPE QueryInterfaceOfCell(IAccessibleTableCell* self, REFIID iid, void** result)
{
    return QueryNode(NodeOf(self), iid, result);
}

ULONG STDMETHODCALLTYPE AddRefToCell(IAccessibleTableCell* self)
{
    return AddRefToNode(NodeOf(self));
}

ULONG STDMETHODCALLTYPE ReleaseCell(IAccessibleTableCell* self)
{
    return ReleaseNode(NodeOf(self));
}

// A cell spans one row and one column.
HRESULT STDMETHODCALLTYPE GetExtentOfCell(IAccessibleTableCell* self, long* extent)
{
    if (!extent)
        return E_POINTER;
    *extent = 0;
    AccessibleAddress address;
    HRESULT answers = CellSelf(self, &address);
    if (SUCCEEDED(answers))
        *extent = 1;
    return answers;
}

// Its column's heading, the field's name, when the headings are drawn.
HRESULT STDMETHODCALLTYPE GetColumnHeaderCells(IAccessibleTableCell* self, IUnknown*** cells, long* count)
{
    if (!cells || !count)
        return E_POINTER;
    *cells = nullptr;
    *count = 0;
    AccessibleAddress address;
    HRESULT answers = CellSelf(self, &address);
    if (FAILED(answers))
        return answers;
    // A heading is found by column alone: from the cell at row 7, column 2, this is the heading at
    // row 0, column 2.
    AccessibleAddress heading = {kNodeColumnHeader, 0, address.column};
    if (!NodeExists(AccessibleViewNow(), heading))
        return S_FALSE;
    // An array of one pointer in COM's task memory, as the caller frees it with the system's
    // function and not with this program's.
    IUnknown** list = (IUnknown**)g_accessibleSystem.allocateTaskMemory(sizeof(IUnknown*));
    if (!list)
        return E_OUTOFMEMORY;
    HRESULT given = GiveObject(heading, &list[0]);
    // The outputs are set only once the heading is in the list, so on this path the caller still
    // has null and 0, and the list has to be freed here.
    if (FAILED(given))
    {
        g_accessibleSystem.freeTaskMemory(list);
        return given;
    }
    *cells = list;
    *count = 1;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE GetColumnIndexOfCell(IAccessibleTableCell* self, long* column)
{
    if (!column)
        return E_POINTER;
    *column = 0;
    AccessibleAddress address;
    HRESULT answers = CellSelf(self, &address);
    // Counted from 0. A failed call leaves 0 as well, which is also a real column, so the result
    // code must be read first.
    if (SUCCEEDED(answers))
        *column = address.column;
    return answers;
}

// A record has no heading of its own: its row's name says which it is.
HRESULT STDMETHODCALLTYPE GetRowHeaderCells(IAccessibleTableCell* self, IUnknown*** cells, long* count)
{
    if (!cells || !count)
        return E_POINTER;
    *cells = nullptr;
    *count = 0;
    AccessibleAddress address;
    return NoneAfter(CellSelf(self, &address));
}

HRESULT STDMETHODCALLTYPE GetRowIndexOfCell(IAccessibleTableCell* self, long* row)
{
    if (!row)
        return E_POINTER;
    *row = 0;
    AccessibleAddress address;
    HRESULT answers = CellSelf(self, &address);
    if (SUCCEEDED(answers))
        *row = address.row;
    return answers;
}

HRESULT STDMETHODCALLTYPE IsCellSelected(IAccessibleTableCell* self, boolean* selected)
{
    if (!selected)
        return E_POINTER;
    *selected = 0;
    // Needed as somewhere for CellSelf to write; the answer itself does not use it.
    AccessibleAddress address;
    return CellSelf(self, &address);
}

HRESULT STDMETHODCALLTYPE GetRowColumnExtents(IAccessibleTableCell* self, long* row, long* column, long* rows,
                                              long* columns, boolean* selected)
{
    // The five pointers are checked before the first write, so a null one leaves the other four
    // untouched.
    if (!row || !column || !rows || !columns || !selected)
        return E_POINTER;
    *row = *column = *rows = *columns = 0;
    *selected = 0;
    AccessibleAddress address;
    HRESULT answers = CellSelf(self, &address);
    if (FAILED(answers))
        return answers;
    *row = address.row;
    *column = address.column;
    *rows = *columns = 1;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE GetTableOfCell(IAccessibleTableCell* self, IUnknown** table)
{
    if (!table)
        return E_POINTER;
    *table = nullptr;
    AccessibleAddress address;
    HRESULT answers = CellSelf(self, &address);
    if (FAILED(answers))
        return answers;
    // Makes a new table object rather than finding the one the reader came through, so their
    // pointers differ. Their unique ids agree, being worked out from the address.
    return GiveObject(kTable, table);
}
}  // namespace

// The position in this list decides which function a reader's call runs. The compiler refuses a
// function of another signature, but not a swap between two alike, such as GetColumnCount and
// GetRowCount. Functions repeat where slots have the same answer: caption and summary, the three
// selected counts, and the four selection changes.
const IAccessibleTable2Vtbl kTableFunctions = {
    QueryInterfaceOfTable, AddRefToTable,     ReleaseTable,     GetCellAt,          GetNoObjectOfTable,
    GetColumnDescription,  GetColumnCount,    GetRowCount,      GetSelectedCount,   GetSelectedCount,
    GetSelectedCount,      GetRowDescription, GetSelectedCells, GetSelectedIndexes, GetSelectedIndexes,
    GetNoObjectOfTable,    IsLineSelected,    IsLineSelected,   RefuseSelection,    RefuseSelection,
    RefuseSelection,       RefuseSelection,   GetModelChange,
};

// GetExtentOfCell stands in the fourth slot for columns and in the seventh for rows.
// GetColumnIndexOfCell and GetRowIndexOfCell have one signature, so swapping them would compile
// and give readers transposed places.
const IAccessibleTableCellVtbl kCellFunctions = {
    QueryInterfaceOfCell, AddRefToCell,         ReleaseCell,         GetExtentOfCell,
    GetColumnHeaderCells, GetColumnIndexOfCell, GetExtentOfCell,     GetRowHeaderCells,
    GetRowIndexOfCell,    IsCellSelected,       GetRowColumnExtents, GetTableOfCell,
};
