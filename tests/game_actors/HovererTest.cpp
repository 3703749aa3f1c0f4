// The hoverer and its path-following twin.
#include "CreatureFixture.h"

#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/ch/creatures.h"
#include "core2/ch/sharedkinds.h"
#include "core2/state/delaycall.h"
#include "core2/map/mapspecificflags.h"

#include <gtest/gtest.h>

namespace qztest {
namespace hoverer_test {

namespace {

// Adds delayed calls and map flags to the creature fixture. The path hoverer uses both, and flags
// 3 and 4 would otherwise leak into the next test.
class HovererTest : public CreatureTest {
  protected:
    void SetUp() override {
        CreatureTest::SetUp();
        delaycall_init();
    }
    void TearDown() override {
        delaycall_free();
        flags_map_clear();
        CreatureTest::TearDown();
    }
    static ActorRecord* Hoverer(Vec3i at, float scale) {
        ActorRecord* hoverer = New(gSharedKind202, at);
        // Scale is set between the spawn and the first update, so that update already works with
        // it.
        hoverer->scale = scale;
        return hoverer;
    }
};

TEST_F(HovererTest, AHovererOfScaleTwoNoticesThePlayerAt1200) {
    struct Case {
        int32_t x;
        int32_t state;
    };
    // Spawned 200 below the player's height, it hovers at about the player's.
    for (const Case& c : { Case { 1190, 2 }, Case { 1210, 1 } }) {
        SCOPED_TRACE(c.x);
        ActorRecord* hoverer = Hoverer({ c.x, -200, 0 }, 2.0f);
        hoverer_update(hoverer);
        EXPECT_EQ(actor_state_get(hoverer), c.state);
    }
    // The count covers both cases: the hoverer at 1190 makes the sound and the one at 1210 stays
    // silent.
    EXPECT_EQ(SoundCount(1012), 1);
}

TEST_F(HovererTest, AFollowingHovererOfScaleTwoClimbsFourUnitsAnUpdate) {
    ActorRecord* hoverer = Hoverer({ 800, 0, 0 }, 2.0f);
    // A first update lets the hoverer set itself up before state 3 is forced on it.
    hoverer_update(hoverer);
    actor_state_play(hoverer, 3);
    hoverer->speed = 0.0f;
    // The player is put 500 up, far above the 20 units that five updates climb, so the hoverer
    // does not level off during the test.
    PlayerAt({ 0.0f, 500.0f, 0.0f });
    const float y = hoverer->position.y;
    // The height is measured from the start each time: 4 after the first update, 8 after the
    // second, 20 after the fifth.
    for (int32_t step = 1; step <= 5; step++) {
        hoverer_update(hoverer);
        ASSERT_EQ(actor_state_get(hoverer), 3);
        EXPECT_FLOAT_EQ(hoverer->position.y, y + 4.0f * static_cast<float>(step));
    }
}

// The hit callback's freeze in each state; the pad's rolls: EnemyTouchTest Hoverer.
TEST_F(HovererTest, AStunnedHovererStaysFrozenForASecondInEveryState) {
    for (int32_t state = 1; state <= 5; state++) {
        SCOPED_TRACE(state);
        ActorRecord* hoverer = Hoverer({ 3000, 0, 0 }, 1.0f);
        // The set-up update comes before the forced state and the hit, since the hit callback is
        // called through the marker below.
        hoverer_update(hoverer);
        actor_state_play(hoverer, state);
        hoverer->speed = 10.0f;
        hoverer->marker->collision1(hoverer->marker, nullptr, 0);
        // Taken after the hit, so the comparison is with the place where the hoverer froze.
        const Vec3f at = hoverer->position;
        const float yaw = hoverer->yaw;
        // 29 updates of a thirtieth of a second stay just short of the full second, so the hoverer
        // must not have moved, turned or changed state in any of them. The comparisons are exact
        // because a frozen value is not recalculated.
        for (int32_t step = 0; step < 29; step++) {
            hoverer_update(hoverer);
            ASSERT_EQ(actor_state_get(hoverer), state) << step;
            ASSERT_EQ(hoverer->position.y, at.y) << step;
            ASSERT_EQ(hoverer->position.x, at.x) << step;
            ASSERT_EQ(hoverer->yaw, yaw) << step;
        }
        // After 29 of 30 steps about one step is left on the timer; the small margin absorbs
        // rounding from the repeated subtraction.
        EXPECT_LT(hoverer->kindFloat, 1.0f / 30.0f + 1e-4f);
    }
}

// The defeat callback's own burst; the pad's rolls: EnemyTouchTest Hoverer.
TEST_F(HovererTest, ADefeatedHovererBurstsAndFades) {
    ActorRecord* hoverer = Hoverer({ 3000, 0, 0 }, 1.0f);
    hoverer_update(hoverer);
    hoverer->marker->collision2(hoverer->marker, nullptr, 0);
    EXPECT_EQ(actor_state_get(hoverer), 6);
    EXPECT_FALSE(hoverer->marker->slotWord & MARKER_COLLIDABLE);
    EXPECT_EQ(SoundCount(289), 1);
    EXPECT_EQ(SoundCount(48), 1);
}

// The path twin's return after its defeat callback (its world sends it; no pad case of its own).
TEST_F(HovererTest, APathHovererDefeatedComesBackAndOneSentAwayIsRemoved) {
    ActorRecord* hoverer = New(gPathHoverer, { 3000, 0, 0 });
    hoverer_path_update(hoverer);
    ASSERT_EQ(actor_state_get(hoverer), 3);
    hoverer->marker->collision2(hoverer->marker, nullptr, 0);
    EXPECT_EQ(actor_state_get(hoverer), 6);
    // Fades for at most 40 updates. This defeat ends in state 1 with the actor still there but at
    // alpha 0.
    for (int32_t step = 0; step < 40 && actor_state_get(hoverer) == 6; step++) {
        hoverer_path_update(hoverer);
    }
    EXPECT_EQ(actor_state_get(hoverer), 1);
    EXPECT_EQ(actor_alpha_get(hoverer), 0u);
    EXPECT_FALSE(flags_map_get(3));
    // Flag 3 is set by a delayed call, so it is still clear before the flush and set after it. The
    // next update then brings the hoverer back to state 3.
    delaycall_flush_all();
    EXPECT_TRUE(flags_map_get(3));
    hoverer_path_update(hoverer);
    EXPECT_EQ(actor_state_get(hoverer), 3);

    // Flag 4 sends the hoverer away through the same state 6, but this time the fade ends in
    // removal instead of a return.
    flags_map_set(4, 1);
    hoverer_path_update(hoverer);
    EXPECT_EQ(actor_state_get(hoverer), 6);
    // The actor is looked up before every update, so the pointer is no longer used once the
    // hoverer has been removed.
    for (int32_t step = 0; step < 40 && actor_find_by_id(0x3C1) != nullptr; step++) {
        hoverer_path_update(hoverer);
    }
    EXPECT_EQ(actor_find_by_id(0x3C1), nullptr);
}

} // namespace

}  // namespace hoverer_test
} // namespace qztest
