// A zlib stream of fixed-Huffman deflate blocks, small enough for a screenshot of a mostly
// blank window to stay small, with no library.
#pragma once

#include <vector>

typedef std::vector<unsigned char> Bytes;

// The zlib stream (header, deflate data, Adler-32) of `data`.
Bytes ZlibCompress(const Bytes& data);
