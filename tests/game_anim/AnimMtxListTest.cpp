/*
 * Builds matrix lists from a bone table and a pose, then checks them by moving points through the
 * matrices. BoneTable supplies pivots, pose bone numbers and parents, while the pose supplies
 * rotation, scale and translation. The builders take the address of the list pointer and fill in a
 * null one, so the pointer is read after the call.
 */
#include "core2/fx/quaternion.h"
#include "core2/anim/bonepose.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace anim_mtx_list_test {

namespace {

// Frees the pose even when a failed ASSERT leaves the test early.
struct PoseDeleter {
    void operator()(BonePose* pose) const { bone_pose_free(pose); }
};

// A bone table of the given bones in one block, as a model holds it.
struct BoneTable {
    explicit BoneTable(float scale, std::initializer_list<QZBone> bones)
        : block(static_cast<QZAnimHeader*>(std::calloc(1, sizeof(QZAnimHeader) + sizeof(QZBone) * bones.size()))) {
        // The bones follow the header in the same allocation, and calloc leaves fields not set
        // here at zero.
        block->translationScale = scale;
        block->count = static_cast<int16_t>(bones.size());
        int i = 0;
        for (const QZBone& bone : bones) {
            block->bones[i++] = bone;
        }
    }
    ~BoneTable() { std::free(block); }
    QZAnimHeader* block;
};

// Treats p as a row vector with the translation in elements 12 to 14. The fourth column is
// ignored, so this holds for affine matrices.
Vec3f Transform(const MtxF* m, Vec3f p) {
    return { p.x * m->m[0] + p.y * m->m[4] + p.z * m->m[8] + m->m[12],
             p.x * m->m[1] + p.y * m->m[5] + p.z * m->m[9] + m->m[13],
             p.x * m->m[2] + p.y * m->m[6] + p.z * m->m[10] + m->m[14] };
}

void ExpectPoint(Vec3f actual, Vec3f expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Point (2, 0, 0) lies 1 beyond the pivot of bone 1; the quarter turn takes it to (1, 1, 0) and
// the root's 5 * 2 lifts it to (1, 11, 0). For bone 2, the distance 1 from the pivot triples,
// giving z = 1 + 3 = 4. Hung from bone 1 by mistake, that point would land at (1, 9, 4).
TEST(AnimMtxListTest, BonesComposeWithTheirParents) {
    std::unique_ptr<BonePose, PoseDeleter> pose(bone_pose_new());
    const float root[9] = { 0, 0, 0, 1, 1, 1, 0, 5, 0 };
    const float turned[9] = { 0, 0, 90, 1, 1, 1, 0, 0, 0 };
    const float scaled[9] = { 0, 0, 0, 3, 3, 3, 0, 0, 0 };
    // Pose bones 7 to 9 differ from table positions 0 to 2, so mixing up the two numberings would
    // read untouched bones.
    bone_pose_set_bone(pose.get(), 7, root);
    bone_pose_set_bone(pose.get(), 8, turned);
    bone_pose_set_bone(pose.get(), 9, scaled);
    // Bone 1 hangs from bone 0 just before it; bone 2 from bone 0 further back.
    const BoneTable table(2.0f, { { { 0, 0, 0 }, 7, -1 }, { { 1, 0, 0 }, 8, 0 }, { { 0, 0, 1 }, 9, 0 } });
    AnimMtxList* list = anim_mtx_list_new();
    anim_mtx_list_from_pose(&list, table.block, pose.get());
    ASSERT_EQ(anim_mtx_list_valid(list), 3);
    EXPECT_EQ(list->capacity, 3);

    // Root: translation scaled by the table's scale.
    ExpectPoint(Transform(animMtxList_get(list, 0), { 0, 0, 0 }), { 0, 10, 0 });
    // Turned about its pivot (1, 0, 0), then moved with its parent.
    ExpectPoint(Transform(animMtxList_get(list, 1), { 2, 0, 0 }), { 1, 11, 0 });
    // Scaled about its pivot (0, 0, 1), under bone 0, not bone 1.
    ExpectPoint(Transform(animMtxList_get(list, 2), { 0, 0, 2 }), { 0, 10, 4 });
    anim_mtx_list_free(list);
}

TEST(AnimMtxListTest, OutOfRangeIndexAnswersTheBaseMatrixWithAWarning) {
    std::unique_ptr<BonePose, PoseDeleter> pose(bone_pose_new());
    const BoneTable table(1.0f, { { { 0, 0, 0 }, 0, -1 }, { { 0, 0, 0 }, 1, 0 } });
    AnimMtxList* list = nullptr;
    anim_mtx_list_identity(&list, table.block);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(anim_mtx_list_valid(list), 2);
    qztest::LogCapture log;
    // -1 is also the parent value of a root bone, so it answers the base matrix without a warning.
    // The log must be checked before the next lookups write to it.
    EXPECT_EQ(animMtxList_get(list, -1), &list->base);
    EXPECT_TRUE(log.Messages().empty());
    EXPECT_EQ(animMtxList_get(list, 2), &list->base);
    EXPECT_EQ(animMtxList_get(list, -7), &list->base);
    EXPECT_TRUE(log.Has(spdlog::level::warn, "animMtxList_get: OOB index 2 (size=2)")) << log.Text();
    EXPECT_TRUE(log.Has(spdlog::level::warn, "animMtxList_get: OOB index -7 (size=2)")) << log.Text();
    EXPECT_EQ(animMtxList_get(list, 1), &list->matrices[1]);
    EXPECT_EQ(list->base.m[0], 1.0f);
    // A null list counts as one matrix, not zero.
    EXPECT_EQ(anim_mtx_list_valid(nullptr), 1);
    anim_mtx_list_free(list);
}

TEST(AnimMtxListTest, BadPoseBonesAndParentsStayInsideTheTables) {
    std::unique_ptr<BonePose, PoseDeleter> pose(bone_pose_new());
    // A pose bone past the pose and a parent that is not an earlier bone.
    const BoneTable table(1.0f, { { { 0, 0, 0 }, 500, 3 }, { { 0, 0, 0 }, -2, 1 } });
    AnimMtxList* list = nullptr;
    // Bone 0 asks for pose bone 500 of 109 and a parent the table lacks; bone 1 asks for pose bone
    // -2 and names itself as parent. Both end up as identity, so points come back unchanged.
    anim_mtx_list_from_pose(&list, table.block, pose.get());
    ASSERT_NE(list, nullptr);
    ExpectPoint(Transform(animMtxList_get(list, 0), { 1, 2, 3 }), { 1, 2, 3 });
    ExpectPoint(Transform(animMtxList_get(list, 1), { 1, 2, 3 }), { 1, 2, 3 });
    anim_mtx_list_free(list);
}

} // namespace

}  // namespace anim_mtx_list_test
