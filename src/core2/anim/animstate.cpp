// Sampling an AnimState into its pose slots: the direct sample, the blend from the
// previous pose after a blend start, and the hand-over to the model renderer.
#include "core2/anim/bonepose.h"
#include "core2/model/modelrender.h"
#include "port/GameShims.h"

namespace {

// Keeps two pose slots per state and swaps their roles, so the last pose can start a blend while
// the other is written. A mode call leaves a request that the next anim_state_sample consumes:
// blend swaps the slots, direct clears the current pose. The sample then fills the current pose,
// runs the callback and hands the pose to the renderer. Idle slots can lose their poses between
// frames, so poses are looked up by slot number instead of being kept by pointer.
constexpr int16_t kNoSlot = -1;

BonePose* slot_pose(int16_t slot) {
    BonePose* pose = nullptr;
    anim_pose_slot_get(slot, &pose);
    return pose;
}

BonePose* current_pose(const AnimState* state) {
    return slot_pose(state->slots[state->current]);
}

} // namespace

void anim_state_init(AnimState* state, int32_t threeSlots) {
    *state = {};
    state->slots[0] = static_cast<int16_t>(anim_pose_slot_alloc());
    state->slots[1] = static_cast<int16_t>(anim_pose_slot_alloc());
    state->scratch = threeSlots ? static_cast<int16_t>(anim_pose_slot_alloc()) : kNoSlot;
    state->threeSlots = threeSlots ? 1 : 0;
    // Weight 1 means no blend until it is lowered, and fresh keeps the first sample from blending
    // out of a pose that was never filled.
    state->blend = 1.0f;
    state->fresh = 1;
}

void anim_state_free(AnimState* state) {
    anim_pose_slot_free(state->slots[0]);
    anim_pose_slot_free(state->slots[1]);
    if (state->scratch != kNoSlot) {
        anim_pose_slot_free(state->scratch);
    }
}

void anim_state_mode_direct(AnimState* state) {
    state->request = ANIM_REQUEST_DIRECT;
}

void anim_state_mode_blend(AnimState* state) {
    state->request = ANIM_REQUEST_BLEND;
}

void anim_pose_select(AnimState* state) {
    model_draw_pose_set(current_pose(state));
}

void anim_state_sample(AnimState* state) {
    if (state->request == ANIM_REQUEST_BLEND) {
        // Without a sampled pose to leave behind there is nothing to blend from, so the slots stay
        // as they are.
        if (!state->fresh && anim_pose_slot_used(state->slots[state->current])) {
            state->current ^= 1;
            if (state->scratch != kNoSlot) {
                bone_pose_reset(slot_pose(state->scratch));
            }
        }
    } else if (state->request == ANIM_REQUEST_DIRECT) {
        bone_pose_reset(current_pose(state));
    }
    state->request = ANIM_REQUEST_NONE;

    const int16_t previousSlot = state->slots[state->current ^ 1];
    BonePose* pose = current_pose(state);
    // Asks whether the previous slot is in use before fetching it, because slot_pose would create
    // a missing pose and the blend would start from identity bones.
    if (state->blend < 1.0f && anim_pose_slot_used(previousSlot) && !state->fresh && state->scratch != kNoSlot) {
        const QZAnimation* asset = animcommoncache_get(state->animId);
        if (asset == nullptr) {
            port_printfWarn("[anim] BLEND: animcommoncache_get(0x%X) returned NULL!", state->animId);
        }
        BonePose* scratch = slot_pose(state->scratch);
        anim_sample_pose(asset, state->phase, scratch);
        bone_pose_blend(pose, slot_pose(previousSlot), scratch, state->blend);
    } else {
        const QZAnimation* asset = animcommoncache_get(state->animId);
        if (asset == nullptr && state->animId != 0) {
            port_printfWarn("[anim] DIRECT: animcommoncache_get(0x%X) returned NULL!", state->animId);
        }
        anim_sample_pose(asset, state->phase, pose);
        if (state->fresh && state->animId != 0) {
            state->fresh = 0;
        }
    }
    // Runs before the hand-over, so bone changes made by the callback are in the pose that is
    // drawn.
    if (state->callback != nullptr) {
        state->callback(pose, state->callbackArgument);
    }
    model_draw_pose_set(pose);
}

// If the pose has aged out, this builds from a new identity pose.
void anim_matrices_from_state(AnimMtxList** cell, const QZAnimHeader* bones, AnimState* state) {
    anim_mtx_list_from_pose(cell, bones, current_pose(state));
}
