/*
 * Writes an Image as an RGB PNG. The picture is turned into filter-prefixed rows, compressed as
 * one zlib stream and wrapped in chunks, and the whole file is built in memory before
 * WriteFileBytes puts it on disk.
 */
#include "tests/e2e/png.h"

#include <stdint.h>

#include "tests/e2e/deflate.h"
#include "tests/e2e/paths.h"

namespace
{
const unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
const unsigned char kBitDepth = 8;
const unsigned char kColourTypeRgb = 2;
const unsigned char kNoFilter = 0;
const uint32_t kCrcPolynomial = 0xEDB88320u;

uint32_t Crc32(const unsigned char* data, size_t size)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i)
    {
        crc ^= data[i];
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is mixed in only for a set bit, without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (kCrcPolynomial & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

void PutBigEndian(Bytes& out, uint32_t value)
{
    // Highest byte first: 800 is written as 00 00 03 20.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back((unsigned char)(value >> shift));
}

// Length, type, data and the CRC of type and data.
void PutChunk(Bytes& out, const char* type, const Bytes& data)
{
    PutBigEndian(out, (uint32_t)data.size());
    // Type and data are joined because one CRC runs over both; the length stays outside it.
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    PutBigEndian(out, Crc32(typed.data(), typed.size()));
}

Bytes Header(const Image& image)
{
    Bytes header;
    PutBigEndian(header, (uint32_t)image.width);
    PutBigEndian(header, (uint32_t)image.height);
    header.push_back(kBitDepth);
    header.push_back(kColourTypeRgb);
    header.push_back(0);  // deflate
    header.push_back(0);  // adaptive filtering, with filter type 0 on every row
    header.push_back(0);  // not interlaced
    return header;
}

Bytes Scanlines(const Image& image)
{
    Bytes rows;
    // One filter byte and three colour bytes per pixel: a picture 2 wide and 3 high takes 3 * (1 +
    // 6) = 21 bytes.
    rows.reserve((size_t)image.height * (1 + 3 * (size_t)image.width));
    for (int y = 0; y < image.height; ++y)
    {
        rows.push_back(kNoFilter);
        for (int x = 0; x < image.width; ++x)
        {
            uint32_t pixel = image.At(x, y);
            // 0x00RRGGBB goes out as red, green, blue; the unused top byte is dropped.
            rows.push_back((unsigned char)(pixel >> 16));
            rows.push_back((unsigned char)(pixel >> 8));
            rows.push_back((unsigned char)pixel);
        }
    }
    return rows;
}
}  // namespace

int WritePng(const std::string& path, const Image& image)
{
    // PNG allows no zero dimension, so the empty Image of a failed capture is refused here and no
    // file is created.
    if (image.width <= 0 || image.height <= 0)
        return 0;
    Bytes file(kSignature, kSignature + sizeof kSignature);
    PutChunk(file, "IHDR", Header(image));
    PutChunk(file, "IDAT", ZlibCompress(Scanlines(image)));
    PutChunk(file, "IEND", Bytes());
    return WriteFileBytes(path, file);
}
