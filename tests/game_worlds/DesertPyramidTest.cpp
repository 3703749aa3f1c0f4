// The water pyramid: its timed chamber (the door shuts behind the player, a 59 s
// countdown, the safe spot, the floor dropping when time runs out) and the pass that
// piece 66 starts, from the pyramid to the valley and back, with the end positions on
// every later visit.
#include "DesertWorld.h"

#include "core2/hud/plinketscore.h"
#include "core2/level/levelspecificflags.h"
#include "core2/map/gsworld.h"
#include "core2/state/gamestate.h"
#include "core2/world/envobj.h"
#include "core2/zv/physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace desert_pyramid_test {

namespace {

using deserttest::kPyramidMap;
using deserttest::kValleyMap;
using worldtest::CountOf;

// The actor id of the chamber; the chamber tests spawn it and read its progress as this actor's
// state.
constexpr int32_t kRoom = 793;
// The numbers are not in playing order: when time runs out the state goes 3, 6, 4 and then 0.
enum { kDone = 0, kWaiting = 1, kRunning = 2, kTimeOver = 3, kDropping = 4, kSafe = 5, kHeld = 6 };

// Patch 401 spans x 0 to 400 and z -200 to 200, so the point (200, 0, 0) used by Enter is its
// centre. Meshes 400 and 300 are looked up by id in the pass test, so their ids must stay.
std::shared_ptr<qztest::WorldKitMap> Pyramid() {
    auto kit = std::make_shared<qztest::WorldKitMap>(Vec3i { -3, -1, -3 }, Vec3i { 2, 0, 2 });
    kit->Floor(-3000.0f, -3000.0f, 3000.0f, 3000.0f, 0.0f);
    kit->MeshFloor(401, 0.0f, -200.0f, 400.0f, 200.0f, 1.0f);
    kit->MeshFloor(410, -1000.0f, 1000.0f, -900.0f, 1100.0f, 1.0f);
    kit->MeshFloor(400, -1500.0f, -1500.0f, -1400.0f, -1400.0f, 1.0f);
    kit->MeshFloor(300, 1000.0f, -1500.0f, 1100.0f, -1400.0f, 1.0f);
    kit->Node(qztest::KitEntryPoint(1, { 1000, 0, 1500 }));
    return kit;
}

// Id 400 is used here as well, for a different mover: it ends at 270 in this map and at 400 in the
// pyramid.
std::shared_ptr<qztest::WorldKitMap> Valley() {
    auto kit = deserttest::Wide();
    kit->Node(qztest::KitEntryPoint(0, { -3000, 0, 0 }));
    kit->MeshFloor(400, 2000.0f, 2000.0f, 2100.0f, 2100.0f, 1.0f);
    kit->MeshFloor(304, 2500.0f, 2000.0f, 2600.0f, 2100.0f, 1.0f);
    return kit;
}

// Puts the player at the point directly, with no walk between, then runs frames so that the room
// can react before the caller checks it.
bool Stand(worldtest::WorldRun& world, Vec3f at, int32_t frames = 2) {
    world.game.OnGameThread([at] { player_pos_set(&at); });
    return world.Step(frames);
}

int32_t Room() {
    return worldtest::StateOf(kRoom);
}

class DesertChamberTest : public testing::Test {
  protected:
    // Runs from the initializer of world, before that member exists, so it must not use world.
    std::shared_ptr<qztest::WorldKitMap> Kit() {
        auto kit = Pyramid();
        kit->Spawn(kRoom, { 0, 0, 500 });
        return kit;
    }

    // Boots into the pyramid and steps into the trigger area.
    void Enter() {
        ASSERT_TRUE(world.Boot());
        ASSERT_TRUE(world.Step(3));
        ASSERT_EQ(Room(), kWaiting);
        // Cleared after the waiting state is reached, so the trace a test reads after Enter holds
        // just what stepping in caused.
        world.ClearTrace();
        ASSERT_TRUE(Stand(world, { 200.0f, 0.0f, 0.0f }));
        ASSERT_EQ(Room(), kRunning);
    }

    worldtest::WorldRun world { Kit(), kPyramidMap };
};

TEST_F(DesertChamberTest, EveryEntryRestartsTheCountdownAndOnlyTheFirstArrivalPlaysTheJingle) {
    Enter();
    std::vector<std::string> trace = world.Trace();
    // Item 0 holds the time: 59 s at 60 counts a second is 3540, and the value logged is one less.
    // Item 6 switches the countdown on and off.
    EXPECT_EQ(CountOf(trace, "item(0, 3539)"), 1);
    EXPECT_EQ(CountOf(trace, "item(6, 1)"), 1);
    EXPECT_EQ(CountOf(trace, "track(38)"), 1);
    EXPECT_EQ(world.TraceOf("dialog"), std::vector<std::string> { "dialog(2690)" });
    for (int32_t visit = 0; visit < 2; visit++) {
        world.ClearTrace();
        ASSERT_TRUE(Stand(world, { -1800.0f, 0.0f, 200.0f }));
        EXPECT_EQ(Room(), kSafe);
        trace = world.Trace();
        EXPECT_EQ(CountOf(trace, "item(6, 0)"), 1) << "the countdown stops at the safe spot";
        EXPECT_EQ(CountOf(trace, "track(45)"), visit == 0 ? 1 : 0) << "visit " << visit;
        EXPECT_EQ(world.TraceOf("dialog").size(), visit == 0 ? 1u : 0u);
        // A different time is written first, so 3539 must come from a new start and not be left
        // over. Clearing the trace afterwards keeps this write out of the counts.
        world.game.OnGameThread([] { gamestate_item_set(0, 1000); });
        world.ClearTrace();
        // Moving 150 along x, from -1800 to -1650, is enough to leave the safe spot, and the
        // countdown restarts without a return to the trigger area.
        ASSERT_TRUE(Stand(world, { -1650.0f, 0.0f, 200.0f }));
        EXPECT_EQ(Room(), kRunning);
        trace = world.Trace();
        EXPECT_EQ(CountOf(trace, "item(0, 3539)"), 1) << "restarted, visit " << visit;
        EXPECT_EQ(CountOf(trace, "track(38)"), 1);
        EXPECT_TRUE(world.TraceOf("dialog").empty()) << "its hint once a visit";
    }
}

TEST_F(DesertChamberTest, TimeRunningOutHoldsThePlayerDropsTheFloorAndEnds) {
    Enter();
    world.ClearTrace();
    // With the room running, item 6 at 0 is taken as time over, which spares the test the 59 s
    // wait.
    world.game.OnGameThread([] { gamestate_item_set(6, 0); });
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(Room(), kTimeOver);
    // At 30 frames a second, the checks fall 32 and 62 frames after the item is cleared, just past
    // 1 s and 2 s.
    ASSERT_TRUE(world.Step(30));
    EXPECT_EQ(Room(), kHeld) << "after 1 s";
    ASSERT_TRUE(world.Step(30));
    EXPECT_EQ(Room(), kDropping) << "after 2 s";
    EXPECT_EQ(CountOf(world.TraceOf("track"), "track(62)"), 1);
    EXPECT_EQ(CountOf(world.TraceOf("sound"), "sound(82)"), 1);
    world.ClearTrace();
    int32_t frames = 0;
    // The limit of 60 frames ends the loop if the state never changes. The drop may have begun
    // before counting starts, so 29 frames are accepted for its 30.
    while (Room() == kDropping && frames < 60) {
        ASSERT_TRUE(world.Step());
        frames++;
    }
    EXPECT_EQ(Room(), kDone) << "once the floor has dropped";
    EXPECT_GE(frames, 29) << "its 1 s drop";
    // One landing logs this sound three times; a second landing would make it six.
    EXPECT_EQ(CountOf(world.TraceOf("sound"), "sound(127)"), 3) << "the landing sounds once";
}

TEST(DesertChamberHintTest, TheWaitingHintOpensAfterASecondOnceAVisit) {
    auto kit = Pyramid();
    kit->Spawn(kRoom, { 0, 0, 500 });
    worldtest::WorldRun world(kit, kPyramidMap);
    ASSERT_TRUE(world.Boot());
    // 20 frames are about 0.67 s and 40 about 1.33 s, one on each side of the second.
    ASSERT_TRUE(world.Step(20));
    EXPECT_TRUE(world.TraceOf("dialog").empty());
    ASSERT_TRUE(world.Step(20));
    EXPECT_EQ(world.TraceOf("dialog"), std::vector<std::string> { "dialog(2689)" });
}

// Reads where the move ends, not the present height, so it changes as soon as a move is set. A
// missing mover gives -1, which matches no expected height.
float MoverHeight(int32_t id) {
    const EnvMover* mover = envobj_find_mover(id);
    return mover != nullptr ? mover->tweenEnd : -1.0f;
}

int32_t AnimatedHeight(int32_t id) {
    const EnvAnimated* anim = envobj_find_animated(id);
    return anim != nullptr ? anim->heightTarget : -1;
}

TEST(DesertPyramidPassTest, Piece66TakesThePlayerToTheValleyAndBackAndLaterVisitsShowTheEnd) {
    worldtest::WorldRun world(Pyramid(), kPyramidMap);
    // Registered before the boot because the game changes the map by itself during the pass.
    qztest::Seams().kitMaps[kValleyMap] = Valley();
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(overlay4_map21_stage(), 1);
    world.game.OnGameThread([] { puzzlepiece_set(66, 1); });
    ASSERT_TRUE(world.Step(3));
    EXPECT_EQ(overlay4_map21_stage(), 2);
    // With the 3 frames before, this makes 103, past the 90 at which the door opens.
    ASSERT_TRUE(world.Step(100));
    EXPECT_EQ(MoverHeight(400), 400.0f) << "the mechanism moved";
    EXPECT_EQ(AnimatedHeight(300), -1460) << "the door opened at 3 s";
    const std::vector<std::string> cameras = world.TraceOf("camera");
    EXPECT_TRUE(std::find(cameras.begin(), cameras.end(), "camera(1)") != cameras.end());
    ASSERT_TRUE(baytest::ArriveOn(world, kValleyMap, 120));
    EXPECT_EQ(overlay4_flag6_stage(), 1) << "level flag 6 carried the request";
    EXPECT_EQ(MoverHeight(400), 270.0f);
    world.ClearTrace();
    ASSERT_TRUE(baytest::ArriveOn(world, kPyramidMap, 300));
    EXPECT_FALSE(flags_level_get(6));
    // Two frames are enough on the return, against the 100 given to the first showing, because the
    // end positions are set without replaying the scene.
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(overlay4_map21_stage(), 0) << "the pass is over";
    EXPECT_EQ(MoverHeight(400), 400.0f) << "at its end at once";
    EXPECT_EQ(AnimatedHeight(300), -1460);
}

TEST(DesertPyramidPassTest, InTheValleyPiece66MovesTheOutsideWithoutAScene) {
    worldtest::WorldRun world(Valley(), kValleyMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    // The starting target is checked first, so the later 0 proves that the piece moved it.
    EXPECT_EQ(AnimatedHeight(304), -1500);
    world.game.OnGameThread([] { puzzlepiece_set(66, 1); });
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(AnimatedHeight(304), 0);
    EXPECT_EQ(MoverHeight(400), 270.0f);
    // Stage 0 and the unchanged map show that no trip was requested, though mover 400 ends at 270
    // just as in the full pass.
    EXPECT_EQ(overlay4_flag6_stage(), 0);
    EXPECT_EQ(map_current_id(), kValleyMap);
}

} // namespace

}  // namespace desert_pyramid_test
