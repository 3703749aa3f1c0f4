// The normal form holding on and held: climbing a pole, carrying and throwing an actor,
// and the rest and held states, on the flat map.
#include "core2/zk/holdstates.h"
#include "MapActors.h"
#include "core1/carry.h"
#include "core2/actor/abilityprogress.h"
#include "core2/actor/actor.h"
#include "core2/actor/actor_motioncurve.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/anim/animctrl.h"
#include "core2/ch/climbtarget.h"
#include "core2/ch/spawnqueue.h"
#include "core2/ch/shared_actors.h"
#include "core2/zk/statechoice.h"
#include "core2/zv/marker.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playeranim.h"
#include "core2/zv/playerstate.h"
#include "support/GameLoopHarness.h"

#include <gtest/gtest.h>

#include <array>

namespace hold_states_test {

namespace {

constexpr int32_t kClimbAbility = 5;
constexpr float kPoleBase = 0.0f;
constexpr float kPoleTop = 600.0f;
constexpr float kRaisedBase = 200.0f;

class HoldStatesTest : public playertest::MapActorsTest {
  protected:
    void EnterFlat() {
        EnterFlatMap();
        RegisterDancingPiece();
        Tick();
    }
    static void Stick(float x, float y) { qztest::Seams().stick = std::array<float, 2> { x, y }; }
    static void PressA(bool pressed) {
        qztest::Seams().faceButtons = std::array<int32_t, 6> { pressed ? 1 : 0, 0, 0, 0, 0, 0 };
    }
    // The pole beside the player offers itself, as it does every frame it is in reach.
    void Offer(uint8_t option, float baseY = kPoleBase) {
        const Vec3f base = { 0.0f, baseY, 60.0f };
        const Vec3f top = { 0.0f, kPoleTop, 60.0f };
        climb_target_offer(&base, &top, 30.0f, option);
    }
    // On the pole at height y, clinging.
    void Grab(float y, uint8_t option, float baseY = kPoleBase) {
        EnterFlat();
        ability_set_optional_event(kClimbAbility, 1, 0);
        player_pos_y_set(y);
        Offer(option, baseY);
        movestate_set(79);
        ASSERT_EQ(movestate_current(), 79);
    }
    // One frame on the pole.
    void ClimbTick(uint8_t option, float baseY = kPoleBase) {
        Offer(option, baseY);
        Tick();
    }
};

TEST(ClimbSpeedTest, TheStickGivesTheClimbSpeed) {
    EXPECT_FLOAT_EQ(climb_speed_for_stick(0.02f), 0.0f);
    EXPECT_FLOAT_EQ(climb_speed_for_stick(-0.02f), 0.0f);
    EXPECT_FLOAT_EQ(climb_speed_for_stick(0.03f), 100.0f);
    EXPECT_FLOAT_EQ(climb_speed_for_stick(1.0f), 300.0f);
    EXPECT_FLOAT_EQ(climb_speed_for_stick(-1.0f), -300.0f);
    EXPECT_NEAR(climb_speed_for_stick(0.515f), 200.0f, 0.01f);
}

// Stick y 0.03 climbs at 100 units a second: the cling turns into the climb.
TEST_F(HoldStatesTest, AStickOfThreeHundredthsClimbsAt100) {
    Grab(300.0f, 0);
    Stick(0.0f, 0.03f);
    ClimbTick(0);
    EXPECT_EQ(movestate_current(), 80);
    ClimbTick(0);
    EXPECT_EQ(movestate_current(), 80);
    EXPECT_FLOAT_EQ(player_target_velocity_y_get(), 100.0f);
}

// Climbing up a pole whose top can be left ends in the climb-off jump (81); on other
// poles the player stays at the top.
class PoleTopTest : public HoldStatesTest, public testing::WithParamInterface<uint8_t> {};

TEST_P(PoleTopTest, TheTopOfALeavablePoleJumpsOff) {
    const uint8_t option = GetParam();
    Grab(kPoleTop - 20.0f, option);
    Stick(0.0f, 1.0f);
    for (int frame = 0; frame < 30 && movestate_is_climb(movestate_current()); frame++) {
        ClimbTick(option);
    }
    EXPECT_EQ(movestate_current(), option == 2 ? 81 : 80);
    if (option != 2) {
        EXPECT_FLOAT_EQ(Position().y, kPoleTop);
    }
}

INSTANTIATE_TEST_SUITE_P(Options, PoleTopTest, testing::Values(uint8_t { 2 }, uint8_t { 0 }));

// Climbing down to the base stands: the pole stands on a ledge, clear of the floor.
TEST_F(HoldStatesTest, TheBaseStands) {
    Grab(kRaisedBase + 20.0f, 0, kRaisedBase);
    Stick(0.0f, -1.0f);
    for (int frame = 0; frame < 30 && movestate_is_climb(movestate_current()); frame++) {
        ClimbTick(0, kRaisedBase);
    }
    EXPECT_EQ(movestate_current(), 1);
    EXPECT_EQ(player_ground_mode_get(), GROUND_MODE_STEER_HEADING);
}

// A frame without the pole's interrupt lets go (the last offer holds one more frame).
TEST_F(HoldStatesTest, LettingGoLeavesThePole) {
    Grab(300.0f, 0);
    Stick(0.0f, 0.0f);
    ClimbTick(0);
    EXPECT_EQ(movestate_current(), 79);
    Tick();
    EXPECT_EQ(movestate_current(), 79);
    Tick();
    EXPECT_NE(movestate_current(), 79);
}

// A on the pole jumps off.
TEST_F(HoldStatesTest, APressJumpsOffThePole) {
    Grab(300.0f, 0);
    Stick(0.0f, 0.0f);
    PressA(true);
    ClimbTick(0);
    EXPECT_EQ(movestate_current(), 5);
}

// An actor to carry or to be held by.
ActorMarker* Carryable() {
    ActorRecord* actor = playertest::MapActorsTest::MakeProp({ 0.0f, 0.0f, 0.0f });
    return actor != nullptr ? actor_marker_get(actor) : nullptr;
}

// The throw releases the actor at phase 0.35 and stands; a drop within 0.28 s of the
// throw ending is refused, a later one throws again.
TEST_F(HoldStatesTest, ADropSoonAfterAThrowIsRefused) {
    EnterFlat();
    ActorMarker* marker = Carryable();
    ASSERT_NE(marker, nullptr);
    carry_actor_set(marker);
    movestate_set(58);
    EXPECT_EQ(movestate_interrupt(22), MOVESTATE_HANDLED);
    ASSERT_EQ(movestate_current(), 91);
    bool released = false;
    for (int frame = 0; frame < 40 && movestate_current() == 91; frame++) {
        carry_actor_set(marker);
        const float phase = player_anim_phase_get();
        Tick();
        ActorRecord* actor = marker_get_actor(marker);
        ASSERT_NE(actor, nullptr);
        const bool thrown = (actor_flag_word_get(actor) & 0x400u) != 0;
        if (thrown && !released) {
            // The update sees the crossing the last frame's animation step made.
            EXPECT_GE(phase, 0.35f);
            EXPECT_LT(phase, 0.35f + 1.0f / 30.0f + 0.001f);
            released = true;
        }
    }
    EXPECT_TRUE(released);
    ASSERT_EQ(movestate_current(), 1);

    carry_actor_set(marker);
    movestate_set(58);
    EXPECT_EQ(movestate_interrupt(22), MOVESTATE_REFUSED);
    EXPECT_EQ(movestate_current(), 58);
    for (int frame = 0; frame < 9; frame++) {
        carry_actor_set(marker);
        Tick();
    }
    carry_actor_set(marker);
    EXPECT_EQ(movestate_interrupt(22), MOVESTATE_HANDLED);
    EXPECT_EQ(movestate_current(), 91);
}

// Carrying walks at 30 plus 270 times the zone fraction, and stands once nothing is
// carried any more.
TEST_F(HoldStatesTest, CarryingWalksByTheZoneAndEndsWithoutTheActor) {
    EnterFlat();
    ActorMarker* marker = Carryable();
    ASSERT_NE(marker, nullptr);
    carry_actor_set(marker);
    movestate_set(58);
    Stick(0.0f, 0.74f);
    carry_actor_set(marker);
    Tick();
    ASSERT_EQ(movestate_current(), 59);
    carry_actor_set(marker);
    Tick();
    EXPECT_GT(player_target_speed_get(), 250.0f);
    Stick(0.0f, 0.0f);
    Tick();
    Tick();
    EXPECT_EQ(movestate_current(), 1);
}

// Interrupt 7 in another form is refused; in the normal form with nothing pending it is
// refused too, and the state stays.
TEST_F(HoldStatesTest, APickUpWithoutAnActorIsRefused) {
    EnterFlat();
    ASSERT_EQ(movestate_current(), 1);
    EXPECT_EQ(movestate_interrupt(7), MOVESTATE_REFUSED);
    EXPECT_EQ(movestate_current(), 1);
}

// Held by an actor (124): interrupt 40 lets go and the player falls; without it the
// hold never ends.
TEST_F(HoldStatesTest, TheHoldEndsOnlyWithInterrupt40) {
    EnterFlat();
    ActorMarker* holder = Carryable();
    ASSERT_NE(holder, nullptr);
    motioncurve_hit_marker_set(holder);
    EXPECT_EQ(movestate_interrupt(39), MOVESTATE_HANDLED);
    ASSERT_EQ(movestate_current(), 124);
    EXPECT_NE(actor_flag_word_get(marker_get_actor(holder)) & 0x800u, 0u);
    for (int frame = 0; frame < 30; frame++) {
        Tick();
    }
    EXPECT_EQ(movestate_current(), 124);
    EXPECT_EQ(movestate_interrupt(40), MOVESTATE_HANDLED);
    EXPECT_EQ(actor_flag_word_get(marker_get_actor(holder)) & 0x800u, 0u);
    Tick();
    EXPECT_EQ(movestate_current(), 47);
}

// A rest under a lock sits down and stays seated; without the lock it stands up and
// goes back to the idle state.
TEST_F(HoldStatesTest, ARestSitsWhileLockedAndStandsUpAfter) {
    EnterFlat();
    player_lock_push(1);
    movestate_set(115);
    ASSERT_EQ(movestate_current(), 115);
    for (int frame = 0; frame < 40; frame++) {
        Tick();
    }
    EXPECT_EQ(movestate_current(), 115);
    player_lock_pop();
    int frames = 0;
    while (movestate_current() == 115 && frames < 60) {
        Tick();
        frames++;
    }
    EXPECT_EQ(movestate_current(), 1);
    EXPECT_GT(frames, 5);
}

// A lock that comes back while the player stands up leaves it standing, still resting,
// until the lock is gone again; it does not sit down again.
TEST_F(HoldStatesTest, ALockBackDuringTheStandUpKeepsThePlayerStanding) {
    EnterFlat();
    player_lock_push(1);
    movestate_set(115);
    for (int frame = 0; frame < 40; frame++) {
        Tick();
    }
    ASSERT_TRUE(player_anim_is(330));
    player_lock_pop();
    Tick();
    Tick();
    ASSERT_TRUE(player_anim_is(359));
    // A lock of a kind that sends no rest interrupt: only the done test sees it.
    player_lock_push(5);
    for (int frame = 0; frame < 40; frame++) {
        Tick();
        ASSERT_EQ(movestate_current(), 115) << "frame " << frame;
        ASSERT_TRUE(player_anim_is(359)) << "frame " << frame;
    }
    player_lock_pop();
    Tick();
    EXPECT_EQ(movestate_current(), 1);
}

// In the walrus form the rest loops animation 287 over 4.0 s and never sits.
TEST_F(HoldStatesTest, TheWalrusRestsWithoutSitting) {
    EnterFlat();
    player_transform_set(4);
    player_lock_push(1);
    movestate_set(115);
    ASSERT_EQ(movestate_current(), 115);
    for (int frame = 0; frame < 20; frame++) {
        EXPECT_TRUE(player_anim_is(287)) << "frame " << frame;
        Tick();
    }
    EXPECT_FLOAT_EQ(anim_controller_duration_get(player_anim_controller_get()), 4.0f);
    EXPECT_EQ(movestate_current(), 115);
}

// Leaving the held state any other way lets the holder go too.
TEST_F(HoldStatesTest, LeavingTheHoldReleasesTheHolder) {
    EnterFlat();
    ActorMarker* holder = Carryable();
    ASSERT_NE(holder, nullptr);
    motioncurve_hit_marker_set(holder);
    ASSERT_EQ(movestate_interrupt(39), MOVESTATE_HANDLED);
    ASSERT_EQ(movestate_current(), 124);
    movestate_set(1);
    EXPECT_EQ(actor_flag_word_get(marker_get_actor(holder)) & 0x800u, 0u);
    EXPECT_EQ(player_option_get(), 1);
}

// Clinging still, the player looks around once 1.0 to 1.5 s after grabbing the pole.
TEST_F(HoldStatesTest, TheClingLooksAroundAfterOneToOneAndAHalfSeconds) {
    Grab(300.0f, 0);
    Stick(0.0f, 0.0f);
    int frames = 0;
    while (!player_anim_is(177) && frames < 60) {
        ClimbTick(0);
        frames++;
    }
    EXPECT_EQ(movestate_current(), 79);
    EXPECT_GE(frames, 30);
    EXPECT_LE(frames, 46);
}

// After a look-around ends the next one starts 3.0 to 7.0 s later.
TEST_F(HoldStatesTest, TheNextLookAroundComesThreeToSevenSecondsLater) {
    Grab(300.0f, 0);
    Stick(0.0f, 0.0f);
    int frames = 0;
    while (!player_anim_is(177) && frames < 60) {
        ClimbTick(0);
        frames++;
    }
    ASSERT_TRUE(player_anim_is(177));
    frames = 0;
    while (player_anim_is(177) && frames < 120) {
        ClimbTick(0);
        frames++;
    }
    ASSERT_TRUE(player_anim_is(178));
    frames = 0;
    while (!player_anim_is(177) && frames < 240) {
        ClimbTick(0);
        frames++;
    }
    EXPECT_EQ(movestate_current(), 79);
    EXPECT_GE(frames, 89);
    EXPECT_LE(frames, 211);
}

// A rest interrupt while the sit-down is half played restarts it over 0.4 s.
TEST_F(HoldStatesTest, ARestAgainWhileSittingDownRestartsOverFourTenths) {
    EnterFlat();
    player_lock_push(1);
    movestate_set(115);
    ASSERT_TRUE(player_anim_is(359));
    EXPECT_FLOAT_EQ(anim_controller_duration_get(player_anim_controller_get()), 0.5f);
    Tick();
    Tick();
    movestate_set(115);
    EXPECT_TRUE(player_anim_is(359));
    EXPECT_FLOAT_EQ(anim_controller_duration_get(player_anim_controller_get()), 0.4f);
}

// Offered an actor of the recorded kind while standing, the player has one made at its
// hold point, marked to be carried, and carries it (58).
TEST_F(HoldStatesTest, ACarryOfferMakesTheActorAndCarriesIt) {
    EnterFlat();
    player_carried_kind_set(90);
    EXPECT_EQ(movestate_interrupt(18), MOVESTATE_HANDLED);
    spawnqueue_run();
    ASSERT_EQ(movestate_current(), 58);
    ActorMarker* carried = carry_actor_get();
    ASSERT_NE(carried, nullptr);
    EXPECT_NE(actor_flag_word_get(marker_get_actor(carried)) & ACTOR_FLAG_CARRIED, 0u);
}

// In another form the offer is refused and nothing is made.
TEST_F(HoldStatesTest, ACarryOfferInAnotherFormIsRefused) {
    EnterFlat();
    player_carried_kind_set(90);
    player_transform_set(2);
    const int32_t queued = spawnqueue_count();
    EXPECT_EQ(movestate_interrupt(18), MOVESTATE_REFUSED);
    EXPECT_EQ(spawnqueue_count(), queued);
}

} // namespace

}  // namespace hold_states_test
