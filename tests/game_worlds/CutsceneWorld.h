#pragma once
// Fixtures of the cutscene world's cases: its map ids, kit maps with a camera path and
// what the cutscene seams record.
#include "WorldRun.h"

#include "core2/map/gsworld.h"
#include "core2/state/gameloop.h"
#include "support/PathNodes.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace cutscenetest {

// A map of the cutscene level and another level's map.
constexpr int32_t kCutsceneMap = 30;
constexpr int32_t kOtherCutsceneMap = 31;
constexpr int32_t kMountainMap = 2;
constexpr int32_t kDiningRoomMap = 38;
constexpr int32_t kBoardRoomMap = 142;
constexpr int32_t kFileSelectMap = 145;

inline std::shared_ptr<qztest::WorldKitMap> Flat() {
    return std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
}

// The camera path: three nodes 150 apart along x at height 200, ending at x 150.
constexpr Vec3i kPathStart = { -150, 200, 0 };
constexpr Vec3i kPathEnd = { 150, 200, 0 };

// A flat map whose path carries a trigger of kind (102 or 108) with spawn value.
inline std::shared_ptr<qztest::WorldKitMap> TriggerMap(int32_t kind = 102, int32_t spawnValue = 50) {
    auto kit = Flat();
    kit->Node(qztest::KitPathNode(1, 2, { -150, 200, 0 }))
        .Node(qztest::KitPathNode(2, 3, { 0, 200, 0 }))
        .Node(qztest::KitPathNode(3, 0, { 150, 200, 0 }))
        .Node(qztest::KitNode(6, kind, kPathStart, spawnValue))
        .Node(qztest::KitEntryPoint(1, { 0, 0, 600 }, 0));
    return kit;
}

// What the cutscene seams heard (CutsceneSeams.cpp).
struct Heard {
    // Sequence markers 106 the main music is to report, one per take.
    int32_t markers106 = 0;
    // sfx_play_id_pitch_volume: id, pitch, volume.
    struct Sound {
        int32_t id;
        float pitch;
        int32_t volume;
    };
    std::vector<Sound> sounds;
    // Sound sources and their settings, in call order ("new 401", "range 1 1.1 0.04", ...).
    std::vector<std::string> sources;
    // Map tint fades: r, g, b, seconds.
    std::vector<std::array<float, 4>> tints;
};
Heard& Seen();

} // namespace cutscenetest
