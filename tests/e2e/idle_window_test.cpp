// An unchanged table left shown is not painted again: a mark that this program draws into the
// client area stays there through the watch's looks at the file, and through the reading it
// makes every few looks, since none of them saw a change. A change of the table then repaints
// the window, mark and all: the watch was looking.
#include <string>

#include "app/table_watch.h"
#include "table/live_table.h"
#include "tests/e2e/zavrik_run.h"
#include "tests/support/table_bytes.h"
#include "tools/outside/pixels.h"
#include "tools/outside/wait.h"

namespace
{
// The looks this test makes the window take, beyond those of its own timer: two rounds of the
// quiet looks, each round ending in the reading that looks make in any case.
const int kLooks = 2 * kLooksBetweenReadings;
const int kMarkSize = 12;                       // pixels
const COLORREF kMarkColour = RGB(255, 0, 255);  // no paint of the program uses it
const uint32_t kMarkPixel = 0x00FF00FF;         // the same as captured, 0x00RRGGBB

// The mark's square at the bottom right of the client area.
RECT MarkArea(HWND window)
{
    RECT client = {};
    GetClientRect(window, &client);
    return RECT{client.right - 2 * kMarkSize, client.bottom - 2 * kMarkSize, client.right - kMarkSize,
                client.bottom - kMarkSize};
}

int DrawMark(HWND window)
{
    RECT area = MarkArea(window);
    HDC dc = GetDC(window);
    if (dc == nullptr)
        return 0;
    HBRUSH brush = CreateSolidBrush(kMarkColour);
    int drawn = brush != nullptr && FillRect(dc, &area, brush);
    if (brush != nullptr)
        DeleteObject(brush);
    ReleaseDC(window, dc);
    GdiFlush();
    return drawn;
}

// Every pixel of the mark's square is the mark's.
int ShowsMark(HWND window)
{
    Image client = CaptureClient(window);
    RECT area = MarkArea(window);
    if (client.width < area.right || client.height < area.bottom || area.left < 0 || area.top < 0)
        return 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (client.At(x, y) != kMarkPixel)
                return 0;
    return 1;
}

// Two records dated `day`/4/2024, of the same size whatever the price of milk.
Bytes Pantry(int day, const char* milkPrice)
{
    return TableBytes({{"NOMBRE", 'C', 10, 0}, {"PRECIO", 'N', 6, 2}})
        .Record("Pan         1.20")
        .Record(std::string("Leche     ") + milkPrice)
        .Date(24, 4, day)
        .DatabaseName("despensa")
        .Build();
}

// Writes `bytes` over the table from its start, as its owner does, sharing it.
int OwnerWrites(const std::string& path, const Bytes& bytes)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    DWORD written = 0;
    int wrote =
        WriteFile(file, bytes.data(), (DWORD)bytes.size(), &written, nullptr) && written == bytes.size();
    CloseHandle(file);
    return wrote;
}

class IdleWindow : public ZavrikRun
{
};

TEST_F(IdleWindow, OfAnUnchangedTableIsNotPaintedAgain)
{
    PutTable(Pantry(1, "  0.95"));
    ASSERT_TRUE(Start());
    ASSERT_TRUE(WaitForMainWindow());
    ASSERT_TRUE(ShowsTable());
    // Nothing left to paint from the start, so that the mark is not wiped by the first paint.
    ASSERT_TRUE(WaitUntil(kPaintTimeoutMs, [this] { return !GetUpdateRect(m_window, nullptr, FALSE); }));
    ASSERT_TRUE(DrawMark(m_window));
    ASSERT_TRUE(ShowsMark(m_window)) << "the mark drawn from outside does not show";

    // Each look is made now, and any paint it asked for is made before the mark is checked.
    for (int look = 1; look <= kLooks; ++look)
    {
        SendMessageA(m_window, WM_TIMER, kTableLookTimer, 0);
        RedrawWindow(m_window, nullptr, nullptr, RDW_UPDATENOW);
        ASSERT_TRUE(ShowsMark(m_window))
            << "the window was painted again with nothing changed, at look " << look;
    }

    Bytes repriced = Pantry(2, "  1.05");
    ASSERT_TRUE(OwnerWrites(m_tablePath, repriced)) << "error " << GetLastError();
    m_table = repriced;
    EXPECT_TRUE(ShowsTable());
    EXPECT_FALSE(ShowsMark(m_window));

    PostMessageA(m_window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(EndsWithCode(0));
}
}  // namespace
