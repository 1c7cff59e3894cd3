// Keeps the desktop of a Wine session open for as long as the session's holder runs. Wine
// closes a desktop about a second after the last program on it has ended, and a program
// started while it closes cannot start (CreateProcess fails with ERROR_INTERNAL_ERROR); one
// window of its own, never shown, makes this program a user of the desktop. It says "ready" on
// its standard output once the window is there, and ends when its standard input does.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    if (window == nullptr)
        return 1;
    static const char kReady[] = "ready\n";
    DWORD count = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), kReady, sizeof kReady - 1, &count, nullptr);
    char byte = 0;
    while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), &byte, 1, &count, nullptr) && count > 0)
    {
    }
    DestroyWindow(window);
    return 0;
}
