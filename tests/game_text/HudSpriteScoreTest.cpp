// Sprite scores: the icon's animation (one ping-pong cycle on request for the counters
// that start stopped), its place and the note counter's tint.
#include "HudFixture.h"

#include "core2/state/gamestate.h"
#include "core2/hud/hudcounters.h"

namespace qztest {
namespace hud_sprite_score_test {

namespace {

constexpr uint32_t kEatenIcon = 2022;
constexpr uint32_t kNoteIcon = 2009;
constexpr int32_t kEatenCounter = 27;

class HudSpriteScoreTest : public HudTest {
  protected:
    void SetUp() override {
        HudTest::SetUp();
        // Frame n of each icon is texel n + 1.
        StartHud({ { kEatenIcon, SolidSprite({ 1, 2, 3, 4, 5, 6 }, 16, 16) },
                   { kNoteIcon, SolidSprite({ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 }, 16, 16) } });
    }

    // The icon frame drawn this frame (-1 when no icon is drawn).
    int IconFrame() {
        const auto quads = QuadsOf(DrawHud());
        FlushGlyphs();
        return quads.empty() ? -1 : quads.front().texel - 1;
    }
};

TEST_F(HudSpriteScoreTest, AStoppedIconPlaysOnePingPongCycleWhenRestarted) {
    hud_counter_show(kEatenCounter);
    Frames(12);
    EXPECT_EQ(IconFrame(), 0);
    Frames(10);
    EXPECT_EQ(IconFrame(), 0) << "it starts stopped";

    hud_sprite_counter_restart_anim(kEatenCounter);
    int highest = 0;
    for (int i = 0; i < 20; i++) {
        Frames(1);
        highest = std::max(highest, IconFrame());
    }
    EXPECT_EQ(highest, 5) << "up to the last frame and back";
    EXPECT_EQ(IconFrame(), 0);
    Frames(10);
    EXPECT_EQ(IconFrame(), 0) << "stopped again after one cycle";
}

TEST_F(HudSpriteScoreTest, TheIconSitsAtItsPlaceAndTheNumberBesideIt) {
    hud_counter_show(kEatenCounter);
    Frames(12);
    const auto quads = QuadsOf(DrawHud());
    const auto glyphs = FlushGlyphs();
    ASSERT_EQ(quads.size(), 1u);
    // A solo item slides 76 down from y -52.
    EXPECT_FLOAT_EQ(quads[0].x, 263.0f);
    EXPECT_FLOAT_EQ(quads[0].y, 24.0f);
    EXPECT_FLOAT_EQ(quads[0].width, 16.0f);
    ASSERT_EQ(glyphs.size(), 1u);
    EXPECT_FLOAT_EQ((glyphs[0].left + glyphs[0].right) / 2.0f, 263.0f - 26.0f);
}

TEST_F(HudSpriteScoreTest, TheNoteIconIsTintedYellowToOrangeDownward) {
    hud_counter_show(ITEM_NOTES);
    Frames(12);
    std::vector<Gfx> list = DrawHud();
    FlushGlyphs();
    const Vtx* corners = nullptr;
    for (const Gfx& command : list) {
        if (command.w0 >> 24 == 0x04) {
            corners = reinterpret_cast<const Vtx*>(static_cast<uintptr_t>(command.w1));
        }
    }
    ASSERT_NE(corners, nullptr);
    const uint8_t expected[4][3] = { { 255, 255, 0 }, { 255, 255, 0 }, { 255, 200, 0 }, { 255, 100, 0 } };
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(corners[i].colour[0], expected[i][0]);
        EXPECT_EQ(corners[i].colour[1], expected[i][1]);
        EXPECT_EQ(corners[i].colour[2], expected[i][2]);
        EXPECT_EQ(corners[i].colour[3], 255);
    }
}

} // namespace

}  // namespace hud_sprite_score_test
} // namespace qztest
