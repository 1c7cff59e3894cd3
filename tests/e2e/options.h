// What the driver is told on its command line: where the program and the tables are, and
// which of its modes to run.
#pragma once

#include <string>
#include <vector>

struct DriverOptions
{
    std::string zavrik;         // zavrik.exe
    std::string corpus;         // folder of the real-world tables
    std::string examples;       // folder of the example table
    std::string screenshot;     // --screenshot: the PNG to write
    int measureRuns = 0;        // --measure: runs of each folder
    unsigned ansiCodePage = 0;  // --ansi-code-page: the one the tests must run in, 0 for any
    std::vector<std::string> folders;
};

extern DriverOptions g_options;

// Reads the arguments that GoogleTest has left, paths already in Windows form: 1 on success,
// 0 after a message about the first one it does not know.
int ParseDriverOptions(int argc, char** argv, DriverOptions* options);
