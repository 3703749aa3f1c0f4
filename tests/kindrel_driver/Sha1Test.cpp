/*
 * Compares HashHex with fixed digests. The chunk test then takes HashHex as its yardstick, so it
 * shows that both ways agree and leaves the correct value to the vectors. Formatting is checked
 * apart, on words given directly.
 */
#include "utils/Sha1.h"

#include <gtest/gtest.h>
#include <string>

namespace sha1_test {

namespace {

struct Vector {
    std::string message;
    std::string digest;
};

class Sha1Vectors : public testing::TestWithParam<Vector> {};

TEST_P(Sha1Vectors, GiveTheirPublishedDigest) {
    const auto& [message, digest] = GetParam();
    EXPECT_EQ(sha1::HashHex(message.data(), message.size()), digest);
}

INSTANTIATE_TEST_SUITE_P(Published, Sha1Vectors,
                         testing::Values(Vector { "", "da39a3ee5e6b4b0d3255bfef95601890afd80709" },
                                         Vector { "abc", "a9993e364706816aba3e25717850c26c9cd0d89d" },
                                         Vector { "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
                                                  "84983e441c3bd26ebaae4aa1f95129e5e54670f1" },
                                         Vector { "The quick brown fox jumps over the lazy dog",
                                                  "2fd4e1c67a2d28fced849ee1bb76e7391b93eb12" },
                                         Vector { std::string(1000000, 'a'),
                                                  "34aa973cd4c4daa4f61eeb2bdbad27316534016f" }));

// Messages whose padding ends exactly at, just before and just past a block edge.
TEST(Sha1, FeedingInChunksGivesTheDigestOfTheWhole) {
    // Padding adds at least 9 bytes, one marker and an 8-byte length: 55 + 9 = 64 fills one block,
    // while 56 needs a second.
    for (const size_t length : { 55, 56, 63, 64, 65, 119, 128 }) {
        std::string message(length, '\0');
        for (size_t i = 0; i < length; i++) {
            // Neighbouring bytes differ, so a lost or swapped chunk alters the message.
            message[i] = static_cast<char>(i * 31 + 7);
        }
        sha1::SHA1 chunks;
        for (size_t at = 0; at < length; at += 5) {
            // 64 is no multiple of 5, so at length 65 the chunk from 60 runs across the block
            // edge. The last chunk may be shorter: 56 = 11 * 5 + 1.
            chunks.ProcessBytes(message.data() + at, std::min<size_t>(5, length - at));
        }
        EXPECT_EQ(sha1::ToHex(chunks.Finalize()), sha1::HashHex(message.data(), message.size())) << length;
    }
}

TEST(Sha1, DigestWordsFormatAsFortyLowerCaseDigits) {
    // Each word takes eight digits, leading zeros included: 0xA gives 0000000a.
    EXPECT_EQ(sha1::ToHex({ 0x0000000A, 0xFFFFFFFF, 0, 0x12AB34CD, 1 }), "0000000affffffff0000000012ab34cd00000001");
}

} // namespace

}  // namespace sha1_test
