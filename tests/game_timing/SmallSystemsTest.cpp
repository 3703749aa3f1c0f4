// The carried actor, the player's movement requests and the audio output rate.
#include "core1/carry.h"
#include "core1/dacrate.h"
#include "core1/moverequest.h"

#include <gtest/gtest.h>

#include <vector>

namespace small_systems_test {

namespace {

// Markers are only handed around here, never looked into.
ActorMarker* FakeMarker(int32_t n) {
    static int32_t slots[4];
    return reinterpret_cast<ActorMarker*>(&slots[n]);
}

TEST(CarryTest, ACarryEndsAfterAFrameWithoutItBeingSetAgain) {
    carry_reset();
    EXPECT_EQ(carry_actor_get(), nullptr);
    carry_frame_update();
    EXPECT_EQ(carry_actor_get(), nullptr);

    carry_actor_set(FakeMarker(1));
    EXPECT_EQ(carry_actor_get(), FakeMarker(1));
    carry_frame_update();
    EXPECT_EQ(carry_actor_get(), FakeMarker(1));
    carry_actor_set(FakeMarker(1));
    carry_frame_update();
    EXPECT_EQ(carry_actor_get(), FakeMarker(1));
    carry_frame_update();
    EXPECT_EQ(carry_actor_get(), nullptr);
}

TEST(CarryTest, ClearingAndResettingForgetTheActor) {
    carry_reset();
    carry_actor_set(FakeMarker(2));
    carry_clear();
    EXPECT_EQ(carry_actor_get(), nullptr);
    carry_actor_set(FakeMarker(3));
    carry_reset();
    EXPECT_EQ(carry_actor_get(), nullptr);
}

std::vector<ActorMarker*> sCallbackMarkers;

void RecordMarker(ActorMarker* marker) {
    sCallbackMarkers.push_back(marker);
}

TEST(MoveRequestTest, AResetLeavesNoRequestAndATenthAsValue) {
    const Vec3f point = { 1, 2, 3 };
    player_interrupt_move_to(&point, 2.0f, RecordMarker, FakeMarker(0));
    player_interrupt_reset();
    EXPECT_EQ(player_interrupt_code_get(), 0);
    Vec3f target = { 9, 9, 9 };
    float value = 0;
    player_interrupt_target_get(&target, &value);
    EXPECT_EQ(target.x, 0.0f);
    EXPECT_EQ(target.z, 0.0f);
    EXPECT_FLOAT_EQ(value, 0.1f);
    sCallbackMarkers.clear();
    player_interrupt_callback_run();
    EXPECT_TRUE(sCallbackMarkers.empty());
}

TEST(MoveRequestTest, AMoveToKeepsItsPointValueAndCallback) {
    player_interrupt_reset();
    const Vec3f point = { 100, -20, 5 };
    player_interrupt_move_to(&point, 1.5f, RecordMarker, FakeMarker(1));
    EXPECT_EQ(player_interrupt_code_get(), 1);
    Vec3f target;
    float value = 0;
    player_interrupt_target_get(&target, &value);
    EXPECT_EQ(target.x, 100.0f);
    EXPECT_EQ(target.y, -20.0f);
    EXPECT_EQ(value, 1.5f);
    sCallbackMarkers.clear();
    player_interrupt_callback_run();
    EXPECT_EQ(sCallbackMarkers, std::vector<ActorMarker*> { FakeMarker(1) });
}

TEST(MoveRequestTest, EachRequestLeavesItsCode) {
    struct Case {
        int32_t (*request)(void);
        int32_t code;
    };
    const Case cases[] = { { player_interrupt_2, 2 },
                           { player_interrupt_3, 3 },
                           { player_interrupt_4, 4 },
                           { player_interrupt_5, 5 },
                           { player_interrupt_6, 6 } };
    for (const Case& c : cases) {
        player_interrupt_reset();
        c.request();
        EXPECT_EQ(player_interrupt_code_get(), c.code);
    }
}

TEST(DacRateTest, TheRateIsTheVideoClockOverTheNearestWholeDivider) {
    struct Case {
        int32_t clock;
        int32_t rate;
        int32_t answer;
    };
    const Case cases[] = {
        { VIDEO_CLOCK_AT_LOAD, 22000, 21998 }, { VIDEO_CLOCK_AUDIO, 22000, 22003 }, { VIDEO_CLOCK_AUDIO, 32000, 31992 },
        { VIDEO_CLOCK_AT_LOAD, 400000, -1 },   { VIDEO_CLOCK_AUDIO, 400000, -1 },   { VIDEO_CLOCK_AUDIO, 0, -1 },
        { VIDEO_CLOCK_AUDIO, -22000, -1 },
    };
    const int32_t saved = gVideoClock;
    for (const Case& c : cases) {
        gVideoClock = c.clock;
        EXPECT_EQ(audio_dac_rate(c.rate), c.answer) << c.clock << " " << c.rate;
    }
    gVideoClock = saved;
    EXPECT_EQ(gVideoClock, VIDEO_CLOCK_AT_LOAD);
    EXPECT_EQ(gTvType, 0);
}

} // namespace

}  // namespace small_systems_test
