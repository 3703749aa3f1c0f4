// The hub's note doors: each opens once the player's note total reaches its cost and
// the player walks up to it; it dissolves in a shower of sparks, sets its progress flag
// and is gone for good. A teammate's opening dissolves it without the player.
#include "core2/lair/lair.h"

#include "core1/music.h"
#include "core2/actor/abilityprogress.h"
#include "core2/actor/actor.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/markers.h"
#include "core2/fx/particle.h"
#include "core2/gc/dialog.h"
#include "core2/gc/dialoghint.h"
#include "core2/hud/hudcounters.h"
#include "core2/lair/lair_internal.h"
#include "core2/model/modelrender.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"
#include "core2/util/rand.h"
#include "core2/world/envobj.h"
#include "core2/zv/player.h"
#include "core2/zv/playerstate.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Patches/NoteDoorNumbers.h"

#include <cmath>

namespace {

constexpr int32_t kDoors = 12;
// Door 1 uses progress flag 58 and door 12 uses flag 69.
constexpr int32_t kOpenFlagOffset = 57;
// Doors 2 to 7 also stand open while global flags 102 to 107 are set.
constexpr int32_t kCheatDoorFirst = 2;
constexpr int32_t kCheatDoorLast = 7;
constexpr int32_t kCheatFlagOffset = 100;
constexpr int32_t kNoteDoorAbility = 19;

constexpr float kGlowStep = 3.5f;
constexpr float kGlowMax = 255.0f;
// A dissolve takes 37 updates: 36 steps bring 255 down to 3, and the next one goes to 0.
constexpr int32_t kAlphaStep = 7;
constexpr float kHudRadius = 500.0f;
constexpr float kHintRadius = 290.0f;
constexpr float kNodeRadius = 140.0f;
constexpr float kOwnRadius = 290.0f;
constexpr int32_t kNoteCounter = 12;
constexpr int32_t kCostTextOpen = 3940;
constexpr int32_t kHintFlag = 176;
constexpr int32_t kTrack = 67;
constexpr int32_t kTrackVolume = 32700;
constexpr float kTrackSeconds = 2.4f;
constexpr int32_t kLockKind = 2;
constexpr int32_t kInterruptDone = 53;
constexpr int32_t kGlowEffect = 498;
constexpr int32_t kShadeEffect = 499;
constexpr int32_t kHookShowCost = 110;

struct NoteDoor {
    // Nonzero once a remote opening has been asked for.
    float remoteOpen;
    float glow;
    float glowStep;
    // Serves as state as well as opacity: 255 means the dissolve has not begun, and a lower value
    // means it is under way.
    int32_t alpha;
};
static_assert(sizeof(NoteDoor) <= sizeof(uint32_t) * ACTOR_LOCAL_WORDS, "the door's block fits");

NoteDoor& DoorOf(ActorRecord* actor) {
    return *reinterpret_cast<NoteDoor*>(actor->local);
}

int32_t OpenFlag(int32_t n) {
    return n + kOpenFlagOffset;
}

bool CheatOpen(int32_t n) {
    return n >= kCheatDoorFirst && n <= kCheatDoorLast && flags_global_get(n + kCheatFlagOffset);
}

void Glow(NoteDoor& d) {
    // Swings between 0 and 255, turning at each end. At 3.5 per update, one way takes 73 updates.
    d.glow += d.glowStep;
    if (d.glow >= kGlowMax) {
        d.glow = kGlowMax;
        d.glowStep = -kGlowStep;
    } else if (d.glow <= 0.0f) {
        d.glow = 0.0f;
        d.glowStep = kGlowStep;
    }
}

float DistanceToPlayer(const Vec3f& point) {
    Vec3f player;
    player_pos_get(&player);
    const float dx = player.x - point.x;
    const float dy = player.y - point.y;
    const float dz = player.z - point.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Whether the door is on screen, with the points of its model nodes 5 and 6.
bool NodesOnScreen(ActorRecord* actor, Vec3f* a, Vec3f* b) {
    *a = actor->position;
    *b = actor->position;
    // The second lookup is skipped when the first fails. Giving both points the actor's position
    // beforehand keeps them defined in that case.
    return marker_node_position(actor->marker, 5, a) && marker_node_position(actor->marker, 6, b);
}

float Between(float low, float high) {
    return rand_range(low, high);
}

void Sparks(ActorRecord* actor, const Vec3f& a, const Vec3f& b, int32_t count) {
    for (int32_t i = 0; i < count; i++) {
        // Each spark gets an emitter of its own, because position and tint are drawn anew for
        // each. When no emitter can be had, the rest of the shower is dropped.
        ParticleEmitter* emitter = particle_emitter_new(1);
        if (emitter == nullptr) {
            return;
        }
        // The two nodes may lie in either order on an axis, so each range is sorted before a point
        // is drawn from it.
        const Vec3f at = { Between(std::fmin(a.x, b.x), std::fmax(a.x, b.x)),
                           Between(std::fmin(a.y, b.y), std::fmax(a.y, b.y)),
                           Between(std::fmin(a.z, b.z), std::fmax(a.z, b.z)) };
        const int32_t tint[3] = { static_cast<int32_t>(Between(195.0f, 255.0f)),
                                  static_cast<int32_t>(Between(125.0f, 255.0f)), 0 };
        particle_emitter_set_model(emitter, 1808);
        particle_emitter_set_position(emitter, &at);
        particle_emitter_set_color(emitter, tint);
        particle_emitter_set_alpha(emitter, DoorOf(actor).alpha);
        particle_emitter_set_scale_range(emitter, 0.13f, 0.18f);
        particle_emitter_set_end_scale_range(emitter, 0.08f, 0.13f);
        particle_emitter_set_acceleration_range(emitter, -10.0f, 0.0f, -10.0f, 10.0f, 1600.0f, 10.0f);
        particle_emitter_set_interval_range(emitter, 0.0f, 0.01f);
        particle_emitter_set_lifetime_range(emitter, 1.4f, 1.4f);
        particle_emitter_set_velocity_range(emitter, -100.0f, 0.0f, -100.0f, 100.0f, 100.0f, 100.0f);
        particle_emitter_spawn(emitter, 1);
    }
}

// Whether the player may open the door now; shows the note counter and the hint.
bool Waiting(ActorRecord* actor, int32_t n) {
    // The result is true while the door must stay shut. A door whose flag is already set also
    // gives true, so it does not start a dissolve of its own.
    if (flags_progress_get(OpenFlag(n)) || !ability_test_bit(kNoteDoorAbility)) {
        return true;
    }
    if (DistanceToPlayer(actor->position) < kHudRadius && dialog_current_id() != kCostTextOpen) {
        hud_counter_show(kNoteCounter);
    }
    // The costs are counted from 0, so door 1 reads entry 0. A total equal to the cost is enough.
    // Door 1 gives no hint.
    if (gamestate_level_scores_total() < NoteDoorNumbers_GetCost(n - 1)) {
        if (n > 1 && DistanceToPlayer(actor->position) < kHintRadius) {
            dialog_hint_global_once(kHintFlag, 0);
        }
        return true;
    }
    return false;
}

void Dissolve(ActorRecord* actor, int32_t n, bool remote) {
    NoteDoor& d = DoorOf(actor);
    Vec3f a;
    Vec3f b;
    const bool onScreen = NodesOnScreen(actor, &a, &b);
    // Runs until the first alpha step has been taken, so the lock and the music are started once.
    // A player still too far away leaves alpha at 255, and the whole test is repeated on the next
    // update.
    if (d.alpha == 255) {
        if (!remote) {
            // On screen the distance is taken from the middle between the nodes, at the actor's
            // own height, with a radius of 140. Off screen there are no node points to use, so the
            // actor's position serves with the wider 290.
            Vec3f reference = onScreen ? Vec3f { (a.x + b.x) / 2.0f, actor->position.y, (a.z + b.z) / 2.0f }
                                       : actor->position;
            if (DistanceToPlayer(reference) >= (onScreen ? kNodeRadius : kOwnRadius)) {
                return;
            }
            player_lock_push_or_pop(kLockKind);
        }
        music_track_play(kTrack, kTrackVolume);
        delay_music_stop(kTrackSeconds, kTrack);
    }
    // The test before subtracting keeps alpha from going below 0, so the end is exactly 0.
    d.alpha = d.alpha < kAlphaStep ? 0 : d.alpha - kAlphaStep;
    if (d.alpha > 0) {
        if (onScreen) {
            // The shower thins as the door goes: 22 sparks at alpha 248, and none once alpha is
            // below 11.
            Sparks(actor, a, b, d.alpha / 11);
        }
        return;
    }
    // For a remote opening this function neither records the flag nor touches the player's lock,
    // since the player here did not open the door.
    if (!remote) {
        flags_progress_set(OpenFlag(n), 1);
        player_lock_push_or_pop(0);
        player_interrupt(kInterruptDone);
    }
    actor_remove(actor->marker);
}

void SetEffectAlpha(ActorMarker* marker, int32_t meshId, int32_t alpha) {
    if (EnvMover* effect = actorfx_find_kind3(marker->vertexEffects, meshId)) {
        const int32_t colour[4] = { 255, 255, 255, alpha };
        // The same colour at both ends and a time of 0 make the tween set the alpha at once. A
        // model without the effect is left alone.
        envobj_color_tween_start2(effect, colour, colour, 0.0f);
    }
}

} // namespace

void lair::NoteDoorOpenRemotely(ActorRecord* door) {
    // Only leaves a mark. The next regular update sees it, skips the note count and the distance
    // test, and begins the dissolve.
    DoorOf(door).remoteOpen = 1.0f;
}

void hub_note_door_update(ActorRecord* actor) {
    const int32_t n = lair::SpawnNumber(actor);
    NoteDoor& d = DoorOf(actor);
    if (lair::FirstUpdate(actor)) {
        d.alpha = 255;
        d.glow = 0.0f;
        d.glowStep = kGlowStep;
        // The range check also protects what follows: later updates use n to find the flag and,
        // less one, the cost.
        if (n < 1 || n > kDoors || flags_progress_get(OpenFlag(n)) || CheatOpen(n)) {
            actor_remove(actor->marker);
        }
        return;
    }
    actor_defer_draw_uncollidable(actor);
    Glow(d);
    const bool remote = d.remoteOpen != 0.0f;
    // A dissolve under way goes on to its end.
    if (!remote && d.alpha == 255 && Waiting(actor, n)) {
        return;
    }
    Dissolve(actor, n, remote);
}

void hub_note_door_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    ActorRecord* actor = marker_get_actor(marker);
    const int32_t glow = static_cast<int32_t>(DoorOf(actor).glow);
    SetEffectAlpha(marker, kGlowEffect, glow);
    // The two effects are kept complementary, so one brightens by as much as the other fades.
    SetEffectAlpha(marker, kShadeEffect, 255 - glow);
    const int32_t n = lair::SpawnNumber(actor);
    const bool showCost = PortEnhancements_VanillaBehavior(kHookShowCost, true, n, marker);
    for (int32_t selector = 1; selector <= kDoors; selector++) {
        // All twelve selectors are written, so only the door's own number can be on, and none is
        // when a listener withholds the cost.
        model_draw_selector_set(selector, showCost && selector == n ? 1 : 0);
    }
    actor_draw_mode1(marker, gfx, mtx, vtx);
}
