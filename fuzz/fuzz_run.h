// One fuzzing input run as the program would run it, for the fuzzer and for the regression
// fixtures kept from it: the input becomes a table file on disk (the table is read by its name),
// with the .cpg its script asks for beside it and the ANSI code page it chooses; the table then
// goes through everything the program does with it: a plain table as the regression fixtures
// do, a scripted one through the window's reading cycle while its owner changes it between
// paints, and the system's failures it asks for. Native only: the failures and the ANSI code
// page are the stand-in's.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <string>

// What a run met that a plain table never does, so that a fuzzing run can tell it reaches them.
struct FuzzReach
{
    bool codePageFile;       // the table was opened with a .cpg beside it
    bool otherAnsiCodePage;  // under an ANSI code page other than the default 1252
};

// Runs `data` with its table at `stem`.dbf and its .cpg at `stem`.cpg, both removed at the end,
// and every message box answered. The stand-in is left as it was: code page 1252, no failure
// pending.
FuzzReach RunFuzzInput(const uint8_t* data, size_t size, const std::string& stem);
