// The stand-in's own view of the failures a test or a fuzzing input asked for
// (PlatformFailCall in native_probe.h).
#pragma once

#include "platform/win32.h"

// 0 when this call of `function` goes ahead; else the error it must fail with, which is then
// the last error too.
DWORD InjectedFailure(const char* function);
