// The Plinket actor: numbered by the map zone it lies in unless it came with a number,
// gone at once when already collected, spinning while it waits for the player; a few
// pieces get their own draw, collision or path, and the two timed pieces leave when
// their challenge has run out.
#include "core2/ch/plinket.h"

#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/ch/sharedkinds.h"
#include "core2/ch/spawnqueue.h"
#include "core2/ch/splinepath.h"
#include "core2/world/cubezone.h"
#include "core2/state/delaycall.h"
#include "core2/state/frametime.h"
#include "core2/fx/effects.h"
#include "core2/state/gamestate.h"
#include "core2/gc/dialoghint.h"
#include "core2/level/levelspecificflags.h"
#include "core2/map/mapspecificflags.h"
#include "core2/actor/markers.h"
#include "core2/model/modelrender.h"
#include "core2/nc/camera_script.h"
#include "core2/hud/plinketscore.h"
#include "core2/util/rand.h"
#include "core2/ch/shared_actors.h"
#include "core2/zv/player.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"

#include <initializer_list>

namespace {

// Runs a piece as a small state machine: the first update settles its number, drops it if the
// collected check says so and applies the set-up for its number, and later updates spin it and
// handle the timed and flag-driven pieces. The number lives in local word 1 and the hidden mark in
// one byte of local word 0, which is how the update, the draw and outside callers share them. An
// expiring timed piece leaves its remaining work to delayed calls. Two of these carry the marker's
// address and serial, and recheck both before they touch the marker.
constexpr const char* kSource = "src/core2/ch/plinket";
constexpr int32_t kExpiredLine = 75;

constexpr int32_t kStateSpawned = 1;
constexpr int32_t kStateSpinning = 2;
constexpr float kSpinRate = 230.0f;
constexpr float kSparkleChance = 0.015f;
constexpr int32_t kSparkleNodes[] = { 5, 6, 7, 8 };

constexpr int32_t kHookCollected = 49;
constexpr int32_t kHookPiece47 = 50;
constexpr int32_t kPiece47LevelFlag = 41;

constexpr uint32_t kRadiusShift = 21;
constexpr uint32_t kRadiusMask = 0x7FFu;
constexpr float kPathSpeed = 300.0f;
constexpr int32_t kPathNodeActor = 522;
constexpr float kFarDrawScale = 10.0f;
constexpr float kFarDrawDistance = 30000.0f;

constexpr int32_t kRevealActorA = 76;
constexpr int32_t kRevealActorB = 335;
constexpr int32_t kExpirySound = 48;
constexpr int32_t kExpiryTrack = 60;
constexpr int32_t kExpiryVolume = 32760;
constexpr float kRevealDelay = 0.6f;
constexpr float kCameraBackDelay = 1.0f;
constexpr float kFirstFlagClearDelay = 3.9f;

// Refers to the first byte of local word 0 in memory, so its place within the word's value depends
// on byte order. Go through this reference rather than shifting the word.
uint8_t& HiddenByte(ActorRecord* actor) {
    return *reinterpret_cast<uint8_t*>(&actor->local[0]);
}

int32_t PieceOf(const ActorRecord* actor) {
    return static_cast<int32_t>(actor->local[1]);
}

void Sparkle(ActorRecord* actor) {
    ActorMarker* marker = actor->marker;
    const bool seen = (marker->kindWord & MARKER_SEEN) != 0;
    if (!seen) {
        return;
    }
    // The four nodes roll separately in each update, so one update can spawn several sparkles. The
    // chance is per update and is not scaled by frame time.
    for (int32_t node : kSparkleNodes) {
        if (rand_unit() < kSparkleChance) {
            fx_marker_sparkle_spawn(marker, node, seen);
        }
    }
}

// Replaces the 11-bit field in bits 21 to 31 and keeps the lower bits. A radius above 2047 would
// lose its high bits.
void CachedRadiusSet(ActorMarker* marker, uint32_t radius) {
    marker->kindWord = (marker->kindWord & ~(kRadiusMask << kRadiusShift)) | ((radius & kRadiusMask) << kRadiusShift);
}

void PutOnPath(ActorRecord* actor) {
    const int32_t path = splinepath_find_at_marker(kPathNodeActor);
    actor_path_index_set(actor, path);
    actor->pathProgress = 0.0f;
    actor->pathSpeed = kPathSpeed;
    actor->marker->slotWord |= MARKER_ON_PATH;
    actor->pathWait = 0.0f;
    // The first step comes after the index, progress and speed are written, so it does not start
    // from older values.
    actor_path_step(actor);
    plinket_spin_step(actor);
}

// The per-piece set-up of the first update; false when the piece is gone.
bool SetUp(ActorRecord* actor) {
    HiddenByte(actor) = 0;
    // Number 0 means not numbered yet. A number given through collectible_piece_index_set before
    // the first update is kept; a piece outside the zones stays 0.
    if (PieceOf(actor) == 0) {
        // The casts cut toward zero, so -3.7 is looked up as -3.
        const Vec3i at = { static_cast<int32_t>(actor->position.x), static_cast<int32_t>(actor->position.y),
                           static_cast<int32_t>(actor->position.z) };
        actor->local[1] = static_cast<uint32_t>(plinket_piece_at(&at));
    }
    const int32_t piece = PieceOf(actor);
    // The value the hook returns, not the collected flag itself, decides whether the piece goes.
    if (PortEnhancements_VanillaBehavior(kHookCollected, puzzlepiece_is_collected(piece), actor)) {
        actor_remove(actor->marker);
        // Leave at once, because the actor has just been removed and the steps below would write
        // to it.
        return false;
    }
    actor_state_set(actor, kStateSpinning);
    switch (piece) {
        case 19:
            CachedRadiusSet(actor->marker, 40);
            break;
        case 65:
            CachedRadiusSet(actor->marker, 30);
            break;
        case 23:
        case 73:
            actor->marker->drawOptions |= MARKER_FAR_DRAW;
            break;
        case 54:
            PutOnPath(actor);
            break;
        case 62:
        case 77:
            actor->fadeWord &= ~ACTOR_CARRY_FOLLOW;
            break;
        default:
            break;
    }
    return true;
}

void CollidableSet(ActorMarker* marker, bool on) {
    if (on) {
        marker->slotWord |= MARKER_COLLIDABLE;
    } else {
        marker->slotWord &= ~MARKER_COLLIDABLE;
    }
}

// The piece's marker when it still holds the actor it held at the expiry: the map
// may have moved on, and the pool slot been taken, before the delayed call fires.
ActorMarker* MarkerIfSame(uint64_t markerWord, uint64_t serial) {
    auto* marker = reinterpret_cast<ActorMarker*>(static_cast<uintptr_t>(markerWord));
    // The address is looked up in the pool before the serial is read through it, so a pointer
    // outside the pool is not dereferenced here.
    if (marker_pool_index(marker) < 0) {
        return nullptr;
    }
    return marker->serial == static_cast<int32_t>(serial) ? marker : nullptr;
}

void RevealSpawns(uint64_t markerWord, uint64_t serial, uint64_t firstFlag) {
    // The spawns take their position from the marker, so when the check fails neither spawn is
    // queued and the first flag is not set.
    ActorMarker* marker = MarkerIfSame(markerWord, serial);
    if (marker == nullptr) {
        return;
    }
    Vec3i at;
    marker_position_get(marker, &at);
    for (int32_t id : { kRevealActorA, kRevealActorB }) {
        // A negative coordinate becomes a large unsigned value on the way through the queue, but
        // its low 32 bits still hold the coordinate.
        spawnqueue_add4(spawn_actor_at_int, static_cast<uintptr_t>(id), static_cast<uintptr_t>(at.x),
                        static_cast<uintptr_t>(at.y), static_cast<uintptr_t>(at.z));
    }
    flags_map_set(static_cast<int32_t>(firstFlag), 1);
}

void RevealLeave(uint64_t markerWord, uint64_t serial, uint64_t secondFlag) {
    // The sound, the music and the second flag do not depend on the marker; the check guards the
    // removal alone.
    sfx_play_id(kExpirySound);
    music_track_play(kExpiryTrack, kExpiryVolume);
    flags_map_set(static_cast<int32_t>(secondFlag), 1);
    if (ActorMarker* marker = MarkerIfSame(markerWord, serial)) {
        actor_remove(marker);
    }
}

} // namespace

void plinket_spin_step(ActorRecord* actor) {
    actor->yaw += kSpinRate * frametime_delta();
    // One subtraction is enough while a step stays below 360 degrees, which at this rate means a
    // frame under about 1.5 seconds. From 359, a frame of 1/30 second adds about 7.7 and leaves
    // about 6.7.
    if (actor->yaw >= 360.0f) {
        actor->yaw -= 360.0f;
    }
    // Keeping the target equal to the yaw leaves a turn toward the target nothing to do, so it
    // cannot pull against the spin.
    actor->targetYaw = actor->yaw;
}

bool plinket_path_step_spin(ActorRecord* actor) {
    const bool stepped = actor_path_step_checked(actor);
    plinket_spin_step(actor);
    return stepped;
}

void plinket_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    ActorRecord* actor = marker_get_actor(marker);
    if (HiddenByte(actor) != 0) {
        return;
    }
    const int32_t piece = PieceOf(actor);
    // The scale and distance are set before actor_draw so that they can apply to this draw.
    if (piece == 28 || piece == 29) {
        model_draw_scale_set(kFarDrawScale);
        model_draw_distance_swap(kFarDrawDistance);
    }
    actor_draw(marker, gfx, mtx, vtx);
}

void plinket_update(ActorRecord* actor) {
    Sparkle(actor);
    switch (actor_state_get(actor)) {
        case kStateSpawned:
            // Nothing may use the actor after this call, since SetUp may have removed it.
            SetUp(actor);
            return;
        case kStateSpinning:
            plinket_spin_step(actor);
            switch (PieceOf(actor)) {
                case 32:
                    // Called on every update while the piece spins. In order: done flag 4, trigger
                    // flag 3, camera script 13, first flag 5, second flag 2, hint 174.
                    plinket_timed_expire(actor, 4, 3, 13, 5, 2, 174);
                    break;
                case 37:
                    plinket_timed_expire(actor, 13, 12, 30, 9, 11, 175);
                    break;
                case 47:
                    // Set again on each update, so collision follows a change of level flag 41 or
                    // of the hook's answer without a separate event.
                    CollidableSet(actor->marker, PortEnhancements_VanillaBehavior(
                                                     kHookPiece47, flags_level_get(kPiece47LevelFlag) != 0, actor));
                    break;
                default:
                    break;
            }
            return;
        default:
            return;
    }
}

int32_t collectible_piece_index_get(const ActorRecord* actor) {
    return PieceOf(actor);
}

void collectible_piece_index_set(ActorRecord* actor, int32_t n) {
    actor->local[1] = static_cast<uint32_t>(n);
}

void plinket_hide(ActorRecord* actor) {
    // Sets the byte that plinket_draw tests. The record itself stays, and keeps its piece number.
    HiddenByte(actor) = 1;
    actor->marker->slotWord &= ~MARKER_COLLIDABLE;
}

void plinket_timed_expire(ActorRecord* actor, int32_t doneFlag, int32_t triggerFlag, int32_t cameraScript,
                          int32_t firstFlag, int32_t secondFlag, int32_t hint) {
    if (flags_map_get(doneFlag) || !flags_map_get(triggerFlag) || gamestate_item_get(ITEM_TIMER_0) != 0) {
        return;
    }
    TimedPlinketExpiredArgs args = {};
    args.itemId = PieceOf(actor);
    EventSystemCallEvent(PortEventIds::OnTimedPlinketExpired, &args, kSource, kExpiredLine, "src/core2/ch/plinket:75");
    player_model_mode_set(1);
    // Collision goes now rather than with the removal, so the player cannot touch the piece during
    // the 0.6 seconds before it leaves.
    actor->marker->slotWord &= ~MARKER_COLLIDABLE;
    camera_script_start(cameraScript);
    dialog_hint_progress(hint);
    // Captured while the marker still belongs to this piece; MarkerIfSame later compares the
    // serial with whatever the slot holds by then.
    const auto markerWord = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(actor->marker));
    const auto serial = static_cast<uint64_t>(actor->marker->serial);
    // Both calls have the same delay and are queued spawns first, because RevealLeave removes the
    // marker whose position RevealSpawns needs.
    delay_call_3(kRevealDelay, RevealSpawns, markerWord, serial, static_cast<uint64_t>(firstFlag));
    delay_call_3(kRevealDelay, RevealLeave, markerWord, serial, static_cast<uint64_t>(secondFlag));
    delay_camera_release(kCameraBackDelay);
    // Set at 0.6 seconds and cleared at 3.9, the first flag is up for about 3.3 seconds. The
    // lambda gets the flag as an argument and captures nothing.
    delay_call_1(
        kFirstFlagClearDelay, [](uint64_t flag) { flags_map_set(static_cast<int32_t>(flag), 0); },
        static_cast<uint64_t>(firstFlag));
    // Set within the same call, so the check at the top turns the next update away while the
    // delayed calls are still pending.
    flags_map_set(doneFlag, 1);
}

namespace {

// The descriptor's always-update, which has no result.
void PathStepSpin(ActorRecord* actor) {
    plinket_path_step_spin(actor);
}

} // namespace

const ActorDescriptor gSharedKind70 = { 82,  70, 863, kStateSpawned, nullptr, plinket_update, PathStepSpin,
                                        plinket_draw, 0, 0, 0.9f, 0 };

int32_t plinket_piece_at(const Vec3i* at) {
    const int32_t zone = cubezone_c_find(at);
    // Zone id 0 becomes piece 1, which leaves 0 free to mean no zone, as SetUp expects.
    return zone < 0 ? 0 : cubezone_c_id(zone) + 1;
}
