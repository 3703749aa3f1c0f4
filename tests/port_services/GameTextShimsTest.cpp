// Texts the port makes from the game's numbers and identifiers.
#include "port/GameShims.h"

#include <gtest/gtest.h>

#include <string>

namespace game_text_shims_test {

namespace {

// The input is in tenths of a second.
struct PlayTimeCase {
    uint64_t tenths;
    std::string text;
};

class PlayTime : public testing::TestWithParam<PlayTimeCase> {};

TEST_P(PlayTime, IsHoursMinutesAndSeconds) {
    EXPECT_EQ(port_formatPlayTime(GetParam().tenths), GetParam().text);
}

// Part seconds are dropped, so 9 tenths give zero. 36610 tenths are 3661 seconds, or 1:01:01.
// Hours are neither padded nor wrapped into days, as the 123 shows. In the last case the seconds
// are 2^32 + 60, of which 60 remain.
INSTANTIATE_TEST_SUITE_P(Times, PlayTime,
                         testing::Values(PlayTimeCase { 0, "0:00:00" }, PlayTimeCase { 9, "0:00:00" },
                                         PlayTimeCase { 36610, "1:01:01" }, PlayTimeCase { 1850, "0:03:05" },
                                         PlayTimeCase { 36000 * 123 + 5990, "123:09:59" },
                                         // Seconds are kept in 32 bits.
                                         PlayTimeCase { (uint64_t { 1 } << 32) * 10 + 600, "0:01:00" }));

// The hash is written unsigned because most of these constants do not fit a positive int32_t. The
// test casts it to the signed type for comparison.
struct HashCase {
    std::string text;
    uint32_t hash;
};

class Fnv1a : public testing::TestWithParam<HashCase> {};

// FNV-1a starts from 0x811c9dc5, then for each byte does an xor and multiplies by 16777619,
// keeping 32 bits. Empty text returns the start value.
TEST_P(Fnv1a, HashesSignExtendedBytes) {
    EXPECT_EQ(port_fnv1a32String(GetParam().text), static_cast<int32_t>(GetParam().hash));
}

// Bytes below 0x80 are unchanged by sign extension, so the ASCII cases match the standard hash.
// From 0x80 up, the xor also flips the upper 24 bits, and the results differ from it.
INSTANTIATE_TEST_SUITE_P(Texts, Fnv1a,
                         testing::Values(HashCase { "", 0x811c9dc5u }, HashCase { "a", 0xe40c292cu },
                                         HashCase { "foobar", 0xbf9cf968u },
                                         // 0xFF enters as 0xFFFFFFFF: (0x811c9dc5 ^ 0xFFFFFFFF) * 16777619.
                                         HashCase { std::string(1, '\xFF'), 0x7ee3623au * 16777619u },
                                         HashCase { std::string(1, '\x80'), (0x811c9dc5u ^ 0xFFFFFF80u) * 16777619u }));

struct IdentifierCase {
    std::string identifier;
    std::string text;
};

class Humanize : public testing::TestWithParam<IdentifierCase> {};

// Prefixes go first, then underscores become spaces and each word keeps only its first letter as a
// capital. HP is an exception and stays in capitals.
TEST_P(Humanize, MakesDisplayText) {
    EXPECT_EQ(port_humanizeIdentifier(GetParam().identifier), GetParam().text);
}

// In the first case both RC_ and the world prefix ZM_ go. Prefixes match by exact case, so rc_
// stays and becomes a word.
INSTANTIATE_TEST_SUITE_P(Identifiers, Humanize,
                         testing::Values(IdentifierCase { "RC_ZM_PIECE_TREE_TOP", "Piece Tree Top" },
                                         IdentifierCase { "JQC_EXTRA_HP", "Extra HP" },
                                         IdentifierCase { "RC_LONELY", "Lonely" },
                                         // Only the first matching world prefix goes, and only with its underscore.
                                         IdentifierCase { "ZM", "Zm" }, IdentifierCase { "ZMX_NOTE", "Zmx Note" },
                                         IdentifierCase { "ZZW_ZM_NOTE", "Zm Note" }, IdentifierCase { "QM_HP", "HP" },
                                         // Empty words stay, as extra spaces.
                                         IdentifierCase { "A__B_", "A  B " }, IdentifierCase { "", "" },
                                         IdentifierCase { "rc_lower", "Rc Lower" }));

} // namespace

}  // namespace game_text_shims_test
