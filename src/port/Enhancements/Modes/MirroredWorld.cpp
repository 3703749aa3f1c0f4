// The mirrored world's rendering: one projection matrix that flips x, emitted by the
// viewport's projection set-up while the world is drawn, and the culling inversion
// that keeps the flipped triangles facing the right way.
#include "port/Enhancements/Modes/MirroredWorld.h"

#include "core1/gfxbuf.h"
#include "core1/mtx.h"
#include "core1/mtxstack.h"
#include "core1/viewport.h"
#include "core2/actor/actor_patch.h"
#include "core2/actor/actor_record.h"

#include "libquillon/bridge/consolevariablebridge.h"

namespace {

constexpr uint32_t kCullInversion = 0x3AFFFFFF;
constexpr uint32_t kCullInversionEnd = 0x3AFFFFFE;

struct MirrorFrame {
    // Between the start of a frame and the end of its world draw.
    bool inWorldDraw = false;
    // A mirrored projection was emitted and not yet undone.
    bool applied = false;
    // The next model is drawn unmirrored (set around the draw of a few actors).
    bool unmirrorNextModel = false;
};

MirrorFrame sFrame;

// The kinds drawn unmirrored, as {actor id, marker kind}: the five cost signs, whose
// numbers must read, and the hub's world light.
constexpr int16_t kUnmirroredKinds[][2] = {
    { 872, 0x1E9 }, { 873, 0x1E9 }, { 874, 0x1E9 }, { 875, 0x1E9 }, { 876, 0x1E9 }, { 739, 614 },
};

// Draws the actor with its kind's own draw, its model marked to be drawn unmirrored
// while the world is mirrored.
void UnmirroredDraw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    const ActorRecord* actor = marker != nullptr ? marker_get_actor(marker) : nullptr;
    const ActorDescriptor* own = actor != nullptr ? actor_patch_original(actor->descriptor) : nullptr;
    if (own == nullptr || own->draw == nullptr || own->draw == UnmirroredDraw) {
        return;
    }
    sFrame.unmirrorNextModel = MirroredWorld_GetState() != 0;
    own->draw(marker, gfx, mtx, vtx);
    sFrame.unmirrorNextModel = false;
}

} // namespace

void MirroredWorld_InstallDrawWrappers(void) {
    for (const auto& kind : kUnmirroredKinds) {
        const ActorPatch patch = { kind[0], kind[1], ACTOR_PATCH_KEEP_MARKER, nullptr, UnmirroredDraw };
        actor_patch_set(&patch);
    }
}

int32_t MirroredWorld_GetState(void) {
    return CVarGetInteger("gEnhancements.Modes.MirroredWorld.State", 0);
}

void MirroredWorld_BeginFrame(void) {
    sFrame.inWorldDraw = true;
    sFrame.applied = false;
}

void MirroredWorld_EndFrame(void) {
    sFrame.inWorldDraw = false;
}

void MirroredWorld_ApplyToDisplayList(Gfx** gfx, Mtx** mtx) {
    if (gfx == nullptr || *gfx == nullptr) {
        return;
    }
    if (MirroredWorld_GetState() != 0 && sFrame.inWorldDraw) {
        if (mtx == nullptr || *mtx == nullptr || !gfxbuf_gfx_reserve(*gfx, 2) || !gfxbuf_mtx_reserve(*mtx, 1)) {
            return;
        }
        Mtx* mirror = (*mtx)++;
        mtx_scale(mirror, -1.0f, 1.0f, 1.0f);
        sFrame.applied = true;
        GfxMatrix((*gfx)++, G_MTX_PROJECTION, mirror);
        GfxWrite((*gfx)++, kCullInversion, 1);
    } else if (sFrame.applied && gfxbuf_gfx_reserve(*gfx, 1)) {
        sFrame.applied = false;
        GfxWrite((*gfx)++, kCullInversionEnd, 0);
    }
}

void MirroredWorld_RestoreCull(Gfx** gfx, Mtx** mtx) {
    if (!sFrame.applied) {
        return;
    }
    viewport_setup(gfx, mtx);
    sFrame.applied = false;
}

bool MirroredWorld_ConsumeToggle(bool matrixListInUse) {
    if (!sFrame.unmirrorNextModel || !sFrame.applied) {
        return false;
    }
    sFrame.unmirrorNextModel = false;
    if (matrixListInUse) {
        return false;
    }
    mtxstack_scale(-1.0f, 1.0f, 1.0f);
    return true;
}
