// The shed once piece 98 is collected: the rolling box is gone on arrival, so the player
// walks through where it stood, nobody rides it, no hint is given and the lettered
// tiles stay idle.
#include "MansionShed.h"
#include "MansionWorld.h"
#include "PadPlay.h"

#include "../game_world/CollisionMeshBuilder.h"
#include "core1/joy.h"
#include "core1/math_trig.h"
#include "core2/ch/propobjects.h"
#include "core2/hud/plinketscore.h"
#include "core2/zwm/mansion.h"
#include "core2/zwm/shed_tiles.h"

#include <gtest/gtest.h>

namespace mansion_shed_arrival_test {

namespace {

using qztest::Seams;
using shedtest::Box;
using shedtest::BoxModel;
using shedtest::kBoxProp;
using shedtest::kShedMap;

constexpr int32_t kPiece = 98;
constexpr int32_t kTile = 3;
constexpr Vec3f kBoxAt = { -600.0f, 0.0f, 0.0f };

// A lettered tile beside the box's place, a floor round both, and the box's prop and
// spawn node; the box's model has a top 50 high to stand on.
std::shared_ptr<qztest::WorldKitMap> Shed() {
    auto kit = std::make_shared<qztest::WorldKitMap>(Vec3i { -2, -1, -2 }, Vec3i { 2, 0, 2 });
    kit->MeshFloor(kTile, -150.0f, -150.0f, 150.0f, 150.0f, 0.0f);
    kit->Floor(-2000.0f, 150.0f, 2000.0f, 2000.0f, 0.0f);
    kit->Floor(-2000.0f, -2000.0f, -150.0f, 150.0f, 0.0f);
    kit->Node(qztest::KitEntryPoint(1, { -600, 0, 1000 }));
    kit->Prop(qztest::KitModelProp(kBoxProp, { -600, 0, 0 }));
    kit->Spawn(56, { -600, 0, 0 });
    return kit;
}

TEST(MansionShedArrivalTest, WithPiece98CollectedTheBoxIsGoneAndTheTilesStayIdle) {
    worldtest::WorldRun world { Shed(), kShedMap };
    BoxModel();
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    ASSERT_NE(Box(), nullptr);
    worldtest::PadPlay pad(world);
    // While the piece is out the player climbs onto the box and is told about it.
    ASSERT_TRUE(pad.WalkTo({ kBoxAt.x, 0.0f, kBoxAt.z + 200.0f }, 20.0f));
    for (int32_t jump = 0; jump < 3 && worldtest::PadPlay::Position().y < 40.0f; jump++) {
        for (int32_t frame = 0; frame < 25; frame++) {
            const Vec3f from = worldtest::PadPlay::Position();
            pad.StickToward(vec3f_yaw_to(&from, &kBoxAt), 0.5f, frame < 8 ? PAD_BIT_A : 0);
            ASSERT_TRUE(world.Step());
        }
        ASSERT_TRUE(pad.Idle(10));
    }
    EXPECT_NEAR(worldtest::PadPlay::Position().y, 50.0f, 5.0f) << "on the box's top";
    EXPECT_TRUE(worldtest::Seen(world.TraceOf("dialog"), "dialog(2778)")) << "the hint to ride it";

    world.game.OnGameThread([] { puzzlepiece_set(kPiece, 1); });
    ASSERT_TRUE(world.ChangeMap(kShedMap));
    world.ClearTrace();
    ASSERT_NE(Box(), nullptr);
    EXPECT_NE(Box()->flags & PROPOBJECT_NO_COLLISION, 0) << "gone on arrival";
    EXPECT_EQ(overlay3_shed_stage(), 6);

    // The player walks over the box's place, then over the tile beside it.
    ASSERT_TRUE(pad.WalkTo(kBoxAt, 20.0f));
    ASSERT_TRUE(pad.Idle(10));
    EXPECT_NEAR(worldtest::PadPlay::Position().y, 0.0f, 5.0f) << "on the floor: no box to stand on";
    ASSERT_TRUE(pad.WalkTo({ 0.0f, 0.0f, 0.0f }, 20.0f));
    ASSERT_TRUE(pad.Idle(10));
    EXPECT_TRUE(world.TraceOf("dialog").empty()) << "no hint of a box to ride";
    EXPECT_TRUE(world.TraceOf("track").empty());
    EXPECT_EQ(overlay3_shed_stage(), 6);
    const ShedTile* tile = overlay3_shed_tile(kTile);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->state, 2) << "idle";
}

} // namespace

}  // namespace mansion_shed_arrival_test
