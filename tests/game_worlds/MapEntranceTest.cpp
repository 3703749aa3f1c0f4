// A map change the game asks for, from the booted kit map to another, places the player
// at the new map's entrance, shown and answering the pad; so does each entrance of the
// worlds' floors, none of which spawns an actor.
#include "BayWorld.h"
#include "DesertWorld.h"
#include "MansionWorld.h"
#include "PadPlay.h"
#include "WoodWorld.h"

#include "core2/map/gsworld.h"
#include "core2/state/gameloop.h"
#include "core2/world/cubegrid.h"
#include "core2/zv/player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>

namespace map_entrance_test {

namespace {

using worldtest::PadPlay;

constexpr int32_t kFirstMap = 105;

// A floor with the entrance's node where given.
std::shared_ptr<qztest::WorldKitMap> FloorWithEntrance(int32_t entrance, Vec3i at) {
    auto kit = std::make_shared<qztest::WorldKitMap>(Vec3i { -2, -1, -2 }, Vec3i { 1, 0, 1 });
    kit->Floor(-2000.0f, -2000.0f, 2000.0f, 2000.0f, 0.0f);
    kit->Node(qztest::KitEntrance(entrance, at, 0));
    return kit;
}

class MapEntranceTest : public testing::TestWithParam<int32_t> {};

TEST_P(MapEntranceTest, TheChangedToMapPlacesThePlayerAtItsEntrance) {
    const int32_t map = GetParam();
    constexpr Vec3i kEntry = { 700, 0, 300 };
    worldtest::WorldRun world(FloorWithEntrance(1, { 0, 0, -600 }), kFirstMap);
    qztest::Seams().kitMaps[map] = FloorWithEntrance(1, kEntry);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(5));
    ASSERT_TRUE(world.ChangeMap(map, 1));
    ASSERT_TRUE(world.Step(20));
    Vec3i found;
    EXPECT_TRUE(nodeprop_position_int_by_id(1, &found)) << "the new map's entry node";
    const Vec3f at = PadPlay::Position();
    EXPECT_NEAR(at.x, kEntry.x, 1.0f);
    EXPECT_NEAR(at.z, kEntry.z, 1.0f);
    EXPECT_NEAR(at.y, 0.0f, 1.0f);
    EXPECT_TRUE(player_in_play());
    PadPlay pad(world);
    EXPECT_TRUE(pad.WalkTo({ 0.0f, 0.0f, 0.0f }, 60.0f, 300)) << "he answers the stick";
}

INSTANTIATE_TEST_SUITE_P(Maps, MapEntranceTest, testing::Values(106, 107, 142, 2));

TEST(MapEntranceTest, AnotherEntranceOfTheSameMapPlacesHimAtItsNode) {
    auto kit = FloorWithEntrance(1, { 0, 0, -600 });
    kit->Node(qztest::KitEntrance(3, { -800, 0, 900 }, 0));
    worldtest::WorldRun world(FloorWithEntrance(1, { 0, 0, 0 }), kFirstMap);
    qztest::Seams().kitMaps[106] = kit;
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.ChangeMap(106, 3));
    ASSERT_TRUE(world.Step(10));
    EXPECT_NEAR(PadPlay::Position().x, -800.0f, 1.0f);
    EXPECT_NEAR(PadPlay::Position().z, 900.0f, 1.0f);
}

struct FloorEntranceCase {
    const char* name;
    std::shared_ptr<qztest::WorldKitMap> (*floor)();
    int32_t map;
    int32_t entrance;
};

class FloorEntranceTest : public testing::TestWithParam<FloorEntranceCase> {};

// An entry point filed under a node id that is no entrance's is a spawn of the actor of
// that id (a beast of id 4 that charges the player, say).
TEST_P(FloorEntranceTest, EachEntranceOfAWorldsFloorPlacesThePlayerThereAndSpawnsNothing) {
    const FloorEntranceCase& c = GetParam();
    worldtest::WorldRun world(FloorWithEntrance(1, { 0, 0, 0 }), kFirstMap);
    qztest::Seams().kitMaps[c.map] = c.floor();
    ASSERT_TRUE(world.Boot());
    world.ClearTrace();
    ASSERT_TRUE(world.ChangeMap(c.map, c.entrance));
    ASSERT_TRUE(world.Step(10));
    Vec3i node;
    ASSERT_TRUE(nodeprop_position_int_by_id(map_entrance_nodeprop_id(c.entrance), &node));
    EXPECT_NEAR(PadPlay::Position().x, node.x, 1.0f);
    EXPECT_NEAR(PadPlay::Position().z, node.z, 1.0f);
    // The node asks for a spawn of its id, of which no actor comes.
    const std::string asked =
        fmt::format("spawn({}, {}, {}, {})", map_entrance_nodeprop_id(c.entrance), node.x, node.y, node.z);
    EXPECT_TRUE(worldtest::Seen(world.TraceOf("spawn"), asked));
    EXPECT_TRUE(worldtest::LiveActors(map_entrance_nodeprop_id(c.entrance)).empty());
}

std::vector<FloorEntranceCase> FloorEntrances() {
    std::vector<FloorEntranceCase> cases;
    for (int32_t entrance = 1; entrance <= 7; entrance++) {
        cases.push_back({ "Desert", deserttest::Wide, deserttest::kChamberMap, entrance });
    }
    for (int32_t entrance = 1; entrance <= 3; entrance++) {
        cases.push_back({ "Bay", baytest::Wide, baytest::kBayMap, entrance });
        cases.push_back({ "Mansion", [] { return mansiontest::Flat(); }, mansiontest::kMansionMap, entrance });
        cases.push_back({ "Wood", [] { return woodtest::Wide(); }, woodtest::kHub, entrance });
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Floors, FloorEntranceTest, testing::ValuesIn(FloorEntrances()),
                         [](const testing::TestParamInfo<FloorEntranceCase>& info) {
                             return std::string(info.param.name) + "Entrance" + std::to_string(info.param.entrance);
                         });

} // namespace

}  // namespace map_entrance_test
