/*
 * Walks a window's accessible tree depth first into a flat list, where each object has its depth
 * and its parent's index, and prints that list as text. When asked to check, it also compares what
 * the tree says by other routes with the children found: hit tests, parents and navigation.
 * Disagreements are collected as faults and the walk goes on. Interfaces are held as counted
 * references that must each be released once, and hit tests from the client run last because they
 * are compared with the finished list.
 */
#include "tests/e2e/accessible_walk.h"

#include <oleacc.h>

namespace
{
// An object as a reader holds it: an interface and a child id (CHILDID_SELF for the object
// itself, another for a simple element of it).
struct Held
{
    IAccessible* accessible = nullptr;
    // An interface alone does not tell which object is meant: several simple elements can share
    // one and differ only in this id.
    long child = CHILDID_SELF;
};

VARIANT ChildVariant(long child)
{
    VARIANT variant;
    VariantInit(&variant);
    variant.vt = VT_I4;
    variant.lVal = child;
    return variant;
}

// Takes ownership of the string and frees it even when the call failed; SysFreeString accepts
// null.
std::wstring TakeText(HRESULT result, BSTR text)
{
    std::wstring taken = SUCCEEDED(result) && text ? std::wstring(text, SysStringLen(text)) : std::wstring();
    SysFreeString(text);
    return taken;
}

// Clearing the pointer makes a second call harmless, and a Held that was never filled may be
// released too.
void Release(Held* held)
{
    if (held->accessible)
        held->accessible->Release();
    held->accessible = nullptr;
}

// A variant that a reader was given for an object: 1 with it in `*held` (a reference of its
// own), 0 for nothing. `from` is the object asked, whose child ids a VT_I4 names.
int HeldOf(VARIANT* variant, IAccessible* from, Held* held)
{
    int got = 0;
    if (variant->vt == VT_DISPATCH && variant->pdispVal)
    {
        IAccessible* accessible = nullptr;
        // QueryInterface gives a reference of its own, so the object outlives the VariantClear
        // below, which drops the variant's.
        if (SUCCEEDED(variant->pdispVal->QueryInterface(IID_IAccessible, (void**)&accessible)))
        {
            held->accessible = accessible;
            held->child = CHILDID_SELF;
            got = 1;
        }
    }
    else if (variant->vt == VT_I4)
    {
        // A child id carries no reference, so one is added to the interface it belongs to; the
        // result can then be released like any other.
        from->AddRef();
        held->accessible = from;
        held->child = variant->lVal;
        got = 1;
    }
    VariantClear(variant);
    return got;
}

// What tells objects apart (SameObject): the calls a check makes of an object it reached.
WalkedObject ReadIdentity(const Held& held)
{
    WalkedObject object = {};
    // -1 stands for no parent. Read sets the real one; an object reached only by a check keeps it.
    object.parent = -1;
    VARIANT child = ChildVariant(held.child);
    VARIANT value;
    VariantInit(&value);
    if (SUCCEEDED(held.accessible->get_accRole(child, &value)) && value.vt == VT_I4)
        object.role = value.lVal;
    VariantClear(&value);
    LONG x = 0, y = 0, width = 0, height = 0;
    if (SUCCEEDED(held.accessible->accLocation(&x, &y, &width, &height, child)))
        object.box = RECT{x, y, x + width, y + height};
    BSTR text = nullptr;
    HRESULT result = held.accessible->get_accName(child, &text);
    object.name = TakeText(result, text);
    return object;
}

// All a reader asks of an object it walks.
WalkedObject Read(const Held& held, int depth, int parent)
{
    WalkedObject object = ReadIdentity(held);
    object.depth = depth;
    object.parent = parent;
    VARIANT child = ChildVariant(held.child);
    VARIANT value;
    VariantInit(&value);
    if (SUCCEEDED(held.accessible->get_accState(child, &value)) && value.vt == VT_I4)
        object.state = value.lVal;
    VariantClear(&value);
    BSTR text = nullptr;
    HRESULT result = held.accessible->get_accDescription(child, &text);
    object.description = TakeText(result, text);
    LONG count = 0;
    // Only a full object is asked for children; with a simple element's interface the answer would
    // be about its container. A simple element therefore keeps a count of 0.
    if (held.child == CHILDID_SELF && SUCCEEDED(held.accessible->get_accChildCount(&count)))
        object.childCount = count;
    return object;
}

// What tells two objects apart for a reader: their role, name and place.
int SameObject(const WalkedObject& a, const WalkedObject& b)
{
    // COM may hand out different pointers for one object, so what a reader perceives is compared
    // instead of the interfaces.
    return a.role == b.role && a.name == b.name && EqualRect(&a.box, &b.box);
}

std::string Describe(const WalkedObject& object)
{
    return "role " + std::to_string(object.role) + " \"" + Utf8Of(object.name) + "\" at (" +
           std::to_string(object.box.left) + ", " + std::to_string(object.box.top) + ")";
}

// The object a navigation from `from` reaches; 0 when none.
int Navigated(const Held& from, long direction, Held* to)
{
    VARIANT end;
    VariantInit(&end);
    HRESULT result = from.accessible->accNavigate(direction, ChildVariant(from.child), &end);
    // Only S_OK counts. S_FALSE, the answer when nothing lies in that direction, would pass a
    // SUCCEEDED test.
    if (result != S_OK)
    {
        VariantClear(&end);
        return 0;
    }
    return HeldOf(&end, from.accessible, to);
}

class Walker
{
public:
    Walker(Walk* walk, int check) : m_walk(walk), m_check(check) {}

    // Adds the object and then everything below it, so a parent precedes its children in the list.
    // `held` remains the caller's to release.
    void Visit(const Held& held, int depth, int parent)
    {
        int index = (int)m_walk->objects.size();
        m_walk->objects.push_back(Read(held, depth, parent));
        // A copy, because the recursive visits append to the vector and may move its elements,
        // which would leave a reference dangling.
        WalkedObject object = m_walk->objects[index];
        if (m_check && !(object.state & STATE_SYSTEM_READONLY))
            Fault("not read-only: " + Describe(object));
        // A simple element cannot have children, and an object without any has no family to check.
        if (held.child != CHILDID_SELF || object.childCount == 0)
            return;
        if (m_check)
            CheckHitInside(held, object);
        // The elements start out zeroed, which is VT_EMPTY, so any entry that is not filled reads
        // as no child.
        std::vector<VARIANT> children(object.childCount);
        LONG obtained = 0;
        if (FAILED(AccessibleChildren(held.accessible, 0, object.childCount, children.data(), &obtained)))
        {
            Fault("no children for " + Describe(object));
            return;
        }
        std::vector<Held> held_children;
        for (LONG i = 0; i < obtained; ++i)
        {
            Held child;
            if (HeldOf(&children[i], held.accessible, &child))
                held_children.push_back(child);
        }
        // Recorded even when checks are off, as is the failure above. A child that gives no usable
        // interface counts as missing here.
        if ((int)held_children.size() != object.childCount)
            Fault("child count " + std::to_string(object.childCount) + " but " +
                  std::to_string(held_children.size()) + " children: " + Describe(object));
        std::vector<int> indices;
        for (const Held& child : held_children)
        {
            // The index is noted before the visit, because the child's own descendants are
            // appended after it.
            indices.push_back((int)m_walk->objects.size());
            Visit(child, depth + 1, index);
        }
        // The family is checked after all the children are in the list, since their entries are
        // what it is compared with, and before their references are released.
        if (m_check)
            CheckFamily(held, index, held_children, indices);
        for (Held& child : held_children)
            Release(&child);
    }

    void CheckHitTests(IAccessible* client)
    {
        for (const WalkedObject& object : m_walk->objects)
        {
            POINT centre = Centre(object.box);
            // Only leaves below the client are tested: at the centre of a container, the way down
            // may rightly end at a child.
            if (object.childCount > 0 || object.depth == 0)
                continue;
            WalkedObject found;
            if (!HitFrom(client, centre, &found))
                Fault("no object at the centre of " + Describe(object));
            else if (!SameObject(found, object))
                Fault("at the centre of " + Describe(object) + " the hit test finds " + Describe(found));
        }
    }

private:
    void Fault(const std::string& fault) { m_walk->faults.push_back(fault); }

    static POINT Centre(const RECT& box)
    {
        return POINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    }

    static int Holds(const RECT& box, POINT point)
    {
        // Right and bottom edges lie outside, as in Windows rectangles, so a point between two
        // adjoining boxes belongs to one of them.
        return point.x >= box.left && point.x < box.right && point.y >= box.top && point.y < box.bottom;
    }

    // A container's own hit test at its centre finds it or an object inside it there.
    void CheckHitInside(const Held& held, const WalkedObject& object)
    {
        POINT centre = Centre(object.box);
        VARIANT hit;
        VariantInit(&hit);
        Held found;
        if (held.accessible->accHitTest(centre.x, centre.y, &hit) != S_OK ||
            !HeldOf(&hit, held.accessible, &found))
        {
            // Needed when the hit test itself failed. After HeldOf the variant is already empty,
            // and clearing it again does nothing.
            VariantClear(&hit);
            Fault("nothing at the centre of " + Describe(object));
            return;
        }
        WalkedObject there = ReadIdentity(found);
        // Any object whose box covers the point will do here; CheckHitTests is the one that asks
        // for an exact match.
        if (!Holds(there.box, centre))
            Fault("at the centre of " + Describe(object) + " its hit test finds " + Describe(there));
        Release(&found);
    }

    // Parent, first and last child, next and previous siblings agree with the children walked.
    void CheckFamily(const Held& parent, int index, const std::vector<Held>& children,
                     const std::vector<int>& indices)
    {
        // References into the list are possible here, because the checks append only to the faults
        // and not to the objects.
        const WalkedObject& self = m_walk->objects[index];
        for (size_t i = 0; i < children.size(); ++i)
        {
            const WalkedObject& child = m_walk->objects[indices[i]];
            // get_accParent takes no child id, so for a simple element it would tell the parent of
            // its container.
            if (children[i].child == CHILDID_SELF)
            {
                IDispatch* dispatch = nullptr;
                Held up;
                if (SUCCEEDED(children[i].accessible->get_accParent(&dispatch)) && dispatch &&
                    SUCCEEDED(dispatch->QueryInterface(IID_IAccessible, (void**)&up.accessible)))
                {
                    if (!SameObject(ReadIdentity(up), self))
                        Fault("the parent of " + Describe(child) + " is not " + Describe(self));
                }
                else
                    Fault("no parent for " + Describe(child));
                if (dispatch)
                    dispatch->Release();
                Release(&up);
            }
            // A null pointer means that nothing may be reached. Of three children, the first
            // expects the second as next and nothing as previous.
            ExpectNavigation(children[i], NAVDIR_NEXT, i + 1 < children.size() ? &indices[i + 1] : nullptr);
            ExpectNavigation(children[i], NAVDIR_PREVIOUS, i > 0 ? &indices[i - 1] : nullptr);
        }
        // A plain copy that shares the caller's reference, so it is not released here.
        Held start = parent;
        ExpectNavigation(start, NAVDIR_FIRSTCHILD, indices.empty() ? nullptr : &indices.front());
        ExpectNavigation(start, NAVDIR_LASTCHILD, indices.empty() ? nullptr : &indices.back());
    }

    void ExpectNavigation(const Held& from, long direction, const int* expected)
    {
        Held to;
        int reached = Navigated(from, direction, &to);
        WalkedObject at = reached ? ReadIdentity(to) : WalkedObject();
        // Right in two cases: an object was reached, was expected and is the same one, or none was
        // reached and none was expected.
        bool right = reached ? expected && SameObject(at, m_walk->objects[*expected]) : !expected;
        if (!right)
            Fault("navigation " + std::to_string(direction) + " from " + Describe(ReadIdentity(from)) +
                  (reached ? " reaches " + Describe(at) : " reaches nothing"));
        Release(&to);
    }

    // Down from the client, as a reader finds the object under the mouse.
    int HitFrom(IAccessible* client, POINT point, WalkedObject* found)
    {
        Held at;
        // The loop releases whatever it leaves, so the client needs a reference of its own here;
        // the caller's is still in use.
        client->AddRef();
        at.accessible = client;
        // Bounds the descent in a tree whose hit tests keep leading on to another object.
        for (int depth = 0; depth < 16; ++depth)
        {
            VARIANT hit;
            VariantInit(&hit);
            if (at.child != CHILDID_SELF || at.accessible->accHitTest(point.x, point.y, &hit) != S_OK)
                break;
            if (hit.vt == VT_I4 && hit.lVal == CHILDID_SELF)
                break;
            Held next;
            if (!HeldOf(&hit, at.accessible, &next))
            {
                Release(&at);
                return 0;
            }
            // Released only after HeldOf, since `next` may be a simple element of the same
            // interface and has by then taken its own reference.
            Release(&at);
            at = next;
        }
        *found = ReadIdentity(at);
        Release(&at);
        return 1;
    }

    Walk* m_walk;
    int m_check;
};
}  // namespace

int WalkWindow(HWND window, int check, Walk* walk)
{
    walk->objects.clear();
    walk->faults.clear();
    IAccessible* client = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, (DWORD)OBJID_CLIENT, IID_IAccessible, (void**)&client)) ||
        !client)
        return 0;
    Walker walker(walk, check);
    Held held;
    // No reference is added: Visit does not release what it is given, and the single Release below
    // balances the one obtained above.
    held.accessible = client;
    walker.Visit(held, 0, -1);
    if (check)
        walker.CheckHitTests(client);
    client->Release();
    return 1;
}

std::string Utf8Of(const std::wstring& text)
{
    // The length is passed explicitly, so no terminator is counted and null characters inside the
    // text survive. Empty text measures 0 and gives an empty string.
    int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), nullptr, 0, nullptr, nullptr);
    std::string utf8(size, 0);
    WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), &utf8[0], size, nullptr, nullptr);
    return utf8;
}

std::wstring WideOf(const std::string& utf8)
{
    int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), (int)utf8.size(), nullptr, 0);
    std::wstring wide(size, 0);
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), (int)utf8.size(), &wide[0], size);
    return wide;
}

std::string WalkText(const Walk& walk)
{
    std::string text;
    for (const WalkedObject& object : walk.objects)
    {
        // Two spaces per level, then role, state, left, top, width, height, name and description.
        // All numbers are decimal and no pointer or handle is printed, so walks from different
        // processes can be compared as text.
        text += std::string(object.depth * 2, ' ') + std::to_string(object.role) + " " +
                std::to_string(object.state) + " " + std::to_string(object.box.left) + "," +
                std::to_string(object.box.top) + "," + std::to_string(object.box.right - object.box.left) +
                "," + std::to_string(object.box.bottom - object.box.top) + " \"" + Utf8Of(object.name) +
                "\" \"" + Utf8Of(object.description) + "\"\n";
    }
    // Faults follow the objects, marked with "! ", so they also make two printed walks differ.
    for (const std::string& fault : walk.faults)
        text += "! " + fault + "\n";
    return text;
}
