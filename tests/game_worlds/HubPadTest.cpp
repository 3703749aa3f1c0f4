// The move pads and the lobby eyes: the flight pad rises on its switch and breaks apart
// when its timer runs out; the shock-jump pad's cheat teaches its move and shows it at
// once; the eyes pay their piece only after both are struck, and never twice.
#include "HubWorld.h"

#include "core2/actor/abilityprogress.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/markers.h"
#include "core2/hud/plinketscore.h"
#include "core2/map/mapspecificflags.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"
#include "core2/zv/player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using hubtest::kHubMap;

constexpr int32_t kFlightPadId = 583;
constexpr int32_t kJumpPadId = 585;
constexpr int32_t kLeftEyeId = 601;
constexpr int32_t kRightEyeId = 602;
constexpr int32_t kOtherHubMap = 106;

std::shared_ptr<qztest::WorldKitMap> With(int32_t actorId) {
    auto kit = hubtest::Floor();
    kit->Node(hubtest::Numbered(actorId, { 600, 0, 600 }, 0));
    return kit;
}

float Height(int32_t actorId) {
    const auto live = hubtest::Live(actorId);
    return live.empty() ? -99999.0f : live[0]->position.y;
}

TEST(HubFlightPadTest, ThePadRisesOnItsSwitchAndBreaksWhenItsTimerEnds) {
    worldtest::WorldRun world(With(kFlightPadId), kHubMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    ASSERT_EQ(Height(kFlightPadId), -300.0f);
    world.game.OnGameThread([] { flags_map_set(0, 1); });
    ASSERT_TRUE(world.Step());
    EXPECT_EQ(Height(kFlightPadId), 0.0f);
    EXPECT_FALSE(flags_map_get(1)) << "the timer starts 3 s later";
    ASSERT_TRUE(world.Step(92));
    EXPECT_TRUE(flags_map_get(1));
    EXPECT_EQ(gamestate_item_get(6), 1);
    EXPECT_EQ(Height(kFlightPadId), 0.0f);
    world.ClearTrace();
    // The timer runs out.
    world.game.OnGameThread([] { gamestate_item_set(6, 0); });
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(Height(kFlightPadId), -300.0f);
    EXPECT_FALSE(flags_map_get(0));
    EXPECT_FALSE(flags_map_get(1));
    const auto sounds = world.TraceOf("sound");
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sound(182)"), 1);
    ASSERT_TRUE(world.Step(30));
    EXPECT_EQ(Height(kFlightPadId), -300.0f) << "sunk until the switch is pressed again";
}

TEST(HubJumpPadTest, ItsCheatTeachesTheShockJumpAndShowsThePadAtOnce) {
    worldtest::WorldRun world(hubtest::Floor(), kHubMap);
    qztest::Seams().kitMaps[kOtherHubMap] = With(kJumpPadId);
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] {
        flags_global_set(134, 1);
        ability_set(13, 0);
    });
    ASSERT_TRUE(hubtest::ChangeMap(world, kOtherHubMap));
    EXPECT_EQ(ability_test_bit(13), 1);
    EXPECT_TRUE(flags_progress_get(198));
    EXPECT_TRUE(flags_progress_get(199));
    const auto live = hubtest::Live(kJumpPadId);
    ASSERT_EQ(live.size(), 1u);
    EXPECT_EQ(live[0]->position.y, 0.0f);
    EXPECT_EQ(actor_alpha_get(live[0]), 255u);
}

// Raises both eyes (the world's switch), strikes the eye of the id and lets it sink.
void Strike(worldtest::WorldRun& world, int32_t eyeId) {
    world.game.OnGameThread([eyeId] {
        const auto live = hubtest::Live(eyeId);
        ASSERT_EQ(live.size(), 1u);
        marker_collision_callback_call(live[0]->marker, player_marker_get(), 2);
    });
    ASSERT_TRUE(world.Step(30));
}

class HubEyeTest : public testing::TestWithParam<bool> {};

TEST_P(HubEyeTest, ThePieceComesOnlyAfterBothEyesAndNeverWhenKnown) {
    const bool known = GetParam();
    worldtest::WorldRun world(With(kLeftEyeId), kHubMap);
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([known] {
        flags_global_set(188, 1);
        if (known) {
            puzzlepiece_visit_set(53, 1);
        }
    });
    ASSERT_TRUE(world.Step(60));
    ASSERT_TRUE(flags_progress_get(155)) << "the eyes have risen";
    ASSERT_EQ(Height(kLeftEyeId), 0.0f);
    ASSERT_EQ(Height(kRightEyeId), 0.0f);
    world.ClearTrace();
    Strike(world, kLeftEyeId);
    EXPECT_TRUE(flags_progress_get(156));
    EXPECT_LT(Height(kLeftEyeId), -50.0f) << "the struck eye sinks";
    EXPECT_EQ(Height(kRightEyeId), 0.0f);
    EXPECT_TRUE(world.TraceOf("track").empty()) << "no piece after one eye";
    Strike(world, kRightEyeId);
    EXPECT_TRUE(flags_progress_get(157));
    const auto tracks = world.TraceOf("track");
    EXPECT_EQ(std::count(tracks.begin(), tracks.end(), "track(45)"), known ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Piece, HubEyeTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Known" : "New"; });

} // namespace
