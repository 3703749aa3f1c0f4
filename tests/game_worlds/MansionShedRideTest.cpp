// The shed's spelling ride played with the pad alone: the player climbs onto the rolling
// box, sits out the introduction, steers the box with the stick over the lettered tiles
// of the word in order, reads the box's words away and collects the piece it leaves.
#include "MansionShed.h"
#include "MansionWorld.h"
#include "PadPlay.h"

#include "../game_world/CollisionMeshBuilder.h"
#include "core1/joy.h"
#include "core1/math_trig.h"
#include "core2/ch/propobjects.h"
#include "core2/gc/dialog.h"
#include "core2/hud/plinketscore.h"
#include "core2/state/gamestate.h"
#include "core2/zwm/mansion.h"
#include "core2/zwm/shed_tiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mansion_shed_ride_test {

namespace {

using qztest::Seams;
using shedtest::Box;
using shedtest::BoxModel;
using shedtest::kBoxProp;
using shedtest::kShedMap;

constexpr int32_t kPiece = 98;
constexpr Vec3f kBoxAt = { -600.0f, 0.0f, 0.0f };
// The piece the box carries: a piece actor in the map zone whose number names it.
constexpr int32_t kPieceActor = 70;
constexpr int32_t kPieceZoneKind = 10;
constexpr int32_t kPieceZone = kPiece - 1;
constexpr float kTileHalf = 150.0f;
constexpr float kTileSpacing = 400.0f;
// The stages of the challenge: waiting for a rider, running, and done.
constexpr int32_t kWaiting = 1;
constexpr int32_t kRunning = 3;
constexpr int32_t kDone = 6;

// The meshes of the word's letters, in the word's order (its two Rs are two tiles).
constexpr int32_t kWordTiles[] = { 3, 8, 12, 17, 21, 25, 29, 6, 14, 19, 27 };
constexpr int32_t kLetters = sizeof(kWordTiles) / sizeof(kWordTiles[0]);

float TileX(int32_t n) {
    return static_cast<float>(n) * kTileSpacing;
}

// The word's tiles in a row along x from 0, plain floor round and between them, the box
// west of the row with the piece it carries, and the entrance south of the box.
std::shared_ptr<qztest::WorldKitMap> Shed() {
    auto kit = std::make_shared<qztest::WorldKitMap>(Vec3i { -2, -1, -2 }, Vec3i { 5, 0, 2 });
    const float east = TileX(kLetters - 1) + kTileHalf;
    kit->Floor(-2000.0f, -2000.0f, 5000.0f, -kTileHalf, 0.0f);
    kit->Floor(-2000.0f, kTileHalf, 5000.0f, 2000.0f, 0.0f);
    kit->Floor(-2000.0f, -kTileHalf, -kTileHalf, kTileHalf, 0.0f);
    kit->Floor(east, -kTileHalf, 5000.0f, kTileHalf, 0.0f);
    for (int32_t n = 0; n < kLetters; n++) {
        kit->MeshFloor(kWordTiles[n], TileX(n) - kTileHalf, -kTileHalf, TileX(n) + kTileHalf, kTileHalf, 0.0f);
        if (n + 1 < kLetters) {
            kit->Floor(TileX(n) + kTileHalf, -kTileHalf, TileX(n + 1) - kTileHalf, kTileHalf, 0.0f);
        }
    }
    kit->Node(qztest::KitEntryPoint(1, { -600, 0, 1000 }));
    kit->Prop(qztest::KitModelProp(kBoxProp, { -600, 0, 0 }));
    kit->Spawn(56, { -600, 0, 0 });
    kit->Node(qztest::KitNode(kPieceZoneKind, kPieceZone, { -600, 0, 0 }, 150));
    kit->Spawn(kPieceActor, { -600, 0, 0 });
    return kit;
}

// Jumps at the box from beside it, up to three times, until the player stands on top.
bool ClimbOntoTheBox(worldtest::WorldRun& world) {
    worldtest::PadPlay pad(world);
    for (int32_t jump = 0; jump < 3 && worldtest::PadPlay::Position().y < 40.0f; jump++) {
        for (int32_t frame = 0; frame < 25; frame++) {
            const Vec3f from = worldtest::PadPlay::Position();
            pad.StickToward(vec3f_yaw_to(&from, &kBoxAt), 0.5f, frame < 8 ? PAD_BIT_A : 0);
            if (!world.Step()) {
                return false;
            }
        }
        if (!pad.Idle(10)) {
            return false;
        }
    }
    return worldtest::PadPlay::Position().y > 40.0f;
}

TEST(MansionShedRideTest, WithThePadTheBoxRidesOverTheWordAndFreesThePiece) {
    worldtest::WorldRun world { Shed(), kShedMap };
    BoxModel();
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    ASSERT_NE(Box(), nullptr);
    ASSERT_EQ(overlay3_shed_stage(), kWaiting);
    worldtest::PadPlay pad(world);

    ASSERT_TRUE(pad.WalkTo({ kBoxAt.x, 0.0f, kBoxAt.z + 200.0f }, 20.0f));
    ASSERT_TRUE(ClimbOntoTheBox(world)) << "on the box's top";
    ASSERT_TRUE(worldtest::PlayUntil(
        world, [] { return overlay3_shed_stage() == kRunning && !dialog_is_open(); }, 30 * 8,
        worldtest::ReadingTexts(world)))
        << "the introduction over, the challenge runs";
    EXPECT_TRUE(worldtest::Seen(world.TraceOf("dialog"), "dialog(2778)")) << "the hint to ride it";
    EXPECT_EQ(gamestate_item_get(6), 1) << "the countdown shows";
    world.ClearTrace();

    // The stick steers the box at the next letter's tile until it has counted.
    for (int32_t letter = 0; letter < kLetters; letter++) {
        const Vec3f tile = { TileX(letter), 0.0f, 0.0f };
        ASSERT_TRUE(worldtest::PlayUntil(
            world, [letter] { return overlay3_shed_progress() > letter; }, 30 * 5,
            [&pad, tile](int32_t) { pad.SteerAt(tile); }))
            << "letter " << letter << " of the word; the box stands at x " << Box()->position.x;
        ASSERT_GT(worldtest::PadPlay::Position().y, 40.0f) << "the player rides the box";
    }
    const std::vector<std::string> tracks = world.TraceOf("track");
    EXPECT_EQ(worldtest::CountOf(tracks, "track(43)"), kLetters - 1) << "a chime for each letter but the last";
    EXPECT_EQ(tracks.back(), "track(45)") << "the fanfare for the word";
    EXPECT_EQ(gamestate_item_get(6), 0) << "the countdown stops";
    for (const int32_t mesh : kWordTiles) {
        ASSERT_NE(overlay3_shed_tile(mesh), nullptr);
        EXPECT_NE(overlay3_shed_tile(mesh)->state, SHED_TILE_IDLE) << "tile " << mesh;
    }

    ASSERT_TRUE(worldtest::PlayUntil(
        world, [] { return dialog_is_open(); }, 30, [](int32_t) {}))
        << "the box speaks";
    EXPECT_TRUE(worldtest::Seen(world.TraceOf("dialog"), "dialog(2779)"));
    EXPECT_FALSE(puzzlepiece_is_collected(kPiece)) << "the box still holds the piece";
    ASSERT_TRUE(worldtest::ReadAway(world));
    ASSERT_TRUE(worldtest::PlayUntil(
        world, [] { return overlay3_shed_stage() == kDone; }, 30 * 3, [](int32_t) {}))
        << "the box fades away";
    EXPECT_NE(Box()->flags & PROPOBJECT_NO_COLLISION, 0);

    // The piece the box carried stays where the box stopped: the player walks to it.
    const Vec3f stopped = Box()->position;
    ASSERT_TRUE(worldtest::PlayUntil(
        world, [] { return puzzlepiece_is_collected(kPiece) != 0; }, 30 * 10,
        [&pad, stopped](int32_t) { pad.SteerAt(stopped, 0.45f); }))
        << "the piece is collected";
}

} // namespace

}  // namespace mansion_shed_ride_test
