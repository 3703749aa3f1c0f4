// Sprites read by the port's sprite reader from an archive and loaded by the game's
// sprite drawing: every chunk's texels are found where the reader put them, also
// for frames and chunks whose texels end off an 8-byte boundary.
#include "PrintFixture.h"

#include "core2/model/assetfetch.h"
#include "core2/sprite/spritedraw.h"

#include <gtest/gtest.h>

#include <vector>

namespace qztest {
namespace sprite_chunk_layout_test {

namespace {

constexpr uint32_t kSprite = 1790;
constexpr uint8_t kOpSetTextureImage = 0xFD;

// The first texel byte of the last image the load of frame points the console at.
uint8_t LoadedTexel(const void* sprite, int32_t frame) {
    std::vector<Gfx> list(256);
    Gfx* gfx = list.data();
    int32_t width = 0;
    int32_t height = 0;
    sprite_draw_frame(&gfx, sprite, frame, 0, 0, 0, 0, 0, 0, &width, &height);
    const uint8_t* image = nullptr;
    for (const Gfx* command = list.data(); command != gfx; command++) {
        if (static_cast<uint8_t>(command->w0 >> 24) == kOpSetTextureImage) {
            image = reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(command->w1));
        }
    }
    return image != nullptr ? image[0] : 0;
}

using SpriteChunkLayoutTest = PrintTest;

TEST_F(SpriteChunkLayoutTest, EveryFrameLoadsTheTexelsTheReaderPlaced) {
    // 8-bit texels of 3, 5, 1 and 7 bytes: each frame after the first starts off a
    // boundary.
    FontFixture font;
    font.format = kFontI8;
    font.glyphs = { { 3, 1, "\x11" }, { 5, 1, "\x22" }, { 1, 1, "\x33" }, { 7, 1, "\x44" } };
    StartFonts({ { kSprite, font } });
    SpriteDrawState* state = nullptr;
    const void* sprite = asset_fetch_sprite(kSprite, &state);
    ASSERT_NE(sprite, nullptr);
    ASSERT_EQ(sprite_frame_count(sprite), 4);
    const uint8_t expected[] = { 0x11, 0x22, 0x33, 0x44 };
    for (int32_t frame = 0; frame < 4; frame++) {
        EXPECT_EQ(LoadedTexel(sprite, frame), expected[frame]) << "frame " << frame;
    }
}

} // namespace

}  // namespace sprite_chunk_layout_test
} // namespace qztest
