// Texts of the tests' tables written in a code page, as the program that made the table
// would have stored them.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The bytes of the text (given in UTF-8) in `codePage`.
std::string WrittenIn(UINT codePage, const char* utf8);

// The table with its header's code-page mark (byte 29) set to `mark`.
std::vector<unsigned char> WithMark(std::vector<unsigned char> table, unsigned char mark);
