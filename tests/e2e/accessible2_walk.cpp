/*
 * Puts a window's table into text in two ways that can be compared as strings: by questioning the
 * live objects through IAccessible2, and by working the same lines out from a finished walk of the
 * MSAA tree. Both ways share the helpers for the table and cell lines but spell out the column,
 * row and focus lines themselves, so a change of wording or order has to be made in both. What the
 * live reading finds wrong is gathered apart and added last as "! " lines, which the walk's text
 * never has, so a fault makes the comparison fail.
 */
#include "tests/e2e/accessible2_walk.h"

#include <oleacc.h>

#include <set>
#include <vector>

#include "tests/support/accessible2.h"

namespace
{
// The row of headings has the same role as the rows of records; this name alone keeps it out of
// the row count.
const wchar_t kHeaderRowName[] = L"Campos";

std::string Quoted(const std::wstring& text)
{
    return "\"" + Utf8Of(text) + "\"";
}

std::string Place(long row, long column)
{
    return std::to_string(row) + "," + std::to_string(column);
}

std::string TableLine(const std::wstring& name, long rows, long columns, long selected)
{
    return "table " + Quoted(name) + ": " + std::to_string(rows) + " rows, " + std::to_string(columns) +
           " columns, " + std::to_string(selected) + " selected\n";
}

std::string CellLine(long row, long column, const std::wstring& name, const std::wstring& heading,
                     const std::wstring& parent, const std::wstring& table)
{
    return "cell " + Place(row, column) + " " + Quoted(name) + " header " + Quoted(heading) + " in " +
           Quoted(parent) + " of " + Quoted(table) + "\n";
}

// Takes over the string and frees it whether or not the call succeeded; SysFreeString accepts
// null. The length comes from the BSTR itself, so a zero character inside the text does not cut
// it.
std::wstring Taken(HRESULT result, BSTR text)
{
    std::wstring taken = SUCCEEDED(result) && text ? std::wstring(text, SysStringLen(text)) : std::wstring();
    SysFreeString(text);
    return taken;
}

// Only borrows `object`: the reference released here is the one the query added. The text for a
// missing interface goes into the reading, where it shows as a difference instead of passing for
// an empty name.
std::wstring NameOf(IUnknown* object)
{
    IAccessible* accessible = nullptr;
    if (!object || FAILED(object->QueryInterface(IID_IAccessible, (void**)&accessible)))
        return L"(no IAccessible)";
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    HRESULT result = accessible->get_accName(self, &name);
    accessible->Release();
    return Taken(result, name);
}

// A role that is not given as a number becomes 0, which is none of the system's roles and so
// matches no comparison.
long RoleOf(IAccessible* accessible)
{
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT role;
    VariantInit(&role);
    accessible->get_accRole(self, &role);
    return role.vt == VT_I4 ? role.lVal : 0;
}

// The client's child that is the table; null when there is none.
IAccessible* TableIn(IAccessible* client)
{
    LONG count = 0;
    client->get_accChildCount(&count);
    std::vector<VARIANT> children(count > 0 ? count : 1);
    LONG obtained = 0;
    if (count <= 0 || FAILED(AccessibleChildren(client, 0, count, children.data(), &obtained)))
        return nullptr;
    // The first child with the table role wins, and its reference passes to the caller, who must
    // release it. The loop runs on after a hit because every variant obtained still has to be
    // cleared.
    IAccessible* table = nullptr;
    for (LONG i = 0; i < obtained; ++i)
    {
        IAccessible* child = nullptr;
        if (children[i].vt == VT_DISPATCH && !table &&
            SUCCEEDED(children[i].pdispVal->QueryInterface(IID_IAccessible, (void**)&child)))
        {
            if (RoleOf(child) == ROLE_SYSTEM_TABLE)
                table = child;
            else
                child->Release();
        }
        VariantClear(&children[i]);
    }
    return table;
}

// Serves for one reading: lines go straight into the caller's string while faults collect here,
// and the set of ids has to start empty for the check of duplicates to mean anything.
class TableReader
{
public:
    explicit TableReader(std::string* text) : m_text(text) {}

    const std::string& Faults() const { return m_faults; }

    // Stops early only when an interface needed for the next step cannot be had. A wrong role or
    // id is noted and the reading goes on, so one run shows as many disagreements as it can.
    void Read(IAccessible* client, IAccessible* tableObject)
    {
        ReaderAccessible2* accessible2 = Accessible2Of(tableObject);
        if (!accessible2)
            return Fault("the table has no IAccessible2 through QueryService");
        long role = 0;
        if (FAILED(accessible2->role(&role)) || role != ROLE_SYSTEM_TABLE)
            Fault("IAccessible2 gives the table the role " + std::to_string(role));
        Identify(accessible2);
        ReaderTable2* table = nullptr;
        if (FAILED(accessible2->QueryInterface(kReaderIidTable2, (void**)&table)) || !table)
        {
            accessible2->Release();
            return Fault("the table is no IAccessibleTable2");
        }
        ReadTable(table, NameOf(tableObject));
        table->Release();
        accessible2->Release();
        ReadFocus(client);
    }

private:
    void Fault(const std::string& fault) { m_faults += "! " + fault + "\n"; }

    // Ids distinct among the objects read.
    void Identify(ReaderAccessible2* object)
    {
        long id = 0;
        // Ids must be below zero and new to this reading: -5 passes once, a second -5 names two
        // objects, and 7 is refused. A call that fails is reported with whatever the id then
        // holds, 0 if it was left alone.
        if (FAILED(object->get_uniqueID(&id)) || id >= 0)
            Fault("the unique id " + std::to_string(id) + " is not negative");
        else if (!m_ids.insert(id).second)
            Fault("the unique id " + std::to_string(id) + " names two objects");
    }

    void ReadTable(ReaderTable2* table, const std::wstring& name)
    {
        // The selected count starts at -1, so a call that leaves it untouched shows in the table
        // line, where the walk's text has 0.
        long rows = 0, columns = 0, selected = -1;
        table->get_nRows(&rows);
        table->get_nColumns(&columns);
        table->get_nSelectedCells(&selected);
        IUnknown** cells = nullptr;
        long listed = -1;
        // Nothing selected must be answered with success, a null array and a count of 0; any other
        // combination is a fault.
        if (FAILED(table->get_selectedCells(&cells, &listed)) || cells || listed != 0)
            Fault("the selected cells are " + std::to_string(listed));
        *m_text += TableLine(name, rows, columns, selected);
        for (long column = 0; column < columns; ++column)
        {
            BSTR text = nullptr;
            HRESULT result = table->get_columnDescription(column, &text);
            *m_text += "column " + std::to_string(column) + " " + Quoted(Taken(result, text)) + "\n";
        }
        // Each row's line is followed at once by its cells, the order in which the walk's text is
        // put together too.
        for (long row = 0; row < rows; ++row)
        {
            BSTR text = nullptr;
            HRESULT result = table->get_rowDescription(row, &text);
            *m_text += "row " + std::to_string(row) + " " + Quoted(Taken(result, text)) + "\n";
            for (long column = 0; column < columns; ++column)
                ReadCell(table, row, column);
        }
    }

    // Asks for the cell by position, then has the cell say where it is. The line carries the
    // cell's own answer, while faults name the position asked for: a cell fetched at 1,0 that
    // claims 0,1 is written as "cell 0,1" and differs from the walk.
    void ReadCell(ReaderTable2* table, long row, long column)
    {
        IUnknown* object = nullptr;
        if (FAILED(table->get_cellAt(row, column, &object)) || !object)
            return Fault("no cell at " + Place(row, column));
        ReaderTableCell* cell = nullptr;
        ReaderAccessible2* accessible2 = Accessible2Of(object);
        if (accessible2)
        {
            // The cells' ids go into the same set as the table's, so a cell that repeats the id of
            // the table or of an earlier cell is caught.
            Identify(accessible2);
            accessible2->Release();
        }
        else
            Fault("the cell at " + Place(row, column) + " has no IAccessible2");
        if (FAILED(object->QueryInterface(kReaderIidTableCell, (void**)&cell)) || !cell)
        {
            object->Release();
            return Fault("the cell at " + Place(row, column) + " is no IAccessibleTableCell");
        }
        // The starting values are wrong answers on purpose: an index never filled in prints as -1,
        // and an extent never filled in is 0 and fails the test for 1.
        long atRow = -1, atColumn = -1, rows = 0, columns = 0;
        cell->get_rowIndex(&atRow);
        cell->get_columnIndex(&atColumn);
        cell->get_rowExtent(&rows);
        cell->get_columnExtent(&columns);
        if (rows != 1 || columns != 1)
            Fault("the cell at " + Place(row, column) + " spans " + Place(rows, columns));
        std::wstring heading;
        IUnknown** headers = nullptr;
        long count = 0;
        if (SUCCEEDED(cell->get_columnHeaderCells(&headers, &count)) && headers)
        {
            for (long i = 0; i < count; ++i)
            {
                // Several headings are joined, "A" and "B" as "A; B". The walk's text gives a cell
                // a single heading, so an extra one shows as a difference.
                heading += (i ? L"; " : L"") + NameOf(headers[i]);
                headers[i]->Release();
            }
            // The array is the caller's to free with the COM task allocator, separately from the
            // references to its elements released in the loop.
            CoTaskMemFree(headers);
        }
        IUnknown* itsTable = nullptr;
        std::wstring tableName = SUCCEEDED(cell->get_table(&itsTable)) ? NameOf(itsTable) : L"";
        if (itsTable)
            itsTable->Release();
        *m_text += CellLine(atRow, atColumn, NameOf(object), heading, ParentName(object), tableName);
        cell->Release();
        object->Release();
    }

    // A call that fails gives an empty name, but one that succeeds with a null parent gives
    // NameOf's text for a missing interface, so the two can be told apart in the reading.
    std::wstring ParentName(IUnknown* object)
    {
        IAccessible* accessible = nullptr;
        if (FAILED(object->QueryInterface(IID_IAccessible, (void**)&accessible)))
            return L"";
        IDispatch* parent = nullptr;
        std::wstring name = SUCCEEDED(accessible->get_accParent(&parent)) ? NameOf(parent) : L"";
        if (parent)
            parent->Release();
        accessible->Release();
        return name;
    }

    // The focused cell, as a reader asks the client for it.
    void ReadFocus(IAccessible* client)
    {
        VARIANT focus;
        VariantInit(&focus);
        // Compared with S_OK, not tested with SUCCEEDED, since S_FALSE is a success code that
        // brings no focus. No focus, or a focus that is no table cell, simply adds no line.
        if (client->get_accFocus(&focus) != S_OK || focus.vt != VT_DISPATCH)
        {
            VariantClear(&focus);
            return;
        }
        ReaderTableCell* cell = nullptr;
        if (SUCCEEDED(focus.pdispVal->QueryInterface(kReaderIidTableCell, (void**)&cell)) && cell)
        {
            long row = -1, column = -1;
            cell->get_rowIndex(&row);
            cell->get_columnIndex(&column);
            *m_text += "focus " + Place(row, column) + "\n";
            cell->Release();
        }
        VariantClear(&focus);
    }

    std::string* m_text;
    std::string m_faults;
    std::set<long> m_ids;
};
}  // namespace

// Needs COM initialised on the calling thread. A result of 1 does not mean that a table was found:
// without one the text stays empty, just as TableTextOfWalk gives an empty text for a walk without
// a table.
int ReadTableThroughAccessible2(HWND window, std::string* text)
{
    text->clear();
    IAccessible* client = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, (DWORD)OBJID_CLIENT, IID_IAccessible, (void**)&client)) ||
        !client)
        return 0;
    TableReader reader(text);
    IAccessible* table = TableIn(client);
    if (table)
    {
        reader.Read(client, table);
        table->Release();
    }
    *text += reader.Faults();
    client->Release();
    return 1;
}

std::string TableTextOfWalk(const Walk& walk)
{
    const std::vector<WalkedObject>& objects = walk.objects;
    int table = -1;
    // Holds indexes into the flat list of objects, not copies, because a cell names its row by
    // such an index in `parent`.
    std::vector<int> rows;
    std::vector<std::wstring> headings;
    for (int i = 0; i < (int)objects.size(); ++i)
    {
        if (objects[i].role == ROLE_SYSTEM_TABLE && table < 0)
            table = i;
        else if (objects[i].role == ROLE_SYSTEM_ROW && objects[i].name != kHeaderRowName)
            rows.push_back(i);
        else if (objects[i].role == ROLE_SYSTEM_COLUMNHEADER)
            headings.push_back(objects[i].name);
    }
    if (table < 0)
        return "";
    std::string text;
    std::string focus;
    // The width is the first record's number of children; a table without records has only its
    // headings to count.
    long columns = rows.empty() ? (long)headings.size() : objects[rows[0]].childCount;
    text += TableLine(objects[table].name, (long)rows.size(), columns, 0);
    for (long column = 0; column < columns; ++column)
        text += "column " + std::to_string(column) + " " +
                Quoted(column < (long)headings.size() ? headings[column] : L"") + "\n";
    for (long row = 0; row < (long)rows.size(); ++row)
    {
        const WalkedObject& rowObject = objects[rows[row]];
        text += "row " + std::to_string(row) + " " + Quoted(rowObject.name) + "\n";
        long column = 0;
        // A cell's column is the number of this row's cells already met, so the walk must list
        // them from left to right: the third cell with this parent gets column 2.
        for (const WalkedObject& cell : objects)
        {
            if (cell.role != ROLE_SYSTEM_CELL || cell.parent != rows[row])
                continue;
            std::wstring heading = column < (long)headings.size() ? headings[column] : L"";
            text += CellLine(row, column, cell.name, heading, rowObject.name, objects[table].name);
            // Kept aside because the focus comes after all the cells in the live reading, and the
            // two texts are compared whole.
            if (cell.state & STATE_SYSTEM_FOCUSED)
                focus = "focus " + Place(row, column) + "\n";
            ++column;
        }
    }
    return text + focus;
}
