// The four modes a movement state's enter sets.
#include "core2/util/heading.h"
#include "core2/zk/statechoice.h"
#include "core2/zv/facing.h"
#include "core2/zv/physics.h"
#include "core2/zv/playeranim.h"

// Passes four mode values on, each to its own setter, so that a state's enter can configure them
// all in one call.
void player_modes_set(int32_t durationMode, int32_t headingMode, int32_t facingMode, int32_t groundMode) {
    player_anim_duration_mode_set(durationMode);
    heading_mode_set(headingMode);
    player_move_mode_set(facingMode);
    player_ground_mode_set(groundMode);
}
