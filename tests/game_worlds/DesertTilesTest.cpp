// The tile-matching game of map 19: the player stamps on floor tiles (movers 400 to
// 415 of the map model), pairs of one picture stay up, a mismatch shows for a second
// and turns back, eight pairs give piece 64; in the hub's board game the result goes
// to global flags 3 and 5.
#include "DesertWorld.h"
#include "PadPlay.h"

#include "core2/hud/plinketscore.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"
#include "core2/world/envobj.h"
#include "core2/zv/physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace desert_tiles_test {

namespace {

constexpr int32_t kTilesMap = 19;
constexpr int32_t kCritter = 847;
enum { kOff = 0, kArmed = 1, kRunning = 2, kLost = 3, kWon = 4 };
constexpr int32_t kUp = 1;
constexpr int32_t kDown = 2;
// A turn up takes 0.7 s: 21 frames, and one more for the game to see it ended.
constexpr int32_t kTurnFrames = 23;

// Tile 400 + n is a 200-unit square of a 4 x 4 grid south of the entrance.
Vec3f TileCentre(int32_t id) {
    const int32_t n = id - 400;
    return { -450.0f + 300.0f * static_cast<float>(n % 4), 0.0f, -1450.0f + 300.0f * static_cast<float>(n / 4) };
}

std::shared_ptr<qztest::WorldKitMap> Floor() {
    auto kit = std::make_shared<qztest::WorldKitMap>(Vec3i { -3, -1, -3 }, Vec3i { 2, 0, 2 });
    for (int32_t id = 400; id <= 415; id++) {
        const Vec3f c = TileCentre(id);
        kit->MeshFloor(id, c.x - 100.0f, c.z - 100.0f, c.x + 100.0f, c.z + 100.0f, 0.0f);
    }
    kit->Floor(-2000.0f, 0.0f, 2000.0f, 2000.0f, 0.0f);
    // A turned tile's mesh faces down: the floor under the tiles, reaching the entrance's
    // floor, holds the player.
    kit->Floor(-700.0f, -1700.0f, 700.0f, 0.0f, -5.0f);
    kit->Node(qztest::KitEntryPoint(1, { 0, 0, 1000 }));
    return kit;
}

// The tiles of each picture, from the game's own table.
std::map<int32_t, std::vector<int32_t>> ByPicture() {
    std::map<int32_t, std::vector<int32_t>> pictures;
    for (int32_t id = 400; id <= 415; id++) {
        pictures[overlay4_tiles_picture(id)].push_back(id);
    }
    return pictures;
}

int32_t MotionOf(worldtest::WorldRun& world, int32_t id) {
    int32_t state = -1;
    world.game.OnGameThread([&] {
        if (EnvMover* mover = envobj_find_mover(id)) {
            state = envobj_motion_state_get(mover);
        }
    });
    return state;
}

// The player walks onto the tile, lets the stick go for a moment and pounds it; frames
// frames from the pound's impact on (the impact's frame the first), he rebounds and
// stands there. False when he did not get there or the pound never struck.
bool StampOn(worldtest::WorldRun& world, int32_t id, int32_t frames) {
    worldtest::PadPlay pad(world);
    return pad.WalkTo(TileCentre(id), 40.0f, 900) && pad.Idle(15) && pad.Pound() && world.Step(frames - 1);
}

class DesertTilesTest : public testing::Test {
  protected:
    // Boots on the tile floor; the player tries his pound once on the entrance's floor
    // (its first use plays its own jingle), off the tiles.
    void Boot() {
        ASSERT_TRUE(world.Boot());
        worldtest::LearnEveryMove(world);
        ASSERT_TRUE(world.Step(2));
        ASSERT_TRUE(worldtest::PadPlay(world).Pound());
        ASSERT_EQ(overlay4_tiles_stage(), kArmed);
        world.ClearTrace();
    }

    // The player lands a stamp on the tile and stands there for frames frames.
    bool Stamp(int32_t id, int32_t frames = kTurnFrames) {
        return StampOn(world, id, frames);
    }

    // Walks off the tiles onto the entrance's floor, then stands there for frames frames.
    bool StepOff(int32_t frames = 1) {
        return worldtest::PadPlay(world).WalkTo({ 0.0f, 0.0f, 300.0f }, 60.0f, 900) && world.Step(frames);
    }

    worldtest::WorldRun world { Floor(), kTilesMap };
};

TEST_F(DesertTilesTest, TheTableHoldsEachOfEightPicturesTwice) {
    const int32_t expected[] = { 1, 5, 3, 4, 3, 7, 0, 4, 0, 2, 6, 1, 6, 5, 2, 7 };
    for (int32_t n = 0; n < 16; n++) {
        EXPECT_EQ(overlay4_tiles_picture(400 + n), expected[n]) << 400 + n;
    }
    EXPECT_EQ(overlay4_tiles_picture(416), -1);
    EXPECT_EQ(overlay4_tiles_picture(399), -1);
}

TEST_F(DesertTilesTest, EightStampedPairsStartTheCountdownAndGivePiece64) {
    Boot();
    int32_t pairs = 0;
    for (const auto& [picture, tiles] : ByPicture()) {
        ASSERT_EQ(tiles.size(), 2u) << picture;
        ASSERT_TRUE(Stamp(tiles[0]));
        ASSERT_TRUE(Stamp(tiles[1]));
        pairs++;
        EXPECT_EQ(overlay4_tiles_pairs(), pairs) << "picture " << picture;
        EXPECT_EQ(MotionOf(world, tiles[0]), kUp) << "a pair stays up";
        EXPECT_EQ(MotionOf(world, tiles[1]), kUp);
    }
    EXPECT_EQ(overlay4_tiles_stage(), kWon);
    const std::vector<std::string> items = world.TraceOf("item");
    ASSERT_GE(items.size(), 2u);
    EXPECT_TRUE(std::find(items.begin(), items.end(), "item(0, 5999)") != items.end());
    EXPECT_TRUE(std::find(items.begin(), items.end(), "item(6, 1)") != items.end());
    EXPECT_TRUE(std::find(items.begin(), items.end(), "item(6, 0)") != items.end()) << "the clock stops at the win";
    std::vector<std::string> tracks = world.TraceOf("track");
    EXPECT_EQ(std::count(tracks.begin(), tracks.end(), "track(43)"), 7);
    EXPECT_EQ(std::count(tracks.begin(), tracks.end(), "track(45)"), 1);
    EXPECT_FALSE(puzzlepiece_is_collected(64));
    world.ClearTrace();
    ASSERT_TRUE(world.Step(60));
    const std::vector<std::string> cameras = world.TraceOf("camera");
    EXPECT_TRUE(std::find(cameras.begin(), cameras.end(), "camera(2)") != cameras.end());
    const std::vector<std::string> spawns = world.TraceOf("spawn");
    EXPECT_TRUE(std::any_of(spawns.begin(), spawns.end(),
                            [](const std::string& line) { return line.find(", 0, 100, 0)") != std::string::npos; }))
        << "piece 64 at (0, 100, 0) 1.7 s after the win";
}

TEST_F(DesertTilesTest, AMismatchShowsForASecondWithTrack44AtPointFourAndTurnsBack) {
    Boot();
    ASSERT_NE(overlay4_tiles_picture(400), overlay4_tiles_picture(401));
    ASSERT_TRUE(Stamp(400));
    ASSERT_TRUE(Stamp(401, 21));
    int32_t frame = 0;
    while (world.TraceOf("track").empty() && frame < 60) {
        ASSERT_TRUE(world.Step());
        frame++;
    }
    // Both up after 21 frames; the track 0.4 s (12 frames) into the second.
    EXPECT_GE(frame, 12);
    EXPECT_LE(frame, 15);
    EXPECT_EQ(world.TraceOf("track"), std::vector<std::string> { "track(44)" });
    EXPECT_EQ(MotionOf(world, 400), kUp) << "still shown";
    ASSERT_TRUE(world.Step(18 + 16));
    EXPECT_EQ(MotionOf(world, 400), kDown);
    EXPECT_EQ(MotionOf(world, 401), kDown);
    EXPECT_EQ(overlay4_tiles_pairs(), 0);
    EXPECT_EQ(overlay4_tiles_stage(), kRunning);
}

TEST_F(DesertTilesTest, AnUpTileIsNotStampedAgain) {
    Boot();
    // Stamping an up tile again, while it turns or once up, does nothing: it never pairs
    // with itself.
    ASSERT_TRUE(Stamp(400, 5));
    ASSERT_TRUE(Stamp(400));
    ASSERT_TRUE(Stamp(400));
    EXPECT_EQ(overlay4_tiles_pairs(), 0);
    EXPECT_EQ(MotionOf(world, 400), kUp);
    // A mismatch with 407 turns 400 back; then 400 pairs with 411, its picture's twin.
    ASSERT_NE(overlay4_tiles_picture(407), overlay4_tiles_picture(400));
    ASSERT_TRUE(Stamp(407));
    ASSERT_TRUE(StepOff(60));
    EXPECT_EQ(MotionOf(world, 400), kDown);
    ASSERT_TRUE(Stamp(400));
    ASSERT_TRUE(Stamp(411));
    EXPECT_EQ(overlay4_tiles_pairs(), 1);
}

// The player stamps one tile, which starts the clock, and leaves the rest: the clock
// runs out on its own and the game is lost, with no piece.
TEST_F(DesertTilesTest, TheClockRunningOutAfterTheFirstStampLosesTheGame) {
    Boot();
    ASSERT_TRUE(Stamp(400));
    ASSERT_EQ(overlay4_tiles_stage(), kRunning);
    ASSERT_TRUE(StepOff());
    ASSERT_TRUE(worldtest::StepUntil(world, 6100, [] { return overlay4_tiles_stage() != kRunning; }))
        << "the clock's 100 seconds ran out";
    EXPECT_EQ(overlay4_tiles_stage(), kLost);
    EXPECT_EQ(gamestate_item_get(6), 0) << "the clock is gone";
    ASSERT_TRUE(world.Step(60));
    EXPECT_FALSE(worldtest::Seen(world.TraceOf("track"), "track(45)"));
    EXPECT_TRUE(world.TraceOf("spawn").empty()) << "no piece";
}

// Beside TheClockRunningOutAfterTheFirstStampLosesTheGame, the clock is stopped by hand.
TEST_F(DesertTilesTest, RunningOutOfTimeLosesTheGame) {
    Boot();
    ASSERT_TRUE(Stamp(400));
    ASSERT_EQ(overlay4_tiles_stage(), kRunning);
    world.game.OnGameThread([] { gamestate_item_set(6, 0); });
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(overlay4_tiles_stage(), kLost);
    EXPECT_TRUE(world.TraceOf("track").empty());
}

TEST_F(DesertTilesTest, TheBoardGameStartsByItselfOnTheShorterClockAndAnswersInGlobalFlags) {
    Boot();
    world.game.OnGameThread([] {
        flags_global_set(2, 1);
        flags_global_set(3, 1);
    });
    ASSERT_TRUE(StepOff(2));
    EXPECT_EQ(overlay4_tiles_stage(), kRunning);
    const std::vector<std::string> items = world.TraceOf("item");
    EXPECT_TRUE(std::find(items.begin(), items.end(), "item(0, 4499)") != items.end());
    for (const auto& [picture, tiles] : ByPicture()) {
        ASSERT_TRUE(Stamp(tiles[0]));
        ASSERT_TRUE(Stamp(tiles[1]));
    }
    EXPECT_EQ(overlay4_tiles_stage(), kWon);
    EXPECT_FALSE(flags_global_get(3));
    EXPECT_TRUE(flags_global_get(5));
    world.ClearTrace();
    ASSERT_TRUE(world.Step(60));
    EXPECT_TRUE(world.TraceOf("spawn").empty()) << "no piece in the board game";
    EXPECT_EQ(world.TraceOf("track"), std::vector<std::string> {});
}

TEST(DesertTilesKnownTest, WithPiece64KnownOutsideTheBoardGameTheFloorStaysOff) {
    worldtest::WorldRun world(Floor(), deserttest::kValleyMap);
    qztest::Seams().kitMaps[kTilesMap] = Floor();
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] { puzzlepiece_set(64, 1); });
    ASSERT_TRUE(world.ChangeMap(kTilesMap, 1));
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(overlay4_tiles_stage(), kOff);
}

// The critter comes out of its low fence after the player and is knocked over by his
// pound beside it, which keeps clear enough of it not to be hurt (it hurts at a touch).
// Beside it, AStampOnTheCrittersTileDropsItsHoneycombForThePlayer turns the tile under it.
TEST(DesertTilesCritterTest, APoundBesideTheCritterKnocksItOverUnhurt) {
    auto kit = Floor();
    const Vec3f tile = TileCentre(405);
    constexpr float kPen = 90.0f;
    constexpr float kFence = 40.0f;
    const float x0 = tile.x - kPen;
    const float x1 = tile.x + kPen;
    const float z0 = tile.z - kPen;
    const float z1 = tile.z + kPen;
    kit->Wall(x0, z0, x1, z0, 0.0f, kFence).Wall(x1, z0, x1, z1, 0.0f, kFence);
    kit->Wall(x1, z1, x0, z1, 0.0f, kFence).Wall(x0, z1, x0, z0, 0.0f, kFence);
    kit->Wall(x1, z0, x0, z0, 0.0f, kFence).Wall(x1, z1, x1, z0, 0.0f, kFence);
    kit->Wall(x0, z1, x1, z1, 0.0f, kFence).Wall(x0, z0, x0, z1, 0.0f, kFence);
    kit->Spawn(kCritter, { static_cast<int32_t>(tile.x), 0, static_cast<int32_t>(tile.z) });
    worldtest::WorldRun world(kit, kTilesMap);
    ASSERT_TRUE(world.Boot());
    worldtest::LearnEveryMove(world);
    ASSERT_TRUE(world.Step());
    ASSERT_EQ(worldtest::LiveActors(kCritter).size(), 1u);
    worldtest::PadPlay pad(world);
    // Off the tiles, outside the pen, in line with the tile's corner.
    const Vec3f corner = { tile.x + 60.0f, 0.0f, tile.z + 60.0f };
    ASSERT_TRUE(pad.WalkTo({ corner.x + 140.0f, 0.0f, corner.z + 140.0f }, 20.0f, 900));
    ASSERT_TRUE(pad.Idle(10));
    world.ClearTrace();
    const int32_t health = gamestate_item_get(ITEM_HEALTH);
    ASSERT_TRUE(pad.PoundOnto(corner));
    constexpr int32_t kKnockedOver = 9;
    ASSERT_TRUE(worldtest::PlayUntil(
        world, [] { return worldtest::StateOf(kCritter) == kKnockedOver; }, 30, [](int32_t) {}))
        << "not knocked over; state " << worldtest::StateOf(kCritter);
    EXPECT_EQ(gamestate_item_get(ITEM_HEALTH), health) << "the pound kept clear of the critter";
}

// One wide tile 405 reaching far south of the entrance, with the critter wandering on its
// far end: a stamp on its near end, beyond the critter's reach and sight, turns it under
// the critter.
std::shared_ptr<qztest::WorldKitMap> WideTileWithCritter() {
    auto kit = std::make_shared<qztest::WorldKitMap>(Vec3i { -3, -1, -4 }, Vec3i { 2, 0, 2 });
    kit->MeshFloor(405, -1000.0f, -3200.0f, 1000.0f, -600.0f, 0.0f);
    kit->Floor(-2000.0f, -600.0f, 2000.0f, 2000.0f, 0.0f);
    kit->Floor(-2000.0f, -3400.0f, 2000.0f, -600.0f, -5.0f);
    kit->Node(qztest::KitEntryPoint(1, { 0, 0, 0 }));
    kit->Spawn(kCritter, { 0, 0, -2000 });
    return kit;
}

// The player stamps the tile the critter stands on: the critter falls over and its
// honeycomb flies out of it; the player runs to where it came to rest and takes it.
TEST(DesertTilesCritterTest, AStampOnTheCrittersTileDropsItsHoneycombForThePlayer) {
    constexpr int32_t kHoneycomb = 80;
    constexpr int32_t kKnockedOver = 9;
    worldtest::WorldRun world(WideTileWithCritter(), kTilesMap);
    ASSERT_TRUE(world.Boot());
    worldtest::LearnEveryMove(world);
    world.game.OnGameThread([] { gamestate_item_set(ITEM_HEALTH, 3); });
    ASSERT_TRUE(world.Step());
    worldtest::PadPlay pad(world);
    ASSERT_TRUE(pad.WalkTo({ 0.0f, 0.0f, -750.0f }, 30.0f, 900));
    ASSERT_TRUE(pad.Idle(10));
    world.ClearTrace();
    ASSERT_TRUE(pad.Pound());
    ASSERT_TRUE(worldtest::StepUntil(world, 5, [] { return !worldtest::LiveActors(kHoneycomb).empty(); }))
        << "no honeycomb; critter state " << worldtest::StateOf(kCritter);
    EXPECT_EQ(worldtest::StateOf(kCritter), kKnockedOver);
    EXPECT_NE(MotionOf(world, 405), kDown) << "the stamp turns the tile";
    EXPECT_EQ(worldtest::LiveActors(kCritter).size(), 1u) << "the critter stays where it was knocked over";
    // The honeycomb flies, bounces and comes to rest.
    ASSERT_TRUE(world.Step(60));
    const auto combs = worldtest::LiveActors(kHoneycomb);
    ASSERT_EQ(combs.size(), 1u);
    const Vec3f rest = combs[0]->position;
    EXPECT_GT(worldtest::FlatDistance(rest, worldtest::LiveActors(kCritter)[0]->position), 100.0f)
        << "thrown clear of the critter";
    ASSERT_TRUE(worldtest::PlayUntil(
        world, [] { return worldtest::LiveActors(kHoneycomb).empty(); }, 300,
        [&pad, rest](int32_t) { pad.SteerAt(rest); }))
        << "the player did not take the honeycomb";
    EXPECT_TRUE(worldtest::Seen(world.TraceOf("item"), "item(20, 4)")) << "one health back";
    EXPECT_TRUE(worldtest::Seen(world.TraceOf("track"), "track(22)"));
}

} // namespace

}  // namespace desert_tiles_test
