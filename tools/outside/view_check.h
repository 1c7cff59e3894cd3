// Waiting for a window of the program to show what the driver expects of it.
#pragma once

#include <windows.h>

#include "tools/outside/expected_view.h"
#include "tools/outside/pixels.h"
#include "tools/outside/table_reading.h"

// The layout at the DPI of the window's device context; the program's paint context has it.
Layout LayoutOf(HWND window);

// The driver's drawing of the table's paint at the window's client size and DPI; empty when
// the window has no client area.
Image ExpectedClient(HWND window, const TableReading& table);

// Captures the client area until it equals `expected`, the window has gone or the timeout
// has passed: 1 when it did. `last` receives the last capture.
int WaitForClient(HWND window, const Image& expected, DWORD timeoutMs, Image* last);
