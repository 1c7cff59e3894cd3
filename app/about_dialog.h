// The About box's dialog procedure.
#pragma once

#include <windows.h>

// Closes the box on "Aceptar", Enter, Esc or the close box, with the command as the result.
INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
