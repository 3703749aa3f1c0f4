#pragma once
// The player area's own link-time seams (Seams.cpp; tests/CMakeLists.txt wraps the
// symbol each of its QZ_SEAM_ lines names): the player's per-frame steps, its frees and
// draws, and the landing state's sounds and hint write their calls into the SeamLog;
// the world state answers what the test sets.
#include <cstdint>
#include <optional>

namespace playertest {

// When set, the world state the player's frame update reads (gsworld_state_get).
std::optional<int32_t>& WorldState();

} // namespace playertest
