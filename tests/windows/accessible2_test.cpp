// IAccessible2 on the main window's accessible tree, in the program's own process: every object
// has it, the table is an IAccessibleTable2 that agrees with the MSAA tree, each record's cell an
// IAccessibleTableCell that knows its place, its heading and its table, and what the view does
// not have is refused or answered as none.
#include <set>
#include <vector>

#include "tests/support/accessible2.h"
#include "tests/windows/accessible_window_fixture.h"

namespace
{
// The size of the fixture's table. Valid indexes run from 0 to 2, so these values also serve as
// the first row and column outside it.
const long kRows = 3;
const long kColumns = 3;
// In column order: the test expects the same names from the column descriptions and from the
// heading cells.
const wchar_t* const kFields[kColumns] = {L"NOMBRE", L"PRECIO", L"GRUPO"};

// Returns a reference that the caller must release, or null when the object is null or refuses the
// interface. That lets a test assert that an interface is absent. Asking with IUnknown as the type
// works for any iid, since every COM interface begins with IUnknown's methods.
template <class Interface>
Interface* InterfaceOf(IUnknown* object, const GUID& iid)
{
    Interface* found = nullptr;
    if (!object || FAILED(object->QueryInterface(iid, (void**)&found)))
        return nullptr;
    return found;
}

// Copies the text and frees the BSTR, so each string may be passed here once. A null string reads
// as empty, and SysFreeString accepts null.
std::wstring Taken(BSTR text)
{
    std::wstring taken = text ? text : L"";
    SysFreeString(text);
    return taken;
}

// The table object, as the client's last child.
IAccessible* TableOf(IAccessible* client)
{
    // Child ids count from 1, so the number of children is also the id of the last one. The caller
    // owns the reference returned.
    LONG count = 0;
    client->get_accChildCount(&count);
    return ChildOf(client, count);
}

class Accessible2 : public AccessibleWindow
{
};

// Every object of the tree down to a cell, with what its IAccessible2 answers.
TEST_F(Accessible2, EveryObjectHasItWithItsRoleWindowPlaceAndId)
{
    IAccessible* client = Client();
    ASSERT_NE(nullptr, client);
    IAccessible* table = TableOf(client);
    ASSERT_NE(nullptr, table);
    // The table's child 1 is the header row and the records follow from child 2, so child 3 is the
    // second record.
    IAccessible* headings = ChildOf(table, 1);
    IAccessible* second = ChildOf(table, 3);
    ASSERT_TRUE(headings && second);
    IAccessible* heading = ChildOf(headings, 2);
    IAccessible* cell = ChildOf(second, 3);
    ASSERT_TRUE(heading && cell);
    struct Case
    {
        const char* what;
        IAccessible* object;
        long role;
        long index;
    };
    // The expected index counts from 0 while ChildOf counts from 1: the cell fetched as child 3
    // has index 2, and the table at index 4 is the client's fifth child. The client is the root of
    // this tree, so its case expects -1.
    const Case kCases[] = {
        {"client", client, ROLE_SYSTEM_CLIENT, -1},        {"table", table, ROLE_SYSTEM_TABLE, 4},
        {"header row", headings, ROLE_SYSTEM_ROW, 0},      {"second row", second, ROLE_SYSTEM_ROW, 2},
        {"heading", heading, ROLE_SYSTEM_COLUMNHEADER, 1}, {"cell", cell, ROLE_SYSTEM_CELL, 2},
    };
    // Collects the ids over all the cases; insert reports false when an id was already there.
    std::set<long> ids;
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.what);
        ReaderAccessible2* object = Accessible2Of(c.object);
        ASSERT_NE(nullptr, object);
        // Compared as raw pointers, so two separate objects for the same place would not pass.
        // Both calls add a reference, and each is released.
        ReaderAccessible2* asked = InterfaceOf<ReaderAccessible2>(c.object, kReaderIidAccessible2);
        EXPECT_EQ((void*)object, (void*)asked) << "QueryInterface and QueryService give one object";
        if (asked)
            asked->Release();
        long value = 0;
        EXPECT_EQ(S_OK, object->role(&value));
        EXPECT_EQ(c.role, value);
        HWND window = nullptr;
        EXPECT_EQ(S_OK, object->get_windowHandle(&window));
        EXPECT_EQ(g_mainWindow, window);
        // An object without an index answers S_FALSE, yet still writes -1 for the caller to read.
        EXPECT_EQ(c.index < 0 ? S_FALSE : S_OK, object->get_indexInParent(&value));
        EXPECT_EQ(c.index, value);
        long id = 0;
        EXPECT_EQ(S_OK, object->get_uniqueID(&id));
        // A negative id cannot be mistaken for a child's position, which counts from 1, so both
        // can travel in the same VT_I4 child argument.
        EXPECT_LT(id, 0);
        EXPECT_TRUE(ids.insert(id).second) << "the id " << id << " is another object's too";
        // The id names the object to the client, as a reader resolving an event asks.
        VARIANT child;
        child.vt = VT_I4;
        child.lVal = id;
        BSTR name = nullptr;
        EXPECT_EQ(S_OK, client->get_accName(child, &name));
        EXPECT_EQ(NameOf(c.object), Taken(name));
        // The locale holds three strings that belong to the caller; Taken frees each as it is
        // compared. Language alone is filled in.
        ReaderLocale locale = {};
        EXPECT_EQ(S_OK, object->get_locale(&locale));
        EXPECT_EQ(L"es", Taken(locale.language));
        EXPECT_EQ(L"", Taken(locale.country));
        EXPECT_EQ(L"", Taken(locale.variant));
        EXPECT_EQ(S_OK, object->get_states(&value));
        EXPECT_EQ(0, value);
        object->Release();
    }
    // A new object for the same place has the same id.
    IAccessible* again = ChildOf(second, 3);
    ReaderAccessible2* first = Accessible2Of(cell);
    ReaderAccessible2* other = Accessible2Of(again);
    // The two start out different, so calls that fail without writing anything cannot make the
    // comparison pass.
    long one = 0;
    long two = 1;
    first->get_uniqueID(&one);
    other->get_uniqueID(&two);
    EXPECT_EQ(one, two);
    other->Release();
    first->Release();
    again->Release();
    for (IAccessible* object : {cell, heading, second, headings, table, client})
        object->Release();
}

// Relations, group, extended roles and states, attributes: none; the window does not scroll.
TEST_F(Accessible2, AnswersNoneForWhatTheViewDoesNotHave)
{
    IAccessible* client = Client();
    ASSERT_NE(nullptr, client);
    ReaderAccessible2* object = Accessible2Of(client);
    ASSERT_NE(nullptr, object);
    // Starts at -1 so that the 0 expected below shows the call wrote its answer.
    long count = -1;
    EXPECT_EQ(S_OK, object->get_nRelations(&count));
    EXPECT_EQ(0, count);
    IUnknown* relation = nullptr;
    // With no relations even index 0 is out of range: asking for one is an invalid argument,
    // whereas asking for the list below is answered S_FALSE with a count of 0.
    EXPECT_EQ(E_INVALIDARG, object->get_relation(0, &relation));
    EXPECT_EQ(nullptr, relation);
    IUnknown* relations[2] = {};
    EXPECT_EQ(S_FALSE, object->get_relations(2, relations, &count));
    EXPECT_EQ(0, count);
    EXPECT_EQ(S_FALSE, object->scrollTo(0));
    EXPECT_EQ(S_FALSE, object->scrollToPoint(0, 10, 10));
    // All three start at -1, because S_FALSE alone would not show that the positions were set to
    // 0.
    long level = -1, similar = -1, position = -1;
    EXPECT_EQ(S_FALSE, object->get_groupPosition(&level, &similar, &position));
    EXPECT_TRUE(level == 0 && similar == 0 && position == 0);
    BSTR text = nullptr;
    EXPECT_EQ(S_FALSE, object->get_extendedRole(&text));
    EXPECT_EQ(nullptr, text);
    EXPECT_EQ(S_FALSE, object->get_localizedExtendedRole(&text));
    EXPECT_EQ(nullptr, text);
    EXPECT_EQ(S_OK, object->get_nExtendedStates(&count));
    EXPECT_EQ(0, count);
    // The callee would allocate this array, so it has to stay null when there are no states; the
    // test then has nothing to free.
    BSTR* states = nullptr;
    EXPECT_EQ(S_FALSE, object->get_extendedStates(4, &states, &count));
    EXPECT_EQ(nullptr, states);
    EXPECT_EQ(S_FALSE, object->get_localizedExtendedStates(4, &states, &count));
    EXPECT_EQ(S_FALSE, object->get_attributes(&text));
    EXPECT_EQ(nullptr, text);
    // The table's and the cell's interfaces are theirs alone.
    EXPECT_EQ(nullptr, InterfaceOf<IUnknown>(client, kReaderIidTable2));
    EXPECT_EQ(nullptr, InterfaceOf<IUnknown>(client, kReaderIidTableCell));
    IServiceProvider* services = InterfaceOf<IServiceProvider>(client, kReaderIidServiceProvider);
    ASSERT_NE(nullptr, services);
    IUnknown* unknown = nullptr;
    // The first argument names the service and the second the interface wanted from it. IUnknown
    // is asked for both times, so the refusal here and the success on the next line differ by the
    // service id alone.
    EXPECT_EQ(E_NOINTERFACE, services->QueryService(IID_IDispatch, IID_IUnknown, (void**)&unknown));
    EXPECT_EQ(S_OK, services->QueryService(kReaderIidAccessible2, IID_IUnknown, (void**)&unknown));
    if (unknown)
        unknown->Release();
    services->Release();
    object->Release();
    client->Release();
}

// Row for row and cell for cell, the table's IAccessibleTable2 is the MSAA tree; each cell
// knows its row, column, heading and table.
TEST_F(Accessible2, TableAndCellsAgreeWithTheTree)
{
    IAccessible* client = Client();
    ASSERT_NE(nullptr, client);
    IAccessible* tableObject = TableOf(client);
    ASSERT_NE(nullptr, tableObject);
    // The same object seen through its second interface. It holds its own reference, so table and
    // tableObject are released separately.
    ReaderTable2* table = InterfaceOf<ReaderTable2>(tableObject, kReaderIidTable2);
    ASSERT_NE(nullptr, table);
    long count = 0;
    EXPECT_EQ(S_OK, table->get_nRows(&count));
    EXPECT_EQ(kRows, count);
    EXPECT_EQ(S_OK, table->get_nColumns(&count));
    EXPECT_EQ(kColumns, count);
    for (long row = 0; row < kRows; ++row)
    {
        // Record rows count from 0 here, but the tree has the header row as child 1: row 0 is
        // child 2 and row 2 is child 4.
        IAccessible* rowObject = ChildOf(tableObject, 2 + row);
        ASSERT_NE(nullptr, rowObject);
        BSTR text = nullptr;
        EXPECT_EQ(S_OK, table->get_rowDescription(row, &text));
        // Both texts come from the program, so this checks that the two interfaces agree, not what
        // the row's name says.
        EXPECT_EQ(NameOf(rowObject), Taken(text));
        for (long column = 0; column < kColumns; ++column)
        {
            SCOPED_TRACE(testing::Message() << "row " << row << ", column " << column);
            EXPECT_EQ(S_OK, table->get_columnDescription(column, &text));
            EXPECT_EQ(kFields[column], Taken(text));
            IUnknown* cellObject = nullptr;
            ASSERT_EQ(S_OK, table->get_cellAt(row, column, &cellObject));
            // The left side asks the row for a child by id, counted from 1, and the right side
            // asks the cell object itself. Column 0 is therefore child 1.
            EXPECT_EQ(NameOf(rowObject, column + 1), NameOf(cellObject));
            ReaderTableCell* cell = InterfaceOf<ReaderTableCell>(cellObject, kReaderIidTableCell);
            ASSERT_NE(nullptr, cell);
            long value = -1;
            EXPECT_EQ(S_OK, cell->get_rowIndex(&value));
            EXPECT_EQ(row, value);
            EXPECT_EQ(S_OK, cell->get_columnIndex(&value));
            EXPECT_EQ(column, value);
            EXPECT_EQ(S_OK, cell->get_rowExtent(&value));
            EXPECT_EQ(1, value);
            EXPECT_EQ(S_OK, cell->get_columnExtent(&value));
            EXPECT_EQ(1, value);
            // The combined call must repeat what the single calls above gave. The outputs start at
            // values that no right answer has: -1 for the numbers and 1 for the selection.
            long r = -1, c = -1, rows = -1, columns = -1;
            boolean selected = 1;
            EXPECT_EQ(S_OK, cell->get_rowColumnExtents(&r, &c, &rows, &columns, &selected));
            EXPECT_TRUE(r == row && c == column && rows == 1 && columns == 1 && !selected);
            EXPECT_EQ(S_OK, cell->get_isSelected(&selected));
            EXPECT_FALSE(selected);
            IUnknown** headers = nullptr;
            // The callee allocates the array and adds a reference to each object in it. The caller
            // releases the objects first and then frees the array with CoTaskMemFree, as the lines
            // below do.
            ASSERT_EQ(S_OK, cell->get_columnHeaderCells(&headers, &count));
            ASSERT_EQ(1, count);
            EXPECT_EQ(kFields[column], NameOf(headers[0]));
            IAccessible* heading = InterfaceOf<IAccessible>(headers[0], IID_IAccessible);
            EXPECT_EQ(ROLE_SYSTEM_COLUMNHEADER, RoleOf(heading));
            heading->Release();
            headers[0]->Release();
            CoTaskMemFree(headers);
            // headers still holds the address just freed and count is still 1, so the null and the
            // 0 expected next show that the call cleared both. There is nothing to free after it.
            EXPECT_EQ(S_FALSE, cell->get_rowHeaderCells(&headers, &count));
            EXPECT_TRUE(headers == nullptr && count == 0);
            // Its table, and its parent the row, whose parent is the table.
            IUnknown* itsTable = nullptr;
            ASSERT_EQ(S_OK, cell->get_table(&itsTable));
            // A cell hands out its table as a plain IUnknown; this shows that the object really
            // answers as a table.
            ReaderTable2* asTable = InterfaceOf<ReaderTable2>(itsTable, kReaderIidTable2);
            ASSERT_NE(nullptr, asTable);
            EXPECT_EQ(NameOf(tableObject), NameOf(itsTable));
            asTable->Release();
            itsTable->Release();
            IAccessible* accessible = InterfaceOf<IAccessible>(cellObject, IID_IAccessible);
            IDispatch* parent = nullptr;
            ASSERT_EQ(S_OK, accessible->get_accParent(&parent));
            // Parents are compared by name and not by pointer, because asking again for the same
            // place may give a new object.
            EXPECT_EQ(NameOf(rowObject), NameOf(parent));
            IAccessible* parentObject = InterfaceOf<IAccessible>(parent, IID_IAccessible);
            IDispatch* grandparent = nullptr;
            ASSERT_EQ(S_OK, parentObject->get_accParent(&grandparent));
            // The grandparent is the table object, whose name is the table's own.
            EXPECT_EQ(L"tienda", NameOf(grandparent));
            grandparent->Release();
            parentObject->Release();
            parent->Release();
            accessible->Release();
            // cell and accessible are further references to the object behind cellObject, and each
            // has to be given back for the object to end.
            cell->Release();
            cellObject->Release();
        }
        rowObject->Release();
    }
    table->Release();
    tableObject->Release();
    client->Release();
}

// Outside the table, nothing; the selection is none and cannot be made; no caption or summary.
TEST_F(Accessible2, TableRefusesWhatItDoesNotHold)
{
    IAccessible* client = Client();
    ASSERT_NE(nullptr, client);
    IAccessible* tableObject = TableOf(client);
    ReaderTable2* table = InterfaceOf<ReaderTable2>(tableObject, kReaderIidTable2);
    ASSERT_NE(nullptr, table);
    // One step outside on each side: before the first row and column, after the last row, after
    // the last column, and after both. With three of each, {3, 0} is the first row that does not
    // exist.
    const long kOutside[][2] = {{-1, 0}, {0, -1}, {kRows, 0}, {0, kColumns}, {kRows, kColumns}};
    // Each entry is an array of two, which decays to a pointer to its row and column.
    for (const long* at : kOutside)
    {
        IUnknown* cell = nullptr;
        EXPECT_EQ(E_INVALIDARG, table->get_cellAt(at[0], at[1], &cell)) << at[0] << ", " << at[1];
        // A refused call must also leave the out pointer null, since a caller may release whatever
        // it finds there.
        EXPECT_EQ(nullptr, cell);
    }
    BSTR text = nullptr;
    EXPECT_EQ(E_INVALIDARG, table->get_columnDescription(kColumns, &text));
    EXPECT_EQ(E_INVALIDARG, table->get_rowDescription(-1, &text));
    EXPECT_EQ(E_INVALIDARG, table->get_rowDescription(kRows, &text));
    long count = -1;
    EXPECT_EQ(S_OK, table->get_nSelectedCells(&count));
    EXPECT_EQ(0, count);
    EXPECT_EQ(S_OK, table->get_nSelectedColumns(&count));
    EXPECT_EQ(0, count);
    EXPECT_EQ(S_OK, table->get_nSelectedRows(&count));
    EXPECT_EQ(0, count);
    IUnknown** cells = nullptr;
    EXPECT_EQ(S_FALSE, table->get_selectedCells(&cells, &count));
    EXPECT_TRUE(cells == nullptr && count == 0);
    long* lines = nullptr;
    EXPECT_EQ(S_FALSE, table->get_selectedRows(&lines, &count));
    EXPECT_EQ(S_FALSE, table->get_selectedColumns(&lines, &count));
    EXPECT_TRUE(lines == nullptr && count == 0);
    // Starts as selected, so the false expected below has to come from the call.
    boolean selected = 1;
    EXPECT_EQ(S_OK, table->get_isRowSelected(0, &selected));
    EXPECT_FALSE(selected);
    EXPECT_EQ(S_OK, table->get_isColumnSelected(0, &selected));
    EXPECT_FALSE(selected);
    // Selecting is answered as not implemented, unlike the queries above, which succeed and report
    // that nothing is selected.
    EXPECT_EQ(E_NOTIMPL, table->selectRow(0));
    EXPECT_EQ(E_NOTIMPL, table->selectColumn(0));
    EXPECT_EQ(E_NOTIMPL, table->unselectRow(0));
    EXPECT_EQ(E_NOTIMPL, table->unselectColumn(0));
    IUnknown* object = nullptr;
    EXPECT_EQ(S_FALSE, table->get_caption(&object));
    EXPECT_EQ(S_FALSE, table->get_summary(&object));
    EXPECT_EQ(nullptr, object);
    // Filled with ones so that the type read as 0 below shows the call reset it, although it
    // returns S_FALSE.
    ReaderModelChange change = {1, 1, 1, 1, 1};
    EXPECT_EQ(S_FALSE, table->get_modelChange(&change));
    EXPECT_EQ(0, change.type);
    // A row and a heading are neither tables nor cells.
    IAccessible* headings = ChildOf(tableObject, 1);
    IAccessible* heading = ChildOf(headings, 1);
    // IUnknown serves as the type because the answer expected is null; no method of the interface
    // is called.
    EXPECT_EQ(nullptr, InterfaceOf<IUnknown>(headings, kReaderIidTable2));
    EXPECT_EQ(nullptr, InterfaceOf<IUnknown>(heading, kReaderIidTableCell));
    heading->Release();
    headings->Release();
    table->Release();
    tableObject->Release();
    client->Release();
}

// The keyboard's current cell as a reader finds it: the focus, an event's child id and a hit
// test give the cell's own object, with its place in the table.
TEST_F(Accessible2, FocusEventAndHitTestGiveTheCellsObject)
{
    IAccessible* client = Client();
    ASSERT_NE(nullptr, client);
    // The keys go to the window with the focus, so it is set first. One step down and one to the
    // right make row 1, column 1 the current cell, counted from 0.
    SetFocus(g_mainWindow);
    Press(VK_DOWN);
    Press(VK_RIGHT);
    ASSERT_EQ(g_mainWindow, GetFocus());
    AccessibleAddress current = AccessibleCurrent();
    // Holds one reference for each way of finding the cell; the loop at the end releases them.
    std::vector<IUnknown*> found;
    VARIANT focus;
    VariantInit(&focus);
    ASSERT_EQ(S_OK, client->get_accFocus(&focus));
    // An object and not a bare child id is required here, because the test goes on to ask it for
    // its cell interface. The reference inside the VARIANT passes to the test.
    ASSERT_EQ(VT_DISPATCH, focus.vt);
    found.push_back(focus.pdispVal);
    VARIANT id;
    id.vt = VT_I4;
    // The same id that an event for the current cell would carry; it is used to fetch the object
    // and then its place on the screen.
    id.lVal = ChildIdOf(current);
    IDispatch* fromEvent = nullptr;
    ASSERT_EQ(S_OK, client->get_accChild(id, &fromEvent));
    found.push_back(fromEvent);
    LONG x = 0, y = 0, width = 0, height = 0;
    ASSERT_EQ(S_OK, client->accLocation(&x, &y, &width, &height, id));
    VARIANT hit;
    VariantInit(&hit);
    // Aims at the middle of the cell, away from borders shared with its neighbours: a cell at x
    // 100 that is 40 wide is hit at 120. accLocation gives screen coordinates and accHitTest takes
    // them, so nothing is converted.
    ASSERT_EQ(S_OK, client->accHitTest(x + width / 2, y + height / 2, &hit));
    ASSERT_EQ(VT_DISPATCH, hit.vt);
    found.push_back(hit.pdispVal);
    const char* const kWays[] = {"the focus", "the event's child id", "the hit test"};
    for (size_t i = 0; i < found.size(); ++i)
    {
        SCOPED_TRACE(kWays[i]);
        IUnknown* object = found[i];
        ReaderTableCell* cell = InterfaceOf<ReaderTableCell>(object, kReaderIidTableCell);
        // A failure prints the name of what was found and the kind of the current address, which
        // tells a wrong object from a missing interface.
        ASSERT_NE(nullptr, cell) << "\"" << testing::PrintToString(NameOf(object)) << "\" kind "
                                 << current.kind;
        long row = -1, column = -1;
        cell->get_rowIndex(&row);
        cell->get_columnIndex(&column);
        EXPECT_TRUE(row == 1 && column == 1) << row << ", " << column;
        // The PRECIO of the second record, which ties the indexes to the cell's content.
        EXPECT_EQ(L"0.95", NameOf(object));
        cell->Release();
        object->Release();
    }
    client->Release();
}

// Each interface's calls with a null out pointer: E_POINTER, nothing written.
TEST_F(Accessible2, NullOutPointersAreRefused)
{
    IAccessible* client = Client();
    ASSERT_NE(nullptr, client);
    IAccessible* tableObject = TableOf(client);
    // Child 2 of the table is the first record, as child 1 is the header row.
    IAccessible* row = ChildOf(tableObject, 2);
    IAccessible* cellObject = ChildOf(row, 1);
    ReaderAccessible2* object = Accessible2Of(cellObject);
    ReaderTable2* table = InterfaceOf<ReaderTable2>(tableObject, kReaderIidTable2);
    ReaderTableCell* cell = InterfaceOf<ReaderTableCell>(cellObject, kReaderIidTableCell);
    IEnumVARIANT* children = InterfaceOf<IEnumVARIANT>(row, IID_IEnumVARIANT);
    ASSERT_TRUE(object && table && cell && children);
    // Makes each call that takes a child ask about the client itself, so that the child argument
    // is valid and the null pointer is the one thing to refuse.
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    long value = 0;
    VARIANT got[2];
    ULONG fetched = 0;
    // The calls run in the order written, and a failure names its call by position from 0: call 1
    // is get_accParent. Where a call has several out pointers, one null among them is enough for
    // E_POINTER. Next may omit the fetched count when one element is asked for, but not when two
    // are, as in the call with got.
    const HRESULT kAnswers[] = {
        client->QueryInterface(IID_IAccessible, nullptr),
        client->get_accParent(nullptr),
        client->get_accChildCount(nullptr),
        client->get_accChild(self, nullptr),
        client->get_accName(self, nullptr),
        client->get_accValue(self, nullptr),
        client->get_accDescription(self, nullptr),
        client->get_accRole(self, nullptr),
        client->get_accState(self, nullptr),
        client->get_accHelp(self, nullptr),
        client->get_accHelpTopic(nullptr, self, &value),
        client->get_accKeyboardShortcut(self, nullptr),
        client->get_accFocus(nullptr),
        client->get_accSelection(nullptr),
        client->get_accDefaultAction(self, nullptr),
        client->accLocation(nullptr, &value, &value, &value, self),
        client->accNavigate(NAVDIR_FIRSTCHILD, self, nullptr),
        client->accHitTest(0, 0, nullptr),
        client->GetTypeInfoCount(nullptr),
        client->GetTypeInfo(0, 0, nullptr),
        children->Next(1, nullptr, &fetched),
        children->Next(2, got, nullptr),
        children->Clone(nullptr),
        object->role(nullptr),
        object->get_uniqueID(nullptr),
        object->get_windowHandle(nullptr),
        object->get_indexInParent(nullptr),
        object->get_locale(nullptr),
        object->get_states(nullptr),
        object->get_nRelations(nullptr),
        table->get_cellAt(0, 0, nullptr),
        table->get_nRows(nullptr),
        table->get_nColumns(nullptr),
        table->get_columnDescription(0, nullptr),
        table->get_rowDescription(0, nullptr),
        table->get_selectedCells(nullptr, &value),
        cell->get_rowIndex(nullptr),
        cell->get_columnIndex(nullptr),
        cell->get_columnHeaderCells(nullptr, &value),
        cell->get_table(nullptr),
        cell->get_rowColumnExtents(&value, &value, &value, &value, nullptr),
    };
    for (size_t i = 0; i < sizeof kAnswers / sizeof kAnswers[0]; ++i)
        EXPECT_EQ(E_POINTER, kAnswers[i]) << "call " << i << " answers 0x" << std::hex << kAnswers[i];
    children->Release();
    cell->Release();
    table->Release();
    object->Release();
    cellObject->Release();
    row->Release();
    tableObject->Release();
    client->Release();
}

// A paint that shows another table leaves the table and cell objects of the one before gone,
// as every object of it; the table asked again is the new one.
TEST_F(Accessible2, TableAndCellsOfAnEarlierReadingAreGone)
{
    IAccessible* client = Client();
    ASSERT_NE(nullptr, client);
    IAccessible* tableObject = TableOf(client);
    ReaderTable2* table = InterfaceOf<ReaderTable2>(tableObject, kReaderIidTable2);
    ASSERT_NE(nullptr, table);
    IUnknown* cellObject = nullptr;
    ASSERT_EQ(S_OK, table->get_cellAt(0, 0, &cellObject));
    ReaderTableCell* cell = InterfaceOf<ReaderTableCell>(cellObject, kReaderIidTableCell);
    ReaderAccessible2* accessible2 = Accessible2Of(cellObject);
    ASSERT_TRUE(cell && accessible2);
    // The references taken above are kept across this change on purpose: the old objects stay
    // alive and can be called, but must answer that their table is gone and not read from the new
    // one.
    OwnerCounts(2);
    long value = 0;
    EXPECT_EQ(CO_E_OBJNOTCONNECTED, table->get_nRows(&value));
    EXPECT_EQ(CO_E_OBJNOTCONNECTED, cell->get_rowIndex(&value));
    EXPECT_EQ(CO_E_OBJNOTCONNECTED, accessible2->get_uniqueID(&value));
    IUnknown* headers = nullptr;
    EXPECT_EQ(CO_E_OBJNOTCONNECTED, table->get_cellAt(0, 0, &headers));
    // A failed call has to leave null here as well, and so there is nothing to release.
    EXPECT_EQ(nullptr, headers);
    // The client is asked for again and its tree walked anew; the table found now has the two rows
    // that the change above gave it.
    IAccessible* fresh = Client();
    ASSERT_NE(nullptr, fresh);
    IAccessible* again = TableOf(fresh);
    ReaderTable2* now = InterfaceOf<ReaderTable2>(again, kReaderIidTable2);
    ASSERT_NE(nullptr, now);
    EXPECT_EQ(S_OK, now->get_nRows(&value));
    EXPECT_EQ(2, value);
    now->Release();
    again->Release();
    fresh->Release();
    accessible2->Release();
    cell->Release();
    cellObject->Release();
    table->Release();
    tableObject->Release();
    client->Release();
}

// Once the window has ended, IAccessible2 answers as IAccessible does: disconnected.
TEST_F(Accessible2, EndsWithTheWindow)
{
    IAccessible* client = Client();
    ASSERT_NE(nullptr, client);
    IAccessible* tableObject = TableOf(client);
    ReaderAccessible2* object = Accessible2Of(tableObject);
    ReaderTable2* table = InterfaceOf<ReaderTable2>(tableObject, kReaderIidTable2);
    ASSERT_TRUE(object && table);
    // The window ends while the test still holds references, as a reader in the middle of a call
    // might. Clearing g_mainWindow keeps later code from using the destroyed handle.
    DestroyWindow(g_mainWindow);
    g_mainWindow = nullptr;
    long value = 0;
    // A different code from the one for a replaced table: CO_E_OBJNOTCONNECTED means asking the
    // client again can help, while RPC_E_DISCONNECTED means the window itself has ended.
    EXPECT_EQ(RPC_E_DISCONNECTED, object->get_uniqueID(&value));
    EXPECT_EQ(RPC_E_DISCONNECTED, table->get_nRows(&value));
    // The objects outlive their window, so their references are still released as usual.
    table->Release();
    object->Release();
    tableObject->Release();
    client->Release();
}
}  // namespace
