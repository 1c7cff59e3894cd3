// Files that once broke the program: each must open or be refused, never crash or hang.
#include <filesystem>

#include "gtest/gtest.h"
#include "tests/support/exercise.h"
#include "tests/support/files.h"
#include "tests/support/message_boxes.h"

TEST(Regression, EveryKeptFileIsHandled)
{
    for (const auto& entry : std::filesystem::directory_iterator(RegressionPath("")))
    {
        if (entry.path().extension() != ".dbf")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        MessageBoxCatcher boxes;
        ExerciseTable(entry.path().string().c_str());
    }
}
