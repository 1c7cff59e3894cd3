// The IAccessible2 interfaces as a reader calls them, in their C++ form: declared here by the
// tests on their own from the published interfaces (identifiers and method order), so that a
// slip in the program's C declarations shows as a wrong answer rather than agreeing with itself.
#pragma once

#include <oleacc.h>
#include <servprov.h>
#include <windows.h>

// Gives tests written in C++ a client's view of an accessible object, its table and its cells. The
// usual path starts at Accessible2Of, which turns any COM object into a ReaderAccessible2. The
// table and cell interfaces are asked for by their own identifiers, since both derive straight
// from IUnknown and not from the accessible one. Nothing here is implemented: calls go through the
// vtable of the object under test, so the declarations must match its binary layout exactly.
const GUID kReaderIidAccessible2 = {
    0xE89F726E, 0xC4F4, 0x4C19, {0xBB, 0x19, 0xB6, 0x47, 0xD7, 0xFA, 0x84, 0x78}};
const GUID kReaderIidTable2 = {0x6167F295, 0x06F0, 0x4CDD, {0xA1, 0xFA, 0x02, 0xE2, 0x51, 0x53, 0xD8, 0x69}};
const GUID kReaderIidTableCell = {
    0x594116B1, 0xC99F, 0x4847, {0xAD, 0x06, 0x0A, 0x7A, 0x86, 0xEC, 0xE6, 0x45}};
const GUID kReaderIidServiceProvider = {
    0x6D5140C1, 0x7436, 0x11CE, {0x80, 0x34, 0x00, 0xAA, 0x00, 0x60, 0x09, 0xFA}};

// Filled by get_locale. The three strings belong to the caller, who frees them with SysFreeString.
struct ReaderLocale
{
    BSTR language;
    BSTR country;
    BSTR variant;
};

// Filled by get_modelChange. Five 32-bit longs in a row, 20 bytes, so reordering two of them would
// still compile and quietly swap their values.
struct ReaderModelChange
{
    long type;
    long firstRow;
    long lastRow;
    long firstColumn;
    long lastColumn;
};

// The methods are found by position, not by name. IUnknown takes 3 slots, IDispatch 4 and
// IAccessible 21, so get_nRelations is slot 28 counting from 0. Inserting, removing or moving a
// line shifts the later calls onto the wrong function.
struct ReaderAccessible2 : public IAccessible
{
    virtual HRESULT STDMETHODCALLTYPE get_nRelations(long* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_relation(long index, IUnknown** relation) = 0;
    // Here the caller supplies the array, with room for `most` pointers, and `count` receives how
    // many were filled in.
    virtual HRESULT STDMETHODCALLTYPE get_relations(long most, IUnknown** relations, long* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE role(long* role) = 0;
    virtual HRESULT STDMETHODCALLTYPE scrollTo(long how) = 0;
    virtual HRESULT STDMETHODCALLTYPE scrollToPoint(long coordinates, long x, long y) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_groupPosition(long* level, long* similar, long* position) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_states(long* states) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_extendedRole(BSTR* role) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_localizedExtendedRole(BSTR* role) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_nExtendedStates(long* count) = 0;
    // The extra level of indirection means the callee allocates the array. The caller frees the
    // strings with SysFreeString, then the array with CoTaskMemFree.
    virtual HRESULT STDMETHODCALLTYPE get_extendedStates(long most, BSTR** states, long* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_localizedExtendedStates(long most, BSTR** states, long* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_uniqueID(long* id) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_windowHandle(HWND* window) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_indexInParent(long* index) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_locale(ReaderLocale* locale) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_attributes(BSTR* attributes) = 0;
};

// Its first own slot is 3, right after IUnknown's.
struct ReaderTable2 : public IUnknown
{
    // The cell comes back as a plain IUnknown with a reference to release. Query it for
    // kReaderIidTableCell before calling cell methods; a cast would not be enough.
    virtual HRESULT STDMETHODCALLTYPE get_cellAt(long row, long column, IUnknown** cell) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_caption(IUnknown** caption) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_columnDescription(long column, BSTR* description) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_nColumns(long* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_nRows(long* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_nSelectedCells(long* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_nSelectedColumns(long* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_nSelectedRows(long* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_rowDescription(long row, BSTR* description) = 0;
    // The callee allocates this array too: release the elements, then free it with CoTaskMemFree.
    virtual HRESULT STDMETHODCALLTYPE get_selectedCells(IUnknown*** cells, long* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_selectedColumns(long** columns, long* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_selectedRows(long** rows, long* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_summary(IUnknown** summary) = 0;
    // `boolean` is one byte, unlike the four-byte BOOL, so a wider type here would leave bytes of
    // the caller's variable unset.
    virtual HRESULT STDMETHODCALLTYPE get_isColumnSelected(long column, boolean* selected) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_isRowSelected(long row, boolean* selected) = 0;
    virtual HRESULT STDMETHODCALLTYPE selectRow(long row) = 0;
    virtual HRESULT STDMETHODCALLTYPE selectColumn(long column) = 0;
    virtual HRESULT STDMETHODCALLTYPE unselectRow(long row) = 0;
    virtual HRESULT STDMETHODCALLTYPE unselectColumn(long column) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_modelChange(ReaderModelChange* change) = 0;
};

struct ReaderTableCell : public IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE get_columnExtent(long* columns) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_columnHeaderCells(IUnknown*** cells, long* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_columnIndex(long* column) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_rowExtent(long* rows) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_rowHeaderCells(IUnknown*** cells, long* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_rowIndex(long* row) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_isSelected(boolean* selected) = 0;
    // Position comes first, then extents. The four longs have the same type, so the compiler
    // cannot catch a swapped pair.
    virtual HRESULT STDMETHODCALLTYPE get_rowColumnExtents(long* row, long* column, long* rows, long* columns,
                                                           boolean* selected) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_table(IUnknown** table) = 0;
};

// IAccessible2 of an object as readers reach it: QueryService(IID_IAccessible, IID_IAccessible2)
// on its IServiceProvider. Null when it has none.
inline ReaderAccessible2* Accessible2Of(IUnknown* object)
{
    IServiceProvider* services = nullptr;
    // A null object, a refused query and a success that hands back null all end the same way, with
    // nothing to release.
    if (!object || FAILED(object->QueryInterface(kReaderIidServiceProvider, (void**)&services)) || !services)
        return nullptr;
    ReaderAccessible2* accessible2 = nullptr;
    // Reset on failure, so that whatever the callee left in the pointer is not returned as an
    // interface.
    if (FAILED(services->QueryService(IID_IAccessible, kReaderIidAccessible2, (void**)&accessible2)))
        accessible2 = nullptr;
    // Only the provider's reference is dropped here. The result carries its own, which the caller
    // must release.
    services->Release();
    return accessible2;
}
