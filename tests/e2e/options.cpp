/*
 * Fills a DriverOptions from the command line, one argument at a time. Each argument is tried
 * against the known option names in turn, and the first that matches stores its value, paths being
 * converted on the way.
 */
#include "tests/e2e/options.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "tools/outside/option_value.h"
#include "tools/outside/paths.h"

DriverOptions g_options;

namespace
{
// Returns 0 when no name matches. A code page that atoi cannot read becomes 0, the same as any.
int ParseOne(const char* argument, DriverOptions* options)
{
    const char* value = nullptr;
    if ((value = OptionValue(argument, "--zavrik")) != nullptr)
        options->zavrik = WindowsPath(value);
    else if ((value = OptionValue(argument, "--corpus")) != nullptr)
        options->corpus = WindowsPath(value);
    else if ((value = OptionValue(argument, "--examples")) != nullptr)
        options->examples = WindowsPath(value);
    else if ((value = OptionValue(argument, "--capture")) != nullptr)
        options->capture = WindowsPath(value);
    else if ((value = OptionValue(argument, "--ansi-code-page")) != nullptr)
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
            // Stops here, but options stored from earlier arguments stay set.
            fprintf(stderr, "zavrik_e2e: unknown argument %s\n", argv[i]);
            return 0;
        }
    }
    return 1;
}
