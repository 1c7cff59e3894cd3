// COM in its C form, so that the objects stay plain structs: the interfaces' C declarations.
#define CINTERFACE
#include "app/accessible_object.h"

#include <string.h>

#include <new>

#include "app/accessible2_object.h"
#include "app/accessible2_table.h"
#include "app/accessible_com.h"
#include "app/accessible_system.h"
#include "app/accessible_window.h"

namespace
{
// Defined here rather than taken from libuuid, which the program does not link.
const GUID kIidUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// IAccessible extends IDispatch, so this identifier leads to the same pointer as IAccessible's
// own.
const GUID kIidDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const GUID kIidAccessible = {0x618736E0, 0x3C3D, 0x11CF, {0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
const GUID kIidEnumVariant = {0x00020404, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// Every node alive and connected, so that the window's end reaches them all.
AccessibleNode* g_connected = nullptr;
// Nodes not yet deleted, including the disconnected ones that have left the list. This count, the
// list and the nodes' references change by plain arithmetic without locks, so the objects have to
// be used from one thread.
int g_live = 0;

// Declared ahead because NewNode needs their addresses, while the tables can be filled only after
// the functions they name. A const without extern would need its value here.
extern const IAccessible2Vtbl kNodeFunctions;
extern const IEnumVARIANTVtbl kChildrenFunctions;

// Compares the 16 bytes, since the caller's identifier is a different copy from ours.
int SameGuid(REFIID a, const GUID& b)
{
    return memcmp(&a, &b, sizeof(GUID)) == 0;
}

// The node must be in the list. One that has left it has no previous, so it would pass for the
// head and set g_connected to null, losing the rest; callers go by `connected`.
void Unlink(AccessibleNode* node)
{
    if (node->previous)
        node->previous->next = node->next;
    else
        g_connected = node->next;
    if (node->next)
        node->next->previous = node->previous;
    node->previous = node->next = nullptr;
}

// A new object with one reference, the caller's; null when memory ran out.
AccessibleNode* NewNode(AccessibleAddress address)
{
    // Without nothrow, running out of memory would throw through a COM call, which must report by
    // result code; null becomes E_OUTOFMEMORY in the callers.
    AccessibleNode* node = new (std::nothrow) AccessibleNode;
    if (!node)
        return nullptr;
    // One table serves IAccessible and IAccessible2, the former's functions being its first slots.
    // The cast also drops const, which the system's C declarations do not have on lpVtbl.
    node->accessible.lpVtbl = (IAccessibleVtbl*)&kNodeFunctions;
    node->children.lpVtbl = (IEnumVARIANTVtbl*)&kChildrenFunctions;
    node->services.lpVtbl = (IServiceProviderVtbl*)&kServiceFunctions;
    // Set in nodes of whatever kind; QueryNode decides by kind who may get this interface and the
    // cell's.
    node->table.lpVtbl = &kTableFunctions;
    node->cell.lpVtbl = &kCellFunctions;
    node->position = 0;
    node->references = 1;
    node->address = address;
    // The stamp that ties the node to what the window shows now. AddressOfNode compares it later,
    // so that an old address is never read against new contents.
    node->reading = AccessibleReading();
    node->connected = true;
    node->previous = nullptr;
    node->next = g_connected;
    if (g_connected)
        g_connected->previous = node;
    g_connected = node;
    ++g_live;
    return node;
}

// The object at `address` given to a reader as a dispatch interface in `*result`.
HRESULT GiveNode(AccessibleAddress address, IDispatch** result)
{
    // An IAccessible pointer is a valid IDispatch one, its table beginning with IDispatch's
    // functions. The reference made by NewNode passes to the reader.
    AccessibleNode* node = NewNode(address);
    *result = node ? (IDispatch*)&node->accessible : nullptr;
    return node ? S_OK : E_OUTOFMEMORY;
}

HRESULT GiveNodeIn(AccessibleAddress address, VARIANT* result)
{
    IDispatch* dispatch = nullptr;
    // On failure `result` is left as it was, so a caller that emptied it beforehand still has it
    // empty.
    HRESULT given = GiveNode(address, &dispatch);
    if (SUCCEEDED(given))
    {
        V_VT(result) = VT_DISPATCH;
        V_DISPATCH(result) = dispatch;
    }
    return given;
}

// The object at `target` as an answer of the object at `self`: itself, a simple element inside
// it by its child id (its position for a child, its id from ChildIdOf deeper down), or any other
// object as one of its own.
HRESULT GiveAddressIn(AccessibleAddress self, AccessibleAddress target, VARIANT* result)
{
    if (SameAddress(self, target))
    {
        V_VT(result) = VT_I4;
        V_I4(result) = CHILDID_SELF;
        return S_OK;
    }
    // A simple element outside this object cannot be named by a number of this object's, so it is
    // given as an object as well.
    if (!IsSimpleElement(target) || !IsInside(target, self))
        return GiveNodeIn(target, result);
    V_VT(result) = VT_I4;
    // Positions are counted from 1 because 0 is CHILDID_SELF: the child at index 2 is given as 3.
    // Resolve does the reverse.
    V_I4(result) = SameAddress(ParentOf(target), self) ? IndexInParent(AccessibleViewNow(), target) + 1
                                                       : ChildIdOf(target);
    return S_OK;
}

// S_FALSE with an empty variant says that the question was valid and has no object for an answer.
HRESULT GiveNothingIn(VARIANT* result)
{
    V_VT(result) = VT_EMPTY;
    return S_FALSE;
}

// The object a request names: the node itself (CHILDID_SELF), one of its children by position
// (1 to its child count), or an object inside it by the child id of ChildIdOf or its unique id.
HRESULT Resolve(IAccessible* self, VARIANT child, AccessibleAddress* target)
{
    AccessibleNode* node = NodeOf(self);
    // Fills `target` with the node's own address, so the CHILDID_SELF case below has nothing left
    // to do.
    HRESULT answers = AddressOfNode(node, target);
    if (FAILED(answers))
        return answers;
    if (V_VT(&child) != VT_I4)
        return E_INVALIDARG;
    const AccessibleView& view = AccessibleViewNow();
    LONG id = V_I4(&child);
    if (id == CHILDID_SELF)
        return S_OK;
    // Positions are tried before ids: with 5 children, 1 to 5 mean indexes 0 to 4, and 6 or a
    // negative number is decoded as an id. Decoding does not consult the view, so a decoded
    // address must also exist and lie inside this node; otherwise a reader could reach an object
    // elsewhere in the tree through this one.
    if (id > 0 && id <= ChildCount(view, node->address))
        *target = ChildAt(view, node->address, id - 1);
    else if (!(AddressOfChildId(id, target) || AddressOfUniqueId(id, target)) || !NodeExists(view, *target) ||
             !IsInside(*target, node->address))
        return E_INVALIDARG;
    return S_OK;
}

// For the functions without a child argument, which speak of the node alone.
HRESULT Self(IAccessible* self, AccessibleAddress* target)
{
    return AddressOfNode(NodeOf(self), target);
}

// The window's origin on the screen, to place the objects' client-area boxes.
HRESULT ClientOrigin(POINT* origin)
{
    // ClientToScreen converts the point in place, so starting from (0, 0) yields the screen
    // position of the client area's corner.
    origin->x = origin->y = 0;
    return ClientToScreen(AccessibleWindow(), origin) ? S_OK : E_FAIL;
}

HRESULT STDMETHODCALLTYPE QueryInterfaceOfNode(IAccessible* self, REFIID iid, void** result)
{
    return QueryNode(NodeOf(self), iid, result);
}

ULONG STDMETHODCALLTYPE AddRefToAccessible(IAccessible* self)
{
    return AddRefToNode(NodeOf(self));
}

ULONG STDMETHODCALLTYPE ReleaseAccessible(IAccessible* self)
{
    return ReleaseNode(NodeOf(self));
}

// No type information: readers call the IAccessible functions directly.
HRESULT STDMETHODCALLTYPE GetTypeInfoCountOfNode(IAccessible*, UINT* count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    // A count of 0 is how IDispatch says that it has no type information, so this is a success.
    // The node is not checked, as the answer is the same for a dead one.
    return S_OK;
}

HRESULT STDMETHODCALLTYPE GetTypeInfoOfNode(IAccessible*, UINT, LCID, ITypeInfo** info)
{
    if (!info)
        return E_POINTER;
    *info = nullptr;
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE GetIdsOfNamesOfNode(IAccessible*, REFIID, LPOLESTR*, UINT, LCID, DISPID*)
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE InvokeOnNode(IAccessible*, DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*,
                                       EXCEPINFO*, UINT*)
{
    return E_NOTIMPL;
}

// The client's parent is the window's standard object, which the system makes.
HRESULT STDMETHODCALLTYPE GetParentOfNode(IAccessible* self, IDispatch** parent)
{
    if (!parent)
        return E_POINTER;
    *parent = nullptr;
    AccessibleAddress address;
    HRESULT resolved = Self(self, &address);
    if (FAILED(resolved))
        return resolved;
    // The parent is worked out from the address and given as a new object; nodes keep no pointers
    // to their parents, so none has to stay alive for its children.
    if (address.kind != kNodeClient)
        return GiveNode(ParentOf(address), parent);
    return g_accessibleSystem.createStandardObject(AccessibleWindow(), OBJID_WINDOW, kIidDispatch,
                                                   (void**)parent);
}

HRESULT STDMETHODCALLTYPE GetChildCountOfNode(IAccessible* self, LONG* count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    AccessibleAddress address;
    HRESULT resolved = Self(self, &address);
    // Counts lines and objects alike: it is the same count that bounds the positions in Resolve
    // and the enumeration in NextChildren.
    if (SUCCEEDED(resolved))
        *count = ChildCount(AccessibleViewNow(), address);
    return resolved;
}

// A child that is an object of its own, by its position or its id: the lines are not.
HRESULT STDMETHODCALLTYPE GetChildOfNode(IAccessible* self, VARIANT child, IDispatch** result)
{
    if (!result)
        return E_POINTER;
    *result = nullptr;
    AccessibleAddress address;
    HRESULT resolved = Resolve(self, child, &address);
    if (FAILED(resolved))
        return resolved;
    // Resolve accepts CHILDID_SELF, but an object is not its own child. V_I4 can be read here
    // because Resolve has refused variants of another type.
    if (V_I4(&child) == CHILDID_SELF)
        return E_INVALIDARG;
    // In MSAA, S_FALSE and null tell the reader to go on using this object together with the child
    // id.
    if (IsSimpleElement(address))
        return S_FALSE;
    return GiveNode(address, result);
}

HRESULT STDMETHODCALLTYPE GetNameOfNode(IAccessible* self, VARIANT child, BSTR* name)
{
    if (!name)
        return E_POINTER;
    *name = nullptr;
    AccessibleAddress address;
    HRESULT resolved = Resolve(self, child, &address);
    if (FAILED(resolved))
        return resolved;
    // The name is built in this buffer and GiveText copies it, so an empty name becomes S_FALSE
    // with null.
    WCHAR text[kAccessibleTextSize];
    NameOf(AccessibleViewNow(), address, AccessibleTitle(), text, kAccessibleTextSize);
    return GiveText(text, name);
}

HRESULT STDMETHODCALLTYPE GetDescriptionOfNode(IAccessible* self, VARIANT child, BSTR* description)
{
    if (!description)
        return E_POINTER;
    *description = nullptr;
    AccessibleAddress address;
    HRESULT resolved = Resolve(self, child, &address);
    if (FAILED(resolved))
        return resolved;
    WCHAR text[kAccessibleTextSize];
    DescriptionOf(AccessibleViewNow(), address, text, kAccessibleTextSize);
    return GiveText(text, description);
}

// The texts the objects do not have: value, help, shortcut, default action.
HRESULT STDMETHODCALLTYPE GetNoTextOfNode(IAccessible* self, VARIANT child, BSTR* text)
{
    if (!text)
        return E_POINTER;
    *text = nullptr;
    AccessibleAddress address;
    HRESULT resolved = Resolve(self, child, &address);
    // The child is resolved although there is nothing to give, so that a wrong id is an error and
    // not merely a missing text.
    return FAILED(resolved) ? resolved : S_FALSE;
}

HRESULT STDMETHODCALLTYPE GetHelpTopicOfNode(IAccessible* self, BSTR* file, VARIANT child, LONG* topic)
{
    if (!file || !topic)
        return E_POINTER;
    *file = nullptr;
    *topic = 0;
    AccessibleAddress address;
    HRESULT resolved = Resolve(self, child, &address);
    return FAILED(resolved) ? resolved : S_FALSE;
}

HRESULT STDMETHODCALLTYPE GetRoleOfNode(IAccessible* self, VARIANT child, VARIANT* role)
{
    if (!role)
        return E_POINTER;
    // Emptied before anything can fail: the caller's variant may hold garbage, and clearing that
    // afterwards could release a pointer that never existed.
    V_VT(role) = VT_EMPTY;
    AccessibleAddress address;
    HRESULT resolved = Resolve(self, child, &address);
    if (FAILED(resolved))
        return resolved;
    V_VT(role) = VT_I4;
    V_I4(role) = MsaaRoleOf(address);
    return S_OK;
}

// Read-only everywhere; the current cell focusable and, while the window has the keyboard,
// focused.
HRESULT STDMETHODCALLTYPE GetStateOfNode(IAccessible* self, VARIANT child, VARIANT* state)
{
    if (!state)
        return E_POINTER;
    V_VT(state) = VT_EMPTY;
    AccessibleAddress address;
    HRESULT resolved = Resolve(self, child, &address);
    if (FAILED(resolved))
        return resolved;
    // The flags add up: the current cell of a window with the keyboard gives 0x40 (read-only),
    // 0x100000 (focusable) and 0x4 (focused), 0x100044 together.
    LONG flags = STATE_SYSTEM_READONLY;
    if (IsFocusable(AccessibleViewNow(), address))
        flags |= STATE_SYSTEM_FOCUSABLE;
    // The current cell stays current while another window has the keyboard; it is then focusable
    // but not reported as focused.
    if (AccessibleWindowHasFocus() && SameAddress(address, AccessibleCurrent()))
        flags |= STATE_SYSTEM_FOCUSED;
    V_VT(state) = VT_I4;
    V_I4(state) = flags;
    return S_OK;
}

// The focused object when it is this one or inside it.
HRESULT STDMETHODCALLTYPE GetFocusOfNode(IAccessible* self, VARIANT* focus)
{
    if (!focus)
        return E_POINTER;
    V_VT(focus) = VT_EMPTY;
    AccessibleAddress address;
    HRESULT resolved = Self(self, &address);
    if (FAILED(resolved))
        return resolved;
    AccessibleAddress current = AccessibleCurrent();
    if (!AccessibleWindowHasFocus() || !IsInside(current, address))
        return GiveNothingIn(focus);
    // The answer depends on who is asked: the focused cell itself answers CHILDID_SELF, an object
    // above it gives the cell as one of its own or by a child id.
    return GiveAddressIn(address, current, focus);
}

// The view has no selection.
HRESULT STDMETHODCALLTYPE GetSelectionOfNode(IAccessible* self, VARIANT* selection)
{
    if (!selection)
        return E_POINTER;
    V_VT(selection) = VT_EMPTY;
    AccessibleAddress address;
    HRESULT resolved = Self(self, &address);
    return FAILED(resolved) ? resolved : S_FALSE;
}

// Taking the focus makes a cell the current one, as the arrow keys would.
HRESULT STDMETHODCALLTYPE SelectNode(IAccessible* self, LONG flags, VARIANT child)
{
    AccessibleAddress address;
    HRESULT resolved = Resolve(self, child, &address);
    if (FAILED(resolved))
        return resolved;
    // An exact comparison: taking the focus combined with a selection flag is refused too, as half
    // of the request could not be done.
    if (flags != SELFLAG_TAKEFOCUS)
        return DISP_E_MEMBERNOTFOUND;
    return MakeAccessibleCurrent(address) ? S_OK : E_INVALIDARG;
}

// In screen coordinates, from the client area's box of the object.
HRESULT STDMETHODCALLTYPE LocateNode(IAccessible* self, LONG* left, LONG* top, LONG* width, LONG* height,
                                     VARIANT child)
{
    if (!left || !top || !width || !height)
        return E_POINTER;
    *left = *top = *width = *height = 0;
    AccessibleAddress address;
    HRESULT resolved = Resolve(self, child, &address);
    if (FAILED(resolved))
        return resolved;
    POINT origin;
    if (FAILED(ClientOrigin(&origin)))
        return E_FAIL;
    // The origin is added to the corner only; the size needs no conversion. With the origin at x
    // 200, a box from 10 to 110 gives left 210 and width 100.
    RECT box = BoxOf(AccessibleViewNow(), address);
    *left = box.left + origin.x;
    *top = box.top + origin.y;
    *width = box.right - box.left;
    *height = box.bottom - box.top;
    return S_OK;
}

// The tree's direction for MSAA's: 1 and `*direction`, 0 for a direction it does not know.
int DirectionOf(LONG navigation, AccessibleDirection* direction)
{
    struct Pair
    {
        LONG navigation;
        AccessibleDirection direction;
    };
    static const Pair kPairs[] = {
        {NAVDIR_NEXT, kGoNext},
        {NAVDIR_PREVIOUS, kGoPrevious},
        {NAVDIR_FIRSTCHILD, kGoFirstChild},
        {NAVDIR_LASTCHILD, kGoLastChild},
        {NAVDIR_LEFT, kGoLeft},
        {NAVDIR_RIGHT, kGoRight},
        {NAVDIR_UP, kGoUp},
        {NAVDIR_DOWN, kGoDown},
    };
    for (const Pair& pair : kPairs)
        if (pair.navigation == navigation)
        {
            *direction = pair.direction;
            // Only a match writes `*direction`; after a 0 it is still unset and must not be used.
            return 1;
        }
    return 0;
}

HRESULT STDMETHODCALLTYPE NavigateFromNode(IAccessible* self, LONG navigation, VARIANT start, VARIANT* end)
{
    if (!end)
        return E_POINTER;
    V_VT(end) = VT_EMPTY;
    AccessibleAddress from;
    HRESULT resolved = Resolve(self, start, &from);
    if (FAILED(resolved))
        return resolved;
    AccessibleDirection direction;
    if (!DirectionOf(navigation, &direction))
        return E_INVALIDARG;
    AccessibleAddress to;
    // A move with nowhere to go, such as past the last sibling, is an empty answer and not an
    // error.
    if (!NavigateFrom(AccessibleViewNow(), from, direction, &to))
        return GiveNothingIn(end);
    // The result is given relative to the node asked, not to `from`, which may be one of its
    // children: a reader will use a child id with this node. Its address can be read directly,
    // Resolve having checked the node.
    return GiveAddressIn(NodeOf(self)->address, to, end);
}

// The innermost object under the point, when it is this one or inside it.
HRESULT STDMETHODCALLTYPE HitTestNode(IAccessible* self, LONG x, LONG y, VARIANT* found)
{
    if (!found)
        return E_POINTER;
    V_VT(found) = VT_EMPTY;
    AccessibleAddress address;
    HRESULT resolved = Self(self, &address);
    if (FAILED(resolved))
        return resolved;
    POINT origin;
    if (FAILED(ClientOrigin(&origin)))
        return E_FAIL;
    // The opposite of LocateNode's sum: with the origin at x 200, the screen's x 250 is 50 in the
    // client area, where the view keeps its boxes.
    POINT point = {x - origin.x, y - origin.y};
    AccessibleAddress at;
    if (!ObjectAt(AccessibleViewNow(), point, &at) || !IsInside(at, address))
        return GiveNothingIn(found);
    return GiveAddressIn(address, at, found);
}

HRESULT STDMETHODCALLTYPE DoDefaultActionOfNode(IAccessible* self, VARIANT child)
{
    AccessibleAddress address;
    HRESULT resolved = Resolve(self, child, &address);
    // Agrees with GetNoTextOfNode, which gives no text for a default action. A child that does not
    // resolve reports its own error first.
    return FAILED(resolved) ? resolved : DISP_E_MEMBERNOTFOUND;
}

// Fills the two slots that would set a name or a value.
HRESULT STDMETHODCALLTYPE PutTextOfNode(IAccessible*, VARIANT, BSTR)
{
    return E_NOTIMPL;
}

// The enumerator is the node itself, not a separate object: it shares the node's count, and
// readers holding the same node share its position as well.
HRESULT STDMETHODCALLTYPE QueryInterfaceOfChildren(IEnumVARIANT* self, REFIID iid, void** result)
{
    return QueryNode(NodeOf(self), iid, result);
}

ULONG STDMETHODCALLTYPE AddRefToChildren(IEnumVARIANT* self)
{
    return AddRefToNode(NodeOf(self));
}

ULONG STDMETHODCALLTYPE ReleaseChildren(IEnumVARIANT* self)
{
    return ReleaseNode(NodeOf(self));
}

// The next `count` children, each as GiveAddressIn gives it: S_FALSE when fewer are left. On a
// failure nothing is handed out: what was given is released and its entries emptied.
HRESULT STDMETHODCALLTYPE NextChildren(IEnumVARIANT* self, ULONG count, VARIANT* children, ULONG* fetched)
{
    if (fetched)
        *fetched = 0;
    // `fetched` may be null when one child at most is asked for, since S_OK or S_FALSE then says
    // whether it came.
    if (!children || (!fetched && count > 1))
        return E_POINTER;
    AccessibleNode* node = NodeOf(self);
    ULONG given = 0;
    AccessibleAddress address;
    HRESULT resolved = Self(&node->accessible, &address);
    if (SUCCEEDED(resolved))
    {
        const AccessibleView& view = AccessibleViewNow();
        ULONG total = (ULONG)ChildCount(view, address);
        // The position stays in the node between calls. With 5 children and a count of 3, the
        // first call gives 3 and S_OK, the second gives 2 and S_FALSE, and the position ends at 5.
        for (; given < count && node->position < total; ++given, ++node->position)
        {
            resolved = GiveAddressIn(address, ChildAt(view, address, (int)node->position), &children[given]);
            // Leaves before `given` moves on, so the undoing below covers just the entries that
            // were filled.
            if (FAILED(resolved))
                break;
        }
    }
    if (FAILED(resolved))
    {
        for (ULONG i = 0; i < given; ++i)
        {
            // Only an object given as a dispatch pointer holds a reference to release; a child id
            // is a plain number.
            if (V_VT(&children[i]) == VT_DISPATCH)
                V_DISPATCH(&children[i])->lpVtbl->Release(V_DISPATCH(&children[i]));
            V_VT(&children[i]) = VT_EMPTY;
        }
        return resolved;
    }
    if (fetched)
        *fetched = given;
    // Asking for 0 children counts as fulfilled and gives S_OK.
    return given == count ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE SkipChildren(IEnumVARIANT* self, ULONG count)
{
    AccessibleNode* node = NodeOf(self);
    AccessibleAddress address;
    HRESULT resolved = Self(&node->accessible, &address);
    if (FAILED(resolved))
        return resolved;
    ULONG total = (ULONG)ChildCount(AccessibleViewNow(), address);
    // The comparison keeps the unsigned subtraction from wrapping round if the position is past
    // the count.
    ULONG left = node->position < total ? total - node->position : 0;
    // Stops at the end: with 5 children, position 3 and a count of 4, 2 are left, so the position
    // becomes 5 and the answer is S_FALSE.
    node->position += count < left ? count : left;
    return count <= left ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE ResetChildren(IEnumVARIANT* self)
{
    // Needs neither the view nor the window, so it succeeds even on a node that may no longer
    // answer.
    NodeOf(self)->position = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CloneChildren(IEnumVARIANT* self, IEnumVARIANT** clone)
{
    if (!clone)
        return E_POINTER;
    AccessibleNode* node = NodeOf(self);
    *clone = nullptr;
    AccessibleAddress address;
    HRESULT resolved = Self(&node->accessible, &address);
    if (FAILED(resolved))
        return resolved;
    // The position lives in the node, so a second enumeration takes a second node: a complete
    // object for the same address, with one reference for the caller.
    AccessibleNode* copy = NewNode(address);
    if (!copy)
        return E_OUTOFMEMORY;
    copy->position = node->position;
    *clone = &copy->children;
    return S_OK;
}

// The slots follow IEnumVARIANT's order. Next comes before Skip, and their signatures differ, so
// the compiler would refuse those two swapped.
const IEnumVARIANTVtbl kChildrenFunctions = {
    QueryInterfaceOfChildren,
    AddRefToChildren,
    ReleaseChildren,
    NextChildren,
    SkipChildren,
    ResetChildren,
    CloneChildren,
};

// IAccessible's functions, then IAccessible2's (accessible2_object.h).
const IAccessible2Vtbl kNodeFunctions = {
    {
        QueryInterfaceOfNode, AddRefToAccessible,
        ReleaseAccessible,    GetTypeInfoCountOfNode,
        GetTypeInfoOfNode,    GetIdsOfNamesOfNode,
        InvokeOnNode,         GetParentOfNode,
        GetChildCountOfNode,  GetChildOfNode,
        GetNameOfNode,        GetNoTextOfNode,
        GetDescriptionOfNode, GetRoleOfNode,
        GetStateOfNode,       GetNoTextOfNode,
        GetHelpTopicOfNode,   GetNoTextOfNode,
        GetFocusOfNode,       GetSelectionOfNode,
        GetNoTextOfNode,      SelectNode,
        LocateNode,           NavigateFromNode,
        HitTestNode,          DoDefaultActionOfNode,
        PutTextOfNode,        PutTextOfNode,
    },
    GetRelationCountOfNode,
    GetRelationOfNode,
    GetRelationsOfNode,
    GetRole2OfNode,
    ScrollToNode,
    ScrollToPointOfNode,
    GetGroupPositionOfNode,
    GetStates2OfNode,
    GetExtendedRoleOfNode,
    GetExtendedRoleOfNode,
    GetExtendedStateCountOfNode,
    GetExtendedStatesOfNode,
    GetExtendedStatesOfNode,
    GetUniqueIdOfNode,
    GetWindowOfNode,
    GetIndexInParentOfNode,
    GetLocaleOfNode,
    GetAttributesOfNode,
};
}  // namespace

HRESULT QueryNode(AccessibleNode* node, REFIID iid, void** result)
{
    if (!result)
        return E_POINTER;
    *result = nullptr;
    // The kind alone decides on the table and cell interfaces. It never changes after NewNode, so
    // an interface once given is given again, as COM requires, even when the node is disconnected.
    AccessibleKind kind = node->address.kind;
    // IUnknown always gets this same pointer, by which COM recognises an object. IAccessible2
    // shares it because both interfaces use one table.
    if (SameGuid(iid, kIidUnknown) || SameGuid(iid, kIidDispatch) || SameGuid(iid, kIidAccessible) ||
        SameGuid(iid, kIidAccessible2))
        *result = &node->accessible;
    else if (SameGuid(iid, kIidEnumVariant))
        *result = &node->children;
    else if (SameGuid(iid, kIidServiceProvider))
        *result = &node->services;
    else if (SameGuid(iid, kIidAccessibleTable2) && kind == kNodeTable)
        *result = &node->table;
    else if (SameGuid(iid, kIidAccessibleTableCell) && kind == kNodeCell)
        *result = &node->cell;
    else
        return E_NOINTERFACE;
    // The pointer handed out carries a reference of its own, counted on the node whichever
    // interface was asked for.
    AddRefToNode(node);
    return S_OK;
}

ULONG AddRefToNode(AccessibleNode* node)
{
    return (ULONG)++node->references;
}

ULONG ReleaseNode(AccessibleNode* node)
{
    LONG left = --node->references;
    if (left > 0)
        return (ULONG)left;
    // DisconnectAccessibleObjects has already taken a disconnected node out of the list, and
    // Unlink must not run twice.
    if (node->connected)
        Unlink(node);
    delete node;
    --g_live;
    return 0;
}

HRESULT AddressOfNode(AccessibleNode* node, AccessibleAddress* address)
{
    // The checks go from the widest to the narrowest: the window, then its reading, then this
    // node's place in the view. `address` is written only when the three have passed.
    if (!node->connected || !AccessibleWindow())
        return RPC_E_DISCONNECTED;
    // The window shows another table, or another part of it, than the one this object was made
    // on: it is gone rather than answering with texts of the other.
    if (node->reading != AccessibleReading())
        return CO_E_OBJNOTCONNECTED;
    // The reading can be the same and the object still not be among those the window shows.
    if (!NodeExists(AccessibleViewNow(), node->address))
        return E_FAIL;
    *address = node->address;
    return S_OK;
}

HRESULT GiveObject(AccessibleAddress address, IUnknown** result)
{
    AccessibleNode* node = NewNode(address);
    *result = node ? (IUnknown*)&node->accessible : nullptr;
    return node ? S_OK : E_OUTOFMEMORY;
}

HRESULT GiveText(const WCHAR* text, BSTR* result)
{
    // The text must not be null: wcslen reads it at once. An absent text is passed as an empty
    // one.
    UINT length = (UINT)wcslen(text);
    *result = nullptr;
    if (length == 0)
        return S_FALSE;
    *result = g_accessibleSystem.allocateString(text, length);
    // The length is not 0 at this point, so a null string can mean only that the allocation
    // failed.
    return *result ? S_OK : E_OUTOFMEMORY;
}

long MsaaRoleOf(AccessibleAddress address)
{
    switch (RoleOf(address))
    {
        case kRoleStaticText:
            return ROLE_SYSTEM_STATICTEXT;
        case kRoleTable:
            return ROLE_SYSTEM_TABLE;
        case kRoleRow:
            return ROLE_SYSTEM_ROW;
        case kRoleColumnHeader:
            return ROLE_SYSTEM_COLUMNHEADER;
        case kRoleCell:
            return ROLE_SYSTEM_CELL;
        // The client, and any role not listed above, is told as a client area, so a new role in
        // the tree needs a case here.
        default:
            return ROLE_SYSTEM_CLIENT;
    }
}

LRESULT AnswerWithClientObject(WPARAM wParam)
{
    AccessibleNode* client = NewNode(ClientAddress());
    // With no memory for the object the message's result is 0, meaning that no object is given.
    if (!client)
        return 0;
    LRESULT result = g_accessibleSystem.resultFromObject(kIidAccessible, wParam, client);
    // Drops the reference that NewNode made, whether or not the call succeeded. The node lives on
    // only if the call took references of its own; otherwise it is deleted here.
    ReleaseNode(client);
    return result;
}

void DisconnectAccessibleObjects()
{
    // Takes the head anew each time instead of following `next`: a disconnection can delete nodes,
    // so a saved pointer to the following one might no longer be valid.
    while (g_connected)
    {
        AccessibleNode* node = g_connected;
        // Unlinked and marked before the system is called, because the last release may come from
        // inside that call: ReleaseNode then sees `connected` false and does not unlink again.
        // After the call the node must not be touched. One that is still held answers
        // RPC_E_DISCONNECTED until its holder lets go.
        Unlink(node);
        node->connected = false;
        // The stubs of other processes' proxies release their references: the node may end here.
        g_accessibleSystem.disconnectObject(node, 0);
    }
}

// May be above 0 after DisconnectAccessibleObjects, while a reader still holds a reference to a
// node.
int LiveAccessibleObjects()
{
    return g_live;
}
