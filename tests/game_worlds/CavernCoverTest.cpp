// The cavern's breakable covers: struck, two crumble at once and the third rises away;
// each break is told to the team, and a break the team made takes a cover away
// without a sound. Cover 654 stays away once piece 24 is known.
#include "CavernWorld.h"
#include "CoopFake.h"
#include "PadPlay.h"

#include "core2/actor/abilityprogress.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/hud/plinketscore.h"
#include "core2/state/gamestate.h"
#include "core2/zv/player.h"

#include <gtest/gtest.h>

namespace cavern_cover_test {

namespace {

using caverntest::kCavernMap;
using caverntest::Seen;

constexpr Vec3i kCoverAt = { 600, 0, 600 };
constexpr int32_t kCoverKind = 425;

// Each cover drawn with its model (652-654 with 1077-1079), which the player's eggs and
// strikes reach.
std::shared_ptr<qztest::WorldKitMap> CoverMap(int32_t coverId) {
    auto kit = caverntest::Flat();
    kit->Spawn(coverId, kCoverAt);
    kit->Draw(1077 + coverId - 652);
    kit->Node(qztest::KitEntryPoint(1, { 0, 0, 0 }, 0));
    return kit;
}

void Strike(int32_t coverId) {
    ActorRecord* cover = actor_find_by_id(coverId);
    ASSERT_NE(cover, nullptr);
    marker_collision_callback_call(cover->marker, player_marker_get(), 2);
}

struct PadCoverCase {
    int32_t id;
    // What the strike plays: the crumble's sound, or the rise's track.
    const char* heard;
};

class CavernPadCoverTest : public testing::TestWithParam<PadCoverCase> {};

// The player shoots an egg at a cover, which only plays its jingle, then rolls into it:
// it goes (the crumbling ones at once, 654 after its rise) and the team is told of the
// break.
TEST_P(CavernPadCoverTest, AnEggJinglesARollBreaksIt) {
    const PadCoverCase& c = GetParam();
    worldtest::WorldRun world(CoverMap(c.id), kCavernMap);
    worldtest::CoopFake team;
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] {
        ability_learn_all();
        gamestate_item_set(ITEM_EGGS, 20);
    });
    ASSERT_TRUE(world.Step(2));
    const Vec3f cover = { 600.0f, 0.0f, 600.0f };
    const int32_t id = c.id;
    worldtest::PadPlay pad(world);
    ASSERT_TRUE(pad.WalkTo(worldtest::ShortOf(cover, { 0.0f, 0.0f, 0.0f }, 300.0f), 30.0f));
    ASSERT_TRUE(pad.TurnTo(cover));
    const auto jingled = [&world] { return Seen(world.TraceOf("track"), "track(43)"); };
    for (int32_t shot = 0; shot < 4 && !jingled(); shot++) {
        ASSERT_TRUE(pad.EggsForward(1));
        ASSERT_TRUE(world.Step(15));
    }
    ASSERT_TRUE(jingled()) << "the egg's jingle was not heard";
    ASSERT_NE(actor_find_by_id(id), nullptr) << "an egg breaks nothing";
    ASSERT_TRUE(pad.WalkTo({ 0.0f, 0.0f, 0.0f }));
    const auto struck = [id] { return actor_find_by_id(id) == nullptr || actor_state_get(actor_find_by_id(id)) != 1; };
    ASSERT_TRUE(pad.Roll(cover, 300.0f, struck));
    ASSERT_TRUE(worldtest::StepUntil(world, 60, [id] { return actor_find_by_id(id) == nullptr; })) << "the cover stays";
    EXPECT_TRUE(Seen(world.Trace(), c.heard));
    EXPECT_TRUE(Seen(team.sent, "BREAK_OBJECT(425, 600, 0, 600)"));
}

INSTANTIATE_TEST_SUITE_P(Covers, CavernPadCoverTest,
                         testing::Values(PadCoverCase { 652, "sound(30)" }, PadCoverCase { 653, "sound(30)" },
                                         PadCoverCase { 654, "track(45)" }),
                         [](const testing::TestParamInfo<PadCoverCase>& info) {
                             return std::to_string(info.param.id);
                         });

// The strike given by hand, frame by frame; CavernPadCoverTest plays it with the pad.
class CavernCrumblingCoverTest : public testing::TestWithParam<int32_t> {};

TEST_P(CavernCrumblingCoverTest, StruckItCrumblesAtOnceAndTellsTheTeam) {
    const int32_t id = GetParam();
    worldtest::WorldRun world(CoverMap(id), kCavernMap);
    worldtest::CoopFake team;
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    world.game.OnGameThread([id] { Strike(id); });
    ASSERT_TRUE(world.Step(3));
    EXPECT_EQ(actor_find_by_id(id), nullptr);
    EXPECT_TRUE(Seen(world.TraceOf("sound"), "sound(30)"));
    EXPECT_FALSE(Seen(world.TraceOf("track"), "track(45)"));
    EXPECT_TRUE(Seen(team.sent, "BREAK_OBJECT(425, 600, 0, 600)"));
}

INSTANTIATE_TEST_SUITE_P(Covers, CavernCrumblingCoverTest, testing::Values(652, 653));

// The strike given by hand; CavernPadCoverTest.AnEggJinglesARollBreaksIt/654 plays it with the pad.
TEST(CavernCoverTest, StruckCover654RisesTwoHundredFiftyInASecondThenGoes) {
    worldtest::WorldRun world(CoverMap(654), kCavernMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    world.game.OnGameThread([] { Strike(654); });
    ASSERT_TRUE(world.Step(15));
    const ActorRecord* cover = actor_find_by_id(654);
    ASSERT_NE(cover, nullptr) << "it rises before it goes";
    EXPECT_NEAR(cover->position.y, 125.0f, 10.0f);
    EXPECT_TRUE(Seen(world.TraceOf("track"), "track(45)"));
    EXPECT_TRUE(Seen(world.TraceOf("sound"), "sound(1014)"));
    world.game.OnGameThread([] { Strike(654); });
    ASSERT_TRUE(world.Step(20));
    EXPECT_EQ(actor_find_by_id(654), nullptr);
    EXPECT_FALSE(Seen(world.TraceOf("sound"), "sound(30)")) << "a second strike while rising does nothing";
}

// The egg's touch given by hand; CavernPadCoverTest shoots an egg at a cover with the pad.
TEST(CavernCoverTest, TouchingACoverPlaysItsJingle) {
    worldtest::WorldRun world(CoverMap(652), kCavernMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    world.ClearTrace();
    world.game.OnGameThread([] {
        ActorRecord* cover = actor_find_by_id(652);
        marker_collision_callback_call(cover->marker, player_marker_get(), 1);
    });
    ASSERT_TRUE(world.Step());
    EXPECT_TRUE(Seen(world.TraceOf("track"), "track(43)"));
    EXPECT_NE(actor_find_by_id(652), nullptr);
}

TEST(CavernCoverTest, ACoverThePartnerBrokeIsGoneAtLoad) {
    worldtest::WorldRun world(CoverMap(653), kCavernMap);
    worldtest::CoopFake team;
    team.breaks.insert({ kCavernMap, kCoverKind, 600, 0, 600 });
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(actor_find_by_id(653), nullptr);
    EXPECT_FALSE(Seen(world.TraceOf("sound"), "sound(30)"));
}

TEST(CavernCoverTest, ACoverThePartnerBreaksGoesOnTheNextFrameWithoutASound) {
    worldtest::WorldRun world(CoverMap(654), kCavernMap);
    worldtest::CoopFake team;
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    ASSERT_NE(actor_find_by_id(654), nullptr);
    world.game.OnGameThread([&team] { team.breaks.insert({ kCavernMap, kCoverKind, 600, 0, 600 }); });
    ASSERT_TRUE(world.Step(2));
    EXPECT_EQ(actor_find_by_id(654), nullptr);
    EXPECT_FALSE(Seen(world.TraceOf("sound"), "sound(1014)"));
    EXPECT_FALSE(Seen(world.TraceOf("track"), "track(45)"));
    EXPECT_TRUE(team.sent.empty()) << "the partner's break is not told back";
}

TEST(CavernCoverTest, Cover654StaysAwayOncePiece24IsKnownTheOthersDoNot) {
    auto kit = caverntest::Flat();
    kit->Spawn(654, kCoverAt);
    kit->Spawn(652, { -600, 0, -600 });
    kit->Node(qztest::KitEntryPoint(1, { 0, 0, 0 }, 0));
    worldtest::WorldRun world(caverntest::Flat(), caverntest::kSwitchRoomMap);
    qztest::Seams().kitMaps[kCavernMap] = kit;
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] { puzzlepiece_visit_set(24, 1); });
    ASSERT_TRUE(world.ChangeMap(kCavernMap));
    EXPECT_EQ(actor_find_by_id(654), nullptr);
    EXPECT_NE(actor_find_by_id(652), nullptr);
    EXPECT_FALSE(Seen(world.TraceOf("sound"), "sound(1014)"));
}

} // namespace

}  // namespace cavern_cover_test
