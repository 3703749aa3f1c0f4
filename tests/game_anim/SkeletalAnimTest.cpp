/*
 * Runs a skeletal player through its time modes, cues, blending and the lifetime of its pose.
 * skel_anim_update moves the time and fires cues, while skel_anim_pose samples when asked. The
 * tests of time and cues therefore need no asset, and those that read a pose cache an image first.
 * The last argument of skel_anim_update says whether the player was drawn that frame.
 */
#include "support/AnimImage.h"

#include "core2/anim/skelanim.h"

#include <gtest/gtest.h>

#include <vector>

namespace skeletal_anim_test {

namespace {

using qztest::AnimImage;

constexpr int32_t kTranslationX = 6;

class SkeletalAnimTest : public testing::Test {
  protected:
    void SetUp() override {
        mPlayer = skel_anim_new();
        ASSERT_NE(mPlayer, nullptr);
        sFired.clear();
    }
    void TearDown() override {
        skel_anim_free(mPlayer);
        qztest::ClearCachedAssets();
    }

    // Static because the player takes a plain function pointer; the list it fills is static for
    // the same reason, and SetUp clears it.
    static void RecordTime(float time, float cueTime) { sFired.push_back(time); }

    static std::vector<float> sFired;
    SkeletalAnimPlayer* mPlayer = nullptr;
};

std::vector<float> SkeletalAnimTest::sFired;

TEST_F(SkeletalAnimTest, OncePassStopsJustBelowTheEndAndCountsOne) {
    skel_anim_switch(mPlayer, 3, 0.0f, 1.0f);
    skel_anim_mode_set(mPlayer, SKEL_ANIM_ONCE);
    // The third update would reach 1.2 and is held just below 1. The fourth stays there without
    // counting a second end.
    const float expected[] = { 0.4f, 0.8f, 0.99999f, 0.99999f };
    for (const float time : expected) {
        skel_anim_update(mPlayer, 0.4f, 1);
        EXPECT_FLOAT_EQ(skel_anim_time_get(mPlayer), time);
    }
    // EXPECT_FLOAT_EQ tolerates a few units of rounding; this pins the exact float.
    EXPECT_EQ(skel_anim_time_get(mPlayer), 0.9999899864f);
    EXPECT_EQ(skel_anim_ended(mPlayer), 1);
}

TEST_F(SkeletalAnimTest, LoopCountsEveryWholePass) {
    skel_anim_switch(mPlayer, 3, 0.0f, 1.0f);
    // One update may cross several ends: 2.5 is two whole passes and a time of 0.5.
    skel_anim_update(mPlayer, 2.5f, 1);
    EXPECT_FLOAT_EQ(skel_anim_time_get(mPlayer), 0.5f);
    EXPECT_EQ(skel_anim_ended(mPlayer), 2);
}

TEST_F(SkeletalAnimTest, ReverseRunsDownToZero) {
    skel_anim_switch(mPlayer, 3, 0.0f, 1.0f);
    skel_anim_mode_set(mPlayer, SKEL_ANIM_REVERSE);
    skel_anim_time_set(mPlayer, 0.5f);
    skel_anim_update(mPlayer, 0.3f, 1);
    EXPECT_FLOAT_EQ(skel_anim_time_get(mPlayer), 0.2f);
    // 0.2 - 0.3 would be -0.1; the time stops at exactly 0 and does not wrap to 0.9.
    skel_anim_update(mPlayer, 0.3f, 1);
    EXPECT_EQ(skel_anim_time_get(mPlayer), 0.0f);
}

TEST_F(SkeletalAnimTest, CueFiresWhenPassedAndOnAWrapPastIt) {
    skel_anim_switch(mPlayer, 3, 0.0f, 1.0f);
    skel_anim_cue_add0(mPlayer, 0.25f, RecordTime);
    skel_anim_update(mPlayer, 0.2f, 1);
    EXPECT_TRUE(sFired.empty());
    skel_anim_update(mPlayer, 0.1f, 1);
    ASSERT_EQ(sFired.size(), 1u);
    // The callback receives the time after the step, 0.3, not the cue's own 0.25.
    EXPECT_FLOAT_EQ(sFired[0], 0.3f);
    skel_anim_time_set(mPlayer, 0.9f);
    // 0.9 + 0.4 wraps to 0.3, so the cue at 0.25 is passed after the wrap.
    skel_anim_update(mPlayer, 0.4f, 1);
    ASSERT_EQ(sFired.size(), 2u);
    EXPECT_FLOAT_EQ(sFired[1], 0.3f);
    skel_anim_update(mPlayer, 0.1f, 1);
    EXPECT_EQ(sFired.size(), 2u);
}

TEST_F(SkeletalAnimTest, UserCuePassesItsValueAndSwitchingAnimationsDropsCues) {
    int hits = 0;
    skel_anim_switch(mPlayer, 3, 0.0f, 1.0f);
    // The player keeps the address of hits, so hits has to live until the cue is dropped.
    skel_anim_cue_add2(
        mPlayer, 0.1f, [](void* user, float cueTime) { ++*static_cast<int*>(user); }, &hits);
    skel_anim_update(mPlayer, 0.2f, 1);
    EXPECT_EQ(hits, 1);
    skel_anim_switch(mPlayer, 4, 0.0f, 1.0f);
    skel_anim_update(mPlayer, 0.2f, 1);
    EXPECT_EQ(hits, 1);
}

TEST_F(SkeletalAnimTest, NeverSampledPlayerDoesNotBlend) {
    skel_anim_switch(mPlayer, 3, 0.5f, 1.0f);
    // A blend of 0.5 was asked for, but with no sampled pose to start from it becomes 0.
    EXPECT_EQ(mPlayer->blendTime, 0.0f);
}

TEST_F(SkeletalAnimTest, SwitchBlendsFromTheLastPose) {
    qztest::CacheAnimation(70, AnimImage { 0, 10, { { 1, kTranslationX, { { 0, 10.0f } } } } });
    qztest::CacheAnimation(71, AnimImage { 0, 10, { { 1, kTranslationX, { { 0, 20.0f } } } } });
    skel_anim_switch(mPlayer, 70, 0.0f, 1.0f);
    float translation[3];
    // This call samples animation 70 and so creates the pose that the next switch blends from.
    bone_pose_translation_get(skel_anim_pose(mPlayer), 1, translation);
    EXPECT_FLOAT_EQ(translation[0], 10.0f);

    skel_anim_switch(mPlayer, 71, 0.5f, 1.0f);
    EXPECT_EQ(mPlayer->blendTime, 0.5f);
    // 0.25 of a 0.5 blend is half the way: 10 + 0.5 * (20 - 10) = 15.
    skel_anim_update(mPlayer, 0.25f, 1);
    bone_pose_translation_get(skel_anim_pose(mPlayer), 1, translation);
    EXPECT_FLOAT_EQ(translation[0], 15.0f);
    skel_anim_update(mPlayer, 0.25f, 1);
    skel_anim_update(mPlayer, 0.25f, 1);
    // Once the blend has run its length, its time returns to 0 and the new animation shows alone.
    EXPECT_EQ(mPlayer->blendTime, 0.0f);
    bone_pose_translation_get(skel_anim_pose(mPlayer), 1, translation);
    EXPECT_FLOAT_EQ(translation[0], 20.0f);
}

TEST_F(SkeletalAnimTest, TenUndrawnFramesReleaseThePoseAndTheNextDrawSamplesAgain) {
    qztest::CacheAnimation(72, AnimImage { 0, 10, { { 1, kTranslationX, { { 0, 6.0f } } } } });
    skel_anim_switch(mPlayer, 72, 0.0f, 1.0f);
    ASSERT_NE(skel_anim_pose(mPlayer), nullptr);
    for (int i = 0; i < SKEL_ANIM_IDLE_FRAMES - 1; i++) {
        // The final 0 marks the frame as not drawn. Nine of these keep the pose, and the tenth
        // releases it together with the asset pointer.
        skel_anim_update(mPlayer, 0.01f, 0);
    }
    EXPECT_NE(mPlayer->pose, nullptr);
    skel_anim_update(mPlayer, 0.01f, 0);
    EXPECT_EQ(mPlayer->pose, nullptr);
    EXPECT_EQ(mPlayer->asset, nullptr);
    // Updating must also work while there is no pose; the next skel_anim_pose fetches the asset
    // and samples anew.
    skel_anim_update(mPlayer, 0.01f, 0);
    float translation[3];
    bone_pose_translation_get(skel_anim_pose(mPlayer), 1, translation);
    EXPECT_FLOAT_EQ(translation[0], 6.0f);
}

TEST_F(SkeletalAnimTest, FreezeHoldsThePoseForOneDraw) {
    qztest::CacheAnimation(73, AnimImage { 0, 10, { { 1, kTranslationX, { { 0, 0.0f }, { 10, 10.0f } } } } });
    skel_anim_switch(mPlayer, 73, 0.0f, 1.0f);
    // Samples at time 0, which gives the freeze a pose to hold.
    skel_anim_pose(mPlayer);
    skel_anim_update(mPlayer, 0.5f, 1);
    skel_anim_freeze(mPlayer);
    float translation[3];
    bone_pose_translation_get(skel_anim_pose(mPlayer), 1, translation);
    // The time is already 0.5, but the frozen draw still shows the value from time 0. The draw
    // after it samples frame 5.
    EXPECT_FLOAT_EQ(translation[0], 0.0f);
    bone_pose_translation_get(skel_anim_pose(mPlayer), 1, translation);
    EXPECT_FLOAT_EQ(translation[0], 5.0f);
}

} // namespace

}  // namespace skeletal_anim_test
