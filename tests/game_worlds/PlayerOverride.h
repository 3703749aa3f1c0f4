#pragma once
// What the player's attack kind and its footing answer while a case sets them (the
// area's wraps, in MountainSeams.cpp); unset, the player's own.
#include <cstdint>
#include <optional>

namespace worldtest {

struct PlayerOverride {
    std::optional<int32_t> attackKind;
    std::optional<bool> landed;
    // The player moving down in a water volume (SwampSeams.cpp).
    std::optional<bool> sinking;
};
PlayerOverride& Override();

} // namespace worldtest
