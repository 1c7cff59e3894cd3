// One object of the tree as a reader holds it, shared by the files that answer its interfaces:
// the MSAA answers and the object's life (accessible_object.cpp), IAccessible2's answers
// (accessible2_object.cpp) and the table's and its cells' (accessible2_table.cpp). Include it
// with CINTERFACE defined.
#pragma once

#include <oleacc.h>
#include <servprov.h>
#include <stddef.h>

#include "app/accessible2_interfaces.h"
#include "app/accessible_tree.h"

// `accessible` comes first: a pointer to the node is a pointer to its IAccessible, which is its
// IAccessible2 as well (IAccessible2's functions begin with IAccessible's). `children`
// enumerates its children, so that a reader of another process gets them all in one call
// (AccessibleChildren asks for it first). `table` is answered by the table alone, `cell` by a
// record's cell alone.
struct AccessibleNode
{
    IAccessible accessible;
    IEnumVARIANT children;
    IServiceProvider services;
    IAccessibleTable2 table;
    IAccessibleTableCell cell;
    ULONG position;  // of the enumeration: the next child's index
    LONG references;
    AccessibleAddress address;
    unsigned reading;  // the reading of the window it was made on, from which alone it answers
    bool connected;    // until the window ends
    AccessibleNode* previous;
    AccessibleNode* next;
};

// The node of each of its interfaces.
inline AccessibleNode* NodeOf(IAccessible* accessible)
{
    return (AccessibleNode*)accessible;
}
inline AccessibleNode* NodeOf(IAccessible2* accessible)
{
    return (AccessibleNode*)accessible;
}
inline AccessibleNode* NodeOf(IEnumVARIANT* children)
{
    return (AccessibleNode*)((char*)children - offsetof(AccessibleNode, children));
}
inline AccessibleNode* NodeOf(IServiceProvider* services)
{
    return (AccessibleNode*)((char*)services - offsetof(AccessibleNode, services));
}
inline AccessibleNode* NodeOf(IAccessibleTable2* table)
{
    return (AccessibleNode*)((char*)table - offsetof(AccessibleNode, table));
}
inline AccessibleNode* NodeOf(IAccessibleTableCell* cell)
{
    return (AccessibleNode*)((char*)cell - offsetof(AccessibleNode, cell));
}

// The node's interfaces, as QueryInterface gives them; its references, one count for all.
HRESULT QueryNode(AccessibleNode* node, REFIID iid, void** result);
ULONG AddRefToNode(AccessibleNode* node);
ULONG ReleaseNode(AccessibleNode* node);

// The node's own address when it may answer: S_OK; RPC_E_DISCONNECTED once the window has
// ended, CO_E_OBJNOTCONNECTED once a paint showed another reading than the one it was made
// on, E_FAIL when the window does not show it.
HRESULT AddressOfNode(AccessibleNode* node, AccessibleAddress* address);

// A new object for `address` with one reference, the caller's, in `*result`: S_OK, or
// E_OUTOFMEMORY with null.
HRESULT GiveObject(AccessibleAddress address, IUnknown** result);

// A text for a reader in `*result`: S_OK; S_FALSE and null for an empty one, as readers expect
// of a text the object does not have; E_OUTOFMEMORY.
HRESULT GiveText(const WCHAR* text, BSTR* result);

// MSAA's role for the tree's.
long MsaaRoleOf(AccessibleAddress address);
