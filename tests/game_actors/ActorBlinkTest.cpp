/*
 * Steps the eyelid animation with a fixed frame time and checks where both eyelids stand. A blink
 * mode walks through timed rows, the rows give the eyelids their targets, and the update moves
 * each value towards its target at a rate that depends on the speed class. Modes are started by
 * the actor's kind, by a direct call or by bits in the map's flag word. Frame time and flag word
 * are shared state, so the fixture sets them before each test.
 */
#include "ActorFixture.h"

#include "core2/actor/actor_blink.h"
#include "core2/state/frametime.h"
#include "core2/map/mapspecificflags.h"

#include <gtest/gtest.h>

namespace qztest {
namespace actor_blink_test {

namespace {

class ActorBlinkTest : public ActorTest {
  protected:
    void SetUp() override {
        ActorTest::SetUp();
        frametime_set_step(0.01f);
        flags_map_clear();
    }
    void TearDown() override {
        frametime_reset();
        ActorTest::TearDown();
    }

    ActorRecord* Blinker(int32_t actorId) {
        ActorRecord* actor = Spawn(actorId);
        actor_blink_init(actor);
        return actor;
    }

    static void Updates(ActorRecord* actor, int n) {
        for (int i = 0; i < n; i++) {
            actor_blink_update(actor);
        }
    }
};

TEST_F(ActorBlinkTest, InitStartsTheLoopOnlyForItsKinds) {
    ActorRecord* looping = Blinker(405);
    EXPECT_EQ(actor_blink_mode_get(looping), ACTOR_BLINK_LOOP);
    EXPECT_EQ(looping->blinkSpeedClass, 1);
    ActorRecord* still = Blinker(142);
    EXPECT_EQ(actor_blink_mode_get(still), ACTOR_BLINK_NONE);
    Updates(still, 50);
    EXPECT_EQ(still->blinkTarget[0], 0.0f);
    EXPECT_EQ(still->blinkTarget[1], 0.0f);
}

TEST_F(ActorBlinkTest, LoopClosesTheSecondEyelidFirstAndTheFirstJustAfter) {
    ActorRecord* actor = Blinker(406);
    Updates(actor, 1);
    EXPECT_EQ(actor->blinkTarget[1], 1.0f);
    EXPECT_FLOAT_EQ(actor->blinkRate[1], 10.0f);
    EXPECT_EQ(actor->blinkTarget[0], 0.0f);
    Updates(actor, 1);
    // Two updates give one ramp step, 10 per second for 0.01 s = 0.1, because the first update
    // just set the target.
    EXPECT_FLOAT_EQ(actor->blinkValue[1], 0.1f);
    // 0.034 s later, at the fourth 0.01 s frame.
    Updates(actor, 1);
    EXPECT_EQ(actor->blinkTarget[0], 0.0f);
    Updates(actor, 1);
    EXPECT_EQ(actor->blinkTarget[0], 1.0f);
    // The eyes open 0.1 s after closing, and the next blink waits 5 s after that.
    Updates(actor, 20);
    EXPECT_EQ(actor->blinkTarget[0], 0.0f);
    EXPECT_EQ(actor->blinkTarget[1], 0.0f);
    // These 490 updates end inside the wait, and the next ten reach the following blink. That one
    // closes faster, in 0.06 s instead of 0.1 s.
    Updates(actor, 490);
    EXPECT_EQ(actor->blinkTarget[1], 0.0f);
    Updates(actor, 10);
    EXPECT_EQ(actor->blinkTarget[1], 1.0f);
    EXPECT_FLOAT_EQ(actor->blinkRate[1], 1.0f / 0.06f);
}

TEST_F(ActorBlinkTest, LongFrameAppliesEveryRowItPasses) {
    // 0.05 s is longer than the 0.034 s between the two lids, so a single update has to apply both
    // rows.
    frametime_set_step(0.05f);
    ActorRecord* actor = Blinker(407);
    Updates(actor, 1);
    EXPECT_EQ(actor->blinkTarget[1], 1.0f);
    EXPECT_EQ(actor->blinkTarget[0], 1.0f);
    EXPECT_EQ(actor->blinkRow, 2);
}

TEST_F(ActorBlinkTest, OneBlinkEndsHeldWithBothEyesOpen) {
    ActorRecord* actor = Blinker(142);
    actor_blink_mode_set(actor, ACTOR_BLINK_ONCE);
    Updates(actor, 5);
    EXPECT_GT(actor->blinkValue[1], 0.0f);
    Updates(actor, 50);
    EXPECT_EQ(actor_blink_mode_get(actor), ACTOR_BLINK_HELD);
    EXPECT_EQ(actor->blinkValue[0], 0.0f);
    EXPECT_EQ(actor->blinkValue[1], 0.0f);
    EXPECT_EQ(actor->blinkRow, 0);
}

TEST_F(ActorBlinkTest, RampsStopAtTheTargetBySpeedClass) {
    ActorRecord* actor = Blinker(142);
    actor->blinkSpeedClass = 2;
    actor_blink_target_set(actor, 0, 1.0f);
    EXPECT_FLOAT_EQ(actor->blinkRate[0], 1.0f / 0.09f);
    Updates(actor, 9);
    EXPECT_LT(actor->blinkValue[0], 1.0f);
    // Ten steps of about 0.111 would reach 1.11, so the last one has to be cut off at the target.
    Updates(actor, 1);
    EXPECT_EQ(actor->blinkValue[0], 1.0f);
    actor->blinkSpeedClass = 0;
    actor_blink_target_set(actor, 0, 0.5f);
    // The rate is the signed distance over the class's time: (0.5 - 1.0) / 0.35 here, 1.0 / 0.09
    // for class 2 above.
    EXPECT_FLOAT_EQ(actor->blinkRate[0], -0.5f / 0.35f);
    Updates(actor, 100);
    EXPECT_EQ(actor->blinkValue[0], 0.5f);
}

TEST_F(ActorBlinkTest, MapEventsSteerThePresentActorsAndKeepUnhandledFlags) {
    ActorRecord* first = Blinker(142);
    ActorRecord* second = Blinker(763);
    ActorRecord* other = Blinker(172);
    flags_map_word_set((1u << 19) | (1u << 18) | (1u << 5));
    actor_blink_map_events();
    // Event 18 (speed class 2) runs before 19 (close).
    for (ActorRecord* actor : { first, second }) {
        EXPECT_EQ(actor->blinkSpeedClass, 2);
        EXPECT_EQ(actor_blink_mode_get(actor), ACTOR_BLINK_HELD);
        EXPECT_EQ(actor->blinkTarget[0], 1.0f);
        EXPECT_EQ(actor->blinkTarget[1], 1.0f);
        // The rate is worked out when the target is set, so 1 / 0.09 shows that the speed class
        // changed before the close.
        EXPECT_FLOAT_EQ(actor->blinkRate[1], 1.0f / 0.09f);
    }
    EXPECT_EQ(other->blinkTarget[0], 0.0f);
    // Handled bits are cleared from the word, while bit 5 has no event here and stays.
    EXPECT_EQ(flags_map_word_get(), 1u << 5);

    flags_map_word_set((1u << 30) | (1u << 23));
    actor_blink_map_events();
    EXPECT_EQ(actor_blink_mode_get(other), ACTOR_BLINK_ONCE);
    EXPECT_EQ(actor_blink_mode_get(first), ACTOR_BLINK_LOOP);
    EXPECT_EQ(flags_map_word_get(), 0u);

    flags_map_word_set(1u << 29);
    actor_blink_map_events();
    EXPECT_EQ(other->blinkTarget[1], 0.5f);
}

} // namespace

}  // namespace actor_blink_test
} // namespace qztest
