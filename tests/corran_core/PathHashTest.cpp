/*
 * Pins the 64-bit path hash to fixed keys, so that a changed result for a listed path fails here.
 * One table feeds a parameterized test, and two further tests compare hashes with each other.
 */
#include "bytestream/PathHash.h"

#include <gtest/gtest.h>

namespace path_hash_test {

namespace {

struct HashCase {
    const char* path;
    uint64_t hash;
};

class PathHashTest : public testing::TestWithParam<HashCase> {};

TEST_P(PathHashTest, MatchesStoredKeys) {
    EXPECT_EQ(crc64_path_hash(GetParam().path), GetParam().hash) << GetParam().path;
}

// "abc" and "ABC" have different keys, as have "a/b" and "a\b": the hash folds neither case nor
// separators.
INSTANTIATE_TEST_SUITE_P(
    KnownPaths, PathHashTest,
    testing::Values(HashCase { "", 0xFFFFFFFFFFFFFFFFull }, HashCase { "a", 0x318C0BD8533F5665ull },
                    HashCase { "abc", 0xFB747EC5060B68FDull }, HashCase { "ABC", 0x8EB8A8A335FB299Full },
                    HashCase { "123456789", 0x9D13A61C0E5B0FF5ull }, HashCase { "a/b", 0x04D98E56FE91F9F4ull },
                    HashCase { "a\\b", 0x85EF8F4EB6091F62ull }));

TEST(PathHash, StopsAtTheFirstNul) {
    EXPECT_EQ(crc64_path_hash("abc\0def"), crc64_path_hash("abc"));
}

TEST(PathHash, TakesHighBytesAsUnsigned) {
    // A UTF-8 path hashes its encoded bytes; a signed reading would index out of the table.
    EXPECT_NE(crc64_path_hash("\xC3\xA9"), crc64_path_hash("\x43\x29"));
}

} // namespace

}  // namespace path_hash_test
