/*
 * Checks the MD5 routines through both entry points: the one-shot MD5Digest, and a CMD5Checksum
 * fed by Update calls and closed by Final. Each test turns the 16-byte digest into hex and
 * compares it with known digests. The cases are standard messages, null buffers, lengths around
 * the 64-byte block edge, and a long message fed in pieces of several sizes, which must give the
 * one-shot digest.
 */
#include "knbase05/md5checksum.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Each byte becomes two lowercase digits, high nibble first, so the text is always 32 characters;
// 0xd4 gives kDigits[13] then kDigits[4], "d4".
std::string Hex(const BYTE digest[16]) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < 16; ++i) {
        text += kDigits[digest[i] >> 4];
        text += kDigits[digest[i] & 15];
    }
    return text;
}

std::string DigestOf(const std::string& message) {
    BYTE digest[16];
    MD5Digest(digest, message.data(), static_cast<UINT>(message.size()));
    return Hex(digest);
}

TEST(Md5Test, GivesTheDigestsOfTheRfc1321Suite) {
    EXPECT_EQ(DigestOf(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(DigestOf("a"), "0cc175b9c0f1b6a831c399e269772661");
    EXPECT_EQ(DigestOf("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(DigestOf("message digest"), "f96b697d7cb7938d525a2f31aaf161d0");
    EXPECT_EQ(DigestOf("abcdefghijklmnopqrstuvwxyz"), "c3fcd3d76192e4007dfb496cca67e13b");
    EXPECT_EQ(DigestOf("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"),
              "d174ab98d277d9f5a5611c2c9f419d9f");
    EXPECT_EQ(DigestOf("1234567890123456789012345678901234567890"
                       "1234567890123456789012345678901234567890"),
              "57edf4a22be3c955ac49da2e2107b67a");
}

// No bytes behind a null pointer: refused with a zero digest, never taken
// for the empty message; with no length it is the empty message.
TEST(Md5Test, ANullBufferWithALengthIsRefused) {
    BYTE digest[16];
    // Filled with 0xAB first, so the all-zero check below shows that the call wrote the zeros.
    memset(digest, 0xAB, sizeof digest);
    MD5Digest(digest, nullptr, 5);
    EXPECT_EQ(Hex(digest), std::string(32, '0'));
    MD5Digest(digest, nullptr, 0);
    EXPECT_EQ(Hex(digest), "d41d8cd98f00b204e9800998ecf8427e");
    CMD5Checksum checksum;
    checksum.Update(reinterpret_cast<const BYTE*>("ab"), 2);
    // A null buffer with a length adds nothing, so "ab" then "c" must still give the digest of
    // "abc".
    checksum.Update(nullptr, 100);
    checksum.Update(reinterpret_cast<const BYTE*>("c"), 1);
    checksum.Final(digest);
    EXPECT_EQ(Hex(digest), "900150983cd24fb0d6963f7d28e17f72");
    // There is no expectation here; the test only needs the call to return.
    MD5Digest(nullptr, "abc", 3); // nowhere to write: nothing done
}

// 55 bytes leave room for the length in the last block; 56 and 64 need a
// second block of padding.
TEST(Md5Test, PadsMessagesAroundTheBlockEdge) {
    // 55 bytes, one 0x80 padding byte and 8 length bytes make exactly 64; at 56 they make 65,
    // which spills into a second block.
    EXPECT_EQ(DigestOf(std::string(55, 'a')), "ef1772b6dff9a122358552954ad0df65");
    EXPECT_EQ(DigestOf(std::string(56, 'a')), "3b0c8ac703f828b04c6c197006d17218");
    EXPECT_EQ(DigestOf(std::string(57, 'a')), "652b906d60af96844ebd21b674f35e93");
    EXPECT_EQ(DigestOf(std::string(63, 'a')), "b06521f39153d618550606be297466d5");
    EXPECT_EQ(DigestOf(std::string(64, 'a')), "014842d480b571495a4a0363793f7367");
    EXPECT_EQ(DigestOf(std::string(65, 'a')), "c743a45e0d2e6a95cb859adae0248435");
}

TEST(Md5Test, PiecewiseUpdatesGiveTheOneShotDigest) {
    std::vector<BYTE> message;
    // 40 rounds of the 256 byte values make 10240 bytes, 160 whole blocks.
    for (int round = 0; round < 40; ++round)
        for (int b = 0; b < 256; ++b)
            message.push_back(static_cast<BYTE>(b));
    const std::string expected = "c3cd26e07e555c0116db237fbc06d99c";
    BYTE digest[16];
    MD5Digest(digest, message.data(), static_cast<UINT>(message.size()));
    ASSERT_EQ(Hex(digest), expected);

    // 1 and 3 carry partial blocks across many calls; 63 and 65 land just either side of the block
    // edge.
    for (UINT piece : {1u, 3u, 63u, 64u, 65u, 1000u}) {
        CMD5Checksum checksum;
        for (size_t at = 0; at < message.size(); at += piece) {
            // The last piece may be short: with 1000, 10240 bytes give ten full pieces and a final
            // Update of 240.
            UINT count = static_cast<UINT>(std::min<size_t>(piece, message.size() - at));
            checksum.Update(message.data() + at, count);
        }
        checksum.Final(digest);
        EXPECT_EQ(Hex(digest), expected) << "pieces of " << piece;
    }
}

} // namespace
