// HUD counters over the real display families: the numbers they print (read back
// from the print buffer's glyphs), how the shown value counts toward the count, and
// the show requests.
#include "HudFixture.h"

#include "core2/state/frametime.h"
#include "core2/state/gamestate.h"
#include "core2/hud/hudcounters.h"
#include "core2/hud/text_menus_hud.h"

#include <string>

namespace qztest {
namespace hud_counters_test {

namespace {

class HudCountersTest : public HudTest {
  protected:
    void SetUp() override {
        HudTest::SetUp();
        StartHud();
    }

    std::string Printed() { return PrintedDigits(); }

    // Shows counter n holding count from the start.
    void ShowHolding(int32_t n, int32_t count) {
        SetQuietly(n, count);
        hud_counters_reset();
        hud_counter_show(n);
    }
};

TEST_F(HudCountersTest, TheCountersPrintTheirValueByTheirOwnRules) {
    struct Case {
        int32_t counter;
        int32_t count;
        const char* printed;
    } const cases[] = {
        { ITEM_TOKENS, 150, "99" },      { ITEM_TOKENS, 42, "42" },
        // Countdowns in frames print whole seconds, rounded up.
        { 0, 61, "2" },                  { 0, 60, "2" },            { 0, 59, "1" },
        { 0, 0, "0" },                   { ITEM_EGGS, 7, "7" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "counter " << c.counter << " at " << c.count);
        ShowHolding(c.counter, c.count);
        EXPECT_EQ(Printed(), c.printed);
        hud_items_free();
        hud_items_init();
    }
}

TEST_F(HudCountersTest, ALivesCountAboveNinePrintsNine) {
    ShowHolding(ITEM_LIVES, 12);
    EXPECT_EQ(Printed(), "9");
}

TEST_F(HudCountersTest, CounterTwentySevenMovesSixteenUnitsLeftAtTen) {
    ShowHolding(27, 9);
    const auto firstLeft = [&]() {
        DrawHud();
        const auto glyphs = FlushGlyphs();
        return glyphs.empty() ? 0.0f : glyphs.front().left;
    };
    const float atNine = firstLeft();
    ShowHolding(27, 10);
    const float atTen = firstLeft();
    EXPECT_FLOAT_EQ(atNine - atTen, 16.0f);
}

TEST_F(HudCountersTest, AHiddenCounterSlidesInWithItsOldValueAndThenCounts) {
    SetQuietly(ITEM_TOKENS, 10);
    hud_counters_reset();
    SetQuietly(ITEM_TOKENS, 50);
    hud_counter_show(ITEM_TOKENS);
    EXPECT_EQ(hud_counter_displayed(ITEM_TOKENS), 10);
    // Stack 2 slides in for eight frames and arrives on the ninth.
    Frames(8);
    EXPECT_FALSE(hud_counter_is_shown(ITEM_TOKENS));
    EXPECT_EQ(hud_counter_displayed(ITEM_TOKENS), 10) << "no counting while sliding in";
    // From the frame of arrival: min(1, frame time x remaining gap), a whole unit a frame
    // while the gap is 32 or more.
    Frames(1);
    EXPECT_EQ(hud_counter_displayed(ITEM_TOKENS), 11);
    Frames(1);
    EXPECT_EQ(hud_counter_displayed(ITEM_TOKENS), 12);
    Frames(200);
    EXPECT_EQ(hud_counter_displayed(ITEM_TOKENS), 50);
}

TEST_F(HudCountersTest, TheFirstCountersAndTheAirJumpMostOfTheWayWhenShown) {
    SetQuietly(ITEM_AIR, 10);
    hud_counters_reset();
    SetQuietly(ITEM_AIR, 50);
    hud_counter_show(ITEM_AIR);
    EXPECT_EQ(hud_counter_displayed(ITEM_AIR), 38);
}

TEST_F(HudCountersTest, AFallCountsDownAtEightPerSecond) {
    ShowHolding(ITEM_EGGS, 20);
    Frames(12);
    ASSERT_TRUE(hud_counter_is_shown(ITEM_EGGS));
    SetQuietly(ITEM_EGGS, 17);
    Frames(1);
    // 8 per second at 32 frames a second.
    EXPECT_EQ(hud_counter_displayed(ITEM_EGGS), 19);
    Frames(3);
    EXPECT_EQ(hud_counter_displayed(ITEM_EGGS), 19);
    Frames(1);
    EXPECT_EQ(hud_counter_displayed(ITEM_EGGS), 18);
}

TEST_F(HudCountersTest, AStepSoundSlowsCountingToSixPerSecondUntilTheRunEnds) {
    ShowHolding(ITEM_EGGS, 0);
    Frames(12);
    hud_counter_set_step_sound(ITEM_EGGS, 1047);
    SetQuietly(ITEM_EGGS, 3);
    Frames(15);
    EXPECT_EQ(hud_counter_displayed(ITEM_EGGS), 2) << "6/32 a frame: 3 units after 16 frames";
    Frames(1);
    EXPECT_EQ(hud_counter_displayed(ITEM_EGGS), 3);
    // The run ended: the next one counts at the quick rate.
    SetQuietly(ITEM_EGGS, 43);
    Frames(1);
    EXPECT_EQ(hud_counter_displayed(ITEM_EGGS), 4);
}

TEST_F(HudCountersTest, CountingHealthKeepsTheLivesUp) {
    ShowHolding(ITEM_HEALTH, 2);
    Frames(12);
    ASSERT_TRUE(hud_counter_is_shown(ITEM_HEALTH));
    EXPECT_FALSE(hud_counter_is_visible(ITEM_LIVES));
    SetQuietly(ITEM_HEALTH, 5);
    Frames(1);
    EXPECT_TRUE(hud_counter_is_visible(ITEM_LIVES));
}

TEST_F(HudCountersTest, TheCountersWithoutADisplayShareOneRecord) {
    hud_counter_show(2);
    EXPECT_TRUE(hud_counter_is_visible(4));
    EXPECT_EQ(hud_counter_item(2), hud_counter_item(17));
    EXPECT_NE(hud_counter_item(2), hud_counter_item(1));
}

TEST_F(HudCountersTest, ACounterIsInPlaceOnceItHasArrived) {
    hud_counter_show(1);
    EXPECT_FALSE(hud_counter_is_in_place(1));
    EXPECT_FALSE(hud_counter_is_active(1));
    Frames(11);
    EXPECT_TRUE(hud_counter_is_in_place(1));
    EXPECT_TRUE(hud_counter_is_active(1));
    EXPECT_FALSE(hud_counter_is_in_place(-1));
    EXPECT_FALSE(hud_counter_is_shown(44));
}

TEST_F(HudCountersTest, HiddenCountersDrawNothing) {
    SetQuietly(ITEM_EGGS, 5);
    EXPECT_EQ(Printed(), "");
}

} // namespace

}  // namespace hud_counters_test
} // namespace qztest
