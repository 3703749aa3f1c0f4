// The frame text overlay: the render-state block it appends on every drawn frame and
// its record's life from game start to game end.
#include "core2/hud/textoverlay.h"

#include <gtest/gtest.h>

#include <vector>

namespace text_overlay_test {

namespace {

// Captures what one overlay draw appends by handing it a cursor into a scratch list and cutting
// the list where the cursor stops, so an empty result means nothing was drawn. The fixture
// allocates the overlay's record before each test and frees it afterwards. Two tests free it
// earlier themselves, so freeing without a record has to be harmless.
std::vector<Gfx> DrawFrame() {
    std::vector<Gfx> list(64);
    Gfx* cursor = list.data();
    text_overlay_draw(&cursor);
    list.resize(static_cast<size_t>(cursor - list.data()));
    return list;
}

class TextOverlayTest : public testing::Test {
  protected:
    void SetUp() override { text_overlay_alloc(); }
    void TearDown() override { text_overlay_free(); }
};

TEST_F(TextOverlayTest, EveryFrameAppendsTheSameRenderStateBlock) {
    const std::vector<Gfx> first = DrawFrame();
    // Stops the test on a wrong count, since the checks below index up to entry 13.
    ASSERT_EQ(first.size(), 15u);
    EXPECT_EQ(first.front().w0, 0xE7000000u) << "pipe sync";
    EXPECT_EQ(first[1].w0, 0xB6000000u);
    EXPECT_EQ(first[1].w1, 0x001F3205u);
    EXPECT_EQ(first[3].w1, 0x00080000u);
    EXPECT_EQ(first[13].w0, 0xB900031Du);
    EXPECT_EQ(first[13].w1, 0x00504240u) << "translucent surface, no depth";
    EXPECT_EQ(first.back().w0, 0xBA001301u);
    EXPECT_EQ(first.back().w1, 0x00080000u) << "perspective correction back on";
    // A second draw must match word for word, so no state may carry over from one frame to the
    // next.
    const std::vector<Gfx> second = DrawFrame();
    ASSERT_EQ(second.size(), first.size());
    for (size_t i = 0; i < first.size(); i++) {
        EXPECT_EQ(second[i].w0, first[i].w0) << i;
        EXPECT_EQ(second[i].w1, first[i].w1) << i;
    }
}

TEST_F(TextOverlayTest, TheBusyBitBracketsTheTargetSwitch) {
    EXPECT_FALSE(text_overlay_is_busy());
    text_overlay_busy_set();
    EXPECT_TRUE(text_overlay_is_busy());
    text_overlay_busy_clear();
    EXPECT_FALSE(text_overlay_is_busy());
}

TEST_F(TextOverlayTest, TextsAreOrangeByDefaultWhileTheRecordLives) {
    uint8_t colour[3] = {};
    ASSERT_TRUE(text_overlay_default_colour(colour));
    EXPECT_EQ(colour[0], 255);
    EXPECT_EQ(colour[1], 139);
    EXPECT_EQ(colour[2], 0);
    text_overlay_free();
    // Distinct values show that a refused call leaves the caller's colour as it was.
    uint8_t untouched[3] = { 1, 2, 3 };
    EXPECT_FALSE(text_overlay_default_colour(untouched));
    EXPECT_EQ(untouched[1], 2);
}

TEST_F(TextOverlayTest, AfterTheGameEndsNothingIsDrawnOrKept) {
    text_overlay_free();
    EXPECT_FALSE(text_overlay_exists());
    EXPECT_TRUE(DrawFrame().empty());
    text_overlay_relocate(5);
    // Without a record there is nowhere to keep the bit, so setting it must have no effect.
    text_overlay_busy_set();
    EXPECT_FALSE(text_overlay_is_busy());
    text_overlay_free();
    // A new record can be made after the old one is gone; TearDown frees this one.
    text_overlay_alloc();
    EXPECT_TRUE(text_overlay_exists());
}

} // namespace

}  // namespace text_overlay_test
