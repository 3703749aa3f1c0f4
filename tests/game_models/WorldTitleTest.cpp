// The pause menu's picture titles: built from the page's title sprite, recoloured by
// the map's font, grown in over ten frames within 92 % of the frame width, and
// retired when the page changes.
#include "core1/screen.h"
#include "core2/sprite/spritedraw.h"
#include "port/Patches/SpritePatches.h"
#include "port/RetiredTextures.h"
#include "support/CachedAssets.h"
#include "support/SpriteAssetImage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace world_title_test {

namespace {

// Feeds hand-built sprites to the world title through the asset cache, then reads back the
// placement and texels that come out. A page's sprite id is this base plus the page number, so
// page 3 uses 5635. A test serves its assets before the first advance, because that call already
// needs the page's sprite. Each further advance with the same page is one frame of growth, and
// Place reads the state reached so far. That state outlives a single test, so the fixture resets
// it afterwards.
constexpr uint32_t kTitleBase = 5632;
// The map's font stands in for the default font texture.
constexpr uint32_t kMapFont = 5644;

// The frame holds one 4 by 2 chunk whatever width is passed, so even a 1000-wide title needs just
// 8 pixels of 4 bytes, the 32 bytes declared.
qztest::SpriteAssetLayout TitleLayout(int16_t frameWidth) {
    qztest::SpriteAssetLayout layout;
    layout.flags = 0x0800;
    layout.frameWidth = frameWidth;
    layout.frameHeight = 8;
    layout.chunkWidth = 4;
    layout.chunkHeight = 2;
    layout.texelBytes = 32;
    // Every pixel's blue byte 62: the font's colour at twice its 5-bit strength.
    for (int pixel = 0; pixel < 8; pixel++) {
        layout.texels.insert(layout.texels.end(), { 9, 9, 62, 255 });
    }
    return layout;
}

// Each texel is the 16-bit value 0xF801: red 31, green and blue 0, alpha bit set. Doubled by a
// title pixel's blue byte of 62, the red becomes the 62 expected in the copy.
qztest::SpriteAssetLayout RedFontLayout() {
    qztest::SpriteAssetLayout layout;
    layout.chunkWidth = 4;
    layout.chunkHeight = 2;
    for (int texel = 0; texel < 8; texel++) {
        layout.texels.insert(layout.texels.end(), { 0xF8, 0x01 });
    }
    return layout;
}

class WorldTitleTest : public testing::Test {
  protected:
    void TearDown() override {
        SpritePatches_ResetWorldTitle();
        // The highest task number counts every task as presented, so retired copies do not linger
        // into the next test's count.
        RetiredTextures_TaskPresented(std::numeric_limits<uint64_t>::max());
        qztest::ClearCachedAssets();
    }

    // Serves the sprite image as the asset id; the image must outlive the test.
    static const void* Serve(uint32_t id, const qztest::SpriteAssetImage& image, int32_t frames = 1) {
        // Copies just the 16-byte header and the table of frame pointers, 24 bytes for one frame
        // with 8-byte pointers. The copied pointers still lead into the image's own memory.
        const auto* header = static_cast<const uint8_t*>(image.Data());
        return qztest::CacheAsset(id, std::vector<uint8_t>(header, header + 16 + sizeof(void*) * frames));
    }

    struct Placed {
        const void* sprite;
        float x, y, width, height;
    };
    static Placed Place(float centreY) {
        Placed p {};
        p.sprite = SpritePatches_GetWorldTitle(centreY, &p.x, &p.y, &p.width, &p.height);
        return p;
    }
};

TEST_F(WorldTitleTest, ATitleGrowsInOverTenFramesCentredOnItsLine) {
    const qztest::SpriteAssetImage title(TitleLayout(40));
    Serve(kTitleBase + 3, title);
    const float middle = static_cast<float>(screen_width()) / 2.0f;
    ASSERT_TRUE(SpritePatches_AdvanceWorldTitle(3));
    Placed p = Place(100.0f);
    ASSERT_NE(p.sprite, nullptr);
    EXPECT_FLOAT_EQ(p.width, 4.0f) << "a tenth on the first frame";
    EXPECT_FLOAT_EQ(p.height, 0.8f);
    EXPECT_FLOAT_EQ(p.x, middle - 2.0f);
    EXPECT_FLOAT_EQ(p.y, 100.0f - 0.4f);
    // With the advance above this makes 13, three more than the growth takes, so the size has to
    // stop at 40 by 8.
    for (int frame = 0; frame < 12; frame++) {
        EXPECT_TRUE(SpritePatches_AdvanceWorldTitle(3));
    }
    p = Place(100.0f);
    EXPECT_FLOAT_EQ(p.width, 40.0f);
    EXPECT_FLOAT_EQ(p.height, 8.0f);
    EXPECT_FLOAT_EQ(p.x, middle - 20.0f);
}

TEST_F(WorldTitleTest, AThirtyTwoBitTitleTakesTheMapFontsColoursInACopy) {
    const qztest::SpriteAssetImage title(TitleLayout(40));
    const qztest::SpriteAssetImage font(RedFontLayout());
    const void* served = Serve(kTitleBase + 2, title);
    Serve(kMapFont, font);
    ASSERT_TRUE(SpritePatches_AdvanceWorldTitle(2));
    const void* shown = Place(0.0f).sprite;
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown, served) << "the game's asset is not written";
    const auto* frame = static_cast<const uint8_t*>(sprite_get_frame(shown, 0));
    ASSERT_NE(frame, nullptr);
    // The chunk's texels follow its 8-byte header on an 8-byte boundary.
    const uint8_t* chunk = frame + 20;
    const auto* pixel =
        reinterpret_cast<const uint8_t*>((reinterpret_cast<uintptr_t>(chunk + 8) + 7) & ~uintptr_t { 7 });
    for (int i = 0; i < 8; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pixel[4 * i], 62);
        EXPECT_EQ(pixel[4 * i + 1], 0);
        EXPECT_EQ(pixel[4 * i + 2], 0);
        EXPECT_EQ(pixel[4 * i + 3], 255);
    }
    // The same texel position in the source: 28 is the 20 bytes before the chunk plus its 8-byte
    // header, rounded up to a multiple of 8.
    const auto* original = static_cast<const uint8_t*>(sprite_get_frame(title.Data(), 0));
    const auto* originalPixel =
        reinterpret_cast<const uint8_t*>((reinterpret_cast<uintptr_t>(original + 28) + 7) & ~uintptr_t { 7 });
    EXPECT_EQ(originalPixel[0], 9) << "the asset keeps its own colours";
}

TEST_F(WorldTitleTest, AWideTitleStaysWithin92PercentOfTheFrame) {
    const qztest::SpriteAssetImage title(TitleLayout(1000));
    Serve(kTitleBase + 1, title);
    // Ten advances complete the growth, which leaves the frame width as the only limit on the
    // size.
    for (int frame = 0; frame < 10; frame++) {
        ASSERT_TRUE(SpritePatches_AdvanceWorldTitle(1));
    }
    const Placed p = Place(50.0f);
    const float widest = 0.92f * static_cast<float>(screen_width());
    EXPECT_FLOAT_EQ(p.width, widest);
    EXPECT_FLOAT_EQ(p.height, 8.0f * widest / 1000.0f) << "shrunk together";
}

TEST_F(WorldTitleTest, ANewPageRetiresTheOldCopyAndPagesPastElevenHaveNone) {
    const qztest::SpriteAssetImage title(TitleLayout(40));
    const qztest::SpriteAssetImage font(RedFontLayout());
    Serve(kTitleBase + 4, title);
    Serve(kTitleBase + 5, title);
    Serve(kMapFont, font);
    ASSERT_TRUE(SpritePatches_AdvanceWorldTitle(4));
    // Counted once page 4 has its recoloured copy, so the next page change accounts for exactly
    // one more.
    const size_t kept = RetiredTextures_Count();
    ASSERT_TRUE(SpritePatches_AdvanceWorldTitle(5));
    EXPECT_EQ(RetiredTextures_Count(), kept + 1) << "display lists may still name its texels";
    EXPECT_FLOAT_EQ(Place(0.0f).width, 4.0f) << "the new page grows in afresh";
    // Page 12 would map to 5632 + 12 = 5644, the font's id, which is cached here; the page limit
    // keeps the font from being shown as a title.
    EXPECT_FALSE(SpritePatches_AdvanceWorldTitle(12));
    EXPECT_EQ(Place(0.0f).sprite, nullptr);
    EXPECT_FALSE(SpritePatches_AdvanceWorldTitle(7)) << "no title sprite for that page";
}

} // namespace

}  // namespace world_title_test
