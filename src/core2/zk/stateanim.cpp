// Small steps the crouch, hurt, death, turn, roll, jump and ant states share.
#include "core2/anim/animctrl.h"
#include "core2/zv/playerpredicates.h"
#include "core2/zk/movestates.h"
#include "core2/zv/fallslide.h"
#include "core2/zv/playeranim.h"

// Restarts the player's animation controller with new settings, and answers two questions about
// landing and falling. Both restart functions do nothing without a controller; otherwise they
// reset it first, store the settings, and start it last. The two predicates only query the player.
void player_anim_restart(int32_t id, float start, float end, float duration, bool blend) {
    AnimController* ctl = player_anim_controller_get();
    if (ctl == nullptr) {
        return;
    }
    anim_controller_reset(ctl);
    anim_controller_blend_set(ctl, blend ? 1 : 0);
    anim_controller_anim_id_set(ctl, id);
    anim_controller_range_set(ctl, start, end);
    anim_controller_start_phase_set(ctl, start);
    anim_controller_duration_set(ctl, duration);
    anim_controller_mode_set(ctl, ANIM_MODE_ONCE);
    anim_controller_start(ctl);
}

void player_anim_restart_within(int32_t id, float duration, float start, float end, float blendTime, int32_t mode) {
    AnimController* ctl = player_anim_controller_get();
    if (ctl == nullptr) {
        return;
    }
    anim_controller_reset(ctl);
    anim_controller_anim_id_set(ctl, id);
    anim_controller_duration_set(ctl, duration);
    anim_controller_blend_time_set(ctl, blendTime);
    anim_controller_start_phase_set(ctl, start);
    // The range begins at 0 and start sets only the starting phase, unlike player_anim_restart,
    // whose range begins at start.
    anim_controller_range_set(ctl, 0.0f, end);
    anim_controller_mode_set(ctl, mode);
    anim_controller_start(ctl);
}

bool player_landing_within(float height) {
    return player_landed() || player_falling_near_floor(height);
}

// Once the player has landed the answer is false and the damage query is skipped; the amount
// itself is discarded.
bool player_fall_hurts(void) {
    int32_t damage = 0;
    return !player_landed() && player_fall_damage_get(&damage) != 0;
}
