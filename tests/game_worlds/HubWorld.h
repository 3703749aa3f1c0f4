#pragma once
// Fixtures of the hub's cases: its map id, a kit floor whose surface is the podiums'
// floor, the hub's kinds placed with their spawn numbers, and the romhack costs and
// the hub's camera sequence and quiz question the area's seams answer (HubSeams.cpp).
#include "WorldRun.h"

#include "core2/actor/actor_array.h"
#include "core2/actor/actor_record.h"
#include "core2/map/gsworld.h"
#include "core2/state/gameloop.h"
#include "core2/world/cube.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hubtest {

// The hub map a world-1 opening warps to.
constexpr int32_t kHubMap = 105;
constexpr int32_t kPodiumId = 951;
constexpr int32_t kNoteDoorId = 515;
// The floor surface the podiums stand on.
constexpr uint32_t kPodiumFloor = 0x8000000u;

// A flat floor of the podiums' surface, an entry point and the map's actors.
inline std::shared_ptr<qztest::WorldKitMap> Floor() {
    auto kit = std::make_shared<qztest::WorldKitMap>(Vec3i { -2, -1, -2 }, Vec3i { 1, 0, 1 });
    kit->Floor(-2000.0f, -2000.0f, 2000.0f, 2000.0f, 0.0f, qztest::kWorldKitSolid | kPodiumFloor);
    kit->Node(qztest::KitEntryPoint(1, { 0, 0, -600 }, 0));
    return kit;
}

// An actor of the map with its spawn number.
inline NodeProp Numbered(int32_t actorId, Vec3i at, int32_t number) {
    return qztest::KitNode(6, actorId, at, number);
}

// What the area's seams answer while a case sets it: the romhack's picture costs by
// index, whether the hub's world-opening camera sequence (script 48) and the desert
// coffin's scene (script 127) exist, and whether a quiz question runs.
struct HubAnswers {
    std::map<int32_t, int32_t> pictureCosts;
    bool openingSequence = false;
    bool coffinScene = false;
    bool quizActive = false;
    // The camera scripts the game asked for, in order.
    std::vector<int32_t> cameraScripts;
};
HubAnswers& Answers();

} // namespace hubtest
