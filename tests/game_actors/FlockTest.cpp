// The wandering flock and the lone grazer.
#include "CreatureFixture.h"

#include "core1/init.h"
#include "core2/actor/actor_ops.h"
#include "core2/ch/creatures.h"
#include "core2/ch/sharedkinds.h"
#include "core2/ch/spawnqueue.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qztest {
namespace flock_test {

namespace {

class FlockTest : public CreatureTest {
  protected:
    // A member set up and grazing, far from the player.
    static ActorRecord* Member(const ActorDescriptor& kind, int32_t x) {
        ActorRecord* member = New(kind, { x, 0, 3000 });
        flock_update(member);
        EXPECT_TRUE(member->miscWord & ACTOR_MISC_ONCE);
        return member;
    }
    // Puts the member in the state with its animation just past the phase.
    static void Stepping(ActorRecord* member, int32_t state, float phase) {
        actor_state_play(member, state);
        member->speed = 0.0f;
        anim_controller_phase_set(member->animator, phase + 0.05f);
        member->prevAnimPhase = phase - 0.05f;
    }
};

TEST_F(FlockTest, OfThreeMembersSteppingInOneFrameTwoAreHeard) {
    ActorRecord* members[] = { Member(gSharedKind103, 0), Member(gSharedKind103, 500), Member(gSharedKind245, 900) };
    game_frame_tick();
    for (ActorRecord* member : members) {
        Stepping(member, 2, 0.4f);
        flock_update(member);
    }
    EXPECT_EQ(SoundCount(61), 2);

    // The next frame has a budget of its own; a member that asks without being at
    // a step phase still spends it.
    game_frame_tick();
    SoundLog().clear();
    Stepping(members[0], 4, 0.2f);
    flock_update(members[0]);
    for (ActorRecord* member : { members[1], members[2] }) {
        Stepping(member, 3, 0.9f);
        flock_update(member);
    }
    EXPECT_EQ(SoundCount(61), 1);
}

TEST_F(FlockTest, AMemberNoticesANearPlayerTurnsAndCharges) {
    ActorRecord* member = Member(gSharedKind103, 0);
    member->position = { 0.0f, 0.0f, 1000.0f };
    actor_state_play(member, 2);
    member->speed = 0.0f;
    flock_update(member);
    ASSERT_EQ(actor_state_get(member), 3);
    for (int32_t step = 0; step < 60 && actor_state_get(member) == 3; step++) {
        flock_update(member);
    }
    EXPECT_EQ(actor_state_get(member), 4);
    EXPECT_FLOAT_EQ(member->speed, 12.0f);
}

TEST_F(FlockTest, TheSecondMemberIgnoresThePlayerAndRefusesTouchesWhileTheCheatAreaIsIdle) {
    ActorRecord* member = Member(gSharedKind242, 0);
    member->position = { 0.0f, 0.0f, 300.0f };
    actor_state_play(member, 1);
    for (int32_t step = 0; step < 100; step++) {
        flock_update(member);
        ASSERT_NE(actor_state_get(member), 3);
    }
    EXPECT_FALSE(member->marker->filter(member->marker, nullptr));
    ActorRecord* other = Member(gSharedKind103, 0);
    EXPECT_TRUE(other->marker->filter(other->marker, nullptr));
}

// The hit callback's own timing; the pad's blows: EnemyTouchTest HerdMember.
TEST_F(FlockTest, AHitStunsForThreeSecondsUnderTheStunnedMarkerKind) {
    ActorRecord* member = Member(gSharedKind103, 0);
    member->marker->collision1(member->marker, nullptr, 0);
    EXPECT_EQ(actor_state_get(member), 6);
    EXPECT_EQ(marker_kind_get(member->marker), 0x16B);
    EXPECT_EQ(SoundCount(110), 1);
    anim_controller_mode_set(member->animator, ANIM_MODE_STOPPED);
    flock_update(member);
    ASSERT_EQ(actor_state_get(member), 5);
    int32_t updates = 0;
    while (actor_state_get(member) == 5 && updates < 200) {
        flock_update(member);
        updates++;
    }
    EXPECT_GE(updates, 89);
    EXPECT_LE(updates, 91);
    EXPECT_EQ(actor_state_get(member), 7);
    EXPECT_EQ(marker_kind_get(member->marker), 0x13);
}

// The touch callback's own turn and wait; the pad's meeting: EnemyTouchTest HerdMember.
TEST_F(FlockTest, AChargeThatTouchesThePlayerTurnsAwayAndIgnoresItAwhile) {
    ActorRecord* member = Member(gSharedKind103, 0);
    member->position = { 0.0f, 0.0f, 200.0f };
    member->yaw = static_cast<float>(actor_yaw_to_player_xz(member));
    actor_state_play(member, 4);
    member->marker->collision0(member->marker, nullptr, 0);
    EXPECT_EQ(actor_state_get(member), 1);
    EXPECT_EQ(SoundCount(30), 1);
    EXPECT_EQ(member->animWord & 0x3FFu, 150u);
    for (int32_t step = 0; step < 100; step++) {
        actor_state_play(member, 1);
        flock_update(member);
        ASSERT_NE(actor_state_get(member), 3) << step;
    }
}

// The defeat callback's own sounds and item; the pad's defeat: EnemyTouchTest HerdMember.
TEST_F(FlockTest, ADefeatedMemberLeavesAnItemAndGoes) {
    ActorRecord* member = Member(gSharedKind103, 0);
    member->marker->collision2(member->marker, nullptr, 0);
    EXPECT_EQ(SoundCount(121), 2);
    EXPECT_EQ(spawnqueue_count(), 1);
    EXPECT_EQ(actor_find_by_id(0x67), nullptr);
}

// The defeat callback's own burst; the pad's blow: EnemyTouchTest Grazer.
TEST_F(FlockTest, TheGrazerStrollsNowAndThenAndBurstsWhenDefeated) {
    ActorRecord* grazer = New(gSharedKind5, { 0, 0, 3000 });
    int32_t updates = 0;
    while (actor_state_get(grazer) != 2 && updates < 500) {
        grazer_update(grazer);
        updates++;
    }
    ASSERT_EQ(actor_state_get(grazer), 2);
    EXPECT_GE(grazer->velocity.x, 5.0f);
    EXPECT_LT(grazer->velocity.x, 12.0f);
    EXPECT_GE(std::fabs(grazer->velocity.y), 3.1f);
    EXPECT_LE(std::fabs(grazer->velocity.y), 6.2f);

    grazer->marker->collision2(grazer->marker, nullptr, 0);
    EXPECT_EQ(SoundCount(209), 1);
    EXPECT_EQ(actor_find_by_id(0x05), nullptr);
}

} // namespace

}  // namespace flock_test
} // namespace qztest
