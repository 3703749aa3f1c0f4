// The hub's road into world 1, through the real player: standing on picture 1's
// podium with a piece held, the player places it, the picture completes and the
// world's door swings open in the scene the opening warp brings him back to.
#include "HubWorld.h"
#include "PadPlay.h"

#include "core1/joy.h"
#include "core2/actor/actor_ops.h"
#include "core2/lair/jigsawpicture.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"
#include "core2/zv/player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace hub_opening_test {

namespace {

using hubtest::kHubMap;
using worldtest::IndexOf;

constexpr int32_t kDoorId = 526;
constexpr int32_t kPieces = 38;

int32_t PodiumState() {
    ActorRecord* podium = actor_find_by_id(hubtest::kPodiumId);
    return podium != nullptr ? actor_state_get(podium) : -1;
}

TEST(HubOpeningTest, ThePlayerCompletesPictureOneOnItsPodiumAndTheWorldsDoorSwingsOpen) {
    auto kit = hubtest::Floor();
    kit->Node(hubtest::Numbered(hubtest::kPodiumId, { 0, 0, 0 }, 1));
    kit->Node(qztest::KitSpawn(kDoorId, { 600, 0, 600 }));
    kit->Draw(1163);
    worldtest::WorldRun world(kit, kHubMap);
    hubtest::Answers().openingSequence = true;
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] {
        gamestate_item_set(kPieces, 1);
        // The podium has been explained on an earlier visit.
        flags_progress_set(23, 1);
    });
    ASSERT_TRUE(world.Step(10));
    ASSERT_EQ(worldtest::LiveActors(hubtest::kPodiumId).size(), 1u);
    ActorRecord* door = actor_find_by_id(kDoorId);
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->yaw, 0.0f);

    // The player walks onto the podium, which claims him.
    worldtest::PadPlay pad(world);
    const Vec3f podium = { 0.0f, 0.0f, 0.0f };
    ASSERT_TRUE(worldtest::PlayUntil(world, [] { return PodiumState() != 1; }, 300,
                                     [&pad, podium](int32_t) { pad.SteerAt(podium); }))
        << "the podium never claimed the player";
    ASSERT_TRUE(worldtest::StepUntil(world, 300, [] { return PodiumState() == 4; }))
        << "the player never took the podium (state " << PodiumState() << ")";
    world.ClearTrace();
    ASSERT_TRUE(world.game.Press(PAD_BIT_A, 2));
    ASSERT_TRUE(world.Step(30 * 12));
    EXPECT_TRUE(hub_picture_is_complete(1));
    EXPECT_EQ(gamestate_item_get(kPieces), 0);
    const auto trace = world.Trace();
    const size_t complete = IndexOf(trace, "flag(0, 93, 1)");
    const size_t levelFlag = IndexOf(trace, "flag(2, 28, 1)");
    const size_t shown = IndexOf(trace, "flag(0, 40, 1)");
    const size_t open = IndexOf(trace, "flag(0, 49, 1)");
    ASSERT_LT(open, trace.size()) << "the door never opened";
    EXPECT_LT(complete, levelFlag);
    EXPECT_LT(levelFlag, shown);
    EXPECT_LT(shown, open);
    EXPECT_LT(IndexOf(trace, "dialog(3966)"), levelFlag);
    EXPECT_EQ(trace[open - 1], "sound(108)");
    door = actor_find_by_id(kDoorId);
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->yaw, 270.0f);
}

} // namespace

}  // namespace hub_opening_test
