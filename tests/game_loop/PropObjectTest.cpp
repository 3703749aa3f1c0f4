// Prop objects on a world-kit map: a node of actor id 55 turns the static plank beside
// it into a bobbing float while the world is active (a node of actor id 19 into the
// floating kind), and the player whom the ground probe finds on the plank rides it up
// and down.
#include "../game_world/CollisionMeshBuilder.h"
#include "core2/ch/propobjects.h"
#include "core2/actor/actor_record.h"
#include "core2/world/cubegrid.h"
#include "core2/map/gsworld.h"
#include "core2/ch/shared_actors.h"
#include "support/GameLoopHarness.h"
#include "support/WorldKit.h"
#include "support/WorldKitRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

namespace prop_object_test {

namespace {

using qztest::Seams;
using qztest::SeamLog;
using qztest::WorldKitMap;

constexpr int32_t kPlankIndex = 12;
constexpr int32_t kPlankModel = 721 + kPlankIndex;
constexpr int32_t kFloatNode = 55;
constexpr int32_t kFloatingNode = 19;
constexpr Vec3i kPlankAt = { 300, 0, 300 };
// The plank's top lies 10 above its origin.
constexpr float kPlankTop = 10.0f;

class PropObjectTest : public testing::Test {
  protected:
    void SetUp() override {
        auto plank = std::make_shared<qztest::CollisionMeshBuilder>(0);
        plank->Floor(-200, -200, 200, 200, kPlankTop);
        plank->Build();
        Seams().meshModels[kPlankModel] = plank;
        // No map floor under the plank: the probe meets the plank alone.
        auto map = std::make_shared<WorldKitMap>(WorldKitMap({ -2, -1, -2 }, { 1, 0, 1 }));
        map->Floor(-2000, -2000, -1000, -1000, 0)
            .Prop(qztest::KitModelProp(kPlankIndex, kPlankAt, 100))
            .Node(qztest::KitSpawn(Node(), { kPlankAt.x + 40, kPlankAt.y, kPlankAt.z }));
        Seams().kitMaps[qztest::kWorldKitMap] = map;
        mGame.Boot();
        ASSERT_EQ(map_current_id(), qztest::kWorldKitMap);
        ASSERT_EQ(gsworld_state_get(), 2);
    }
    // The actor id of the node beside the plank.
    virtual int32_t Node() const { return kFloatNode; }

    // What the ground probe does each frame: a segment down through the player's spot
    // while the probe is busy; the player then stands where it hit.
    bool Probe(Vec3f* standing) {
        const Vec3f from = { static_cast<float>(kPlankAt.x), 200, static_cast<float>(kPlankAt.z) };
        Vec3f to = { from.x, -200, from.z };
        Vec3f normal;
        Seams().groundProbeBusy = true;
        const bool hit = collision_query_all_tri(&from, &to, &normal, 0) != nullptr;
        Seams().groundProbeBusy = false;
        *standing = to;
        return hit;
    }

    qztest::GameLoopHarness mGame;
};

TEST_F(PropObjectTest, TheNodesPlankBecomesAFloatThatBobsTwentyUnitsEachWay) {
    ASSERT_EQ(propobject_count(), 1);
    const PropObject* object = propobject_get(0);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->kind, 1);
    EXPECT_NE(object->model, nullptr);
    EXPECT_NE(object->marker, nullptr);
    EXPECT_FLOAT_EQ(object->scale, 1.0f);
    // The static prop stands hidden while its object draws.
    const Cube* cube = cubegrid_at_position(&kPlankAt);
    ASSERT_NE(cube, nullptr);
    const Prop* plank = nullptr;
    for (int32_t i = 0; i < cube->propCount; i++) {
        if (!(cube->props[i].flags & PROP_FLAG_MARKER)) {
            plank = &cube->props[i];
        }
    }
    ASSERT_NE(plank, nullptr);
    EXPECT_EQ(plank->flags & (0x400u | PROP_FLAG_VISIBLE), 0x400u);
    EXPECT_EQ(propobject_get(1), nullptr);
    EXPECT_EQ(propobject_get(-1), nullptr);

    // A period lasts 3.6 to 4.5 seconds: 140 frames at 30 a second cover one.
    float low = 0.0f, high = 0.0f;
    for (int frame = 0; frame < 140; frame++) {
        ASSERT_TRUE(mGame.RunTurns(1));
        const float y = propobject_get(0)->position.y;
        low = std::min(low, y);
        high = std::max(high, y);
    }
    EXPECT_NEAR(high, 20.0f, 0.5f);
    EXPECT_NEAR(low, -20.0f, 0.5f);
}

TEST_F(PropObjectTest, ThePlayerOnTheFloatRidesItUpAndDown) {
    float low = 1e9f, high = -1e9f;
    int rides = 0;
    for (int frame = 0; frame < 140; frame++) {
        Vec3f standing;
        ASSERT_TRUE(Probe(&standing)) << "frame " << frame;
        EXPECT_TRUE(propobject_is_under_player(propobject_get(0)));
        Seams().playerPosition = standing;
        SeamLog::Clear();
        ASSERT_TRUE(mGame.RunTurns(1));
        const auto moves = SeamLog::Calls({ "player_offset_to" });
        ASSERT_EQ(moves.size(), 1u) << "frame " << frame;
        float x, y, z;
        ASSERT_EQ(std::sscanf(moves[0].c_str(), "player_offset_to(%f, %f, %f)", &x, &y, &z), 3) << moves[0];
        // Carried with the plank's top, where the float now is.
        EXPECT_NEAR(y, propobject_get(0)->position.y + kPlankTop, 1.0f) << "frame " << frame;
        low = std::min(low, y);
        high = std::max(high, y);
        rides++;
    }
    EXPECT_EQ(rides, 140);
    EXPECT_NEAR(high - low, 40.0f, 1.5f);
}

TEST_F(PropObjectTest, AFloatThatIgnoresCollisionCannotBeStoodOn) {
    propobject_flags_add(propobject_get(0), PROPOBJECT_NO_COLLISION);
    Vec3f standing;
    EXPECT_FALSE(Probe(&standing));
    EXPECT_FALSE(propobject_is_under_player(propobject_get(0)));
    Seams().playerPosition = standing;
    SeamLog::Clear();
    ASSERT_TRUE(mGame.RunTurns(1));
    EXPECT_TRUE(SeamLog::Calls({ "player_offset_to" }).empty());
}

TEST_F(PropObjectTest, ASpawnedObjectTakesTheNextIndexAndOutsideNumbersSpawnNothing) {
    for (int32_t n : { -1, INT32_MIN, INT32_MAX }) {
        EXPECT_EQ(propobject_spawn(n, 0), -1) << n;
    }
    ASSERT_EQ(propobject_count(), 1);
    ASSERT_EQ(propobject_spawn(3, 7), 1);
    const PropObject* spawned = propobject_get(1);
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->kind, 4);
    EXPECT_NE(spawned->marker, nullptr);
    EXPECT_EQ(spawned->marker->slotWord & MARKER_SLOT_MASK, 1u);
    EXPECT_EQ(spawned->marker->slotWord & MARKER_COLLIDABLE, 0u);
    EXPECT_NE(SeamLog::Count("asset_fetch_model(2183)"), 0u);
    ASSERT_TRUE(mGame.RunTurns(1));
}

class FloatingPropObjectTest : public PropObjectTest {
  protected:
    int32_t Node() const override { return kFloatingNode; }
};

// The floating kind bobs 10 units each way and rocks 4.5 degrees about x and 2 about y
// around the plank's rest pose.
TEST_F(FloatingPropObjectTest, TheNodesPlankBecomesTheFloatingKindThatBobsTenUnitsEachWay) {
    ASSERT_EQ(propobject_count(), 1);
    ASSERT_EQ(propobject_get(0)->kind, 13);
    float low = 0.0f, high = 0.0f, pitch = 0.0f, yaw = 0.0f;
    for (int frame = 0; frame < 140; frame++) {
        ASSERT_TRUE(mGame.RunTurns(1));
        const PropObject* object = propobject_get(0);
        low = std::min(low, object->position.y);
        high = std::max(high, object->position.y);
        pitch = std::max(pitch, std::fabs(object->rotation.x));
        yaw = std::max(yaw, std::fabs(object->rotation.y));
        EXPECT_FLOAT_EQ(object->position.x, static_cast<float>(kPlankAt.x));
    }
    EXPECT_NEAR(high, 10.0f, 0.3f);
    EXPECT_NEAR(low, -10.0f, 0.3f);
    EXPECT_NEAR(pitch, 4.5f, 0.1f);
    EXPECT_NEAR(yaw, 2.0f, 0.1f);
}

} // namespace

}  // namespace prop_object_test
