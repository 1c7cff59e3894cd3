// The main window drawn into a context of another's, as PrintWindow, capture and magnifier
// tools and thumbnails ask for it (WM_PRINT, then WM_PRINTCLIENT): the picture is the one the
// screen shows. From the program's own window code, built into this test with the example
// table, since Wine delivers a context only to a window of the process that made it. The
// bitmaps start in a colour that neither the background nor the text has, so that what is
// left undrawn shows; and the table is held no longer than the message. The tests share the
// screen with the end-to-end ones: each needs its window uncovered.
#include <string.h>
#include <windows.h>

#include "app/globals.h"
#include "app/main_window.h"
#include "app/table_watch.h"
#include "gtest/gtest.h"
#include "table/dbf_table.h"
#include "tools/outside/pixels.h"

namespace
{
const char kTestClassName[] = "ZAVRIK_PRINT_TEST";
const COLORREF kUndrawn = RGB(255, 0, 255);
const uint32_t kUndrawnPixel = 0xFF00FF;
// Small enough that rows and columns of the example table lie beyond the client area.
const int kSmallWidth = 320;
const int kSmallHeight = 200;

class PrintedWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        m_instance = GetModuleHandleA(nullptr);
        strcpy(g_windowClassName, kTestClassName);
        ASSERT_NE(0, RegisterMainWindowClass(m_instance)) << GetLastError();
        g_table = new DbfTable;
        ASSERT_EQ(1, g_table->Open(ZAVRIK_EXAMPLE_TABLE));
        ASSERT_TRUE(CreateMainWindow(m_instance, SW_SHOWNORMAL));
        StartTableWatch(g_mainWindow, ZAVRIK_EXAMPLE_TABLE);
        SetForegroundWindow(g_mainWindow);
    }

    void TearDown() override
    {
        if (g_mainWindow != nullptr)
            DestroyWindow(g_mainWindow);
        g_mainWindow = nullptr;
        delete g_table;
        g_table = nullptr;
        UnregisterClassA(kTestClassName, m_instance);
    }

    // A bitmap of the given size, in the undrawn colour, selected into a memory context.
    struct Canvas
    {
        Canvas(int width, int height) : width(width), height(height)
        {
            dc = CreateCompatibleDC(nullptr);
            void* bits = nullptr;
            bitmap = CreateCanvasBitmap(dc, width, height, &bits);
            previous = SelectObject(dc, bitmap);
            RECT all = {0, 0, width, height};
            HBRUSH undrawn = CreateSolidBrush(kUndrawn);
            FillRect(dc, &all, undrawn);
            DeleteObject(undrawn);
        }
        ~Canvas()
        {
            SelectObject(dc, previous);
            DeleteObject(bitmap);
            DeleteDC(dc);
        }
        Image Pixels() const { return ReadCanvas(bitmap, width, height); }

        int width;
        int height;
        HDC dc;
        HBITMAP bitmap;
        HGDIOBJ previous;
    };

    // Repainted now, and the screen's pixels of it read back.
    Image Shown()
    {
        RedrawWindow(g_mainWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        return CaptureClient(g_mainWindow);
    }

    HINSTANCE m_instance = nullptr;
};

// The table as its owner may then open it: exclusively.
testing::AssertionResult HoldsNothingOfTheTable()
{
    HANDLE file = CreateFileA(ZAVRIK_EXAMPLE_TABLE, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return testing::AssertionFailure() << "the table is still held: error " << GetLastError();
    CloseHandle(file);
    return testing::AssertionSuccess();
}

testing::AssertionResult SamePicture(const Image& printed, const Image& shown)
{
    if (printed.pixels.empty() || shown.pixels.empty())
        return testing::AssertionFailure() << "no picture, or no capture of the screen";
    POINT first = {};
    long differences = CountDifferences(printed, shown, &first);
    if (differences == 0)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << differences << " pixels differ from the screen's, the first at ("
                                       << first.x << ", " << first.y << ")";
}

// At the window's own size, and at a size where rows and columns lie beyond the client area.
TEST_F(PrintedWindow, ClientAreaEqualsTheScreen)
{
    for (bool small : {false, true})
    {
        SCOPED_TRACE(small ? "small window" : "default window");
        if (small)
        {
            ASSERT_TRUE(SetWindowPos(g_mainWindow, nullptr, 0, 0, kSmallWidth, kSmallHeight,
                                     SWP_NOMOVE | SWP_NOZORDER));
        }
        RECT client;
        ASSERT_TRUE(GetClientRect(g_mainWindow, &client));
        Image shown = Shown();
        Canvas canvas(client.right, client.bottom);
        ASSERT_TRUE(PrintWindow(g_mainWindow, canvas.dc, PW_CLIENTONLY));
        EXPECT_TRUE(SamePicture(canvas.Pixels(), shown));
        EXPECT_TRUE(HoldsNothingOfTheTable());
    }
}

// WM_PRINTCLIENT on its own, into a context larger than the client area: the picture inside,
// nothing beyond it, and the context's colours, background mode and clipping as they were.
TEST_F(PrintedWindow, PrintClientDrawsTheClientAreaOnlyAndLeavesTheContextAsItWas)
{
    ASSERT_TRUE(
        SetWindowPos(g_mainWindow, nullptr, 0, 0, kSmallWidth, kSmallHeight, SWP_NOMOVE | SWP_NOZORDER));
    RECT client;
    ASSERT_TRUE(GetClientRect(g_mainWindow, &client));
    Image shown = Shown();
    Canvas canvas(2 * client.right, 2 * client.bottom);
    // The background as WM_PRINT would have it erased first, inside the client area only.
    FillRect(canvas.dc, &client, GetSysColorBrush(COLOR_WINDOW));
    SetTextColor(canvas.dc, RGB(255, 0, 0));
    SetBkColor(canvas.dc, RGB(0, 255, 0));
    SetBkMode(canvas.dc, OPAQUE);
    RECT clipBefore = {};
    GetClipBox(canvas.dc, &clipBefore);
    SendMessageA(g_mainWindow, WM_PRINTCLIENT, (WPARAM)canvas.dc, PRF_CLIENT);

    EXPECT_EQ(RGB(255, 0, 0), GetTextColor(canvas.dc));
    EXPECT_EQ(RGB(0, 255, 0), GetBkColor(canvas.dc));
    EXPECT_EQ(OPAQUE, GetBkMode(canvas.dc));
    RECT clipAfter = {};
    GetClipBox(canvas.dc, &clipAfter);
    EXPECT_TRUE(EqualRect(&clipBefore, &clipAfter));
    Image printed = canvas.Pixels();
    EXPECT_TRUE(SamePicture(Crop(printed, client), shown));
    long beyond = 0;
    for (int y = 0; y < printed.height; ++y)
        for (int x = 0; x < printed.width; ++x)
            beyond += (x >= client.right || y >= client.bottom) && printed.At(x, y) != kUndrawnPixel;
    EXPECT_EQ(0, beyond) << "pixels drawn beyond the client area";
}
}  // namespace
