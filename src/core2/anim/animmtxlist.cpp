// Per-bone matrices from a pose and a model's bone table: each bone's matrix is its
// parent's times T(pivot + scale x translation) R(rotation) S(scale) T(-pivot).
#include "core1/heap.h"
#include "core1/mtx.h"
#include "core1/mtxstack.h"
#include "core2/fx/quaternion.h"
#include "core2/anim/bonepose.h"
#include "port/GameShims.h"

#include <cstddef>

namespace {

// Turns a pose into one matrix per bone by walking the bone table once, front to back, on the
// shared matrix stack. reserve first makes the list large enough; the walk then starts from the
// parent's matrix, applies the bone's own transform and stores the result for later children.
// parent_of accepts earlier bones alone, so a parent's matrix is finished before a child needs it.
// A list may move when it grows, so the builders take the address of the caller's pointer.
constexpr int16_t kRoot = -1;

// The list in *cell with room for count matrices; false when no memory is left.
bool reserve(AnimMtxList** cell, int32_t count) {
    if (*cell != nullptr && (*cell)->capacity >= count) {
        return true;
    }
    auto* list = static_cast<AnimMtxList*>(
        heap_realloc(*cell, offsetof(AnimMtxList, matrices) + sizeof(MtxF) * static_cast<size_t>(count)));
    if (list == nullptr) {
        return false;
    }
    // Tested before *cell is overwritten: a new block needs its base and count set, while a grown
    // one keeps what it had.
    if (*cell == nullptr) {
        mtx_identity_f(&list->base);
        list->count = 0;
    }
    list->capacity = count;
    *cell = list;
    return true;
}

// A parent the table cannot hold (not an earlier bone) makes the bone a root.
int32_t parent_of(const QZBone& bone, int32_t index) {
    return bone.parent >= 0 && bone.parent < index ? bone.parent : kRoot;
}

} // namespace

AnimMtxList* anim_mtx_list_new(void) {
    auto* list = static_cast<AnimMtxList*>(heap_calloc(sizeof(AnimMtxList)));
    if (list != nullptr) {
        mtx_identity_f(&list->base);
    }
    return list;
}

void anim_mtx_list_free(AnimMtxList* list) {
    heap_free(list);
}

void anim_mtx_list_from_pose(AnimMtxList** cell, const QZAnimHeader* bones, const BonePose* pose) {
    const int32_t count = bones->count > 0 ? bones->count : 0;
    if (!reserve(cell, count)) {
        return;
    }
    AnimMtxList* list = *cell;
    list->count = count;
    for (int32_t i = 0; i < count; i++) {
        const QZBone& bone = bones->bones[i];
        // A bone without a pose entry keeps these neutral values, so its two pivot translations
        // cancel and it follows its parent.
        Bone values = { { 0.0f, 0.0f, 0.0f, 1.0f }, { 1.0f, 1.0f, 1.0f }, { 0.0f, 0.0f, 0.0f } };
        if (bone.poseBone >= 0 && bone.poseBone < pose->count) {
            values = pose->bones[bone.poseBone];
        }
        const int32_t parent = parent_of(bone, i);
        // The stack still holds bone i - 1 here. With parents -1, 0, 1, 0, bones 1 and 2 carry
        // straight on and bone 3 loads matrix 0.
        if (parent == kRoot) {
            mtxstack_reset();
        } else if (parent != i - 1) {
            mtxstack_load(&list->matrices[parent]);
        }
        const float s = bones->translationScale;
        // With pivot 10, translation scale 0.5 and translation 4 the result is 12.
        mtxstack_translate(bone.pivot[0] + s * values.translation[0], bone.pivot[1] + s * values.translation[1],
                           bone.pivot[2] + s * values.translation[2]);
        if (!quat_is_identity(values.rotation)) {
            MtxF rotation;
            quat_to_matrix(values.rotation, &rotation);
            const float r[9] = { rotation.m[0], rotation.m[1], rotation.m[2], rotation.m[4], rotation.m[5],
                                 rotation.m[6], rotation.m[8], rotation.m[9], rotation.m[10] };
            mtxstack_rotate_by_3x3(r);
        }
        mtxstack_scale(values.scale[0], values.scale[1], values.scale[2]);
        // Comes last so that it acts on a vertex first: scale and rotation then work about the
        // pivot.
        mtxstack_translate(-bone.pivot[0], -bone.pivot[1], -bone.pivot[2]);
        mtxstack_get(list->matrices[i].m);
    }
}

void anim_mtx_list_identity(AnimMtxList** cell, const QZAnimHeader* bones) {
    const int32_t count = bones->count > 0 ? bones->count : 0;
    if (!reserve(cell, count)) {
        return;
    }
    (*cell)->count = count;
    for (int32_t i = 0; i < count; i++) {
        mtx_identity_f(&(*cell)->matrices[i]);
    }
}

MtxF* animMtxList_get(AnimMtxList* list, int32_t n) {
    if (n >= 0 && n < list->count) {
        return &list->matrices[n];
    }
    if (n != -1) {
        port_printfWarn("animMtxList_get: OOB index %d (size=%d)", n, list->count);
    }
    return &list->base;
}

// A list that exists but holds no bones answers 0, which sets it apart from a null one.
int32_t anim_mtx_list_valid(const AnimMtxList* list) {
    return list != nullptr ? list->count : 1;
}
