// The layout that the paint and every reader of the window's texts share: its sizes at a
// resolution, where lines and columns are, and which of them reach a clip box (the paint draws
// exactly those, and the accessible tree holds exactly those).
#include "view/layout.h"
#include "gtest/gtest.h"

namespace
{
struct DpiCase
{
    const char* name;
    int dpiX;
    int dpiY;
    ViewMetrics expected;  // left margin, column pitch, line pitch, first line's y
};

const DpiCase kDpiCases[] = {
    {"Layout", 96, 96, {15, 100, 15, 15}},
    {"Double", 192, 192, {30, 200, 30, 30}},
    {"RoundedHalfUp", 144, 144, {23, 150, 23, 23}},
    {"AcrossAndDownApart", 288, 96, {45, 300, 15, 15}},
    {"UnknownIsTheLayouts", 0, -1, {15, 100, 15, 15}},
    {"NeverBelowOneUnit", 1, 1, {1, 1, 1, 1}},
};

void PrintTo(const DpiCase& c, std::ostream* out)
{
    *out << c.name;
}

class MetricsAtDpi : public testing::TestWithParam<DpiCase>
{
};

TEST_P(MetricsAtDpi, ScaleEverySize)
{
    const DpiCase& c = GetParam();
    ViewMetrics metrics = MetricsForDpi(c.dpiX, c.dpiY);
    EXPECT_EQ(c.expected.leftMargin, metrics.leftMargin);
    EXPECT_EQ(c.expected.columnPitch, metrics.columnPitch);
    EXPECT_EQ(c.expected.linePitch, metrics.linePitch);
    EXPECT_EQ(c.expected.firstLineY, metrics.firstLineY);
}

INSTANTIATE_TEST_SUITE_P(Resolutions, MetricsAtDpi, testing::ValuesIn(kDpiCases),
                         [](const testing::TestParamInfo<DpiCase>& info) { return info.param.name; });

// Four summary lines, an empty one, two heading rows, another empty one, then the records.
TEST(Layout, PlacesLinesAndColumnsFromTheFirstLine)
{
    ViewMetrics metrics = MetricsForDpi(96, 96);
    EXPECT_EQ(15, LineY(metrics, kSummaryLine));
    EXPECT_EQ(15 + 15 * 5, LineY(metrics, kHeadingLine));
    EXPECT_EQ(15 + 15 * 8, LineY(metrics, kRecordLine));
    EXPECT_EQ(LineY(metrics, kSummaryLine), LineY(metrics, kProblemLine));
    EXPECT_EQ(15 + 15 * (int64_t)3000000000, LineY(metrics, 3000000000)) << "a far row's y overflows";
    EXPECT_EQ(15, ColumnX(metrics, 0));
    EXPECT_EQ(15 + 100 * 3, ColumnX(metrics, 3));
}

struct ReachCase
{
    const char* name;
    int64_t count;
    LONG top;
    LONG bottom;
    int64_t first;
    int64_t end;
};

// Ten rows from y 135, each a band 16 high at a pitch of 15 (so each meets the next).
const ReachCase kReachCases[] = {
    {"WholeWindow", 10, 0, 722, 0, 10},
    {"CutByTheBottom", 100, 0, 200, 0, 5},
    {"OnePixelInTwoBands", 10, 150, 151, 0, 2},
    {"TheLastPixelOfOneAndTheFirstOfTheNext", 10, 165, 166, 1, 3},
    {"AboveEveryRow", 10, 0, 135, 0, 0},
    {"BelowEveryRow", 10, 1000, 1100, 57, 57},
    {"NoRows", 0, 0, 722, 0, 0},
};

void PrintTo(const ReachCase& c, std::ostream* out)
{
    *out << c.name;
}

class LinesReachingClip : public testing::TestWithParam<ReachCase>
{
};

TEST_P(LinesReachingClip, AreThoseWhoseBandMeetsIt)
{
    const ReachCase& c = GetParam();
    ViewMetrics metrics = MetricsForDpi(96, 96);
    int64_t first = -1;
    int64_t end = -1;
    LinesReaching(metrics, LineY(metrics, kRecordLine), c.count, 16, c.top, c.bottom, &first, &end);
    EXPECT_EQ(c.first, first);
    EXPECT_EQ(c.end, end);
}

INSTANTIATE_TEST_SUITE_P(Clips, LinesReachingClip, testing::ValuesIn(kReachCases),
                         [](const testing::TestParamInfo<ReachCase>& info) { return info.param.name; });

// A column reaches the clip box when it starts left of its right edge.
TEST(Layout, ColumnsReachingARightEdge)
{
    ViewMetrics metrics = MetricsForDpi(96, 96);
    const struct
    {
        int count;
        LONG right;
        int expected;
    } kCases[] = {{9, 952, 9}, {20, 952, 10}, {9, 15, 0}, {9, 16, 1}, {9, 115, 1}, {9, 116, 2}, {0, 952, 0}};
    for (const auto& c : kCases)
        EXPECT_EQ(c.expected, ColumnsReaching(metrics, c.count, c.right))
            << c.count << " columns, right " << c.right;
}
}  // namespace
