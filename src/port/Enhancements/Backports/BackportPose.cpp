/*
 * Manages the player's single pose hook, where a later install replaces the earlier one, and moves
 * bone transforms between poses.
 */
#include "port/Enhancements/Backports/BackportPose.h"

#include "core2/anim/bonepose.h"

void BackportPose_Install(PlayerPoseHook hook) {
    player_anim_pose_hook_set(hook);
}

void BackportPose_Remove(PlayerPoseHook hook) {
    if (player_anim_pose_hook_get() == hook) {
        player_anim_pose_hook_set(nullptr);
    }
}

void BackportPose_CopyBones(BonePose* to, const BonePose* from, const int32_t* bones, size_t count) {
    if (to == nullptr || from == nullptr) {
        return;
    }
    for (size_t i = 0; i < count; i++) {
        const int32_t bone = bones[i];
        // One index serves both arrays, so it must fit the smaller pose; negative ids are skipped
        // as well.
        if (bone >= 0 && bone < to->count && bone < from->count) {
            to->bones[bone] = from->bones[bone];
        }
    }
}

void BackportPose_Sample(BonePose** pose, int32_t animation, float phase) {
    if (*pose == nullptr) {
        *pose = bone_pose_new();
    }
    if (*pose != nullptr) {
        anim_sample_pose(animcommoncache_get(static_cast<uint32_t>(animation)), phase, *pose);
    }
}
