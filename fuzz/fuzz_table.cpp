// The table fuzzer: each input runs as the program would run it (fuzz/fuzz_run.h), with its
// files in the process's own place, so that parallel jobs never share one. When
// ZAVRIK_FUZZ_REACHED names a file, the first input that reaches a table with a .cpg beside it,
// and the first under an ANSI code page other than 1252, each add a line to it, so that a run
// can tell it reached them (scripts/fuzz smoke).
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "fuzz/fuzz_run.h"

namespace
{
const char kReachedVariable[] = "ZAVRIK_FUZZ_REACHED";

const std::string& Stem()
{
    static std::string stem;
    if (stem.empty())
    {
        const char* folder = getenv("TMPDIR");
        stem = std::string(folder != nullptr && *folder != 0 ? folder : "/tmp") + "/zavrik-fuzz-" +
               std::to_string((long)getpid());
    }
    return stem;
}

// Adds `line` to the file that ZAVRIK_FUZZ_REACHED names, if it names one.
void NoteReached(const char* line)
{
    const char* path = getenv(kReachedVariable);
    if (path == nullptr || *path == 0)
        return;
    FILE* file = fopen(path, "a");
    if (file == nullptr)
        return;
    fprintf(file, "%s\n", line);
    fclose(file);
}

bool g_codePageFileNoted = false;
bool g_ansiCodePageNoted = false;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzReach reach = RunFuzzInput(data, size, Stem());
    if (reach.codePageFile && !g_codePageFileNoted)
    {
        g_codePageFileNoted = true;
        NoteReached("a table with a .cpg beside it");
    }
    if (reach.otherAnsiCodePage && !g_ansiCodePageNoted)
    {
        g_ansiCodePageNoted = true;
        NoteReached("an ANSI code page other than 1252");
    }
    return 0;
}
