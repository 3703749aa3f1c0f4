// The critter: wandering, hopping towards the player, waiting and being touched.
#include "CreatureFixture.h"

#include "core2/actor/actor_ops.h"
#include "core2/state/flags_bitfield.h"
#include "core2/fx/critter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qztest {
namespace critter_test {

namespace {

class CritterTest : public CreatureTest {
  protected:
    void SetUp() override {
        CreatureTest::SetUp();
        flags_global_set(31, 0);
    }
    void TearDown() override {
        flags_global_set(31, 0);
        CreatureTest::TearDown();
    }
    // A critter 400 in front of the player along +x, facing it, with hop count hops.
    ActorRecord* Critter(uint32_t hops) {
        ActorRecord* actor = New(mKind, { 400, 0, 0 });
        CritterParams* p = critter_params(actor);
        p->walkSpeed[0] = 2.0f;
        p->walkSpeed[1] = 3.0f;
        p->runSpeed[0] = 5;
        p->runSpeed[1] = 6;
        p->chaseSpeed = 7;
        p->waitTurnRate = 5;
        p->options = hops;
        p->touchPitch = 1.25f;
        actor->yaw = static_cast<float>(actor_yaw_to_player_xz(actor));
        actor->targetYaw = actor->yaw;
        return actor;
    }
    const ActorDescriptor mKind = { 0, 950, 0, 1, nullptr, critter_update, nullptr, nullptr, 0, 0, 0.0f, 0 };
};

TEST_F(CritterTest, WithGlobalFlag31TheCritterStartsWalkingAtOnce) {
    flags_global_set(31, 1);
    ActorRecord* critter = Critter(0);
    critter_update(critter);
    EXPECT_EQ(actor_state_get(critter), 2);
    EXPECT_EQ(critter->marker->collision0, critter_on_touch);
}

TEST_F(CritterTest, WithHopCount0TheHopEndsAtOnceAndTheCritterWaitsAtChaseSpeed) {
    ActorRecord* critter = Critter(0);
    critter_update(critter);
    actor_state_set(critter, 4);
    critter_update(critter);
    EXPECT_EQ(actor_state_get(critter), 7);
    EXPECT_FLOAT_EQ(critter->speed, 7.0f);
}

TEST_F(CritterTest, ANearPlayerIsFacedAndHoppedTowards) {
    ActorRecord* critter = Critter(3);
    critter_update(critter);
    actor_state_set(critter, 6);
    SoundLog().clear();
    critter_update(critter);
    EXPECT_EQ(actor_state_get(critter), 4);
    EXPECT_EQ(SoundLog().size(), 1u);
    // Beyond 900 the critter gives up and starts again.
    PlayerAt({ -2000.0f, 0.0f, 0.0f });
    critter_update(critter);
    EXPECT_EQ(actor_state_get(critter), 1);
}

TEST_F(CritterTest, ATouchPlaysItsSoundAndTurnsTheCritterAway) {
    ActorRecord* critter = Critter(0);
    critter_update(critter);
    const float yaw = critter->yaw;
    critter_touched(critter->marker, nullptr, 0);
    ASSERT_EQ(SoundLog().size(), 1u);
    EXPECT_EQ(SoundLog()[0].sound, 142);
    EXPECT_FLOAT_EQ(SoundLog()[0].pitch, 1.25f);
    EXPECT_EQ(actor_state_get(critter), 2);
    EXPECT_GE(critter->speed, 2.0f);
    EXPECT_LE(critter->speed, 3.0f);
    EXPECT_EQ(critter->animWord & 0x3FF, 90u);
    // The turn's range is (yaw + 160) mod 360 to (yaw + 200) mod 360, taken as the
    // least and most turn either way: for a yaw of 270, 70 to 110 degrees.
    ASSERT_FLOAT_EQ(yaw, 270.0f);
    const float turn = std::fabs(math_angle_diff(critter->targetYaw, yaw));
    EXPECT_GE(turn, 69.0f);
    EXPECT_LE(turn, 111.0f);
}

TEST_F(CritterTest, AKnockedDownCritterRecoversAfterItsTime) {
    ActorRecord* critter = Critter(0);
    critter_update(critter);
    fx_actor_knockback(critter->marker);
    EXPECT_EQ(actor_state_get(critter), 9);
    EXPECT_FALSE(critter->marker->slotWord & MARKER_COLLIDABLE);
    EXPECT_GE(critter->kindFloat, 3.0f);
    EXPECT_LE(critter->kindFloat, 6.0f);
    for (int frame = 0; frame < 200 && actor_state_get(critter) == 9; frame++) {
        critter_update(critter);
    }
    EXPECT_EQ(actor_state_get(critter), 10);
    // Without an animation it has stopped at once: walking and collidable again.
    critter_update(critter);
    EXPECT_EQ(actor_state_get(critter), 2);
    EXPECT_TRUE(critter->marker->slotWord & MARKER_COLLIDABLE);
}

} // namespace

}  // namespace critter_test
} // namespace qztest
