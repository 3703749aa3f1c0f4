// The five rising gates: each takes its slot on its first update; the last one shuffles
// gates two to five with the camera scripts 5 to 8 alongside; gate 1 always rises first.
#include "CoopFake.h"
#include "DesertWorld.h"

#include "core2/map/mapspecificflags.h"
#include "core2/world/cube.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace desert_gates_test {

namespace {

using deserttest::kValleyMap;

constexpr int32_t kGate = 327;

// The five gates stand in a row at x 1000 to 5000, each numbered by its place, so a gate's x still
// tells which one it was after its number has been rewritten.
std::shared_ptr<qztest::WorldKitMap> Gates() {
    auto kit = deserttest::Wide();
    for (int32_t n = 1; n <= 5; n++) {
        kit->Node(deserttest::Numbered(kGate, { 1000 * n, 1200, 0 }, n));
    }
    kit->Draw(1000);
    return kit;
}

// The number a gate was spawned with, by its place.
int32_t SpawnedAs(const ActorMarker* marker) {
    const ActorRecord* gate = marker_get_actor(const_cast<ActorMarker*>(marker));
    // A gate spawned at x 4000 gives 4 whatever slot it holds now. A marker with no actor gives 0,
    // which no gate has, so the sorted list below would not match.
    return gate != nullptr ? static_cast<int32_t>(std::lround(gate->position.x / 1000.0f)) : 0;
}

TEST(DesertGatesTest, GateOneRisesFirstAndTheOthersAreShuffledWithTheirCameras) {
    worldtest::WorldRun world(Gates(), kValleyMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    std::vector<int32_t> order;
    for (int32_t n = 1; n <= 5; n++) {
        ActorMarker* marker = overlay4_gate_marker(n);
        ASSERT_NE(marker, nullptr) << n;
        order.push_back(SpawnedAs(marker));
        const ActorRecord* gate = marker_get_actor(marker);
        // The gate's number sits in the radius field of the option word, and the shuffle has to
        // rewrite it there.
        EXPECT_EQ((gate->optionWord >> ACTOR_OPTION_RADIUS_SHIFT) & ACTOR_OPTION_RADIUS_MASK,
                  static_cast<uint32_t>(n))
            << "renumbered to its slot";
        EXPECT_EQ((marker->prop->flags & PROP_FLAG_VISIBLE) != 0, n == 1) << "only gate 1 is active";
        // Spawned at y 1200, a sunk gate rests at 100. The margin of 60 allows 20 for each of the
        // three frames stepped, since gate 1 may already be moving.
        EXPECT_NEAR(gate->position.y, 100.0f, 20.0f * 3) << "sunk 1100 below its top";
        if (n >= 2) {
            // If slot 2 holds the gate spawned as 4, entry 1 must be script 7, as gates 2 to 5
            // brought scripts 5 to 8.
            EXPECT_EQ(overlay4_gate_camera_script(n - 1), order.back() + 3)
                << "the camera of the rise after gate " << n - 1 << " moved with its gate";
        }
    }
    EXPECT_EQ(order.front(), 1);
    // Any order of gates 2 to 5 is accepted; sorting only proves that none is lost or doubled.
    std::vector<int32_t> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int32_t> { 1, 2, 3, 4, 5 }));
    // Only entries 1 to 4 have a script, one for each rise after a pass; both neighbours give 0.
    EXPECT_EQ(overlay4_gate_camera_script(0), 0);
    EXPECT_EQ(overlay4_gate_camera_script(5), 0);
}

TEST(DesertGatesTest, EveryMapStartForgetsTheGates) {
    worldtest::WorldRun world(Gates(), kValleyMap);
    qztest::Seams().kitMaps[deserttest::kChamberMap] = deserttest::Wide();
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    // Without a filled slot here, the empty slots after the map change would prove nothing.
    ASSERT_NE(overlay4_gate_marker(1), nullptr);
    ASSERT_TRUE(world.ChangeMap(deserttest::kChamberMap));
    for (int32_t n = 1; n <= 5; n++) {
        EXPECT_EQ(overlay4_gate_marker(n), nullptr) << n;
    }
}

} // namespace

namespace {

TEST(DesertGatesTest, TheTeamsPassesSinkThePassedGatesAndLeaveTheNextRisen) {
    // Declared before the world, so it is destroyed after it and outlasts the whole run.
    worldtest::CoopFake team;
    worldtest::WorldRun world(Gates(), kValleyMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    // Flags 7 and 8 count as the passes of gates 1 and 2, though no player walks through either.
    world.game.OnGameThread([] {
        flags_map_set(7, 1);
        flags_map_set(8, 1);
    });
    ASSERT_TRUE(world.Step(3));
    for (int32_t n = 1; n <= 5; n++) {
        const ActorMarker* marker = overlay4_gate_marker(n);
        ASSERT_NE(marker, nullptr);
        const int32_t state = actor_state_get(marker_get_actor(const_cast<ActorMarker*>(marker)));
        EXPECT_EQ(state != 1, n <= 2) << "gate " << n << " passed";
        EXPECT_EQ((marker->prop->flags & PROP_FLAG_VISIBLE) != 0, n == 3) << "gate " << n << " active";
    }
}

} // namespace

}  // namespace desert_gates_test
