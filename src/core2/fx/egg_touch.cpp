// What a flying egg does to the actors it touches, and the collision handler of the
// eggs' markers.
#include "core2/actor/actor.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/ch/collisionproviders.h"
#include "core2/ch/touchtable.h"
#include "core2/world/cube.h"
#include "core2/world/cubegrid.h"
#include "core2/fx/fxprop.h"
#include "core2/fx/projectile.h"
#include "core2/fx/projectile_kinds.h"
#include "core2/map/mapmodel.h"
#include "core2/level/world_actors.h"

#include <cmath>

namespace {

constexpr int32_t kTouchRadius = 30;
constexpr uint32_t kRadiusShift = 21;
constexpr uint32_t kRadiusMask = 0x7FFu;
constexpr int32_t kAnyPropClass = -1;
constexpr int32_t kShockKind = 2;
constexpr int32_t kUnbreakingActor = 669;

// The radius takes the top 11 bits of kindWord, 21 to 31, and the other bits are kept. A radius
// above 2047 loses its high bits: 2048 would be stored as 0.
void RadiusSet(ActorMarker* marker, uint32_t radius) {
    marker->kindWord = (marker->kindWord & ~(kRadiusMask << kRadiusShift)) | ((radius & kRadiusMask) << kRadiusShift);
}

// The actor behind a marker; null for markers that are no actor's.
ActorRecord* ActorOf(ActorMarker* marker) {
    return marker != nullptr && (marker->modelFlags & MARKER_IS_ACTOR) != 0 ? marker_get_actor(marker) : nullptr;
}

// A marker without a prop counts as standing at the origin.
Vec3f MarkerPosition(const ActorMarker* marker) {
    const Prop* prop = marker->prop;
    return prop != nullptr ? Vec3f { static_cast<float>(prop->x), static_cast<float>(prop->y),
                                     static_cast<float>(prop->z) }
                           : Vec3f { 0.0f, 0.0f, 0.0f };
}

// The actor marker nearest to the egg among those within reach; null when none.
ActorMarker* NearestActor(ActorMarker* egg, const Vec3f& at) {
    Prop** near = cubegrid_collect_actors_near(egg, kTouchRadius, kAnyPropClass);
    ActorMarker* nearest = nullptr;
    float best = 0.0f;
    // The list ends with a null entry and may itself be null, which the loop condition covers.
    for (int32_t i = 0; near != nullptr && near[i] != nullptr; i++) {
        // ref.marker is read only after the flag has shown that the entry holds a marker.
        if (!(near[i]->flags & PROP_FLAG_MARKER) || near[i]->ref.marker == nullptr) {
            continue;
        }
        const Vec3f p = MarkerPosition(near[i]->ref.marker);
        const float d = (p.x - at.x) * (p.x - at.x) + (p.y - at.y) * (p.y - at.y) + (p.z - at.z) * (p.z - at.z);
        // The first candidate is taken whatever its distance, so the starting 0 in best is never
        // compared. On a tie the earlier entry stays.
        if (nearest == nullptr || d < best) {
            nearest = near[i]->ref.marker;
            best = d;
        }
    }
    return nearest;
}

// Whether nothing of the map lies within height above the point.
bool ClearAbove(const Vec3f& at, float height) {
    // top is a local because the collision call takes it as a writable point.
    Vec3f top = { at.x, at.y + height, at.z };
    Vec3f normal;
    return mapmodel_collision_line(&at, &top, &normal, 0) == nullptr;
}

// For targets that use up the egg visibly. prop was passed in by value, so the break does not need
// the projectile that was just released.
void ReleaseAndBreak(uint8_t prop) {
    fx_projectile_current_release();
    fx_egg_break(prop);
}

// The touched kind's answer to the egg.
void Hit(int32_t kind, ActorMarker* target, uint8_t prop, const Vec3f& at) {
    // Each case decides whether the egg is spent. Where a condition fails, nothing is released and
    // the egg flies on.
    switch (kind) {
        case 51:
            // The order matters: the target is hit only when there is room above the egg, and the
            // egg is released only when the hit reports success.
            if (ClearAbove(at, 50.0f) && egg_hit_kind51(target)) {
                fx_projectile_current_release();
            }
            break;
        case 52:
            if (ClearAbove(at, 60.0f) && egg_hit_kind52(target)) {
                fx_projectile_current_release();
            }
            break;
        case 76:
            fx_projectile_current_release();
            overlay2_set_state(1);
            break;
        case 77:
            fx_projectile_current_release();
            overlay2_set_state(2);
            break;
        case 171:
            // Once the counter has reached its target, further eggs neither count nor get
            // released.
            if (ClearAbove(at, 30.0f) && overlay4_counter_get() < overlay4_counter_target()) {
                fx_projectile_current_release();
                overlay4_counter_increment();
            }
            break;
        case 174:
            if (egg_can_hit_kind174(target)) {
                fx_projectile_current_release();
                egg_hit_kind174(target);
            }
            break;
        case 187:
            egg_hit_kind187(target);
            fx_projectile_current_release();
            break;
        case 252:
            if (egg_can_hit_kind252(target)) {
                egg_hit_kind252(target);
                ReleaseAndBreak(prop);
            }
            break;
        case 430:
            // Nothing is done to the target here; the egg just breaks on it.
            ReleaseAndBreak(prop);
            break;
        case 386:
            fx_projectile_current_release();
            egg_hit_kind386(target);
            break;
        default:
            break;
    }
}

} // namespace

// Lets the current projectile act on the nearest actor and returns the kind it touched, or 0 when
// there is no egg or nothing in reach. The kind is returned even if the egg had no effect on it.
int32_t fx_egg_touch(uint8_t prop, int32_t) {
    ActorMarker* egg = fx_projectile_current_marker();
    if (egg == nullptr) {
        return 0;
    }
    RadiusSet(egg, kTouchRadius);
    Vec3f at;
    fxprop_get_position(prop, &at);
    ActorMarker* target = NearestActor(egg, at);
    if (target == nullptr) {
        return 0;
    }
    // Read before the target is told of the hit, so the result does not depend on what the hit
    // does to it.
    const int32_t kind = marker_kind_get(target);
    // A touch handled by the dispatch ends here, without the built-in answer in Hit and without
    // the shock effect.
    if (actor_touch_dispatch(egg, target)) {
        return kind;
    }
    Hit(kind, target, prop, at);
    // Also reached for kinds that Hit has no case for, so these still show the shock. Markers that
    // belong to no actor get none.
    if (ActorRecord* actor = ActorOf(target)) {
        actor_shock_effect_spawn(actor, kShockKind);
    }
    return kind;
}

// Collision handler that works by slot, not on the current projectile as fx_egg_touch does. A
// touch whose attribute bits are zero is ignored and the egg keeps flying.
void fx_egg_touch_callback(ActorMarker* own, ActorMarker* other, const void* attributes, int32_t) {
    // The egg is the one whose marker was touched, whichever projectile is current.
    const int32_t slot = own != nullptr ? own->userValue : -1;
    if (!fx_projectile_is_live(slot) || touchattr_bits_2_4(attributes) == 0) {
        return;
    }
    const ActorRecord* actor = ActorOf(other);
    // The egg breaks on anything but actor 669, including markers with no actor behind them. On
    // 669 it only disappears.
    if (actor == nullptr || actor_id_of(actor) != kUnbreakingActor) {
        // Must come before the release, because the prop is looked up through the slot.
        fx_egg_break(fx_projectile_prop_of(slot));
    }
    fx_projectile_release(slot);
}
