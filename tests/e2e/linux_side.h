// Steps taken on the Linux side of Wine, where the share modes of this prefix's programs do
// not reach: a Linux program may change a file that the program holds open and maps.
#pragma once

#include <string>
#include <vector>

// The Linux path of a Windows path, as Wine maps it; empty when it has none.
std::string UnixPath(const std::string& windowsPath);

// Starts the Linux program at `program` (a Linux path) with these arguments: 1 when Wine
// started it. Wine runs it detached, with no process to wait for, so the caller waits for
// what it does.
int StartUnixProgram(const std::string& program, const std::vector<std::string>& arguments);
