// State 6, landing: the short stumble after a fall, with its steps and grunts, and the
// window of frames in which the landing still hurts what lies under the player.
#include "core1/sfxplayer.h"
#include "core2/actor/abilityprogress.h"
#include "core2/util/heading.h"
#include "core2/zv/playerpredicates.h"
#include "core2/util/rand.h"
#include "core2/level/world_actors.h"
#include "core2/zk/statechoice.h"
#include "core2/zv/facing.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/playeranim.h"
#include "core2/zv/playerinput.h"

namespace {

constexpr int32_t kLandingAnim = 5;
constexpr float kLandingDuration = 1.3f;
constexpr float kLandingSpeed = 160.0f;
constexpr int32_t kGruntSound = 2;
constexpr int32_t kHintLanding = 11;
constexpr MoveStateId kStand = 1;
constexpr MoveStateId kFalling = 47;
constexpr MoveStateId kSwimming = 76;

// The three footfalls of the stumble: the phase and the foot.
struct Footfall {
    float phase;
    int32_t foot;
};
constexpr Footfall kFootfalls[] = { { 0.08f, 3 }, { 0.34f, 4 }, { 0.53f, 3 } };

// The three grunts: the phase and the pitch range.
struct Grunt {
    float phase;
    float low;
    float high;
};
constexpr Grunt kGrunts[] = { { 0.1188f, 0.98f, 1.0f }, { 0.2888f, 1.04f, 1.06f }, { 0.4888f, 1.1f, 1.12f } };

// The three impacts of the stumble: the flag is up on the frame the phase passes the
// impact and while the phase lies between the bounds around it.
struct Impact {
    float phase;
    float low;
    float high;
};
constexpr Impact kImpacts[] = { { 0.1488f, 0.0488f, 0.2488f },
                                { 0.3288f, 0.2288f, 0.4288f },
                                { 0.5788f, 0.4788f, 0.6788f } };

bool sLandingWindow;

bool InLandingWindow() {
    const float phase = player_anim_phase_get();
    for (const Impact& impact : kImpacts) {
        if (player_anim_crossed(impact.phase) || (phase > impact.low && phase < impact.high)) {
            return true;
        }
    }
    return false;
}

MoveStateId NextState() {
    MoveStateId next = 0;
    if (!player_landed()) {
        next = kFalling;
    } else if (player_anim_stopped()) {
        next = kStand;
    }
    if (player_is_underwater()) {
        next = kSwimming;
    }
    if (player_button_pressed(PLAYER_BUTTON_A)) {
        next = movestate_jump_choice();
    }
    return next;
}

} // namespace

void landing_enter(void) {
    player_anim_play_once(kLandingAnim, kLandingDuration);
    player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED, FACING_MODE_TURN_ONLY, GROUND_MODE_STEER);
    player_move_yaw_set(heading_target());
    player_target_speed_set(kLandingSpeed);
    sLandingWindow = false;
}

void landing_update(void) {
    sLandingWindow = InLandingWindow();
    if (player_anim_crossed(kImpacts[2].phase)) {
        player_target_speed_set(0.0f);
    }
    for (const Footfall& step : kFootfalls) {
        transform_fx_trigger_at(step.phase, step.foot);
    }
    for (const Grunt& grunt : kGrunts) {
        if (player_anim_crossed(grunt.phase)) {
            // The sound's random pitch, drawn from the sound stream.
            sfx_play_id_pitch(kGruntSound, rand2_range(grunt.low, grunt.high));
        }
    }
    movestate_set(NextState());
}

void landing_exit(void) {
    ability_first_use_hint(kHintLanding);
    sLandingWindow = false;
}

bool landing_window_get(void) {
    return sLandingWindow;
}
