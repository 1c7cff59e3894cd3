// Fuzzing inputs kept for what they reach in the table and the view: each must open or be
// refused, never crash or hang.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "tests/support/exercise.h"
#include "tests/support/files.h"
#include "tests/support/message_boxes.h"

TEST(Regression, EveryKeptFileIsHandled)
{
    std::vector<std::filesystem::path> kept;
    for (const auto& entry : std::filesystem::directory_iterator(RegressionPath("")))
        if (entry.path().extension() == ".dbf")
            kept.push_back(entry.path());
    std::sort(kept.begin(), kept.end());
    // An empty folder would pass without testing anything.
    ASSERT_FALSE(kept.empty()) << "no .dbf in " << RegressionPath("");
    for (const std::filesystem::path& path : kept)
    {
        SCOPED_TRACE(path.filename().string());
        MessageBoxCatcher boxes;
        ExerciseTable(path.string().c_str());
    }
}
