/*
 * Checks the two caches behind animation controllers, pose slots and loaded animations, and then
 * how a controller uses them to sample, blend and call back. Both caches drop what goes unused for
 * a set number of ageing calls. They are global, so the fixture resets them before and after a
 * test. CacheAnimation puts an image under an id where animcommoncache_get finds it.
 */
#include "support/AnimImage.h"

#include "core2/anim/animctrl.h"
#include "core2/anim/bonepose.h"
#include "core2/state/frametime.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace pose_cache_test {

namespace {

using qztest::AnimImage;

constexpr int32_t kTranslationX = 6;

class PoseCacheTest : public testing::Test {
  protected:
    void SetUp() override {
        anim_pose_cache_reset();
        animcommoncache_init();
    }
    void TearDown() override {
        anim_pose_cache_reset();
        qztest::ClearCachedAssets();
        // Initialising picks up permanent animations, so it follows the clearing of the assets;
        // the other way round it would take in this test's images again.
        animcommoncache_init();
        frametime_reset();
    }
};

TEST_F(PoseCacheTest, FullTableHandsOutTheSharedFirstSlot) {
    // Slot 0 is never handed out as a free slot. It is the answer when the table is full, so
    // several callers can hold it at once.
    for (int32_t n = 1; n < ANIM_POSE_SLOTS; n++) {
        ASSERT_EQ(anim_pose_slot_alloc(), n);
    }
    EXPECT_EQ(anim_pose_slot_alloc(), 0);
    EXPECT_EQ(anim_pose_slot_alloc(), 0);
    anim_pose_slot_free(200);
    EXPECT_EQ(anim_pose_slot_alloc(), 200);
}

TEST_F(PoseCacheTest, IdlePosesAreFreedAfterSixtyFramesAndComeBackAsIdentity) {
    const int32_t slot = anim_pose_slot_alloc();
    BonePose* pose = nullptr;
    // The result 1 means the pose was just created and holds identity, so a caller has to fill it;
    // 0 means the earlier contents are still there.
    EXPECT_EQ(anim_pose_slot_get(slot, &pose), 1);
    ASSERT_NE(pose, nullptr);
    const float moved[3] = { 1.0f, 2.0f, 3.0f };
    bone_pose_translation_set(pose, 0, moved);
    BonePose* again = nullptr;
    EXPECT_EQ(anim_pose_slot_get(slot, &again), 0);
    EXPECT_EQ(again, pose);

    for (int i = 0; i < ANIM_POSE_KEEP_FRAMES - 1; i++) {
        anim_pose_cache_age();
    }
    // Asking whether a slot is used does not renew its pose, or the next ageing call would not
    // free it.
    EXPECT_TRUE(anim_pose_slot_used(slot));
    anim_pose_cache_age();
    EXPECT_FALSE(anim_pose_slot_used(slot));
    // The slot stays reserved: allocation passes it by.
    EXPECT_NE(anim_pose_slot_alloc(), slot);
    EXPECT_EQ(anim_pose_slot_get(slot, &again), 1);
    float translation[3];
    bone_pose_translation_get(again, 0, translation);
    EXPECT_EQ(translation[0], 0.0f);

    anim_pose_cache_free_all();
    EXPECT_FALSE(anim_pose_slot_used(slot));
    // Freeing all poses also leaves the slots reserved.
    EXPECT_NE(anim_pose_slot_alloc(), slot);
}

TEST_F(PoseCacheTest, CacheRefusesIdsBeyondTheTableWithoutLoading) {
    const AnimImage image { 0, 10, { { 1, kTranslationX, { { 0, 1.0f } } } } };
    qztest::CacheAnimation(714, image);
    qztest::LogCapture log;
    // An image does exist under 714, so the null comes from the range of ids and not from a
    // missing asset.
    EXPECT_EQ(animcommoncache_get(714), nullptr);
    EXPECT_EQ(animcommoncache_get(static_cast<uint32_t>(-1)), nullptr);
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(PoseCacheTest, CacheForgetsUnusedAnimationsAfterThirtyFramesButKeepsPermanentOnes) {
    const AnimImage image { 0, 10, { { 1, kTranslationX, { { 0, 1.0f } } } } };
    const void* temporary = qztest::CacheAnimation(40, image);
    const void* permanent = qztest::CacheAnimation(12, image);
    // The init in SetUp ran before these images existed. Running it again lets the cache take in
    // permanent animation 12, which is not looked up until its asset has been cleared.
    animcommoncache_init();
    EXPECT_EQ(animcommoncache_get(40), temporary);

    // The port's copy goes: the cache keeps its pointer until it ages out.
    qztest::ClearCachedAssets();
    for (int i = 0; i < ANIM_CACHE_KEEP_FRAMES - 1; i++) {
        animcommoncache_age();
    }
    EXPECT_EQ(animcommoncache_get(40), temporary);
    // The lookup above counts as a use, so the full number of frames is aged again.
    for (int i = 0; i < ANIM_CACHE_KEEP_FRAMES; i++) {
        animcommoncache_age();
    }
    qztest::LogCapture log;
    // With its pointer forgotten and the asset gone, 40 cannot be found again.
    EXPECT_EQ(animcommoncache_get(40), nullptr);
    EXPECT_EQ(animcommoncache_get(12), permanent);
}

TEST_F(PoseCacheTest, MissingAnimationIsLoggedAndSamplesNothing) {
    AnimController* ctl = anim_controller_new();
    anim_controller_anim_id_set(ctl, 42);
    anim_controller_start(ctl);
    qztest::LogCapture log;
    anim_controller_pose_update(ctl, nullptr);
    // 0x2A is id 42.
    EXPECT_TRUE(log.Contains("[anim] DIRECT: animcommoncache_get(0x2A) returned NULL!")) << log.Text();
    anim_controller_free(ctl);
}

TEST_F(PoseCacheTest, StartBlendsFromTheShowingPoseToTheNewAnimation) {
    frametime_set_step(0.05f);
    qztest::CacheAnimation(50, AnimImage { 0, 10, { { 1, kTranslationX, { { 0, 10.0f } } } } });
    qztest::CacheAnimation(51, AnimImage { 0, 10, { { 1, kTranslationX, { { 0, 30.0f } } } } });
    AnimController* ctl = anim_controller_new();
    AnimState* state = anim_controller_state_get(ctl);
    anim_controller_anim_id_set(ctl, 50);
    anim_controller_start(ctl);
    anim_controller_pose_update(ctl, nullptr);
    EXPECT_FALSE(state->fresh);
    // Looks up the current slot on each call, since starting another animation can change which
    // slot is showing.
    auto shown = [&]() {
        BonePose* pose = nullptr;
        anim_pose_slot_get(state->slots[state->current], &pose);
        float translation[3];
        bone_pose_translation_get(pose, 1, translation);
        return translation[0];
    };
    EXPECT_FLOAT_EQ(shown(), 10.0f);

    anim_controller_anim_id_set(ctl, 51);
    anim_controller_blend_time_set(ctl, 0.1f);
    anim_controller_start(ctl);
    anim_controller_pose_update(ctl, nullptr);
    // No update has run since the start, so the blend still shows the old pose in full.
    EXPECT_FLOAT_EQ(shown(), 10.0f);
    // Stopping holds the phase, but updates still advance the blend. Each adds 0.05 / 0.1, or
    // half: first 10 + 0.5 * 20 = 20, then 30.
    anim_controller_mode_set(ctl, ANIM_MODE_STOPPED);
    anim_controller_update(ctl);
    anim_controller_pose_update(ctl, nullptr);
    EXPECT_FLOAT_EQ(shown(), 20.0f);
    anim_controller_update(ctl);
    anim_controller_pose_update(ctl, nullptr);
    EXPECT_FLOAT_EQ(shown(), 30.0f);
    anim_controller_free(ctl);
}

TEST_F(PoseCacheTest, PostSampleCallbackSeesTheSampledPose) {
    qztest::CacheAnimation(60, AnimImage { 0, 10, { { 2, kTranslationX, { { 0, 4.0f } } } } });
    AnimController* ctl = anim_controller_new();
    struct Seen {
        float x = 0.0f;
        int calls = 0;
    } seen;
    // The callback is a plain function pointer, so the lambda captures nothing and gets its state
    // through the argument, which must live as long as poses are updated.
    anim_controller_pose_callback_set(ctl, [](BonePose* pose, void* argument) {
        auto* s = static_cast<Seen*>(argument);
        float translation[3];
        bone_pose_translation_get(pose, 2, translation);
        s->x = translation[0];
        s->calls++;
    });
    anim_controller_pose_callback_arg_set(ctl, &seen);
    anim_controller_anim_id_set(ctl, 60);
    anim_controller_start(ctl);
    anim_controller_pose_update(ctl, nullptr);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_FLOAT_EQ(seen.x, 4.0f);
    anim_controller_free(ctl);
}

} // namespace

}  // namespace pose_cache_test
