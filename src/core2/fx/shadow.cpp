// Drop shadows: an owner whose kind has an effect size keeps a shadow actor (id 264)
// on the floor below itself, drawn smaller the higher the owner stands above it. The
// same module holds the demo overlay actor (id 476), a model the demo mode shows
// through a camera of its own.
#include "core1/init.h"
#include "core1/viewport.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/ch/collisionproviders.h"
#include "core2/ch/creaturekit.h"
#include "core2/ch/sharedkinds.h"
#include "core2/ch/spawnqueue.h"
#include "core2/fx/fx_actors.h"
#include "core2/fx/mapfx.h"
#include "core2/actor/markers.h"
#include "core2/model/modelrender.h"
#include "port/Interpolation/FrameInterpolation.h"
#include "port/Patches/GraphicsPatches.h"

#include <algorithm>

namespace {

using creature::LocalFloat;
using creature::LocalFloatSet;

// Ties a shadow to its owner through each record's partnerMarker and keeps it only while the owner
// goes on asking for it. An owner calls one of the update functions every frame: without a partner
// this queues a spawn, otherwise it moves the shadow and stamps it with the frame number. The
// shadow's own update removes it once that stamp is stale. Floor probes leave their result in
// sProbe, shared by all owners, so it must be read before the next probe. The overlay half tracks
// one marker in sOverlay, cleared when that marker is freed.
constexpr int32_t kShadowId = 264;
constexpr int32_t kShadowModel = 959;
constexpr int32_t kOverlayId = 476;
constexpr int32_t kOverlayModel = 1357;
constexpr float kShadowRange = 3500.0f;
constexpr float kHighest = 800.0f;
constexpr float kLowScale = 0.53f;
constexpr float kHighScale = 0.18f;
constexpr int32_t kShadowDrawMode = 2;
// A refreshed shadow sits this far above the probe's hit point.
constexpr float kShadowLift = 6.0f;
constexpr uint32_t kOverlayDrawBits = 0x00C00000u;

// The shadow's local words: height above the floor, size, last refresh frame.
constexpr int32_t kHeight = 0;
constexpr int32_t kSize = 1;
// Held as a plain integer, while the two words above hold floats and go through LocalFloat and
// LocalFloatSet.
constexpr int32_t kRefresh = 2;

// The owner keeps its last probe in its spare vector: x, the floor height, z.
struct Probe {
    Vec3f hit;
    Vec3f angles;
};
Probe sProbe;

ActorMarker* sOverlay = nullptr;

// Works from either end of the link: an owner gives its shadow, a shadow gives its owner. Null
// once the link is cut.
ActorRecord* ShadowOf(const ActorRecord* owner) {
    return owner->partnerMarker != nullptr ? marker_get_actor(owner->partnerMarker) : nullptr;
}

// Compares squared distances over x and z, so height does not count and no root is needed. A draw
// distance scale of 2 moves the limit from 3500 to 7000 units; an owner exactly at the limit is
// out.
bool OutOfRange(const ActorRecord* owner) {
    if (GraphicsPatches_GetDisableLod()) {
        return false;
    }
    Vec3f camera;
    viewport_position_get(&camera);
    const float dx = owner->position.x - camera.x;
    const float dz = owner->position.z - camera.z;
    const float range = kShadowRange * GraphicsPatches_GetDrawDistanceScale();
    return dx * dx + dz * dz >= range * range;
}

// The owner's marker may have gone back to the pool before the queue runs: its serial
// tells.
void SpawnQueued(uintptr_t owner, uintptr_t serial, uintptr_t size) {
    auto* marker = reinterpret_cast<ActorMarker*>(owner);
    if (marker->serial == static_cast<int32_t>(serial)) {
        actor_shadow_spawn_callback(marker, spawnqueue_word_float(size));
    }
}

// An early return leaves the shadow unstamped, and that alone makes it retire. An owner that walks
// out of range therefore needs no removal code here.
void Keep(ActorRecord* owner, float size, bool distanceTest) {
    if (distanceTest && OutOfRange(owner)) {
        return;
    }
    if (actor_removal_pending(owner)) {
        if (ActorRecord* shadow = ShadowOf(owner)) {
            // Both ends of the link are cut, so neither record is left pointing at a marker that
            // is about to be freed.
            shadow->partnerMarker = nullptr;
            shadow->idWord |= ACTOR_REMOVAL_PENDING;
        }
        owner->partnerMarker = nullptr;
        return;
    }
    ActorRecord* shadow = ShadowOf(owner);
    if (shadow == nullptr) {
        spawnqueue_add3(SpawnQueued, reinterpret_cast<uintptr_t>(owner->marker),
                        static_cast<uintptr_t>(owner->marker->serial), spawnqueue_float_word(size));
        return;
    }
    // The link is still set while the shadow is leaving, so no replacement is queued until it has
    // been cut.
    if (actor_removal_pending(shadow)) {
        return;
    }
    const int32_t frame = game_frame_count();
    // Probes on one frame in eight, when the low three bits of idWord and the frame number agree,
    // which spreads the rays of different owners over the frames. With low bits 5, frame 13 probes
    // and frames 14 to 20 do not.
    if (((owner->idWord ^ static_cast<uint32_t>(frame)) & 7u) == 0) {
        LocalFloatSet(shadow, kHeight, actor_shadow_probe_floor(owner));
        shadow->position = sProbe.hit;
        shadow->position.y += kShadowLift;
        shadow->pitch = sProbe.angles.x;
        shadow->yaw = sProbe.angles.y;
        shadow->roll = sProbe.angles.z;
    } else {
        // Between probes only x and z follow the owner; the height, the tilt and the y position
        // stay as last probed.
        shadow->position.x = owner->position.x;
        shadow->position.z = owner->position.z;
    }
    LocalFloatSet(shadow, kSize, size);
    shadow->local[kRefresh] = static_cast<uint32_t>(frame);
}

} // namespace

// Fills sProbe and returns the owner's height above the floor. If x and z equal those in
// extraVector exactly, no ray is cast: the kept floor point is reused with level angles and a
// height of 0.
float actor_shadow_probe_floor(ActorRecord* owner) {
    Vec3f& last = owner->extraVector;
    if (owner->position.x == last.x && owner->position.z == last.z) {
        sProbe.hit = last;
        sProbe.angles = { 0.0f, 0.0f, 0.0f };
        return 0.0f;
    }
    last.x = owner->position.x;
    last.z = owner->position.z;
    float height = 0.0f;
    if (touch_ray_floor(&sProbe.hit, &sProbe.angles, &height, &owner->position)) {
        last.y = sProbe.hit.y;
        return height;
    }
    // With no floor found, the owner's own position stands in for the hit, and its y is kept for
    // later calls at the same x and z.
    sProbe.hit = owner->position;
    sProbe.angles = { 0.0f, 0.0f, 0.0f };
    last.y = owner->position.y;
    return 0.0f;
}

void actor_shadow_probe_result(Vec3f* hit, Vec3f* angles) {
    *hit = sProbe.hit;
    *angles = sProbe.angles;
}

void actor_shadow_update(ActorRecord* owner, float size) {
    Keep(owner, size, true);
}

// Skips the range test but needs the same call every frame, or the shadow goes stale.
void actor_shadow_update_b(ActorRecord* owner, float size) {
    Keep(owner, size, false);
}

// Checks the owner again because the request waited in the queue. If two requests were queued, the
// first sets partnerMarker and the second returns here.
void actor_shadow_spawn_callback(ActorMarker* ownerMarker, float size) {
    ActorRecord* owner = marker_get_actor(ownerMarker);
    if (owner == nullptr || actor_removal_pending(owner) || owner->partnerMarker != nullptr) {
        return;
    }
    const float height = actor_shadow_probe_floor(owner);
    // The casts drop the fraction, so 12.7 becomes 12; the exact position and the lift arrive with
    // the first refresh that probes.
    const Vec3i at = { static_cast<int32_t>(sProbe.hit.x), static_cast<int32_t>(sProbe.hit.y),
                       static_cast<int32_t>(sProbe.hit.z) };
    ActorRecord* shadow = actor_spawn_at_int(kShadowId, &at, static_cast<int32_t>(owner->yaw));
    if (shadow == nullptr) {
        return;
    }
    // Looked up again through the marker, so nothing below relies on the record pointer taken
    // before the spawn.
    owner = marker_get_actor(ownerMarker);
    owner->partnerMarker = shadow->marker;
    shadow->partnerMarker = ownerMarker;
    LocalFloatSet(shadow, kHeight, height);
    LocalFloatSet(shadow, kSize, size);
    shadow->local[kRefresh] = static_cast<uint32_t>(game_frame_count());
}

void actor_shadow_actor_update(ActorRecord* shadow) {
    if (!actor_once_flag_take(shadow)) {
        marker_collidable_clear(shadow);
    }
    if (actor_removal_pending(shadow)) {
        return;
    }
    // Allows one frame of slack, so the order in which owner and shadow update does not matter. A
    // stamp of 100 survives frame 101 and expires on frame 102. Cutting the owner's link lets it
    // queue a new shadow later.
    if (static_cast<int32_t>(shadow->local[kRefresh]) < game_frame_count() - 1) {
        if (ActorRecord* owner = ShadowOf(shadow)) {
            owner->partnerMarker = nullptr;
        }
        shadow->partnerMarker = nullptr;
        actor_remove(shadow->marker);
    }
}

void actor_shadow_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx**) {
    ActorRecord* shadow = marker_get_actor(marker);
    if (actor_removal_pending(shadow)) {
        return;
    }
    // Takes the owner's alpha, so the shadow fades together with it.
    if (const ActorRecord* owner = ShadowOf(shadow)) {
        model_draw_alpha_set(static_cast<int32_t>((owner->fadeWord >> ACTOR_ALPHA_SHIFT) & ACTOR_ALPHA_MASK));
    }
    // Blends from 0.53 on the floor to 0.18 at 800 units and above, then multiplies by the size.
    // At a height of 400, t is 0.5 and the factor 0.355.
    const float t = std::clamp(LocalFloat(shadow, kHeight) / kHighest, 0.0f, 1.0f);
    const float scale = (kLowScale + (kHighScale - kLowScale) * t) * LocalFloat(shadow, kSize);
    model_draw_mode_set(kShadowDrawMode);
    const Vec3f rotation = { shadow->pitch, shadow->yaw, shadow->roll };
    FrameInterpolation_BeginSkipAll();
    model_draw(gfx, mtx, &shadow->position, &rotation, scale, nullptr, marker_model_get(marker));
    FrameInterpolation_EndSkipAll();
}

void fx_map_actor_spawn(void) {
    if (sOverlay == nullptr) {
        spawnqueue_add0(fx_demo_overlay_spawn_callback);
    }
}

// Only starts the fade. sOverlay stays set until the marker is freed, so a spawn asked for during
// the fade does nothing.
void fx_map_actor_remove(void) {
    if (sOverlay != nullptr) {
        actor_fade_out_start(marker_get_actor(sOverlay));
    }
}

void fx_demo_overlay_spawn_callback(void) {
    // Tested again here because fx_map_actor_spawn may have queued this more than once before the
    // queue ran.
    if (sOverlay != nullptr) {
        return;
    }
    const Vec3i origin = { 0, 0, 0 };
    if (ActorRecord* overlay = actor_spawn_at_int(kOverlayId, &origin, 0)) {
        sOverlay = overlay->marker;
        // Forgotten even when the map ends before its first update.
        marker_free_callback_set(sOverlay, fx_demo_overlay_free_callback);
    }
}

void fx_demo_overlay_free_callback(ActorRecord*) {
    sOverlay = nullptr;
}

void fx_demo_overlay_update(ActorRecord* actor) {
    // The flag is already taken after the first update, so the setup below runs once.
    if (actor_once_flag_take(actor)) {
        return;
    }
    actor->fadeWord &= ~kOverlayDrawBits;
    marker_collidable_clear(actor);
    marker_free_callback_set(actor->marker, fx_demo_overlay_free_callback);
}

void fx_demo_overlay_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx**) {
    ActorRecord* actor = marker_get_actor(marker);
    // The hooks take a void pointer, so the lambdas cast it back: the first gets the actor record,
    // the second the marker. Swapping the two arguments would still compile.
    model_draw_predraw_hook_set([](void* a) { actor_model_predraw(static_cast<ActorRecord*>(a)); }, actor);
    model_draw_postdraw_hook_set([](void* m) { actor_visibility_hook(static_cast<ActorMarker*>(m)); }, marker);
    viewport_backup();
    viewport_position_set_xyz(0.0f, 860.0f, 0.0f);
    viewport_rotation_set_xyz(0.0f, 0.0f, 0.0f);
    viewport_update_frustum();
    viewport_setup(gfx, mtx);
    const Vec3f origin = { 0.0f, 0.0f, 0.0f };
    const Vec3f pivot = { 0.0f, -87.0f, 0.0f };
    model_draw(gfx, mtx, &origin, nullptr, 1.0f, &pivot, marker_model_get(marker));
    // Restoring brings back the saved camera; the second setup is needed to put it in the display
    // list for whatever is drawn next.
    viewport_restore();
    viewport_setup(gfx, mtx);
}

// The shadow's update and draw are reached through this record, not by a direct call above.
const ActorDescriptor gSharedKind264 = {
    155, kShadowId, kShadowModel, 1, nullptr, actor_shadow_actor_update, actor_path_follow_update, actor_shadow_draw,
    0,   0,         0.0f,         0
};
const ActorDescriptor gSharedKind476 = {
    373, kOverlayId, kOverlayModel, 1, nullptr, fx_demo_overlay_update, actor_path_follow_update, fx_demo_overlay_draw,
    0,   0,          0.0f,          0
};
