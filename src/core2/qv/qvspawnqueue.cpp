// The valley's small flag-driven kinds: doors, a lift and a slab that open or move when
// their map's switches set map flags, and the markers and countdown starters that show
// or time those flags. All their state lives in their records and the map flags, which
// every map load clears.
#include "core2/qv/desert.h"
#include "core2/qv/desert_internal.h"

#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core1/stopnjubb.h"
#include "core2/ch/shared_actors.h"
#include "core2/ch/splinepath.h"
#include "core2/gc/dialoghint.h"
#include "core2/hud/honeycombscore.h"
#include "core2/level/worldutil.h"
#include "core2/map/gsworld.h"
#include "core2/map/mapspecificflags.h"
#include "core2/nc/camera_script.h"
#include "core2/state/delaycall.h"
#include "core2/state/frametime.h"
#include "core2/state/gamestate.h"
#include "core2/zv/player.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Network/KelstoGame.h"

#include <algorithm>

using namespace desert;
using creature::Countdown;
using creature::CountdownSet;

namespace {

constexpr char kSource[] = "src/QV/qvspawnqueue";
constexpr int32_t kTimerEventLine = 253;
// Behaviour 72 guards the cameras and the dialog of the world's doors.
constexpr int32_t kSceneBehaviour = 72;
constexpr int32_t kDoorSound = 106;
constexpr int32_t kDoorStopSound = 127;
constexpr int32_t kDoorVolume = 32760;
constexpr float kDoorPitch = 0.3f;
constexpr int32_t kCountdownItem = 0;
constexpr int32_t kTimedItem = 6;
constexpr int32_t kDoorSeconds = 25;
// The door counts seconds x 24 frames in 10 bits.
constexpr int32_t kMostDoorSeconds = 42;
constexpr int32_t kStatueOpenFlag = 16;
constexpr int32_t kSlabMovedFlag = 2;
// Set to start a ride and cleared by the lift when the ride ends; the flag 3 timer below watches
// the same flag.
constexpr int32_t kLiftFlag = 3;
constexpr int32_t kLiftMovedFlag = 4;
constexpr int32_t kTimedDoorFlag = 5;
constexpr int32_t kRisingDoorFlag = 6;
constexpr int32_t kBonusFlag = 13;
constexpr int32_t kSlabPuzzle = 5;

// Local words: the remembered heights, the running switch, the lift's start progress,
// the drop gate's lowered place.
constexpr int32_t kRest = 0;
constexpr int32_t kTop = 1;
constexpr int32_t kRunning = 2;
constexpr int32_t kStartProgress = 3;
// Holds a vector and so takes words 4 to 6; a new word for the drop gate must stay clear of them.
constexpr int32_t kLowered = 4;

// The argument tells the scenes apart: 0 for the lift, 1 for the timed door, 2 for the rising
// door, 3 for the slab. A refusal skips only the camera or dialog; the door or platform moves all
// the same.
bool SceneAllowed(int32_t argument) {
    return PortEnhancements_VanillaBehavior(kSceneBehaviour, true, argument);
}

// Plays the sound of a door coming to rest. It silences nothing, so callers end the running door
// sound themselves with sfx_keyslot_stop.
void StopSound() {
    sfx_play_id_pitch_volume(kDoorStopSound, 1.0f, kDoorVolume);
}

void StartCountdown(int32_t seconds) {
    hud_timer_set_seconds(seconds);
    gamestate_item_set(kTimedItem, 1);
}

// The seconds the timed door stays open, as the listeners of "OnWaterPyramidTimer"
// leave them.
int32_t DoorSeconds() {
    // Listeners get a pointer to this local and may change it; the value is read back after the
    // event and clamped, so 0 becomes 1 and 100 becomes 42.
    int32_t seconds = kDoorSeconds;
    WaterPyramidTimerArgs args = { false, &seconds };
    EventSystemCallEvent(PortEventIds::OnWaterPyramidTimer, &args, kSource, kTimerEventLine,
                         "src/QV/qvspawnqueue:253");
    return overlay4_timer_seconds_clamp(seconds);
}

// A switch on a map flag: a countdown of seconds (none for 0) each time it turns on
// while no camera script runs.
void FlagSwitch(ActorRecord* actor, int32_t flag, int32_t seconds) {
    // kRunning makes the countdown start once per switching on. It is cleared only when the flag
    // goes off, so a flag that stays set does not restart the timer.
    if (LocalInt(actor, kRunning) == 0) {
        // While a camera script runs nothing is remembered, so the test is repeated on later
        // updates and the countdown starts when the script is over, not behind it.
        if (flags_map_get(flag) && camera_script_is_idle()) {
            LocalIntSet(actor, kRunning, 1);
            if (seconds > 0) {
                StartCountdown(seconds);
            }
        }
    } else if (!flags_map_get(flag)) {
        LocalIntSet(actor, kRunning, 0);
    }
}

} // namespace

// The upper bound keeps the door's frame count within 10 bits: 42 x 24 is 1008, below the limit of
// 1023, while 43 x 24 would be 1032. The lower bound leaves at least one second.
int32_t overlay4_timer_seconds_clamp(int32_t seconds) {
    return std::clamp(seconds, 1, kMostDoorSeconds);
}

// Moves the actor along its path but puts its three angles back afterwards, so the slab and the
// lift do not turn with the path.
void overlay4_path_step_keep_rotation(ActorRecord* actor) {
    const float yaw = actor->yaw;
    const float pitch = actor->pitch;
    const float roll = actor->roll;
    actor_path_step(actor);
    actor->yaw = yaw;
    actor->pitch = pitch;
    actor->roll = roll;
}

// Keeps the map flag and bit 0 of puzzle step 5 in agreement, then moves the slab while the flag
// is set. The step outlives the map flag, so a slab opened before starts moving again on a later
// visit.
void overlay4_slab_update(ActorRecord* actor) {
    actor_defer_draw_uncollidable(actor);
    const bool shared = (PuzzleStep_GetBits(kSlabPuzzle) & 1) != 0;
    if (flags_map_get(kStatueOpenFlag) && !shared) {
        PuzzleStep_AddBits(kSlabPuzzle, 1);
    } else if (!flags_map_get(kStatueOpenFlag) && shared) {
        // Setting the moved flag too marks the opening as already shown, so a slab restored from
        // the puzzle step moves without the lock and the dialog.
        flags_map_set(kStatueOpenFlag, 1);
        flags_map_set(kSlabMovedFlag, 1);
    }
    if (!flags_map_get(kStatueOpenFlag)) {
        return;
    }
    overlay4_path_step_keep_rotation(actor);
    if (!flags_map_get(kSlabMovedFlag)) {
        // Set whether or not the scene is allowed, so the question is put once and not on each
        // update.
        flags_map_set(kSlabMovedFlag, 1);
        if (SceneAllowed(3)) {
            player_lock_push_or_pop(0);
            delay_dialog_start(4.0f, 2685, 4, nullptr, nullptr, nullptr, nullptr);
        }
    }
}

// Rides the path while flag 3 is set. Flag 4 marks that the camera has been started for this ride;
// both are cleared together at the end, so the next ride shows it again.
void overlay4_lift_update(ActorRecord* actor) {
    actor_defer_draw_uncollidable(actor);
    if (FirstUpdate(actor)) {
        // Kept from the very first update, before any ride, as the place to which later visits put
        // the lift back.
        LocalFloatSet(actor, kStartProgress, actor->pathProgress);
    }
    if (FirstOfVisit(actor)) {
        // Coming in by entrance 3 keeps the lift's progress and flags, so a ride under way goes
        // on; by another entrance the lift is put back at its start and stopped.
        if (map_current_entrance() != 3) {
            actor_path_progress_set(actor, LocalFloat(actor, kStartProgress));
            flags_map_set(kLiftFlag, 0);
            flags_map_set(kLiftMovedFlag, 0);
        } else if (actor->pathProgress > 0.65f && actor->pathProgress < 0.95f) {
            sfx_keyed_play_path(kDoorSound, kDoorVolume, 0.32842f, 52);
        }
    }
    if (!flags_map_get(kLiftFlag)) {
        return;
    }
    // Taken before the step because both end tests compare with it. Going from 0.99 to 0.02 is a
    // wrap; being at 1.0 before and after is a stop.
    const float before = actor->pathProgress;
    overlay4_path_step_keep_rotation(actor);
    // The ride ends when the path wraps to its start, or stands at the end of a path
    // that does not loop.
    const bool wrapped = actor->pathProgress < before;
    const bool stopped = actor->pathProgress >= 1.0f && actor->pathProgress == before;
    if (wrapped || stopped) {
        flags_map_set(kLiftFlag, 0);
        flags_map_set(kLiftMovedFlag, 0);
        return;
    }
    if (!flags_map_get(kLiftMovedFlag)) {
        flags_map_set(kLiftMovedFlag, 1);
        if (SceneAllowed(0)) {
            camera_script_start(1);
        }
    }
}

// State 1 is shut, 6 opening, 7 open and 8 closing, with pitch going from 0 to 90 and back. The
// map flag starts the cycle and is cleared only when the door is shut again.
void overlay4_timed_door_update(ActorRecord* actor) {
    DeferDraw(actor);
    switch (actor_state_get(actor)) {
        case 1:
            actor->pitch = 0.0f;
            if (flags_map_get(kTimedDoorFlag)) {
                if (SceneAllowed(1)) {
                    camera_script_start(2);
                }
                StateBits(actor, 6);
                sfx_keyslot_play(0, kDoorSound, kDoorVolume, kDoorPitch);
                const int32_t seconds = DoorSeconds();
                // The door's own count and the HUD timer start from the same clamped seconds; the
                // default 25 gives a count of 600. The door's count does not run until it reaches
                // state 7.
                CountdownSet(actor, seconds * 24);
                StartCountdown(seconds);
            }
            break;
        case 6: {
            const double pitch = actor->pitch;
            // The door creeps at first: 0.017 an update takes about 59 updates for the first
            // degree, then 1.09 an update takes about 82 more to reach 90.
            actor->pitch = static_cast<float>(pitch + (pitch < 1.0 ? 0.017 : 1.09));
            if (actor->pitch >= 90.0f) {
                actor->pitch = 90.0f;
                StateBits(actor, 7);
                StopSound();
                sfx_keyslot_stop(0);
            }
            break;
        }
        case 7:
            // The count is a whole number, so the cast drops the fraction: with a delta of 1.5, a
            // count of 600 becomes 598.
            CountdownSet(actor, static_cast<int32_t>(static_cast<float>(Countdown(actor)) - frametime_delta()));
            if (Countdown(actor) <= 0) {
                StateBits(actor, 8);
                sfx_keyslot_play(0, kDoorSound, kDoorVolume, kDoorPitch);
            }
            break;
        case 8:
            // Closing runs at an even 1.5 an update, 60 updates from 90 down to 0.
            actor->pitch -= 1.5f;
            if (actor->pitch <= 0.0f) {
                StateBits(actor, 1);
                actor->pitch = 0.0f;
                StopSound();
                // If the flag were still set, state 1 would open the door again on the next
                // update. Clearing it also lets the flag 5 marker's switch arm itself anew.
                flags_map_set(kTimedDoorFlag, 0);
                sfx_keyslot_stop(0);
                dialog_hint_global(172);
            }
            break;
        default:
            break;
    }
}

// Uses the same four states as the timed door, but slides in y and z instead of turning, and has
// sound slot 1 to itself where that door uses slot 0.
void overlay4_rising_door_update(ActorRecord* actor) {
    DeferDraw(actor);
    actor->scale = 1.3f;
    switch (actor_state_get(actor)) {
        case 1:
            if (flags_map_get(kRisingDoorFlag)) {
                music_track_play_default(43);
                if (SceneAllowed(2)) {
                    camera_script_start(3);
                }
                StateBits(actor, 6);
                sfx_keyslot_play(1, kDoorSound, kDoorVolume, kDoorPitch);
                // Both heights are taken before the door moves. The 210 units at 1.8 an update
                // need 117 updates, in which z goes back by about 156.
                LocalFloatSet(actor, kRest, actor->position.y);
                LocalFloatSet(actor, kTop, actor->position.y + 210.0f);
            }
            break;
        case 6:
            actor->position.y += 1.8f;
            actor->position.z -= 1.332f;
            if (actor->position.y >= LocalFloat(actor, kTop)) {
                StateBits(actor, 7);
                StopSound();
                sfx_keyslot_stop(1);
                CountdownSet(actor, 450);
            }
            break;
        case 7:
            // Takes one from the count on each update, whatever the frame time, unlike the timed
            // door; the 450 set on arrival lasts 450 updates.
            CountdownSet(actor, Countdown(actor) - 1);
            if (Countdown(actor) <= 0) {
                StateBits(actor, 8);
                sfx_keyslot_play(1, kDoorSound, kDoorVolume, kDoorPitch);
            }
            break;
        case 8:
            // Each closing step undoes one opening step in both directions. Height alone decides
            // when the door is shut, and it is set to the remembered value to lose any overshoot.
            actor->position.y -= 1.8f;
            actor->position.z += 1.332f;
            if (actor->position.y <= LocalFloat(actor, kRest)) {
                actor->position.y = LocalFloat(actor, kRest);
                StateBits(actor, 1);
                StopSound();
                sfx_keyslot_stop(1);
                flags_map_set(kRisingDoorFlag, 0);
            }
            break;
        default:
            break;
    }
}

void overlay4_drop_gate_update(ActorRecord* actor) {
    if (FirstUpdate(actor)) {
        actor->scale = 1.35f;
        DeferDraw(actor);
        // The raised height must be stored before the gate is lowered by 300, since the later
        // tests are worked out from it.
        LocalFloatSet(actor, kRest, actor->position.y);
        actor->position.y = LocalFloat(actor, kRest) - 300.0f;
    }
    if (FirstOfVisit(actor)) {
        // Remembered before the entrance offset below is added, so that the drop has the lowered
        // place to return to.
        LocalVecSet(actor, kLowered, actor->position);
        if (map_current_entrance() == 7) {
            // Thirty steps undo the offsets exactly: 30 x 3.9 is 117 in z, and 30 x 4.3333335 is
            // 130 in height.
            CountdownSet(actor, 30);
            actor->position.z += 117.0f;
            actor->position.y += 130.0f;
            StateBits(actor, 8);
            sfx_keyslot_play(1, kDoorSound, kDoorVolume, kDoorPitch);
        }
    }
    // The exact comparison works because the height was set by this same expression. It fails
    // during the drop and after the gate is raised, so the raising happens once.
    if (actor->position.y == LocalFloat(actor, kRest) - 300.0f && overlay4_water_step_get() == 3) {
        actor->position.y = LocalFloat(actor, kRest);
    }
    if (actor_state_get(actor) == 8) {
        actor->position.z -= 3.9f;
        actor->position.y -= 4.3333335f;
        CountdownSet(actor, Countdown(actor) - 1);
        if (Countdown(actor) <= 0) {
            // Thirty steps bring it back to its lowered place; the place itself is taken
            // so that no rounding is left over.
            actor->position = LocalVec(actor, kLowered);
            StateBits(actor, 1);
            sfx_keyslot_stop(1);
            StopSound();
        }
    }
}

void overlay4_flag3_timer_update(ActorRecord* actor) {
    actor_visibility_from_flag(actor, kLiftFlag);
    FlagSwitch(actor, kLiftFlag, 10);
}

// Runs a 21 second countdown for the rising door, which starts no HUD timer itself.
void overlay4_flag6_timer_update(ActorRecord* actor) {
    DeferDraw(actor);
    FlagSwitch(actor, kRisingDoorFlag, 21);
}

// Passes 0 seconds because the timed door starts the HUD countdown itself; a second start here
// would set the timer again.
void overlay4_flag5_marker_update(ActorRecord* actor) {
    actor_visibility_from_flag(actor, kTimedDoorFlag);
    FlagSwitch(actor, kTimedDoorFlag, 0);
}

void overlay4_flag13_marker_update(ActorRecord* actor) {
    // Done before the visibility call so that a bonus piece 11 already held shows the marker in
    // the same update.
    if (!flags_map_get(kBonusFlag) && bonuspiece_is_collected(11)) {
        flags_map_set(kBonusFlag, 1);
    }
    actor_visibility_from_flag(actor, kBonusFlag);
}

void overlay4_coffin_prop_update(ActorRecord* actor) {
    actor_visibility_from_flags(actor, FLAG_WORD_PROGRESS + 163, 164);
}

void overlay4_secret_egg_update(ActorRecord* actor) {
    if (FirstUpdate(actor)) {
        DeferDraw(actor);
        // Asked on the first update only; later updates do nothing at all.
        if (secretitem_has(4, 1)) {
            actor_remove(actor->marker);
        }
    }
}
