#pragma once

#include <stddef.h>

#include "platform/win32.h"

// Style of every box the table shows: no owner, one OK button, the information icon.
const UINT kMessageStyle = MB_OK | MB_ICONINFORMATION;

const int kProblemTextSize = 256;

// Where the failures of one opening of a table are told. The start opens the table because the
// user asked for it: its failures are message boxes. A reading that nobody asked for (a look,
// a paint) must not put up a box: its failure is a text that the window shows in one line.
struct OpenProblem
{
    char text[kProblemTextSize];
    DWORD error;  // the system's error code for a failure the system refused; 0 for any other
};

// Tells `text` under `caption`: in a box when `problem` is null, else into it (the caption
// left out).
void ReportFailure(OpenProblem* problem, const char* caption, const char* text);

// Tells the system's text for `code` the same way; "Error del sistema N" when the system has
// no text for it.
void ReportSystemError(OpenProblem* problem, const char* caption, DWORD code);
