// COM in its C form, as the objects' other answers (accessible_object.cpp).
#define CINTERFACE
#include "app/accessible2_object.h"

#include <string.h>

#include "app/accessible_com.h"
#include "app/accessible_window.h"

namespace
{
// Answers IAccessible2's functions and the service lookup from the node behind the interface
// pointer, keeping no state here. An IAccessible2 function with outputs first refuses null ones
// with E_POINTER, then sets neutral values (0, null or -1), then asks AddressOfNode whether the
// node may still answer, and only after that reads the view. A node that has gone thus gives a
// failure and no leftover values. Properties the tree lacks answer by kind: a count is 0 with
// S_OK, while a missing text or list is S_FALSE.
const GUID kIidAccessible = {0x618736E0, 0x3C3D, 0x11CF, {0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
const WCHAR kLanguage[] = L"es";

// The node's address when it may answer (AddressOfNode).
HRESULT Self(IAccessible2* self, AccessibleAddress* address)
{
    return AddressOfNode(NodeOf(self), address);
}

// What an object without that property answers once it is known to answer at all.
HRESULT NoneAfter(HRESULT answers)
{
    // A failure passes through unchanged; S_OK becomes S_FALSE, which FAILED() does not catch, so
    // a caller sees a call that worked and gave nothing.
    return FAILED(answers) ? answers : S_FALSE;
}

// For answers that do not depend on which node is asked: the address is fetched for its checks and
// thrown away.
HRESULT CheckedSelf(IAccessible2* self)
{
    AccessibleAddress address;
    return Self(self, &address);
}

// The services pointer lies inside the node, so its three IUnknown functions go back to the node:
// the count is shared, and a reference held here keeps the node's other interfaces alive too.
HRESULT STDMETHODCALLTYPE QueryInterfaceOfServices(IServiceProvider* self, REFIID iid, void** result)
{
    return QueryNode(NodeOf(self), iid, result);
}

ULONG STDMETHODCALLTYPE AddRefToServices(IServiceProvider* self)
{
    return AddRefToNode(NodeOf(self));
}

ULONG STDMETHODCALLTYPE ReleaseServices(IServiceProvider* self)
{
    return ReleaseNode(NodeOf(self));
}

// Readers ask for IAccessible2 as the service IID_IAccessible (NVDA, JAWS) or IID_IAccessible2.
HRESULT STDMETHODCALLTYPE QueryServiceOfNode(IServiceProvider* self, REFGUID service, REFIID iid,
                                             void** result)
{
    if (!result)
        return E_POINTER;
    *result = nullptr;
    // Only the service is judged here, `iid` being left to QueryNode. Neither asks AddressOfNode,
    // so a node whose window has ended still gives its interfaces.
    if (memcmp(&service, &kIidAccessible, sizeof(GUID)) != 0 &&
        memcmp(&service, &kIidAccessible2, sizeof(GUID)) != 0)
        return E_NOINTERFACE;
    return QueryNode(NodeOf(self), iid, result);
}
}  // namespace

// The header's extern declaration gives this constant external linkage; a const at namespace scope
// would otherwise be private to this file.
const IServiceProviderVtbl kServiceFunctions = {
    QueryInterfaceOfServices,
    AddRefToServices,
    ReleaseServices,
    QueryServiceOfNode,
};

HRESULT STDMETHODCALLTYPE GetRelationCountOfNode(IAccessible2* self, long* count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    return CheckedSelf(self);
}

HRESULT STDMETHODCALLTYPE GetRelationOfNode(IAccessible2* self, long, IUnknown** relation)
{
    if (!relation)
        return E_POINTER;
    *relation = nullptr;
    HRESULT answers = CheckedSelf(self);
    // The count is 0, so no index is in range: an error rather than S_FALSE.
    return FAILED(answers) ? answers : E_INVALIDARG;
}

HRESULT STDMETHODCALLTYPE GetRelationsOfNode(IAccessible2* self, long, IUnknown** relations, long* count)
{
    if (!relations || !count)
        return E_POINTER;
    *count = 0;
    return NoneAfter(CheckedSelf(self));
}

HRESULT STDMETHODCALLTYPE GetRole2OfNode(IAccessible2* self, long* role)
{
    if (!role)
        return E_POINTER;
    *role = 0;
    AccessibleAddress address;
    HRESULT answers = Self(self, &address);
    if (SUCCEEDED(answers))
        *role = MsaaRoleOf(address);
    return answers;
}

HRESULT STDMETHODCALLTYPE ScrollToNode(IAccessible2* self, long)
{
    return NoneAfter(CheckedSelf(self));
}

HRESULT STDMETHODCALLTYPE ScrollToPointOfNode(IAccessible2* self, long, long, long)
{
    return NoneAfter(CheckedSelf(self));
}

HRESULT STDMETHODCALLTYPE GetGroupPositionOfNode(IAccessible2* self, long* level, long* similar,
                                                 long* position)
{
    if (!level || !similar || !position)
        return E_POINTER;
    *level = *similar = *position = 0;
    return NoneAfter(CheckedSelf(self));
}

HRESULT STDMETHODCALLTYPE GetStates2OfNode(IAccessible2* self, long* states)
{
    if (!states)
        return E_POINTER;
    *states = 0;
    // 0 does not mean that the object has no state at all: read-only and focus are told through
    // MSAA's state (GetStateOfNode).
    return CheckedSelf(self);
}

HRESULT STDMETHODCALLTYPE GetExtendedRoleOfNode(IAccessible2* self, BSTR* role)
{
    if (!role)
        return E_POINTER;
    *role = nullptr;
    return NoneAfter(CheckedSelf(self));
}

HRESULT STDMETHODCALLTYPE GetExtendedStateCountOfNode(IAccessible2* self, long* count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    return CheckedSelf(self);
}

HRESULT STDMETHODCALLTYPE GetExtendedStatesOfNode(IAccessible2* self, long, BSTR** states, long* count)
{
    if (!states || !count)
        return E_POINTER;
    *states = nullptr;
    *count = 0;
    return NoneAfter(CheckedSelf(self));
}

HRESULT STDMETHODCALLTYPE GetUniqueIdOfNode(IAccessible2* self, long* id)
{
    if (!id)
        return E_POINTER;
    *id = 0;
    AccessibleAddress address;
    HRESULT answers = Self(self, &address);
    if (SUCCEEDED(answers))
        *id = UniqueIdOf(address);
    return answers;
}

HRESULT STDMETHODCALLTYPE GetWindowOfNode(IAccessible2* self, HWND* window)
{
    if (!window)
        return E_POINTER;
    *window = nullptr;
    HRESULT answers = CheckedSelf(self);
    if (SUCCEEDED(answers))
        *window = AccessibleWindow();
    return answers;
}

HRESULT STDMETHODCALLTYPE GetIndexInParentOfNode(IAccessible2* self, long* index)
{
    if (!index)
        return E_POINTER;
    *index = -1;
    AccessibleAddress address;
    HRESULT answers = Self(self, &address);
    if (FAILED(answers))
        return answers;
    // The kind can be read only after the check above, which fills the address. -1 stays in place,
    // as 0 would claim a first child.
    if (address.kind == kNodeClient)
        return S_FALSE;
    *index = IndexInParent(AccessibleViewNow(), address);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE GetLocaleOfNode(IAccessible2* self, IA2Locale* locale)
{
    if (!locale)
        return E_POINTER;
    // Emptied before the check so that the caller may free the three strings whatever the result;
    // country and variant stay null on success too.
    locale->language = locale->country = locale->variant = nullptr;
    HRESULT answers = CheckedSelf(self);
    if (FAILED(answers))
        return answers;
    return GiveText(kLanguage, &locale->language);
}

HRESULT STDMETHODCALLTYPE GetAttributesOfNode(IAccessible2* self, BSTR* attributes)
{
    if (!attributes)
        return E_POINTER;
    *attributes = nullptr;
    return NoneAfter(CheckedSelf(self));
}
