// The main window's class and procedure as the program has them, from the program's own code
// and resources built into this test (with no table: nothing is painted).
#include <string.h>
#include <windows.h>

#include "app/globals.h"
#include "app/main_window.h"
#include "gtest/gtest.h"

namespace
{
const char kTestClassName[] = "ZAVRIK_CLASS_TEST";

// The small icon is loaded at the small-icon size, so its own small images are used: an icon
// loaded at the default size is the large image, which the system would shrink.
TEST(MainWindowClass, SmallIconHasTheSmallIconSize)
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    strcpy(g_windowClassName, kTestClassName);
    ASSERT_NE(0, RegisterMainWindowClass(instance)) << GetLastError();
    WNDCLASSEXA registered = {};
    registered.cbSize = sizeof registered;
    ASSERT_TRUE(GetClassInfoExA(instance, kTestClassName, &registered));
    ICONINFO icon = {};
    ASSERT_TRUE(GetIconInfo(registered.hIconSm, &icon)) << "the class has no small icon";
    BITMAP colour = {};
    EXPECT_NE(0, GetObjectA(icon.hbmColor, sizeof colour, &colour));
    EXPECT_EQ(GetSystemMetrics(SM_CXSMICON), colour.bmWidth);
    EXPECT_EQ(GetSystemMetrics(SM_CYSMICON), colour.bmHeight);
    DeleteObject(icon.hbmColor);
    DeleteObject(icon.hbmMask);
    UnregisterClassA(kTestClassName, instance);
}
// A change of the system's colours has the whole window painted again, in the new ones.
TEST(MainWindowProcedure, ColourChangeInvalidatesTheWholeClientArea)
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    strcpy(g_windowClassName, kTestClassName);
    ASSERT_NE(0, RegisterMainWindowClass(instance)) << GetLastError();
    ASSERT_TRUE(CreateMainWindow(instance, SW_SHOWNORMAL));
    RECT client = {};
    ASSERT_TRUE(GetClientRect(g_mainWindow, &client));
    ASSERT_FALSE(IsRectEmpty(&client));
    ValidateRect(g_mainWindow, nullptr);
    SendMessageA(g_mainWindow, WM_SYSCOLORCHANGE, 0, 0);
    RECT update = {};
    EXPECT_TRUE(GetUpdateRect(g_mainWindow, &update, FALSE)) << "nothing is to be painted again";
    EXPECT_TRUE(EqualRect(&client, &update));
    DestroyWindow(g_mainWindow);
    g_mainWindow = nullptr;
    UnregisterClassA(kTestClassName, instance);
}
}  // namespace
