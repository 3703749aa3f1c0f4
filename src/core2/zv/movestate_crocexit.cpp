// The exit step of the crocodile-form states.
#include "core2/ch/playerprobe.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playeranim.h"
#include "core2/zv/playerinput.h"
#include "core2/zv/playerparts.h"
#include "core2/zv/playerstate.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr MoveStateId kCrocStates[] = { 94, 95, 96, 97, 99, 110, 111, 112, 141, 148 };
// The flags the form sets while it stands on the ground.
constexpr int32_t kFormFlags[] = { 3, 4 };

bool IsCrocState(MoveStateId state) {
    return std::find(std::begin(kCrocStates), std::end(kCrocStates), state) != std::end(kCrocStates);
}

// Back to the normal form's stick, appearance, flags and probe.
void LeaveFormSettings() {
    player_stick_thresholds_reset();
    player_ripsy_upper_set(0);
    player_ripsy_feet_set(0);
    for (const int32_t flag : kFormFlags) {
        player_flag_clear(flag);
    }
    groundprobe_reset_size();
}

} // namespace

void croc_form_exit_common(void) {
    player_hurt_immunity_start();
    player_gravity_reset();
    player_collidable_set();
    player_eyes_open();
    if (!IsCrocState(movestate_next())) {
        LeaveFormSettings();
    }
    player_anim_duration_mode_set(PLAYER_ANIM_DURATION_FIXED);
}
