// The swimmer scene: a switch elsewhere in the world sets level flag 48 and sends the
// player to the bay's main map, where an invisible trigger finds the flag and plays a
// scene (machinery, horns, a dialog) that gives piece 83 and sets the big swimmer off
// along its path; when the swimmer is gone the trigger sends the player on to map 139.
// Once piece 83 is known the three stay away.
#include "core2/xqb/bay.h"
#include "core2/xqb/bay_internal.h"

#include "core1/init.h"
#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/actor/markers.h"
#include "core2/fx/particle.h"
#include "core2/fx/piecelist.h"
#include "core2/fx/pooled_effects.h"
#include "core2/gc/dialog.h"
#include "core2/hud/plinketscore.h"
#include "core2/level/levelspecificflags.h"
#include "core2/map/mapspecificflags.h"
#include "core2/nc/camera_static.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gameloop.h"
#include "core2/util/rand.h"
#include "core2/zv/player.h"
#include "core2/zv/playerquery.h"

#include <initializer_list>

using namespace bay;

namespace {

constexpr int32_t kPiece = 83;
constexpr int32_t kPressedFlag = 48;
constexpr int32_t kSwitchGlobalFlag = 14;
// The handshake between trigger and swimmer: the scene sets it to start the swimmer, the swimmer
// clears it at the end of its path, and the trigger takes the clearing as its cue to change the
// map.
constexpr int32_t kMovingFlag = 4;
constexpr int32_t kSceneFlag = 8;
constexpr int32_t kBayMap = 49;
constexpr int32_t kOnwardMap = 139;
constexpr int32_t kOnwardEntrance = 2;
constexpr Vec3f kPieceAt = { -5100.0f, -2550.0f, 1470.0f };
constexpr Vec3f kSwimmerStart = { -5100.0f, -2600.0f, 1460.0f };

enum TriggerState {
    kTriggerNew = 0,
    kIdle = 1,
    kScene = 2,
    kWaitingForSwimmer = 3,
};

// The down state is reached in two ways, by a press from up or straight from new when the piece is
// already known, and the two have different effects.
enum SwitchState {
    kSwitchNew = 0,
    kUp = 1,
    kDown = 2,
};

enum SwimmerState {
    kSwimmerNew = 0,
    kWaiting = 1,
    kTurning = 2,
    kSwimming = 3,
};

// Swimmer local word: greeted this spawn.
constexpr int32_t kTalked = 0;
constexpr int32_t kBlowhole = 5;
constexpr float kGreetReach = 600.0f;
// The swimmer counts as gone a little before the full path, so its end does not depend on the
// progress reaching exactly 1.
constexpr float kPathEnd = 0.99f;

// Animation-time windows in which the swimmer breathes out bubbles.
struct Window {
    float from;
    float to;
};
constexpr Window kWaitingBreaths[] = {
    { 0.053f, 0.35f }, { 0.39f, 0.45f }, { 0.46f, 0.52f }, { 0.54f, 0.73f },
    { 0.76f, 0.82f },  { 0.84f, 0.9f },  { 0.94f, 1.0f },
};
constexpr Window kSwimmingBreath = { 0.255f, 0.856f };

bool Within(const Window& w, float t) {
    return t >= w.from && t <= w.to;
}

void SceneFlag() {
    overlay8_cutscene_machine_sound();
    flags_map_set(kSceneFlag, 1);
}

// Entering the scene state queues the whole scene at once, counted from now: camera and control
// lock at 0, machinery at 1 second, a sound at 2.1, the moving flag at 2.7, horns and dialog at 3.
// The other states are merely recorded.
void TriggerEnter(ActorRecord* trigger, int32_t state) {
    actor_state_set(trigger, state);
    if (state != kScene) {
        return;
    }
    camera_static_use_setup(12);
    delay_player_control(0.0f, PLAYER_CONTROL_LOCK_2);
    delay_call(1.0f, SceneFlag);
    delay_sfx_play(2.1f, 1014, 0.6f, 32700);
    // The flag must be set before the dialog's piece cue puts the trigger into its waiting state.
    // If it were still clear then, the trigger would take the swimmer for gone and change the map
    // at once.
    delay_map_flag_set(2.7f, kMovingFlag);
    delay_call(3.0f, overlay8_cutscene_horn_chord);
    // The trigger's own marker goes along as the speaker, which is how the piece cue finds the
    // actor whose state it must advance.
    delay_dialog_start(3.0f, 2972, 7, nullptr, trigger->marker, overlay8_cutscene_piece_cue, nullptr);
}

void BackToTheBay() {
    music_map_suspend_location();
    gameloop_map_change_request(kBayMap, 0, 0);
}

void SwitchEnter(ActorRecord* button, int32_t state) {
    // Read before the state is overwritten, since it tells a real press from a switch that is put
    // down at setup.
    const int32_t previous = actor_state_get(button);
    actor_state_set(button, state);
    if (state != kDown) {
        return;
    }
    if (previous == kUp) {
        sfx_play_id(144);
    }
    marker_collidable_clear(button);
    // The lowering is relative, so each entry into the down state sinks the button another 35
    // units. The press handler therefore accepts presses only in the up state.
    button->position.y -= 35.0f;
    // Only a real press sets the flags and sends the player to the bay. A switch that starts down
    // because the piece is known changes neither.
    if (previous == kUp) {
        flags_level_set(kPressedFlag, 1);
        flags_global_set(kSwitchGlobalFlag, 1);
        delay_call(1.0f, BackToTheBay);
    }
}

void Breathe(ActorRecord* swimmer) {
    // The mask lets a frame through when bits 4 and 16 are both set, which is 8 frames in every
    // 32: 20 to 23 and 28 to 31. The bubbles thus come in short bursts, thinned further by the
    // random test.
    if (!(swimmer->marker->kindWord & MARKER_SEEN) || (game_frame_count() & 0x14) != 0x14 ||
        !rand_chance(0.0f, 0.9f)) {
        return;
    }
    const SkeletalAnimPlayer* player = creature::Skeletal(swimmer);
    const float t = player != nullptr ? skel_anim_time_get(player) : 0.0f;
    // The state picks the windows to compare. Time 0.37 gives no bubbles while waiting, as it lies
    // between 0.35 and 0.39, but does while swimming. Without an animation player the time is 0,
    // which lies in none of the windows.
    bool breathing = actor_state_get(swimmer) == kSwimming && Within(kSwimmingBreath, t);
    if (actor_state_get(swimmer) == kWaiting) {
        for (const Window& w : kWaitingBreaths) {
            breathing |= Within(w, t);
        }
    }
    if (!breathing) {
        return;
    }
    Vec3f blowhole;
    marker_node_position(swimmer->marker, kBlowhole, &blowhole);
    ParticleEmitter* emitter = fx_bubbles_new(&blowhole, 0.0f, -1300.0f);
    if (emitter == nullptr) {
        return;
    }
    particle_emitter_set_scale_range(emitter, 0.04f, 0.04f);
    particle_emitter_set_end_scale_range(emitter, 0.18f, 0.18f);
    particle_emitter_set_spawn_offset_range(emitter, -10.0f, 0.0f, -10.0f, 10.0f, 20.0f, 10.0f);
    particle_emitter_set_velocity_range(emitter, 0.0f, 31.0f, 0.0f, 0.0f, 37.0f, 0.0f);
    particle_emitter_spawn(emitter, 1);
}

} // namespace

void overlay8_cutscene_machine_sound(void) {
    // A source number of 0 means that none was available, and the scene goes on without this
    // sound.
    const int32_t source = sfx_source_new(125);
    if (source == 0) {
        return;
    }
    sfx_source_set_volumes(source, 27000, 27000, 0);
    sfx_source_set_envelope(source, 0.5f, 7.0f, 0.5f);
}

void overlay8_cutscene_horn_chord(void) {
    // The same sound is started three times in one frame at different pitches, and together they
    // make the chord.
    for (const float pitch : { 0.8f, 0.9f, 1.0f }) {
        sfx_play_id_pitch_volume_no_water(127, pitch, 22000);
    }
}

// Called back from the scene's dialog. It spawns the piece, switches the camera half a second
// later and lets the trigger begin waiting for the swimmer. Without a speaker the piece and the
// camera still come, but no state changes.
void overlay8_cutscene_piece_cue(ActorMarker* speaker, int32_t, int8_t) {
    fx_piece_spawn(kPiece, &kPieceAt);
    delay_static_camera(0.5f, 11);
    if (ActorRecord* trigger = speaker != nullptr ? marker_get_actor(speaker) : nullptr) {
        TriggerEnter(trigger, kWaitingForSwimmer);
    }
}

void overlay8_cutscene_trigger_set_state(ActorRecord* trigger, int32_t state) {
    TriggerEnter(trigger, state);
}

void overlay8_cutscene_trigger_update(ActorRecord* trigger) {
    if (actor_state_get(trigger) == kTriggerNew) {
        // Reads the flag and clears it in one call, so the scene is not started again by a later
        // visit. This happens before the piece test, so the flag is used up even when the trigger
        // removes itself.
        const bool pressed = flags_level_set_old(kPressedFlag, 0) != 0;
        if (puzzlepiece_is_known(kPiece)) {
            actor_remove(trigger->marker);
            return;
        }
        TriggerEnter(trigger, pressed ? kScene : kIdle);
        return;
    }
    // The swimmer has cleared the flag at its path's end. The static camera and the control lock
    // taken at the start of the scene are undone before the map change is requested.
    if (actor_state_get(trigger) == kWaitingForSwimmer && !flags_map_get(kMovingFlag)) {
        delay_camera_reset(0.0f);
        delay_player_control(0.0f, PLAYER_CONTROL_POP_LOCK);
        music_map_suspend_location();
        gameloop_map_change_request(kOnwardMap, kOnwardEntrance, 0);
        // The request is made once; the trigger rests until the map goes.
        actor_state_set(trigger, kIdle);
    }
}

void overlay8_return_switch_set_state(ActorRecord* button, int32_t state) {
    SwitchEnter(button, state);
}

void overlay8_return_switch_press(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* button = marker_get_actor(marker);
    if (button != nullptr && actor_state_get(button) == kUp) {
        SwitchEnter(button, kDown);
    }
}

void overlay8_return_switch_update(ActorRecord* button) {
    if (actor_state_get(button) != kSwitchNew) {
        return;
    }
    KeepDrawing(button);
    marker_collision_callbacks_set(button->marker, nullptr, overlay8_return_switch_press, nullptr);
    // The state is still new here, so the switch goes down without the press sound, the flags or
    // the map change.
    if (puzzlepiece_is_known(kPiece)) {
        SwitchEnter(button, kDown);
    } else {
        actor_state_set(button, kUp);
    }
}

void overlay8_swimmer_update(ActorRecord* swimmer) {
    KeepDrawing(swimmer);
    // Called before the setup below, which is harmless on the first update because the new state
    // matches none of the breathing windows.
    Breathe(swimmer);
    if (actor_state_get(swimmer) == kSwimmerNew) {
        swimmer->position = kSwimmerStart;
        swimmer->yaw = 0.0f;
        creature::SkelSwitch(swimmer, 319, 0.0f, 5.5f);
        creature::SkelMode(swimmer, 1);
        LocalIntSet(swimmer, kTalked, 0);
        actor_state_set(swimmer, kWaiting);
        if (puzzlepiece_is_known(kPiece)) {
            actor_remove(swimmer->marker);
        }
        return;
    }
    // Two strokes per animation cycle, the second one louder and a little higher than the first.
    if (creature::SkelPassed(swimmer, 0.22f)) {
        sfx_play_at_water1(209, rand_range(0.8f, 0.9f), 15000, &swimmer->position, 1500.0f, 2000.0f);
    }
    if (creature::SkelPassed(swimmer, 0.54f)) {
        sfx_play_at_water1(209, rand_range(0.9f, 1.0f), 19000, &swimmer->position, 1500.0f, 2000.0f);
    }
    switch (actor_state_get(swimmer)) {
        case kWaiting:
            // The greeting is given once per spawn and waits until the player's movement is free,
            // so it does not break into another action. A player who is near but busy gets it
            // later.
            if (LocalInt(swimmer, kTalked) == 0 && actor_player_within_active(swimmer, kGreetReach) &&
                player_movement_class() == MOVEMENT_CLASS_FREE) {
                dialog_start(2971, 4, nullptr, nullptr, nullptr, nullptr);
                LocalIntSet(swimmer, kTalked, 1);
            }
            // The flag changes just the animation and the state. Switching with the time kept
            // carries the present phase of the movement into the new animation.
            if (flags_map_get(kMovingFlag)) {
                if (SkeletalAnimPlayer* player = creature::Skeletal(swimmer)) {
                    skel_anim_switch_keep_time(player, 318, 1.0f, 0.65f);
                }
                actor_state_set(swimmer, kTurning);
            }
            break;
        case kTurning:
            // The swimmer stays where it is until piece 83 is known; only then does it start along
            // the path.
            if (puzzlepiece_is_known(kPiece)) {
                actor_state_set(swimmer, kSwimming);
            }
            break;
        case kSwimming:
            actor_path_follow_update(swimmer);
            if (swimmer->pathProgress > kPathEnd) {
                // Clearing the flag is what releases the waiting trigger, so it has to happen
                // before or together with the removal; no later update of this actor could do it.
                flags_map_set(kMovingFlag, 0);
                actor_remove(swimmer->marker);
            }
            break;
        default:
            break;
    }
}
