// What a hit does to an actor: the default collision handler lowers the health of
// the part hit, knocks a bundle out of the actor by the hit's damage class, runs the
// marker's part callbacks and plays the hit sound; and the small hit bursts.
#include "core2/actor/actor_hits.h"

#include "core1/math_trig.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actors.h"
#include "core2/ch/spawnqueue.h"
#include "core2/ch/touchtable.h"
#include "core2/world/cubegrid.h"
#include "core2/world/cubeprop.h"
#include "core2/fx/effects.h"
#include "core2/actor/markers.h"
#include "core2/ch/shared_actors.h"
#include "core2/zv/player.h"
#include "port/Enhancements/Events/PortEnhancements.h"

#include <algorithm>

namespace {

// Hits reach actor_collision_default as one packed word. It lowers the part's health and then
// works in a fixed order: class bundle, burst, part callback, sound. Spawning and callbacks can
// disturb the actor array, so the marker serves as the lasting handle and the record is looked up
// again after them. The area functions pick actors by distance and filters, and offer each one to
// the touch table before falling back to a marker callback.
constexpr int32_t kBundleAllowedBehaviour = 19;
constexpr int32_t kImmuneToAll = 3;
constexpr int32_t kMaxDamageClass = 5;
constexpr int32_t kFullHealth = 99;
// The bundle number is a base plus a small value. Classes 1 to 5 give 25 to 29, or 34 to 38 with
// the alternate base, and knock-off bundles 1 to 3 give 22 to 24.
constexpr int32_t kAltBundleBase = 33;
constexpr int32_t kBundleBase = 24;
constexpr int32_t kKnockOffBundleBase = 21;
constexpr int32_t kNoBundleKindFirst = 417;
constexpr int32_t kNoBundleKindLast = 420;
constexpr int32_t kLastPart = 2;
constexpr int32_t kHitNode = 32;
constexpr int32_t kHitSpotActorId = 247;
constexpr int32_t kHitSpotRadii = 4;
constexpr int32_t kNodePropClass = 3;
constexpr int32_t kPlayerMarkerKind = 1;
constexpr int32_t kTransformBig = 5;
// The hit sound: sound 29, volume field 812, pitch field 1023, heard over the actor's
// radius plus 500, fully within half of that.
constexpr uint32_t kHitSound = 29u | (812u << 11) | (1023u << 21);
constexpr float kHearingBase = 500.0f;
constexpr uint32_t kFlagAltHit = 0x40u;
constexpr uint32_t kFlagPartAlways = 0x400000u;
constexpr uint32_t kMiscHitFlashLow = 0x80000000u;
constexpr int32_t kBurstColour[4] = { 255, 255, 255, 200 };

struct HitAttributes {
    int32_t bundle;
    int32_t damage;
    int32_t damageClass;
    int32_t part;
    bool hurtsPlayer;
};

HitAttributes Decode(const void* attributes) {
    // Null attributes count as 0: part 0, no damage, no bundle. The word 0x0789 gives bundle 1,
    // damage 2, no hurt to the player, class 7 cut to 5, and part 1.
    const uint16_t word = attributes != nullptr ? *static_cast<const uint16_t*>(attributes) : 0;
    return { word & 0x3, (word >> 2) & 0x7, std::min((word >> 7) & 0x7, kMaxDamageClass), (word >> 10) & 0x3,
             ((word >> 5) & 0x3) != 0 };
}

Vec3f PropPosition(const ActorMarker* marker) {
    Vec3i at;
    marker_position_get(marker, &at);
    return { static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(at.z) };
}

bool HasOwnNodes(const ActorMarker* marker) {
    return marker->nodeTable != nullptr && marker->nodeTable != MARKER_SHARED_NODE_TABLE;
}

bool IsZero(const Vec3f& v) {
    return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}

bool HitSpotFilter(NodeProp* node, int32_t, float) {
    return nodeprop_is_hit_spot(node);
}

// Where a part-2 knock-off bundle leaves the actor: its hit node, the nearest hit spot
// of the map, or above the actor by its radius.
Vec3f KnockOffPoint(ActorRecord* actor) {
    ActorMarker* marker = actor->marker;
    const int32_t radius = marker_radius_get(marker);
    Vec3f at = { 0.0f, 0.0f, 0.0f };
    if (HasOwnNodes(marker)) {
        actor_node_position(actor, kHitNode, &at);
        // An all-zero position counts as no node found, and the search goes on to the next choice.
        if (!IsZero(at)) {
            return at;
        }
    }
    if (actor->miscWord & ACTOR_MISC_HIT_NEAR_PROP) {
        Vec3i from;
        vec3i_from_vec3f(&from, &actor->position);
        Cube* cube = nullptr;
        void* entry = nullptr;
        // The filter is shared state of the prop search, so it is cleared as soon as the search
        // returns; otherwise later searches would find hit spots only. The reach is four radii, so
        // radius 50 searches 200 units.
        prop_hit_filter_set(HitSpotFilter, 0);
        const int32_t found = cubegrid_find_nearest_prop(&from, &cube, &entry, kNodePropClass, kHitSpotRadii * radius);
        prop_hit_filter_clear();
        if (found == kNodePropClass && entry != nullptr) {
            const auto* node = static_cast<const NodeProp*>(entry);
            return { static_cast<float>(node->x), static_cast<float>(node->y), static_cast<float>(node->z) };
        }
    }
    at = actor->position;
    at.y += static_cast<float>(radius);
    return at;
}

void KnockOff(ActorRecord* actor, int32_t bundle) {
    const Vec3f at = KnockOffPoint(actor);
    // The spawn goes through the queue, whose arguments are plain words, so each float is
    // converted with spawnqueue_float_word. Their order must match the parameters of
    // spawn_bundle_at_angle.
    spawnqueue_add5(spawn_bundle_at_angle, static_cast<uintptr_t>(bundle + kKnockOffBundleBase),
                    spawnqueue_float_word(at.x), spawnqueue_float_word(at.y), spawnqueue_float_word(at.z),
                    spawnqueue_float_word(player_facing_get()));
}

// The bundle a hit of damage class c knocks out of the actor; the array may move.
void BundleForClass(ActorMarker* marker, ActorMarker* other, int32_t damageClass) {
    ActorRecord* actor = marker_get_actor(marker);
    if (!PortEnhancements_VanillaBehavior(kBundleAllowedBehaviour, 1, actor_id_of(actor))) {
        return;
    }
    const Vec3f from = PropPosition(marker);
    const Vec3f to = other != nullptr ? PropPosition(other) : from;
    // The bundle leaves at a right angle to the line between the two markers: a yaw of 300 plus 90
    // is 390, which wraps to 30. Angle and damage class are set ahead of the spawn call because
    // they are not among its arguments.
    bundle_set_angle(math_angle_wrap_360(vec2f_yaw_between(from.x, from.z, to.x, to.z) + 90.0f));
    actor_last_hit_damage_set(damageClass);
    // Tested before the kind, so an actor with this flag gives a bundle even if its kind lies in
    // the excluded range 417 to 420.
    if (actor->flagWord & kFlagAltHit) {
        bundle_spawn_from_actor(damageClass + kAltBundleBase, actor);
    } else if (const int32_t kind = marker_kind_get(marker); kind < kNoBundleKindFirst || kind > kNoBundleKindLast) {
        bundle_spawn_from_actor(damageClass + kBundleBase, actor);
    }
}

void HitSound(ActorRecord* actor) {
    const float reach = static_cast<float>(marker_radius_get(actor->marker)) + kHearingBase;
    // Radius 100 gives a reach of 600, a near distance of 300 and a far distance of 3000. Both are
    // packed as 16-bit halves, far in the upper one, so a reach above 13107 would wrap the far
    // distance.
    const auto nearDistance = static_cast<uint32_t>(static_cast<int32_t>(0.5f * reach)) & 0xFFFFu;
    const auto farDistance = static_cast<uint32_t>(static_cast<int32_t>(5.0f * reach)) & 0xFFFFu;
    sfx_play_packed_at(kHitSound, &actor->position, nearDistance | (farDistance << 16));
}

void Burst(ActorRecord* actor, ActorMarker* other, const Vec3f& at) {
    const bool flag = !(actor->miscWord & kMiscHitFlashLow);
    fx_burst_spawn(&at, nullptr, kBurstColour, flag, 0.75f, 0.0f, 125, 250, 0);
    int32_t kind = 0;
    // The other marker is read without a null test, so callers must rule out null first, as both
    // hit-effect functions do.
    if (marker_kind_get(other) == kPlayerMarkerKind) {
        kind = 1;
    } else if (player_transform_get_fwd() == kTransformBig) {
        kind = 2;
    }
    fx_burst_big_spawn(&at, flag, kind);
}

} // namespace

void actor_collision_default(ActorMarker* marker, ActorMarker* other, const void* attributes, int32_t) {
    HitAttributes hit = Decode(attributes);
    // Only parts 0 to 2 exist: a hit naming part 3 has nothing to lower.
    if (hit.part > kLastPart) {
        return;
    }
    if ((player_hurt_immunity_get() == kImmuneToAll || !player_state_interruptible()) && hit.hurtsPlayer) {
        return;
    }
    // A part-0 hit without damage counts only if it comes from a marker of kind 0. It is then
    // raised to damage 1, the strongest value.
    if (hit.part == 0 && hit.damage == 0) {
        if (other == nullptr || marker_kind_get(other) != 0) {
            return;
        }
        hit.damage = 1;
    }
    ActorRecord* actor = marker_get_actor(marker);
    if (hit.damage != 0) {
        uint8_t& health = actor->partHealth[hit.part];
        // Damage is a divisor, so smaller numbers hurt more. Damage 1 takes 100 and empties a full
        // 99 at once, while damage 3 takes 33 and needs three hits: 66, 33, 0. The floor of 0
        // keeps the byte from wrapping.
        health = static_cast<uint8_t>(std::max(health - 100 / hit.damage, 0));
        if (health != 0 && hit.damage > 1) {
            // A part that survives drops a smaller bundle: class 5 becomes 2, and class 1 becomes
            // 0, which means no bundle and no sound.
            hit.damageClass /= 2;
        }
    }
    if (hit.damageClass != 0) {
        BundleForClass(marker, other, hit.damageClass);
        actor = marker_get_actor(marker);
    }
    if (hit.damage == 0) {
        return;
    }
    if ((hit.part == 2 && (actor->miscWord & ACTOR_MISC_HIT_PART2)) ||
        (hit.part == 1 && (actor->miscWord & ACTOR_MISC_HIT_PART1))) {
        actor_hit_effect(actor, other);
    }
    bool partTriggered = true;
    int32_t part = hit.part;
    // An emptied part runs its own callback. A part that still has health runs the callback of the
    // part below it, and only with the flag set: part 2 going from 99 to 49 calls callback 1. Part
    // 0 has none below it, so the hit ends there.
    if (actor->partHealth[part] != 0) {
        if (part == 0) {
            return;
        }
        partTriggered = (actor->flagWord & kFlagPartAlways) != 0;
        part -= 1;
    }
    if (partTriggered) {
        // Parts 0 and 1 are refilled to 99 when triggered. Part 2 keeps its 0, so each later
        // damaging hit on it triggers again.
        if (part != kLastPart) {
            actor->partHealth[part] = kFullHealth;
        } else if (hit.bundle != 0) {
            KnockOff(actor, hit.bundle);
        }
        marker_collision_callback_call(marker, other, part);
        // After callback 0 the record is not touched again. After the others it is fetched anew
        // and checked for null before the sound.
        if (part == 0) {
            return;
        }
        actor = marker_get_actor(marker);
    }
    if (hit.damageClass != 0 && actor != nullptr) {
        HitSound(actor);
    }
}

void actor_hit_effect(ActorRecord* actor, ActorMarker* other) {
    if (other == nullptr) {
        return;
    }
    const float radius = static_cast<float>(marker_radius_get(actor->marker));
    Vec3f at = actor->position;
    at.y += (actor->miscWord & kMiscHitFlashLow) ? radius / 2.0f : radius;
    Burst(actor, other, at);
}

void actor_hit_effect_at_node(ActorRecord* actor, ActorMarker* other, int32_t node) {
    if (other == nullptr) {
        return;
    }
    Vec3f at;
    actor_node_position(actor, node, &at);
    Burst(actor, other, at);
}

bool nodeprop_is_hit_spot(const NodeProp* node) {
    return node->actorId == kHitSpotActorId;
}

bool actor_area_hit(const Vec3f* point, float radius, int32_t attackKind, ActorAreaFilterFn filter,
                    ActorMarker* attacker) {
    bool any = false;
    // A hit may remove actors or spawn others: the array is read again each turn.
    for (int32_t slot = 0; slot < actor_array_count(); slot++) {
        ActorRecord* actor = actor_array_at(slot);
        ActorMarker* marker = actor->marker;
        // The marker's own filter runs last, on actors already within range. It gets the attacker
        // as given, which is null for actor_area_hit_anon, so such filters must cope with null.
        if (actor_removal_pending(actor) || !(marker->slotWord & MARKER_COLLIDABLE) ||
            (filter != nullptr && !filter(actor, slot)) || !vec3f_within_radius(&actor->position, point, radius) ||
            (marker->filter != nullptr && !marker->filter(marker, attacker))) {
            continue;
        }
        // An accepted actor counts as hit even if no callback is set. Without a row in the touch
        // table, the attack kind picks callback 0 to 2, and other kinds call nothing.
        any = true;
        if (!actor_touch_dispatch(attacker, marker)) {
            marker_collision_callback_call(marker, attacker, attackKind);
        }
    }
    return any;
}

bool actor_area_hit_by_player(const Vec3f* point, float radius, int32_t attackKind, ActorAreaFilterFn filter) {
    return actor_area_hit(point, radius, attackKind, filter, player_marker_get());
}

bool actor_area_hit_anon(const Vec3f* point, float radius, int32_t attackKind, ActorAreaFilterFn filter) {
    return actor_area_hit(point, radius, attackKind, filter, nullptr);
}
