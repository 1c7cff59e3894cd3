// What the native stand-in lets tests observe: the boxes shown, the texts drawn on a
// recording canvas, and the objects still held; and the failures they make it give.
#pragma once

#ifndef _WIN32
#include <stdint.h>

#include <string>
#include <vector>

#include "platform/win32.h"

struct PlatformMessageBox
{
    HWND owner;
    std::string text;
    std::string caption;
    UINT style;
};

// Every box shown since the last clear, in order.
const std::vector<PlatformMessageBox>& PlatformMessageBoxes();
void PlatformClearMessageBoxes();

struct PlatformTextOut
{
    int x;
    int y;
    std::string text;
    bool opaque;  // drawn on `box`, filled with the background colour
    RECT box;
};

// A device context that records its text output. By default it clips nothing and is a screen
// of 96 dots per inch, whose font's every character is `charWidth` wide.
struct PlatformCanvas
{
    std::vector<PlatformTextOut> texts;
    bool clipped = false;
    RECT clip = {0, 0, 0, 0};
    LONG textHeight = 16;
    LONG charWidth = 7;
    int dpiX = 96;
    int dpiY = 96;
};

// The code page that CP_ACP stands for (GetACP); 1252 until a test sets another.
void PlatformSetAnsiCodePage(UINT codePage);

// Handles and views that have been created and not yet released.
int PlatformHeldObjectCount();

// Queues a failure, as the system may give one: the `nth` call from now (1 for the next) of the
// named function that no earlier request claims fails with `error` (a request claims every call
// of its function from the moment it is made until it fails one). An empty name stands for every
// function the stand-in can fail, those of kPlatformFailingCalls.
void PlatformFailCall(const char* function, int nth, DWORD error);
void PlatformFailNextCall(const char* function, DWORD error);  // PlatformFailCall(function, 1, error)
extern const char* const kPlatformFailingCalls[];
extern const size_t kPlatformFailingCallCount;
// Not an error: GetFileSizeEx given it succeeds with the size the file had when it was opened,
// as if the file had been cut short just after the size was asked.
const DWORD kPlatformStaleFileSize = 0xFFFFFFFFu;
// Requests that no call has met yet; PlatformClearFailures drops them and forgets the last call
// failed, which PlatformLastFailedCall names ("" when none).
int PlatformFailuresPending();
void PlatformClearFailures();
const char* PlatformLastFailedCall();

// Views longer than `bytes` fail with ERROR_NOT_ENOUGH_MEMORY, as in a process short of address
// space; 0 lifts the limit.
void PlatformLimitViewSize(uint64_t bytes);
#endif
