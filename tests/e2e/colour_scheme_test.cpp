// The window in the user's colours: with a dark scheme applied to the session, the table is
// drawn in the scheme's text colour straight on the scheme's window colour, with no box of the
// context's default white behind its texts; and in the session's scheme as in the dark one, a
// text that runs into the next column is hidden under the next column's text, which shows on a
// box of the window's colour, while the rest of it still shows. The scheme is the session's
// (SetSysColors, which also tells every window), and the colours the session had are given back
// at the end of each test, whatever happened in it.
#include <stdint.h>

#include "tests/e2e/zavrik_run.h"
#include "tests/support/table_bytes.h"
#include "tools/outside/expected_view.h"
#include "tools/outside/pixels.h"
#include "tools/outside/table_reading.h"
#include "tools/outside/text_render.h"
#include "tools/outside/view_check.h"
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

// One record whose name, in capitals with no accent (nothing in the rows the line above
// shares), runs far into the next column, past the end of the town drawn there.
const char kLongName[] = "CASTANO GOMEZ JOSE MARIA";
const char kTown[] = "Almeria";

Bytes LongNameTable()
{
    return TableBytes({{"NOMBRE", 'C', sizeof kLongName - 1, 0}, {"CIUDAD", 'C', sizeof kTown - 1, 0}})
        .Record(std::string(kLongName) + kTown)
        .DatabaseName("socios")
        .Build();
}

struct SchemeCase
{
    const char* name;
    const COLORREF* scheme;  // null: the session's own
};

void PrintTo(const SchemeCase& scheme, std::ostream* out)
{
    *out << scheme.name;
}

class LongText : public ColourScheme, public testing::WithParamInterface<SchemeCase>
{
};

int CountPixels(const Image& image, uint32_t pixel)
{
    int count = 0;
    for (uint32_t each : image.pixels)
        count += each == pixel;
    return count;
}

TEST_P(LongText, IsHiddenUnderTheNextColumnsText)
{
    if (GetParam().scheme != nullptr)
    {
        ASSERT_TRUE(m_colours.Apply(GetParam().scheme));
    }
    PutTable(LongNameTable());
    ASSERT_TRUE(Start());
    ASSERT_TRUE(WaitForMainWindow());
    ASSERT_TRUE(ShowsTable());
    Image client = CaptureClient(m_window);
    ASSERT_FALSE(client.pixels.empty());
    Layout layout = LayoutOf(m_window);
    // The paint's last text is the town, in the row of the name.
    std::vector<PlacedText> texts = ExpectedTexts(TableReading(m_table), client.width, client.height, layout);
    ASSERT_EQ(kTown, texts.back().text);
    const PlacedText& town = texts.back();
    int nameEnd = layout.leftMargin + TextWidth(kLongName);
    RECT townBox = {town.x, town.y, town.x + TextWidth(kTown), town.y + TextHeight()};
    ASSERT_LT(townBox.right, nameEnd) << "the name must run on past the town";

    Image underTown = Crop(client, townBox);
    ASSERT_FALSE(underTown.pixels.empty());
    Image townAlone = Crop(RenderTexts({town}, client.width, client.height, layout.linePitch), townBox);
    POINT first = {};
    EXPECT_EQ(0, CountDifferences(underTown, townAlone, &first))
        << "under the town, the name shows at (" << first.x << ", " << first.y << ") of its box";
    RECT nameBeyond = {townBox.right, townBox.top, nameEnd, townBox.bottom};
    uint32_t textPixel = GetSysColor(COLOR_WINDOWTEXT);
    textPixel = (GetRValue(textPixel) << 16) | (GetGValue(textPixel) << 8) | GetBValue(textPixel);
    Image beyondTown = Crop(client, nameBeyond);
    ASSERT_FALSE(beyondTown.pixels.empty());
    EXPECT_GT(CountPixels(beyondTown, textPixel), 0) << "the name no longer runs on past the town";
    PostMessageA(m_window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(EndsWithCode(0));
}

INSTANTIATE_TEST_SUITE_P(Schemes, LongText,
                         testing::Values(SchemeCase{"SessionScheme", nullptr},
                                         SchemeCase{"DarkScheme", kDarkScheme}),
                         [](const testing::TestParamInfo<SchemeCase>& info)
                         { return std::string(info.param.name); });
}  // namespace
