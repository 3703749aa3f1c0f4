// The statue and its two egg targets: a projectile entering either target's trigger
// sets its map flag (0 or 1); the first hit makes the statue react once, the second
// plays its opening, which sets map flag 16 for the slab. Near either target the player
// is told once what to do.
#include "core2/qv/desert.h"
#include "core2/qv/desert_internal.h"

#include "core1/music.h"
#include "core2/ch/spawnqueue.h"
#include "core2/fx/projectile.h"
#include "core2/gc/dialog.h"
#include "core2/gc/parade.h"
#include "core2/map/mapspecificflags.h"
#include "core2/nc/camera_script.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/world/cubegrid.h"
#include "core2/zv/player.h"
#include "core2/zv/playerquery.h"
#include "port/Enhancements/Events/PortEnhancements.h"

#include <initializer_list>
#include <utility>

using namespace desert;
using creature::Countdown;
using creature::CountdownSet;

namespace {

// The two triggers and the statue communicate through map flags alone: a hit sets a target's flag,
// and the waiting statue reads both flags on its updates and picks an animation. Two further flags
// latch the reaction and the opening, so each is started once from there. Both animations lead
// back to waiting, and the opening raises the slab's flag shortly before it ends. Under the global
// parade flag the opening can also be started by a delayed call, and then the slab's flag is left
// alone.
constexpr int32_t kTargetAFlag = 0;
constexpr int32_t kTargetBFlag = 1;
constexpr int32_t kReactedFlag = 14;
constexpr int32_t kOpeningFlag = 15;
constexpr int32_t kOpenFlag = 16;
constexpr int32_t kHintFlag = 20;
constexpr int32_t kParadeFlag = 193;
constexpr int32_t kParadeValue = -3;
constexpr int32_t kSceneBehaviour = 72;
constexpr int32_t kTargetEffect = 78;

enum StatueState { kWaiting = 1, kReacting = 2, kOpening = 3 };

// Local words: point A, point B and the reference point, three floats each.
constexpr int32_t kPointA = 0;
// Each point fills three words in a row, so A takes 0 to 2, B takes 3 to 5 and the reference 6 to
// 8. A new local must start at 9 or later.
constexpr int32_t kPointB = 3;
constexpr int32_t kReference = 6;

// Looks for the node nearest the reference point and turns its whole-number coordinates into
// floats; the fallback serves when no such node is found.
Vec3f NodeNear(int32_t nodeActor, const Vec3f& reference, const Vec3f& fallback) {
    const NodeProp* node = nodeprop_find_near_point(nodeActor, &reference);
    if (node == nullptr) {
        return fallback;
    }
    return { static_cast<float>(node->x), static_cast<float>(node->y), static_cast<float>(node->z) };
}

void FindPoints(ActorRecord* statue) {
    Vec3f reference;
    // The reference has to be settled first, since both target points are searched from it.
    if (!nodeprop_position_by_id(817, &reference)) {
        reference = { -2569.0f, 2997.0f, 5884.0f };
    }
    LocalVecSet(statue, kReference, reference);
    LocalVecSet(statue, kPointA, NodeNear(815, reference, { -1394.0f, 2811.0f, 6277.0f }));
    LocalVecSet(statue, kPointB, NodeNear(816, reference, { -1424.0f, 2811.0f, 5463.0f }));
}

void PlayFromStart(ActorRecord* statue, int32_t state) {
    actor_state_play_from_start(statue, state);
}

void PlayPacked(uint32_t sound, uint32_t volume) {
    // The volume is packed in steps of 32: 32000 becomes 1000 and 32736 becomes 1023.
    sfx_play_packed(creature::Packed(sound, volume / 32, 818));
}

bool Near(const Vec3f& player, const Vec3f& point) {
    return vec3f_distance(&player, &point) < 100.0f;
}

void Hint(ActorRecord* statue) {
    if (flags_map_get(kHintFlag) || player_movement_class() != MOVEMENT_CLASS_FREE) {
        return;
    }
    Vec3f player;
    player_pos_fetch(&player);
    // The dialog is asked for only near a target, and the flag is set only if it started, so a
    // refused hint is tried again.
    if ((Near(player, LocalVec(statue, kPointA)) || Near(player, LocalVec(statue, kPointB))) &&
        dialog_start(2683, 0, nullptr, nullptr, nullptr, nullptr)) {
        flags_map_set(kHintFlag, 1);
    }
}

void Wait(ActorRecord* statue) {
    const bool a = flags_map_get(kTargetAFlag);
    const bool b = flags_map_get(kTargetBFlag);
    // Differing flags mean exactly one target is hit. If both are hit before the statue looks, the
    // reaction is skipped and the opening below starts directly.
    if (!flags_map_get(kReactedFlag) && a != b) {
        flags_map_set(kReactedFlag, 1);
        PlayFromStart(statue, kReacting);
        // Number of passes React lets the animation make: 1 ends it on the first crossing of 0.99.
        CountdownSet(statue, 1);
        return;
    }
    // A second hit during the reaction is not lost: its flag stays set, and this test sees it once
    // the statue is waiting again.
    if (!flags_map_get(kOpeningFlag) && a && b) {
        flags_map_set(kOpeningFlag, 1);
        // The condition covers only the player lock and the camera script; the flag and the
        // animation go ahead either way.
        if (PortEnhancements_VanillaBehavior(kSceneBehaviour, true, 3)) {
            player_lock_push_or_pop(2);
            camera_script_start(0);
        }
        PlayFromStart(statue, kOpening);
    }
}

void React(ActorRecord* statue) {
    for (const float phase : { 0.2f, 0.45f, 0.8f }) {
        if (actor_anim_crossed(statue, phase)) {
            PlayPacked(212, 32000);
        }
    }
    if (actor_anim_crossed(statue, 0.99f)) {
        CountdownSet(statue, Countdown(statue) - 1);
        if (Countdown(statue) == 0) {
            dialog_start(2684, 4, nullptr, nullptr, nullptr, nullptr);
            // Also marks the hint as given, so a player who has already hit a target is not told
            // how to do it.
            flags_map_set(kHintFlag, 1);
            PlayFromStart(statue, kWaiting);
        }
    }
}

void Open(ActorRecord* statue) {
    if (actor_anim_crossed(statue, 0.135f) || actor_anim_crossed(statue, 0.3f)) {
        PlayPacked(212, 32000);
    }
    if (actor_anim_crossed(statue, 0.63f)) {
        PlayPacked(213, 32736);
    }
    if (actor_anim_crossed(statue, 0.83f)) {
        PlayPacked(214, 32736);
    }
    // Set at 0.94, before the state changes at 0.99. A replay under the parade flag shows the same
    // animation without moving the slab.
    if (actor_anim_crossed(statue, 0.94f) && !flags_global_get(kParadeFlag)) {
        flags_map_set(kOpenFlag, 1);
    }
    if (actor_anim_crossed(statue, 0.99f)) {
        PlayFromStart(statue, kWaiting);
    }
}

// Receives the marker as an integer and resolves it when the delay is over, so a statue that has
// gone by then is skipped.
void OpenLater(uint64_t marker) {
    if (ActorRecord* statue = marker_get_actor(reinterpret_cast<ActorMarker*>(marker))) {
        PlayFromStart(statue, kOpening);
    }
}

void TargetHit(int32_t flag, int32_t otherFlag, ActorMarker* projectile) {
    if (projectile == nullptr) {
        return;
    }
    // A further projectile at the same target changes nothing and plays nothing; it is just freed
    // at the end.
    if (!flags_map_get(flag)) {
        flags_map_set(flag, 1);
        Vec3i at;
        // The position must be read before the projectile is freed, since the effect appears where
        // it struck.
        marker_position_get(projectile, &at);
        spawnqueue_add4(spawn_actor_at_float, kTargetEffect, spawnqueue_float_word(static_cast<float>(at.x)),
                        spawnqueue_float_word(static_cast<float>(at.y)), spawnqueue_float_word(static_cast<float>(at.z)));
        music_track_play(43, 22000);
        // True on the second target, whichever order they were hit in, because each trigger passes
        // the other's flag.
        if (flags_map_get(otherFlag)) {
            delay_music_play(2.0f, 45, 32767);
        }
    }
    fx_projectile_free_by_marker(projectile);
}

} // namespace

void overlay4_statue_update(ActorRecord* actor) {
    actor_defer_draw_uncollidable(actor);
    actor_anim_frameskip_clear(actor);
    if (FirstUpdate(actor)) {
        FindPoints(actor);
    }
    if (FirstOfVisit(actor)) {
        // The slab's flag starts each visit cleared, and only Open sets it again.
        flags_map_set(kOpenFlag, 0);
        if (flags_global_get(kParadeFlag) && parade_current_value() == kParadeValue) {
            delay_call_1(1.5f, OpenLater, reinterpret_cast<uintptr_t>(actor->marker));
        }
    }
    Hint(actor);
    switch (actor_state_get(actor)) {
        case kWaiting:
            Wait(actor);
            break;
        case kReacting:
            React(actor);
            break;
        case kOpening:
            Open(actor);
            break;
        default:
            break;
    }
}

void overlay4_egg_target_a(NodeProp*, ActorMarker* projectile) {
    TargetHit(kTargetAFlag, kTargetBFlag, projectile);
}

void overlay4_egg_target_b(NodeProp*, ActorMarker* projectile) {
    TargetHit(kTargetBFlag, kTargetAFlag, projectile);
}
