// What the driver is told on its command line: where the program, the capture tool and the
// tables are.
#pragma once

#include <string>

struct DriverOptions
{
    std::string zavrik;         // zavrik.exe
    std::string corpus;         // folder of the real-world tables
    std::string examples;       // folder of the example table
    std::string capture;        // zavrik_capture.exe, whose screenshot mode the tests run
    unsigned ansiCodePage = 0;  // --ansi-code-page: the one the tests must run in, 0 for any
};

extern DriverOptions g_options;

// Reads the arguments that GoogleTest has left, paths already in Windows form: 1 on success,
// 0 after a message about the first one it does not know.
int ParseDriverOptions(int argc, char** argv, DriverOptions* options);
