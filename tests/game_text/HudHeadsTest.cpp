// The creature heads (their colours made from one head image, collected heads drawn
// with a shadow) and the lives face that follows the health.
#include "HudFixture.h"

#include "core2/state/gamestate.h"
#include "core2/hud/hudcounters.h"
#include "core2/scorequeue/wimbitscore.h"
#include "core2/hud/text_menus_hud.h"

namespace qztest {
namespace hud_heads_test {

namespace {

constexpr uint32_t kHeadSprite = 2015;
constexpr uint32_t kFirstFace = 2016;

uint16_t Rgb(int32_t r, int32_t g, int32_t b) {
    // Components must be 0 to 31, since nothing masks them here; the final 1 is the opaque bit.
    // Rgb(31, 31, 31) gives 0xFFFF.
    return static_cast<uint16_t>(r << 11 | g << 6 | b << 1 | 1);
}

TEST(HudWimbitColours, EachHeadChangesTheDarkerPixelsByItsOwnRule) {
    const uint16_t source = Rgb(8, 20, 30);
    // For head 0, green 20 x 1.5 = 30 and red drops from 8 to 2, while blue stays 30. Head 3
    // leaves this pixel as it is.
    const uint16_t expected[WIMBIT_HEADS] = { Rgb(2, 30, 30), Rgb(1, 30, 6), Rgb(8, 18, 8), Rgb(8, 20, 30),
                                              Rgb(8, 30, 8) };
    for (int32_t head = 0; head < WIMBIT_HEADS; head++) {
        EXPECT_EQ(hud_wimbit_recolour(head, source), expected[head]) << head;
        EXPECT_EQ(hud_wimbit_recolour(head, Rgb(31, 31, 31)), Rgb(31, 31, 31)) << "white stays, head " << head;
        EXPECT_EQ(hud_wimbit_recolour(head, 0), 0) << "clear stays clear, head " << head;
    }
}

TEST(HudWimbitColours, AGreenAboveTheTopReachesIntoRedUnmasked) {
    // Green 30 x 1.5 = 45 carries into the lowest red bit.
    EXPECT_EQ(hud_wimbit_recolour(0, Rgb(0, 30, 0)), static_cast<uint16_t>(45 << 6 | 1));
}

class HudHeadsTest : public HudTest {
  protected:
    // Only prepares the sprites; each test calls Start itself before it touches counts, because
    // StartHud resets the game state.
    void SetUp() override {
        HudTest::SetUp();
        // Head sprite: 16 x 13; faces: four frames each, texel 16 x face + frame + 1.
        std::map<uint32_t, FontFixture> sprites = { { kHeadSprite, SolidSprite({ 1 }, 16, 13) } };
        for (uint8_t face = 0; face < 5; face++) {
            // Face 0 gets texels 1 to 4 and face 4 gets 65 to 68, so one texel tells both the face
            // and its frame.
            const auto base = static_cast<uint8_t>(16 * face + 1);
            sprites.emplace(kFirstFace + face,
                            SolidSprite({ base, static_cast<uint8_t>(base + 1), static_cast<uint8_t>(base + 2),
                                          static_cast<uint8_t>(base + 3) },
                                        32, 32));
        }
        mSprites = sprites;
    }

    void Start() { StartHud(mSprites); }
    // The HUD set up again, as at a map load, over the counts now.
    static void Restart() {
        // Start would not do here, as it would wipe the counts the test has just set.
        hud_items_free();
        hud_items_init();
    }

    std::map<uint32_t, FontFixture> mSprites;
};

TEST_F(HudHeadsTest, TheHeadImagesAreMadeInTheFiveColoursAtSetUp) {
    Start();
    for (int32_t head = 0; head < WIMBIT_HEADS; head++) {
        for (int32_t y = 0; y < WIMBIT_HEAD_ROWS; y++) {
            for (int32_t x = 0; x < WIMBIT_HEAD_WIDTH; x++) {
                // ASSERT stops at the first wrong pixel instead of reporting each one of a whole
                // image.
                ASSERT_EQ(hud_wimbit_head_pixel(head, x, y),
                          hud_wimbit_recolour(head, hud_wimbit_source_pixel(x, y)))
                    << head << " at " << x << ", " << y;
            }
        }
    }
    EXPECT_NE(hud_wimbit_source_pixel(8, 6), 0) << "the picture has a face";
    EXPECT_EQ(hud_wimbit_source_pixel(0, 0), 0) << "and clear corners";
}

TEST_F(HudHeadsTest, CollectedHeadsDrawAShadowAndTheHeadMissingOnesAreFaint) {
    Start();
    // Item 18 is a bit mask with one bit for each head, so 1 << 2 marks head 2 alone as collected.
    SetQuietly(18, 1 << 2);
    Restart();
    hud_counter_show(18);
    Frames(30);
    const auto quads = QuadsOf(DrawHud());
    // Five heads and one shadow. The shadow is drawn just before its head, so quads 0 and 1 are
    // heads 0 and 1, quad 2 is the shadow, quad 3 is head 2, and quads 4 and 5 are heads 3 and 4.
    ASSERT_EQ(quads.size(), 6u);
    for (size_t i : { 0u, 1u, 4u, 5u }) {
        EXPECT_EQ(quads[i].alpha, 110) << i;
    }
    const DrawnQuad& shadow = quads[2];
    const DrawnQuad& head = quads[3];
    EXPECT_EQ(shadow.red, 0);
    EXPECT_EQ(shadow.alpha, 140);
    EXPECT_EQ(head.red, 255);
    EXPECT_EQ(head.alpha, 255);
    EXPECT_FLOAT_EQ(shadow.x, 44.0f + 64.0f);
    EXPECT_FLOAT_EQ(head.x, shadow.x - 2.0f);
    EXPECT_FLOAT_EQ(head.y, shadow.y - 2.0f);
    EXPECT_FLOAT_EQ(head.width, 16.0f);
    EXPECT_FLOAT_EQ(head.height, 13.0f);
}

TEST_F(HudHeadsTest, ACreatureCollectedWhileShownPopsItsHeadOnceItHasSettled) {
    Start();
    hud_counter_show(18);
    Frames(30);
    auto quads = QuadsOf(DrawHud());
    ASSERT_EQ(quads.size(), 5u) << "all faint";
    // Set while the display is up and without a Restart, so the head has to appear through the
    // running updates. Its shadow raises the quad count from 5 to 6.
    gamestate_item_set(18, 1 << 2);
    // The mask counts up first (the display slides back into place meanwhile).
    Frames(30);
    quads = QuadsOf(DrawHud());
    EXPECT_EQ(quads.size(), 6u) << "head 2 pops";
}

TEST_F(HudHeadsTest, TheFaceFollowsTheHealthThroughItsInBetweenFaces) {
    Start();
    SetQuietly(ITEM_HEALTH, 5);
    // The health is in place before Restart, so the face starts out on the one for 5 and the later
    // drop to 3 is the only change it has to play.
    hud_counters_reset();
    Restart();
    hud_counter_show(ITEM_LIVES);
    Frames(12);
    const auto faceTexel = [&]() {
        const auto quads = QuadsOf(DrawHud());
        // The face is the last quad of the draw. Drawing does not advance the HUD, so calling this
        // between Frames leaves the timing alone.
        return quads.empty() ? -1 : quads.back().texel;
    };
    EXPECT_EQ(faceTexel(), 1) << "face 2016, frame 0";
    SetQuietly(ITEM_HEALTH, 3);
    hud_counters_reset();
    Frames(8);
    // Health 5 shows face 2016 and health 3 shows face 2018. The face passes through 2017 on the
    // way, 8 frames for each step.
    EXPECT_EQ(faceTexel(), 16 + 1) << "halfway: face 2017";
    Frames(8);
    EXPECT_EQ(faceTexel(), 32 + 1) << "after 16 frames: face 2018";
    Frames(8);
    EXPECT_EQ(faceTexel(), 32 + 1) << "it stays";
}

TEST_F(HudHeadsTest, AFaceShownAfreshShowsTheHealthOfNow) {
    Start();
    SetQuietly(ITEM_HEALTH, 5);
    hud_counters_reset();
    Restart();
    // The health drops from 5 to 1 while the face is not on show. A single frame must then be
    // enough to give the last face, with no in-between faces played.
    SetQuietly(ITEM_HEALTH, 1);
    hud_counters_reset();
    hud_counter_show(ITEM_LIVES);
    Frames(1);
    const auto quads = QuadsOf(DrawHud());
    ASSERT_FALSE(quads.empty());
    EXPECT_EQ(quads.back().texel, 64 + 1) << "face 2020";
}

} // namespace

}  // namespace hud_heads_test
} // namespace qztest
