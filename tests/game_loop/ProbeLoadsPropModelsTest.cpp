// The ground probe's segments load the prop models they meet: a static model prop
// whose model is not cached yet is solid to the probe, and to nothing else until then.
#include "../game_world/CollisionMeshBuilder.h"
#include "core2/map/gsworld.h"
#include "core2/world/propmodelcache.h"
#include "core2/ch/shared_actors.h"
#include "support/GameLoopHarness.h"
#include "support/WorldKit.h"
#include "support/WorldKitRun.h"

#include <gtest/gtest.h>

namespace probe_loads_prop_models_test {

namespace {

constexpr int32_t kDeckIndex = 14;

// A segment straight down through x, z from 100 above to 100 below the ground.
const QZCollisionTri* Down(float x, float z, bool probe, Vec3f* end) {
    const Vec3f from = { x, 100, z };
    *end = { x, -100, z };
    Vec3f normal;
    qztest::Seams().groundProbeBusy = probe;
    const QZCollisionTri* hit = collision_query_all_tri(&from, end, &normal, 0);
    qztest::Seams().groundProbeBusy = false;
    return hit;
}

TEST(ProbeLoadsPropModelsTest, AnUncachedPropModelIsSolidToTheProbeFirst) {
    qztest::GameLoopHarness game;
    auto deck = std::make_shared<qztest::CollisionMeshBuilder>(0);
    deck->Floor(-100, -100, 100, 100, 30);
    deck->Build();
    qztest::Seams().meshModels[721 + kDeckIndex] = deck;
    auto map = std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap({ -1, -1, -1 }, { 0, 0, 0 }));
    map->Floor(-1000, -1000, -900, -900, 0).Prop(qztest::KitModelProp(kDeckIndex, { -500, 0, -500 }));
    qztest::Seams().kitMaps[qztest::kWorldKitMap] = map;
    game.Boot();
    ASSERT_EQ(map_current_id(), qztest::kWorldKitMap);
    ASSERT_EQ(propmodel_peek(kDeckIndex), nullptr);

    Vec3f end;
    EXPECT_EQ(Down(-500, -500, false, &end), nullptr);
    EXPECT_EQ(propmodel_peek(kDeckIndex), nullptr);
    ASSERT_NE(Down(-500, -500, true, &end), nullptr);
    EXPECT_NEAR(end.y, 30.0f, 0.01f);
    EXPECT_NE(propmodel_peek(kDeckIndex), nullptr);
    EXPECT_NE(Down(-500, -500, false, &end), nullptr);
}

} // namespace

}  // namespace probe_loads_prop_models_test
