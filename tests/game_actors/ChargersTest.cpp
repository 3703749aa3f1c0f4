// The sleeper and the spinner.
#include "CreatureFixture.h"

#include "core2/actor/actor_ops.h"
#include "core2/ch/creatures.h"
#include "core2/ch/sharedkinds.h"
#include "core2/ch/spawnqueue.h"
#include "core2/ch/shared_actors.h"
#include "core2/actor/spawnable.h"

#include <gtest/gtest.h>

namespace qztest {
namespace chargers_test {

namespace {

using ChargersTest = CreatureTest;

// Wakes the sleeper standing 600 from the player and lets it start the chase.
ActorRecord* ChasingSleeper(const ActorDescriptor& kind) {
    Vec3i at = { 600, 0, 0 };
    // The yaw of 90 given here is the home yaw that the sleeper must turn back to when it returns.
    ActorRecord* sleeper = actor_new(&at, 90, &kind, 0);
    sleeper_update(sleeper);
    EXPECT_EQ(actor_state_get(sleeper), 2);
    // Moves the animation almost to its end, so that one update completes the waking instead of
    // many frames.
    anim_controller_phase_set(sleeper->animator, 0.995f);
    sleeper_update(sleeper);
    EXPECT_EQ(actor_state_get(sleeper), 3);
    EXPECT_FLOAT_EQ(sleeper->speed, 10.5f);
    return sleeper;
}

TEST_F(ChargersTest, AChasingSleeperSpeedsUpTwentySixTimesAndNoFurther) {
    ActorRecord* sleeper = ChasingSleeper(gSharedKind199);
    const Vec3f start = sleeper->position;
    for (int32_t step = 0; step < 40; step++) {
        // Putting the sleeper back each step keeps its distance to the player at 600, so neither
        // reaching nor losing the player can end the chase.
        sleeper->position = start;
        sleeper_update(sleeper);
        ASSERT_EQ(actor_state_get(sleeper), 3) << step;
    }
    // 10.5 + 26 * 0.28 = 17.78. The 40 updates go well past the 26th, so a missing cap would show
    // as a higher speed.
    EXPECT_NEAR(sleeper->speed, 17.78f, 1e-4f);
    EXPECT_NEAR(anim_controller_duration_get(sleeper->animator), 0.4544f, 1e-5f);
}

TEST_F(ChargersTest, ASleeperThatLosesThePlayerGoesHomeAndSleepsFacingItsHomeYaw) {
    ActorRecord* sleeper = ChasingSleeper(gSharedKind199);
    PlayerAt({ 5000.0f, 0.0f, 0.0f });
    // Moves the sleeper away from its spawn point at x = 600, so that it has a way home to go.
    sleeper->position.x += 300.0f;
    sleeper_update(sleeper);
    EXPECT_EQ(actor_state_get(sleeper), 4);
    EXPECT_FLOAT_EQ(sleeper->speed, 9.0f);

    // About 7 units from home, which already counts as arrived; the exact point is not needed.
    sleeper->position = { 605.0f, 0.0f, 5.0f };
    sleeper_update(sleeper);
    EXPECT_EQ(actor_state_get(sleeper), 5);
    EXPECT_EQ(sleeper->speed, 0.0f);

    sleeper->yaw = 300.0f;
    for (int32_t step = 0; step < 30; step++) {
        // Holding the phase in mid-animation keeps the loop from starting over while the sleeper
        // turns. The short way from 300 to 90 is 150 degrees, and the 30 updates give it one
        // second.
        PhaseSet(sleeper, 0.5f);
        sleeper_update(sleeper);
    }
    EXPECT_FLOAT_EQ(sleeper->yaw, 90.0f);
    // A phase just past the start stands for a new loop, and with the turn done the sleeper goes
    // back to state 1.
    PhaseSet(sleeper, 0.01f);
    sleeper_update(sleeper);
    EXPECT_EQ(actor_state_get(sleeper), 1);
}

// The callbacks' own pause and stun; the pad's touch and rolls: EnemyTouchTest Sleeper.
TEST_F(ChargersTest, ATouchPausesTheSleeperAndAHitStunsIt) {
    ActorRecord* sleeper = ChasingSleeper(gSharedKind962);
    sleeper->marker->collision0(sleeper->marker, nullptr, 0);
    // Read after the touch, so the loop checks that the pause holds these values, whatever the
    // touch itself did to them.
    const float speed = sleeper->speed;
    const float yaw = sleeper->yaw;
    for (int32_t step = 0; step < 23; step++) {
        sleeper_update(sleeper);
    }
    EXPECT_EQ(sleeper->speed, speed);
    EXPECT_EQ(sleeper->yaw, yaw);
    // One sound for the touch, and none added by the 23 paused updates.
    EXPECT_EQ(SoundCount(29), 1);

    // The hit arrives straight after the paused updates and still takes effect.
    sleeper->marker->collision1(sleeper->marker, nullptr, 0);
    EXPECT_EQ(actor_state_get(sleeper), 6);
    EXPECT_EQ(sleeper->local[0], 2u);
    PhaseSet(sleeper, 0.995f);
    sleeper_update(sleeper);
    // A stun ends in state 4, the way home, and not in the chase it interrupted.
    EXPECT_EQ(actor_state_get(sleeper), 4);
}

class SpinnerTest : public CreatureTest {
  protected:
    void SetUp() override {
        CreatureTest::SetUp();
        // Children come from the spawn queue, which needs the kind registered; New passes its
        // descriptor directly and does not.
        spawnable_register(&gSharedKind928, actor_new, 0x2020141);
    }
    static uint32_t NodeValue(const ActorRecord* actor) {
        return (actor->optionWord >> ACTOR_OPTION_RADIUS_SHIFT) & ACTOR_OPTION_RADIUS_MASK;
    }
};

// The defeat callback's own split; the pad's roll: EnemyTouchTest Spinner.
TEST_F(SpinnerTest, ADefeatedSpinnerSplitsInTwoSmallerOnesThatDoNotSplitAgain) {
    ActorRecord* spinner = New(gSharedKind928, { 200, 0, 0 });
    spinner->scale = 2.0f;
    spinner_update(spinner);
    spinner->marker->collision2(spinner->marker, nullptr, 0);
    // The split, after the spinner's shadow (whose kind this map does not have).
    EXPECT_EQ(spawnqueue_count(), 2);
    // The defeat only queues its spawns, so the children exist once the queue has run.
    spawnqueue_run();

    std::vector<ActorRecord*> children;
    for (int32_t slot = 0; slot < actor_array_count(); slot++) {
        children.push_back(actor_array_at(slot));
    }
    // The array holds nothing but the children, so this also shows that the defeated spinner is
    // gone.
    ASSERT_EQ(children.size(), 2u);
    for (ActorRecord* child : children) {
        // The children carry 1 in this option field, and the second round below shows that such
        // spinners do not split.
        EXPECT_EQ(NodeValue(child), 1u);
        EXPECT_GE(child->scale, 1.0f);
        EXPECT_LT(child->scale, 1.2f);
    }
    for (ActorRecord* child : children) {
        spinner_update(child);
        child->marker->collision2(child->marker, nullptr, 0);
    }
    // Only the children's shadows: neither splits again.
    EXPECT_EQ(spawnqueue_count(), 2);
    // One shadow entry for each child was queued, and as that kind cannot be spawned here, running
    // the queue leaves no actors at all.
    spawnqueue_run();
    EXPECT_EQ(actor_array_count(), 0);
}

TEST_F(SpinnerTest, ASpinnerArmsAfterASecondAndFadesInWhenThePlayerComesNear) {
    ActorRecord* spinner = New(gSharedKind893, { 2000, 0, 0 });
    spinner_update(spinner);
    EXPECT_FALSE(spinner->marker->slotWord & MARKER_COLLIDABLE);
    EXPECT_EQ(actor_alpha_get(spinner), 80u);
    // Thirty steps of 1/30 s make up the second before the spinner becomes collidable. The player
    // is 2000 away, so the state stays 1.
    for (int32_t step = 0; step < 30; step++) {
        spinner_update(spinner);
    }
    EXPECT_TRUE(spinner->marker->slotWord & MARKER_COLLIDABLE);
    EXPECT_EQ(actor_state_get(spinner), 1);

    // Brings the player to 800 from the spinner, near enough to start the fade.
    PlayerAt({ 1200.0f, 0.0f, 0.0f });
    spinner_update(spinner);
    EXPECT_EQ(actor_state_get(spinner), 2);
    for (int32_t step = 0; step < 30; step++) {
        spinner_update(spinner);
    }
    // The alpha climbs from 80 to full within about a second, and then stops at 255.
    EXPECT_EQ(actor_alpha_get(spinner), 255u);
    // Near the end of the animation, so the next update moves on to state 3.
    PhaseSet(spinner, 0.99f);
    spinner_update(spinner);
    EXPECT_EQ(actor_state_get(spinner), 3);
}

} // namespace

}  // namespace chargers_test
} // namespace qztest
