#pragma once
// A randomized file in the running game: every port event and the randomizer's world
// units set up before the harness boots, with the randomizer on, a manual seed and every shuffle
// option from the empty honeycombs on; then a new file started in slot 0 the way the
// game select starts one.
#include "core1/vec3.h"
#include "support/WorldKit.h"

#include <cstdint>
#include <optional>
#include <string>

namespace qztest {

// Before GameLoopHarness::Boot.
void RandoBootPrepare(const std::string& seed);
// Loads slot 0 as a new randomized file and starts it (its start animation is not
// played). Game thread.
void RandoStartFile();
// After GameLoopHarness::Shutdown: unregisters the object behaviours and forgets the
// port events.
void RandoShutDown();

// A randomized run on a kit map: the first plinket check with a fixed place in a world
// level, and a map of that level to play it on (not one whose excluded places keep the
// game's objects). The map's level comes from map_level_of: with the game-loop seams,
// set SeamWorld::gameLevels first.
struct RandoKitRun {
    int32_t check;
    int32_t map;
    Vec3i at;
};
std::optional<RandoKitRun> RandoKitRunPlan();
// The node id of the kit map's entry point.
constexpr int32_t kRandoKitEntrance = 1;
// The kit map around the check's place: a floor 4000 across at its height, the player's
// entry point 400 before it, facing it, and (withPlinket) a plinket standing there.
WorldKitMap RandoKitRunMap(const RandoKitRun& run, bool withPlinket = true);

} // namespace qztest
