// Actor movement kinds on a world-kit map: a floor that ends in a ledge at x 0 and a
// wall along z 1000 facing the floor, met through the map model's own collision.
#include "core2/actor/actor_array.h"
#include "core2/ch/movekinds.h"
#include "core2/state/frametime.h"
#include "core2/map/gsworld.h"
#include "core2/actor/markers.h"
#include "core2/ch/shared_actors.h"
#include "support/GameLoopHarness.h"
#include "support/WorldKit.h"
#include "support/WorldKitRun.h"

#include <gtest/gtest.h>

#include <cmath>

namespace movement_kind_test {

namespace {

using qztest::WorldKitMap;

constexpr int32_t kMoverId = 1001;
constexpr float kWallZ = 1000.0f;
constexpr uint32_t kRadiusShift = 21;

const ActorDescriptor kMover = { 50, kMoverId, 0, 1, nullptr, nullptr, nullptr, nullptr, 0, 0, 0.0f, 0 };

class MovementKindTest : public testing::Test {
  protected:
    void SetUp() override {
        auto map = std::make_shared<WorldKitMap>(WorldKitMap({ -2, -1, -2 }, { 1, 0, 1 }));
        map->Floor(-2000, -2000, 0, 2000, 0).Wall(0, kWallZ, -2000, kWallZ, -400, 600);
        qztest::Seams().kitMaps[qztest::kWorldKitMap] = map;
        mGame.Boot();
        ASSERT_EQ(map_current_id(), qztest::kWorldKitMap);
        frametime_set_step(1.0f / 30.0f);
    }

    // A mover of radius r at the point, heading along yaw at speed units a step.
    ActorRecord* Mover(Vec3f at, float yaw, float speed, uint32_t radius = 40) {
        const Vec3i position = { static_cast<int32_t>(at.x), static_cast<int32_t>(at.y), static_cast<int32_t>(at.z) };
        ActorRecord* actor = actor_new(&position, static_cast<int32_t>(yaw), &kMover, 0);
        EXPECT_NE(actor, nullptr);
        actor->position = at;
        actor->yaw = yaw;
        actor->speed = speed;
        actor->marker->kindWord |= radius << kRadiusShift;
        return actor;
    }

    qztest::GameLoopHarness mGame;
};

TEST_F(MovementKindTest, AWallMetNearlyHeadOnBlocksAndAGlancingOneIsSlidAlong) {
    // Kind 1 follows the ground: the swept sphere has 0.6 of radius 40.
    ActorRecord* blocked = Mover({ -1000, 0, kWallZ - 40 }, 10, 30);
    EXPECT_EQ(actor_movement_step(blocked, 1), MOVE_RESULT_WALL);
    EXPECT_LT(blocked->position.z, kWallZ - 24 + 0.5f);

    ActorRecord* sliding = Mover({ -1500, 0, kWallZ - 40 }, 30, 30);
    EXPECT_EQ(actor_movement_step(sliding, 1), 0u);
    EXPECT_GT(sliding->position.x, -1500 + 10);
    EXPECT_LT(sliding->position.z, kWallZ - 24 + 0.5f);
    EXPECT_FLOAT_EQ(sliding->position.y, 0.0f);

    // Kind 7 has no wall callback: the same move passes through.
    ActorRecord* ghost = Mover({ -500, 0, kWallZ - 20 }, 0, 30);
    EXPECT_EQ(actor_movement_step(ghost, 7), 0u);
    EXPECT_FLOAT_EQ(ghost->position.z, kWallZ + 10);
}

// A long step at 30 degrees whose sphere meets the wall 76 units out of its 104 toward
// it: the mover keeps the travel up to the contact and slides on along the wall,
// instead of losing all of it.
TEST_F(MovementKindTest, AStepThatMeetsAWallPartWayKeepsItsTravelUpToTheContact) {
    ActorRecord* mover = Mover({ -1200, 0, kWallZ - 100 }, 30, 120);
    EXPECT_EQ(actor_movement_step(mover, 1), 0u);
    EXPECT_GT(mover->position.z, kWallZ - 40);
    EXPECT_LT(mover->position.z, kWallZ - 24 + 0.5f);
    EXPECT_GT(mover->position.x, -1200 + 40);
    EXPECT_FLOAT_EQ(mover->position.y, 0.0f);
}

TEST_F(MovementKindTest, KindsTenAndElevenPutABlockedActorBackAtItsStart) {
    for (int32_t kind : { 10, 11 }) {
        ActorRecord* actor = Mover({ -1000.0f - 300.0f * static_cast<float>(kind - 10), -200, kWallZ - 40 }, 0, 30);
        const Vec3f start = actor->position;
        EXPECT_EQ(actor_movement_step(actor, kind), MOVE_RESULT_WALL | MOVE_RESULT_WALL_UNDO) << kind;
        EXPECT_FLOAT_EQ(actor->position.x, start.x) << kind;
        EXPECT_FLOAT_EQ(actor->position.y, start.y) << kind;
        EXPECT_FLOAT_EQ(actor->position.z, start.z) << kind;
    }
}

TEST_F(MovementKindTest, AWalkerOffTheLedgeFallsFasterEachStepUpToAThirdOfItsRadius) {
    // Radius 60: at most 20 a step. Speed 0: the actor stands beyond the ledge.
    ActorRecord* faller = Mover({ 100, 0, 0 }, 90, 0, 60);
    EXPECT_EQ(actor_movement_step(faller, 3), 0u);
    EXPECT_NEAR(faller->position.y, -13.333f, 1e-3f);
    actor_movement_step(faller, 3);
    EXPECT_NEAR(faller->position.y, -13.333f - 17.778f, 1e-2f);
    actor_movement_step(faller, 3);
    EXPECT_NEAR(faller->position.y, -13.333f - 17.778f - 20.0f, 1e-2f);

    faller->position.y = -99990.0f;
    actor_movement_step(faller, 3);
    EXPECT_FLOAT_EQ(faller->position.y, -100000.0f);

    // On the floor a standing actor is snapped to it and keeps the landed fall speed.
    for (int32_t kind : { 0, 1, 2, 3 }) {
        ActorRecord* stander = Mover({ -1000, 5, -1000.0f + 100.0f * static_cast<float>(kind) }, 0, 0);
        EXPECT_EQ(actor_movement_step(stander, kind), 0u) << kind;
        EXPECT_FLOAT_EQ(stander->position.y, 0.0f) << kind;
        EXPECT_FLOAT_EQ(stander->fallSpeed, -10.0f) << kind;
    }
}

TEST_F(MovementKindTest, EveryKindMovesAsItsRowSays) {
    // How a row treats height: ground kinds stand on the floor, below-ground kinds stay
    // under their limit 130 below it, the rest keep their height (here above the
    // floor, which a wall test would meet as a wall).
    enum Vertical { kGround, kKeep, kBelow };
    struct Row {
        int32_t kind;
        bool moves;
        Vertical vertical;
    };
    const Row rows[] = {
        { 0, true, kGround },   { 1, true, kGround },  { 2, true, kGround },  { 3, true, kGround },
        { 4, true, kKeep },     { 5, true, kKeep },    { 6, true, kKeep },    { 7, true, kKeep },
        { 8, true, kBelow },    { 9, true, kBelow },   { 10, true, kBelow },  { 11, true, kBelow },
        { 12, false, kKeep },   { 13, true, kGround }, { 14, true, kBelow },  { 15, true, kBelow },
        { 16, false, kKeep },   { 17, true, kGround }, { 18, true, kGround }, { 19, true, kKeep },
    };
    for (const Row& row : rows) {
        const float y = row.vertical == kGround ? 0.0f : row.vertical == kKeep ? 100.0f : -200.0f;
        const Vec3f at = { -1800.0f + 80.0f * static_cast<float>(row.kind), y, -1000 };
        ActorRecord* actor = Mover(at, 90, 10);
        const uint32_t bits = actor_movement_step(actor, row.kind);
        EXPECT_FLOAT_EQ(actor->position.x, at.x + (row.moves ? 10.0f : 0.0f)) << "kind " << row.kind;
        EXPECT_NEAR(actor->position.z, at.z, 1e-3f) << "kind " << row.kind;
        EXPECT_FLOAT_EQ(actor->position.y, at.y) << "kind " << row.kind;
        if (row.moves) {
            EXPECT_EQ(bits, 0u) << "kind " << row.kind;
        }
        if (!row.moves) {
            // The line to the player may be blocked; nothing else reports.
            EXPECT_EQ(bits & ~MOVE_RESULT_WALL, 0u) << "kind " << row.kind;
        }
    }
    // A below-ground actor above its limit is put on it and reports.
    ActorRecord* deep = Mover({ -1000, 100, 500 }, 90, 0);
    EXPECT_EQ(actor_movement_step(deep, 14), MOVE_RESULT_VERTICAL);
    EXPECT_FLOAT_EQ(deep->position.y, -130.0f);
    // Kinds from outside the table move nothing.
    for (int32_t kind : { -1, MOVEMENT_KIND_COUNT, 1000 }) {
        EXPECT_EQ(actor_movement_step(deep, kind), 0u) << kind;
    }
    EXPECT_FLOAT_EQ(deep->position.x, -1000.0f);
}

} // namespace

}  // namespace movement_kind_test
