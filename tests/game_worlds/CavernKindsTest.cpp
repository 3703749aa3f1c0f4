// The cavern's kinds: the twenty-one kinds the world files at its map starts and the
// tooth hit request each map start clears.
#include "CavernWorld.h"
#include "FiledKinds.h"

#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/spawnable.h"
#include "core2/jv/cavern.h"
#include "core2/level/world_actors.h"

#include <gtest/gtest.h>

namespace cavern_kinds_test {

namespace {

using worldtest::kOtherLevelMap;

using caverntest::kCavernMap;
using caverntest::kSwitchRoomMap;

// Spawns each kind on the cavern map and compares the descriptor its actor carries with a table of
// expected values, then changes maps to see where the kinds stay filed and what a map start
// resets. A Row is one line of that table, keyed by the actor id. Spawns and state writes go
// through OnGameThread, and results are carried out in captured locals to be checked on the test's
// side.
struct Row {
    int32_t actorId;
    int32_t markerKind;
    int32_t modelId;
    ActorUpdateFn update;
    // Compared only with whether pathUpdate is set, not with which function it is.
    bool followsPaths;
};

TEST(CavernKindsTest, TheTwentyOneKindsAreFiledOnTheWorldsMapsAlone) {
    worldtest::WorldRun world(caverntest::Flat(), kCavernMap);
    qztest::Seams().kitMaps[kSwitchRoomMap] = caverntest::Flat();
    qztest::Seams().kitMaps[kOtherLevelMap] = caverntest::Flat();
    ASSERT_TRUE(world.Boot());
    std::vector<Row> rows = {
        { 67, 75, 2192, overlay2_lift_update, true },          { 652, 425, 1077, overlay2_cover_update, false },
        { 653, 425, 1078, overlay2_cover_update, false },      { 654, 425, 1079, overlay2_cover_update, false },
        { 60, 74, 1065, overlay2_crank_update, true },         { 68, 76, 777, overlay2_tooth_update, true },
        { 69, 77, 778, overlay2_tooth_update, true },          { 257, 78, 2193, overlay2_piece_stand_update, true },
        { 258, 79, 2195, overlay2_piece_stand_update, true },
    };
    // Twelve ids share one marker, model and update; with the nine rows above they make the
    // twenty-one.
    for (int32_t id : { 61, 62, 63, 64, 65, 66, 656, 657, 658, 659, 660, 661 }) {
        rows.push_back({ id, 40, 1082, overlay2_blade_update, false });
    }
    for (const Row& row : rows) {
        // Stays null when the spawn fails, so the assertion after the step stops the test and
        // names the id.
        const ActorDescriptor* descriptor = nullptr;
        world.game.OnGameThread([&] {
            const Vec3i at = { 1500, 0, 1500 };
            if (ActorRecord* actor = spawnable_spawn(row.actorId, &at, 0)) {
                descriptor = actor->descriptor;
            }
        });
        ASSERT_TRUE(world.Step());
        ASSERT_NE(descriptor, nullptr) << row.actorId;
        EXPECT_EQ(descriptor->markerKind, row.markerKind) << row.actorId;
        EXPECT_EQ(descriptor->modelId, row.modelId) << row.actorId;
        EXPECT_EQ(descriptor->initialState, 0) << row.actorId;
        EXPECT_EQ(descriptor->stateAnims, nullptr) << row.actorId;
        EXPECT_EQ(descriptor->update, row.update) << row.actorId;
        EXPECT_EQ(descriptor->pathUpdate != nullptr, row.followsPaths) << row.actorId;
        EXPECT_EQ(descriptor->draw, actor_draw) << row.actorId;
    }
    // Equal counts across the change show that a second map start neither drops kinds nor files
    // them twice.
    const int32_t filed = spawnable_count();
    ASSERT_TRUE(world.ChangeMap(kSwitchRoomMap));
    EXPECT_EQ(spawnable_count(), filed) << "every map of the world files the same kinds";
    ASSERT_TRUE(world.ChangeMap(kOtherLevelMap));
    for (const Row& row : rows) {
        // Starts true so that only a spawn that really returned null can pass the check.
        bool spawned = true;
        world.game.OnGameThread([&] {
            const Vec3i at = { 0, 0, 0 };
            spawned = spawnable_spawn(row.actorId, &at, 0) != nullptr;
        });
        EXPECT_FALSE(spawned) << row.actorId;
    }
}

TEST(CavernKindsTest, EveryMapStartClearsTheToothHitRequest) {
    worldtest::WorldRun world(caverntest::Flat(), kCavernMap);
    qztest::Seams().kitMaps[kSwitchRoomMap] = caverntest::Flat();
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] { overlay2_set_state(2); });
    ASSERT_TRUE(world.Step());
    // The request has to outlast an ordinary step; otherwise a clear made every frame would also
    // satisfy the zero expected after the map change.
    EXPECT_EQ(overlay2_state_get(), 2);
    ASSERT_TRUE(world.ChangeMap(kSwitchRoomMap));
    EXPECT_EQ(overlay2_state_get(), 0);
}

} // namespace

}  // namespace cavern_kinds_test
