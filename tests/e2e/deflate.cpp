// Greedy LZ77 over a 32 KiB window, coded with the fixed Huffman tables of RFC 1951.
#include "tests/e2e/deflate.h"

#include <stddef.h>
#include <stdint.h>

namespace
{
const int kMinMatch = 3;
const int kMaxMatch = 258;
const int kWindow = 32768;
const int kHashBits = 15;
// Bounds the search on repetitive data, where a long run of one byte puts thousands of positions
// on the same chain.
const int kMaxChainSteps = 64;
const int kEndOfBlock = 256;
const uint32_t kAdlerModulus = 65521;
const unsigned char kZlibHeader[] = {0x78, 0x01};  // deflate, 32 KiB window, no dictionary

// Index i belongs to length symbol 257 + i. Length 258 has an entry of its own without extra bits,
// although 227 with 5 extra bits would reach it too.
const int kLengthBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                           31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
const int kLengthExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                            2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
const int kDistanceBase[] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                             33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                             1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
const int kDistanceExtra[] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                              6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Bits go out least significant first; Huffman codes are defined most significant first.
class BitWriter
{
public:
    explicit BitWriter(Bytes* out) : m_out(out) {}
    void Put(uint32_t value, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            m_bits |= ((value >> i) & 1u) << m_count;
            if (++m_count == 8)
                Flush();
        }
    }
    void PutCode(uint32_t code, int length)
    {
        for (int i = length - 1; i >= 0; --i)
            Put((code >> i) & 1u, 1);
    }
    // Pads an unfinished byte with zero bits, so apart from the full bytes in Put it may run only
    // after the end of the block.
    void Flush()
    {
        if (m_count == 0)
            return;
        m_out->push_back((unsigned char)m_bits);
        m_bits = 0;
        m_count = 0;
    }

private:
    Bytes* m_out;
    uint32_t m_bits = 0;
    int m_count = 0;
};

// Symbol 65 goes out as 0x71 in 8 bits, 200 as 0x1C8 in 9, and the end mark 256 as seven zero
// bits.
void PutLiteralOrLength(BitWriter& bits, int symbol)
{
    if (symbol < 144)
        bits.PutCode(0x30 + symbol, 8);
    else if (symbol < 256)
        bits.PutCode(0x190 + symbol - 144, 9);
    else if (symbol < 280)
        bits.PutCode(symbol - 256, 7);
    else
        bits.PutCode(0xC0 + symbol - 280, 8);
}

// Needs a length of 3 to 258 and a distance of 1 to 32768, or the downward scans find no entry.
// Length 20 at distance 100 becomes symbol 269 with 1 in 2 extra bits, then distance code 13 with
// 3 in 5 extra bits.
void PutMatch(BitWriter& bits, int length, int distance)
{
    int code = 28;
    while (kLengthBase[code] > length)
        --code;
    PutLiteralOrLength(bits, 257 + code);
    bits.Put(length - kLengthBase[code], kLengthExtra[code]);
    code = 29;
    while (kDistanceBase[code] > distance)
        --code;
    bits.PutCode(code, 5);
    bits.Put(distance - kDistanceBase[code], kDistanceExtra[code]);
}

// Reads three bytes, so callers first check that `at` + 3 stays within the data. The top 15 bits
// of the wrapped product index `head`.
uint32_t Hash(const Bytes& data, size_t at)
{
    uint32_t key = data[at] | (data[at + 1] << 8) | (data[at + 2] << 16);
    return (key * 2654435761u) >> (32 - kHashBits);
}

// Longest earlier match of the bytes at `at` among the chained positions, within the window.
int LongestMatch(const Bytes& data, size_t at, const std::vector<int64_t>& previous, int64_t candidate,
                 int* distance)
{
    int best = 0;
    size_t limit = data.size() - at < (size_t)kMaxMatch ? data.size() - at : (size_t)kMaxMatch;
    for (int step = 0; step < kMaxChainSteps && candidate >= 0 && (int64_t)at - candidate <= kWindow; ++step)
    {
        size_t length = 0;
        // Positions may share a hash without sharing bytes, hence the comparison. It may run past
        // `at` itself: in eight equal bytes, position 1 matches position 0 for 7 bytes at distance
        // 1.
        while (length < limit && data[candidate + length] == data[at + length])
            ++length;
        // The chain runs from newest to oldest, so among equal lengths the nearest one stays.
        if ((int)length > best)
        {
            best = (int)length;
            *distance = (int)(at - candidate);
        }
        // This slot still belongs to the candidate: only the position 32768 further on reuses it,
        // and that one is not remembered before the search at `at` is over.
        candidate = previous[candidate % kWindow];
    }
    return best;
}

void Deflate(const Bytes& data, BitWriter& bits)
{
    bits.Put(1, 1);  // the final block
    bits.Put(1, 2);  // fixed Huffman codes
    std::vector<int64_t> head((size_t)1 << kHashBits, -1);
    std::vector<int64_t> previous(kWindow, -1);
    auto remember = [&](size_t at)
    {
        if (at + kMinMatch > data.size())
            return;
        uint32_t hash = Hash(data, at);
        previous[at % kWindow] = head[hash];
        head[hash] = (int64_t)at;
    };
    size_t at = 0;
    while (at < data.size())
    {
        int distance = 0;
        int length = 0;
        if (at + kMinMatch <= data.size())
            length = LongestMatch(data, at, previous, head[Hash(data, at)], &distance);
        if (length < kMinMatch)
        {
            PutLiteralOrLength(bits, data[at]);
            remember(at++);
            continue;
        }
        PutMatch(bits, length, distance);
        // Positions inside the match are remembered too, so that later matches can start there.
        for (int i = 0; i < length; ++i)
            remember(at++);
    }
    // Empty data gives just the 3 header bits and this mark, the bytes 0x03 0x00.
    PutLiteralOrLength(bits, kEndOfBlock);
    bits.Flush();
}

uint32_t Adler32(const Bytes& data)
{
    uint32_t a = 1;
    uint32_t b = 0;
    for (unsigned char byte : data)
    {
        // Reducing at each byte keeps both sums below 65521, so each fits its 16-bit half. The
        // single byte 97 gives 0x00620062.
        a = (a + byte) % kAdlerModulus;
        b = (b + a) % kAdlerModulus;
    }
    return (b << 16) | a;
}
}  // namespace

Bytes ZlibCompress(const Bytes& data)
{
    Bytes out(kZlibHeader, kZlibHeader + sizeof kZlibHeader);
    BitWriter bits(&out);
    Deflate(data, bits);
    uint32_t adler = Adler32(data);
    // The checksum goes out highest byte first, straight into `out`, which works because Deflate
    // has already flushed its last bits.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back((unsigned char)(adler >> shift));
    return out;
}
