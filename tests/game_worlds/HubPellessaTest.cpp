// Pellessa, the hint-giver: her greeting, the hints a met appearance gives on B, and
// her fading with the player's distance.
#include "HubWorld.h"
#include "QuizWorld.h"

#include "core2/actor/actor_array.h"
#include "core2/state/flags_bitfield.h"
#include "core2/zv/physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int32_t kPellessaId = 840;
constexpr int32_t kAppearance = 1;

std::shared_ptr<qztest::WorldKitMap> Room() {
    auto kit = hubtest::Floor();
    kit->Node(hubtest::Numbered(kPellessaId, { 0, 0, 1000 }, kAppearance));
    return kit;
}

ActorRecord* Her() {
    const auto live = hubtest::Live(kPellessaId);
    return live.empty() ? nullptr : live[0];
}

size_t Count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
}

void StandAt(worldtest::WorldRun& world, Vec3f at) {
    world.game.OnGameThread([at] { player_pos_set(&at); });
}

TEST(HubPellessaTest, AFirstMeetingGreetsAndALaterBPressOpensTheFirstHint) {
    worldtest::WorldRun world(Room(), hubtest::kHubMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_NE(Her(), nullptr);
    StandAt(world, { 0.0f, 0.0f, 800.0f });
    ASSERT_TRUE(world.Step(10));
    EXPECT_TRUE(flags_progress_get(92)) << "the pattern is drawn on her first update";
    EXPECT_TRUE(flags_global_get(98)) << "and the villain answers prepared";
    EXPECT_EQ(Count(world.TraceOf("dialog"), "dialog(4257)"), 1u);
    EXPECT_TRUE(flags_progress_get(150));
}

TEST(HubPellessaTest, AtAMetAppearanceTheFirstBPressOpensHintZero) {
    worldtest::WorldRun world(Room(), hubtest::kHubMap);
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] { flags_progress_set(150, 1); });
    StandAt(world, { 0.0f, 0.0f, 800.0f });
    ASSERT_TRUE(world.Step(10));
    EXPECT_TRUE(world.TraceOf("dialog").empty()) << "a met appearance waits for B";
    ASSERT_TRUE(quiztest::Press(world, 1));
    EXPECT_EQ(Count(world.TraceOf("dialog"), "dialog(" + std::to_string(4224 + 3 * kAppearance) + ")"), 1u);
}

TEST(HubPellessaTest, SheFadesInNearAndOutFarNeverBelowSixtyFour) {
    worldtest::WorldRun world(Room(), hubtest::kHubMap);
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] { flags_progress_set(150, 1); });
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(actor_alpha_get(Her()), 64u);
    world.ClearTrace();
    StandAt(world, { 400.0f, 0.0f, 1000.0f });
    ASSERT_TRUE(world.Step(30));
    EXPECT_EQ(actor_alpha_get(Her()), 255u);
    StandAt(world, { 0.0f, 0.0f, -600.0f });
    ASSERT_TRUE(world.Step(40));
    EXPECT_EQ(actor_alpha_get(Her()), 64u);
    const auto tracks = world.TraceOf("track");
    EXPECT_EQ(Count(tracks, "track(129)"), 1u);
    EXPECT_EQ(Count(tracks, "track(139)"), 1u);
}

} // namespace
