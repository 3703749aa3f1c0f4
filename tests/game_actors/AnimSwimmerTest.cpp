// The small swimming creature.
#include "CreatureFixture.h"

#include "core2/actor/actor_ops.h"
#include "core2/ch/animkinds.h"
#include "core2/ch/sharedkinds.h"

#include <gtest/gtest.h>

namespace qztest {
namespace anim_swimmer_test {

namespace {

using AnimSwimmerTest = CreatureTest;

TEST_F(AnimSwimmerTest, AnIdleCreatureSetsOffSwimmingAtRandom) {
    ActorRecord* creature = New(gSharedKind10, { 2000, 0, 0 });
    actor_state_play(creature, 1);
    int32_t updates = 0;
    while (actor_state_get(creature) == 1 && updates < 500) {
        actor_swimmer_update(creature);
        updates++;
    }
    EXPECT_EQ(actor_state_get(creature), 2);
    EXPECT_FLOAT_EQ(creature->speed, 4.0f);
    EXPECT_EQ(marker_kind_get(creature->marker), 105);
}

// The touch callback's own flight; met in the water by the pad: SwimmingCreatureTouchTest.
TEST_F(AnimSwimmerTest, ABumpWhileChasingMakesItFleeAndIgnoreThePlayerAwhile) {
    ActorRecord* creature = New(gSharedKind10, { 200, 0, 0 });
    actor_swimmer_update(creature);
    actor_state_play(creature, 5);
    creature->yaw = static_cast<float>(actor_yaw_to_player_xz(creature));
    creature->marker->collision0(creature->marker, nullptr, 0);
    EXPECT_EQ(actor_state_get(creature), 3);
    EXPECT_FLOAT_EQ(creature->speed, 2.0f);
    EXPECT_EQ(creature->animWord & 0x3FFu, 120u);
    EXPECT_EQ(SoundCount(109), 1);
}

// The hit callback's own end (a swimmer in water; no pad case yet).
TEST_F(AnimSwimmerTest, AHitFinishesIt) {
    ActorRecord* creature = New(gSharedKind10, { 2000, 0, 0 });
    actor_swimmer_update(creature);
    creature->marker->collision1(creature->marker, nullptr, 0);
    EXPECT_EQ(actor_state_get(creature), 7);
    EXPECT_FALSE(creature->marker->slotWord & MARKER_COLLIDABLE);
    EXPECT_EQ(SoundCount(0x115), 1);
}

} // namespace

}  // namespace anim_swimmer_test
} // namespace qztest
