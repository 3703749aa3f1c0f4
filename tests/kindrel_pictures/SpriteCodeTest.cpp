/*
 * Compares the C source text that SpriteToCode produces with the expected text, character by
 * character. Each test fills the sprite's tables directly, without frames, and covers one relation
 * between chunk counts and positions: matching, no counts, and too few positions.
 */
#include "factories/qz64/SpriteFactory.h"

#include <gtest/gtest.h>

namespace sprite_code_test {

namespace {

TEST(SpriteCode, FramesListTheirChunksWithCommentsNamingThem) {
    QZ64::SpriteData sprite;
    sprite.frameCount = 2;
    sprite.formatCode = 1;
    sprite.chunkCounts = { 2, 1 };
    sprite.chunkPositions = { { 0, 0 }, { 32, 0 }, { 4, -2 } };
    // The counts 2 and 1 divide the flat position list: two entries for frame 0, the third for
    // frame 1. The separating comma follows the whole line, so it ends up inside the comment, and
    // the last line has none.
    EXPECT_EQ(QZ64::SpriteToCode(sprite, "spr"), "QZSpriteHeader spr_Header = { 2, 1 };\n\n"
                                                 "u16 spr_ChunkCounts[] = {\n    2, 1\n};\n\n"
                                                 "QZSpriteChunk spr_Chunks[] = {\n"
                                                 "    // Frame 0\n"
                                                 "    { 0, 0 }, // spr_0_0,\n"
                                                 "    { 32, 0 }, // spr_0_1,\n"
                                                 "    // Frame 1\n"
                                                 "    { 4, -2 }, // spr_1_0\n"
                                                 "};\n\n");
}

TEST(SpriteCode, APlainPictureHasNoCountsAndNoChunkLines) {
    QZ64::SpriteData sprite;
    sprite.frameCount = 300;
    sprite.formatCode = 0x400;
    sprite.chunkPositions = { { 0, 0 } };
    // Without counts no frame claims the position, so the array stays empty. The format code is
    // printed in decimal: 0x400 is 1024.
    EXPECT_EQ(QZ64::SpriteToCode(sprite, "pic"),
              "QZSpriteHeader pic_Header = { 300, 1024 };\n\nQZSpriteChunk pic_Chunks[] = {\n};\n\n");
}

TEST(SpriteCode, CountsBeyondThePositionsWriteOnlyThePositionsThatExist) {
    QZ64::SpriteData sprite;
    sprite.chunkCounts = { 3 };
    sprite.chunkPositions = { { 1, 2 } };
    // The count is printed as given, while the listing stops after the one position. The frame
    // heading follows from the counts, as frameCount is still 0.
    EXPECT_EQ(QZ64::SpriteToCode(sprite, "s"), "QZSpriteHeader s_Header = { 0, 0 };\n\n"
                                               "u16 s_ChunkCounts[] = {\n    3\n};\n\n"
                                               "QZSpriteChunk s_Chunks[] = {\n    // Frame 0\n"
                                               "    { 1, 2 }, // s_0_0\n};\n\n");
}

} // namespace

}  // namespace sprite_code_test
