/*
 * Builds keyboard and mouse events and injects them through SendInput. Keys go through PressChord,
 * with or without modifiers; clicks go through MouseInput, which scales screen pixels to absolute
 * coordinates. Keys reach whichever window is in front, so a caller brings its window forward
 * first.
 */
#include "tests/e2e/input.h"

#include <vector>

#include "tools/outside/wait.h"

namespace
{
const int kAbsoluteRange = 65535;  // the span of absolute mouse coordinates
const SHORT kNoKey = -1;
const int kShiftState = 1;  // in VkKeyScanA's high byte

INPUT KeyInput(WORD virtualKey, bool release)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.dwFlags = release ? KEYEVENTF_KEYUP : 0;
    return input;
}

// Presses the modifiers in order, then the key, and releases all in the reverse order.
void PressChord(const std::vector<WORD>& modifiers, WORD key)
{
    std::vector<INPUT> inputs;
    for (WORD modifier : modifiers)
        inputs.push_back(KeyInput(modifier, false));
    inputs.push_back(KeyInput(key, false));
    inputs.push_back(KeyInput(key, true));
    for (auto modifier = modifiers.rbegin(); modifier != modifiers.rend(); ++modifier)
        inputs.push_back(KeyInput(*modifier, true));
    // One call for the whole chord keeps other input from landing between its events.
    SendInput((UINT)inputs.size(), inputs.data(), sizeof(INPUT));
}

// Rounds to the nearest step, the last pixel mapping to the full range: on a 1920-pixel screen,
// 960 gives 32785 and 1919 gives 65535.
LONG Absolute(LONG coordinate, int screenSize)
{
    return (LONG)(((long long)coordinate * kAbsoluteRange + screenSize / 2) / (screenSize - 1));
}

INPUT MouseInput(POINT point, DWORD flags)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = Absolute(point.x, GetSystemMetrics(SM_CXSCREEN));
    input.mi.dy = Absolute(point.y, GetSystemMetrics(SM_CYSCREEN));
    input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE;
    return input;
}
}  // namespace

int BringToFront(HWND window)
{
    return WaitUntil(kReactTimeoutMs,
                     [&]
                     {
                         // Success is read from the system on each try, not taken from the request
                         // below.
                         if (GetForegroundWindow() == window)
                             return true;
                         SetForegroundWindow(window);
                         return false;
                     });
}

void PressKey(WORD virtualKey)
{
    PressChord({}, virtualKey);
}

int PressAltCharacter(char character)
{
    SHORT scan = VkKeyScanA(character);
    // Must precede the split into bytes, where -1 would read as key 0xFF with Shift.
    if (scan == kNoKey)
        return 0;
    std::vector<WORD> modifiers = {VK_MENU};
    if (HIBYTE(scan) & kShiftState)
        modifiers.push_back(VK_SHIFT);
    PressChord(modifiers, LOBYTE(scan));
    return 1;
}

void ClickAt(POINT screenPoint)
{
    // The move places the cursor; the button events carry no move flag, so they act where it
    // stands.
    INPUT inputs[] = {MouseInput(screenPoint, MOUSEEVENTF_MOVE),
                      MouseInput(screenPoint, MOUSEEVENTF_LEFTDOWN),
                      MouseInput(screenPoint, MOUSEEVENTF_LEFTUP)};
    SendInput(3, inputs, sizeof(INPUT));
}
