// Files of a test, in a folder of its own under the working directory.
#pragma once

#include <string>

#include "tests/support/table_bytes.h"

// Path of `name` in the running test's own folder, created empty on first use.
std::string TestPath(const std::string& name);
std::string WriteTestFile(const std::string& name, const Bytes& bytes);
Bytes ReadFileBytes(const std::string& path);
bool FileExists(const std::string& path);

// Path of a table of the real-world corpus.
std::string CorpusPath(const std::string& name);

// Path of a file kept because it once broke the program.
std::string RegressionPath(const std::string& name);

// True when nothing (stream, handle, mapping or view) is left holding the table file.
bool NothingHeld(const std::string& path);
