// Bone poses: identity bones, the per-bone setters and getters, and the blend of two
// poses.
#include "core2/anim/bonepose.h"

#include "core1/heap.h"
#include "core2/fx/quaternion.h"

#include <cstring>

namespace {

// Stores a pose as a header with an array of bones and offers the operations that sampling and
// drawing need on it. bone_pose_set_bone turns a sampled channel array into one bone, and
// bone_pose_blend mixes two poses bone by bone. Bone numbers are taken as given, so callers keep n
// within 0 to count - 1.
const Bone kIdentityBone = { { 0.0f, 0.0f, 0.0f, 1.0f }, { 1.0f, 1.0f, 1.0f }, { 0.0f, 0.0f, 0.0f } };

float lerp(float a, float b, float w) {
    return a + (b - a) * w;
}

} // namespace

BonePose* bone_pose_new(void) {
    // The header and its bones in one block.
    auto* pose = static_cast<BonePose*>(heap_calloc(sizeof(BonePose) + sizeof(Bone) * BONE_POSE_BONES));
    if (pose == nullptr) {
        return nullptr;
    }
    // The bones start right behind the header, so bone_pose_free releases both with one call. The
    // count must be set before the reset, which loops over it.
    pose->bones = reinterpret_cast<Bone*>(pose + 1);
    pose->count = BONE_POSE_BONES;
    bone_pose_reset(pose);
    return pose;
}

void bone_pose_free(BonePose* pose) {
    heap_free(pose);
}

void bone_pose_reset(BonePose* pose) {
    for (int32_t i = 0; i < pose->count; i++) {
        pose->bones[i] = kIdentityBone;
    }
}

void bone_pose_rotation_set(BonePose* pose, int32_t n, const float quat[4]) {
    std::memcpy(pose->bones[n].rotation, quat, sizeof(float) * 4);
}
void bone_pose_scale_set(BonePose* pose, int32_t n, const float xyz[3]) {
    std::memcpy(pose->bones[n].scale, xyz, sizeof(float) * 3);
}
void bone_pose_translation_set(BonePose* pose, int32_t n, const float xyz[3]) {
    std::memcpy(pose->bones[n].translation, xyz, sizeof(float) * 3);
}
void bone_pose_rotation_get(const BonePose* pose, int32_t n, float out[4]) {
    std::memcpy(out, pose->bones[n].rotation, sizeof(float) * 4);
}
void bone_pose_scale_get(const BonePose* pose, int32_t n, float out[3]) {
    std::memcpy(out, pose->bones[n].scale, sizeof(float) * 3);
}
void bone_pose_translation_get(const BonePose* pose, int32_t n, float out[3]) {
    std::memcpy(out, pose->bones[n].translation, sizeof(float) * 3);
}
void bone_pose_bone_get(const BonePose* pose, int32_t n, float quat[4], float scale[3], float translation[3]) {
    bone_pose_rotation_get(pose, n, quat);
    bone_pose_scale_get(pose, n, scale);
    bone_pose_translation_get(pose, n, translation);
}

// Takes the array as anim_sample_pose fills it: 0 to 2 angles, 3 to 5 scale, 6 to 8 translation.
void bone_pose_set_bone(BonePose* pose, int32_t n, const float values[9]) {
    const Vec3f angles = { values[0], values[1], values[2] };
    quat_from_euler_zyx(pose->bones[n].rotation, &angles);
    bone_pose_scale_set(pose, n, values + 3);
    bone_pose_translation_set(pose, n, values + 6);
}

// Uses another rotation order than bone_pose_set_bone, so the same angles generally give a
// different rotation.
void bone_pose_rotation_set_euler(BonePose* pose, int32_t n, const Vec3f* angles) {
    quat_from_euler_xzy(pose->bones[n].rotation, angles);
}

// Both inputs need at least as many bones as out, whose count drives the loop. Scale 2 toward 6
// with w = 0.25 gives 3.
void bone_pose_blend(BonePose* out, const BonePose* a, const BonePose* b, float w) {
    for (int32_t i = 0; i < out->count; i++) {
        const Bone& from = a->bones[i];
        const Bone& to = b->bones[i];
        Bone& result = out->bones[i];
        // Rotations equal bit for bit are copied, which spares the slerp for bones that do not
        // differ.
        if (std::memcmp(from.rotation, to.rotation, sizeof(from.rotation)) != 0) {
            quat_slerp_shortest(result.rotation, from.rotation, to.rotation, w);
        } else {
            quat_copy(result.rotation, from.rotation);
        }
        for (int k = 0; k < 3; k++) {
            result.scale[k] = lerp(from.scale[k], to.scale[k], w);
            result.translation[k] = lerp(from.translation[k], to.translation[k], w);
        }
    }
}
