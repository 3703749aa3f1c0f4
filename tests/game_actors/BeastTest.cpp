// The charging beast.
#include "CreatureFixture.h"

#include "core2/actor/actor_ops.h"
#include "core2/ch/creatures.h"
#include "core2/ch/sharedkinds.h"
#include "core2/world/cubezone.h"

#include <gtest/gtest.h>

namespace qztest {
namespace beast_test {

namespace {

class BeastTest : public CreatureTest {
  protected:
    // The volume lists are global, so they are freed even after tests that never called Volume.
    void TearDown() override {
        cubezone_lists_free();
        CreatureTest::TearDown();
    }
    // A beast past its first update, at the point.
    static ActorRecord* Beast(Vec3i at) {
        // The first update is spent here so that a state or speed a test sets afterwards is not
        // overwritten by the actor's set-up.
        ActorRecord* beast = New(gSharedKind4, at);
        beast_update(beast);
        return beast;
    }
    // Keeps the beast inside a circle of the radius around the origin.
    static void Volume(ActorRecord* beast, int32_t radius) {
        cubezone_lists_init();
        const Vec3i centre = { 0, 0, 0 };
        cubezone_a_add(1, &centre, radius, 0, 0);
        // The 1 matches the number given to cubezone_a_add and ties the beast to that circle. The
        // lists must be initialised before the circle is added.
        beast->stateWord |= 1u << ACTOR_VOLUME_SHIFT;
    }
    static void Facing(ActorRecord* beast) {
        beast->yaw = static_cast<float>(actor_yaw_to_player_xz(beast));
        // Both yaws are set, so the beast already faces the player and has no turn left to make.
        beast->targetYaw = beast->yaw;
    }
    // One update with the animation passing the phase.
    static void UpdateAcross(ActorRecord* beast, float phase) {
        // Places the two phases on either side of the mark: for 0.35 the previous one is 0.30 and
        // the current one 0.40. Both must be set before the update, which acts on the crossing.
        anim_controller_phase_set(beast->animator, phase + 0.05f);
        beast->prevAnimPhase = phase - 0.05f;
        beast_update(beast);
    }
    // The calm counter is the low ten bits of the word.
    static int32_t Calm(const ActorRecord* beast) { return static_cast<int32_t>(beast->animWord & 0x3FFu); }
};

TEST_F(BeastTest, AChargeStoppedByTheVolumesEdgeCalmsTheBeastFor150Updates) {
    PlayerAt({ 0.0f, 0.0f, 250.0f });
    ActorRecord* beast = Beast({ 0, 0, 150 });
    Volume(beast, 300);
    Facing(beast);
    actor_state_play(beast, 9);
    beast->speed = 13.0f;
    beast_update(beast);
    EXPECT_EQ(actor_state_get(beast), 2);
    EXPECT_EQ(Calm(beast), 150);

    // Calm, it ignores the player standing in front of it.
    for (int32_t step = 0; step < 140; step++) {
        beast->position = { 0.0f, 0.0f, 150.0f };
        actor_state_play(beast, 2);
        beast_update(beast);
        ASSERT_NE(actor_state_get(beast), 8) << step;
    }
}

TEST_F(BeastTest, AChargeWithRoomAheadStartsWithItsSound) {
    PlayerAt({ 0.0f, 0.0f, 250.0f });
    ActorRecord* beast = Beast({ 0, 0, 0 });
    Facing(beast);
    actor_state_play(beast, 9);
    beast->speed = 13.0f;
    beast_update(beast);
    EXPECT_EQ(actor_state_get(beast), 4);
    // The 13.0 set above plus 0.15 and the 5.7 of the charge, 18.85 in all.
    EXPECT_NEAR(beast->speed, 13.15f + 5.7f, 1e-4f);
}

TEST_F(BeastTest, ItSnortsThreeTimesBeforeRunningOrOnceWhenThePlayerIsClose) {
    struct Case {
        float playerZ;
        int32_t snorts;
    };
    for (const Case& c : { Case { 700.0f, 3 }, Case { 250.0f, 1 } }) {
        SCOPED_TRACE(c.playerZ);
        // Both cases run in one test, so the sounds of the first must not count towards the
        // second.
        SoundLog().clear();
        PlayerAt({ 0.0f, 0.0f, c.playerZ });
        ActorRecord* beast = Beast({ 0, 0, 0 });
        Facing(beast);
        actor_state_play(beast, 1);
        beast_update(beast);
        ASSERT_EQ(actor_state_get(beast), 8);
        beast_update(beast);
        ASSERT_EQ(actor_state_get(beast), 6);
        int32_t snorts = 0;
        // One snort per crossing of 0.35. The limit of 5 ends the loop if the beast never leaves
        // state 6.
        while (actor_state_get(beast) == 6 && snorts < 5) {
            UpdateAcross(beast, 0.35f);
            snorts++;
        }
        EXPECT_EQ(snorts, c.snorts);
        EXPECT_EQ(SoundCount(60), c.snorts);
        EXPECT_EQ(actor_state_get(beast), 9);
        EXPECT_FLOAT_EQ(beast->speed, 13.0f);
    }
}

TEST_F(BeastTest, ABeastThatLosesThePlayerWhileSnortingGrazesAgain) {
    PlayerAt({ 0.0f, 0.0f, 700.0f });
    ActorRecord* beast = Beast({ 0, 0, 0 });
    Facing(beast);
    actor_state_play(beast, 6);
    // The player moves from 700 to 1300 away while the beast is in state 6, and a single update
    // has to notice it.
    PlayerAt({ 0.0f, 0.0f, 1300.0f });
    beast_update(beast);
    EXPECT_EQ(actor_state_get(beast), 1);
    // The grazing animation is entered part of the way in, not at its start.
    EXPECT_NEAR(anim_controller_phase_get(beast->animator), 0.16f, 1e-5f);
}

// The defeat callback's own timing; the pad's three rolls: EnemyTouchTest Beast.
TEST_F(BeastTest, AKnockedOverBeastLiesFourSecondsUnderAnotherMarkerKind) {
    PlayerAt({ 0.0f, 0.0f, 3000.0f });
    ActorRecord* beast = Beast({ 0, 0, 0 });
    beast->marker->collision2(beast->marker, nullptr, 0);
    EXPECT_EQ(actor_state_get(beast), 13);
    EXPECT_EQ(SoundCount(323), 2);
    // A second defeat while it is already down does nothing: the sound count stays at 2.
    beast->marker->collision2(beast->marker, nullptr, 0);
    EXPECT_EQ(SoundCount(323), 2);
    // Puts the falling animation just before its end, so that one update moves on to the lying
    // state.
    anim_controller_phase_set(beast->animator, 0.97f);
    beast_update(beast);
    ASSERT_EQ(actor_state_get(beast), 14);
    EXPECT_EQ(marker_kind_get(beast->marker), 670);
    int32_t updates = 0;
    while (actor_state_get(beast) == 14 && updates < 200) {
        beast_update(beast);
        updates++;
    }
    // Four seconds are about 120 updates at 30 a second; one update either way is allowed for
    // rounding in the summed time.
    EXPECT_GE(updates, 119);
    EXPECT_LE(updates, 121);
    EXPECT_EQ(actor_state_get(beast), 15);
    EXPECT_EQ(beast->partHealth[2], 99);
    // The marker kind changes to 670 only while the beast lies there, and goes back to 3 when it
    // gets up.
    EXPECT_EQ(marker_kind_get(beast->marker), 3);
}

} // namespace

}  // namespace beast_test
} // namespace qztest
