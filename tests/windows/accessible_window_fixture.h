// The main window of the program's own code on a small table, for the tests of its accessible
// tree in the same process, and what those tests ask of the tree's objects.
#pragma once

#include <oleacc.h>
#include <string.h>
#include <windows.h>

#include <string>

#include "app/accessible_object.h"
#include "app/accessible_window.h"
#include "app/globals.h"
#include "app/main_window.h"
#include "gtest/gtest.h"
#include "table/dbf_table.h"
#include "tests/support/files.h"
#include "tests/support/table_bytes.h"

inline const char kTestClassName[] = "ZAVRIK_ACCESSIBLE_TEST";
inline const int kClientWidth = 640;
inline const int kClientHeight = 480;

// The name of an object (any of its interfaces) or of its child `child`.
inline std::wstring NameOf(IUnknown* object, long child = CHILDID_SELF)
{
    IAccessible* accessible = nullptr;
    if (!object || FAILED(object->QueryInterface(IID_IAccessible, (void**)&accessible)))
        return L"(no IAccessible)";
    VARIANT id;
    id.vt = VT_I4;
    id.lVal = child;
    BSTR name = nullptr;
    std::wstring text;
    if (SUCCEEDED(accessible->get_accName(id, &name)) && name)
        text = name;
    SysFreeString(name);
    accessible->Release();
    return text;
}

inline long RoleOf(IAccessible* accessible)
{
    VARIANT id;
    id.vt = VT_I4;
    id.lVal = CHILDID_SELF;
    VARIANT role;
    VariantInit(&role);
    accessible->get_accRole(id, &role);
    return role.vt == VT_I4 ? role.lVal : -1;
}

// Child `index` (from 1) of an object, as an object of its own.
inline IAccessible* ChildOf(IAccessible* parent, long index)
{
    VARIANT id;
    id.vt = VT_I4;
    id.lVal = index;
    IDispatch* dispatch = nullptr;
    IAccessible* child = nullptr;
    if (SUCCEEDED(parent->get_accChild(id, &dispatch)) && dispatch)
    {
        dispatch->QueryInterface(IID_IAccessible, (void**)&child);
        dispatch->Release();
    }
    return child;
}

class AccessibleWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        Bytes bytes = TableBytes({{"NOMBRE", 'C', 10, 0}, {"PRECIO", 'N', 6, 2}, {"GRUPO", 'C', 6, 0}})
                          .Record("Pan         1.20Panad.")
                          .Record("Leche       0.95Lacteo")
                          .Record("Queso       4.10Lacteo")
                          .DatabaseName("tienda")
                          .Build();
        ASSERT_NO_FATAL_FAILURE(OpenTable(bytes));
        HINSTANCE instance = GetModuleHandleA(nullptr);
        strcpy(g_windowClassName, kTestClassName);
        strcpy(g_titleText, "Zavrik");
        ASSERT_NE(0, RegisterMainWindowClass(instance));
        ASSERT_TRUE(CreateMainWindow(instance, SW_SHOWNORMAL));
        RECT frame = {0, 0, kClientWidth, kClientHeight};
        AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, TRUE);
        SetWindowPos(g_mainWindow, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                     SWP_NOZORDER | SWP_NOMOVE);
        UpdateWindow(g_mainWindow);
        CoInitialize(nullptr);
    }

    void TearDown() override
    {
        if (g_mainWindow)
            DestroyWindow(g_mainWindow);
        g_mainWindow = nullptr;
        UnregisterClassA(kTestClassName, GetModuleHandleA(nullptr));
        if (g_table)
            g_table->Close();
        delete g_table;
        g_table = nullptr;
        EXPECT_EQ(0, LiveAccessibleObjects()) << "objects outlive the window and their readers";
        CoUninitialize();
    }

    // Opens `bytes` as the window's table, in place of the one before; painted when the window is.
    void OpenTable(const Bytes& bytes)
    {
        if (g_table)
            g_table->Close();
        delete g_table;
        m_path = WriteTestFile("datos.dbf", bytes);
        g_table = new DbfTable;
        ASSERT_TRUE(g_table->Open(m_path.c_str()));
        if (g_mainWindow)
            RedrawWindow(g_mainWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }

    IAccessible* Client()
    {
        IAccessible* client = nullptr;
        AccessibleObjectFromWindow(g_mainWindow, (DWORD)OBJID_CLIENT, IID_IAccessible, (void**)&client);
        return client;
    }

    // The owner rewrites the header's record count, and the window is painted again.
    void OwnerCounts(int32_t records)
    {
        HANDLE file = CreateFileA(m_path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, file);
        DWORD written = 0;
        SetFilePointer(file, kHeaderRecordCount, nullptr, FILE_BEGIN);
        EXPECT_TRUE(WriteFile(file, &records, sizeof records, &written, nullptr));
        CloseHandle(file);
        RedrawWindow(g_mainWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }

    void Press(WPARAM key, bool control = false)
    {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_CONTROL] = control ? 0x80 : 0;
        SetKeyboardState(keys);
        SendMessageA(g_mainWindow, WM_KEYDOWN, key, 0);
        keys[VK_CONTROL] = 0;
        SetKeyboardState(keys);
    }

    std::string m_path;
};
