/*
 * Makes the whole process DPI-aware, or prints the system's error code to stderr.
 */
#include "tools/outside/dpi_aware.h"

#include <stdio.h>
#include <windows.h>

int DeclareDpiAware()
{
    if (SetProcessDPIAware())
        return 1;
    fprintf(stderr, "SetProcessDPIAware failed (error %lu)\n", (unsigned long)GetLastError());
    return 0;
}
