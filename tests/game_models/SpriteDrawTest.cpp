/*
 * Checks the commands and vertices that sprite drawing writes, using small sprite assets built in
 * memory. A draw moves the command cursor forward, and the 3D draw a vertex cursor too, so a test
 * draws first and then reads the buffer from its start up to the cursor. Render type, size, colour
 * and dither mode live outside the fixture and outlast a call, so SetUp puts them in a known
 * state. The later tests cover chunk-by-chunk loading, the record of loaded textures and the
 * header accessors.
 */
#include "core2/sprite/spritedraw.h"
#include "support/SpriteAssetImage.h"
#include "yarro/Gfx.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace sprite_draw_test {

namespace {

// The format decides the byte counts passed to SpriteImage: a chunk of 4 x 2 texels takes 16 bytes
// at 16 bits and 4 bytes at 4 bits.
constexpr uint16_t kRgba16 = 0x0400;
constexpr uint16_t kCi4 = 0x0001;

// A sprite asset of one frame of 16 x 8 texels shown at 32 x 16, origin (0, 8), with
// chunks of 4 x 2 texels.
qztest::SpriteAssetImage SpriteImage(uint16_t flags, int chunks, int paletteBytes, int texelBytes) {
    qztest::SpriteAssetLayout layout;
    layout.flags = flags;
    layout.chunks = chunks;
    layout.paletteBytes = paletteBytes;
    layout.texelBytes = texelBytes;
    return qztest::SpriteAssetImage(layout);
}

class SpriteDrawTest : public testing::Test {
  protected:
    void SetUp() override {
        // Makes the next render mode emit its dither command again; without this the command
        // counts would depend on the test run before.
        sprite_render_mode_reset();
        sprite_param_set(32, 16);
        sprite_type_set(11);
        mGfx = mGfxBuffer;
        mVtx = mVtxBuffer;
    }
    // The opcode is the top byte of w0. Counting stops at the cursor, so commands left in the
    // buffer by a rewind are not seen.
    int Count(uint32_t opcode) const {
        int n = 0;
        for (const Gfx* g = mGfxBuffer; g < mGfx; g++) {
            n += (g->w0 >> 24) == opcode ? 1 : 0;
        }
        return n;
    }
    std::vector<int> VertexLoads() const {
        std::vector<int> counts;
        for (const Gfx* g = mGfxBuffer; g < mGfx; g++) {
            if ((g->w0 >> 24) == 0x04) {
                // Bits 10 to 15 of a vertex load hold the number of vertices.
                counts.push_back(static_cast<int>((g->w0 >> 10) & 0x3F));
            }
        }
        return counts;
    }

    Gfx mGfxBuffer[512] = {};
    Vtx mVtxBuffer[64] = {};
    Gfx* mGfx = nullptr;
    Vtx* mVtx = nullptr;
};

// Five chunks of four corners make 20 vertices. Four chunks fill the first load of 16 and the
// fifth gets a load of 4. One 0xB1 command carries both triangles of a chunk, hence 5 commands for
// 10 triangles.
TEST_F(SpriteDrawTest, FiveChunksLoadSixteenAndFourVerticesForTenTriangles) {
    const qztest::SpriteAssetImage sprite = SpriteImage(kRgba16, 5, 0, 16);
    sprite_draw_3d(&mGfx, &mVtx, sprite.Data(), 0);
    EXPECT_EQ(VertexLoads(), (std::vector<int> { 16, 4 }));
    EXPECT_EQ(Count(0xB1), 5);
    EXPECT_EQ(mVtx - mVtxBuffer, 20);
    // Each chunk loads its texels once.
    EXPECT_EQ(Count(0xF3), 5);
    // Each vertex load comes before its batch's triangles.
    const Gfx* firstLoad = nullptr;
    const Gfx* firstTriangle = nullptr;
    for (const Gfx* g = mGfxBuffer; g < mGfx; g++) {
        if ((g->w0 >> 24) == 0x04 && firstLoad == nullptr) {
            firstLoad = g;
        }
        if ((g->w0 >> 24) == 0xB1 && firstTriangle == nullptr) {
            firstTriangle = g;
        }
    }
    EXPECT_LT(firstLoad, firstTriangle);
    EXPECT_EQ(firstLoad->w1, reinterpret_cast<uintptr_t>(&mVtxBuffer[0]));
    // The first chunk's quad: scaled by 32 / 16 and 16 / 8 around the origin (0, 8).
    EXPECT_EQ(mVtxBuffer[0].pos[0], 0.0f);
    EXPECT_EQ(mVtxBuffer[0].pos[1], 16.0f);
    // The far corner sits on the chunk's last texel, not past it: x = (4 - 1) * 2 = 6 and y = (8 -
    // (2 - 1)) * 2 = 14.
    EXPECT_EQ(mVtxBuffer[3].pos[0], 6.0f);
    EXPECT_EQ(mVtxBuffer[3].pos[1], 14.0f);
    EXPECT_EQ(mVtxBuffer[3].texCoord[0], 4 * 64 - 32);
    EXPECT_EQ(mVtxBuffer[1].colour[0], 0x80);
    EXPECT_EQ(mVtxBuffer[1].colour[1], 0x7F);
    // Triangles of the second chunk of a batch.
    int seen = 0;
    for (const Gfx* g = mGfxBuffer; g < mGfx; g++) {
        // The && keeps seen from rising on other commands. The second chunk owns vertices 4 to 7
        // of the batch, and indices are stored doubled, so 7, 4, 5 become 14, 8, 10.
        if ((g->w0 >> 24) == 0xB1 && ++seen == 2) {
            EXPECT_EQ(g->w0 & 0xFFFFFF, (7u * 2) << 16 | (4u * 2) << 8 | 5u * 2);
            EXPECT_EQ(g->w1, (6u * 2) << 16 | (4u * 2) << 8 | 7u * 2);
        }
    }
}

TEST_F(SpriteDrawTest, PaletteSpriteLoadsItsPaletteAtLine256First) {
    const qztest::SpriteAssetImage sprite = SpriteImage(kCi4, 1, 32, 4);
    sprite_draw_3d(&mGfx, &mVtx, sprite.Data(), 0);
    const Gfx* tlut = nullptr;
    const Gfx* block = nullptr;
    for (const Gfx* g = mGfxBuffer; g < mGfx; g++) {
        if (g->w0 == 0xF0000000 && tlut == nullptr) {
            tlut = g;
        }
        if ((g->w0 >> 24) == 0xF3 && block == nullptr) {
            block = g;
        }
    }
    ASSERT_NE(tlut, nullptr);
    ASSERT_NE(block, nullptr);
    EXPECT_LT(tlut, block);
    // Tile 7 from bit 24, the last colour's index from bit 14: 32 bytes are 16 two-byte colours,
    // and 15 << 14 = 0x3C000.
    EXPECT_EQ(tlut->w1, 0x0703C000u);
    // The palette's tile is set two commands before the load; the low nine bits of that w0 are its
    // texture memory address.
    EXPECT_EQ((tlut - 2)->w0 & 0x1FF, 256u);
    EXPECT_EQ(Count(0xBA) >= 2, true);
}

TEST_F(SpriteDrawTest, TypeMinusOneLeavesTheCombineAloneAndType14ComparesAlpha) {
    sprite_type_set(-1);
    sprite_render_mode_begin(&mGfx);
    EXPECT_EQ(mGfx - mGfxBuffer, 2);
    EXPECT_EQ(mGfxBuffer[1].w0, 0xBA000602u);
    EXPECT_EQ(mGfxBuffer[1].w1, 0xC0u);
    sprite_render_mode_end(&mGfx);
    EXPECT_EQ(Count(0xB9), 0);

    // Rewinds the cursor so that the indices below count from the new begin. The render mode state
    // is not reset, which is why the dither command drops out.
    mGfx = mGfxBuffer;
    sprite_type_set(14);
    sprite_colour_set(10, 20, 30);
    sprite_render_mode_begin(&mGfx);
    // The dither mode was set by the first draw: no dither command now.
    EXPECT_EQ(mGfxBuffer[1].w0, 0x06000000u);
    EXPECT_EQ(mGfxBuffer[2].w0, 0xFA000000u);
    EXPECT_EQ(mGfxBuffer[2].w1, 0x0A141EFFu);
    sprite_render_mode_end(&mGfx);
    EXPECT_EQ((mGfx - 1)->w0, 0xB9000002u);
}

} // namespace

namespace {

constexpr uint16_t kCi8 = 0x0004;

// Also resets the load state, so that a palette mode or a loaded texture remembered from an
// earlier test cannot change what is emitted or recorded here.
class SpriteFrameLoadTest : public SpriteDrawTest {
  protected:
    void SetUp() override {
        SpriteDrawTest::SetUp();
        sprite_draw_state_reset();
    }
    const Gfx* Find(uint32_t w0) const {
        for (const Gfx* g = mGfxBuffer; g < mGfx; g++) {
            if (g->w0 == w0) {
                return g;
            }
        }
        return nullptr;
    }
    // Rewinds the cursor alone; the draw state stays, so a following sprite_draw_end still knows
    // what to undo.
    void Clear() { mGfx = mGfxBuffer; }
};

TEST_F(SpriteFrameLoadTest, EightBitPaletteFramesWalkTheirChunksFromTheLast) {
    const qztest::SpriteAssetImage sprite = SpriteImage(kCi8, 3, 512, 8);
    SpriteChunkLoad load = {};
    // A counter of -1 starts the walk. The first call moves it to the last chunk, 2, and later
    // calls step it down to 0, so the same load must be passed each time. With chunks 4 texels
    // wide, chunkX goes 8, 4, 0.
    load.counter = -1;
    ASSERT_NE(sprite_draw_frame_ex(&mGfx, sprite.Data(), 0, 0, 0, 0, 0, 0, 0, &load), nullptr);
    EXPECT_EQ(load.counter, 2);
    EXPECT_EQ(load.chunkX, 8);
    EXPECT_EQ(load.chunkWidth, 4);
    EXPECT_EQ(load.chunkHeight, 2);
    EXPECT_EQ(load.frameWidth, 16);
    EXPECT_EQ(load.frameHeight, 8);
    const Gfx* palette8 = Find(0xBA001701);
    const Gfx* tlut = Find(0xF0000000);
    ASSERT_NE(palette8, nullptr);
    ASSERT_NE(tlut, nullptr);
    EXPECT_EQ(palette8->w1, 0x800000u);
    EXPECT_EQ(tlut->w1, 0x073FC000u);
    for (int32_t expected : { 4, 0 }) {
        sprite_draw_frame_ex(&mGfx, sprite.Data(), 0, 0, 0, 0, 0, 0, 0, &load);
        EXPECT_EQ(load.chunkX, expected);
    }
    EXPECT_EQ(load.counter, 0);
}

TEST_F(SpriteFrameLoadTest, AFrameLoadDrawsThroughTheGivenTileAndTheEndTurnsThePaletteOff) {
    const qztest::SpriteAssetImage sprite = SpriteImage(kCi4, 2, 32, 4);
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_NE(sprite_draw_frame(&mGfx, sprite.Data(), 0, 64, 3, 0, 0, 2, 1, &width, &height), nullptr);
    EXPECT_EQ(width, 4);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(Find(0xF0000000)->w1, 0x0703C000u);
    const Gfx* tileSize = nullptr;
    for (const Gfx* g = mGfxBuffer; g < mGfx; g++) {
        if ((g->w0 >> 24) == 0xF2) {
            // Overwritten at each match, so the last tile size remains; the tile it belongs to is
            // set by the command just before it.
            tileSize = g;
        }
    }
    ASSERT_NE(tileSize, nullptr);
    const Gfx* drawTile = tileSize - 1;
    EXPECT_EQ(drawTile->w0 & 0x1FF, 64u);
    EXPECT_EQ((drawTile->w1 >> 24) & 7, 3u);
    EXPECT_EQ((drawTile->w1 >> 8) & 3, 2u);
    EXPECT_EQ((drawTile->w1 >> 18) & 3, 1u);
    // Tile 3, then the last texel's position in quarter texels: (4 - 1) * 4 = 12 and (2 - 1) * 4 =
    // 4.
    EXPECT_EQ(tileSize->w1, (3u << 24) | (12u << 12) | 4u);

    Clear();
    sprite_draw_end(&mGfx);
    ASSERT_EQ(mGfx - mGfxBuffer, 2);
    EXPECT_EQ(mGfxBuffer[0].w0, 0xE7000000u);
    EXPECT_EQ(mGfxBuffer[1].w0, 0xBA000E02u);
    EXPECT_EQ(mGfxBuffer[1].w1, 0u);
    Clear();
    // The palette is already off, so a second end writes nothing.
    sprite_draw_end(&mGfx);
    EXPECT_EQ(mGfx, mGfxBuffer);

    const qztest::SpriteAssetImage ci8 = SpriteImage(kCi8, 1, 512, 8);
    // An 8-bit palette turns on one more mode, so ending after it takes a third command.
    sprite_draw_frame(&mGfx, ci8.Data(), 0, 0, 0, 0, 0, 0, 0, &width, &height);
    Clear();
    sprite_draw_end(&mGfx);
    ASSERT_EQ(mGfx - mGfxBuffer, 3);
    EXPECT_EQ(mGfxBuffer[2].w0, 0xBA001701u);
    EXPECT_EQ(mGfxBuffer[2].w1, 0u);
}

TEST_F(SpriteFrameLoadTest, LoadsAreRecordedInTwoSlotsAndAnOverlappingSecondIsForgotten) {
    const qztest::SpriteAssetImage sprite = SpriteImage(kRgba16, 1, 0, 16);
    int32_t width = 0;
    int32_t height = 0;
    SpriteLoadedTexture loaded = {};
    EXPECT_FALSE(sprite_loaded_texture_get(0, &loaded));
    sprite_draw_frame(&mGfx, sprite.Data(), 0, 0, 0, 0, 0, 0, 0, &width, &height);
    ASSERT_TRUE(sprite_loaded_texture_get(0, &loaded));
    EXPECT_EQ(loaded.tmem, 0u);
    // 4 x 2 texels of 16 bits: two 64-bit words.
    EXPECT_EQ(loaded.sizeWords, 2);
    EXPECT_NE(loaded.frame, nullptr);
    EXPECT_FALSE(sprite_loaded_texture_get(1, &loaded));

    sprite_draw_frame(&mGfx, sprite.Data(), 0, 256, 1, 0, 0, 0, 0, &width, &height);
    ASSERT_TRUE(sprite_loaded_texture_get(1, &loaded));
    EXPECT_EQ(loaded.tmem, 256u);
    // The first load occupies words 0 and 1, so one starting at word 1 overlaps it. The second
    // slot is emptied and the first keeps its record.
    sprite_draw_frame(&mGfx, sprite.Data(), 0, 1, 1, 0, 0, 0, 0, &width, &height);
    EXPECT_FALSE(sprite_loaded_texture_get(1, &loaded));
    ASSERT_TRUE(sprite_loaded_texture_get(0, &loaded));
    EXPECT_EQ(loaded.tmem, 0u);

    sprite_draw_state_reset();
    EXPECT_FALSE(sprite_loaded_texture_get(0, &loaded));
}

TEST_F(SpriteFrameLoadTest, AFrameTheSpriteLacksLoadsNothing) {
    const qztest::SpriteAssetImage sprite = SpriteImage(kRgba16, 1, 0, 16);
    SpriteChunkLoad load = {};
    load.counter = -1;
    // The sprite has frame 0 alone, so these are the nearest indices on either side of the valid
    // range.
    for (int32_t frame : { -1, 1 }) {
        EXPECT_EQ(sprite_draw_frame_ex(&mGfx, sprite.Data(), frame, 0, 0, 0, 0, 0, 0, &load), nullptr);
    }
    EXPECT_EQ(mGfx, mGfxBuffer);
}

TEST(SpriteAssetTest, HeaderAccessorsReadTheCountTheDisplaySizeAndTheFrames) {
    const qztest::SpriteAssetImage sprite = SpriteImage(kRgba16, 1, 0, 16);
    EXPECT_EQ(sprite_frame_count(sprite.Data()), 1);
    EXPECT_EQ(sprite_width(sprite.Data()), 32);
    EXPECT_EQ(sprite_height(sprite.Data()), 16);
    ASSERT_NE(sprite_get_frame(sprite.Data(), 0), nullptr);
    EXPECT_EQ(*static_cast<const int16_t*>(sprite_get_frame(sprite.Data(), 0)), 0);
    // An index equal to the frame count is already out of range.
    EXPECT_EQ(sprite_get_frame(sprite.Data(), 1), nullptr);
    EXPECT_EQ(sprite_get_frame(nullptr, 0), nullptr);
    EXPECT_EQ(sprite_frame_count(nullptr), 0);
}

} // namespace

}  // namespace sprite_draw_test
