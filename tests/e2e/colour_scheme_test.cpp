// The window in the user's colours: with a dark scheme applied to the session, the table is
// drawn in the scheme's text colour straight on the scheme's window colour, with no box of the
// context's default white behind its texts. The scheme is the session's (SetSysColors, which
// also tells every window), and the colours the session had are given back at the end of each
// test, whatever happened in it.
#include <stdint.h>

#include "tests/e2e/zavrik_run.h"
#include "tools/outside/pixels.h"
#include "tools/outside/wait.h"

namespace
{
const int kSchemeElements[] = {COLOR_WINDOW, COLOR_WINDOWTEXT};
const int kSchemeSize = sizeof kSchemeElements / sizeof kSchemeElements[0];
// Black window, yellow text: no mix of the two is white, the colour of the default box.
const COLORREF kDarkScheme[kSchemeSize] = {RGB(0, 0, 0), RGB(255, 255, 0)};
const uint32_t kDarkWindowPixel = 0x000000;
const uint32_t kDarkTextPixel = 0xFFFF00;
const uint32_t kDefaultBoxPixel = 0xFFFFFF;

// The session's colours of the scheme's elements, put back when the object ends.
class SessionColours
{
public:
    SessionColours()
    {
        for (int i = 0; i < kSchemeSize; i++)
            m_saved[i] = GetSysColor(kSchemeElements[i]);
    }
    ~SessionColours() { SetSysColors(kSchemeSize, kSchemeElements, m_saved); }
    int Apply(const COLORREF* scheme) { return SetSysColors(kSchemeSize, kSchemeElements, scheme) != 0; }

private:
    SessionColours(const SessionColours&);
    SessionColours& operator=(const SessionColours&);

    COLORREF m_saved[kSchemeSize];
};

class ColourScheme : public ZavrikRun
{
protected:
    // Every pixel of the client area is the dark window's or a shade towards its text colour,
    // and the text colour itself is drawn.
    testing::AssertionResult ShowsOnlyDarkSchemeColours()
    {
        Image client = CaptureClient(m_window);
        if (client.pixels.empty())
            return testing::AssertionFailure() << "no capture of the client area";
        if (client.At(client.width - 1, client.height - 1) != kDarkWindowPixel)
            return testing::AssertionFailure() << "the background is not the scheme's window colour";
        long textPixels = 0;
        for (int y = 0; y < client.height; y++)
            for (int x = 0; x < client.width; x++)
            {
                uint32_t pixel = client.At(x, y);
                if (pixel == kDefaultBoxPixel)
                    return testing::AssertionFailure() << "a white pixel at (" << x << ", " << y << ")";
                textPixels += pixel == kDarkTextPixel;
            }
        if (textPixels == 0)
            return testing::AssertionFailure() << "no pixel in the scheme's text colour";
        return testing::AssertionSuccess();
    }

    SessionColours m_colours;
};

TEST_F(ColourScheme, AppliedBeforeTheStartIsUsed)
{
    ASSERT_TRUE(m_colours.Apply(kDarkScheme));
    PutTable(SmallTable());
    ASSERT_TRUE(Start());
    ASSERT_TRUE(WaitForMainWindow());
    EXPECT_TRUE(ShowsTable());
    EXPECT_TRUE(ShowsOnlyDarkSchemeColours());
    PostMessageA(m_window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(EndsWithCode(0));
}
}  // namespace
