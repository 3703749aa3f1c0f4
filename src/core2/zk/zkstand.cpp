// States 1 (idle stand, with its cycle of breaths and fidgets) and 32 (stand after an
// animation), the choice of the next state from standing and the interrupt handler
// of the ground states.
#include "core1/carry.h"
#include "core1/moverequest.h"
#include "core1/sfxplayer.h"
#include "core1/zvmotor.h"
#include "core2/anim/animctrl.h"
#include "core2/ch/climbtarget.h"
#include "core2/util/heading.h"
#include "core2/zv/playerpredicates.h"
#include "core2/state/timerslot.h"
#include "core2/zk/groundstates.h"
#include "core2/zk/statechoice.h"
#include "core2/zv/facing.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playeranim.h"
#include "core2/zv/playerinput.h"
#include "core2/zv/playerparts.h"
#include "core2/zv/playerquery.h"

#include <cmath>

namespace {

constexpr int32_t kBreathAnim = 111;
constexpr int32_t kFidgetAnim = 149;
constexpr int32_t kFidgetTailAnim = 246;
constexpr float kIdleDuration = 5.5f;

// The idle cycle: each entry's flags pick its animation and its cues.
enum : uint8_t {
    kPlain = 0x01,
    kBirdLate = 0x02,
    kBirdEarly = 0x04,
    kBreath = 0x08,
    kFidgetA = 0x10,
    kFidgetB = 0x20,
};
// 9 is kBreath with kPlain, 10 is kBreath with kBirdLate, 12 is kBreath with kBirdEarly, and 16
// and 32 are the fidgets alone. The first entry has to be a breath, because stand_enter starts
// animation 111 itself and sets the index to 0.
constexpr uint8_t kIdleCycle[] = { 9, 10, 12, 16, 9, 9, 10, 9, 32, 9, 10, 12, 16, 9, 9, 10, 9, 16, 9, 10, 32 };
constexpr int32_t kIdleCycleLength = sizeof(kIdleCycle);

int32_t sIdleIndex;
bool sTurningInPlace;

struct Cue {
    float phase;
    int32_t sound;
    float pitch;
    int32_t volume;
};

// Fidget B's tail (animation 246) on the second sound source, then on the voice slot.
constexpr Cue kTailCues[] = { { 0.069f, 75, 1.4f, 18000 },   { 0.1677f, 139, 1.0f, 18000 },
                              { 0.2441f, 139, 1.03f, 18000 }, { 0.3141f, 139, 1.06f, 18000 },
                              { 0.3859f, 139, 1.5f, 32000 },  { 0.6187f, 160, 1.7f, 18000 },
                              { 0.7108f, 160, 1.6f, 18000 },  { 0.7927f, 160, 1.5f, 18000 } };
constexpr Cue kTailVoiceCues[] = { { 0.414f, 45, 1.0f, 18000 }, { 0.55f, 163, 1.0f, 28000 } };

// The fidget's sounds (animation 149).
constexpr float kStompPhases[] = { 0.2057f, 0.2555f, 0.2896f, 0.6619f, 0.6964f };
constexpr Cue kStomp = { 0.0f, 33, 1841.0f / 1023.0f, 16000 };
constexpr Cue kFidgetCues[] = { { 0.3f, 98, 1.0f, 28000 },     { 0.4183f, 1009, 1.6f, 32000 },
                                { 0.455f, 1009, 1.45f, 32000 }, { 0.49f, 1009, 1.4f, 32000 },
                                { 0.7822f, 111, 1.0f, 13984 },  { 0.8322f, 111, 1.0f, 13984 },
                                { 0.8669f, 111, 1.0f, 13984 },  { 0.9048f, 111, 1.0f, 13984 } };
constexpr float kEyesClosePhases[] = { 0.2057f, 0.6688f };
constexpr float kEyesOpenPhases[] = { 0.3607f, 0.7747f };
constexpr float kSequenceBPhases[] = { 0.5397f, 0.9649f };

void PlayCue(const Cue& cue) {
    sfx_play_id_pitch_volume(cue.sound, cue.pitch, cue.volume);
}

// Runs for both fidgets. Fidget A plays animation 149 through and can reach every cue, while
// fidget B swaps to animation 246 at 0.37, so it normally gets just the first three stomps, sound
// 98 at 0.3 and one closing and opening of the eyes.
void StandFidgetCues() {
    for (float phase : kStompPhases) {
        if (player_anim_crossed(phase)) {
            PlayCue(kStomp);
            rumble_start(0.5f, 0.25f, 0.4f);
        }
    }
    for (float phase : kEyesClosePhases) {
        if (player_anim_crossed(phase)) {
            player_eyes_close();
        }
    }
    for (float phase : kEyesOpenPhases) {
        if (player_anim_crossed(phase)) {
            player_eyes_open();
        }
    }
    for (const Cue& cue : kFidgetCues) {
        if (player_anim_crossed(cue.phase)) {
            PlayCue(cue);
        }
    }
    for (float phase : kSequenceBPhases) {
        if (player_anim_crossed(phase)) {
            player_sequence_start_alt();
        }
    }
}

// Handles a stick tilted too little to leave zone 0: the player turns at the rates set here but
// does not walk, since movestate_stand_choice picks no walking state for zone 0.
void TurnInPlace() {
    if (player_stick_zone_get() == 0 && player_stick_magnitude_get() > 0.0f) {
        sTurningInPlace = true;
        heading_mode_set(HEADING_MODE_EASED_OWN_RATES);
        heading_rates_set(200.0f, 14.0f);
        return;
    }
    // On the first frame after the slight tilt ends, the target becomes the current heading, so
    // the player stops where it has turned to instead of easing on toward the old target.
    if (sTurningInPlace) {
        heading_set_target(heading_current());
    }
    sTurningInPlace = false;
    heading_mode_set(HEADING_MODE_EASED);
}

void BreathCues(uint8_t flags) {
    if (flags & kBirdEarly) {
        if (player_anim_crossed(0.0909f)) {
            player_sfx68_play();
            player_ripsy_upper_set(1);
        }
        if (player_anim_crossed(0.6818f)) {
            player_ripsy_upper_set(0);
        }
    }
    if (flags & kBirdLate) {
        if (player_anim_crossed(0.7727f)) {
            player_ripsy_upper_set(1);
        }
        if (player_anim_crossed(0.9999f)) {
            player_ripsy_upper_set(0);
        }
    }
}

void FidgetBCues() {
    AnimController* ctl = player_anim_controller_get();
    if (player_anim_is(kFidgetAnim)) {
        StandFidgetCues();
        if (ctl != nullptr && player_anim_crossed(0.37f)) {
            anim_controller_reset(ctl);
            anim_controller_anim_id_set(ctl, kFidgetTailAnim);
            anim_controller_blend_time_set(ctl, 0.1f);
            anim_controller_duration_set(ctl, 5.0f);
            anim_controller_mode_set(ctl, 1);
            anim_controller_start(ctl);
        }
    } else if (player_anim_is(kFidgetTailAnim)) {
        for (const Cue& cue : kTailCues) {
            if (player_anim_crossed(cue.phase)) {
                player_sound_param_set(cue.sound, cue.pitch, cue.volume);
            }
        }
        for (const Cue& cue : kTailVoiceCues) {
            if (player_anim_crossed(cue.phase)) {
                player_sound_slot_a_play(cue.sound, cue.pitch, cue.volume);
            }
        }
    }
}

// Called from stand_update after the index moves. The fidgets stop the sequence, and the next
// breath starts it again because it finds an animation other than 111 playing.
void StartCycleEntry(uint8_t flags) {
    AnimController* ctl = player_anim_controller_get();
    if (ctl == nullptr) {
        return;
    }
    if (flags & kFidgetA) {
        player_anim_play_once(kFidgetAnim, kIdleDuration);
        anim_controller_start(ctl);
        player_ripsy_upper_set(1);
        player_sequence_stop();
    } else if (flags & kFidgetB) {
        player_anim_play_once(kFidgetAnim, kIdleDuration);
        player_ripsy_upper_set(1);
        player_sequence_stop();
    } else if (flags & kBreath) {
        float startPhase = 0.0f;
        // A breath that follows a breath goes on from the phase already reached and leaves the
        // sequence running; after a fidget it begins at 0.
        if (player_anim_is(kBreathAnim)) {
            startPhase = player_anim_phase_get();
        } else {
            player_sequence_start();
        }
        anim_controller_reset(ctl);
        anim_controller_anim_id_set(ctl, kBreathAnim);
        anim_controller_duration_set(ctl, kIdleDuration);
        anim_controller_mode_set(ctl, 2);
        anim_controller_start_phase_set(ctl, startPhase);
        anim_controller_start(ctl);
        player_ripsy_upper_set(0);
    }
}

} // namespace

void stand_enter(void) {
    if (movestate_is_climb(movestate_previous())) {
        climb_target_release();
    }
    player_anim_play_once(kBreathAnim, kIdleDuration);
    player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED, FACING_MODE_STICK, GROUND_MODE_STEER_HEADING);
    player_target_speed_set(0.0f);
    player_sequence_start();
    sIdleIndex = 0;
    sTurningInPlace = false;
    firstperson_lock_enter();
}

void stand_update(void) {
    firstperson_lock_update();
    TurnInPlace();
    const int32_t candidate = movestate_stand_choice(0);
    const uint8_t flags = kIdleCycle[sIdleIndex];
    if (flags & kBreath) {
        BreathCues(flags);
    } else if (flags & kFidgetB) {
        FidgetBCues();
    } else if (flags & kFidgetA) {
        StandFidgetCues();
    }
    // Has to follow the cues. Going from index 19 (flags 10) to 20 (flags 32), BreathCues sets the
    // ripsy upper value to 0 at 0.9999 and StartCycleEntry then sets it to 1 for the fidget; the
    // other order would lose the 1. After index 20 the cycle wraps to 0.
    if (player_anim_crossed(0.9999f)) {
        sIdleIndex = (sIdleIndex + 1) % kIdleCycleLength;
        StartCycleEntry(kIdleCycle[sIdleIndex]);
    }
    // Being far above the floor beats every choice made from input, and also 45 for being
    // underwater.
    movestate_set(player_far_above_floor() ? 47 : candidate);
}

// Standing can end in the middle of a fidget, with the ripsy upper value at 1 and the eyes closed,
// so these are put back whatever entry was playing.
void stand_exit(void) {
    player_ripsy_upper_set(0);
    player_sequence_stop();
    player_eyes_open();
    firstperson_lock_leave();
}

void stand_after_anim_enter(void) {
    player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED, FACING_MODE_STICK, GROUND_MODE_STEER_HEADING);
    player_target_speed_set(0.0f);
}

void stand_after_anim_update(void) {
    if (player_anim_is(210)) {
        if (player_anim_crossed(0.8264f) || player_anim_crossed(0.8864f)) {
            player_sound_slot_a_play(111, 1.0f, 14000);
        }
    }
    // While the animation runs the default is 0, which keeps this state; once it has stopped the
    // default is 1, the idle stand. Stick or buttons can still end the state earlier.
    movestate_set(movestate_stand_choice(player_anim_stopped() ? 1 : 0));
}

// Picks the next state by letting each later test overwrite the earlier ones, so the order is the
// priority. With d 0, stick zone 3, Z held and A pressed, next goes 0, 3, 7 and then the result of
// movestate_jump_choice. With no input, d comes back unless a forced state or water replaces it.
int32_t movestate_stand_choice(int32_t d) {
    int32_t next = d;
    switch (player_stick_zone_get()) {
        case 1:
            next = 31;
            break;
        case 2:
        case 3:
        case 4:
            next = player_stick_zone_get();
            break;
        default:
            break;
    }
    if (player_button_state(PLAYER_BUTTON_Z) != 0) {
        next = 7;
    }
    if (player_button_pressed(PLAYER_BUTTON_B) && ability_has_bit4()) {
        next = 6;
    }
    if (player_button_pressed(PLAYER_BUTTON_A)) {
        next = movestate_jump_choice();
    }
    if (player_first_person_requested()) {
        next = player_interrupt_2();
    }
    // While timer 5 is active, movestate_forced_choice receives 50 in place of whatever the input
    // chose. Water is tested after it and wins over both.
    next = movestate_forced_choice(player_timer5_active() ? 50 : next);
    return player_is_underwater() ? 45 : next;
}

// Interrupts 7, 18 and 8 are answered completely in their cases and return, so they skip
// carry_clear. Interrupt 13 and all others go on to carry_clear and the shared motion curve
// handler.
void movestate_interrupt_ground(void) {
    switch (movestate_interrupt_id()) {
        case 7:
            // Picking up needs the normal form and an actor to take up.
            if (player_transform_get() == 1 && player_pending_carry_marker_get() != nullptr) {
                carry_actor_set(player_pending_carry_marker_get());
                movestate_interrupt_result_set(MOVESTATE_HANDLED);
                movestate_set(58);
            } else {
                movestate_interrupt_result_set(MOVESTATE_REFUSED);
            }
            return;
        case 18:
            // Refusal is the default and is overwritten only if all three conditions hold. If no
            // actor is carried after the pickup, the interrupt still counts as handled but no new
            // state is set.
            movestate_interrupt_result_set(MOVESTATE_REFUSED);
            if (player_transform_get() == 1 && !player_flag_test(15) && timer_slot_stopped(0) != 0) {
                player_item_pickup(player_carried_kind_get());
                movestate_interrupt_result_set(MOVESTATE_HANDLED);
                if (carry_actor_get() != nullptr) {
                    movestate_set(58);
                }
            }
            return;
        case 8:
            movestate_interrupt_result_set(MOVESTATE_HANDLED);
            movestate_set(60);
            return;
        case 13:
            // Leaves by break, not return, so that going into the surf state also drops what is
            // carried.
            movestate_set(82);
            break;
        default:
            break;
    }
    carry_clear();
    motioncurve_player_interrupt();
}
