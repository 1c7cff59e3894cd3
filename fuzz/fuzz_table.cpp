// Each input becomes a table file on disk, because the table maps a named file; it then goes
// through everything the program does with a table.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "tests/support/exercise.h"
#include "tests/support/message_boxes.h"

namespace
{
// One file per process, so that parallel jobs never share one.
const std::string& TablePath()
{
    static std::string path;
    if (path.empty())
    {
        const char* folder = getenv("TMPDIR");
        path = std::string(folder != nullptr && *folder != 0 ? folder : "/tmp") + "/zavrik-fuzz-" +
               std::to_string((long)getpid()) + ".dbf";
    }
    return path;
}

bool WriteTable(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    bool written = size == 0 || fwrite(data, 1, size, file) == size;
    return fclose(file) == 0 && written;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = TablePath();
    if (!WriteTable(path, data, size))
    {
        // Without the file nothing would be tested; stop rather than report a clean run.
        perror(path.c_str());
        abort();
    }
    {
        MessageBoxCatcher boxes;  // answers every box and forgets it once the input is done
        ExerciseTable(path.c_str());
    }
    remove(path.c_str());
    return 0;
}
