#pragma once
// The game mode the game reads (gameloop_mode_get) while a test holds one; the game
// loop's own mode otherwise. The override wraps the game's function in this program's
// link.
#include <cstdint>
#include <optional>

namespace qztest {

void GameModeOverrideSet(std::optional<int32_t> mode);

} // namespace qztest
