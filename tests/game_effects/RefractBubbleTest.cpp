// The refraction bubble set: adding, moving, drifting and removing bubbles.
#include "EffectSeams.h"

#include "core2/fx/refract_bubble.h"
#include "core2/util/rand.h"

#include <gtest/gtest.h>

#include <set>

namespace refract_bubble_test {

namespace {

// Users whose bubbles are to report themselves finished at the next update. It is global because
// the callback is a plain function and cannot reach the fixture.
std::set<void*> sDone;
int32_t sCalls = 0;

int32_t DoneWhenListed(RefractBubble*, float, void* user) {
    sCalls++;
    return sDone.count(user) != 0 ? 1 : 0;
}

class RefractBubbleTest : public testing::Test {
  protected:
    void SetUp() override {
        effects_test::StartPlay();
        // The globals outlive each fixture object, so without this a test would inherit the users
        // and call count of the one before.
        sDone.clear();
        sCalls = 0;
        set = refract_bubbles_new();
        ASSERT_NE(set, nullptr);
    }
    void TearDown() override {
        refract_bubbles_free(set);
        effects_test::EndPlay();
    }
    void Add(void* user, float size = 20.0f) {
        const Vec3f at = { 10.0f, 20.0f, 30.0f };
        // The position is a local of this helper, so the bubble has to hold its own copy once the
        // call returns.
        refract_bubbles_add(set, &at, size, user, DoneWhenListed);
    }
    RefractBubbleSet* set = nullptr;
    // Only the addresses matter, as distinct user pointers; the values are never read.
    int a = 0, b = 0, c = 0;
};

TEST_F(RefractBubbleTest, ANewBubbleStartsSmallAndAimsUpward) {
    Add(&a, 20.7f);
    ASSERT_EQ(set->count, 1);
    const RefractBubble& bubble = set->items[0];
    EXPECT_FLOAT_EQ(bubble.position.y, 20.0f);
    EXPECT_EQ(bubble.size, 1);
    // The requested size loses its fraction, 20.7 to 20, and the bubble grows towards it from 1.
    EXPECT_EQ(bubble.targetSize, 20);
    EXPECT_EQ(bubble.targetVelocity[0], 0);
    EXPECT_EQ(bubble.targetVelocity[1], 8);
    EXPECT_EQ(bubble.targetVelocity[2], 0);
    EXPECT_EQ(bubble.velocity[1], 0);
    EXPECT_EQ(bubble.flags, REFRACT_BUBBLE_ACTIVE);
    EXPECT_EQ(bubble.driftTimer, 0);
    EXPECT_EQ(bubble.user, &a);
}

TEST_F(RefractBubbleTest, ASetHoldsAtMost32Bubbles) {
    int users[40];
    for (int& user : users) {
        Add(&user);
    }
    EXPECT_EQ(set->count, 32);
    // The first 32 are kept and the last eight refused, so a full set does not overwrite its
    // oldest or newest entry.
    EXPECT_EQ(set->items[31].user, &users[31]);
}

TEST_F(RefractBubbleTest, VelocitiesStepByTheFrameStepAndSwingPastTheTarget) {
    // At 0.05 s a frame the step is int(0.05 x 200 + 1) = 11.
    Add(&a);
    refract_bubbles_update(set);
    RefractBubble& bubble = set->items[0];
    // The move uses the velocity from before this frame's step, which was 0; the 11 gained now
    // shows in the position one update later.
    EXPECT_FLOAT_EQ(bubble.position.y, 20.0f);
    EXPECT_EQ(bubble.velocity[1], 11);
    EXPECT_EQ(bubble.size, 12);
    refract_bubbles_update(set);
    EXPECT_FLOAT_EQ(bubble.position.y, 20.0f + 11.0f / 3.0f);
    // Above the target of 8 the step is subtracted whole, without clamping, so the velocity swings
    // 0, 11, 0, 11. The size does the same around 20: 1, 12, 23, 12.
    EXPECT_EQ(bubble.velocity[1], 0);
    EXPECT_EQ(bubble.size, 23);
    refract_bubbles_update(set);
    EXPECT_EQ(bubble.velocity[1], 11);
    EXPECT_EQ(bubble.size, 12);
}

TEST_F(RefractBubbleTest, DriftDrawsATimerAndSidewaysTargetsInThatOrder) {
    Add(&a);
    rand_seed_reset();
    // Braces evaluate left to right, so u holds the draws in sequence, and the second reset makes
    // the update draw the same three.
    const float u[3] = { rand_unit(), rand_unit(), rand_unit() };
    rand_seed_reset();
    refract_bubbles_update(set);
    const RefractBubble& bubble = set->items[0];
    EXPECT_EQ(bubble.driftTimer, static_cast<int8_t>(2.0f + 5.0f * u[0]));
    // The cast drops the fraction towards zero: a draw of 0.33 gives -1.7, stored as -1.
    EXPECT_EQ(bubble.targetVelocity[0], static_cast<int16_t>(10.0f * u[1] - 5.0f));
    EXPECT_EQ(bubble.targetVelocity[2], static_cast<int16_t>(10.0f * u[2] - 5.0f));
    // The timer counts down by the step (it is at most 6, the step 11) before the next
    // draw: no random number on the next frame.
    const int8_t timer = bubble.driftTimer;
    refract_bubbles_update(set);
    // The timer may pass below zero: 4 becomes -7.
    EXPECT_EQ(bubble.driftTimer, static_cast<int8_t>(timer - 11));
}

TEST_F(RefractBubbleTest, FinishedBubblesAreReplacedByTheLastAndTheEmptySetFreesItsItems) {
    Add(&a);
    Add(&b);
    Add(&c);
    sDone = { &a, &c };
    refract_bubbles_update(set);
    // Three bubbles, three calls: the one moved into a freed slot is neither skipped nor asked
    // twice.
    EXPECT_EQ(sCalls, 3);
    ASSERT_EQ(set->count, 1);
    EXPECT_EQ(set->items[0].user, &b);

    sDone = { &b };
    refract_bubbles_update(set);
    EXPECT_EQ(set->count, 0);
    // Only the item array is released; the set itself stays usable, as the next update shows.
    EXPECT_EQ(set->items, nullptr);
    // An empty set asks nothing.
    refract_bubbles_update(set);
    EXPECT_EQ(sCalls, 4);
}

} // namespace

}  // namespace refract_bubble_test
