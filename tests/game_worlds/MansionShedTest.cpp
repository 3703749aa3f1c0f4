// The shed's spelling challenge (map 36): riding the rolling box over the lettered
// floor, a tile with the word's next letter turns green once, an X tile flashes red for
// half a second and throws the player off, and other letters do nothing; the colour
// steps run over the tile meshes of the map model.
#include "MansionShed.h"
#include "MansionWorld.h"

#include "../game_world/CollisionMeshBuilder.h"
#include "core2/ch/propobjects.h"
#include "core2/ch/shared_actors.h"
#include "core2/level/levelspecificflags.h"
#include "core2/state/gamestate.h"
#include "core2/world/collision_mesh.h"
#include "core2/zwm/mansion.h"
#include "core2/zwm/shed_tiles.h"

#include <gtest/gtest.h>

namespace mansion_shed_test {

namespace {

using qztest::Seams;
using shedtest::Box;
using shedtest::BoxModel;
using shedtest::kBoxProp;
using shedtest::kShedMap;

// Tile meshes of the floor (the word begins with T, then O, and ends with Y).
constexpr int32_t kTileT = 3;
constexpr int32_t kTileX = 1;
constexpr int32_t kTileO = 8;
constexpr int32_t kTileY = 27;

struct TileSquare {
    int32_t mesh;
    float x;
};
constexpr TileSquare kTiles[] = { { kTileT, 0.0f }, { kTileX, 400.0f }, { kTileO, 800.0f }, { kTileY, 1200.0f } };

std::shared_ptr<qztest::WorldKitMap> Shed() {
    auto kit = std::make_shared<qztest::WorldKitMap>(Vec3i { -2, -1, -2 }, Vec3i { 2, 0, 2 });
    for (const TileSquare& tile : kTiles) {
        kit->MeshFloor(tile.mesh, tile.x - 150.0f, -150.0f, tile.x + 150.0f, 150.0f, 0.0f);
    }
    kit->Floor(-2000.0f, 300.0f, 2000.0f, 2000.0f, 0.0f);
    kit->Node(qztest::KitEntryPoint(1, { 0, 0, 1000 }));
    kit->Prop(qztest::KitModelProp(kBoxProp, { -600, 0, 0 }));
    kit->Spawn(56, { -600, 0, 0 });
    return kit;
}

// The box moved to x on the tile row with the player riding it: the ground probe finds
// the box's top under the player when the next frame begins.
bool Ride(worldtest::WorldRun& world, float x) {
    world.game.OnGameThread([x] {
        PropObject* box = Box();
        const Vec3f at = { x, box->position.y, 0.0f };
        propobject_move_to(box, &at);
        const Vec3f from = { x, 300.0f, 0.0f };
        Vec3f to = { x, -100.0f, 0.0f };
        Vec3f normal;
        Seams().groundProbeBusy = true;
        collision_query_all_tri(&from, &to, &normal, 0);
        Seams().groundProbeBusy = false;
        player_pos_set(&to);
    });
    return world.Step();
}

int32_t TileState(int32_t mesh) {
    const ShedTile* tile = overlay3_shed_tile(mesh);
    return tile != nullptr ? tile->state : -1;
}

class MansionShedTest : public testing::Test {
  protected:
    // Boots into the shed with the introduction already seen, and starts the challenge
    // by stepping onto the box.
    void Start() {
        BoxModel();
        ASSERT_TRUE(world.Boot());
        ASSERT_TRUE(world.Step(2));
        ASSERT_NE(Box(), nullptr) << "the box node made the prop a rolling box";
        EXPECT_EQ(overlay3_shed_stage(), 1);
        world.game.OnGameThread([] { flags_level_set(47, 1); });
        ASSERT_TRUE(Ride(world, -600.0f));
        ASSERT_EQ(overlay3_shed_stage(), 3);
        EXPECT_EQ(gamestate_item_get(6), 1);
        world.ClearTrace();
    }

    worldtest::WorldRun world { Shed(), kShedMap };
};

// Beside MansionShedRideTest.WithThePadTheBoxRidesOverTheWordAndFreesThePiece, the box is moved by hand.
TEST_F(MansionShedTest, TheNextLetterTurnsGreenOnceWhileTheBoxStaysOnIt) {
    Start();
    ASSERT_TRUE(Ride(world, 0.0f));
    EXPECT_EQ(overlay3_shed_progress(), 1);
    EXPECT_EQ(TileState(kTileT), SHED_TILE_TURNING_GREEN);
    EXPECT_EQ(world.TraceOf("track"), std::vector<std::string> { "track(43)" });
    for (int32_t frame = 0; frame < 20; frame++) {
        ASSERT_TRUE(Ride(world, 0.0f));
    }
    EXPECT_EQ(overlay3_shed_progress(), 1) << "staying on the tile counts once";
    EXPECT_EQ(world.TraceOf("track").size(), 1u);
    EXPECT_EQ(TileState(kTileT), SHED_TILE_LIT) << "green after half a second";
}

// Beside MansionShedRideTest.WithThePadTheBoxRidesOverTheWordAndFreesThePiece, the box is moved by hand.
TEST_F(MansionShedTest, ALetterThatIsNotNextDoesNothingUntilItIsNext) {
    Start();
    ASSERT_TRUE(Ride(world, 800.0f));
    EXPECT_EQ(overlay3_shed_progress(), 0);
    EXPECT_EQ(TileState(kTileO), SHED_TILE_IDLE);
    EXPECT_TRUE(world.TraceOf("track").empty());
    ASSERT_TRUE(Ride(world, 0.0f));
    ASSERT_TRUE(Ride(world, 800.0f));
    EXPECT_EQ(overlay3_shed_progress(), 2) << "O is next once T is spelled";
    EXPECT_EQ(TileState(kTileO), SHED_TILE_TURNING_GREEN);
    ASSERT_TRUE(Ride(world, 1200.0f));
    EXPECT_EQ(overlay3_shed_progress(), 2);
    EXPECT_EQ(TileState(kTileY), SHED_TILE_IDLE);
}

// Beside MansionShedRideTest.WithThePadTheBoxRidesOverTheWordAndFreesThePiece, the box is moved by hand.
TEST_F(MansionShedTest, AnXTileFlashesForHalfASecondAndThrowsThePlayerOff) {
    Start();
    ASSERT_TRUE(Ride(world, 400.0f));
    EXPECT_EQ(TileState(kTileX), SHED_TILE_FLASHING);
    EXPECT_EQ(world.TraceOf("track"), std::vector<std::string> { "track(44)" });
    ASSERT_TRUE(world.Step(16));
    EXPECT_EQ(TileState(kTileX), SHED_TILE_IDLE) << "its own colour again after half a second";
    world.ClearTrace();
    ASSERT_TRUE(Ride(world, 400.0f));
    EXPECT_TRUE(world.TraceOf("track").empty()) << "not again before the box has left it";
    ASSERT_TRUE(Ride(world, -600.0f));
    ASSERT_TRUE(Ride(world, 400.0f));
    EXPECT_EQ(world.TraceOf("track"), std::vector<std::string> { "track(44)" });
}

// Beside MansionShedRideTest.WithThePadTheBoxRidesOverTheWordAndFreesThePiece, the box is moved by hand.
TEST_F(MansionShedTest, TimeRunningOutEndsTheChallengeWithItsTilesAsTheyWere) {
    Start();
    ASSERT_TRUE(Ride(world, 0.0f));
    world.game.OnGameThread([] { gamestate_item_set(6, 0); });
    ASSERT_TRUE(world.Step());
    EXPECT_EQ(overlay3_shed_stage(), 4);
    ASSERT_TRUE(world.Step(20));
    EXPECT_EQ(TileState(kTileT), SHED_TILE_LIT);
}

// The colour steps over one vertex of colour (100, 150, 200).
TEST(MansionShedTileTest, FlashAndGlowColoursOverTheirHalfSecond) {
    struct Case {
        float t;
        uint8_t flash[3];
        uint8_t glow[3];
        uint8_t flashState;
        uint8_t glowState;
    };
    const Case cases[] = {
        { 0.0f, { 255, 0, 0 }, { 100, 255, 200 }, SHED_TILE_FLASHING, SHED_TILE_TURNING_GREEN },
        { 0.25f, { 177, 75, 100 }, { 50, 255, 100 }, SHED_TILE_FLASHING, SHED_TILE_TURNING_GREEN },
        { 0.5f, { 100, 150, 200 }, { 0, 255, 0 }, SHED_TILE_IDLE, SHED_TILE_LIT },
    };
    for (const Case& c : cases) {
        QZVertex source = {};
        source.r = 100;
        source.g = 150;
        source.b = 200;
        QZVertex out = source;
        ShedTile flashing = { 1, 'X', SHED_TILE_FLASHING, c.t };
        overlay3_shed_tile_flash_step(1, &source, &out, &flashing);
        EXPECT_EQ(out.r, c.flash[0]) << c.t;
        EXPECT_EQ(out.g, c.flash[1]) << c.t;
        EXPECT_EQ(out.b, c.flash[2]) << c.t;
        EXPECT_EQ(flashing.state, c.flashState) << c.t;
        out = source;
        ShedTile glowing = { 2, 'T', SHED_TILE_TURNING_GREEN, c.t };
        overlay3_shed_tile_glow_step(2, &source, &out, &glowing);
        EXPECT_EQ(out.r, c.glow[0]) << c.t;
        EXPECT_EQ(out.g, c.glow[1]) << c.t;
        EXPECT_EQ(out.b, c.glow[2]) << c.t;
        EXPECT_EQ(glowing.state, c.glowState) << c.t;
    }
}

} // namespace

}  // namespace mansion_shed_test
