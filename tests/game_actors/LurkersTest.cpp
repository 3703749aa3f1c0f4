// The lurker and the hopper.
#include "CreatureFixture.h"

#include "core2/actor/actor_ops.h"
#include "core2/ch/creatures.h"
#include "core2/ch/sharedkinds.h"
#include "core2/world/cubezone.h"
#include "core2/anim/skelanim.h"

#include <gtest/gtest.h>

#include <cstring>

namespace qztest {
namespace lurkers_test {

namespace {

// Passed when spawning so the actor has an animation player; the tests below cast its skeletal
// pointer and move the clip by hand.
constexpr uint32_t kSkeletalPlayer = 0x800;

// Gives lurkers and hoppers their skeletal spawn, a home volume and a view of their local words.
// The zone lists are freed after every test, including those that never set up a volume.
class LurkersTest : public CreatureTest {
  protected:
    void TearDown() override {
        cubezone_lists_free();
        CreatureTest::TearDown();
    }
    static ActorRecord* Skeletal(const ActorDescriptor& kind, Vec3i at) {
        return actor_new(&at, 0, &kind, kSkeletalPlayer);
    }
    static void Volume(ActorRecord* actor, int32_t radius) {
        cubezone_lists_init();
        const Vec3i centre = { 0, 0, 0 };
        cubezone_a_add(1, &centre, radius, 0, 0);
        // The 1 placed in the actor's volume field matches the 1 given to cubezone_a_add above. It
        // is ORed in, so it gives the right number as long as the field was 0 before.
        actor->stateWord |= 1u << ACTOR_VOLUME_SHIFT;
    }
    static float Local(const ActorRecord* actor, int32_t word) {
        float value;
        // Copies the bits of the word as they are, since a plain conversion would turn the stored
        // bit pattern into another number.
        std::memcpy(&value, &actor->local[word], sizeof(value));
        return value;
    }
    static bool Collidable(const ActorRecord* actor) { return actor->marker->slotWord & MARKER_COLLIDABLE; }
};

TEST_F(LurkersTest, TheLurkerIsTouchableOnlyFromItsSpringUntilItsAttackPasses059) {
    ActorRecord* lurker = Skeletal(gSharedKind460, { 350, 0, 0 });
    lurker_update(lurker);
    EXPECT_EQ(actor_state_get(lurker), 2);
    EXPECT_EQ(marker_kind_get(lurker->marker), 0x1CF);
    EXPECT_FALSE(Collidable(lurker));
    EXPECT_EQ(SoundCount(1007), 1);

    // At 350 the lurker was up but waiting in state 2; at 250 it springs, so the border lies
    // between the two.
    lurker->position.x = 250.0f;
    lurker_update(lurker);
    EXPECT_EQ(actor_state_get(lurker), 3);
    // The spring may take up to 10 updates; the assertion after the loop reports one that takes
    // longer.
    for (int32_t step = 0; step < 10 && actor_state_get(lurker) == 3; step++) {
        lurker_update(lurker);
    }
    ASSERT_EQ(actor_state_get(lurker), 4);
    EXPECT_EQ(marker_kind_get(lurker->marker), 0x29);
    EXPECT_TRUE(Collidable(lurker));

    auto* player = static_cast<SkeletalAnimPlayer*>(lurker->skeletal);
    const float duration = 2.5f;
    // The clip is moved by hand to 0.58 of its 2.5 seconds, or 1.45 seconds. Another 0.05 makes
    // 0.63, so the two checks lie on either side of 0.59.
    skel_anim_update(player, 0.58f * duration, 1);
    lurker_update(lurker);
    EXPECT_EQ(marker_kind_get(lurker->marker), 0x29);
    skel_anim_update(player, 0.05f * duration, 1);
    lurker_update(lurker);
    EXPECT_EQ(marker_kind_get(lurker->marker), 0x1CF);
    // Five seconds is twice the clip's length, which ends the attack wherever it stood.
    skel_anim_update(player, 5.0f, 1);
    lurker_update(lurker);
    EXPECT_EQ(actor_state_get(lurker), 2);
    EXPECT_FALSE(Collidable(lurker));
}

// The defeat callback's own end; the pad's roll: EnemyTouchTest Lurker.
TEST_F(LurkersTest, ADefeatedLurkerIsGoneForGood) {
    ActorRecord* lurker = Skeletal(gSharedKind460, { 250, 0, 0 });
    lurker_update(lurker);
    lurker->marker->collision2(lurker->marker, nullptr, 0);
    EXPECT_EQ(actor_state_get(lurker), 5);
    EXPECT_EQ(SoundCount(30), 1);
    skel_anim_update(static_cast<SkeletalAnimPlayer*>(lurker->skeletal), 5.0f, 1);
    lurker_update(lurker);
    EXPECT_EQ(actor_state_get(lurker), 6);
    // A further update shows that state 6 is final and the lurker does not come up again.
    lurker_update(lurker);
    EXPECT_EQ(actor_state_get(lurker), 6);
}

TEST_F(LurkersTest, AHopperWithNoPointTowardThePlayerInItsVolumeHopsHome) {
    ActorRecord* hopper = Skeletal(gSharedKind315, { 0, 0, 0 });
    Volume(hopper, 300);
    // Too far away to be noticed, so the first update just sets the hopper up and leaves it at
    // rest.
    PlayerAt({ 5000.0f, 0.0f, 0.0f });
    hopper_update(hopper);
    ASSERT_EQ(actor_state_get(hopper), 1);

    // One unit inside the edge of a volume of radius 300, with the player further out. A hop of
    // 150 towards the player would end at 449, outside the volume, so the target becomes home.
    hopper->position = { 299.0f, 0.0f, 0.0f };
    actor_state_set(hopper, 2);
    PlayerAt({ 700.0f, 0.0f, 0.0f });
    hopper_update(hopper);
    EXPECT_EQ(actor_state_get(hopper), 5);
    // Local words 5 and 7 hold the x and z of the hop's target; zero in both is the hopper's home.
    EXPECT_NEAR(Local(hopper, 5), 0.0f, 1e-3f);
    EXPECT_NEAR(Local(hopper, 7), 0.0f, 1e-3f);
}

// The touch callback's own flight; by the pad: EnemyTouchTest Hopper, SwampHopperTest.
TEST_F(LurkersTest, AHitHopperFlees150FromThePlayerUntouchable) {
    ActorRecord* hopper = Skeletal(gSharedKind315, { 0, 0, 0 });
    Volume(hopper, 300);
    PlayerAt({ -100.0f, 0.0f, 0.0f });
    hopper_update(hopper);
    // The sound is counted before the hit, so the check is on the one hop added and not on the
    // total.
    const int32_t hops = SoundCount(1010);
    hopper->marker->collision0(hopper->marker, nullptr, 0);
    EXPECT_EQ(actor_state_get(hopper), 5);
    EXPECT_FALSE(Collidable(hopper));
    // The player stands at -100 on x, so fleeing means the positive side: from 0 to 150, with z
    // unchanged.
    EXPECT_NEAR(Local(hopper, 5), 150.0f, 1e-3f);
    EXPECT_NEAR(Local(hopper, 7), 0.0f, 1e-3f);
    EXPECT_EQ(SoundCount(29), 1);
    EXPECT_EQ(SoundCount(1010), hops + 1);
}

TEST_F(LurkersTest, AHopperHopsTowardANearPlayerInItsVolumeAndSettlesBackHome) {
    ActorRecord* hopper = Skeletal(gSharedKind315, { 0, 0, 0 });
    Volume(hopper, 1000);
    PlayerAt({ 0.0f, 0.0f, 600.0f });
    // The first update sets the hopper up and the second starts the hop.
    hopper_update(hopper);
    hopper_update(hopper);
    ASSERT_EQ(actor_state_get(hopper), 5);
    // The player is 600 away along z, yet a single hop covers 150, and that point is well inside
    // the volume of 1000.
    EXPECT_NEAR(Local(hopper, 7), 150.0f, 1e-3f);
    auto* player = static_cast<SkeletalAnimPlayer*>(hopper->skeletal);
    // Running the clip past its end finishes the hop, and the hopper lands in state 2, ready for
    // another.
    skel_anim_update(player, 5.0f, 1);
    hopper_update(hopper);
    EXPECT_EQ(actor_state_get(hopper), 2);

    // Now the player is beyond the volume, so the next hop leads home.
    PlayerAt({ 0.0f, 0.0f, 3000.0f });
    hopper_update(hopper);
    ASSERT_EQ(actor_state_get(hopper), 5);
    // The updates give the hop time to carry the hopper home before its clip is ended. Landing
    // there gives state 1, at rest, where the earlier landing gave state 2.
    for (int32_t step = 0; step < 30; step++) {
        hopper_update(hopper);
    }
    skel_anim_update(player, 5.0f, 1);
    hopper_update(hopper);
    EXPECT_EQ(actor_state_get(hopper), 1);
}

} // namespace

}  // namespace lurkers_test
} // namespace qztest
