// The picture the driver saves of a window, for --screenshot and for failed checks, holds
// exactly the pixels of the window, read back from the file.
#include "tests/e2e/png.h"
#include "tests/e2e/zavrik_run.h"

namespace
{
class SavedPicture : public ZavrikRun
{
protected:
    void TearDown() override
    {
        ZavrikRun::TearDown();
        DeleteFileA(PicturePath().c_str());
    }

    // Beside the folder, which must hold the table alone.
    std::string PicturePath() const { return m_folder + ".png"; }
};

TEST_F(SavedPicture, HoldsThePixelsOfTheWindow)
{
    PutTable(SmallTable());
    ASSERT_TRUE(Start());
    ASSERT_TRUE(WaitForMainWindow());
    ASSERT_TRUE(ShowsTable());
    Image window = CaptureWindow(m_window);
    ASSERT_TRUE(WritePng(PicturePath(), window)) << PicturePath();

    Image saved = ReadPng(PicturePath());
    EXPECT_EQ(window.width, saved.width);
    EXPECT_EQ(window.height, saved.height);
    EXPECT_EQ(0, CountDifferences(saved, window, nullptr));
    PostMessageA(m_window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(EndsWithCode(0));
}
}  // namespace
