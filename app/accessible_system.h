// The system's accessibility functions, found the first time a reader asks for the tree, so
// that a run that nobody reads loads nothing and the program's imports stay those of a plain
// window: oleacc.dll (on every Windows from XP), and the COM functions it builds on, in
// oleaut32.dll and ole32.dll, which it brings in itself. Interface pointers are `void*` here:
// only the objects' own file sees the interfaces, in their C form.
#pragma once

#include <windows.h>

struct AccessibleSystem
{
    LRESULT(WINAPI* resultFromObject)(const GUID& iid, WPARAM wParam, void* object);
    HRESULT(WINAPI* createStandardObject)(HWND window, LONG objectId, const GUID& iid, void** object);
    WCHAR*(WINAPI* allocateString)(const WCHAR* text, UINT length);
    HRESULT(WINAPI* disconnectObject)(void* object, DWORD reserved);
    // The memory of a list handed to a reader, which the reader frees.
    void*(WINAPI* allocateTaskMemory)(SIZE_T size);
    void(WINAPI* freeTaskMemory)(void* memory);
    HRESULT(WINAPI* initializeCom)(void* reserved);
    void(WINAPI* uninitializeCom)();
    bool comInitialized;  // by LoadAccessibleSystem, on the window's thread
};

extern AccessibleSystem g_accessibleSystem;

// Loads the libraries and finds the functions, once, and initialises COM on the calling thread
// (the window's), whose objects the readers of other processes reach through it: 1 when all
// are there and the thread is a single-threaded apartment; 0 otherwise, and then the window
// answers no reader.
int LoadAccessibleSystem();

// Ends the COM use that LoadAccessibleSystem began; the libraries stay loaded, as readers may
// still hold what they were given.
void EndAccessibleSystem();
