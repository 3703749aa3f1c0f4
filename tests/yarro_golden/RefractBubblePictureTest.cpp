// A refraction bubble drawn by the game: its set-up list, the load of a 32 by 32 block
// of the frame buffer not being drawn and its two quads run through the interpreter
// and OpenGL; the block shows where the bubble stands, and the frame drawn can be
// captured back into that buffer for the next frame's bubble.
#include "GoldenFixture.h"
#include "GoldenScene.h"

#include "core1/framebuffer.h"
#include "core1/mtxstack.h"
#include "core1/viewport.h"
#include "core1/vimgr.h"
#include "core2/model/assetfetch.h"
#include "core2/state/frametime.h"
#include "core2/fx/refract_bubble.h"
#include "support/SpriteAssetImage.h"

#include <algorithm>
#include <vector>

namespace refract_bubble_picture_test {

using namespace qztest;

namespace {

constexpr uint32_t kEnd = 0xB8000000;
constexpr uint32_t kProjectionLoad = 0x01030040;
// The port's read-back of the picture into a game buffer, bytes swapped to the
// console's order: 292 by 216 pixels.
constexpr uint32_t kReadFrame = 0x3E000100;

// A sprite of one 32 by 32 frame whose texels are all clear: the highlight adds
// nothing to the picture, so the frame block shows alone.
SpriteAssetLayout ClearSquare() {
    SpriteAssetLayout layout;
    layout.displayWidth = 32;
    layout.displayHeight = 32;
    layout.originX = 16;
    layout.originY = 16;
    layout.frameWidth = 32;
    layout.frameHeight = 32;
    layout.chunkWidth = 32;
    layout.chunkHeight = 32;
    layout.texelBytes = 32 * 32 * 2;
    layout.texels.assign(layout.texelBytes, 0);
    return layout;
}

SpriteAssetImage* sHighlight = nullptr;

} // namespace

class RefractBubblePictureTest : public GoldenTest {
  protected:
    void SetUp() override {
        GoldenTest::SetUp();
        sHighlight = &mSprite;
        viewport_position_set_xyz(0.0f, 0.0f, 0.0f);
        viewport_rotation_set_xyz(0.0f, 0.0f, 0.0f);
        viewport_update_frustum();
        mSet = refract_bubbles_new();
        ASSERT_NE(mSet, nullptr);
    }
    void TearDown() override {
        refract_bubbles_free(mSet);
        sHighlight = nullptr;
    }

    // Fills the buffer the bubble reads with one console texel, stored as the console
    // stores it (big-endian).
    static void FillOtherBuffer(uint16_t texel) {
        uint16_t* pixels = framebuffer_pixels(vimgr_fb_index_other());
        const auto stored = static_cast<uint16_t>(texel << 8 | texel >> 8);
        std::fill(pixels, pixels + FRAMEBUFFER_PIXELS, stored);
    }

    // The bubble's commands after a projection of one unit per pixel, then optionally
    // the read-back of the picture into the buffer the bubble reads.
    void DrawBubbles(bool capture) {
        Gfx* gfx = mCommands;
        Mtx* mtx = mMatrices;
        Vtx* vtx = mVertices;
        mtxstack_reset();
        mtxstack_scale(2.0f / kWidth, 2.0f / kHeight, 1.0f);
        mtxstack_export(mtx);
        GfxWrite(gfx++, kProjectionLoad, GfxPointerWord(mtx++));
        refract_bubbles_draw(mSet, &gfx, &mtx, &vtx);
        if (capture) {
            GfxWrite(gfx++, kReadFrame, GfxPointerWord(framebuffer_pixels(vimgr_fb_index_other())));
            GfxWrite(gfx++, 0, (uint64_t { 216 } << 16) | 292);
        }
        GfxWrite(gfx++, kEnd, 0);
        DrawGameCommands(mCommands);
    }

    void AddBubble(float x, float y, float size) {
        const Vec3f at = { x, y, -0.5f };
        refract_bubbles_add(mSet, &at, size, nullptr, nullptr);
        ASSERT_EQ(mSet->count, 1);
        mSet->items[0].size = static_cast<uint8_t>(size);
    }

    SpriteAssetImage mSprite { ClearSquare() };
    RefractBubbleSet* mSet = nullptr;
    Gfx mCommands[512] = {};
    Mtx mMatrices[16] = {};
    Vtx mVertices[32] = {};
};

TEST_F(RefractBubblePictureTest, TheBubbleShowsTheBlockOfTheOtherFrame) {
    FillOtherBuffer(Texel5551(31, 0, 0, 1));
    AddBubble(0.0f, 0.0f, 32.0f);
    DrawBubbles(false);
    const Color centre = Pixel(kWidth / 2, kHeight / 2);
    EXPECT_GT(centre.r, 40);
    EXPECT_LT(centre.g, 20);
    EXPECT_LT(centre.b, 20);
    // Beyond the bubble's 32 pixels the picture stays black.
    for (const auto& [x, y] :
         { std::pair { 160 - 24, 120 }, { 160 + 24, 120 }, { 160, 120 - 24 }, { 160, 120 + 24 } }) {
        EXPECT_PIXEL_NEAR(Pixel(x, y), 0, 0, 0);
    }
}

TEST_F(RefractBubblePictureTest, ABubbleNearTheEdgeReadsTheNearestBlockInsideTheFrame) {
    // The other frame: red up to column 199, blue from 200 on.
    uint16_t* pixels = framebuffer_pixels(vimgr_fb_index_other());
    const uint16_t red = Texel5551(31, 0, 0, 1);
    const uint16_t blue = Texel5551(0, 0, 31, 1);
    for (int i = 0; i < FRAMEBUFFER_PIXELS; i++) {
        const uint16_t texel = i % 292 < 200 ? red : blue;
        pixels[i] = static_cast<uint16_t>(texel << 8 | texel >> 8);
    }
    // In the middle the bubble reads the block from the frame's centre, which is red.
    AddBubble(0.0f, 0.0f, 32.0f);
    DrawBubbles(false);
    EXPECT_GT(Pixel(kWidth / 2, kHeight / 2).r, 40);
    EXPECT_LT(Pixel(kWidth / 2, kHeight / 2).b, 20);
    // 60 pixels to the right its place lies far beyond the frame's edge at this depth:
    // it reads the last block inside, which is blue.
    mSet->items[0].position.x = 60.0f;
    DrawBubbles(false);
    const Color shifted = Pixel(kWidth / 2 + 60, kHeight / 2);
    EXPECT_LT(shifted.r, 20);
    EXPECT_GT(shifted.b, 40);
    int32_t x = 0, y = 0;
    const Vec3f d = { 60.0f, 0.0f, -0.5f };
    refract_bubble_screen_block(&d, &x, &y);
    EXPECT_EQ(x, 292 - 32);
    EXPECT_EQ(y, 216 / 2);
}

TEST_F(RefractBubblePictureTest, AFrameCapturedAfterTheBubbleFeedsTheNextBubble) {
    FillOtherBuffer(Texel5551(0, 31, 0, 1));
    AddBubble(0.0f, 0.0f, 32.0f);
    DrawBubbles(true);
    const Color first = Pixel(kWidth / 2, kHeight / 2);
    EXPECT_GT(first.g, 40);
    // The capture replaced the green buffer with the picture just drawn: mostly black.
    const uint16_t* pixels = framebuffer_pixels(vimgr_fb_index_other());
    const auto green = static_cast<uint16_t>(Texel5551(0, 31, 0, 1) << 8 | Texel5551(0, 31, 0, 1) >> 8);
    EXPECT_NE(pixels[0], green);
    EXPECT_NE(pixels[FRAMEBUFFER_PIXELS - 1], green);
}


// The bubble's two sprites come from the test while it runs; every other asset, and
// every release of one that is not the test's, goes to the game's asset layer.
extern "C" void* __real_asset_fetch(int32_t assetId);
extern "C" void* __wrap_asset_fetch(int32_t assetId) {
    if (sHighlight != nullptr && (assetId == 1796 || assetId == 1797)) {
        return const_cast<void*>(sHighlight->Data());
    }
    return __real_asset_fetch(assetId);
}

extern "C" void __real_asset_release(void* asset);
extern "C" void __wrap_asset_release(void* asset) {
    if (sHighlight != nullptr && asset == sHighlight->Data()) {
        return;
    }
    __real_asset_release(asset);
}

}  // namespace refract_bubble_picture_test
