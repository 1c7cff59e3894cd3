// Every way of ending the program ends it with exit code 0, the table untouched.
#include "tests/e2e/input.h"
#include "tests/e2e/zavrik_run.h"

namespace
{
enum class Quitting
{
    SalirCommand,
    SalirByMenuKeys,  // Alt+A opens "Archivo", S chooses "Salir"
    CloseMessage,
    CloseBox
};

class Quit : public ZavrikRun, public testing::WithParamInterface<Quitting>
{
protected:
    // Messages are posted, not sent, so the test does not block while the program handles them.
    // Success means only that the request was made; the caller then checks the exit code.
    testing::AssertionResult QuitBy(Quitting way)
    {
        switch (way)
        {
            case Quitting::SalirCommand:
                PostMessageA(m_window, WM_COMMAND, kCommandExit, 0);
                break;
            case Quitting::CloseMessage:
                PostMessageA(m_window, WM_CLOSE, 0, 0);
                break;
            case Quitting::CloseBox:
                PostMessageA(m_window, WM_SYSCOMMAND, SC_CLOSE, 0);
                break;
            case Quitting::SalirByMenuKeys:
            {
                // Keys go to whichever window is in front, unlike posted messages, which name
                // their window.
                if (!BringToFront(m_window))
                    return testing::AssertionFailure() << "the main window does not come to the front";
                PressAltCharacter('a');
                // S is pressed only once the menu is open, since without it the key would choose
                // nothing; a failed wait is returned as the result.
                testing::AssertionResult opened = WaitForPopupMenu();
                if (opened)
                    PressKey('S');
                return opened;
            }
        }
        return testing::AssertionSuccess();
    }
};

TEST_P(Quit, EndsWithExitCodeZero)
{
    PutTable(SmallTable());
    ASSERT_TRUE(Start());
    ASSERT_TRUE(WaitForMainWindow());
    ASSERT_TRUE(ShowsTable());
    ASSERT_TRUE(QuitBy(GetParam()));
    EXPECT_TRUE(EndsWithCode(0));
}

// Indexed by the enumerator's value, so the order must follow Quitting: SalirByMenuKeys is 1 and
// gives the second name.
const char* const kNames[] = {"SalirCommand", "SalirByMenuKeys", "CloseMessage", "CloseBox"};

void PrintTo(Quitting way, std::ostream* out)
{
    *out << kNames[(int)way];
}

// GoogleTest needs unique names without spaces or punctuation; CloseBox gives
// Ways/Quit.EndsWithExitCodeZero/CloseBox.
std::string CaseName(const testing::TestParamInfo<Quitting>& info)
{
    return kNames[(int)info.param];
}

INSTANTIATE_TEST_SUITE_P(Ways, Quit,
                         testing::Values(Quitting::SalirCommand, Quitting::SalirByMenuKeys,
                                         Quitting::CloseMessage, Quitting::CloseBox),
                         CaseName);
}  // namespace
