// The air, health and honeycomb-piece meters: which icons light, which sprite each
// segment takes, the health roulette and the completed ring of six pieces.
#include "HudFixture.h"

#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"
#include "core2/hud/hudcounters.h"
#include "core2/hud/text_menus_hud.h"
#include "core2/scorequeue/metercascade.h"

namespace qztest {
namespace hud_meters_test {

namespace {

constexpr uint32_t kBubble = 2021;
constexpr uint32_t kSegment = 2013;
constexpr uint32_t kOverfull = 2026;
constexpr uint32_t kPiece = 2012;
// Each sprite has its own texel value, so a quad's texel tells which sprite was drawn.
constexpr uint8_t kBubbleTexel = 0x11;
constexpr uint8_t kSegmentTexel = 0x22;
constexpr uint8_t kOverfullTexel = 0x33;
constexpr uint8_t kPieceTexel = 0x44;

class HudMetersTest : public HudTest {
  protected:
    void SetUp() override {
        HudTest::SetUp();
        StartHud({ { kBubble, SolidSprite({ kBubbleTexel }, 8, 8) },
                   { kSegment, SolidSprite({ kSegmentTexel }, 8, 8) },
                   { kOverfull, SolidSprite({ kOverfullTexel }, 8, 8) },
                   { kPiece, SolidSprite({ kPieceTexel }, 8, 8) } });
    }

    // Shows counter n and lets it arrive.
    static void ShowAndSettle(int32_t n) {
        // Call this after the counts are set. The 12 frames cover the slide into place, so that
        // positions and alphas can be compared at rest.
        hud_counters_reset();
        hud_counter_show(n);
        Frames(12);
    }
};

TEST(HudAirSegments, OneBubbleForEachSixthOfTheAirAndOneForAnyRest) {
    // A bubble stands for 600 of air, and an exact multiple already counts towards the next one:
    // 600 gives 2 and 3000 gives 6. The full 3600 stays at 6, and only 0 gives none.
    const std::pair<int32_t, int32_t> cases[] = { { 3600, 6 }, { 3000, 6 }, { 2999, 5 }, { 600, 2 },
                                                  { 599, 1 },  { 1, 1 },    { 0, 0 } };
    for (const auto& [air, segments] : cases) {
        EXPECT_EQ(hud_air_segments(air), segments) << air;
    }
}

TEST(HudMeterCascade, IconsSettleInZigzagOrder) {
    // After icon 0 the order swaps each pair: 2 before 1, then 4 before 3. With six icons the last
    // has no partner and keeps its place.
    const int32_t six[] = { 0, 2, 1, 4, 3, 5 };
    const int32_t five[] = { 0, 2, 1, 4, 3 };
    for (int32_t k = 0; k < 6; k++) {
        EXPECT_EQ(meter_zigzag(k, 6), six[k]) << k;
    }
    for (int32_t k = 0; k < 5; k++) {
        EXPECT_EQ(meter_zigzag(k, 5), five[k]) << k;
    }
    float offsets[3] = { -64, -64, -64 };
    meter_cascade_step(offsets, 3, false);
    // A step covers 0.4 of the distance left to 0: -64 x 0.6 = -38.4. The next icon waits until
    // this one has passed -15.
    EXPECT_FLOAT_EQ(offsets[0], -38.4f);
    EXPECT_FLOAT_EQ(offsets[1], -64.0f) << "follows once the one before is above -15";
    float air[3] = { -64, -64, -64 };
    // With the last argument true the cascade runs from the other end, so icon 2 moves first and
    // icon 0 waits.
    meter_cascade_step(air, 3, true);
    EXPECT_FLOAT_EQ(air[2], -38.4f);
    EXPECT_FLOAT_EQ(air[0], -64.0f);
}

TEST_F(HudMetersTest, TheAirMeterLightsItsUpperRowsAndEmptiesFromTheBottom) {
    SetQuietly(ITEM_AIR, 2999);
    ShowAndSettle(ITEM_AIR);
    const auto quads = QuadsOf(DrawHud());
    ASSERT_EQ(quads.size(), 6u);
    for (size_t row = 0; row < quads.size(); row++) {
        SCOPED_TRACE(row);
        EXPECT_EQ(quads[row].texel, kBubbleTexel);
        // 2999 gives five bubbles, and row 0 is the lowest. Its centre is at 216 - 78 = 138, and
        // each further row lies 15.5 higher, up to 60.5 for row 5.
        EXPECT_EQ(quads[row].alpha, row == 0 ? 120 : 255) << "five of six lit, the lowest out";
        EXPECT_NEAR(quads[row].y, 216.0f - 78.0f - 15.5f * static_cast<float>(row), 0.01f);
    }
}

TEST_F(HudMetersTest, AnOverfilledHealthDrawsItsFirstSegmentsWithTheSecondSprite) {
    // The halving flag doubles the limit: capacity 16 / 2 = 8 segments, health 9.
    flags_progress_set(185, 1);
    SetQuietly(ITEM_HEALTH_MAX, 16);
    // 9 is one more than the 8 segments, so exactly one segment, number 0, takes the second
    // sprite.
    SetQuietly(ITEM_HEALTH, 9);
    ShowAndSettle(ITEM_HEALTH);
    const auto quads = QuadsOf(DrawHud());
    ASSERT_EQ(quads.size(), 8u);
    // Drawn from the last segment down to segment 0.
    for (size_t i = 0; i < 7; i++) {
        EXPECT_EQ(quads[i].texel, kSegmentTexel) << i;
    }
    EXPECT_EQ(quads[7].texel, kOverfullTexel);
    // Segment 0 is at x 96 and the segments are 13 apart, so segment 1, drawn just before it, is
    // at 109.
    EXPECT_NEAR(quads[7].x, 96.0f, 0.01f);
    EXPECT_NEAR(quads[6].x, 109.0f, 0.01f);
}

TEST_F(HudMetersTest, HealthSegmentsAboveTheHealthAreFaint) {
    SetQuietly(ITEM_HEALTH_MAX, 5);
    SetQuietly(ITEM_HEALTH, 2);
    ShowAndSettle(ITEM_HEALTH);
    const auto quads = QuadsOf(DrawHud());
    ASSERT_EQ(quads.size(), 5u);
    // In drawing order, the first three are segments 4, 3 and 2, above the health of 2; the last
    // two are segments 1 and 0.
    const uint8_t alphas[] = { 120, 120, 120, 255, 255 };
    for (size_t i = 0; i < 5; i++) {
        EXPECT_EQ(quads[i].alpha, alphas[i]) << i;
    }
}

TEST_F(HudMetersTest, TheRouletteStopsOnAHealthOfAtLeastOne) {
    SetQuietly(ITEM_HEALTH_MAX, 8);
    for (int run = 0; run < 4; run++) {
        SCOPED_TRACE(run);
        // Back to 0 for each run, so that any result of at least 1 shows up as a change and ends
        // the loop below.
        SetQuietly(ITEM_HEALTH, 0);
        hud_counters_reset();
        // The health pad starts it through the special-item timer of counter 20.
        if (run % 2 == 0) {
            hud_health_roulette_start();
        } else {
            hud_timer_start_counter20();
        }
        const int32_t before = gamestate_item_get(ITEM_HEALTH);
        int frames = 0;
        // The limit of 2000 frames, 62.5 seconds of game time, only stops a roulette that never
        // settles.
        while (frames < 2000 && gamestate_item_get(ITEM_HEALTH) == before) {
            Frames(1);
            frames++;
        }
        // 80 frames at 32 a second are 2.5 seconds.
        EXPECT_GE(frames, 80) << "it spins two and a half seconds first";
        EXPECT_GE(gamestate_item_get(ITEM_HEALTH), 1);
        EXPECT_LE(gamestate_item_get(ITEM_HEALTH), 8);
    }
}

TEST_F(HudMetersTest, TheSixthPieceTurnsTheRingIntoAPointOfHealthCapacity) {
    delaycall_init();
    SetQuietly(ITEM_HEALTH_MAX, 5);
    // One piece short of a ring, and already on show, so the piece added below completes it while
    // the meter is watching.
    SetQuietly(ITEM_BONUS_PIECES_MOD_6, 5);
    ShowAndSettle(ITEM_BONUS_PIECES_MOD_6);
    gamestate_item_add(ITEM_BONUS_PIECES_MOD_6, 1);
    int frames = 0;
    while (frames < 400 && gamestate_item_get(ITEM_BONUS_PIECES_MOD_6) != 0) {
        Frames(1);
        // Frames updates only the HUD, so delayed calls need their own update in each frame of
        // this test.
        delaycall_update();
        frames++;
    }
    EXPECT_EQ(gamestate_item_get(ITEM_BONUS_PIECES_MOD_6), 0) << "the six pieces are used up";
    // The ring shrinks at 0.4 a second: two and a half seconds of spinning.
    EXPECT_GE(frames, 80);
    // Using up the pieces and raising the capacity are separate moments: the capacity is still 5
    // here and must reach 6 within the next 48 frames, 1.5 seconds.
    EXPECT_EQ(gamestate_item_get(ITEM_HEALTH_MAX), 5);
    for (int i = 0; i < 48; i++) {
        Frames(1);
        delaycall_update();
    }
    EXPECT_EQ(gamestate_item_get(ITEM_HEALTH_MAX), 6);
    EXPECT_EQ(gamestate_item_get(ITEM_HEALTH), 6) << "health becomes full";
    delaycall_free();
}

TEST_F(HudMetersTest, TheRingDimsTheSlotsOfPiecesNotCollected) {
    SetQuietly(ITEM_BONUS_PIECES_MOD_6, 2);
    ShowAndSettle(ITEM_BONUS_PIECES_MOD_6);
    // The ring turns to place the second piece, which then brightens.
    Frames(60);
    const auto quads = QuadsOf(DrawHud());
    ASSERT_EQ(quads.size(), 6u);
    // Icons draw slots 2, 1, 0, 3, 4, 5.
    const uint8_t alphas[] = { 80, 255, 255, 80, 80, 80 };
    for (size_t i = 0; i < 6; i++) {
        EXPECT_EQ(quads[i].texel, kPieceTexel);
        EXPECT_EQ(quads[i].alpha, alphas[i]) << i;
    }
}

} // namespace

}  // namespace hud_meters_test
} // namespace qztest
