// The main window's class as the program registers it, from the program's own code and
// resources built into this test.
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
}  // namespace
