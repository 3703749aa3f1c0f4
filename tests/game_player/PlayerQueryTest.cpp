// The player's query facade: movement class, attack kind, water mode and the
// interrupt senders.
#include "core2/zv/playerquery.h"
#include "core1/math_trig.h"
#include "core2/actor/actor_record.h"
#include "core2/world/cube.h"
#include "core2/state/flags_bitfield.h"
#include "core2/util/heading.h"
#include "core2/state/timerslot.h"
#include "core2/zv/fallslide.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playerstate.h"
#include "support/GameLoopHarness.h"

#include <gtest/gtest.h>

#include <vector>

namespace player_query_test {

namespace {

// Kept at file level because RecordInterrupt is a plain function and cannot reach the fixture's
// members; SetUp resets both for each test.
std::vector<int32_t> sInterrupts;
int32_t sAnswer = MOVESTATE_HANDLED;

// Takes the place of a state's own interrupt handler: it notes the id and gives sAnswer back,
// which is what the player_interrupt senders report.
void RecordInterrupt() {
    sInterrupts.push_back(movestate_interrupt_id());
    movestate_interrupt_result_set(sAnswer);
}

class PlayerQueryTest : public testing::Test {
  protected:
    void SetUp() override {
        math_asin_table_init();
        movestate_table_clear();
        movestate_reset();
        player_flags_reset();
        // player_flags_reset leaves flag 0 as it was, so it needs clearing by itself.
        player_flag_clear(0);
        timer_slot_clear_all();
        heading_reset();
        player_motion_reset();
        player_pos_clear();
        flags_global_clear_all();
        sInterrupts.clear();
        sAnswer = MOVESTATE_HANDLED;
    }

    static void Enter(int32_t state) {
        movestate_set(state);
        movestate_interrupt_fn_set(state, RecordInterrupt);
    }

    // A marker at (x, 0, z) from the player at the origin facing +z.
    ActorMarker* MarkerAt(float x, float z) {
        // Every call refills the same prop and marker, so a pointer from an earlier call shows the
        // newest position. Coordinates are cut to whole 16-bit values.
        prop_.x = static_cast<int16_t>(x);
        prop_.z = static_cast<int16_t>(z);
        marker_.prop = &prop_;
        return &marker_;
    }

    Prop prop_ {};
    ActorMarker marker_ {};
};

TEST_F(PlayerQueryTest, TrotStatesAreClassSixWhileTheTrotTimerRunsElseEight) {
    for (const int32_t state : { 8, 21, 22, 23, 69 }) {
        Enter(state);
        // The state stays the same across both checks, so timer slot 3 alone makes the difference.
        timer_slot_start(3, 2.0f);
        EXPECT_EQ(player_movement_class(), MOVEMENT_CLASS_TROT_TIMED) << state;
        timer_slot_clear(3);
        EXPECT_EQ(player_movement_class(), MOVEMENT_CLASS_TROT) << state;
    }
}

TEST_F(PlayerQueryTest, MovementClassRulesInTheirOrder) {
    struct Case {
        int32_t state;
        int32_t flag; // -1 for none
        int32_t expected;
    };
    // Several rows pair conflicting conditions to pin down which wins. State 8 is a trot state,
    // yet flag 27 makes it DRONE and flag 9 HELD; flag 23 turns climbing state 79 into LOOK; flag
    // 9 in state 158 still gives CLIMB, so climbing is decided before holding.
    const Case cases[] = {
        { 8, 27, MOVEMENT_CLASS_DRONE },         { 79, 23, MOVEMENT_CLASS_LOOK },
        { 79, -1, MOVEMENT_CLASS_CLIMB },        { 158, 9, MOVEMENT_CLASS_CLIMB },
        { 126, -1, MOVEMENT_CLASS_SLED },        { 8, 9, MOVEMENT_CLASS_HELD },
        { 14, -1, MOVEMENT_CLASS_HELD },         { 28, -1, MOVEMENT_CLASS_SHIMMERGUARD },
        { 165, -1, MOVEMENT_CLASS_SHIMMERGUARD }, { 110, -1, MOVEMENT_CLASS_CROC },
        { 1, -1, MOVEMENT_CLASS_FREE },
    };
    for (const Case& c : cases) {
        // Without this, a flag from one row would decide the next: flag 27 from the first would
        // still be set for state 79.
        player_flags_reset();
        Enter(c.state);
        if (c.flag >= 0) {
            player_flag_set(c.flag);
        }
        EXPECT_EQ(player_movement_class(), c.expected) << "state " << c.state << " flag " << c.flag;
    }
}

TEST_F(PlayerQueryTest, CrocodileReactionAndAttacksChangeTheClass) {
    Enter(110);
    // stateFlags names the state queries that answer true, and assigning a new list drops the old
    // names.
    qztest::Seams().stateFlags = { "croc_reaction_flag_get" };
    EXPECT_EQ(player_movement_class(), MOVEMENT_CLASS_FREE);
    qztest::Seams().stateFlags = { "rush_hit_active" };
    Enter(19);
    EXPECT_EQ(player_movement_class(), MOVEMENT_CLASS_ATTACKING);
    qztest::Seams().stateFlags.clear();
    EXPECT_EQ(player_movement_class(), MOVEMENT_CLASS_FREE);
}

TEST_F(PlayerQueryTest, APeckHitsOnlyMarkersWithinSixtyDegreesOfTheFacing) {
    Enter(17);
    qztest::Seams().stateFlags = { "peck_active" };
    EXPECT_EQ(player_attack_kind(nullptr), 5);
    EXPECT_EQ(player_attack_kind(MarkerAt(0.0f, 100.0f)), 5);
    EXPECT_EQ(player_attack_kind(MarkerAt(100.0f, 50.0f)), 0); // 63 degrees off
    EXPECT_EQ(player_attack_kind(MarkerAt(0.0f, -100.0f)), 0); // behind
    qztest::Seams().stateFlags.clear();
    EXPECT_EQ(player_attack_kind(MarkerAt(0.0f, 100.0f)), 0);
}

TEST_F(PlayerQueryTest, TheLandingHitsAheadWithinNinetyDegrees) {
    Enter(6);
    // atan(100 / 10) is about 84 degrees, just inside the limit.
    EXPECT_EQ(player_attack_kind(MarkerAt(100.0f, 10.0f)), 8);
    EXPECT_EQ(player_attack_kind(MarkerAt(0.0f, -100.0f)), 0);
    qztest::Seams().stateFlags = { "landing_window_get" };
    EXPECT_EQ(player_attack_kind(nullptr), 4);
    // SetUp does not empty this list, so the test does it before the next one runs.
    qztest::Seams().stateFlags.clear();
}

TEST_F(PlayerQueryTest, FallingFastInTheAirIsAnAttack) {
    Enter(47);
    player_velocity_y_set(-1500.0f);
    EXPECT_EQ(player_attack_kind(nullptr), 10);
    // The limit for state 47 lies between -1000 and -1500. The same -1000 stays in force for state
    // 5 below, where it does count.
    player_velocity_y_set(-1000.0f);
    EXPECT_EQ(player_attack_kind(nullptr), 0);
    Enter(5);
    EXPECT_EQ(player_attack_kind(nullptr), 10); // moving down in a jump
    Enter(27);
    EXPECT_EQ(player_attack_kind(nullptr), 6);
}

TEST_F(PlayerQueryTest, TheJumpIsAtTheSurfaceOnlyWithItsWaterFlag) {
    Enter(5);
    EXPECT_EQ(player_water_mode(), 0);
    qztest::Seams().stateFlags = { "jump_water_flag_get" };
    EXPECT_EQ(player_water_mode(), 1);
    qztest::Seams().stateFlags.clear();
}

TEST_F(PlayerQueryTest, TheTransformationToTheNormalFormAsksForTheSpecialOneUnderGlobalFlag157) {
    Enter(1);
    EXPECT_TRUE(player_interrupt_transform(1));
    EXPECT_EQ(player_pending_transform_get(), 1);
    flags_global_set(157, 1);
    // With the flag up, form 1 is stored as 7, while form 3 passes unchanged. The interrupt id is
    // 10 in all three cases; the form itself is read from the pending value.
    EXPECT_TRUE(player_interrupt_transform(1));
    EXPECT_EQ(player_pending_transform_get(), 7);
    EXPECT_TRUE(player_interrupt_transform(3));
    EXPECT_EQ(player_pending_transform_get(), 3);
    EXPECT_EQ(sInterrupts, (std::vector<int32_t> { 10, 10, 10 }));
}

TEST_F(PlayerQueryTest, SendersAnswerWhetherTheStateHandledTheirInterrupt) {
    Enter(1);
    const Vec3f point = { 1.0f, 2.0f, 3.0f };
    EXPECT_TRUE(player_interrupt_bounce(&point));
    EXPECT_TRUE(player_interrupt_launch_speed(&point, 10.0f, 20.0f));
    EXPECT_TRUE(player_interrupt_marker33(1, nullptr));
    EXPECT_TRUE(player_interrupt_marker36(2, nullptr));
    EXPECT_TRUE(player_interrupt_point35(4, &point));
    EXPECT_EQ(sInterrupts, (std::vector<int32_t> { 45, 46, 33, 36, 35 }));
    // player_interrupt49 turns a refusal into false; player_interrupt_with_arg hands back the raw
    // answer, which keeps a refusal apart from a state with no handler.
    sAnswer = MOVESTATE_REFUSED;
    EXPECT_FALSE(player_interrupt49(0));
    EXPECT_EQ(player_interrupt_with_arg(12, 5), MOVESTATE_REFUSED);
    movestate_interrupt_fn_set(1, nullptr);
    EXPECT_EQ(player_interrupt(12), MOVESTATE_NO_HANDLER);
    EXPECT_FALSE(player_state_interruptible());
}

TEST_F(PlayerQueryTest, ACutsceneWaitsForTheFreeMovementClass) {
    const Vec3f point = { 5.0f, 6.0f, 7.0f };
    // A held state (class 1), then standing (class 0).
    Enter(14);
    // The held state is not even asked: the class check comes before the interrupt, so nothing is
    // recorded.
    EXPECT_FALSE(player_interrupt_cutscene(&point));
    EXPECT_TRUE(sInterrupts.empty());
    Enter(1);
    EXPECT_TRUE(player_interrupt_cutscene(&point));
    Vec3f stored;
    player_cutscene_point_get(&stored);
    EXPECT_FLOAT_EQ(stored.z, 7.0f);
    EXPECT_EQ(sInterrupts, (std::vector<int32_t> { 8 }));
}

TEST_F(PlayerQueryTest, PushFromKeepsThePlayerOutOfTheCylinder) {
    const Vec3f position = { 10.0f, 0.0f, 0.0f };
    player_pos_and_prev_set(&position);
    const Vec3f post = { 0.0f, -50.0f, 0.0f };
    // The cylinder reaches 100 up from y -50, so the player is within its height. At 10 from the
    // axis with radius 30, at most 20 along x is needed to get out.
    player_push_from(&post, 100.0f, 0.0f, 30.0f); // the player is 50 above the base
    Vec3f offset;
    player_pos_offset_get(&offset);
    EXPECT_GT(offset.x, 0.0f);
    EXPECT_LE(offset.x, 20.0f);
    EXPECT_FLOAT_EQ(offset.z, 0.0f);
    // The first push must be wiped, or its offset would be taken for the second's.
    const Vec3f zero = {};
    player_pos_offset_set(&zero);
    player_push_from(&post, 20.0f, 0.0f, 30.0f); // above the cylinder's top
    player_pos_offset_get(&offset);
    EXPECT_FLOAT_EQ(offset.x, 0.0f);
}

TEST_F(PlayerQueryTest, CarryableKindsCountInTheirItemCounters) {
    EXPECT_EQ(player_item_counter_of(41), 25);
    EXPECT_EQ(player_item_counter_of(681), 35);
    // A kind without a counter answers 0.
    EXPECT_EQ(player_item_counter_of(7), 0);
}

} // namespace

}  // namespace player_query_test
