// The headless world kit: a synthetic map loaded through the game's own setup reading,
// its actors run frame by frame, on the kit's collision mesh.
#include "core2/actor/actor_array.h"
#include "core2/ch/collisionproviders.h"
#include "core2/world/cubegrid.h"
#include "core2/map/gsworld.h"
#include "core2/world/setupstream.h"
#include "../game_world/CollisionMeshBuilder.h"
#include "support/GameLoopHarness.h"
#include "support/WorldKitRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace world_kit_test {

namespace {

using qztest::kWorldKitWalkerId;
using qztest::WorldKitMap;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(WorldKitTest, AFlatMapRunsThreeFramesAndListsItsActors) {
    auto map = std::make_shared<WorldKitMap>(WorldKitMap::Flat());
    map->Spawn(kWorldKitWalkerId, { 100, 0, 200 }, 90);
    std::ostringstream out;
    ASSERT_TRUE(qztest::RunWorldKit(map, { 3, { kWorldKitWalkerId }, {} }, out)) << out.str();
    const auto lines = Lines(out.str());
    ASSERT_EQ(lines.size(), 5u) << out.str();
    EXPECT_EQ(lines[0], "map 31: 1 actors");
    EXPECT_EQ(lines[1], "actor 1000 slot 0 at (100.0, 0.0, 200.0)");
    for (int frame = 1; frame <= 3; frame++) {
        const std::string& line = lines[1 + frame];
        EXPECT_EQ(line.rfind("frame " + std::to_string(frame) + " pad 0x0000 | 1000#0 state 1 pos (", 0), 0u) << line;
        EXPECT_NE(line.find("vel (100.0, 0.0, 0.0)"), std::string::npos) << line;
    }
}

TEST(WorldKitTest, WalkersStandOnTheKitsFloorAndThePadFollowsTheScript) {
    WorldKitMap map({ -1, -1, -1 }, { 0, 0, 0 });
    map.Floor(-1000, -1000, 1000, 1000, 50);
    map.Spawn(kWorldKitWalkerId, { -500, 0, -500 });
    std::ostringstream out;
    ASSERT_TRUE(qztest::RunWorldKit(std::make_shared<WorldKitMap>(std::move(map)), { 3, {}, { { 2, 3, 0x8000 } } },
                                    out))
        << out.str();
    const auto lines = Lines(out.str());
    ASSERT_EQ(lines.size(), 5u) << out.str();
    EXPECT_NE(lines[2].find("pad 0x0000 | 1000#0 state 1 pos (-500.0, 50.0, "), std::string::npos) << lines[2];
    EXPECT_NE(lines[3].find("pad 0x8000"), std::string::npos) << lines[3];
    EXPECT_NE(lines[4].find("pos (-500.0, 50.0, "), std::string::npos) << lines[4];
}

// The map's setup asset goes through the game's own reading: node props sorted into
// the cubes, props converted, the spawn points spawning.
TEST(WorldKitTest, TheSetupAssetFillsTheCubes) {
    qztest::GameLoopHarness game;
    auto map = std::make_shared<WorldKitMap>(WorldKitMap::Flat());
    map->Node(qztest::KitNode(1, 5, { 100, 10, 100 }))
        .Spawn(kWorldKitWalkerId, { 150, 10, 100 })
        .Node(qztest::KitNode(3, 6, { 120, 10, 100 }))
        .Node(qztest::KitNode(9, 7, { 130, 10, 100 }, 300))
        .Prop(qztest::KitModelProp(12, { 140, 10, 100 }))
        .Prop(qztest::KitSpriteProp(13, { 160, 10, 100 }));
    qztest::Seams().kitMaps[qztest::kWorldKitMap] = map;
    game.Boot();
    ASSERT_EQ(map_current_id(), qztest::kWorldKitMap);
    const Vec3i at = { 100, 10, 100 };
    const Cube* cube = cubegrid_at_position(&at);
    ASSERT_NE(cube, nullptr);
    ASSERT_EQ(cube->nodePropCount, 4);
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < cube->nodePropCount; i++) {
        ids.push_back(cube->nodeProps[i].actorId);
    }
    EXPECT_EQ(ids, (std::vector<int32_t> { 5, 6, 7, kWorldKitWalkerId }));
    EXPECT_EQ((cube->word >> CUBE_SPLIT_SHIFT) & CUBE_SPLIT_MASK, 2u);
    // The kit's two static props (the player's marker may share the cube).
    std::vector<const Prop*> statics;
    for (int32_t i = 0; i < cube->propCount; i++) {
        if (!(cube->props[i].flags & PROP_FLAG_MARKER)) {
            statics.push_back(&cube->props[i]);
        }
    }
    ASSERT_EQ(statics.size(), 2u);
    EXPECT_TRUE(statics[0]->flags & PROP_FLAG_MODEL);
    EXPECT_EQ(statics[1]->ref.word & 0xFFFu, 13u);
    // The walker's spawn point made its actor (its kind is the kit's, registered only
    // by the runner: here nothing spawns it).
    EXPECT_EQ(actor_count_by_id(kWorldKitWalkerId), 0);
    ASSERT_TRUE(game.RunTurns(2));
}

// The kit's mesh is the map model's collision: the map model's own queries meet it.
TEST(WorldKitTest, TheFloorRayFindsTheKitsFloorUnderAPoint) {
    qztest::GameLoopHarness game;
    WorldKitMap map({ -1, -1, -1 }, { 0, 0, 0 });
    map.Floor(-1000, -1000, 0, 0, 50);
    qztest::Seams().kitMaps[qztest::kWorldKitMap] = std::make_shared<WorldKitMap>(std::move(map));
    game.Boot();
    struct Case {
        Vec3f point;
        bool found;
        float height;
    };
    // Searched 100 below the point first, then 2000 below; the hit is raised by 6.
    for (const Case& c : { Case { { -500, 120, -500 }, true, 64 }, Case { { -500, 1500, -500 }, true, 1444 },
                           Case { { -500, 2500, -500 }, false, 0 }, Case { { 500, 120, 500 }, false, 0 } }) {
        Vec3f hit = {}, angles = {};
        float height = -1;
        EXPECT_EQ(touch_ray_floor(&hit, &angles, &height, &c.point), c.found) << c.point.y;
        EXPECT_FLOAT_EQ(height, c.height) << c.point.y;
        if (c.found) {
            EXPECT_FLOAT_EQ(hit.y, 56) << c.point.y;
            EXPECT_FLOAT_EQ(angles.x, 0) << c.point.y;
        }
    }
}

// A node of actor id 55 makes the plank beside it a bobbing float; the trace shows the
// float and a rider standing on it carried up and down 20 units each way.
TEST(WorldKitTest, TheTraceShowsARiderOnABobbingFloat) {
    auto plank = std::make_shared<qztest::CollisionMeshBuilder>(0);
    plank->Floor(-200, -200, 200, 200, 10);
    plank->Build();
    WorldKitMap map({ -1, -1, -1 }, { 0, 0, 0 });
    map.Floor(-1000, -1000, -900, -900, 0)
        .PropMesh(12, plank)
        .Prop(qztest::KitModelProp(12, { -500, 0, -500 }))
        .Node(qztest::KitSpawn(55, { -480, 0, -500 }));
    qztest::WorldKitScript script { 140, {}, {} };
    script.rider = Vec3f { -500, 50, -500 };
    std::ostringstream out;
    ASSERT_TRUE(qztest::RunWorldKit(std::make_shared<WorldKitMap>(std::move(map)), script, out)) << out.str();
    const auto lines = Lines(out.str());
    ASSERT_EQ(lines.size(), 141u) << out.str();
    float low = 1e9f, high = -1e9f;
    for (size_t i = 1; i < lines.size(); i++) {
        float objectY = 0, riderY = 0;
        const size_t object = lines[i].find("object 0 kind 1 pos (-500.0, ");
        const size_t rider = lines[i].find("rider (-500.0, ");
        ASSERT_NE(object, std::string::npos) << lines[i];
        ASSERT_NE(rider, std::string::npos) << lines[i];
        objectY = std::stof(lines[i].substr(object + 29));
        riderY = std::stof(lines[i].substr(rider + 15));
        // The rider stands on the plank's top, 10 above the float (the carry is
        // reported in whole units).
        EXPECT_NEAR(riderY, objectY + 10, 1.0f) << lines[i];
        low = std::min(low, objectY);
        high = std::max(high, objectY);
    }
    EXPECT_NEAR(low, -20, 0.5f);
    EXPECT_NEAR(high, 20, 0.5f);
}

// The player's report of a frame line: state, speed and target speed; false when the
// line has none.
bool PlayerReport(const std::string& line, int32_t* state, float* speed, float* target) {
    const size_t at = line.find("| player state ");
    return at != std::string::npos &&
           std::sscanf(line.c_str() + at, "| player state %d speed %f target %f", state, speed, target) == 3;
}

// A full stick held through the controller for 90 frames: the player stands, leaves the
// idle stand for the walking ladder (a lower rung, if any, only for a few frames) and
// runs at 500 units a second.
TEST(WorldKitTest, AFullStickHeldFor90FramesTakesThePlayerFromStandingToTheRun) {
    auto map = std::make_shared<WorldKitMap>(WorldKitMap::Flat());
    map->Node(qztest::KitEntryPoint(1, { 0, 0, 0 }));
    qztest::WorldKitScript script { 92, { kWorldKitWalkerId }, {} };
    script.stick = { { 3, 92, 127, 0 } };
    script.reportPlayer = true;
    std::ostringstream out;
    ASSERT_TRUE(qztest::RunWorldKit(map, script, out)) << out.str();
    const auto lines = Lines(out.str());
    ASSERT_EQ(lines.size(), 1u + 92u) << out.str();
    std::vector<int32_t> states;
    int32_t state = 0;
    float speed = 0, target = 0;
    for (size_t i = 1; i < lines.size(); i++) {
        ASSERT_TRUE(PlayerReport(lines[i], &state, &speed, &target)) << lines[i];
        if (states.empty() || states.back() != state) {
            states.push_back(state);
        }
    }
    EXPECT_NE(lines[3].find(" stick (127, 0) | player state "), std::string::npos) << lines[3];
    ASSERT_GE(states.size(), 2u) << out.str();
    EXPECT_EQ(states.front(), 1);
    EXPECT_EQ(states.back(), 4);
    for (size_t i = 1; i + 1 < states.size(); i++) {
        EXPECT_TRUE(states[i] == 31 || states[i] == 2 || states[i] == 3) << "state " << states[i];
    }
    EXPECT_EQ(target, 500.0f);
    EXPECT_NEAR(speed, 500.0f, 0.5f);
}

TEST(WorldKitTest, AMapWithoutSetupDataLoadsEmpty) {
    qztest::GameLoopHarness game;
    EXPECT_EQ(setupstream_open_map(32), nullptr);
    game.Boot();
    const Vec3i at = { 0, 0, 1500 };
    const Cube* cube = cubegrid_at_position(&at);
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->nodePropCount, 0);
    EXPECT_EQ(cube->propCount, 0);
}

} // namespace

}  // namespace world_kit_test
