// Real keyboard and mouse input, as a user gives it: keys go to the foreground window, so the
// program's own message loop, accelerators included, is what answers them.
#pragma once

#include <windows.h>

// Makes `window` the foreground window: 1 when it is.
int BringToFront(HWND window);

// One key pressed and released.
void PressKey(WORD virtualKey);

// The key that types `character` on the current keyboard layout, pressed with Alt held (and
// Shift too when the layout needs it for that character): 0 when no key types it.
int PressAltCharacter(char character);

// A left click at a point of the screen.
void ClickAt(POINT screenPoint);
