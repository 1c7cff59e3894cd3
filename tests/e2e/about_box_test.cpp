// The About box: every way of opening it and every way of closing it. Keys are real input to
// the foreground window, so the accelerator table and the menu's access keys are what answer.
#include <tuple>

#include "tests/e2e/input.h"
#include "tests/e2e/zavrik_run.h"
#include "tools/outside/top_windows.h"
#include "tools/outside/wait.h"

namespace
{
// The caption and button text are matched exactly when the box and its button are looked up, so a
// changed wording in the program fails every case.
const char kAboutCaption[] = "Acerca de";
const char kOkText[] = "Aceptar";

enum class Opening
{
    MenuCommand,
    MenuKeys,  // Alt+U opens "Ayuda", A chooses "Acerca de ..."
    AltQuestionMark,
    AltSlash
};

enum class Closing
{
    ClickAceptar,
    Enter,
    Escape,
    CloseBox
};

// Open and Close only start an action and report whether the input could be given; the test itself
// waits for the box to appear or go.
class AboutBox : public ZavrikRun, public testing::WithParamInterface<std::tuple<Opening, Closing>>
{
protected:
    testing::AssertionResult Open(Opening way)
    {
        if (way == Opening::MenuCommand)
        {
            // Posted, not sent: a send would wait for the command's handler, and a modal box keeps
            // its handler from returning until the box is closed.
            PostMessageA(m_window, WM_COMMAND, kCommandAbout, 0);
            return testing::AssertionSuccess();
        }
        // Real key presses go to whichever window is in front, so the ways below need this one
        // there; the posted command above does not.
        if (!BringToFront(m_window))
            return testing::AssertionFailure() << "the main window does not come to the front";
        if (way == Opening::AltQuestionMark || way == Opening::AltSlash)
        {
            if (!PressAltCharacter(way == Opening::AltSlash ? '/' : '?'))
                return testing::AssertionFailure() << "no key types the character on this layout";
            return testing::AssertionSuccess();
        }
        PressAltCharacter('u');
        // Alt+U only opens the menu. The next key must wait for the popup, or it could arrive
        // before there is a menu to take it.
        testing::AssertionResult opened = WaitForPopupMenu();
        if (opened)
            PressKey('A');
        return opened;
    }

    testing::AssertionResult Close(Closing way, HWND dialog)
    {
        // Looked up for every way of closing, also those that do not use it, so each case checks
        // that the button exists.
        HWND ok = FindWindowExA(dialog, nullptr, "Button", kOkText);
        if (ok == nullptr)
            return testing::AssertionFailure() << "the box has no button \"" << kOkText << "\"";
        if (way == Closing::CloseBox)
        {
            // This is the message a click on the title bar's close box leads to. It needs no
            // foreground window, so it is posted before the box is brought forward.
            PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
            return testing::AssertionSuccess();
        }
        if (!BringToFront(dialog))
            return testing::AssertionFailure() << "the box does not come to the front";
        if (way == Closing::ClickAceptar)
        {
            RECT button;
            GetWindowRect(ok, &button);
            // The middle of the button in screen coordinates: edges at 100 and 180 give x = 140.
            ClickAt(POINT{(button.left + button.right) / 2, (button.top + button.bottom) / 2});
        }
        else
        {
            PressKey(way == Closing::Enter ? VK_RETURN : VK_ESCAPE);
        }
        return testing::AssertionSuccess();
    }
};

TEST_P(AboutBox, OpensAndCloses)
{
    PutTable(SmallTable());
    ASSERT_TRUE(Start());
    ASSERT_TRUE(WaitForMainWindow());
    ASSERT_TRUE(ShowsTable());  // the message loop runs

    ASSERT_TRUE(Open(std::get<0>(GetParam())));
    HWND dialog = WaitForProcessWindow(m_process.Handle(), m_process.Id(), kDialogClass, kAboutCaption,
                                       kReactTimeoutMs);
    ASSERT_NE(nullptr, dialog) << "no box \"" << kAboutCaption << "\"";
    EXPECT_EQ(m_window, GetWindow(dialog, GW_OWNER));
    EXPECT_FALSE(IsWindowEnabled(m_window)) << "the box is not modal";

    ASSERT_TRUE(Close(std::get<1>(GetParam()), dialog));
    ASSERT_TRUE(WaitForWindowGone(dialog, kReactTimeoutMs)) << "the box is still open";
    // Polled, because the other process enables its window in its own time, not necessarily by the
    // moment the box is seen to be gone.
    EXPECT_TRUE(WaitUntil(kReactTimeoutMs, [&] { return IsWindowEnabled(m_window) != FALSE; }));
    EXPECT_TRUE(m_process.IsRunning());

    PostMessageA(m_window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(EndsWithCode(0));
}

// Both name arrays are indexed by the enumerators' values, so their order must follow the enums:
// Opening::AltSlash is 3 and takes the fourth name.
const char* const kOpeningNames[] = {"MenuCommand", "MenuKeys", "AltQuestionMark", "AltSlash"};
const char* const kClosingNames[] = {"ClickAceptar", "Enter", "Escape", "CloseBox"};

// GoogleTest finds this overload through the namespace of the enums in the tuple, so it has to
// stay in the same namespace as they do.
void PrintTo(const std::tuple<Opening, Closing>& ways, std::ostream* out)
{
    *out << kOpeningNames[(int)std::get<0>(ways)] << " then " << kClosingNames[(int)std::get<1>(ways)];
}

// Builds names such as "MenuKeys_Enter". GoogleTest accepts only letters, digits and underscores
// here, and each name must be unique in the suite.
std::string CaseName(const testing::TestParamInfo<std::tuple<Opening, Closing>>& info)
{
    return std::string(kOpeningNames[(int)std::get<0>(info.param)]) + "_" +
           kClosingNames[(int)std::get<1>(info.param)];
}

// Every way of opening and every way of closing, each once.
INSTANTIATE_TEST_SUITE_P(Ways, AboutBox,
                         testing::Values(std::make_tuple(Opening::MenuCommand, Closing::ClickAceptar),
                                         std::make_tuple(Opening::MenuKeys, Closing::Enter),
                                         std::make_tuple(Opening::AltQuestionMark, Closing::Escape),
                                         std::make_tuple(Opening::AltSlash, Closing::CloseBox)),
                         CaseName);
}  // namespace
