// The shark: not placed in the map but spawned 1000 from the player once the time
// without one passes the current limit while the player is in its water zone (1 s,
// or 60 s after a kill). It fades in with its own music, cruises, turns on the player,
// charges and bites, and fades away when the player leaves its water or gets far.
// Its health carries over between appearances within a visit.
#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/ch/creaturekit.h"
#include "core2/ch/creatures.h"
#include "core2/ch/sharedkinds.h"
#include "core2/ch/spawnqueue.h"
#include "core2/world/cubegrid.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/state/gameloop.h"
#include "core2/gc/dialog.h"
#include "core2/map/mapmodel.h"
#include "core2/map/mapspecificflags.h"
#include "core2/map/world_reset.h"
#include "core2/actor/markers.h"
#include "core2/util/rand.h"
#include "core2/ch/shared_actors.h"
#include "core2/zv/movestate.h"
#include "core2/zv/player.h"
#include "port/Enhancements/Events/PortEnhancements.h"

#include <algorithm>
#include <cmath>

using namespace creature;

namespace {

// The values are also the row numbers of kSharkAnims, so a state and its animation row have to
// move together.
enum SharkState : int32_t { kCruising = 1, kSwimming, kTurning, kCharging, kBiting, kHit = 8, kDying = 9 };
// Kept in the actor's local words. A fade-in can turn into a fade-out before it finishes, but
// nothing leads back from kFadingOut, so a shark that has begun to leave ends in removal.
enum Fade : uint32_t { kFadingIn = 0, kShown = 1, kFadingOut = 2 };

constexpr int32_t kSharkId = 0x68;
constexpr int32_t kParadeFlag = 193;
constexpr int32_t kParadeNode = 971;
constexpr int32_t kSpawnBehaviour = 30;
constexpr int32_t kTrack = 52;
constexpr int32_t kTauntLevel = 2;
constexpr int32_t kFirstTaunt = 2587;
constexpr int32_t kTauntCount = 4;
// A bit of the actor's own flagWord, so each appearance speaks at most once, while the count of
// lines spoken is kept in the map's flags.
constexpr uint32_t kTaunted = 0x80u;
constexpr uint32_t kSetUp = 0x400u;
constexpr float kLeaveAfter = 3.5f;
constexpr float kKillWait = 60.0f;
constexpr uint8_t kFullHealth = 99;
constexpr uint32_t kFadeWord = 0;
constexpr uint32_t kAlphaWord = 1;
constexpr int32_t kLeaveTimerWord = 2;

// State that outlives a single shark. wait is the seconds gathered with no shark alive, limit is
// what it must exceed, and savedHealth is handed from a freed shark to the next one spawned.
struct SharkModule {
    float wait = 0.0f;
    ActorMarker* live = nullptr;
    float limit = 1.0f;
    uint8_t savedHealth = kFullHealth;
    bool level9 = false;
};

SharkModule sShark;

int32_t SwimKind() {
    return sShark.level9 ? 15 : 9;
}

int32_t SpawnTestKind() {
    return sShark.level9 ? 16 : 12;
}

// A killed shark sets the wait for the next one and leaves it whole, whether its death
// played out or its fade ended first; any other carries its health to the next.
void SharkFreed(ActorRecord* actor) {
    // Until live is null again idle_zone_timer_update returns early, so this line is what restarts
    // the wait.
    sShark.live = nullptr;
    if (actor_state_get(actor) == kDying) {
        sShark.limit = kKillWait;
        sShark.savedHealth = kFullHealth;
    } else {
        sShark.savedHealth = actor->partHealth[2];
    }
    if (music_track_is_playing(kTrack)) {
        music_track_release(kTrack);
        music_track_stop(kTrack);
    }
}

// Runs from the spawn queue. A return before wait is cleared leaves it above the limit, so the
// zone timer queues another try on its next update with the player in the zone.
void Spawn() {
    Vec3f at;
    player_pos_get(&at);
    if (flags_global_get(kParadeFlag)) {
        if (const NodeProp* node = nodeprop_find_near_point(kParadeNode, &at); node != nullptr) {
            at = { static_cast<float>(node->x), static_cast<float>(node->y), static_cast<float>(node->z) };
        }
    } else {
        const float angle = rand_range(0.0f, 3.28f);
        at.x += std::cos(angle) * 1000.0f;
        at.z += std::sin(angle) * 1000.0f;
        const Vec3f above = { at.x, at.y + 1000.0f, at.z };
        Vec3f below = { at.x, at.y - 1000.0f, at.z };
        Vec3f normal;
        if (mapmodel_collision_line(&above, &below, &normal, 0xF800FF0Fu) == nullptr) {
            return;
        }
        at.y = below.y - 60.0f;
    }
    ActorRecord* shark = actor_spawn_at(kSharkId, &at, 0);
    if (shark == nullptr) {
        return;
    }
    sShark.live = shark->marker;
    // Health is put back before the first update. If the trial step below then fails, SharkFreed
    // saves this same value again and nothing is lost.
    shark->partHealth[2] = sShark.savedHealth;
    shark->local[kFadeWord] = kFadingIn;
    shark->local[kAlphaWord] = 0;
    LocalFloatSet(shark, kLeaveTimerWord, 0.0f);
    // Set before the trial step, because removing the actor there must still clear sShark.live.
    // Otherwise no later shark could be queued.
    marker_free_callback_set(shark->marker, SharkFreed);
    // A non-zero result from this trial movement means the place is unfit, and the shark goes
    // before its music starts.
    if (actor_movement_step(shark, SpawnTestKind()) != 0) {
        actor_remove(shark->marker);
        return;
    }
    if (!flags_global_get(kParadeFlag)) {
        actor_music_channel_set(shark, 5000, 750);
        music_location_lock_adjust(0);
        music_track_play(kTrack, 0);
        music_track_fade_to(kTrack, 0x7FFF, 750);
        music_location_lock_adjust(1);
    }
    sShark.wait = 0.0f;
    actor_movement_step(shark, SwimKind());
}

// Called again on each update while the leave timer is full or the death animation has stopped.
// The collision flags are cleared every time, but the check on the fade word lets the music fade
// and release happen just once.
void Leave(ActorRecord* actor) {
    marker_collidable_clear(actor);
    if (actor->marker->prop != nullptr) {
        actor->marker->prop->flags &= static_cast<uint16_t>(~PROP_FLAG_MESH_COLLISION);
    }
    if (actor->local[kFadeWord] == kFadingOut) {
        return;
    }
    actor_music_channel_set(actor, -1, 750);
    music_track_fade_to(kTrack, 0, 750);
    music_track_release(kTrack);
    actor->local[kFadeWord] = kFadingOut;
}

void StartForward(ActorRecord* actor, int32_t state) {
    actor_state_play_at(actor, state, 0.0f, 1);
}

// Sets both targets for the approach calls that follow in SharkStates. Pitch wraps at 360, so the
// 30 degree limit has two sides: 45 becomes 30, 200 becomes 330, and 350 or 10 pass unchanged.
void AimAtPlayer(ActorRecord* actor) {
    float yaw = 0.0f;
    float pitch = 0.0f;
    actor_yaw_to_player(actor, &yaw, &pitch);
    actor_target_yaw_set(actor, actor_yaw_to_player_xz(actor));
    int32_t p = actor_angle_wrap(static_cast<int32_t>(pitch));
    if (p >= 180 && p < 330) {
        p = 330;
    } else if (p > 30 && p < 180) {
        p = 30;
    }
    actor_target_pitch_set(actor, p);
}

// Counts updates, not seconds: a countdown of 120 is used up over 120 updates and the next one
// starts the turn. At zero the shark stops dead, may speak, and goes to kTurning.
void AttackCountdown(ActorRecord* actor) {
    if (Countdown(actor) != 0) {
        CountdownSet(actor, Countdown(actor) - 1);
        return;
    }
    actor->speed = 0.0f;
    if (map_current_level() == kTauntLevel && !(actor->flagWord & kTaunted)) {
        // The three bits from map flag 8 hold how many lines were spoken. With 2 stored, dialog
        // 2589 is tried and 3 is written back; if the dialog does not start, the count stays and
        // the line is tried at the next attack.
        const auto taunts = static_cast<int32_t>(flags_map_read_bits(8, 3));
        if (taunts < kTauntCount && dialog_start(kFirstTaunt + taunts, 0, nullptr, nullptr, nullptr, nullptr)) {
            flags_map_write_bits(8, static_cast<uint32_t>(taunts + 1), 3);
            actor->flagWord |= kTaunted;
        }
    }
    actor_state_play_at(actor, kTurning, 0.0f, -1);
}

// Leaving takes 3.5 seconds in a row of being over 2000 away (4000000 is that distance squared),
// in shallow water, or with the player outside zones 1 and 2. One update without any of these sets
// the timer back to zero.
void LeaveTimer(ActorRecord* actor) {
    const float d2 = static_cast<float>(actor_player_distance_sq(actor));
    const int32_t presence = zone_presence_get();
    const bool shallow = mapmodel_surface_height_at(&actor->position) - actor->position.y < 70.0f &&
                         mapmodel_ground_height_at(&actor->position) - actor->position.y < 70.0f;
    float timer = LocalFloat(actor, kLeaveTimerWord);
    if (d2 > 4000000.0f || shallow || (presence != 1 && presence != 2)) {
        timer = std::min(kLeaveAfter, timer + frametime_delta());
    } else {
        timer = 0.0f;
    }
    LocalFloatSet(actor, kLeaveTimerWord, timer);
    if (timer >= kLeaveAfter) {
        Leave(actor);
    }
}

void SharkStates(ActorRecord* actor) {
    switch (actor_state_get(actor)) {
        case kCruising:
            if (actor_state_play_at_chance(actor, kSwimming, 0.0f, 1, 0.03f)) {
                actor->speed = 4.0f;
            }
            // Runs after the random change to swimming, so with the countdown at zero the turn
            // wins: speed goes from 4 to 0 and the state becomes kTurning.
            AttackCountdown(actor);
            break;
        case kSwimming:
            actor_yaw_approach(actor, 3.0f);
            actor_pitch_approach(actor, 3.0f);
            actor_movement_step(actor, SwimKind());
            if (actor_yaw_near_target(actor, 3)) {
                actor_target_yaw_random(actor, static_cast<int32_t>(actor->yaw), 90, 150);
            }
            // At 0.0075 an update, swimming lasts about 133 updates on average before the shark
            // cruises again, unless an attack comes first.
            if (rand_unit() < 0.0075f) {
                actor_state_play(actor, kCruising);
            }
            AttackCountdown(actor);
            break;
        // The shark turns on the spot, with no movement step, until its yaw is within 3 of the
        // target. Only then does it charge.
        case kTurning:
            AimAtPlayer(actor);
            actor_yaw_approach(actor, 4.0f);
            actor_pitch_approach(actor, 3.0f);
            if (actor_yaw_near_target(actor, 3)) {
                StartForward(actor, kCharging);
                actor->speed = 9.0f;
            }
            break;
        case kCharging:
            AimAtPlayer(actor);
            // The turning rate follows the speed: 4.5 at the starting speed of 9, and 25 at the
            // cap of 50.
            actor_yaw_approach(actor, actor->speed * 0.5f);
            actor_pitch_approach(actor, actor->speed * 0.5f);
            actor->speed = std::min(50.0f, actor->speed + frametime_delta());
            actor_movement_step(actor, SwimKind());
            // Nothing in this state ends the charge. It stops through a touch, a hit, a kill or
            // the fade-out.
            break;
        case kBiting:
            if (actor_anim_crossed(actor, 0.25f)) {
                PlayPackedAt(actor, 109, 875, 1023, 300, 3000);
            }
            // Tested just short of the end of the cycle. The shark then veers away, and the
            // countdown of 120 keeps it from turning on the player again at once.
            if (actor_anim_crossed(actor, 0.99f)) {
                actor->speed = 4.0f;
                actor_target_yaw_random(actor, static_cast<int32_t>(actor->targetYaw), 135, 175);
                CountdownSet(actor, 120);
                StartForward(actor, kSwimming);
                // SharkTouched put the animation in once mode for the bite, so looping has to be
                // restored for swimming.
                actor_anim_mode_loop(actor);
            }
            actor_movement_step(actor, SwimKind());
            break;
        // The countdown is left as it was. A shark hit during a charge has it at zero, so it turns
        // on the player again on its first swimming update.
        case kHit:
            if (AnimStopped(actor)) {
                actor->speed = 4.0f;
                actor_state_play_loop(actor, kSwimming);
            }
            break;
        // The state stays kDying through the fade, which is how SharkFreed recognises a kill.
        case kDying:
            if (AnimStopped(actor)) {
                Leave(actor);
            }
            break;
        default:
            break;
    }
}

// Alpha moves by 8 an update. From 0 the marker becomes collidable at 136, on the 17th update, and
// the shark is fully shown on the 32nd; from 255 it loses collision at 127, on the 16th, and is
// removed on the 32nd.
void Fade(ActorRecord* actor) {
    auto alpha = static_cast<int32_t>(actor->local[kAlphaWord]);
    if (actor->local[kFadeWord] == kFadingIn) {
        alpha += 8;
        if (alpha > 128) {
            actor->marker->slotWord |= MARKER_COLLIDABLE;
        }
        if (alpha >= 256) {
            alpha = 255;
            actor->local[kFadeWord] = kShown;
        }
    } else if (actor->local[kFadeWord] == kFadingOut) {
        alpha = std::max(0, alpha - 8);
        if (alpha < 128) {
            marker_collidable_clear(actor);
        }
        if (alpha == 0) {
            actor->local[kAlphaWord] = 0;
            actor_remove(actor->marker);
            // Returns at once so that nothing more is written to the removed actor.
            return;
        }
    }
    actor->local[kAlphaWord] = static_cast<uint32_t>(alpha);
    actor_alpha_set(actor, static_cast<uint32_t>(alpha));
    // The two draw mode bits are replaced together: 1 at full alpha, 2 for anything less.
    const uint32_t mode = alpha == 255 ? 1u : 2u;
    actor->fadeWord = (actor->fadeWord & ~(3u << ACTOR_DRAW_MODE_SHIFT)) | (mode << ACTOR_DRAW_MODE_SHIFT);
}

// A touch becomes a bite only during a charge and with the player within 80 of the shark's yaw.
// The bite moves at speed 2 until its animation is nearly over.
void SharkTouched(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* actor = marker_get_actor(marker);
    if (map_current_level() == kTauntLevel && movestate_current() != 65) {
        dialog_start(2601, 0, nullptr, nullptr, nullptr, nullptr);
    }
    if (actor_state_get(actor) == kCharging &&
        actor_yaw_near(actor, 80, static_cast<float>(actor_yaw_to_player_xz(actor)))) {
        actor->speed = 2.0f;
        actor_state_play_at(actor, kBiting, 0.0f, -1);
        actor_anim_mode_once(actor);
    }
}

void SharkHit(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* actor = marker_get_actor(marker);
    StartForward(actor, kHit);
    actor_anim_mode_once(actor);
}

// Collision goes first so the dying body takes no more touches. Removal is left to the kDying
// state and the fade.
void SharkKilled(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* actor = marker_get_actor(marker);
    marker_collidable_clear(actor);
    PlayPackedAt(actor, 377, 1023, 613, 300, 3000);
    StartForward(actor, kDying);
    actor_anim_mode_once(actor);
}

} // namespace

// Puts the wait, limit and saved health back to their starting values. level9 is worked out after
// the assignment, which would otherwise overwrite it with false.
void mawko_reset(void) {
    sShark = SharkModule {};
    sShark.level9 = map_current_level() == 9;
}

void idle_zone_timer_update(int32_t zone) {
    const bool inZone = zone != 0;
    const int32_t mode = gameloop_mode_get();
    if (mode == 5 || mode == 6 || mode == 10 || sShark.live != nullptr) {
        return;
    }
    const float limit = sShark.limit;
    // Time counts outside the zone too, so a player who stays away long enough can meet a shark as
    // soon as they enter.
    sShark.wait += frametime_delta();
    if (limit < sShark.wait && inZone) {
        if (PortEnhancements_VanillaBehavior(kSpawnBehaviour, 1)) {
            spawnqueue_add0(Spawn);
        }
        // The long wait after a kill applies once. Later tries use one second, even when the spawn
        // itself was not allowed or found no place.
        sShark.limit = 1.0f;
    }
}

// The first update sets collision up, guarded by kSetUp. Fade runs last, so a Leave from either
// earlier step takes effect in the same update and removal comes after all other use of the actor.
void mawko_update(ActorRecord* actor) {
    if (!(actor->optionWord & kSetUp)) {
        actor->optionWord |= kSetUp;
        if (actor->marker->prop != nullptr) {
            actor->marker->prop->flags |= PROP_FLAG_MESH_COLLISION;
        }
        actor->flagWord |= ACTOR_FLAG_ALT_HIT;
        actor->moveCollisionMask = 0x85E0000u;
        marker_collision_callbacks_set(actor->marker, SharkTouched, SharkHit, SharkKilled);
        marker_free_callback_set(actor->marker, SharkFreed);
    }
    LeaveTimer(actor);
    SharkStates(actor);
    Fade(actor);
}

namespace {

const ActorStateAnim kSharkAnims[] = { { 0, 0.0f },   { 120, 2.0f }, { 120, 1.0f }, { 120, 0.4f },  { 120, 0.4f },
                                       { 340, 1.1f }, { 120, 0.4f }, { 120, 1.0f }, { 627, 0.53f }, { 628, 1.09f } };

} // namespace

// The fourth value starts the shark in kCruising, and kSharkId, 0x68, is the 104 of the
// descriptor's name.
const ActorDescriptor gSharedKind104 = {
    0x14, kSharkId, 0x3B0, 1, kSharkAnims, mawko_update, actor_path_step, actor_draw, 0, 0, 0.0f, 0
};
