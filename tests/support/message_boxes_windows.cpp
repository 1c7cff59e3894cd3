// A computer-based-training hook sees each box as it is activated, reads it, and closes it.
#include <windows.h>

#include "tests/support/message_boxes.h"

namespace
{
HHOOK g_hook = nullptr;
std::vector<ShownBox> g_boxes;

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

LRESULT CALLBACK WatchBoxes(int code, WPARAM wParam, LPARAM lParam)
{
    HWND window = (HWND)wParam;
    if (code == HCBT_ACTIVATE && ClassOf(window) == "#32770")
    {
        BoxParts parts;
        EnumChildWindows(window, ReadChild, (LPARAM)&parts);
        unsigned style = (parts.buttons == 1 && parts.okButton ? MB_OK : 0xFu) |
                         (parts.informationIcon ? MB_ICONINFORMATION : 0u);
        g_boxes.push_back(
            ShownBox{WindowText(window), parts.text, style, GetWindow(window, GW_OWNER) != nullptr});
        PostMessageA(window, WM_COMMAND, IDOK, 0);
    }
    return CallNextHookEx(g_hook, code, wParam, lParam);
}
}  // namespace

MessageBoxCatcher::MessageBoxCatcher()
{
    g_boxes.clear();
    g_hook = SetWindowsHookExA(WH_CBT, WatchBoxes, nullptr, GetCurrentThreadId());
}

MessageBoxCatcher::~MessageBoxCatcher()
{
    UnhookWindowsHookEx(g_hook);
    g_hook = nullptr;
    g_boxes.clear();
}

std::vector<ShownBox> MessageBoxCatcher::Boxes() const
{
    return g_boxes;
}
