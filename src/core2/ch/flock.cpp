// The wandering creatures. The flock's members graze and walk, turn on a player who
// comes close and charge, can be stunned, and burst into pieces when defeated; on
// maps 10 and 11 they lead to a puzzle piece. The lone grazer only wanders, runs now
// and then, and talks to the player on map 12. Both step through a per-frame sound
// budget of their family.
#include "core1/init.h"
#include "core1/music.h"
#include "core1/viewport.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/ch/creaturekit.h"
#include "core2/ch/creatures.h"
#include "core2/ch/sharedkinds.h"
#include "core2/ch/spawnqueue.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/gc/dialog.h"
#include "core2/level/levelspecificflags.h"
#include "core2/map/gsworld.h"
#include "core2/map/mapspecificflags.h"
#include "core2/actor/markers.h"
#include "core2/hud/plinketscore.h"
#include "core2/util/rand.h"
#include "core2/ch/shared_actors.h"
#include "core2/level/world_actors.h"
#include "core2/zv/movestate.h"
#include "core2/zv/player.h"
#include "port/Enhancements/Events/PortEnhancements.h"

#include <algorithm>
#include <cmath>

using namespace creature;

namespace {

// Drives two kinds of creature through per-frame updates, flock_update and grazer_update. On its
// first update each actor installs its collision callbacks; after that, story and dialog checks
// run before the state machine, so a dialog opened in an update already affects the states in it.
// Callbacks change the actor's state between updates, and the state machine carries on from there.
// Level and map flags tie the members together: one that opens a dialog sets a level flag that
// makes the others wait until the dialog closes.
constexpr uint32_t kSetUp = ACTOR_MISC_ONCE;
constexpr uint32_t kSetUpAndDrawn = ACTOR_MISC_ONCE | 0x80000000u;
// In the flock this marks the member that opened the dialog, until it takes its place. In the
// grazer it stays set until the text closes.
constexpr uint32_t kOpenedText = 0x80u;
constexpr uint32_t kFirstFormText = 0x100u;
// A two-bit field: both bits are cleared before kShockKind1 is written, so no older value mixes
// in.
constexpr uint32_t kShockBits = 0x30u;
constexpr uint32_t kShockKind1 = 0x10u;
constexpr int32_t kStepBehaviour = 26;
constexpr int32_t kStepSound = 61;
constexpr int32_t kParadeFlag = 193;
constexpr int32_t kEventFlag = 14;

// Shared by all actors of a family, so that a crowd doesn't sound its steps all at once. The
// families have one each and don't use up each other's.
FrameSoundBudget sFlockSteps;
FrameSoundBudget sGrazerSteps;

bool StepAllowed(ActorRecord* actor, FrameSoundBudget& budget) {
    // The budget is asked last, so a step that the enhancement hook turns down takes nothing from
    // it.
    return PortEnhancements_VanillaBehavior(kStepBehaviour, 1, actor) && budget.Take(game_frame_count());
}

// A ring, so a player who is too close doesn't count: with 500 and 200, a distance of 300 passes
// and 150 fails.
bool PlayerInRing(const ActorRecord* actor, float outer, float inner) {
    return actor_player_within(actor, outer) && !actor_player_within(actor, inner);
}

void TurnToPlayer(ActorRecord* actor, int32_t offset, float rate) {
    actor_target_yaw_set(actor, actor_angle_wrap(actor_yaw_to_player_xz(actor) + offset));
    actor_yaw_approach(actor, rate);
}

void StartForward(ActorRecord* actor, int32_t state) {
    actor_state_play_at(actor, state, 0.0f, 1);
}

// The flock.

enum FlockState : int32_t {
    kGrazing = 1,
    kWalking,
    kFacing,
    kCharging,
    kStunned,
    kHit,
    kRecovering,
    kBeside,
    kWaiting
};

constexpr int32_t kMemberA2 = 0xF2;
constexpr int32_t kMemberA3 = 0xF5;
// Marker kinds come in pairs, plain and stunned. FlockHit swaps to the stunned one and the end of
// the stun swaps back.
constexpr int32_t kPlainKind = 0x13;
constexpr int32_t kStunnedKind = 0x16B;
constexpr int32_t kPlainKindA2 = 0xDD;
constexpr int32_t kStunnedKindA2 = 0xDE;
constexpr int32_t kStoryMap10 = 10;
constexpr int32_t kStoryMap11 = 11;
constexpr int32_t kPiece10 = 16;
constexpr int32_t kPiece11 = 22;
constexpr int32_t kLastText = 3379;
constexpr Vec3f kPieceSpot = { 13814.0f, 3812.0f, 0.0f };

bool IsA2(const ActorRecord* actor) {
    return actor_id_of(actor) == kMemberA2;
}

// The stun time is kept in kindFloat, in seconds.
void StunSet(ActorRecord* actor, float seconds) {
    actor->kindFloat = seconds;
}

void MovementStep(ActorRecord* actor, uint32_t* met) {
    *met = actor_movement_step(actor, IsA2(actor) ? 13 : 0);
}

void TurnAway(ActorRecord* actor) {
    actor_state_play(actor, kWalking);
    actor->speed = rand_range(1.5f, 2.3f);
    // The new heading is 135 to 175 degrees off the old target heading, which after a charge is
    // the player's direction. The 150 updates of countdown then keep NoticeCheck quiet, so the
    // member gets away before it can charge again.
    actor_target_yaw_random(actor, static_cast<int32_t>(actor->targetYaw), 135, 175);
    CountdownSet(actor, 150);
}

void NoticeCheck(ActorRecord* actor) {
    if (IsA2(actor) && !cheat_entry_is_active()) {
        return;
    }
    // Counted down just in the states that call this, grazing and walking, so the pause doesn't
    // run out during other states.
    if (Countdown(actor) != 0) {
        CountdownSet(actor, Countdown(actor) - 1);
        return;
    }
    if (actor_player_within_active(actor, 1500.0f) && (IsA2(actor) || actor_player_in_volume(actor))) {
        actor->speed = 0.0f;
        actor_state_play(actor, kFacing);
    }
}

void EventClose(ActorMarker*, int32_t textId, int8_t) {
    // Serves both dialogs of map 11. Closing the first merely ends the event; closing the last
    // starts the piece scene.
    if (textId != kLastText) {
        flags_level_set(kEventFlag, 0);
        return;
    }
    // The lock and the static camera start at once, the piece appears at 0.1 s, and camera and
    // control return together at 3 s. The lock needs its matching pop, or the player would stay
    // frozen.
    delay_player_control(0.0f, PLAYER_CONTROL_LOCK_2);
    delay_static_camera(0.0f, 4);
    delay_piece_spawn(0.1f, kPiece11, &kPieceSpot);
    delay_camera_reset(3.0f);
    delay_player_control(3.0f, PLAYER_CONTROL_POP_LOCK);
}

void FlockTouch(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* actor = marker_get_actor(marker);
    // Contact counts just for a charging member that faces the player to within 80 degrees.
    if (actor_state_get(actor) != kCharging ||
        !actor_yaw_near(actor, 80, static_cast<float>(actor_yaw_to_player_xz(actor)))) {
        return;
    }
    PlayPackedAt(actor, 30, 875, 1023, 950, 1900);
    // TurnAway sets the new heading and the pause; the grazing state then replaces its walking
    // one, so the member stands for a while before it walks off.
    TurnAway(actor);
    actor_state_play(actor, kGrazing);
}

void FlockHit(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* actor = marker_get_actor(marker);
    // The stun time doesn't run during the hit animation; its being above 0 is what sends the
    // member on to kStunned afterwards.
    StunSet(actor, 3.0f);
    actor_state_play_from_start(actor, kHit);
    actor_anim_mode_once(actor);
    const int32_t kind = marker_kind_get(marker);
    // A further hit during the stun restarts the 3 seconds but finds the kind already swapped and
    // leaves it.
    if (kind == kPlainKind || kind == kPlainKindA2) {
        PlayPackedAt(actor, 110, 812, 2046, 950, 1900);
        MarkerKindSet(marker, kind == kPlainKind ? kStunnedKind : kStunnedKindA2);
    }
}

struct BurstSprites {
    int32_t actorId;
    int32_t sprites[3];
};

constexpr BurstSprites kFlockBursts[] = { { 0x67, { 908, 909, 910 } },
                                          { kMemberA2, { 1385, 1384, 1383 } },
                                          { kMemberA3, { 914, 913, 912 } } };

void FlockBurst(const ActorRecord* actor) {
    const int32_t id = actor_id_of(actor);
    for (const BurstSprites& entry : kFlockBursts) {
        if (entry.actorId != id) {
            continue;
        }
        // A template with no sprite and a count of 0, filled in twice below. With the big piece, a
        // burst comes to 2 + 6 + 1 = 9 sprites. An actor id without a row in the table bursts into
        // nothing.
        const SpriteBurst small = {
            0, 0, -1800.0f, { 0.5f, 0.8f }, 800.0f, { -200.0f, 850.0f, -200.0f }, { 400.0f, 1000.0f, 400.0f }
        };
        const SpriteBurst big = {
            entry.sprites[2],          1, -1800.0f, { 1.0f, 1.0f }, 600.0f, { -50.0f, 750.0f, -50.0f },
            { 120.0f, 900.0f, 120.0f }
        };
        SpriteBurst first = small;
        first.sprite = entry.sprites[0];
        first.count = 2;
        SpriteBurst second = small;
        second.sprite = entry.sprites[1];
        second.count = 6;
        SpriteBurstSpawn(first, actor->position);
        SpriteBurstSpawn(second, actor->position);
        SpriteBurstSpawn(big, actor->position);
    }
}

void FlockDefeat(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* actor = marker_get_actor(marker);
    PlayPackedAt(actor, 121, 1023, 1023, 950, 1900);
    PlayPackedAt(actor, 121, 875, 1023, 950, 1900);
    // The queue takes integer words, so the coordinates travel as packed floats until the spawn
    // runs.
    spawnqueue_add4(spawn_actor_at_float, 76, spawnqueue_float_word(actor->position.x),
                    spawnqueue_float_word(actor->position.y), spawnqueue_float_word(actor->position.z));
    StunSet(actor, 5.0f);
    marker_collidable_clear(actor);
    actor->flagWord = (actor->flagWord & ~kShockBits) | kShockKind1;
    const float dx = actor->position.x - 13778.0f;
    const float dz = actor->position.z;
    // Compares squared distances, so no root is needed: within 3000 of x 13778, z 0 on the ground
    // plane, height ignored.
    if (map_current_id() == kStoryMap11 && dx * dx + dz * dz < 3000.0f * 3000.0f) {
        actor->fadeWord = (actor->fadeWord & ~(3u << ACTOR_DRAW_MODE_SHIFT)) | (2u << ACTOR_DRAW_MODE_SHIFT);
        float distance = 0.0f;
        ActorRecord* other = actor_find_closest_by_id(&actor->position, kMemberA3, -1, &distance);
        const bool memberNear =
            other != nullptr && other != actor && !actor_removal_pending(other) && distance < 3000.0f;
        // The closing scene waits for the last member nearby: another one within 3000 that isn't
        // being removed holds it back, as does a piece already collected.
        if (!puzzlepiece_is_collected(kPiece11) && !memberNear) {
            music_track_play(45, 0x7FFF);
            delay_dialog_start(2.25f, kLastText, 15, &kPieceSpot, nullptr, EventClose, nullptr);
        }
    }
    // Comes before the removal, since it reads the actor's id and position.
    FlockBurst(actor);
    actor_remove(marker);
}

bool FlockFilter(ActorMarker* marker, ActorMarker*) {
    return !(IsA2(marker_get_actor(marker)) && !cheat_entry_is_active());
}

void FlockSetUp(ActorRecord* actor) {
    actor->miscWord |= kSetUp;
    marker_collision_callbacks_set(actor->marker, FlockTouch, FlockHit, FlockDefeat);
    marker_collision_filter_set(actor->marker, FlockFilter);
    actor->fadeWord &= ~0x80000000u;
    actor->flagWord &= ~(ACTOR_FLAG_CREATED | kOpenedText);
    if (actor->animator != nullptr) {
        anim_controller_blend_time_set(actor->animator, 0.25f);
    }
    if (map_current_id() == kStoryMap10) {
        if (!puzzlepiece_is_collected(kPiece10)) {
            flags_map_set(1, 0);
        }
        // With this global flag set the flock is gone from map 10. The removal is only requested
        // here, so flock_update checks for it right after the set up.
        if (flags_global_get(2)) {
            actor_remove(actor->marker);
        }
    }
}

void FlockStoryEvents(ActorRecord* actor) {
    const int32_t state = actor_state_get(actor);
    const float* at = &actor->position.x;
    // Happens once per map visit as long as map flag 0 lasts, and never for a stunned or hit
    // member, whose animation the dialog would cut short.
    if (map_current_id() == kStoryMap11 && !flags_map_get(0) && actor_id_of(actor) == kMemberA3 &&
        !puzzlepiece_is_collected(kPiece11) && PlayerInRing(actor, 500.0f, 200.0f) && player_movement_class() == 0 &&
        state != kStunned && state != kHit) {
        dialog_start(3378, 15, at, nullptr, EventClose, nullptr);
        flags_map_set(0, 1);
        flags_level_set(kEventFlag, 1);
        actor->flagWord |= kOpenedText;
    }
    if (map_current_id() == kStoryMap10) {
        if (!flags_map_get(0) && flags_level_get(2) && !flags_global_get(2) && !puzzlepiece_is_collected(kPiece10) &&
            actor_player_within(actor, 1600.0f)) {
            dialog_start(2578, 4, nullptr, nullptr, nullptr, nullptr);
            // Both map 10 texts are one-shot through map flags: this one sets flag 0, while the
            // other answers a request in flag 1 and clears it. The else lets one of them start per
            // update.
            flags_map_set(0, 1);
        } else if (flags_map_get(1)) {
            dialog_start(2579, 4, nullptr, nullptr, nullptr, nullptr);
            flags_map_set(1, 0);
        }
    }
    // Members already beside or waiting are left out, or they would restart their state on each
    // update of the event. The opener turns side-on to the player; the rest wait as they stand.
    if (flags_level_get(kEventFlag) && state != kBeside && state != kWaiting) {
        const bool opened = actor->flagWord & kOpenedText;
        actor->flagWord &= ~kOpenedText;
        StartForward(actor, opened ? kBeside : kWaiting);
    }
}

void FlockStates(ActorRecord* actor) {
    uint32_t met = 0;
    switch (actor_state_get(actor)) {
        case kGrazing:
            if (actor_state_set_chance(actor, kWalking, 0.03f)) {
                actor->speed = rand_range(1.5f, 2.3f);
            }
            NoticeCheck(actor);
            break;
        case kWalking:
            actor_yaw_approach(actor, 1.0f);
            MovementStep(actor, &met);
            // A blocked member picks a new heading only after finishing the last turn; otherwise
            // it would draw a new one on each blocked update and jitter.
            if (met != 0 && actor_yaw_at_target(actor)) {
                actor_target_yaw_random(actor, static_cast<int32_t>(actor->yaw), 90, 150);
            }
            actor_state_play_at_chance(actor, kGrazing, 0.0f, 1, 0.0075f);
            NoticeCheck(actor);
            break;
        case kFacing:
            TurnToPlayer(actor, 0, 4.0f);
            if (actor_yaw_at_target(actor)) {
                actor_state_play(actor, kCharging);
                actor->speed = 12.0f;
            }
            break;
        case kCharging:
            // The aim is refreshed once in 16 frames, at 9, 25, 41 and so on. In between the
            // member runs for an old heading, which lets the player sidestep.
            if (game_frame_count_masked(15) == 9) {
                actor_target_yaw_set(actor, actor_yaw_to_player_xz(actor));
            }
            actor_yaw_approach(actor, 7.0f);
            MovementStep(actor, &met);
            if (met != 0) {
                TurnAway(actor);
            }
            break;
        case kStunned:
            StunSet(actor, std::max(0.0f, actor->kindFloat - frametime_delta()));
            // The max above ends the count at exactly 0. The plain kind comes back as recovery
            // starts, not when its animation ends.
            if (actor->kindFloat == 0.0f) {
                actor_state_play_from_start(actor, kRecovering);
                actor_anim_mode_once(actor);
                const int32_t kind = marker_kind_get(actor->marker);
                if (kind == kStunnedKind || kind == kStunnedKindA2) {
                    MarkerKindSet(actor->marker, kind == kStunnedKind ? kPlainKind : kPlainKindA2);
                }
            }
            break;
        case kHit:
            if (AnimStopped(actor)) {
                if (actor->kindFloat > 0.0f) {
                    actor_state_play_loop(actor, kStunned);
                } else {
                    actor_fade_out_start(actor);
                }
            }
            break;
        case kRecovering:
            if (AnimStopped(actor)) {
                actor_state_play_loop(actor, kGrazing);
            }
            break;
        case kBeside:
            // The offset of 90 degrees puts the member side-on to the player.
            TurnToPlayer(actor, 90, 4.0f);
            if (actor_yaw_at_target(actor)) {
                actor_state_play(actor, kWaiting);
                actor->speed = 12.0f;
                break;
            }
            // While still turning it shares the waiting check, so an event that ends early
            // releases it too.
            [[fallthrough]];
        case kWaiting:
            if (!flags_level_get(kEventFlag)) {
                // After the event the members turn to the player, and kFacing leads straight on to
                // a charge.
                StartForward(actor, kFacing);
            }
            break;
        default:
            break;
    }
}

void FlockSteps(ActorRecord* actor) {
    const int32_t state = actor_state_get(actor);
    // The state test stands before the budget, so a member at rest doesn't use up a step that a
    // walking one could sound.
    if ((state != kWalking && state != kFacing && state != kCharging) || !StepAllowed(actor, sFlockSteps)) {
        return;
    }
    if (actor_anim_crossed(actor, 0.4f)) {
        PlayPackedAt(actor, kStepSound, 468, 868, 950, 1900);
    }
    if (actor_anim_crossed(actor, 0.9f)) {
        PlayPackedAt(actor, kStepSound, 468, 1176, 950, 1900);
    }
}

// The grazer. velocity.x is the target speed, velocity.y the turning rate (degrees
// per update); the countdown counts the updates of a straight run.

enum GrazerState : int32_t { kStanding = 1, kStrolling = 2, kGrazerHit = 6 };

constexpr int32_t kGrazerMap = 12;

void GrazerTurningRate(ActorRecord* actor) {
    const float x = rand_range(-3.1f, 3.1f);
    // Pushes the rate away from 0, so the grazer curves by 3.1 to 6.2 degrees either way: -1
    // becomes -4.1 and 0 becomes 3.1.
    actor->velocity.y = x >= 0.0f ? x + 3.1f : x - 3.1f;
}

void GrazerTextClose(ActorMarker* speaker, int32_t, int8_t) {
    if (speaker != nullptr) {
        marker_get_actor(speaker)->flagWord &= ~kOpenedText;
    }
    flags_level_set(13, 0);
}

void GrazerTalk(ActorRecord* actor) {
    if (map_current_id() == kGrazerMap && !flags_map_get(0) && PlayerInRing(actor, 700.0f, 150.0f) &&
        player_movement_class() == 0 && player_transform_get() == 1) {
        dialog_start(2883, 7, &actor->position.x, actor->marker, GrazerTextClose, nullptr);
        flags_map_set(0, 1);
        flags_level_set(13, 1);
        actor->flagWord |= kOpenedText;
    }
    if (PlayerInRing(actor, 300.0f, 150.0f) && player_movement_class() == 0 && player_transform_get() == 2) {
        if (flags_level_get(11)) {
            // The second text needs a grazer that didn't give the first one: kFirstFormText marks
            // the actor, the level flags mark the progress.
            if (!flags_level_get(12) && !(actor->flagWord & kFirstFormText) &&
                dialog_start(2882, 0, nullptr, nullptr, nullptr, nullptr)) {
                // Set only when the dialog really started; if it was refused, a later update tries
                // again.
                flags_level_set(12, 1);
            }
        } else if (dialog_start(2881, 0, nullptr, nullptr, nullptr, nullptr)) {
            flags_level_set(11, 1);
            actor->flagWord |= kFirstFormText;
        }
    }
}

// The step volume by the camera's squared distance to a fixed point beside the grazer.
int32_t GrazerStepVolume(const ActorRecord* actor) {
    Vec3f camera;
    viewport_position_get(&camera);
    const float dx = camera.x - 300.0f;
    const float dy = camera.y - actor->position.y;
    const float dz = camera.z + 858.0f;
    const float d2 = dx * dx + dy * dy + dz * dz;
    // The limits are squares of 2760 and 2870. Nearer than that the volume is 8000, beyond it
    // 1000, and halfway between the squares 4500.
    const float t = std::clamp((d2 - 7617600.0f) / (8236900.0f - 7617600.0f), 0.0f, 1.0f);
    return static_cast<int32_t>(8000.0f + (1000.0f - 8000.0f) * t);
}

void GrazerStroll(ActorRecord* actor) {
    if (StepAllowed(actor, sGrazerSteps)) {
        const int32_t volume = GrazerStepVolume(actor);
        if (actor_anim_crossed(actor, 0.4f)) {
            sfx_play_at(kStepSound, 0.85f, volume, &actor->position, 950.0f, 1900.0f);
        }
        if (actor_anim_crossed(actor, 0.9f)) {
            sfx_play_at(kStepSound, 1.15f, volume, &actor->position, 950.0f, 1900.0f);
        }
    }
    // A nonzero countdown means a straight run: heading, turning rate and target speed stay as
    // they are until it ends.
    if (Countdown(actor) != 0) {
        CountdownSet(actor, Countdown(actor) - 1);
    } else {
        // Both truncations keep the heading in whole degrees: at 358 with a rate of 4.7 it becomes
        // 362, which wraps to 2.
        float yaw = std::trunc(actor->yaw + std::trunc(actor->velocity.y));
        yaw = std::fmod(yaw, 360.0f);
        actor->yaw = yaw < 0.0f ? yaw + 360.0f : yaw;
        if (game_frame_count_masked(31) == 14 && rand_unit() > 0.45f) {
            GrazerTurningRate(actor);
        }
        // A run also needs a free path 750 units ahead, as the grazer won't steer during it.
        if (rand_chance(0.73f, 0.76f) && actor_move_allowed_at_yaw(actor, actor->yaw, 750.0f)) {
            actor->targetYaw = actor->yaw;
            actor->velocity.x = 35.0f;
            // The run starts at 19.4 and gains 0.2 per update, so its 58 updates bring it to about
            // 31, short of the target of 35.
            actor->speed = 19.444445f;
            CountdownSet(actor, 58);
        }
        if (game_frame_count_masked(31) == 3 && rand_unit() > 0.58f) {
            actor->velocity.x = rand_range(5.0f, 12.0f);
        }
    }
    // The margin of 0.1 stops the speed from hopping back and forth across its target in steps of
    // 0.2.
    if (std::fabs(actor->speed - actor->velocity.x) >= 0.1f) {
        actor->speed += actor->speed < actor->velocity.x ? 0.2f : -0.2f;
    }
    const float t = std::clamp((actor->speed - 5.0f) / 7.0f, 0.0f, 1.0f);
    // Faster movement shortens the walk cycle so the feet keep up: 0.54 s at speed 5 or less, 0.45
    // s at 8.5, 0.36 s from 12 on.
    DurationSet(actor, 0.54f + (0.36f - 0.54f) * t);
    actor_movement_step(actor, 0);
    actor_state_play_at_chance(actor, kStanding, 0.0f, 1, 0.047f);
}

void GrazerHit(ActorMarker* marker, ActorMarker*, int32_t) {
    actor_state_play_from_start(marker_get_actor(marker), kGrazerHit);
}

void GrazerDefeat(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* actor = marker_get_actor(marker);
    const SpriteBurst bursts[] = {
        { 915, 6, -1800.0f, { 0.5f, 0.8f }, 800.0f, { -200.0f, 850.0f, -200.0f }, { 400.0f, 1000.0f, 400.0f } },
        { 916, 1, -1800.0f, { 1.0f, 1.0f }, 600.0f, { -50.0f, 750.0f, -50.0f }, { 120.0f, 900.0f, 120.0f } },
        { 917, 1, -1800.0f, { 1.0f, 1.0f }, 600.0f, { -50.0f, 750.0f, -50.0f }, { 120.0f, 900.0f, 120.0f } },
        { 918, 2, -1400.0f, { 1.0f, 1.0f }, 300.0f, { -80.0f, 400.0f, -80.0f }, { 160.0f, 860.0f, 160.0f } },
    };
    for (const SpriteBurst& burst : bursts) {
        SpriteBurstSpawn(burst, actor->position);
    }
    marker_collidable_clear(actor);
    actor->flagWord = (actor->flagWord & ~kShockBits) | kShockKind1;
    PlayPackedAt(actor, 209, 1023, 1432, 950, 1900);
    actor_remove(marker);
}

} // namespace

void flock_update(ActorRecord* actor) {
    if (!(actor->miscWord & kSetUp)) {
        FlockSetUp(actor);
        // A member removed during its set up must not go on to open dialogs or move.
        if (actor_removal_pending(actor)) {
            return;
        }
    }
    if (flags_global_get(kParadeFlag)) {
        // With this flag set, only members whose option field holds 1 stay, and they do nothing
        // but turn to the player.
        if (((actor->optionWord >> ACTOR_OPTION_RADIUS_SHIFT) & ACTOR_OPTION_RADIUS_MASK) != 1) {
            actor_remove(actor->marker);
        } else {
            TurnToPlayer(actor, 0, 4.0f);
        }
        return;
    }
    FlockStoryEvents(actor);
    FlockStates(actor);
    FlockSteps(actor);
}

void grazer_update(ActorRecord* actor) {
    if (!(actor->miscWord & kSetUp)) {
        actor->miscWord |= kSetUpAndDrawn;
        // The touch callback already on the marker is passed back in, so only hit and defeat
        // change.
        marker_collision_callbacks_set(actor->marker, actor->marker->collision0, GrazerHit, GrazerDefeat);
        actor->fadeWord &= ~0x80000000u;
        actor->flagWord &= ~(ACTOR_FLAG_CREATED | kOpenedText);
    }
    GrazerTalk(actor);
    switch (actor_state_get(actor)) {
        case kStanding:
            if (actor_state_play_at_chance(actor, kStrolling, 0.0f, 1, 0.06f)) {
                GrazerTurningRate(actor);
                actor->velocity.x = rand_range(5.0f, 12.0f);
                // Starts from rest; GrazerStroll then raises the speed by 0.2 per update toward
                // the 5 to 12 chosen here.
                actor->speed = 0.0f;
            }
            break;
        case kStrolling:
            GrazerStroll(actor);
            break;
        case kGrazerHit:
            if (actor_anim_crossed(actor, 0.95f)) {
                actor_state_play_from_start(actor, kStanding);
            }
            break;
        default:
            break;
    }
}

namespace {

// Rows are indexed by state, so their order must match FlockState; row 0 is a filler because
// states start at 1.
const ActorStateAnim kFlockAnims1[] = { { 0, 0.0f },   { 474, 0.8f }, { 44, 2.0f },   { 44, 1.4f }, { 44, 0.7f },
                                        { 150, 0.5f }, { 151, 0.8f }, { 341, 0.55f }, { 44, 1.4f }, { 44, 4.0f } };
const ActorStateAnim kFlockAnims2[] = { { 0, 0.0f },   { 475, 0.8f }, { 342, 2.0f },  { 342, 1.4f }, { 342, 0.7f },
                                        { 344, 0.5f }, { 343, 0.8f }, { 345, 0.55f }, { 342, 1.4f }, { 342, 2.0f } };
// Row 6 belongs to kGrazerHit; its position must be kept although the update handles no states 3
// to 5.
const ActorStateAnim kGrazerAnims[] = { { 0, 0.0f },  { 94, 1.2f }, { 95, 0.7f }, { 94, 1.2f },
                                        { 95, 0.7f }, { 0, 0.0f },  { 598, 0.7f } };

} // namespace

const ActorDescriptor gSharedKind103 = { kPlainKind, 0x67,       0x358, 1, kFlockAnims1, flock_update,
                                         nullptr,    actor_draw, 1900,  0, 0.8f,         0 };
const ActorDescriptor gSharedKind242 = { kPlainKindA2, kMemberA2,  0x566, 1, kFlockAnims1, flock_update,
                                         nullptr,      actor_draw, 1900,  0, 0.8f,         0 };
// Shares its marker kind with the 0x67 member, so hits swap both in the same way; the animations
// and burst sprites differ.
const ActorDescriptor gSharedKind245 = { kPlainKind, kMemberA3,  0x38F, 1, kFlockAnims2, flock_update,
                                         nullptr,    actor_draw, 1900,  0, 0.8f,         0 };
const ActorDescriptor gSharedKind5 = { 0x04,    0x05,       0x350, 1, kGrazerAnims, grazer_update,
                                       nullptr, actor_draw, 2000,  0, 0.0f,         0 };
