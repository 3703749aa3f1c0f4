// The two flying kinds that ride paths and fire while they move, and their ground
// shadows. The flyer (281) makes one trip along its path each time the pot linked to it
// sets its moving word, staying level and facing yaw 90; its shadow stays where it was
// spawned and only its size follows the flyer's height. The phantom (291) flickers out
// when its path pauses it at a node, waits there unseen and flickers back in; its shadow
// follows it on the ground and takes its alpha. The shadows (290) come through the spawn
// queue, the shadow's marker kept as the rider's owner.
#include "core2/qv/desert.h"
#include "core2/qv/desert_internal.h"

#include "core1/math_scalar.h"
#include "core2/actor/actor_draw.h"
#include "core2/anim/animctrl.h"
#include "core2/ch/spawnqueue.h"
#include "core2/ch/shared_actors.h"
#include "core2/fx/effects.h"
#include "core2/fx/projectile.h"
#include "core2/map/mapmodel.h"
#include "core2/model/modelrender.h"

using namespace desert;

namespace {

constexpr int32_t kShadowActor = 290;
constexpr int32_t kShadowMarkerKind = 175;

// Local words of the riders: the progress of the frame before (and, for the flyer, the
// one before that), and the phantom's visible word. Word kFlyerMoving is the flyer's
// moving word and the phantom's flicker count.
constexpr int32_t kPrevious = 1;
constexpr int32_t kBeforeLast = 2;
constexpr int32_t kVisible = 3;
// Local words of the shadow: its draw scale, visible word, whether it takes the alpha
// of its rider and that alpha.
constexpr int32_t kShadowScale = 0;
constexpr int32_t kShadowVisible = 1;
constexpr int32_t kFollowsAlpha = 2;
constexpr int32_t kAlphaToFollow = 3;

// The shadow's size over the rider's height above it: full size on the ground, a
// little over a quarter of it at 2200.
constexpr float kHighest = 2200.0f;
constexpr float kFlyerShadowLow = 1.2f;
constexpr float kPhantomShadowLow = 1.0f;
constexpr float kShadowHigh = 0.35f;
constexpr float kPhantomShadowLift = 60.0f;
constexpr float kShadowDrawLift = 8.0f;

constexpr float kFlyerYaw = 90.0f;
constexpr int32_t kFlyerMuzzle = 5;
constexpr int32_t kFlyerShot = 10;
constexpr int32_t kPhantomMuzzle = 6;
constexpr int32_t kPhantomShot = 12;
constexpr float kPhantomReach = 3000.0f;

// The phantom: 1 moving and shown, 2 flickering out, 3 waiting unseen, 4 flickering in.
enum PhantomState { kShown = 1, kFadingOut = 2, kHidden = 3, kFadingIn = 4 };
constexpr float kFlickerFrames = 45.0f;
// Each frame of a flicker raises the alpha by 85 on a 1 and lowers it on a 0 (8 bits,
// wrapping); the way out reads the pattern backwards.
constexpr uint8_t kFlicker[6] = { 0, 0, 0, 1, 1, 1 };
constexpr uint8_t kFlickerStep = 85;
constexpr float kStatePhase = 0.02f;

// The alpha word's fade bits, set every frame so the framework leaves the alpha alone.
void HoldAlpha(ActorRecord* actor) {
    actor->fadeWord |= ACTOR_FADE_MODE_MASK << ACTOR_FADE_MODE_SHIFT;
}

void AlphaSet(ActorRecord* actor, uint8_t alpha) {
    actor->fadeWord = (actor->fadeWord & ~(ACTOR_ALPHA_MASK << ACTOR_ALPHA_SHIFT)) |
                      (static_cast<uint32_t>(alpha) << ACTOR_ALPHA_SHIFT);
}

uint8_t Alpha(const ActorRecord* actor) {
    return static_cast<uint8_t>(actor_alpha_get(actor));
}

// The shadow the rider owns; null when its owner is not a live shadow.
ActorRecord* ShadowOf(const ActorRecord* rider) {
    ActorMarker* owner = rider->ownerMarker;
    if (owner == nullptr || marker_kind_get(owner) != kShadowMarkerKind) {
        return nullptr;
    }
    return marker_get_actor(owner);
}

// Spawns the shadow at the rider's place and yaw and keeps its marker as the rider's
// owner; the rider is looked up again, as the spawn may move the actor array.
ActorRecord* SpawnShadow(ActorRecord** rider) {
    ActorRecord* shadow = actor_respawn_in_place(kShadowActor, rider);
    if (shadow == nullptr || *rider == nullptr) {
        return nullptr;
    }
    (*rider)->ownerMarker = shadow->marker;
    actor_scale_set(shadow, (*rider)->scale);
    return shadow;
}

float FlyerShadowScale(const ActorRecord* flyer, float height) {
    return math_remap_clamped(height, 0.0f, kHighest, kFlyerShadowLow, kShadowHigh) * flyer->scale;
}

void QueueShadow(ActorRecord* actor, SpawnQueueFn1 spawn) {
    DeferDraw(actor);
    Collidable(actor, false);
    spawnqueue_add1(spawn, reinterpret_cast<uintptr_t>(actor->marker));
}

// The next projectile leaves from node n of the actor's model.
void Fire(ActorRecord* actor, int32_t node, int32_t kind) {
    fx_projectile_set_next_owner(actor->marker, node, fx_marker_node_point);
    fx_projectile_spawn(kind, 1);
}

bool Seen(const ActorMarker* marker) {
    return (marker->kindWord & MARKER_SEEN) != 0;
}

// One flicker frame: the alpha steps by pattern byte i.
void Flicker(ActorRecord* phantom, int32_t i) {
    const uint8_t alpha = Alpha(phantom);
    AlphaSet(phantom, kFlicker[i] == 1 ? static_cast<uint8_t>(alpha + kFlickerStep)
                                       : static_cast<uint8_t>(alpha - kFlickerStep));
}

// Runs the flicker for 45 frames, then enters next; true once it did.
bool Flickering(ActorRecord* phantom, bool out, int32_t next) {
    DeferDraw(phantom);
    LocalFloatSet(phantom, kVisible, 1.0f);
    const float count = LocalFloat(phantom, kFlyerMoving);
    if (count >= kFlickerFrames) {
        actor_state_play_at(phantom, next, kStatePhase, 1);
        LocalFloatSet(phantom, kFlyerMoving, 0.0f);
        return true;
    }
    const int32_t step = static_cast<int32_t>(count) % 6;
    Flicker(phantom, out ? 5 - step : step);
    LocalFloatSet(phantom, kFlyerMoving, count + 1.0f);
    return false;
}

void AnimMode(const ActorRecord* actor, int32_t mode) {
    if (actor->animator != nullptr) {
        anim_controller_mode_set(actor->animator, mode);
    }
}

// The phantom's shadow lies 60 above the ground under it and shows its alpha.
void PhantomShadowFollow(const ActorRecord* phantom) {
    ActorRecord* shadow = ShadowOf(phantom);
    if (shadow == nullptr) {
        return;
    }
    shadow->position.x = phantom->position.x;
    shadow->position.z = phantom->position.z;
    shadow->position.y = mapmodel_surface_height_at(&phantom->position) + kPhantomShadowLift;
    LocalFloatSet(shadow, kShadowScale,
                  math_remap_clamped(phantom->position.y - shadow->position.y, 0.0f, kHighest, kPhantomShadowLow,
                                     kShadowHigh));
    shadow->yaw = phantom->yaw;
    LocalFloatSet(shadow, kFollowsAlpha, 1.0f);
    LocalFloatSet(shadow, kAlphaToFollow, static_cast<float>(Alpha(phantom)));
    LocalFloatSet(shadow, kShadowVisible, LocalFloat(phantom, kVisible) != 0.0f ? 1.0f : 0.0f);
}

} // namespace

void overlay4_flyer_spawn_shadow(uintptr_t marker) {
    ActorRecord* flyer = marker_get_actor(reinterpret_cast<ActorMarker*>(marker));
    if (flyer == nullptr) {
        return;
    }
    ActorRecord* shadow = SpawnShadow(&flyer);
    if (shadow == nullptr) {
        return;
    }
    const float ground = mapmodel_surface_height_at(&flyer->position);
    shadow->position.y = ground;
    LocalFloatSet(shadow, kShadowScale, FlyerShadowScale(flyer, flyer->position.y - ground));
    shadow->yaw = flyer->yaw;
}

void overlay4_phantom_spawn_shadow(uintptr_t marker) {
    ActorRecord* phantom = marker_get_actor(reinterpret_cast<ActorMarker*>(marker));
    if (phantom != nullptr) {
        SpawnShadow(&phantom);
    }
}

// Off a path the flyer only sets itself up and stays where it is.
void overlay4_flyer_update(ActorRecord* flyer) {
    if (FirstUpdate(flyer)) {
        QueueShadow(flyer, overlay4_flyer_spawn_shadow);
        LocalFloatSet(flyer, kFlyerMoving, 0.0f);
    }
}

void overlay4_flyer_path_update(ActorRecord* flyer) {
    if (FirstUpdate(flyer)) {
        LocalFloatSet(flyer, kFlyerMoving, 0.0f);
    }
    if (FirstOfVisit(flyer)) {
        QueueShadow(flyer, overlay4_flyer_spawn_shadow);
        LocalFloatSet(flyer, kPrevious, flyer->pathProgress);
    }
    if (LocalFloat(flyer, kFlyerMoving) != 0.0f) {
        actor_path_step(flyer);
        const float previous = LocalFloat(flyer, kPrevious);
        if (flyer->pathProgress < previous) {
            LocalFloatSet(flyer, kFlyerMoving, 0.0f);
        }
        LocalFloatSet(flyer, kBeforeLast, previous);
        LocalFloatSet(flyer, kPrevious, flyer->pathProgress);
    }
    if (ActorRecord* shadow = ShadowOf(flyer)) {
        LocalFloatSet(shadow, kShadowScale, FlyerShadowScale(flyer, flyer->position.y - shadow->position.y));
    }
    flyer->pitch = 0.0f;
    flyer->yaw = kFlyerYaw;
}

void overlay4_flyer_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {
    actor_draw(marker, gfx, mtx, vtx);
    ActorRecord* flyer = marker_get_actor(marker);
    if (flyer == nullptr || LocalFloat(flyer, kFlyerMoving) == 0.0f || !Seen(marker) ||
        flyer->pathProgress == LocalFloat(flyer, kBeforeLast)) {
        return;
    }
    Fire(flyer, kFlyerMuzzle, kFlyerShot);
    CounterSet(flyer, Counter(flyer) + 1);
}

void overlay4_phantom_update(ActorRecord* phantom) {
    if (FirstOfVisit(phantom)) {
        Collidable(phantom, false);
        spawnqueue_add1(overlay4_phantom_spawn_shadow, reinterpret_cast<uintptr_t>(phantom->marker));
        LocalFloatSet(phantom, kFlyerMoving, 0.0f);
    }
    LocalFloatSet(phantom, kPrevious, phantom->pathProgress);
    switch (actor_state_get(phantom)) {
        case kShown:
            actor_path_step(phantom);
            DeferDraw(phantom);
            AlphaSet(phantom, 255);
            LocalFloatSet(phantom, kVisible, 1.0f);
            if (phantom->pathWait != 0.0f) {
                actor_state_play_at(phantom, kFadingOut, kStatePhase, 1);
                AnimMode(phantom, ANIM_MODE_STOPPED);
            }
            break;
        case kFadingOut:
            Flickering(phantom, true, kHidden);
            break;
        case kHidden:
            actor_path_step(phantom);
            DrawNow(phantom);
            AlphaSet(phantom, 0);
            LocalFloatSet(phantom, kVisible, 0.0f);
            if (phantom->pathWait == 0.0f) {
                actor_state_play_at(phantom, kFadingIn, kStatePhase, 1);
            }
            break;
        case kFadingIn:
            if (Flickering(phantom, false, kShown)) {
                AnimMode(phantom, ANIM_MODE_LOOP);
            }
            break;
        default:
            break;
    }
    HoldAlpha(phantom);
    phantom->pitch = 0.0f;
    PhantomShadowFollow(phantom);
}

void overlay4_phantom_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {
    ActorRecord* phantom = marker_get_actor(marker);
    if (phantom == nullptr || LocalFloat(phantom, kVisible) == 0.0f) {
        return;
    }
    actor_draw(marker, gfx, mtx, vtx);
    if (phantom->pathWait == 0.0f && phantom->pathProgress != LocalFloat(phantom, kPrevious) && Seen(marker) &&
        actor_player_within(phantom, kPhantomReach)) {
        Fire(phantom, kPhantomMuzzle, kPhantomShot);
    }
}

void overlay4_shadow_update(ActorRecord* shadow) {
    if (FirstUpdate(shadow)) {
        HoldAlpha(shadow);
        LocalFloatSet(shadow, kFollowsAlpha, 0.0f);
        LocalFloatSet(shadow, kShadowVisible, 1.0f);
        Collidable(shadow, false);
    }
    if (LocalFloat(shadow, kFollowsAlpha) != 0.0f) {
        AlphaSet(shadow, static_cast<uint8_t>(LocalFloat(shadow, kAlphaToFollow)));
    }
}

void overlay4_shadow_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx**) {
    ActorRecord* shadow = marker_get_actor(marker);
    if (shadow == nullptr || LocalFloat(shadow, kShadowVisible) == 0.0f) {
        return;
    }
    model_draw_predraw_hook_set([](void* a) { actor_model_predraw(static_cast<ActorRecord*>(a)); }, shadow);
    const Vec3f at = { shadow->position.x, shadow->position.y + kShadowDrawLift, shadow->position.z };
    const Vec3f rotation = { shadow->pitch, shadow->yaw, shadow->roll };
    model_draw(gfx, mtx, &at, &rotation, LocalFloat(shadow, kShadowScale), nullptr, marker_model_get(marker));
}
