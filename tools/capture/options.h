// What the capture tool is told on its command line: the program, the mode and its folders.
#pragma once

#include <string>
#include <vector>

struct CaptureOptions
{
    std::string zavrik;      // zavrik.exe
    std::string screenshot;  // --screenshot: the PNG to write
    int measureRuns = 0;     // --measure: runs of each folder
    std::vector<std::string> folders;
};

// Reads the arguments, paths turned into Windows form: 1 on success, 0 after a message about
// the first one it does not know.
int ParseCaptureOptions(int argc, char** argv, CaptureOptions* options);
