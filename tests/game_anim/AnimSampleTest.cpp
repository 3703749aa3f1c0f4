/*
 * Samples small animations built in memory and compares the results with values worked out by
 * hand, then checks the default bones and blending of poses. An AnimImage lists elements as bone,
 * channel and keys of frame and value, and Bytes turns it into the layout the sampler reads. The
 * asset pointer is a cast into that byte vector, so the vector has to outlive the sampling. Single
 * elements go through Sample; whole animations go through anim_sample_pose, which takes a phase
 * rather than a frame.
 */
#include "support/AnimImage.h"

#include "core2/fx/quaternion.h"
#include "core2/anim/bonepose.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace anim_sample_test {

namespace {

using qztest::AnimElement;
using qztest::AnimImage;

// Channels count through a bone's nine values in the order bone_pose_set_bone takes them: rotation
// at 0 to 2, scale at 3 to 5, translation at 6 to 8.
constexpr int32_t kTranslationX = 6;
constexpr int32_t kRotationZ = 2;
constexpr int32_t kScaleY = 4;

struct PoseDeleter {
    void operator()(BonePose* pose) const { bone_pose_free(pose); }
};
using PosePtr = std::unique_ptr<BonePose, PoseDeleter>;

// The sampled value of the image's first element at frame.
float Sample(const AnimImage& image, float frame) {
    const std::vector<uint8_t> bytes = image.Bytes();
    const auto* asset = reinterpret_cast<const QZAnimation*>(bytes.data());
    // The first element starts right behind the 8-byte header.
    return anim_sample_bone(asset, bytes.data() + 8, frame);
}

// Gives p1 at t = 0 and p2 at t = 1; p0 and p3 only shape the curve between. Where a segment has
// no outer neighbour, the tests repeat its end value.
float CatmullRom(float t, float p0, float p1, float p2, float p3) {
    return 0.5f * (2 * p1 + (-p0 + p2) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t * t +
                   (-p0 + 3 * p1 - 3 * p2 + p3) * t * t * t);
}

TEST(AnimSampleTest, OneKeyRisesFromTheChannelDefaultThenHolds) {
    for (const int32_t channel : { kTranslationX, kScaleY }) {
        SCOPED_TRACE(channel);
        // Frame 0 has no key here, so the curve starts from the channel's default: 1 for scale, 0
        // for translation. Halfway to the key of 4 that gives 2.5 and 2.
        const float fallback = channel == kScaleY ? 1.0f : 0.0f;
        const AnimImage image { 0, 30, { { 1, channel, { { 10, 4.0f } } } } };
        EXPECT_FLOAT_EQ(Sample(image, 0.0f), fallback);
        EXPECT_FLOAT_EQ(Sample(image, 5.0f), CatmullRom(0.5f, fallback, fallback, 4.0f, 4.0f));
        EXPECT_FLOAT_EQ(Sample(image, 10.0f), 4.0f);
        EXPECT_FLOAT_EQ(Sample(image, 25.0f), 4.0f);
    }
}

TEST(AnimSampleTest, PlainKeysInterpolateLinearlyAndSmoothKeysBend) {
    AnimImage image { 0, 30, { { 1, kTranslationX, { { 0, 0.0f }, { 10, 10.0f }, { 20, 40.0f } } } } };
    EXPECT_FLOAT_EQ(Sample(image, 5.0f), 5.0f);
    EXPECT_FLOAT_EQ(Sample(image, 2.5f), 2.5f);
    EXPECT_FLOAT_EQ(Sample(image, 15.0f), 25.0f);

    // A smooth end on the second key takes the third key into the first segment.
    image.elements[0].keys[1].smoothEnd = true;
    // This gives 3.125 where a straight line would give 5, because the steep third key pulls the
    // curve down first.
    EXPECT_FLOAT_EQ(Sample(image, 5.0f), CatmullRom(0.5f, 0.0f, 0.0f, 10.0f, 40.0f));
    EXPECT_LT(Sample(image, 5.0f), 5.0f);
    // A smooth start on the second key takes the first key into the second segment.
    image.elements[0].keys[1].smoothEnd = false;
    // The other flag is cleared first, so the two bends are tested apart.
    image.elements[0].keys[1].smoothStart = true;
    // This gives 25.625, against 25 on the straight line.
    EXPECT_FLOAT_EQ(Sample(image, 15.0f), CatmullRom(0.5f, 0.0f, 10.0f, 40.0f, 40.0f));
}

TEST(AnimSampleTest, BisectionFindsTheSegmentAmongManyKeys) {
    AnimElement element { 1, kTranslationX, {} };
    for (int32_t k = 0; k <= 40; k++) {
        // Squares make the segments' midpoints differ, so landing in the wrong segment shows. For
        // k = 17 the sample at frame 52.5 lies between 72.25 and 81, at 76.625.
        element.keys.push_back({ k * 3, static_cast<float>(k * k) / 4.0f });
    }
    const AnimImage image { 0, 120, { element } };
    // Covers the first and last segments and their neighbours, where a search is most easily off
    // by one.
    for (const int32_t k : { 0, 1, 17, 38, 39 }) {
        SCOPED_TRACE(k);
        const float a = static_cast<float>(k * k) / 4.0f;
        const float b = static_cast<float>((k + 1) * (k + 1)) / 4.0f;
        EXPECT_NEAR(Sample(image, k * 3.0f + 1.5f), (a + b) / 2.0f, 1e-3f);
    }
}

TEST(AnimSampleTest, PhaseMapsOntoTheFramesOfTheAnimation) {
    // Key values equal their frames, so the translation read back is the frame that was sampled:
    // phase 0.5 of 30 frames gives 15.
    const AnimImage image { 0, 30, { { 3, kTranslationX, { { 0, 0.0f }, { 30, 30.0f } } } } };
    const std::vector<uint8_t> bytes = image.Bytes();
    PosePtr pose(bone_pose_new());
    anim_sample_pose(reinterpret_cast<const QZAnimation*>(bytes.data()), 0.5f, pose.get());
    float translation[3];
    bone_pose_translation_get(pose.get(), 3, translation);
    EXPECT_FLOAT_EQ(translation[0], 15.0f);
    anim_sample_pose(reinterpret_cast<const QZAnimation*>(bytes.data()), 0.0f, pose.get());
    bone_pose_translation_get(pose.get(), 3, translation);
    EXPECT_FLOAT_EQ(translation[0], 0.0f);
}

// An element of more keys than a signed 16-bit count holds still samples its own keys,
// and the element after it is found where it lies.
TEST(AnimSampleTest, AnElementOfMoreThan32767KeysKeepsTheNextElementInPlace) {
    AnimElement many { 3, kTranslationX, {} };
    for (int32_t k = 0; k < 40000; k++) {
        // Four keys share a frame, which keeps 40000 keys within frames 0 to 9999. All hold 3, so
        // the sample is 3 wherever in the element the search ends.
        many.keys.push_back({ k / 4, 3.0f });
    }
    const AnimImage image { 0, 10000, { many, { 4, kTranslationX, { { 0, 7.0f } } } } };
    const std::vector<uint8_t> bytes = image.Bytes();
    PosePtr pose(bone_pose_new());
    anim_sample_pose(reinterpret_cast<const QZAnimation*>(bytes.data()), 0.5f, pose.get());
    float translation[3];
    bone_pose_translation_get(pose.get(), 3, translation);
    EXPECT_FLOAT_EQ(translation[0], 3.0f);
    bone_pose_translation_get(pose.get(), 4, translation);
    // The second element is found by stepping over the first one's keys; with a wrong key count,
    // bone 4 would not receive its 7.
    EXPECT_FLOAT_EQ(translation[0], 7.0f);
}

TEST(AnimSampleTest, PoseSamplingWritesNamedBonesAndLeavesTheRest) {
    const AnimImage image {
        0,
        10,
        { { 2, kRotationZ, { { 0, 90.0f } } }, { 2, kTranslationX, { { 0, -3.0f } } }, { 5, kScaleY, { { 0, 2.0f } } } }
    };
    const std::vector<uint8_t> bytes = image.Bytes();
    PosePtr pose(bone_pose_new());
    const float marked[3] = { 7.0f, 7.0f, 7.0f };
    // No element names bone 4, so its marker survives unless sampling resets the whole pose.
    bone_pose_translation_set(pose.get(), 4, marked);
    anim_sample_pose(reinterpret_cast<const QZAnimation*>(bytes.data()), 0.3f, pose.get());

    float q[4], scale[3], translation[3];
    bone_pose_bone_get(pose.get(), 2, q, scale, translation);
    // A turn of 90 degrees about z has sin 45 and cos 45 as its z and w parts, both the root of
    // one half.
    EXPECT_NEAR(q[2], std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(q[3], std::sqrt(0.5f), 1e-6f);
    EXPECT_FLOAT_EQ(translation[0], -3.0f);
    EXPECT_FLOAT_EQ(scale[1], 1.0f);
    bone_pose_bone_get(pose.get(), 5, q, scale, translation);
    EXPECT_FLOAT_EQ(scale[1], 2.0f);
    EXPECT_EQ(q[3], 1.0f);
    bone_pose_translation_get(pose.get(), 4, translation);
    EXPECT_FLOAT_EQ(translation[0], 7.0f);

    // A missing asset samples nothing.
    anim_sample_pose(nullptr, 0.5f, pose.get());
    bone_pose_translation_get(pose.get(), 2, translation);
    // The -3 is left over from the sampling above.
    EXPECT_FLOAT_EQ(translation[0], -3.0f);
}

TEST(AnimSampleTest, BonesBeyondThePoseAreNotWritten) {
    const AnimImage image { 0,
                            10,
                            { { 4000, kTranslationX, { { 0, 5.0f } } }, { 1, kTranslationX, { { 0, 2.0f } } } } };
    const std::vector<uint8_t> bytes = image.Bytes();
    PosePtr pose(bone_pose_new());
    // The element for bone 4000 comes first, so bone 1 receiving its 2 shows that sampling skips
    // the bad element and goes on.
    anim_sample_pose(reinterpret_cast<const QZAnimation*>(bytes.data()), 0.0f, pose.get());
    float translation[3];
    bone_pose_translation_get(pose.get(), 1, translation);
    EXPECT_FLOAT_EQ(translation[0], 2.0f);
}

TEST(BonePoseTest, NewPoseHas109IdentityBones) {
    PosePtr pose(bone_pose_new());
    ASSERT_EQ(pose->count, BONE_POSE_BONES);
    for (int32_t i = 0; i < pose->count; i++) {
        const Bone& bone = pose->bones[i];
        // ASSERT ends the walk at the first wrong bone instead of reporting the rest as well.
        ASSERT_TRUE(quat_is_identity(bone.rotation));
        ASSERT_EQ(bone.scale[0], 1.0f);
        ASSERT_EQ(bone.translation[2], 0.0f);
    }
}

TEST(BonePoseTest, BlendRunsFromTheFirstPoseToTheSecond) {
    PosePtr a(bone_pose_new()), b(bone_pose_new()), out(bone_pose_new());
    const float turn[9] = { 0.0f, 0.0f, 90.0f, 2.0f, 2.0f, 2.0f, 10.0f, 0.0f, 0.0f };
    bone_pose_set_bone(b.get(), 0, turn);
    for (const float w : { 0.0f, 0.5f, 1.0f }) {
        SCOPED_TRACE(w);
        bone_pose_blend(out.get(), a.get(), b.get(), w);
        float q[4], scale[3], translation[3];
        bone_pose_bone_get(out.get(), 0, q, scale, translation);
        // The rotation blends by angle: a weight of 0.5 gives 45 degrees, and the quaternion holds
        // the sine and cosine of half of that.
        const float angle = 90.0f * w * static_cast<float>(M_PI) / 180.0f;
        EXPECT_NEAR(q[2], std::sin(angle / 2.0f), 1e-5f);
        EXPECT_NEAR(q[3], std::cos(angle / 2.0f), 1e-5f);
        EXPECT_FLOAT_EQ(scale[0], 1.0f + w);
        EXPECT_FLOAT_EQ(translation[0], 10.0f * w);
    }
    // Equal rotations are copied exactly; out may be one of the inputs.
    bone_pose_blend(a.get(), a.get(), b.get(), 0.5f);
    float q[4];
    // Bone 1 is identity in both inputs, unlike bone 0, so any drift from the blend would show
    // here.
    bone_pose_rotation_get(a.get(), 1, q);
    EXPECT_TRUE(quat_is_identity(q));
}

} // namespace

}  // namespace anim_sample_test
