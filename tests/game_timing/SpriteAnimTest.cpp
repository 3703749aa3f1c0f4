#include "core1/spriteanim.h"
#include "core2/state/frametime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace sprite_anim_test {

namespace {

// Fields of a record's word.
int32_t FrameCount(const SpriteAnim* anim) {
    return anim->word & 0x7F;
}
int32_t CurrentFrame(const SpriteAnim* anim) {
    return (anim->word >> 7) & 0x7F;
}
int32_t Mode(const SpriteAnim* anim) {
    return (anim->word >> 28) & 3;
}

class SpriteAnimTest : public testing::Test {
  protected:
    void SetUp() override {
        spriteanim_pool_reset();
        frametime_reset();
        frametime_set_retraces(1);
    }
    void TearDown() override { spriteanim_pool_release_all(); }

    // An animation of the frames, started from its first frame.
    SpriteAnim* Start(const std::vector<uint8_t>& frames, int32_t mode) {
        mFrames = frames;
        SpriteAnim* anim = spriteanim_pool_alloc();
        EXPECT_NE(anim, nullptr);
        spriteanim_reset(anim);
        spriteanim_frames_set(anim, mFrames.data(), static_cast<int32_t>(mFrames.size()));
        spriteanim_mode_set(anim, mode);
        spriteanim_restart(anim);
        return anim;
    }

    // The values shown over a number of updates, each shown value once per run of it.
    static std::vector<int32_t> Shown(SpriteAnim* anim, int32_t updates) {
        std::vector<int32_t> shown;
        for (int32_t i = 0; i < updates; i++) {
            spriteanim_update(anim);
            if (shown.empty() || shown.back() != spriteanim_param_get(anim)) {
                shown.push_back(spriteanim_param_get(anim));
            }
        }
        return shown;
    }

    std::vector<uint8_t> mFrames;
};

TEST_F(SpriteAnimTest, ThePoolHandsOutFortyRecordsAndTakesThemBack) {
    std::vector<SpriteAnim*> taken;
    for (int32_t i = 0; i < SPRITEANIM_POOL_SIZE; i++) {
        SpriteAnim* anim = spriteanim_pool_alloc();
        ASSERT_NE(anim, nullptr);
        EXPECT_EQ(anim->frames, nullptr);
        EXPECT_EQ(anim->timer, 0.0f);
        EXPECT_EQ(anim->speed, 1.0f);
        EXPECT_EQ(anim->word, 0x80000001u);
        taken.push_back(anim);
    }
    EXPECT_EQ(spriteanim_pool_alloc(), nullptr);
    spriteanim_release(taken[7]);
    EXPECT_EQ(spriteanim_pool_alloc(), taken[7]);
    spriteanim_pool_reset();
    EXPECT_EQ(spriteanim_pool_alloc(), taken[0]);
}

TEST_F(SpriteAnimTest, ResettingKeepsTheValueAndTheRecordInUse) {
    SpriteAnim* anim = spriteanim_pool_alloc();
    spriteanim_param_set(anim, 93);
    spriteanim_mode_set(anim, SPRITEANIM_ONCE);
    anim->speed = 3.0f;
    spriteanim_reset(anim);
    EXPECT_EQ(spriteanim_param_get(anim), 93);
    EXPECT_EQ(Mode(anim), SPRITEANIM_LOOP);
    EXPECT_EQ(FrameCount(anim), 0);
    EXPECT_EQ(anim->speed, 1.0f);
    EXPECT_NE(anim->word & 0x80000000u, 0u);
}

TEST_F(SpriteAnimTest, AFrameTableHoldsTwoBytesAFrame) {
    SpriteAnim* anim = spriteanim_pool_alloc();
    const uint8_t frames[8] = {};
    const int32_t byteCounts[][2] = { { 7, 3 }, { 8, 4 }, { 0, 0 }, { 400, 127 }, { -6, 0 } };
    for (const auto& [bytes, count] : byteCounts) {
        spriteanim_frames_set(anim, frames, bytes);
        EXPECT_EQ(FrameCount(anim), count) << bytes;
    }
}

TEST_F(SpriteAnimTest, PlayingOnceStopsOnTheLastFrame) {
    // Three frames of three thirtieths each.
    SpriteAnim* anim = Start({ 10, 3, 11, 3, 12, 3 }, SPRITEANIM_ONCE);
    EXPECT_EQ(Shown(anim, 40), (std::vector<int32_t> { 10, 11, 12 }));
    EXPECT_EQ(CurrentFrame(anim), 2);
    EXPECT_TRUE(spriteanim_is_stopped(anim));
}

TEST_F(SpriteAnimTest, LoopingStartsAgainAtFrameZero) {
    SpriteAnim* anim = Start({ 10, 3, 11, 3, 12, 3 }, SPRITEANIM_LOOP);
    EXPECT_EQ(Shown(anim, 33), (std::vector<int32_t> { 10, 11, 12, 10, 11, 12 }));
    EXPECT_FALSE(spriteanim_is_stopped(anim));
}

TEST_F(SpriteAnimTest, EachFrameStaysForItsDurationTimesTheSpeed) {
    // Frame 1 lasts 0.2 s: 16 updates of 0.013 s, and 31 at half speed (0.4 s).
    frametime_set_step(0.013f);
    const int32_t speeds[][2] = { { 1, 16 }, { 2, 31 } };
    for (const auto& [speed, updates] : speeds) {
        SpriteAnim* anim = Start({ 20, 3, 21, 6, 22, 3 }, SPRITEANIM_ONCE);
        spriteanim_speed_set(anim, static_cast<float>(speed));
        int32_t shown = 0;
        for (int32_t i = 0; i < 80; i++) {
            spriteanim_update(anim);
            shown += spriteanim_param_get(anim) == 21;
        }
        EXPECT_EQ(shown, updates) << speed;
        spriteanim_release(anim);
    }
}

TEST_F(SpriteAnimTest, IdleAndStoppedAnimationsStandStill) {
    for (int32_t mode : { SPRITEANIM_IDLE, SPRITEANIM_STOPPED }) {
        SpriteAnim* anim = Start({ 10, 1, 11, 1 }, mode);
        const float timer = anim->timer;
        spriteanim_update(anim);
        EXPECT_EQ(anim->timer, timer) << mode;
        EXPECT_EQ(CurrentFrame(anim), 0) << mode;
    }
}

TEST_F(SpriteAnimTest, FramesWithoutTimeDoNotHoldTheGameUp) {
    SpriteAnim* anim = Start({ 10, 0, 11, 0, 12, 0 }, SPRITEANIM_LOOP);
    spriteanim_update(anim);
    EXPECT_LE(anim->timer, 0.0f);
    anim = Start({ 10, 3, 11, 3 }, SPRITEANIM_LOOP);
    spriteanim_speed_set(anim, 0.0f);
    for (int32_t i = 0; i < 10; i++) {
        spriteanim_update(anim);
        EXPECT_LT(CurrentFrame(anim), 2);
    }
}

} // namespace

}  // namespace sprite_anim_test
