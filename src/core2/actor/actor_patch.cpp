// Patched actor kinds: the patches by kind and the patched copies of the descriptors
// they were applied to. The copies live for the process, so an actor made from one
// keeps a valid descriptor after the patches end.
#include "core2/actor/actor_patch.h"

#include <spdlog/spdlog.h>

#include <array>

namespace {

// Keeps a small table of patches and, apart from it, a table of descriptor copies, both in fixed
// arrays so that pointers into them stay good. Setting a patch writes to the first table alone; a
// copy is made when a descriptor of a patched kind is next applied. The way back from a copy to
// its original goes by address and does not need the patch to be in force.
constexpr int16_t kMarkerKindLimit = 1024;

struct PatchedCopy {
    const ActorDescriptor* original;
    ActorDescriptor copy;
};

std::array<ActorPatch, ACTOR_PATCH_MAX> sPatches;
int32_t sPatchCount = 0;
std::array<PatchedCopy, ACTOR_PATCH_COPY_MAX> sCopies;
// Copies are never dropped: one original keeps its copy for the process.
int32_t sCopiesMade = 0;

// The marker kind compared here is the descriptor's own, not the one a patch puts in its place.
ActorPatch* PatchOf(int32_t actorId, int32_t markerKind) {
    for (int32_t i = 0; i < sPatchCount; i++) {
        if (sPatches[i].actorId == actorId && sPatches[i].markerKind == markerKind) {
            return &sPatches[i];
        }
    }
    return nullptr;
}

// One original gets one slot, however many actors are made from it, so the table fills by kinds
// used and not by actors. Null means that the table is full.
PatchedCopy* CopyOf(const ActorDescriptor* original) {
    for (int32_t i = 0; i < sCopiesMade; i++) {
        if (sCopies[i].original == original) {
            return &sCopies[i];
        }
    }
    if (sCopiesMade == ACTOR_PATCH_COPY_MAX) {
        return nullptr;
    }
    sCopies[sCopiesMade] = { original, *original };
    return &sCopies[sCopiesMade++];
}

} // namespace

bool actor_patch_set(const ActorPatch* patch) {
    if (patch == nullptr || patch->newMarkerKind < ACTOR_PATCH_KEEP_MARKER || patch->newMarkerKind >= kMarkerKindLimit) {
        return false;
    }
    ActorPatch* entry = PatchOf(patch->actorId, patch->markerKind);
    if (entry == nullptr) {
        if (sPatchCount == ACTOR_PATCH_MAX) {
            SPDLOG_ERROR("[actorpatch] actor {} not patched: all {} patches are taken", patch->actorId,
                         ACTOR_PATCH_MAX);
            return false;
        }
        // The slot may hold values from before a clear, so every field is filled in before the
        // merge below.
        entry = &sPatches[sPatchCount++];
        *entry = { patch->actorId, patch->markerKind, ACTOR_PATCH_KEEP_MARKER, nullptr, nullptr };
    }
    // Fields left at their keep values change nothing, so a later patch can replace an earlier
    // change but not take it back.
    if (patch->newMarkerKind != ACTOR_PATCH_KEEP_MARKER) {
        entry->newMarkerKind = patch->newMarkerKind;
    }
    if (patch->update != nullptr) {
        entry->update = patch->update;
    }
    if (patch->draw != nullptr) {
        entry->draw = patch->draw;
    }
    return true;
}

const ActorDescriptor* actor_patch_apply(const ActorDescriptor* descriptor) {
    if (descriptor == nullptr || sPatchCount == 0) {
        return descriptor;
    }
    const ActorPatch* patch = PatchOf(descriptor->actorId, descriptor->markerKind);
    if (patch == nullptr) {
        return descriptor;
    }
    PatchedCopy* copy = CopyOf(descriptor);
    if (copy == nullptr) {
        SPDLOG_ERROR("[actorpatch] actor {} made unpatched: all {} copies are taken", descriptor->actorId,
                     ACTOR_PATCH_COPY_MAX);
        return descriptor;
    }
    // Rebuilt from the original on each call, so patches merged since the last one take effect.
    // Actors already using this copy see the new values too.
    copy->copy = *descriptor;
    if (patch->newMarkerKind != ACTOR_PATCH_KEEP_MARKER) {
        copy->copy.markerKind = patch->newMarkerKind;
    }
    if (patch->update != nullptr) {
        copy->copy.update = patch->update;
    }
    if (patch->draw != nullptr) {
        copy->copy.draw = patch->draw;
    }
    return &copy->copy;
}

const ActorDescriptor* actor_patch_original(const ActorDescriptor* descriptor) {
    for (int32_t i = 0; i < sCopiesMade; i++) {
        if (&sCopies[i].copy == descriptor) {
            return sCopies[i].original;
        }
    }
    return descriptor;
}

void actor_patch_clear_all(void) {
    // Copies stay in place, with their last patched contents, and can still be traced to their
    // originals.
    sPatchCount = 0;
}

void actor_patch_reset(void) {
    sPatchCount = 0;
    // Frees the slots for reuse, so a descriptor pointer kept from before would later show another
    // kind.
    sCopiesMade = 0;
}
