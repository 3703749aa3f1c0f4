// The board room's host and creatures: the host's greeting on the first and later
// visits, and the room emptied once the board is complete.
#include "HubWorld.h"
#include "QuizWorld.h"

#include "core2/map/mapspecificflags.h"
#include "core2/state/flags_bitfield.h"
#include "support/PathNodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace hub_board_room_test {

namespace {

using worldtest::CountOf;
constexpr int32_t kHostId = 965;
constexpr int32_t kCreatureIds[] = { 964, 966, 967, 968 };

std::shared_ptr<qztest::WorldKitMap> Room() {
    auto kit = quiztest::BoardRoom({});
    kit->Spawn(kHostId, { 300, 0, -300 });
    int32_t x = -900;
    for (int32_t id : kCreatureIds) {
        kit->Spawn(id, { x, 0, -1200 });
        x += 300;
    }
    return kit;
}

size_t LiveCreatures() {
    size_t live = 0;
    for (int32_t id : kCreatureIds) {
        live += worldtest::LiveActors(id).size();
    }
    return live;
}

// The room with the arrival's camera flight: a cutscene trigger (kind 102, any entrance)
// on a path of three nodes.
std::shared_ptr<qztest::WorldKitMap> RoomWithFlight() {
    auto kit = Room();
    kit->Node(qztest::KitPathNode(1, 2, { -150, 200, 0 }))
        .Node(qztest::KitPathNode(2, 3, { 0, 200, 0 }))
        .Node(qztest::KitPathNode(3, 0, { 150, 200, 0 }))
        .Node(qztest::KitNode(6, 102, { -150, 200, 0 }, 50));
    return kit;
}

TEST(HubBoardRoomTest, TheFirstVisitGetsTheLongGreetingFromTheStaticCamera) {
    worldtest::WorldRun world(RoomWithFlight(), quiztest::kBoardMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_EQ(worldtest::LiveActors(kHostId).size(), 1u);
    ASSERT_EQ(LiveCreatures(), 4u);
    world.ClearTrace();
    // The flight ends by setting map flag 4, which hands the camera to the host.
    ASSERT_TRUE(quiztest::StepUntil(world, 300, [&world] { return !world.TraceOf("dialog").empty(); }));
    ASSERT_TRUE(world.Step(3));
    EXPECT_EQ(CountOf(world.TraceOf("dialog"), "dialog(4140)"), 1u);
    EXPECT_EQ(CountOf(world.TraceOf("camera"), "camera(31)"), 1u);
    EXPECT_TRUE(flags_progress_get(244));
    EXPECT_FALSE(flags_map_get(4));
}

// Coming back through the board room's second entrance after the first greeting: the
// host's walk set-up asks for the short greeting.
TEST(HubBoardRoomTest, ALaterVisitThroughTheSecondEntranceGetsTheShortGreeting) {
    worldtest::WorldRun world(quiztest::BoardRoom({}), hubtest::kHubMap);
    qztest::Seams().kitMaps[quiztest::kBoardMap] = Room();
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] {
        flags_progress_set(244, 1);
        gameloop_map_change_request(quiztest::kBoardMap, 2, 0);
    });
    world.ClearTrace();
    ASSERT_TRUE(quiztest::StepUntil(world, 90, [] { return map_current_id() == quiztest::kBoardMap; }));
    ASSERT_TRUE(world.Step(5));
    EXPECT_EQ(CountOf(world.TraceOf("dialog"), "dialog(4145)"), 1u);
    EXPECT_EQ(CountOf(world.TraceOf("camera"), "camera(31)"), 0u);
}

TEST(HubBoardRoomTest, ACompleteBoardEmptiesTheRoomOnEveryLaterLoad) {
    worldtest::WorldRun world(quiztest::BoardRoom({}), hubtest::kHubMap);
    qztest::Seams().kitMaps[quiztest::kBoardMap] = Room();
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] { flags_progress_set(166, 1); });
    ASSERT_TRUE(world.ChangeMap(quiztest::kBoardMap));
    ASSERT_TRUE(world.Step(5));
    EXPECT_EQ(LiveCreatures(), 0u);
    EXPECT_EQ(worldtest::LiveActors(kHostId).size(), 0u);
}

} // namespace

}  // namespace hub_board_room_test
