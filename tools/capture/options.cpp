#include "tools/capture/options.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "tools/outside/paths.h"

namespace
{
const int kDefaultMeasureRuns = 5;

// The value of "--name=value" in `argument`, or null when it is another option.
const char* ValueOf(const char* argument, const char* name)
{
    size_t length = strlen(name);
    if (strncmp(argument, name, length) != 0 || argument[length] != '=')
        return nullptr;
    return argument + length + 1;
}

int ParseOne(const char* argument, CaptureOptions* options)
{
    const char* value = nullptr;
    if ((value = ValueOf(argument, "--zavrik")) != nullptr)
        options->zavrik = WindowsPath(value);
    else if ((value = ValueOf(argument, "--screenshot")) != nullptr)
        options->screenshot = WindowsPath(value);
    else if ((value = ValueOf(argument, "--measure")) != nullptr)
        options->measureRuns = atoi(value);
    else if (strcmp(argument, "--measure") == 0)
        options->measureRuns = kDefaultMeasureRuns;
    else if (argument[0] != '-')
        options->folders.push_back(WindowsPath(argument));
    else
        return 0;
    return 1;
}
}  // namespace

int ParseCaptureOptions(int argc, char** argv, CaptureOptions* options)
{
    for (int i = 1; i < argc; ++i)
    {
        if (!ParseOne(argv[i], options))
        {
            fprintf(stderr, "zavrik_capture: unknown argument %s\n", argv[i]);
            return 0;
        }
    }
    return 1;
}
