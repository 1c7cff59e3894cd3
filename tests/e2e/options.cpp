#include "tests/e2e/options.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "tools/outside/paths.h"

DriverOptions g_options;

namespace
{
// The value of "--name=value" in `argument`, or null when it is another option.
const char* ValueOf(const char* argument, const char* name)
{
    size_t length = strlen(name);
    if (strncmp(argument, name, length) != 0 || argument[length] != '=')
        return nullptr;
    return argument + length + 1;
}

int ParseOne(const char* argument, DriverOptions* options)
{
    const char* value = nullptr;
    if ((value = ValueOf(argument, "--zavrik")) != nullptr)
        options->zavrik = WindowsPath(value);
    else if ((value = ValueOf(argument, "--corpus")) != nullptr)
        options->corpus = WindowsPath(value);
    else if ((value = ValueOf(argument, "--examples")) != nullptr)
        options->examples = WindowsPath(value);
    else if ((value = ValueOf(argument, "--capture")) != nullptr)
        options->capture = WindowsPath(value);
    else if ((value = ValueOf(argument, "--ansi-code-page")) != nullptr)
        options->ansiCodePage = (unsigned)atoi(value);
    else
        return 0;
    return 1;
}
}  // namespace

int ParseDriverOptions(int argc, char** argv, DriverOptions* options)
{
    for (int i = 1; i < argc; ++i)
    {
        if (!ParseOne(argv[i], options))
        {
            fprintf(stderr, "zavrik_e2e: unknown argument %s\n", argv[i]);
            return 0;
        }
    }
    return 1;
}
