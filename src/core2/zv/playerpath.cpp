// The walk a warp starts: the state the move-to request picks toward the target.
#include "core1/moverequest.h"
#include "core2/zv/movestate.h"
#include "core2/zv/player.h"

namespace {

// Seconds the move to the target takes.
constexpr float kPathSeconds = 1.0f;

} // namespace

void player_state_from_path(const Vec3f* target) {
    player_state_from_path_with(target, kPathSeconds, nullptr, nullptr);
}

void player_state_from_path_with(const Vec3f* target, float value, MoveRequestCallback callback, ActorMarker* marker) {
    movestate_set(player_interrupt_move_to(target, value, callback, marker));
}
