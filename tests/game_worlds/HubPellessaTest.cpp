// Pellessa, the hint-giver: her greeting, the hints a met appearance gives on B, and
// her fading with the player's distance.
#include "HubWorld.h"
#include "QuizWorld.h"

#include "core2/actor/actor_array.h"
#include "core2/gc/dialog.h"
#include "core2/state/gamestate.h"
#include "core2/state/flags_bitfield.h"
#include "core2/zv/physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace hub_pellessa_test {

namespace {

using worldtest::CountOf;
constexpr int32_t kPellessaId = 840;
// The number in her spawn node. It picks her hints: three dialogs to an appearance, starting at
// 4224 + 3 * 1 = 4227.
constexpr int32_t kAppearance = 1;

std::shared_ptr<qztest::WorldKitMap> Room() {
    auto kit = hubtest::Floor();
    kit->Node(hubtest::Numbered(kPellessaId, { 0, 0, 1000 }, kAppearance));
    return kit;
}

// Looks her up afresh on each call, so no pointer is held across steps; null when she is not live.
ActorRecord* Her() {
    const auto live = worldtest::LiveActors(kPellessaId);
    return live.empty() ? nullptr : live[0];
}

// Puts the player there at once instead of walking him. The tests step the world afterwards so
// that her updates see the new place.
void StandAt(worldtest::WorldRun& world, Vec3f at) {
    world.game.OnGameThread([at] { player_pos_set(&at); });
}

TEST(HubPellessaTest, AFirstMeetingGreetsAndALaterBPressOpensTheFirstHint) {
    worldtest::WorldRun world(Room(), hubtest::kHubMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_NE(Her(), nullptr);
    // 200 short of her place at z 1000, near enough for her to speak.
    StandAt(world, { 0.0f, 0.0f, 800.0f });
    ASSERT_TRUE(world.Step(10));
    EXPECT_TRUE(flags_progress_get(92)) << "the pattern is drawn on her first update";
    EXPECT_TRUE(flags_global_get(98)) << "and the villain answers prepared";
    EXPECT_EQ(CountOf(world.TraceOf("dialog"), "dialog(4257)"), 1u);
    // The greeting leaves the appearance marked as met; the other tests set this flag by hand to
    // skip the greeting.
    EXPECT_TRUE(flags_progress_get(150));
}

TEST(HubPellessaTest, AtAMetAppearanceTheFirstBPressOpensHintZero) {
    worldtest::WorldRun world(Room(), hubtest::kHubMap);
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] { flags_progress_set(150, 1); });
    StandAt(world, { 0.0f, 0.0f, 800.0f });
    ASSERT_TRUE(world.Step(10));
    // The trace has not been cleared since the run began, so this covers boot as well as the ten
    // steps beside her.
    EXPECT_TRUE(world.TraceOf("dialog").empty()) << "a met appearance waits for B";
    ASSERT_TRUE(quiztest::Press(world, 1));
    EXPECT_EQ(CountOf(world.TraceOf("dialog"), "dialog(" + std::to_string(4224 + 3 * kAppearance) + ")"), 1u);
}

// Hears hints 0 to 2 of the appearance, closing each; the dialogs opened, in order.
std::vector<std::string> HearAllHints(worldtest::WorldRun& world) {
    world.game.OnGameThread([] { flags_progress_set(150, 1); });
    StandAt(world, { 0.0f, 0.0f, 800.0f });
    EXPECT_TRUE(world.Step(10));
    // Drops whatever was traced on the way to her, so the result holds only what the three presses
    // bring.
    world.ClearTrace();
    for (int32_t hint = 0; hint < 3; hint++) {
        EXPECT_TRUE(quiztest::Press(world, 1));
        world.game.OnGameThread([] { dialog_close(); });
        EXPECT_TRUE(world.Step(3));
    }
    return world.TraceOf("dialog");
}

// Health is measured against a maximum of 5; offer is the whole trace line expected after the
// hints.
struct HealCase {
    int32_t health;
    const char* offer;
};

class HubPellessaHealTest : public testing::TestWithParam<HealCase> {};

// After the third hint healing is offered below full health; at full health the reply
// says none is due and the appearance's healing stays for later.
TEST_P(HubPellessaHealTest, AfterTheThirdHintHealingIsOfferedOnlyBelowFullHealth) {
    const HealCase c = GetParam();
    worldtest::WorldRun world(Room(), hubtest::kHubMap);
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([c] {
        gamestate_item_set(ITEM_HEALTH_MAX, 5);
        gamestate_item_set(ITEM_HEALTH, c.health);
    });
    // Three presses give four dialogs: hints 4227 to 4229, then the healing reply, which follows
    // the third hint without a press of its own.
    const std::vector<std::string> expected = { "dialog(4227)", "dialog(4228)", "dialog(4229)", c.offer };
    EXPECT_EQ(HearAllHints(world), expected);
    EXPECT_FALSE(flags_progress_get(233));
}

INSTANTIATE_TEST_SUITE_P(Health, HubPellessaHealTest,
                         testing::Values(HealCase { 3, "dialog(4258)" }, HealCase { 5, "dialog(3384)" }));

TEST(HubPellessaTest, SheFadesInNearAndOutFarNeverBelowSixtyFour) {
    worldtest::WorldRun world(Room(), hubtest::kHubMap);
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] { flags_progress_set(150, 1); });
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(actor_alpha_get(Her()), 64u);
    world.ClearTrace();
    // 400 to her side, near enough for full alpha within 30 steps.
    StandAt(world, { 400.0f, 0.0f, 1000.0f });
    ASSERT_TRUE(world.Step(30));
    EXPECT_EQ(actor_alpha_get(Her()), 255u);
    // 1600 from her, where her alpha falls back to its floor of 64, not to 0.
    StandAt(world, { 0.0f, 0.0f, -600.0f });
    ASSERT_TRUE(world.Step(40));
    EXPECT_EQ(actor_alpha_get(Her()), 64u);
    const auto tracks = world.TraceOf("track");
    // Coming near and walking off together start each track exactly once; their order is not
    // checked.
    EXPECT_EQ(CountOf(tracks, "track(129)"), 1u);
    EXPECT_EQ(CountOf(tracks, "track(139)"), 1u);
}

} // namespace

}  // namespace hub_pellessa_test
