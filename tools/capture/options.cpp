/*
 * Goes through the arguments from index 1 and stops at the first one ParseOne rejects, leaving
 * what earlier ones set in `options`. A repeated option overwrites its value, while folders add up
 * in the order given.
 */
#include "tools/capture/options.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "tools/outside/option_value.h"
#include "tools/outside/paths.h"

namespace
{
const int kDefaultMeasureRuns = 5;

int ParseOne(const char* argument, CaptureOptions* options)
{
    const char* value = nullptr;
    // OptionValue needs an '=' right after the name, so "--measure=7" gives 7, while a bare
    // "--measure" falls through to the strcmp and gets 5.
    if ((value = OptionValue(argument, "--zavrik")) != nullptr)
        options->zavrik = WindowsPath(value);
    else if ((value = OptionValue(argument, "--screenshot")) != nullptr)
        options->screenshot = WindowsPath(value);
    else if ((value = OptionValue(argument, "--measure")) != nullptr)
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
