// The command lines of the project's own Windows programs: options written "--name=value".
#pragma once

// The value of "--name=value" in `argument`, `name` being "--name"; null when it is another
// option.
const char* OptionValue(const char* argument, const char* name);
