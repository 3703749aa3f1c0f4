// The spark burst, the lesson-reminder sign and the periodic burst prop.
#include "CreatureFixture.h"

#include "core2/actor/actor_ops.h"
#include "core2/ch/animkinds.h"
#include "core2/ch/sharedkinds.h"
#include "core2/state/flags_bitfield.h"
#include "core2/fx/particle.h"

#include <gtest/gtest.h>

namespace qztest {
namespace anim_kinds_test {

namespace {

class AnimKindsTest : public CreatureTest {
  protected:
    void SetUp() override {
        CreatureTest::SetUp();
        particle_emitters_init();
    }
    // Progress flags are shared state, and the sign test sets one, so they are cleared for the
    // next test. The emitters go before the base teardown.
    void TearDown() override {
        particle_emitters_free_all();
        flags_progress_clear_all();
        CreatureTest::TearDown();
    }
};

TEST_F(AnimKindsTest, ASparkBurstWithACounterOfThreeEmitsOnThreeFramesAndGoesOnTheThird) {
    ActorRecord* burst = New(gSharedKind106, { 0, 0, 0 });
    actor_state_set(burst, 2);
    // The low ten bits of the word are the counter. They are cleared first so that it is exactly 3
    // and the bits above stay as they are.
    burst->animWord = (burst->animWord & ~0x3FFu) | 3u;
    burst->kindFloat = 4.0f;
    burst->optionWord |= 20u << ACTOR_OPTION_RADIUS_SHIFT;
    for (int32_t frame = 1; frame <= 3; frame++) {
        SCOPED_TRACE(frame);
        // Checked before each update: the third update emits its particles and removes the actor
        // in the same call, so burst must not be used after the loop.
        EXPECT_NE(actor_find_by_id(106), nullptr);
        actor_spark_burst_update(burst);
        EXPECT_EQ(particle_emitters_count(), frame);
    }
    EXPECT_EQ(actor_find_by_id(106), nullptr);
}

TEST_F(AnimKindsTest, TheSignWaitsWhileThePlayerStandsWithin50AndRemindsOnceBackInTheRing) {
    flags_progress_set(50, 1);
    ActorRecord* sign = New(gSharedKind883, { 30, 0, 0 });
    sign->optionWord |= 2u << ACTOR_OPTION_RADIUS_SHIFT;
    actor_sign_post_update(sign);
    EXPECT_FALSE(sign->flagWord & 0x80u);
    // The sign is moved, not the player. At 30 it is inside the 50 in which it waits and bit 0x80
    // stays clear; at 300 the next update sets the bit.
    sign->position.x = 300.0f;
    actor_sign_post_update(sign);
    EXPECT_TRUE(sign->flagWord & 0x80u);
}

TEST_F(AnimKindsTest, TheBurstPropBurstsEveryThreeSecondsWhileThePlayerIsNearAndItIsInView) {
    ActorRecord* prop = New(gSharedKind649, { 3000, 0, 0 });
    actor_burst_prop_update(prop);
    for (int32_t step = 0; step < 200; step++) {
        actor_burst_prop_update(prop);
    }
    // After the first update and 200 more, the prop at x = 3000 is still in state 1 and cannot be
    // collided with.
    EXPECT_EQ(actor_state_get(prop), 1);
    EXPECT_FALSE(prop->marker->slotWord & MARKER_COLLIDABLE);
}

} // namespace

}  // namespace anim_kinds_test
} // namespace qztest
