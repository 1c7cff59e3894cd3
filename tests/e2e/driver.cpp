// The end-to-end driver of zavrik.exe: a Windows program of its own that starts the real
// program, finds its windows, reads and captures them and gives it real input, and runs its
// tests. The scripts' captures are another program's (tools/capture).
#include <stdio.h>
#include <windows.h>

#include "gtest/gtest.h"
#include "tests/e2e/options.h"
#include "tools/outside/dpi_aware.h"

namespace
{
const int kUsageExitCode = 2;
const int kWrongLocaleExitCode = 3;
const int kNotDpiAwareExitCode = 4;
}  // namespace

int main(int argc, char** argv)
{
    if (!DeclareDpiAware())
        return kNotDpiAwareExitCode;
    testing::InitGoogleTest(&argc, argv);
    if (!ParseDriverOptions(argc, argv, &g_options))
        return kUsageExitCode;
    // The program started from here has the same ANSI code page, since Wine gives a program it
    // starts the locale of the one that starts it: tests in another one would prove nothing.
    if (g_options.ansiCodePage != 0 && g_options.ansiCodePage != GetACP())
    {
        fprintf(stderr, "The ANSI code page is %u, not %u as given\n", GetACP(), g_options.ansiCodePage);
        return kWrongLocaleExitCode;
    }
    return RUN_ALL_TESTS();
}
