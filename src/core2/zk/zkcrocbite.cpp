// The crocodile form's bite (110), eating (112) and the reaction after eating (111).
// The bite lunges three times; eating shows the eaten object's model in the mouth,
// shrinking it each frame.
#include "core1/sfxplayer.h"
#include "core2/anim/animctrl.h"
#include "core2/model/assetfetch.h"
#include "core2/util/heading.h"
#include "core2/model/modelrender.h"
#include "core2/zv/playerpredicates.h"
#include "core2/util/rand.h"
#include "core2/zk/formcommon.h"
#include "core2/zk/formstates.h"
#include "core2/zk/statechoice.h"
#include "core2/zv/facing.h"
#include "core2/zv/fallslide.h"
#include "core2/zv/movestate.h"
#include "core2/zv/movestate_queries.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playeranim.h"
#include "core2/zv/playerinput.h"
#include "core2/zv/playermodel.h"

#include <algorithm>

namespace {

// The bite and the eating play the same animation and share one counter, which goes up each time
// the cycle passes 0.99; the count sets the pace of the cycles and decides when the state ends.
// The bite adds a forward lunge to its cycles, while eating lets the player keep moving and hangs
// a draw callback on the player model for the object. The update handlers pass 0 to movestate_set
// while no change is wanted. The state is file-wide and outlives a move, so the enter handlers
// reset what their updates read.
constexpr MoveStateId kIdle = 94;
constexpr MoveStateId kWalk = 95;
constexpr MoveStateId kJump = 96;
constexpr MoveStateId kFall = 97;
constexpr MoveStateId kReaction = 111;
constexpr int32_t kButtonA = 8;
constexpr int32_t kBiteAnim = 290;
constexpr int32_t kMouthNode = 2;
constexpr float kSmallestBite = 0.1f;

uint8_t sBiteCount;
int32_t sBiteActive;
uint8_t sReaction;
// Not reset on exit, so after eating it holds the last value reached until the next
// croc_eat_enter.
float sEatenScale;
void* sEatenModel;

// Replaces the velocity instead of adding to it: 500 along the heading from the ground or 400 in
// the air, with 200 upward in both cases.
void Lunge() {
    const float speed = player_landed() ? 500.0f : 400.0f;
    player_velocity_set_yaw_speed(heading_current(), speed);
    player_velocity_y_set(200.0f);
}

// The eaten object at the mouth, turned with the player and shrunk.
void DrawEaten(struct Gfx** gfx, struct Mtx** mtx, struct Vtx**) {
    if (sEatenModel == nullptr) {
        return;
    }
    Vec3f at;
    Vec3f rotation;
    player_model_node_point_get(kMouthNode, &at);
    player_rotation_get(&rotation);
    model_draw_mode_set(1);
    model_draw(gfx, mtx, &at, &rotation, sEatenScale, nullptr, sEatenModel);
}

// Takes the draw callback off before the release, so DrawEaten cannot run with a released model.
// Clearing the pointer lets enter and exit both call this without a second release.
void ReleaseEaten() {
    player_model_postdraw_set(nullptr);
    if (sEatenModel != nullptr) {
        asset_release(sEatenModel);
        sEatenModel = nullptr;
    }
}

// The bite cycle's 0.99 crossings: a faster cycle, then a last one played once.
void CycleEnd(bool lunge) {
    // Traced for the bite: croc_bite_enter lunges with the count at 0, the first crossing lunges
    // again and sets 0.28, the second lunges, sets 0.32 and ends the looping, and the third just
    // raises the count to 3.
    if (sBiteCount == 0) {
        if (lunge) {
            Lunge();
        }
        form_anim_duration_set(0.28f);
    } else if (sBiteCount == 1) {
        if (lunge) {
            Lunge();
        }
        form_anim_duration_set(0.32f);
        form_anim_mode_set(ANIM_MODE_ONCE);
    }
    sBiteCount++;
}

} // namespace

bool croc_bite_active(void) {
    return sBiteActive != 0;
}

bool croc_reaction_flag_get(void) {
    return sReaction != 0;
}

void movestate_croc_flag_set(void) {
    sReaction = 1;
}

void croc_bite_enter(void) {
    player_anim_play_loop_from(kBiteAnim, 0.2f, 0.25f);
    player_modes_set(1, 1, 1, 3);
    Lunge();
    sBiteCount = 0;
    sBiteActive = 1;
}

void croc_bite_update(void) {
    croc_shoes_update();
    player_tilt_to_floor_full(false);
    if (player_anim_crossed(0.99f)) {
        CycleEnd(true);
    }
    if (player_anim_crossed(0.6f)) {
        sfx_play_id_pitch(109, rand_range(1.0f, 1.1f));
    }
    MoveStateId next = 0;
    // CycleEnd may have raised the count to 3 in this same update, so the bite ends right on the
    // third crossing.
    if (sBiteCount >= 3) {
        next = player_far_above_floor() ? kFall : kWalk;
    }
    // Tested last, so a jump from the ground wins over the end of the bite and can cut a cycle
    // short.
    if (player_landed() && player_button_pressed(kButtonA)) {
        next = kJump;
    }
    movestate_set(next);
}

void croc_bite_exit(void) {
    sBiteActive = 0;
    croc_leave_form_settings();
}

void croc_eat_enter(void) {
    player_anim_play_loop(kBiteAnim, 0.25f);
    player_modes_set(1, 1, 1, 2);
    ReleaseEaten();
    const int32_t asset = player_minigame_value_get();
    // Zero or less means there is no model to show; DrawEaten then returns early, but the cycles
    // still run to their end.
    sEatenModel = asset > 0 ? asset_fetch_model(asset) : nullptr;
    player_model_postdraw_set(DrawEaten);
    sEatenScale = 1.0f;
    // Cleared here, so a request for the reaction counts when movestate_croc_flag_set is called
    // during the eating.
    sReaction = 0;
    sBiteCount = 0;
}

void croc_eat_update(void) {
    croc_shoes_update();
    // Shrinks per update, not per second: from 1.0 it reaches the lower limit of 0.1 after 18
    // updates and stays there.
    sEatenScale = std::max(kSmallestBite, sEatenScale - 0.05f);
    player_tilt_to_floor_full(false);
    player_target_speed_set(croc_target_speed());
    MoveStateId next = 0;
    if (player_anim_crossed(0.99f)) {
        // Has to be read before CycleEnd raises the count: 2 means that the third cycle is ending
        // now.
        if (sBiteCount == 2) {
            next = sReaction != 0 ? kReaction : kIdle;
        }
        CycleEnd(false);
    }
    if (player_anim_crossed(0.62f)) {
        sfx_play_id_pitch(76, rand_range(1.2f, 1.3f));
    }
    // The count is 2 from the second crossing on, so this sound belongs to the last cycle.
    if (sBiteCount == 2 && player_anim_crossed(0.9f)) {
        sfx_play_id_pitch(174, rand_range(1.45f, 1.55f));
    }
    movestate_set(next);
}

void croc_eat_exit(void) {
    sReaction = 0;
    ReleaseEaten();
    croc_leave_form_settings();
}

float croc_eaten_scale_get(void) {
    return sEatenScale;
}

void croc_reaction_enter(void) {
    player_anim_play_once(291, 2.41f);
    player_modes_set(1, 1, 2, 3);
    player_target_speed_set(0.0f);
}

void croc_reaction_update(void) {
    croc_shoes_update();
    player_tilt_to_floor_full(false);
    if (player_anim_crossed(0.3518f)) {
        sfx_play_id_pitch(160, 0.9f);
    }
    if (player_anim_crossed(0.5282f)) {
        sfx_play_id_pitch(160, 0.85f);
    }
    if (player_anim_crossed(0.6671f)) {
        sfx_play_id(198);
    }
    movestate_set(player_anim_stopped() ? kIdle : 0);
}
