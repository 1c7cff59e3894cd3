// The IAccessible2 interfaces the tree's objects answer, in COM's C form: IAccessible2 (an
// IAccessible with more), IAccessibleTable2 and IAccessibleTableCell, their identifiers and the
// structures they pass. Declared here, in the published interfaces' method order, so that the
// build needs no header of them; the readers bring the proxies that marshal them. Include it
// with CINTERFACE defined, after <oleacc.h>.
#pragma once

#include <oleacc.h>
#include <windows.h>

#ifndef CINTERFACE
#error "the IAccessible2 interfaces are declared in C form only"
#endif

// Lays out in plain structs the binary contract between the tree's objects and a reader. An
// interface pointer leads to a struct whose single member points at a table of functions, and a
// caller reaches a function by its slot in that table, passing the interface pointer back as
// `self`. The order, number and parameters of the slots therefore must not change: a slot moved or
// dropped makes a caller built elsewhere run another function. The identifiers are namespace
// constants, so a file that includes them has its own copy, and they are compared by content, not
// by address.
const GUID kIidAccessible2 = {0xE89F726E, 0xC4F4, 0x4C19, {0xBB, 0x19, 0xB6, 0x47, 0xD7, 0xFA, 0x84, 0x78}};
const GUID kIidAccessibleTable2 = {
    0x6167F295, 0x06F0, 0x4CDD, {0xA1, 0xFA, 0x02, 0xE2, 0x51, 0x53, 0xD8, 0x69}};
const GUID kIidAccessibleTableCell = {
    0x594116B1, 0xC99F, 0x4847, {0xAD, 0x06, 0x0A, 0x7A, 0x86, 0xEC, 0xE6, 0x45}};
const GUID kIidServiceProvider = {
    0x6D5140C1, 0x7436, 0x11CE, {0x80, 0x34, 0x00, 0xAA, 0x00, 0x60, 0x09, 0xFA}};

// A language, a country and a variant; null texts for those not given.
struct IA2Locale
{
    // The object that answers allocates these strings and the caller frees them, so a text not
    // given must be null, not left unset.
    BSTR language;
    BSTR country;
    BSTR variant;
};

// The rows and columns a change of a table's shape touched (the model-change event's).
struct IA2TableModelChange
{
    // long is 32 bits on Windows, in 64-bit builds too, so the structure is five fields of 4
    // bytes, 20 in all, with no padding.
    long type;
    long firstRow;
    long lastRow;
    long firstColumn;
    long lastColumn;
};

struct IAccessible2;

// IAccessible's functions come first, then IAccessible2's own.
struct IAccessible2Vtbl
{
    // Held by value, not by pointer: its 28 functions (3 of IUnknown, 4 of IDispatch, 21 of
    // IAccessible) fill the first slots, so the same table serves a caller that knows IAccessible
    // alone.
    IAccessibleVtbl accessible;
    HRESULT(STDMETHODCALLTYPE* get_nRelations)(IAccessible2* self, long* count);
    HRESULT(STDMETHODCALLTYPE* get_relation)(IAccessible2* self, long index, IUnknown** relation);
    // The caller supplies the array here and `most` is its room, unlike get_extendedStates, whose
    // extra level of pointer hands back an array made by the object.
    HRESULT(STDMETHODCALLTYPE* get_relations)
    (IAccessible2* self, long most, IUnknown** relations, long* count);
    HRESULT(STDMETHODCALLTYPE* role)(IAccessible2* self, long* role);
    HRESULT(STDMETHODCALLTYPE* scrollTo)(IAccessible2* self, long how);
    HRESULT(STDMETHODCALLTYPE* scrollToPoint)(IAccessible2* self, long coordinates, long x, long y);
    HRESULT(STDMETHODCALLTYPE* get_groupPosition)
    (IAccessible2* self, long* level, long* similar, long* position);
    HRESULT(STDMETHODCALLTYPE* get_states)(IAccessible2* self, long* states);
    HRESULT(STDMETHODCALLTYPE* get_extendedRole)(IAccessible2* self, BSTR* role);
    HRESULT(STDMETHODCALLTYPE* get_localizedExtendedRole)(IAccessible2* self, BSTR* role);
    HRESULT(STDMETHODCALLTYPE* get_nExtendedStates)(IAccessible2* self, long* count);
    HRESULT(STDMETHODCALLTYPE* get_extendedStates)(IAccessible2* self, long most, BSTR** states, long* count);
    HRESULT(STDMETHODCALLTYPE* get_localizedExtendedStates)
    (IAccessible2* self, long most, BSTR** states, long* count);
    HRESULT(STDMETHODCALLTYPE* get_uniqueID)(IAccessible2* self, long* id);
    HRESULT(STDMETHODCALLTYPE* get_windowHandle)(IAccessible2* self, HWND* window);
    HRESULT(STDMETHODCALLTYPE* get_indexInParent)(IAccessible2* self, long* index);
    HRESULT(STDMETHODCALLTYPE* get_locale)(IAccessible2* self, IA2Locale* locale);
    HRESULT(STDMETHODCALLTYPE* get_attributes)(IAccessible2* self, BSTR* attributes);
};

struct IAccessible2
{
    // Must stay the first member: a COM caller reads the table's address from the very start of
    // the object.
    const IAccessible2Vtbl* lpVtbl;
};

struct IAccessibleTable2;

// Starts with IUnknown's three functions written out, since this interface extends IUnknown and
// not IAccessible. They need versions of their own because `self` points at another place in the
// object than its IAccessible does.
struct IAccessibleTable2Vtbl
{
    HRESULT(STDMETHODCALLTYPE* QueryInterface)(IAccessibleTable2* self, REFIID iid, void** result);
    ULONG(STDMETHODCALLTYPE* AddRef)(IAccessibleTable2* self);
    ULONG(STDMETHODCALLTYPE* Release)(IAccessibleTable2* self);
    HRESULT(STDMETHODCALLTYPE* get_cellAt)(IAccessibleTable2* self, long row, long column, IUnknown** cell);
    HRESULT(STDMETHODCALLTYPE* get_caption)(IAccessibleTable2* self, IUnknown** caption);
    HRESULT(STDMETHODCALLTYPE* get_columnDescription)
    (IAccessibleTable2* self, long column, BSTR* description);
    HRESULT(STDMETHODCALLTYPE* get_nColumns)(IAccessibleTable2* self, long* count);
    HRESULT(STDMETHODCALLTYPE* get_nRows)(IAccessibleTable2* self, long* count);
    HRESULT(STDMETHODCALLTYPE* get_nSelectedCells)(IAccessibleTable2* self, long* count);
    HRESULT(STDMETHODCALLTYPE* get_nSelectedColumns)(IAccessibleTable2* self, long* count);
    HRESULT(STDMETHODCALLTYPE* get_nSelectedRows)(IAccessibleTable2* self, long* count);
    HRESULT(STDMETHODCALLTYPE* get_rowDescription)(IAccessibleTable2* self, long row, BSTR* description);
    // The object allocates the array and the caller frees it, after releasing the objects in it;
    // with nothing to give, the pointer is null and the count 0.
    HRESULT(STDMETHODCALLTYPE* get_selectedCells)(IAccessibleTable2* self, IUnknown*** cells, long* count);
    HRESULT(STDMETHODCALLTYPE* get_selectedColumns)(IAccessibleTable2* self, long** columns, long* count);
    HRESULT(STDMETHODCALLTYPE* get_selectedRows)(IAccessibleTable2* self, long** rows, long* count);
    HRESULT(STDMETHODCALLTYPE* get_summary)(IAccessibleTable2* self, IUnknown** summary);
    // boolean is COM's one-byte type, not the four-byte BOOL: a wider write would run over what
    // the caller keeps beside it.
    HRESULT(STDMETHODCALLTYPE* get_isColumnSelected)(IAccessibleTable2* self, long column, boolean* selected);
    HRESULT(STDMETHODCALLTYPE* get_isRowSelected)(IAccessibleTable2* self, long row, boolean* selected);
    HRESULT(STDMETHODCALLTYPE* selectRow)(IAccessibleTable2* self, long row);
    HRESULT(STDMETHODCALLTYPE* selectColumn)(IAccessibleTable2* self, long column);
    HRESULT(STDMETHODCALLTYPE* unselectRow)(IAccessibleTable2* self, long row);
    HRESULT(STDMETHODCALLTYPE* unselectColumn)(IAccessibleTable2* self, long column);
    HRESULT(STDMETHODCALLTYPE* get_modelChange)(IAccessibleTable2* self, IA2TableModelChange* change);
};

struct IAccessibleTable2
{
    const IAccessibleTable2Vtbl* lpVtbl;
};

struct IAccessibleTableCell;

struct IAccessibleTableCellVtbl
{
    HRESULT(STDMETHODCALLTYPE* QueryInterface)(IAccessibleTableCell* self, REFIID iid, void** result);
    ULONG(STDMETHODCALLTYPE* AddRef)(IAccessibleTableCell* self);
    ULONG(STDMETHODCALLTYPE* Release)(IAccessibleTableCell* self);
    HRESULT(STDMETHODCALLTYPE* get_columnExtent)(IAccessibleTableCell* self, long* columns);
    HRESULT(STDMETHODCALLTYPE* get_columnHeaderCells)
    (IAccessibleTableCell* self, IUnknown*** cells, long* count);
    HRESULT(STDMETHODCALLTYPE* get_columnIndex)(IAccessibleTableCell* self, long* column);
    HRESULT(STDMETHODCALLTYPE* get_rowExtent)(IAccessibleTableCell* self, long* rows);
    HRESULT(STDMETHODCALLTYPE* get_rowHeaderCells)
    (IAccessibleTableCell* self, IUnknown*** cells, long* count);
    HRESULT(STDMETHODCALLTYPE* get_rowIndex)(IAccessibleTableCell* self, long* row);
    HRESULT(STDMETHODCALLTYPE* get_isSelected)(IAccessibleTableCell* self, boolean* selected);
    // Four longs in a row that the compiler cannot tell apart: the position comes first (row,
    // column), then the extent (rows, columns).
    HRESULT(STDMETHODCALLTYPE* get_rowColumnExtents)
    (IAccessibleTableCell* self, long* row, long* column, long* rows, long* columns, boolean* selected);
    HRESULT(STDMETHODCALLTYPE* get_table)(IAccessibleTableCell* self, IUnknown** table);
};

struct IAccessibleTableCell
{
    const IAccessibleTableCellVtbl* lpVtbl;
};
