// The end-to-end driver reads the format on its own, as an independent check of the program;
// its list of code-page marks must still name what the program's names, byte for byte.
#include "gtest/gtest.h"
#include "table/code_page.h"
#include "tools/outside/code_page.h"

TEST(CodePageMarks, TheDriverNamesTheSameCodePages)
{
    const int kMarkValues = 256;
    for (int mark = 0; mark < kMarkValues; ++mark)
        EXPECT_EQ(CodePageOfMark((unsigned char)mark), MarkCodePage((unsigned char)mark)) << "mark " << mark;
}
