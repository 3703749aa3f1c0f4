#pragma once
// The player area's own link-time seams (Seams.cpp; tests/CMakeLists.txt wraps the
// symbol each of its QZ_SEAM_ lines names): the player's per-frame steps, its frees and
// draws, the landing state's sounds and hint, and the dust, dialogs and map changes of
// the hurt, death and respawn write their calls into the SeamLog; the world state and
// the shoulder buttons answer what the test sets.
#include <array>
#include <cstdint>
#include <optional>

namespace playertest {

// When set, the world state the player's frame update reads (gsworld_state_get).
std::optional<int32_t>& WorldState();
// When set, the held frames of controller 0's Z, L and R (pad_shoulder_buttons_get).
std::optional<std::array<int32_t, 3>>& ShoulderButtons();
// When set, the state of the first-person view (firstperson_state_get).
std::optional<int32_t>& FirstPersonState();

} // namespace playertest
