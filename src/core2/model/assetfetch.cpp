// The game's asset fetches through the port's resource functions, and the two
// per-frame release lists that record what the game dropped.
#include "core2/model/assetfetch.h"

#include "core1/graphics_thread.h"
#include "core1/heap.h"
#include "core2/actor/actors.h"
#include "core2/util/vararray.h"
#include "port/Patches/SpritePatches.h"
#include "port/ResourceHelpers.h"

namespace {

constexpr int32_t kReleaseListRoom = 16;

// One entry per distinct pointer; count is how often it was released in that frame.
struct ReleaseEntry {
    int32_t count;
    void* pointer;
};

int32_t sLastSize;
// The current frame's list and the previous frame's.
VarArray* sReleaseLists[2];

// Only records the pointer and frees nothing. Before anim_system_init there is no list and the
// release is dropped.
void enter_release(void* pointer) {
    VarArray*& list = sReleaseLists[0];
    if (list == nullptr) {
        return;
    }
    for (auto* entry = static_cast<ReleaseEntry*>(vararray_begin(list));
         entry != static_cast<ReleaseEntry*>(vararray_end(list)); entry++) {
        if (entry->pointer == pointer) {
            entry->count++;
            return;
        }
    }
    // list is a reference to the static slot, so the push receives the address of the slot itself
    // and not of a local copy.
    if (auto* entry = static_cast<ReleaseEntry*>(vararray_push(&list))) {
        *entry = { 1, pointer };
    }
}

} // namespace

// Can be called again: the old lists are freed first, and their entries go with them.
void anim_system_init(void) {
    for (VarArray*& list : sReleaseLists) {
        heap_free(list);
        list = vararray_new(sizeof(ReleaseEntry), kReleaseListRoom);
    }
}

void* asset_fetch(int32_t assetId) {
    void* data = ResourceMgr_LoadByAssetId(static_cast<uint32_t>(assetId));
    // A failed fetch leaves the size of the last successful one in place.
    if (data != nullptr) {
        sLastSize = static_cast<int32_t>(ResourceHelpers_GetCachedAssetSize(static_cast<uint32_t>(assetId)));
    }
    return data;
}

// *state is written in both cases, so a failed fetch leaves null there and not an old draw state.
void* asset_fetch_sprite(int32_t assetId, SpriteDrawState** state) {
    void* sprite = asset_fetch(assetId);
    *state = sprite != nullptr ? SpritePatches_FindReplacement(sprite) : nullptr;
    return sprite;
}

int32_t asset_size_get(void) {
    return sLastSize;
}

int32_t asset_kind_get(int32_t) {
    // The asset table these kinds came from is never loaded.
    return 0;
}

// Drops the pointers without a release entry; asset_sprite_release is the variant that records
// one.
bool asset_handle_clear(void** sprite, SpriteDrawState** state) {
    if (*sprite == nullptr) {
        return false;
    }
    *sprite = nullptr;
    *state = nullptr;
    return true;
}

bool asset_sprite_release(void** sprite, SpriteDrawState** state) {
    if (*sprite == nullptr) {
        return false;
    }
    // Has to come before the clear, which sets *sprite to null.
    enter_release(*sprite);
    return asset_handle_clear(sprite, state);
}

void texture_ref_release(void** cell) {
    enter_release(*cell);
    *cell = nullptr;
}

void anim_texture_ref(void* pointer) {
    enter_release(pointer);
}

void texture_ref_take(void* pointer) {
    enter_release(pointer);
}

void asset_release(void* asset) {
    enter_release(asset);
}

// list indexes the array directly and must be 0 or 1.
int32_t texture_ref_count(int32_t list, const void* pointer) {
    const VarArray* array = sReleaseLists[list];
    if (array == nullptr) {
        return 0;
    }
    for (auto* entry = static_cast<const ReleaseEntry*>(vararray_begin(array));
         entry != static_cast<const ReleaseEntry*>(vararray_end(array)); entry++) {
        if (entry->pointer == pointer) {
            return entry->count;
        }
    }
    return 0;
}

// The list just filled becomes the previous one, and the older one is emptied for reuse. A pointer
// released twice in a frame counts 2 in list 0, then 2 in list 1 after one swap, and 0 after the
// next unless it is released again.
void texture_ref_swap(void) {
    std::swap(sReleaseLists[0], sReleaseLists[1]);
    if (sReleaseLists[0] != nullptr) {
        vararray_clear(sReleaseLists[0]);
    }
}

void texture_ref_list_clear(void) {
    // Waits for the graphics side to go idle before both lists are emptied.
    sched_wait_gfx_idle();
    for (VarArray* list : sReleaseLists) {
        if (list != nullptr) {
            vararray_clear(list);
        }
    }
}

void texture_ref_relocate(void) {
    // The lists never move on the host heap.
}
