// Every wait of the driver polls with a deadline, so none of them can hang.
#pragma once

#include <windows.h>

const DWORD kPollIntervalMs = 10;

// Generous bounds: a slow machine takes far less, and a failure costs no more than this.
const DWORD kStartTimeoutMs = 30000;  // until the program shows its first window
const DWORD kPaintTimeoutMs = 20000;  // until a window shows what is expected
const DWORD kReactTimeoutMs = 10000;  // until a window answers a command or a key
const DWORD kExitTimeoutMs = 15000;   // until the program has ended

// Polls `condition` until it holds or `timeoutMs` has passed: 1 when it held.
template <class Condition>
int WaitUntil(DWORD timeoutMs, Condition condition)
{
    ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;)
    {
        if (condition())
            return 1;
        if (GetTickCount64() >= deadline)
            return 0;
        Sleep(kPollIntervalMs);
    }
}
