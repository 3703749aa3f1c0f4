// The pose-slot table: slots stay reserved from allocation to release while their
// poses come and go, freed after 60 frames without use.
#include "core2/anim/bonepose.h"

namespace {

// Lends out pose storage by slot number, so a holder keeps its number while the pose behind it may
// be freed and made again. Getting a slot creates a missing pose and restarts its countdown; the
// ageing pass counts down reserved slots that hold a pose and frees those that run out.
struct PoseSlot {
    BonePose* pose;
    int16_t keep;
    uint8_t reserved;
};

PoseSlot sSlots[ANIM_POSE_SLOTS];

void drop_pose(PoseSlot& slot) {
    bone_pose_free(slot.pose);
    slot.pose = nullptr;
}

} // namespace

int32_t anim_pose_slot_alloc(void) {
    int32_t n = 0;
    // Starts at 1 because entry 0 is the fallback for a full table.
    for (int32_t i = 1; i < ANIM_POSE_SLOTS; i++) {
        if (!sSlots[i].reserved) {
            n = i;
            break;
        }
    }
    // A full table hands out entry 0, which its takers then share.
    PoseSlot& slot = sSlots[n];
    drop_pose(slot);
    slot.reserved = 1;
    slot.keep = 0;
    return n;
}

int32_t anim_pose_slot_get(int32_t n, BonePose** out) {
    PoseSlot& slot = sSlots[n];
    int32_t created = 0;
    if (slot.pose == nullptr) {
        slot.pose = bone_pose_new();
        created = 1;
    }
    slot.keep = ANIM_POSE_KEEP_FRAMES;
    *out = slot.pose;
    return created;
}

bool anim_pose_slot_used(int32_t n) {
    return sSlots[n].pose != nullptr;
}

void anim_pose_slot_free(int32_t n) {
    PoseSlot& slot = sSlots[n];
    drop_pose(slot);
    slot = {};
}

void anim_pose_cache_age(void) {
    for (PoseSlot& slot : sSlots) {
        if (slot.reserved && slot.pose != nullptr) {
            // A get sets 60, so the 60th ageing pass without another get reaches 0 and frees the
            // pose.
            slot.keep--;
            if (slot.keep < 1) {
                drop_pose(slot);
            }
        }
    }
}

void anim_pose_cache_free_all(void) {
    for (PoseSlot& slot : sSlots) {
        if (slot.reserved) {
            drop_pose(slot);
            slot.keep = 0;
        }
    }
}

void anim_pose_cache_free_all_now(void) {
    for (PoseSlot& slot : sSlots) {
        drop_pose(slot);
    }
}

// Also gives up the reservations, so slot numbers handed out before must not be used afterwards.
void anim_pose_cache_reset(void) {
    for (PoseSlot& slot : sSlots) {
        drop_pose(slot);
        slot = {};
    }
}
