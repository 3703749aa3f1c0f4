#pragma once
// A teammate's player update as the game sends it, standing at (x, 0, 0) on map with
// sequence number seq; the load and flood cases stream these.
#include <nlohmann/json.hpp>

#include <cstdint>

namespace qztest {

inline nlohmann::json PlayerUpdatePacket(int map, double x, uint64_t seq) {
    return { { "type", "PLAYER_UPDATE" },
             { "map", map },
             { "exit", 0 },
             { "pos", { x, 0.0, 0.0 } },
             { "rot", { 0.0, 0.0, 90.0 } },
             { "direction", 1 },
             { "updateType", 0 },
             { "velocity", { 0.0, 0.0, 0.0 } },
             { "velRanges", { 0.0, 100.0, 200.0, 300.0 } },
             { "scalable", false },
             { "durationScale", 1.0 },
             { "duration", 0.8 },
             { "durationRange", { 0.5, 1.2 } },
             { "subrange_end", 1.0 },
             { "ripsyLower", false },
             { "ripsyFeet", false },
             { "ripsyTurbos", false },
             { "ripsyUpper", false },
             { "ripsyBoots", false },
             { "tolvarLeftEye", 0.0 },
             { "tolvarRightEye", 0.0 },
             { "dorrelsBonus", 0 },
             { "carry", 0 },
             { "seq", seq } };
}

} // namespace qztest
