#pragma once
// What the game answers the hack behaviours in this area, and the calls they made:
// plain values the tests set and read (HackBehaviourSeams.cpp wraps the game's
// functions with them). Reset() puts every answer back to "use the game's own".
#include "core1/vec3.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qztest {

struct HackSeams {
    // The translucent (1) and opaque (0) map models mapmodel_get answers.
    void* mapModels[2] = { nullptr, nullptr };
    bool sinking = false;
    int32_t moveState = 0;
    // The LevelId map_current_level answers; the game's own when unset.
    std::optional<int32_t> level;
    int32_t openDialog = -1;
    // What the player's own transformation request answers.
    bool transformTaken = false;
    // What player_water_mode answers.
    int32_t waterMode = 0;
    // The music players' channel masks set, as "player:mask/seconds".
    std::vector<std::string> masks;
    // The draw options set since the last model draw.
    int32_t drawAlpha = -1;
    int32_t selectors[7] = {};
    // The calls seen, as "name(arg, ...)", in order.
    std::vector<std::string> calls;

    void Reset() { *this = HackSeams {}; }
};

HackSeams& Hack();

} // namespace qztest
