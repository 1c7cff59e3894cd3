/*
 * Converts test texts from UTF-8 through UTF-16 to a code page, and marks table headers to match.
 */
#include "tests/e2e/written_in.h"

namespace
{
const size_t kCodePageMark = 29;
}

std::string WrittenIn(UINT codePage, const char* utf8)
{
    int length = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    // The length includes the NUL: 1 is an empty text and 0 a failed conversion.
    if (length <= 1)
        return "";
    std::wstring wide((size_t)length, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8, -1, &wide[0], length);
    int size = WideCharToMultiByte(codePage, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1)
        return "";
    std::string bytes((size_t)size, '\0');
    WideCharToMultiByte(codePage, 0, wide.c_str(), -1, &bytes[0], size, nullptr, nullptr);
    bytes.pop_back();  // the NUL
    return bytes;
}

std::vector<unsigned char> WithMark(std::vector<unsigned char> table, unsigned char mark)
{
    // A table of 29 bytes or fewer comes back unchanged.
    if (table.size() > kCodePageMark)
        table[kCodePageMark] = mark;
    return table;
}
