// IAccessible2's own answers for every object of the tree, after its IAccessible ones
// (accessible_object.cpp puts them in one table), and the service that leads a reader from an
// object's IAccessible to them. Include it with CINTERFACE defined.
#pragma once

#include "app/accessible2_interfaces.h"

#include <servprov.h>

// QueryService(IID_IAccessible or IID_IAccessible2, iid): the object's interface `iid`.
extern const IServiceProviderVtbl kServiceFunctions;

// No relations, extended roles or extended states; no group; no attributes.
HRESULT STDMETHODCALLTYPE GetRelationCountOfNode(IAccessible2* self, long* count);
HRESULT STDMETHODCALLTYPE GetRelationOfNode(IAccessible2* self, long index, IUnknown** relation);
HRESULT STDMETHODCALLTYPE GetRelationsOfNode(IAccessible2* self, long most, IUnknown** relations,
                                             long* count);
// MSAA's role, as readers expect where the object has no role of IAccessible2's own.
HRESULT STDMETHODCALLTYPE GetRole2OfNode(IAccessible2* self, long* role);
// The window does not scroll: S_FALSE, nothing done.
HRESULT STDMETHODCALLTYPE ScrollToNode(IAccessible2* self, long how);
HRESULT STDMETHODCALLTYPE ScrollToPointOfNode(IAccessible2* self, long coordinates, long x, long y);
HRESULT STDMETHODCALLTYPE GetGroupPositionOfNode(IAccessible2* self, long* level, long* similar,
                                                 long* position);
HRESULT STDMETHODCALLTYPE GetStates2OfNode(IAccessible2* self, long* states);
HRESULT STDMETHODCALLTYPE GetExtendedRoleOfNode(IAccessible2* self, BSTR* role);
HRESULT STDMETHODCALLTYPE GetExtendedStateCountOfNode(IAccessible2* self, long* count);
HRESULT STDMETHODCALLTYPE GetExtendedStatesOfNode(IAccessible2* self, long most, BSTR** states, long* count);
// UniqueIdOf (accessible_tree.h): negative, and the same for as long as the object is shown.
HRESULT STDMETHODCALLTYPE GetUniqueIdOfNode(IAccessible2* self, long* id);
HRESULT STDMETHODCALLTYPE GetWindowOfNode(IAccessible2* self, HWND* window);
// From 0; the client's is the system's window object's to tell: S_FALSE and -1.
HRESULT STDMETHODCALLTYPE GetIndexInParentOfNode(IAccessible2* self, long* index);
// Spanish, as every text of the window but the table's own.
HRESULT STDMETHODCALLTYPE GetLocaleOfNode(IAccessible2* self, IA2Locale* locale);
HRESULT STDMETHODCALLTYPE GetAttributesOfNode(IAccessible2* self, BSTR* attributes);
