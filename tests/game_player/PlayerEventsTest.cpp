// What the player's modules tell the port: the timer speed asked of "SetAnimSpeedMult",
// the transformation change and the animation starts of the player's controller.
#include "core2/anim/animctrl.h"
#include "core2/state/frametime.h"
#include "core2/zv/movestate.h"
#include "core2/zv/player.h"
#include "core2/zv/playeranim.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "support/GameStateFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace player_events_test {

namespace {

// File-level state, because the listeners below are lambdas without captures and can reach nothing
// else of the test. A test sets this one before stepping a timer; the listener hands it out as the
// answer.
int32_t sMultiplier;
std::vector<int32_t> sTimerIndices;
std::vector<int32_t> sTransforms;
std::vector<PlayerAnimChangeArgs> sAnimStarts;

class PlayerEventsTest : public qztest::GameStateTest {
  protected:
    void SetUp() override {
        GameStateTest::SetUp();
        frametime_reset();
        frametime_set_step(1.0f / 30.0f);
        sTimerIndices.clear();
        sTransforms.clear();
        sAnimStarts.clear();
        EventSystemRegisterListener(
            PortEventIds::SetAnimSpeedMult,
            [](void* event) {
                // The event carries a pointer to the multiplier, so writing through it is how a
                // listener answers whoever raised the event.
                auto* args = static_cast<AnimSpeedMultArgs*>(event);
                *args->multiplier = sMultiplier;
                sTimerIndices.push_back(args->timerIndex);
            },
            EVENT_PRIORITY_NORMAL, __FILE__, __LINE__);
        EventSystemRegisterListener(
            PortEventIds::OnPlayerTransformChange,
            [](void* event) { sTransforms.push_back(static_cast<PlayerTransformChangeArgs*>(event)->transformation); },
            EVENT_PRIORITY_NORMAL, __FILE__, __LINE__);
        // Stores a copy of the whole argument struct, so the tests can read the fields after the
        // raising call has returned.
        EventSystemRegisterListener(
            PortEventIds::OnPlayerAnimChange,
            [](void* event) { sAnimStarts.push_back(*static_cast<PlayerAnimChangeArgs*>(event)); },
            EVENT_PRIORITY_NORMAL, __FILE__, __LINE__);
    }
};

TEST_F(PlayerEventsTest, TheSpeedMultiplierScalesATimersStep) {
    struct Case {
        int32_t multiplier;
        float after;
    };
    // Three steps of 1/30 s take 0.1 s off a timer of 1.0: 0.9 is left at multiplier 1, 0.8 at
    // multiplier 2, and multiplier 0 leaves the timer standing at 1.0.
    for (const Case& c : { Case { 1, 0.9f }, Case { 2, 0.8f }, Case { 0, 1.0f } }) {
        sMultiplier = c.multiplier;
        player_timer_set(6, 1.0f);
        for (int i = 0; i < 3; i++) {
            player_timer_step(6);
        }
        EXPECT_NEAR(player_timer_get(6), c.after, 1e-5f) << "multiplier " << c.multiplier;
    }
    EXPECT_EQ(sTimerIndices.front(), 6);
}

TEST_F(PlayerEventsTest, SettingTheTransformationRaisesTheEventEvenWithoutAChange) {
    player_transform_set(1);
    player_transform_set(1);
    player_transform_set(5);
    EXPECT_EQ(sTransforms, (std::vector<int32_t> { 1, 1, 5 }));
}

// Both controllers are started, but only the start with animation 12 may be recorded; an entry for
// 13 would make the size 2. The size is asserted before the first entry is read, since indexing an
// empty vector is undefined.
TEST_F(PlayerEventsTest, OnlyThePlayersControllerAnnouncesItsStarts) {
    player_anim_init();
    player_anim_play_once_from(12, 0.75f, 0.25f);
    AnimController* actor = anim_controller_new();
    ASSERT_NE(actor, nullptr);
    anim_controller_anim_id_set(actor, 13);
    anim_controller_start(actor);
    ASSERT_EQ(sAnimStarts.size(), 1u);
    EXPECT_EQ(sAnimStarts[0].animationId, 12);
    EXPECT_FLOAT_EQ(sAnimStarts[0].duration, 0.75f);
    EXPECT_EQ(sAnimStarts[0].mode, ANIM_MODE_ONCE);
    EXPECT_FLOAT_EQ(sAnimStarts[0].restartPhase, 0.25f);
    EXPECT_TRUE(sAnimStarts[0].blend);
    anim_controller_free(actor);
    player_anim_free();
}

} // namespace

}  // namespace player_events_test
