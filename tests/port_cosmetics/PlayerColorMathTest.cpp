// The arithmetic of player colours: the block hash, palette entries that belong to a
// part or not, and recolouring toward a chosen colour.
#include "port/Enhancements/Cosmetics/PlayerColorMath.h"
#include "port/Enhancements/Cosmetics/PlayerColorTables.h"

#include <gtest/gtest.h>

namespace player_color_math_test {

namespace {

using PlayerColorMath::Rgb;

// The first constant pins the hash of an all-zero block, the second the hash of bytes that all
// differ. Swapped bytes would go unnoticed in the zero block, so the counting block is the one
// that fixes the byte order.
TEST(PlayerColorMathTest, TheBlockHashIsFnv1aWithItsOwnBasis) {
    PlayerColorBlock zeros {};
    PlayerColorBlock counting {};
    // Fills six parts of four bytes each with 0 to 23, so i = 9 lands in parts[2][1].
    for (int i = 0; i < 24; i++) {
        counting.parts[i / 4][i % 4] = static_cast<uint8_t>(i);
    }
    // Worked out apart from the code, byte by byte.
    EXPECT_EQ(PlayerColorMath::HashBlock(zeros), 0xd852dcb87b6f12a3ull);
    EXPECT_EQ(PlayerColorMath::HashBlock(counting), 0x9068a7116c9479a3ull);
}

// A 5551 entry from 5-bit channels, alpha bit set.
uint16_t Entry(uint32_t r, uint32_t g, uint32_t b) {
    // The channels are not masked, so each must stay within 0 to 31, or it spills into its
    // neighbour. Entry(15, 6, 0) gives 0x7800 | 0x0180 | 1 = 0x7981.
    return static_cast<uint16_t>(r << 11 | g << 6 | b << 1 | 1);
}

TEST(PlayerColorMathTest, OnlyPaletteColoursOfThePartChange) {
    const auto& fur = PlayerColorMath::PartRules()[0];
    const auto& backpack = PlayerColorMath::PartRules()[4];
    const Rgb blue = { 0, 0, 255 };
    const struct {
        const char* what;
        uint16_t entry;
        const PlayerColorMath::PartRule& rule;
        bool changes;
    } cases[] = {
        { "the fur's own brown", Entry(15, 6, 0), fur, true },
        { "a darker shade of it", Entry(8, 3, 0), fur, true },
        { "grey", Entry(10, 10, 10), fur, false },
        { "black", Entry(0, 0, 0), fur, false },
        { "a hue outside the fur's range", Entry(0, 20, 0), fur, false },
        { "too little saturation", Entry(20, 18, 16), fur, false },
        { "the backpack's blue", Entry(0, 9, 27), backpack, true },
    };
    for (const auto& c : cases) {
        const uint16_t result = PlayerColorMath::RecolorPaletteEntry(c.entry, c.rule, blue);
        // A change is seen only as a different value, so the rows marked true need a target colour
        // that really moves the entry; pure blue does so even for the backpack's blue.
        EXPECT_EQ(result != c.entry, c.changes) << c.what;
        EXPECT_EQ(result & 1, 1) << c.what << ": the alpha bit stays";
    }
}

TEST(PlayerColorMathTest, RecolouringKeepsTheShadingOfThePaintedPart) {
    const Rgb reference = PlayerColorMath::PartRules()[0].reference;
    EXPECT_EQ(PlayerColorMath::Recolor(reference, reference, reference), reference)
        << "the game's own colour chosen changes nothing";
    const Rgb red = { 200, 0, 0 };
    EXPECT_EQ(PlayerColorMath::Recolor(reference, reference, red), red) << "the reference becomes the chosen colour";

    // Both shades go through the same reference and target, so any difference in the results comes
    // from the shading of the input alone.
    const Rgb light = PlayerColorMath::Recolor({ 0xfa, 0x6f, 0x12 }, reference, red);
    const Rgb dark = PlayerColorMath::Recolor({ 0x41, 0x17, 0x00 }, reference, red);
    EXPECT_GT(light.r, dark.r) << "lighter shades stay lighter";
    EXPECT_GT(light.r, light.b);

    const Rgb white = PlayerColorMath::Recolor({ 0xfa, 0x6f, 0x12 }, reference, { 255, 255, 255 });
    // The lowest channel is the telling one: a channel that wrapped past 255 would come out small
    // and pull the minimum far below 250.
    EXPECT_GE(std::min({ white.r, white.g, white.b }), 250) << "a light shade of white stays within range";
}

TEST(PlayerColorMathTest, HsvRoundTripsTheSixSectors) {
    const Rgb colours[] = { { 255, 0, 0 }, { 255, 255, 0 }, { 0, 255, 0 },  { 0, 255, 255 },
                            { 0, 0, 255 }, { 255, 0, 255 }, { 131, 50, 3 }, { 12, 34, 56 } };
    for (const Rgb& c : colours) {
        float h, s, v, r, g, b;
        PlayerColorMath::ToHsv(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, &h, &s, &v);
        PlayerColorMath::FromHsv(h, s, v, &r, &g, &b);
        // Half an 8-bit step is the tolerance, so rounding the result gives back the channel value
        // that went in.
        EXPECT_NEAR(r * 255.0f, c.r, 0.5f);
        EXPECT_NEAR(g * 255.0f, c.g, 0.5f);
        EXPECT_NEAR(b * 255.0f, c.b, 0.5f);
    }
}

} // namespace

}  // namespace player_color_math_test
