/*
 * Computes an MD5 digest incrementally. Update buffers input in a 64-byte block and passes each
 * full block to Transform. Transform runs four rounds of sixteen table-driven steps over a working
 * copy of the four-word state and adds the result back. The byte count is kept as a 64-bit bit
 * count split over two words. Final appends the padding and that count through Update itself, then
 * encodes the state as the digest. Calls go constructor, any number of Updates, then one Final;
 * MD5Digest wraps that sequence for a single buffer.
 */
#include "knbase05/md5checksum.h"

#include "platform/system/DebugOutput.h"

#include <cstring>

namespace {

// Callers pass shifts between 4 and 23, taken from the step tables, so both shift amounts stay
// inside a 32-bit word.
DWORD RotateLeft(DWORD x, int n) {
    return (x << n) | (x >> (32 - n));
}

// The four rounds' step functions.
void FF(DWORD& a, DWORD b, DWORD c, DWORD d, DWORD x, int s, DWORD t) {
    // Each step mixes b, c and d through the round's bitwise function, adds a, the message word x
    // and the constant t, rotates by s and adds b; only a is written back.
    a = b + RotateLeft(a + ((b & c) | (~b & d)) + x + t, s);
}
void GG(DWORD& a, DWORD b, DWORD c, DWORD d, DWORD x, int s, DWORD t) {
    a = b + RotateLeft(a + ((b & d) | (c & ~d)) + x + t, s);
}
void HH(DWORD& a, DWORD b, DWORD c, DWORD d, DWORD x, int s, DWORD t) {
    a = b + RotateLeft(a + (b ^ c ^ d) + x + t, s);
}
void II(DWORD& a, DWORD b, DWORD c, DWORD d, DWORD x, int s, DWORD t) {
    a = b + RotateLeft(a + (c ^ (b | ~d)) + x + t, s);
}

// Little-endian bytes to words and back.
void Decode(DWORD* words, const BYTE* bytes, UINT count) {
    // count is in words and four bytes are read per word, so bytes must hold 4 * count of them (64
    // for one block).
    for (UINT i = 0; i < count; ++i, bytes += 4)
        words[i] =
            DWORD(bytes[0]) | DWORD(bytes[1]) << 8 | DWORD(bytes[2]) << 16 | DWORD(bytes[3]) << 24;
}
void Encode(BYTE* bytes, const DWORD* words, UINT count) {
    for (UINT i = 0; i < count; ++i, bytes += 4) {
        bytes[0] = BYTE(words[i]);
        bytes[1] = BYTE(words[i] >> 8);
        bytes[2] = BYTE(words[i] >> 16);
        bytes[3] = BYTE(words[i] >> 24);
    }
}

// Per step of each round: message word index, shift and additive constant.
struct Step {
    // Indexes the sixteen decoded message words of a block, so it stays below 16.
    BYTE word;
    BYTE shift;
    DWORD constant;
};

// The table values are fixed by the digest's definition; changing any entry changes every digest.
constexpr Step kRound1[16] = {
    {0, 7, 0xd76aa478},  {1, 12, 0xe8c7b756},  {2, 17, 0x242070db},  {3, 22, 0xc1bdceee},
    {4, 7, 0xf57c0faf},  {5, 12, 0x4787c62a},  {6, 17, 0xa8304613},  {7, 22, 0xfd469501},
    {8, 7, 0x698098d8},  {9, 12, 0x8b44f7af},  {10, 17, 0xffff5bb1}, {11, 22, 0x895cd7be},
    {12, 7, 0x6b901122}, {13, 12, 0xfd987193}, {14, 17, 0xa679438e}, {15, 22, 0x49b40821}};
constexpr Step kRound2[16] = {
    {1, 5, 0xf61e2562},  {6, 9, 0xc040b340},  {11, 14, 0x265e5a51}, {0, 20, 0xe9b6c7aa},
    {5, 5, 0xd62f105d},  {10, 9, 0x02441453}, {15, 14, 0xd8a1e681}, {4, 20, 0xe7d3fbc8},
    {9, 5, 0x21e1cde6},  {14, 9, 0xc33707d6}, {3, 14, 0xf4d50d87},  {8, 20, 0x455a14ed},
    {13, 5, 0xa9e3e905}, {2, 9, 0xfcefa3f8},  {7, 14, 0x676f02d9},  {12, 20, 0x8d2a4c8a}};
constexpr Step kRound3[16] = {
    {5, 4, 0xfffa3942},  {8, 11, 0x8771f681},  {11, 16, 0x6d9d6122}, {14, 23, 0xfde5380c},
    {1, 4, 0xa4beea44},  {4, 11, 0x4bdecfa9},  {7, 16, 0xf6bb4b60},  {10, 23, 0xbebfbc70},
    {13, 4, 0x289b7ec6}, {0, 11, 0xeaa127fa},  {3, 16, 0xd4ef3085},  {6, 23, 0x04881d05},
    {9, 4, 0xd9d4d039},  {12, 11, 0xe6db99e5}, {15, 16, 0x1fa27cf8}, {2, 23, 0xc4ac5665}};
constexpr Step kRound4[16] = {
    {0, 6, 0xf4292244},  {7, 10, 0x432aff97},  {14, 15, 0xab9423a7}, {5, 21, 0xfc93a039},
    {12, 6, 0x655b59c3}, {3, 10, 0x8f0ccc92},  {10, 15, 0xffeff47d}, {1, 21, 0x85845dd1},
    {8, 6, 0x6fa87e4f},  {15, 10, 0xfe2ce6e0}, {6, 15, 0xa3014314},  {13, 21, 0x4e0811a1},
    {4, 6, 0xf7537e82},  {11, 10, 0xbd3af235}, {2, 15, 0x2ad7d2bb},  {9, 21, 0xeb86d391}};

typedef void (*StepFunction)(DWORD&, DWORD, DWORD, DWORD, DWORD, int, DWORD);

// Runs one round; the roles of a, b, c, d rotate right by one each step.
void RunRound(DWORD state[4], const DWORD x[16], const Step steps[16], StepFunction step) {
    for (int i = 0; i < 16; ++i) {
        // With i % 4 == 0 the roles are a = state[0], b = state[1], c = state[2], d = state[3]; at
        // i % 4 == 1, a is state[3], b state[0], c state[1], d state[2]; a is a reference, so each
        // step updates its state word in place.
        DWORD& a = state[(4 - i % 4) % 4];
        DWORD b = state[(5 - i % 4) % 4];
        DWORD c = state[(6 - i % 4) % 4];
        DWORD d = state[(7 - i % 4) % 4];
        step(a, b, c, d, x[steps[i].word], steps[i].shift, steps[i].constant);
    }
}

} // namespace

// The block starts zeroed and the bit count at zero; the four state words start from the fixed
// initial values the digest requires.
CMD5Checksum::CMD5Checksum() : m_aBlock{}, m_aBitCount{0, 0} {
    m_aState[0] = 0x67452301;
    m_aState[1] = 0xefcdab89;
    m_aState[2] = 0x98badcfe;
    m_aState[3] = 0x10325476;
}

void CMD5Checksum::Transform(const BYTE block[64]) {
    DWORD x[16];
    Decode(x, block, 16);
    // The rounds run on a copy because a block's result is the state before plus the state after
    // the rounds, added at the end.
    DWORD work[4] = {m_aState[0], m_aState[1], m_aState[2], m_aState[3]};
    RunRound(work, x, kRound1, FF);
    RunRound(work, x, kRound2, GG);
    RunRound(work, x, kRound3, HH);
    RunRound(work, x, kRound4, II);
    for (int i = 0; i < 4; ++i)
        m_aState[i] += work[i];
}

void CMD5Checksum::Update(const BYTE* data, UINT length) {
    // Refusing here leaves the block and bit count untouched, so the next Update continues the
    // same message.
    if (data == nullptr && length > 0) {
        OutputDebugString("MD5: no bytes behind a null pointer; nothing hashed\n");
        return;
    }
    // used is the number of bytes already buffered, the byte count modulo 64; e.g. 100 bytes
    // hashed so far give 800 bits, so used is 36.
    UINT used = (m_aBitCount[0] >> 3) & 0x3F;
    DWORD bits = length << 3;
    // The low word is added with carry into the high word, which also takes the bits shifted out
    // of length << 3: length 0x20000000 adds 0 to the low word and 1 to the high.
    m_aBitCount[0] += bits;
    if (m_aBitCount[0] < bits)
        ++m_aBitCount[1];
    m_aBitCount[1] += length >> 29;

    // Example, used 36 and length 100: room is 28, so the first 28 bytes complete the block; one
    // 64-byte block is then transformed straight from data (taken goes from 28 to 92), and the
    // last 8 bytes are buffered at offset 0.
    UINT room = 64 - used;
    UINT taken = 0;
    if (length >= room) {
        memcpy(m_aBlock + used, data, room);
        Transform(m_aBlock);
        for (taken = room; taken + 63 < length; taken += 64)
            Transform(data + taken);
        used = 0;
    }
    // When length < room nothing is transformed and taken stays 0, so the whole input is appended
    // after the used bytes.
    if (length > taken)
        memcpy(m_aBlock + used, data + taken, length - taken);
}

void CMD5Checksum::Final(BYTE digest[16]) {
    // The length is encoded before padding because the padding Updates advance the bit count.
    BYTE length[8];
    Encode(length, m_aBitCount, 2);
    UINT used = (m_aBitCount[0] >> 3) & 0x3F;
    // Padding brings the buffered bytes to 56 modulo 64, leaving room for the 8 length bytes: used
    // 0 gives 56, used 55 gives 1, and used 56 gives 64, a whole extra block.
    UINT padding = used < 56 ? 56 - used : 120 - used;
    // Only the first byte is 0x80; the remaining 63 are zero-initialised.
    static const BYTE kPadding[64] = {0x80};
    Update(kPadding, padding);
    Update(length, 8);
    // After the 8 length bytes the count is a whole number of blocks, so the last Update has run
    // Transform and m_aState holds the final words; nothing is reset, so a later Update would
    // continue from the padded state.
    Encode(digest, m_aState, 4);
}

// A null buffer with a length is refused with a digest of zeros, so that no
// caller takes it for the digest of the empty message.
void MD5Digest(BYTE digest[16], const void* data, UINT length) {
    // A null digest gets nothing written, not even zeros.
    if (digest == nullptr)
        return;
    if (data == nullptr && length > 0) {
        OutputDebugString("MD5Digest: no bytes behind a null pointer; digest left zero\n");
        memset(digest, 0, 16);
        return;
    }
    CMD5Checksum checksum;
    checksum.Update(static_cast<const BYTE*>(data), length);
    checksum.Final(digest);
}
