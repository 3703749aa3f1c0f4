// "zkbpeck": the mid-air peck. A burst of beak pecks for half a second, each lifting
// the player a little, with the touch sweeps moved out in front of the beak; then the
// fall, unless the ground comes first.
#include "core1/sfxplayer.h"
#include "core2/actor/abilityprogress.h"
#include "core2/anim/animctrl.h"
#include "core2/state/frametime.h"
#include "core2/util/heading.h"
#include "core2/zv/playerpredicates.h"
#include "core2/level/world_actors.h"
#include "core2/zk/attacks.h"
#include "core2/zk/groundstates.h"
#include "core2/zk/movestates.h"
#include "core2/zk/statechoice.h"
#include "core2/zv/appearance.h"
#include "core2/zv/facing.h"
#include "core2/zv/fallslide.h"
#include "core2/zv/marker.h"
#include "core2/zv/movestate.h"
#include "core2/zv/movestate_queries.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playeranim.h"
#include "core2/zv/playermodel.h"

namespace {

// In peck_update a later choice replaces an earlier one: landing gives kStand even if the fall was
// just due, and water gives kDive over both.
constexpr MoveStateId kStand = 1;
constexpr MoveStateId kTrotJump = 8;
constexpr MoveStateId kFall = 47;
constexpr MoveStateId kDive = 76;
constexpr int32_t kPeckAnim = 26;
constexpr int32_t kPeckedFlag = 5;
constexpr int32_t kPeckAbilityHint = 10;
constexpr float kLift = 120.0f;
// The first three pecks' pitches; the later ones sound at 1.0.
constexpr float kPeckPitches[3] = { 1.13f, 1.1f, 1.32f };

uint8_t sSubStep;
// Nonzero from peck_enter to peck_exit, whatever step the animation is in; peck_active reports it
// to other code.
uint8_t sActive;
uint8_t sPecks;
uint8_t sFromTrotJump;
float sPeckTimer;

} // namespace

bool peck_active(void) {
    return sActive != 0;
}

// Uses the count as an index before raising it, so the first peck sounds at 1.13 and the fourth at
// 1.0. The lift is set and not added, so it cancels any falling speed and repeated pecks do not
// build up height. Against a gravity of -1400, a lift of 120 lasts under 0.09 seconds, about 5
// units.
void peck_hit_sound(void) {
    player_flag_set(kPeckedFlag);
    sfx_play_id_pitch(66, sPecks < 3 ? kPeckPitches[sPecks] : 1.0f);
    player_velocity_y_set(kLift);
    // Stops at 255 because the 8-bit count would otherwise wrap to 0 and replay the opening
    // pitches.
    if (sPecks < 255) {
        sPecks++;
    }
}

void peck_enter(void) {
    sFromTrotJump = movestate_previous() == kTrotJump ? 1 : 0;
    if (player_takeoff_mode_get() == 1) {
        player_takeoff_mode_set(2);
    }
    player_anim_play_once_noblend(kPeckAnim, 0.2f);
    player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED_OWN_RATES, FACING_MODE_STICK,
                     GROUND_MODE_STEER_STICK);
    // The heading mode chosen above eases with rates supplied by the state, so they are set here.
    heading_rates_set(1200.0f, 10.0f);
    player_ripsy_upper_set(1);
    player_gravity_set(-1400.0f);
    player_velocity_y_set(kLift);
    // Both touch offsets and the radii stay in force until peck_exit zeroes them, so a change here
    // needs no matching number there.
    player_touch_offset_set(1, -38.0f, 0.0f, 105.0f);
    player_touch_offset_set(0, -38.0f, 0.0f, -7.0f);
    player_touch_radii_override_set(35, 42);
    sPecks = 0;
    sSubStep = 0;
    sActive = 1;
}

void peck_update(void) {
    walk_target_speed_update();
    if (sFromTrotJump != 0) {
        // Has to follow the walk's speed update, which would otherwise overwrite it. After a trot
        // jump a target of 500 becomes 50, so the peck goes almost straight down.
        player_target_speed_set(player_target_speed_get() * 0.1f);
    }
    MoveStateId next = 0;
    if (sSubStep == 0) {
        if (player_anim_crossed(0.9126f)) {
            player_anim_play_loop(25, 0.35f);
            sPeckTimer = 0.5f;
            sSubStep = 1;
        }
    } else if (sSubStep == 1) {
        // The loop takes 0.35 seconds and pecks twice in each round. Begun at phase 0, it pecks
        // after about 0.06, 0.25 and 0.41 seconds, so roughly three fit into the half second.
        if (player_anim_crossed(0.1621f) || player_anim_crossed(0.7f)) {
            peck_hit_sound();
        }
        sPeckTimer -= frametime_delta();
        if (sPeckTimer < 0.0f) {
            // The opening clip is played again to close the burst, and step 2 waits for its end
            // before asking for kFall. Without a controller only the step changes.
            if (AnimController* ctl = player_anim_controller_get(); ctl != nullptr) {
                anim_controller_reset(ctl);
                anim_controller_blend_set(ctl, 0);
                anim_controller_anim_id_set(ctl, kPeckAnim);
                anim_controller_direction_set(ctl, 0);
                anim_controller_duration_set(ctl, 0.2f);
                anim_controller_mode_set(ctl, ANIM_MODE_ONCE);
                anim_controller_start(ctl);
            }
            sSubStep = 2;
        }
    } else if (player_anim_stopped()) {
        next = kFall;
    }
    // Checked in every step, so touching the ground ends the peck even in the middle of the burst.
    if (player_landed()) {
        transform_fx_stop();
        next = kStand;
    }
    if (player_is_underwater()) {
        next = kDive;
    }
    movestate_set(next);
}

// Undoes the settings of peck_enter for every way out. Gravity matters most: the peck's -1400
// would otherwise carry into the next state.
void peck_exit(void) {
    sActive = 0;
    ability_first_use_hint(kPeckAbilityHint);
    player_touch_offset_set(0, 0.0f, 0.0f, 0.0f);
    player_touch_offset_set(1, 0.0f, 0.0f, 0.0f);
    player_touch_radii_override_set(0, 0);
    player_ripsy_upper_set(0);
    player_gravity_reset();
}
