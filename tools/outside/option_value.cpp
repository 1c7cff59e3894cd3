/*
 * The result points into `argument` itself; "--name=" gives an empty string, not null.
 */
#include "tools/outside/option_value.h"

#include <string.h>

const char* OptionValue(const char* argument, const char* name)
{
    size_t length = strlen(name);
    if (strncmp(argument, name, length) != 0 || argument[length] != '=')
        return nullptr;
    return argument + length + 1;
}
