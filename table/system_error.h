#pragma once

#include "platform/win32.h"

// Style of every box the table shows: no owner, one OK button, the information icon.
const UINT kMessageStyle = MB_OK | MB_ICONINFORMATION;

// Shows the system's text for `code` under `caption`; "Error del sistema N" when the system
// has no text for it.
void ReportSystemError(const char* caption, DWORD code);
