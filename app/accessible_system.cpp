#include "app/accessible_system.h"

AccessibleSystem g_accessibleSystem;

namespace
{
int g_loaded = 0;  // 1 when found, -1 when something is missing

template <class Function>
int Find(HMODULE library, const char* name, Function* function)
{
    *function = library ? (Function)(void (*)(void))GetProcAddress(library, name) : nullptr;
    return *function != nullptr;
}

int FindFunctions()
{
    HMODULE oleacc = LoadLibraryA("oleacc.dll");
    HMODULE oleaut32 = LoadLibraryA("oleaut32.dll");
    HMODULE ole32 = LoadLibraryA("ole32.dll");
    AccessibleSystem& system = g_accessibleSystem;
    int found = Find(oleacc, "LresultFromObject", &system.resultFromObject) &
                Find(oleacc, "CreateStdAccessibleObject", &system.createStandardObject) &
                Find(oleaut32, "SysAllocStringLen", &system.allocateString) &
                Find(ole32, "CoDisconnectObject", &system.disconnectObject) &
                Find(ole32, "CoTaskMemAlloc", &system.allocateTaskMemory) &
                Find(ole32, "CoTaskMemFree", &system.freeTaskMemory) &
                Find(ole32, "CoInitialize", &system.initializeCom) &
                Find(ole32, "CoUninitialize", &system.uninitializeCom);
    return found;
}
}  // namespace

int LoadAccessibleSystem()
{
    if (g_loaded == 0)
        g_loaded = FindFunctions() ? 1 : -1;
    if (g_loaded < 0)
        return 0;
    // S_FALSE when the thread had it already: each success is ended once. A thread already in
    // the multithreaded apartment (RPC_E_CHANGED_MODE) would take readers' calls on other
    // threads than the window's, which the tree is not made for: no reader is answered then.
    if (!g_accessibleSystem.comInitialized)
        g_accessibleSystem.comInitialized = SUCCEEDED(g_accessibleSystem.initializeCom(nullptr));
    return g_accessibleSystem.comInitialized ? 1 : 0;
}

void EndAccessibleSystem()
{
    if (g_loaded > 0 && g_accessibleSystem.comInitialized)
        g_accessibleSystem.uninitializeCom();
    g_accessibleSystem.comInitialized = false;
}
