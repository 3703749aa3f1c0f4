// Jorrum's teeth: three hits open a tooth, whether the player's own eggs strike it or
// a co-op partner's hits are replayed; the opened tooth sets its level flag, tells
// which text fits the teeth open so far, and lets the player inside.
#include "CavernWorld.h"
#include "CoopFake.h"
#include "PadPlay.h"

#include "core2/actor/abilityprogress.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/jv/cavern.h"
#include "core2/level/levelspecificflags.h"
#include "core2/state/gamestate.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace cavern_tooth_test {

namespace {

using caverntest::kCavernMap;

constexpr int32_t kFirstTooth = 68;
constexpr int32_t kSecondTooth = 69;
constexpr int32_t kEggAbility = 6;

// The teeth ride on Jorrum's nodes 7 and 9, which the case places.
std::shared_ptr<qztest::WorldKitMap> TeethMap() {
    caverntest::WhaleNodes() = { { 7, { 0.0f, 0.0f, 0.0f } },
                                 { 8, { 0.0f, 0.0f, 0.0f } },
                                 { 9, { 1200.0f, 0.0f, 1200.0f } },
                                 { 10, { 1200.0f, 0.0f, 1200.0f } } };
    auto kit = caverntest::Flat();
    kit->Spawn(kFirstTooth, { -500, 0, 500 });
    kit->Spawn(kSecondTooth, { 500, 0, 500 });
    kit->Draw(777).Draw(778);
    kit->Node(qztest::KitEntryPoint(1, { 0, 0, -600 }, 0));
    return kit;
}

int32_t StateOf(int32_t id) {
    ActorRecord* tooth = actor_find_by_id(id);
    return tooth != nullptr ? actor_state_get(tooth) : -1;
}

std::vector<std::string> Jingles(const worldtest::WorldRun& world) {
    std::vector<std::string> tracks = world.TraceOf("track");
    tracks.erase(std::remove_if(tracks.begin(), tracks.end(),
                                [](const std::string& t) { return t != "track(43)" && t != "track(45)"; }),
                 tracks.end());
    return tracks;
}

// Once open and its text read away, the player walks into it and is taken inside Jorrum.
TEST(CavernToothTest, ThreeOfThePlayersEggsOpenTheFirstToothAndHeWalksIn) {
    worldtest::WorldRun world(TeethMap(), kCavernMap);
    qztest::Seams().kitMaps[34] = caverntest::Flat();
    worldtest::CoopFake team;
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] {
        ability_set_optional_event(kEggAbility, 1, 0);
        ability_hints_show_all();
        gamestate_item_set(ITEM_EGGS, 100);
    });
    ASSERT_TRUE(world.Step(5));
    ASSERT_EQ(StateOf(kFirstTooth), 1);
    // The player crouches (Z held) and shoots eggs forward with C-up until it opens.
    worldtest::PadPlay pad(world);
    for (int32_t turn = 0; turn < 1500 && StateOf(kFirstTooth) == 1; turn++) {
        ASSERT_TRUE(pad.Hold(worldtest::EggVolleyButtons(turn), 1));
    }
    ASSERT_EQ(StateOf(kFirstTooth), 2) << "three eggs open it";
    EXPECT_EQ(Jingles(world), (std::vector<std::string>{ "track(43)", "track(43)", "track(45)" }));
    EXPECT_EQ(team.sent, (std::vector<std::string>{ "PUZZLE_STEP(4, 1, 0)", "PUZZLE_STEP(4, 3, 0)",
                                                    "PUZZLE_STEP(4, 7, 0)" }));
    EXPECT_EQ(StateOf(kSecondTooth), 1) << "the other tooth was not hit";
    ASSERT_TRUE(world.Step(35));
    EXPECT_EQ(StateOf(kFirstTooth), 3);
    EXPECT_NE(flags_level_get(0), 0);
    EXPECT_EQ(flags_level_get(1), 0);
    EXPECT_EQ(world.TraceOf("dialog"), std::vector<std::string>{ "dialog(3376)" });
    ASSERT_TRUE(worldtest::ReadAway(world));
    EXPECT_TRUE(caverntest::Logged("warp(").empty());
    const Vec3f tooth = actor_find_by_id(kFirstTooth)->position;
    ASSERT_TRUE(worldtest::PlayUntil(world, [] { return !caverntest::Logged("warp(").empty(); }, 200,
                                     [&pad, tooth](int32_t) { pad.WalkToward(tooth); }))
        << "the open tooth let him nowhere";
    EXPECT_EQ(caverntest::Logged("warp(").front(), "warp(34, 7)");
}

// The partner's hits replayed through the co-op fake; ThreeOfThePlayersEggsOpenTheFirstToothAndHeWalksIn is the
// pad case.
TEST(CavernToothTest, PartnersHitsAreReplayedAndTheTextsFollowTheTeethOpenSoFar) {
    worldtest::WorldRun world(TeethMap(), kCavernMap);
    worldtest::CoopFake team;
    team.puzzleBits[{ kCavernMap, 4 }] = 0b111000;
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(15));
    EXPECT_EQ(StateOf(kSecondTooth), 2) << "the replayed third hit opens it with its swing";
    EXPECT_NEAR(actor_find_by_id(kSecondTooth)->pitch, 45.0f, 10.0f);
    EXPECT_EQ(Jingles(world), (std::vector<std::string>{ "track(43)", "track(43)", "track(45)" }));
    ASSERT_TRUE(world.Step(25));
    EXPECT_EQ(StateOf(kSecondTooth), 3);
    EXPECT_NEAR(actor_find_by_id(kSecondTooth)->pitch, 90.0f, 0.01f);
    EXPECT_EQ(StateOf(kFirstTooth), 1);
    world.game.OnGameThread([&team] { team.puzzleBits[{ kCavernMap, 4 }] |= 0b011; });
    ASSERT_TRUE(world.Step(5));
    EXPECT_EQ(StateOf(kFirstTooth), 1) << "two hits of three";
    world.game.OnGameThread([&team] { team.puzzleBits[{ kCavernMap, 4 }] |= 0b100; });
    ASSERT_TRUE(world.Step(40));
    EXPECT_EQ(StateOf(kFirstTooth), 3);
    EXPECT_EQ(world.TraceOf("dialog"), (std::vector<std::string>{ "dialog(3374)", "dialog(3377)" }));
    EXPECT_TRUE(team.sent.empty()) << "replayed hits are not told back";
}

// The player's place set by hand; ThreeOfThePlayersEggsOpenTheFirstToothAndHeWalksIn is the pad case.
TEST(CavernToothTest, AnOpenToothLetsThePlayerIntoJorrum) {
    worldtest::WorldRun world(TeethMap(), kCavernMap);
    qztest::Seams().kitMaps[34] = caverntest::Flat();
    worldtest::CoopFake team;
    team.puzzleBits[{ kCavernMap, 4 }] = 0b111000;
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(40));
    ASSERT_EQ(StateOf(kSecondTooth), 3);
    EXPECT_TRUE(caverntest::Logged("warp(").empty());
    const Vec3f at = actor_find_by_id(kSecondTooth)->position;
    EXPECT_EQ(at.x, 1200.0f) << "it rides on node 9";
    EXPECT_EQ(at.z, 1200.0f);
    qztest::Seams().playerPosition = Vec3f{ 1200.0f, 150.0f, 1200.0f };
    ASSERT_TRUE(world.Step(2));
    qztest::Seams().playerPosition.reset();
    ASSERT_FALSE(caverntest::Logged("warp(").empty());
    EXPECT_EQ(caverntest::Logged("warp(").front(), "warp(34, 6)");
}

} // namespace

}  // namespace cavern_tooth_test
