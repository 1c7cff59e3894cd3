// A computer-based-training hook sees each box as it is activated, reads it, and closes it.
#include <windows.h>

#include <set>

#include "tests/support/message_boxes.h"

namespace
{
HHOOK g_hook = nullptr;
std::vector<ShownBox> g_boxes;
std::set<HWND> g_answered;  // boxes read and answered, until they are destroyed

std::string WindowText(HWND window)
{
    char text[1024] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

std::string ClassOf(HWND window)
{
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

struct BoxParts
{
    std::string text;
    int buttons = 0;
    bool okButton = false;
    bool informationIcon = false;
};

BOOL CALLBACK ReadChild(HWND child, LPARAM parts)
{
    BoxParts* box = (BoxParts*)parts;
    std::string kind = ClassOf(child);
    if (kind == "Button")
    {
        ++box->buttons;
        box->okButton = box->okButton || GetDlgCtrlID(child) == IDOK;
    }
    else if (kind == "Static" && (GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
    {
        HICON icon = (HICON)SendMessageA(child, STM_GETICON, 0, 0);
        box->informationIcon = icon != nullptr && icon == LoadIconA(nullptr, IDI_INFORMATION);
    }
    else if (kind == "Static" && !WindowText(child).empty())
    {
        box->text = WindowText(child);
    }
    return TRUE;
}

// Under Wine the hook also sees a box of another process on the same display activated over
// this thread's windows, and sees a box of its own activated again when the display hands it
// the focus before it has taken in the OK posted to it. Only this thread's boxes are read, each
// at its first activation.
bool IsOwnBox(HWND window)
{
    return GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId() && ClassOf(window) == "#32770";
}

void ReadAndAnswer(HWND box)
{
    BoxParts parts;
    EnumChildWindows(box, ReadChild, (LPARAM)&parts);
    unsigned style = (parts.buttons == 1 && parts.okButton ? MB_OK : 0xFu) |
                     (parts.informationIcon ? MB_ICONINFORMATION : 0u);
    g_boxes.push_back(ShownBox{WindowText(box), parts.text, style, GetWindow(box, GW_OWNER) != nullptr});
    PostMessageA(box, WM_COMMAND, IDOK, 0);
}

LRESULT CALLBACK WatchBoxes(int code, WPARAM wParam, LPARAM lParam)
{
    HWND window = (HWND)wParam;
    if (code == HCBT_DESTROYWND)
        g_answered.erase(window);
    if (code == HCBT_ACTIVATE && IsOwnBox(window) && g_answered.insert(window).second)
        ReadAndAnswer(window);
    return CallNextHookEx(g_hook, code, wParam, lParam);
}
}  // namespace

MessageBoxCatcher::MessageBoxCatcher()
{
    g_boxes.clear();
    g_answered.clear();
    g_hook = SetWindowsHookExA(WH_CBT, WatchBoxes, nullptr, GetCurrentThreadId());
}

MessageBoxCatcher::~MessageBoxCatcher()
{
    UnhookWindowsHookEx(g_hook);
    g_hook = nullptr;
    g_boxes.clear();
    g_answered.clear();
}

std::vector<ShownBox> MessageBoxCatcher::Boxes() const
{
    return g_boxes;
}
