#pragma once
// Fixtures of the cavern world's cases: its map ids, kit maps and what the trace heard.
#include "WorldRun.h"

#include "core2/map/gsworld.h"
#include "core2/state/gameloop.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace caverntest {

constexpr int32_t kCavernMap = 11;
constexpr int32_t kSwitchRoomMap = 33;

inline std::shared_ptr<qztest::WorldKitMap> Flat() {
    return std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
}

// A floor reaching the area behind the teeth (x -3000..1000, z -1000..7000).
inline std::shared_ptr<qztest::WorldKitMap> Wide() {
    auto kit = std::make_shared<qztest::WorldKitMap>(Vec3i{ -3, -1, -1 }, Vec3i{ 1, 1, 7 });
    kit->Floor(-3000.0f, -1000.0f, 1000.0f, 7000.0f, 0.0f);
    return kit;
}

// While set, the camera position the game reads (CavernSeams.cpp); cases reset it.
std::optional<Vec3f>& CameraOverride();

// While not empty, the positions of Jorrum's model nodes the objects on him read
// (CavernSeams.cpp); cases clear it.
std::map<int32_t, Vec3f>& WhaleNodes();

using worldtest::Logged;
using worldtest::Seen;

} // namespace caverntest
