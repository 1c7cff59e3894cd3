// At 144 DPI the objects of the accessible tree are where the scaled paint draws their texts:
// their boxes grow with the layout and the font, as the picture does.
#include <oleacc.h>

#include "tests/e2e/accessible_run.h"
#include "tests/e2e/zavrik_run.h"
#include "tests/support/table_bytes.h"
#include "tools/outside/view_check.h"

namespace
{
const int kHighDpi = 144;

class HighDpiTree : public ZavrikRun
{
};

TEST_F(HighDpiTree, ObjectsAreWhereTheScaledPaintDrawsTheirTexts)
{
    PutTable(TableBytes({{"PRODUCTO", 'C', 12, 0}, {"PRECIO", 'N', 6, 2}})
                 .Record("Jengibre      2.40")
                 .Record("Yogur griego  1.15")
                 .DatabaseName("Pequeyogpq")
                 .Build());
    ASSERT_TRUE(Start());
    ASSERT_TRUE(WaitForMainWindow());
    ASSERT_TRUE(ShowsTable());
    Layout layout = LayoutOf(m_window);
    ASSERT_EQ(Layout(kHighDpi, kHighDpi).linePitch, layout.linePitch) << "the prefix is not at 144 DPI";
    Walk walk;
    ASSERT_TRUE(WalkOf(m_window, &walk));
    TableReading reading(m_table);
    EXPECT_TRUE(TreeShows(walk, m_window, reading, layout));
    std::vector<const WalkedObject*> cells = ObjectsOfRole(walk, ROLE_SYSTEM_CELL);
    ASSERT_EQ(4u, cells.size());
    EXPECT_EQ(layout.columnPitch, cells[0]->box.right - cells[0]->box.left);
    EXPECT_EQ(layout.linePitch, cells[2]->box.top - cells[0]->box.top);
    PostMessageA(m_window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(EndsWithCode(0));
}
}  // namespace
