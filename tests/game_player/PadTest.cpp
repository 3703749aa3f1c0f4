// The shoes and boots pads: usable while available and their move is known, gone from
// their use until the item ran out and the cool-down passed; the lesson freezes all but
// those placed for it; the hint text once, never to a transformed player.
#include "SharedActorWorld.h"

#include "core2/actor/abilityprogress.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/ch/sharedkinds.h"
#include "core2/ch/trainerpads.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/level/levelspecificflags.h"
#include "core2/state/timerslot.h"
#include "core2/zv/movestate.h"

#include <gtest/gtest.h>

namespace pad_test {

namespace {

class PadTest : public playertest::SharedActorWorld {
  protected:
    void SetUp() override {
        SharedActorWorld::SetUp();
        ability_reset();
        timer_slot_clear_all();
        frametime_set_step(0.05f);
        PlacePlayer({ 5000.0f, 0.0f, 0.0f });
    }
    static ActorRecord* Boots(uint32_t node = 0) {
        ActorRecord* pad = Make(&gSharedKind101);
        pad->optionWord |= node << ACTOR_OPTION_RADIUS_SHIFT;
        return pad;
    }
};

TEST_F(PadTest, APadIsUsableOnlyOnceItsMoveIsKnown) {
    ActorRecord* pad = Boots();
    boots_pad_update(pad);
    EXPECT_FALSE(pad_usable_ability14(pad));
    EXPECT_EQ(actor_alpha_get(pad), 135u);
    ability_set(14, 1);
    boots_pad_update(pad);
    EXPECT_TRUE(pad_usable_ability14(pad));
    EXPECT_EQ(actor_alpha_get(pad), 255u);
    EXPECT_TRUE(flags_global_get(16));
}

TEST_F(PadTest, AUsedPadStaysAwayUntilTheItemRanOutAndTheCoolDownPassed) {
    ability_set(14, 1);
    ActorRecord* pad = Boots();
    boots_pad_update(pad);
    pad_reset_b(pad);
    timer_slot_start(2, 3.0f);
    EXPECT_FALSE(pad_usable_ability14(pad));
    for (int32_t frame = 0; frame < 100; frame++) {
        boots_pad_update(pad);
    }
    EXPECT_EQ(actor_state_get(pad), 2);
    EXPECT_FALSE(pad_usable_ability14(pad));

    timer_slot_clear(2);
    int32_t frames = 0;
    while (!pad_usable_ability14(pad) && frames < 100) {
        boots_pad_update(pad);
        frames++;
    }
    // The frame that sees the item run out, then 1.5 s of 0.05 s steps (give or take
    // the float sum).
    EXPECT_NEAR(frames, 31, 1);
}

TEST_F(PadTest, DuringTheLessonOnlyPadsPlacedForItWork) {
    flags_level_set(26, 1);
    ActorRecord* frozen = Boots(0);
    boots_pad_update(frozen);
    EXPECT_FALSE(pad_usable_ability14(frozen));
    ActorRecord* placed = Boots(1);
    ability_set(14, 1);
    boots_pad_update(placed);
    EXPECT_TRUE(pad_usable_ability14(placed));
}

TEST_F(PadTest, APadMadeDuringTheIntroNeverBecomesAvailable) {
    flags_global_set(1, 1);
    ability_set(14, 1);
    ActorRecord* pad = Boots();
    boots_pad_update(pad);
    boots_pad_update(pad);
    EXPECT_FALSE(pad_usable_ability14(pad));
}

TEST_F(PadTest, TheHintShowsOnceAndNeverToATransformedPlayer) {
    PlacePlayer({ 100.0f, 0.0f, 0.0f });
    player_transform_set(3);
    ActorRecord* pad = Boots();
    boots_pad_update(pad);
    EXPECT_FALSE(flags_global_get(16));
    player_transform_set(1);
    boots_pad_update(pad);
    EXPECT_TRUE(flags_global_get(16));
}

TEST_F(PadTest, TheShoesPadCirclesItsHomeAndKeepsItsFirstYaw) {
    ActorRecord* pad = Make(&gSharedKind44, { 100.0f, 0.0f, 100.0f });
    pad->yaw = 30.0f;
    PlacePlayer({ 200.0f, 0.0f, 100.0f });
    trainers_pad_update(pad);
    EXPECT_FLOAT_EQ(pad_get_param(pad), 30.0f);
    EXPECT_FLOAT_EQ(pad->position.x, 100.0f);
    EXPECT_FLOAT_EQ(pad->position.z, 140.0f);
    EXPECT_FLOAT_EQ(pad->yaw, 92.3f);
}

} // namespace

}  // namespace pad_test
