// The hub's lids and doors: the statue's hat bursts 22 updates after its world's
// switch, the statue's grille rises away once its piece is collected, the crypt
// coffin's lid breaks open when struck, the world-5 door swings open and the world-6
// lobby coffin opens; each keeps its result in its flag for every later load. The
// coffins themselves take no blow.
#include "HubWorld.h"
#include "PadPlay.h"

#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/hud/plinketscore.h"
#include "core2/lair/lair.h"
#include "core2/lair/lair_internal.h"
#include "core2/state/flags_bitfield.h"
#include "core2/zv/player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace hub_lid_test {

namespace {

using hubtest::kHubMap;
using worldtest::CountOf;

constexpr int32_t kGrilleId = 538;
constexpr int32_t kHatId = 539;
constexpr int32_t kCoffinId = 574;
constexpr int32_t kLidId = 600;
constexpr int32_t kDoorId = 570;
constexpr int32_t kLobbyCoffinId = 597;
constexpr int32_t kOtherHubMap = 106;

std::shared_ptr<qztest::WorldKitMap> With(int32_t actorId) {
    auto kit = hubtest::Floor();
    kit->Node(qztest::KitSpawn(actorId, { 600, 0, 600 }));
    return kit;
}

ActorRecord* Only(int32_t actorId) {
    const auto live = worldtest::LiveActors(actorId);
    return live.size() == 1u ? live[0] : nullptr;
}

void NoFlags() {}

// Boots on a bare hub map, sets flags, and loads the other hub map holding the actor
// (drawn with its model when one is given).
void LoadWith(worldtest::WorldRun& world, int32_t actorId, const std::function<void()>& flags, int32_t model = 0) {
    auto kit = With(actorId);
    if (model != 0) {
        kit->Draw(model);
    }
    qztest::Seams().kitMaps[kOtherHubMap] = kit;
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread(flags);
    ASSERT_TRUE(world.ChangeMap(kOtherHubMap));
}

struct LoadGoneCase {
    const char* name;
    int32_t placed;
    // What is missing after the load: the placed actor, or the lid its coffin sets.
    int32_t gone;
    std::function<void()> done;
};

class HubLoadGoneTest : public testing::TestWithParam<LoadGoneCase> {};

// A hat, grille or coffin lid whose work is done is gone at the load.
TEST_P(HubLoadGoneTest, WhatIsDoneIsGoneAtTheLoad) {
    const LoadGoneCase& c = GetParam();
    worldtest::WorldRun world(hubtest::Floor(), kHubMap);
    LoadWith(world, c.placed, c.done);
    ASSERT_TRUE(world.Step(5));
    EXPECT_TRUE(worldtest::LiveActors(c.gone).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Done, HubLoadGoneTest,
    testing::Values(LoadGoneCase { "HatOpen", kHatId, kHatId, [] { flags_progress_set(161, 1); } },
                    LoadGoneCase { "GrillesPieceCollected", kGrilleId, kGrilleId, [] { puzzlepiece_set(55, 1); } },
                    LoadGoneCase { "CoffinLidOpen", kCoffinId, kLidId, [] { flags_progress_set(158, 1); } }),
    [](const testing::TestParamInfo<LoadGoneCase>& info) { return std::string(info.param.name); });

class HubHatTest : public testing::TestWithParam<bool> {};

// The world's switch at load (or a teammate's flag during the visit) bursts the hat 22
// updates later: its flag, sound 276 at once and 1017 half a second after.
TEST_P(HubHatTest, TheHatBurstsTwentyTwoUpdatesAfterItsSwitch) {
    const bool teammate = GetParam();
    worldtest::WorldRun world(With(kHatId), kHubMap);
    ASSERT_TRUE(world.Boot());
    ActorRecord* hat = Only(kHatId);
    ASSERT_NE(hat, nullptr);
    ASSERT_EQ(hat->optionWord & lair::kSetUp, 0u) << "the switch comes before its first update";
    if (teammate) {
        ASSERT_TRUE(world.Step(10));
        ASSERT_NE(Only(kHatId), nullptr) << "it waits without its switch";
        world.game.OnGameThread([] { hub_open_door_by_flag(161); });
    } else {
        world.game.OnGameThread([] { flags_global_set(189, 1); });
    }
    world.ClearTrace();
    int32_t updates = 0;
    while (updates < 40 && Only(kHatId) != nullptr) {
        ASSERT_TRUE(world.Step());
        updates++;
    }
    EXPECT_EQ(updates, 22);
    EXPECT_TRUE(flags_progress_get(161));
    EXPECT_EQ(CountOf(world.TraceOf("sound"), "sound(276)"), 1u);
    EXPECT_EQ(CountOf(world.TraceOf("sound"), "sound(1017)"), 0u) << "half a second later";
    ASSERT_TRUE(world.Step(16));
    EXPECT_EQ(CountOf(world.TraceOf("sound"), "sound(1017)"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Switch, HubHatTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Teammate" : "AtLoad"; });

// Once its piece is collected the grille rises 3 an update and leaves past 200.
TEST(HubGrilleTest, TheGrilleRisesAwayOnceItsPieceIsCollected) {
    worldtest::WorldRun world(With(kGrilleId), kHubMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(10));
    ActorRecord* grille = Only(kGrilleId);
    ASSERT_NE(grille, nullptr);
    EXPECT_EQ(grille->position.y, 0.0f) << "it waits for its piece";
    world.ClearTrace();
    world.game.OnGameThread([] { puzzlepiece_set(55, 1); });
    std::vector<float> heights;
    while (heights.size() < 100 && Only(kGrilleId) != nullptr) {
        ASSERT_TRUE(world.Step());
        if (Only(kGrilleId) != nullptr) {
            heights.push_back(Only(kGrilleId)->position.y);
        }
    }
    ASSERT_EQ(heights.size(), 66u) << "gone on the update that takes it past 200";
    for (size_t i = 0; i < heights.size(); i++) {
        EXPECT_EQ(heights[i], 3.0f * static_cast<float>(i + 1));
    }
    EXPECT_EQ(CountOf(world.TraceOf("sound"), "sound(127)"), 1u);
}

// The player rolls into the lid on the coffin: it breaks open, sets its flag and is gone,
// and the next load brings no lid.
TEST(HubCoffinTest, RolledIntoTheLidBreaksOpenAndStaysOpen) {
    worldtest::WorldRun world(hubtest::Floor(), kHubMap);
    LoadWith(world, kCoffinId, NoFlags, 1297);
    worldtest::LearnEveryMove(world);
    ASSERT_TRUE(world.Step(3));
    ASSERT_NE(Only(kLidId), nullptr);
    world.ClearTrace();
    worldtest::PadPlay pad(world);
    ASSERT_TRUE(pad.Roll({ 600.0f, 0.0f, 600.0f }, 300.0f, [] { return flags_progress_get(158); }));
    ASSERT_TRUE(flags_progress_get(158)) << "the roll did not break the lid";
    ASSERT_TRUE(worldtest::StepUntil(world, 150, [] { return Only(kLidId) == nullptr; })) << "the lid stays";
    const auto sounds = world.TraceOf("sound");
    EXPECT_EQ(CountOf(sounds, "sound(276)"), 1u);
    EXPECT_EQ(CountOf(sounds, "sound(1017)"), 1u);
    ASSERT_TRUE(world.ChangeMap(kHubMap));
    ASSERT_TRUE(world.ChangeMap(kOtherHubMap));
    ASSERT_TRUE(world.Step(3));
    EXPECT_TRUE(worldtest::LiveActors(kLidId).empty());
}

// The coffin sets its lid on itself; struck, the lid breaks open (sound 276, then 1017),
// sets its flag and is gone, and the next load brings no lid.
// The strike given by hand; HubCoffinTest.RolledIntoTheLidBreaksOpenAndStaysOpen plays it with the pad.
TEST(HubCoffinTest, TheStruckLidBreaksOpenAndStaysOpen) {
    worldtest::WorldRun world(hubtest::Floor(), kHubMap);
    LoadWith(world, kCoffinId, NoFlags);
    ASSERT_TRUE(world.Step(3));
    ActorRecord* lid = Only(kLidId);
    ASSERT_NE(lid, nullptr) << "the coffin sets its lid";
    EXPECT_EQ(lid->position.x, 600.0f);
    EXPECT_EQ(lid->position.z, 600.0f);
    EXPECT_EQ(actor_state_get(lid), 18);
    world.ClearTrace();
    world.game.OnGameThread([] { marker_collision_callback_call(Only(kLidId)->marker, player_marker_get(), 2); });
    ASSERT_TRUE(world.Step());
    EXPECT_TRUE(flags_progress_get(158));
    ASSERT_NE(Only(kLidId), nullptr);
    EXPECT_EQ(actor_state_get(Only(kLidId)), 19);
    for (int32_t frame = 0; frame < 150 && Only(kLidId) != nullptr; frame++) {
        ASSERT_TRUE(world.Step());
    }
    EXPECT_EQ(Only(kLidId), nullptr) << "gone as it breaks";
    const auto sounds = world.TraceOf("sound");
    EXPECT_EQ(CountOf(sounds, "sound(276)"), 1u);
    EXPECT_EQ(CountOf(sounds, "sound(1017)"), 1u);
    ASSERT_TRUE(world.ChangeMap(kHubMap));
    ASSERT_TRUE(world.ChangeMap(kOtherHubMap));
    ASSERT_TRUE(world.Step(3));
    EXPECT_TRUE(worldtest::LiveActors(kLidId).empty());
    EXPECT_FALSE(worldtest::LiveActors(kCoffinId).empty());
}

struct UntouchedCoffinCase {
    const char* name;
    int32_t actorId;
    int32_t model;
    // The flags of the save the player comes with: the crypt coffin's lid already broken.
    std::function<void()> save;
};

class HubUntouchedCoffinTest : public testing::TestWithParam<UntouchedCoffinCase> {};

// The coffins are set up as breakables but are not collidable: the area hit of a pound
// onto one passes it by without the break (sounds 13 and 17 and its removal), and it
// stands as it stood.
TEST_P(HubUntouchedCoffinTest, APoundOntoTheCoffinLeavesItStanding) {
    const UntouchedCoffinCase& c = GetParam();
    worldtest::WorldRun world(hubtest::Floor(), kHubMap);
    LoadWith(world, c.actorId, c.save, c.model);
    worldtest::LearnEveryMove(world);
    ASSERT_TRUE(world.Step(3));
    ActorRecord* coffin = Only(c.actorId);
    ASSERT_NE(coffin, nullptr);
    ASSERT_TRUE(worldtest::LiveActors(kLidId).empty());
    const int32_t state = actor_state_get(coffin);
    world.ClearTrace();
    const Vec3f at = coffin->position;
    worldtest::PadPlay pad(world);
    ASSERT_TRUE(pad.WalkTo(worldtest::ShortOf(at, worldtest::PadPlay::Position(), 150.0f)));
    ASSERT_TRUE(pad.PoundOnto(at));
    ASSERT_LT(worldtest::FlatDistance(worldtest::PadPlay::Position(), at), 100.0f) << "the pound struck beside it";
    ASSERT_TRUE(world.Step(30));
    ASSERT_EQ(Only(c.actorId), coffin);
    EXPECT_EQ(actor_state_get(coffin), state);
    const auto sounds = world.TraceOf("sound");
    EXPECT_EQ(CountOf(sounds, "sound(13)"), 0);
    EXPECT_EQ(CountOf(sounds, "sound(17)"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Coffins, HubUntouchedCoffinTest,
    testing::Values(UntouchedCoffinCase { "Lobby", kLobbyCoffinId, 1289, NoFlags },
                    UntouchedCoffinCase { "Crypt", kCoffinId, 1249, [] { flags_progress_set(158, 1); } }),
    [](const testing::TestParamInfo<UntouchedCoffinCase>& info) { return std::string(info.param.name); });

struct DoorCase {
    const char* name;
    std::function<void()> trigger;
    // Whether a listener withholds the jingle.
    bool withheld;
};

class HubSwitchDoorTest : public testing::TestWithParam<DoorCase> {};

// The world-5 door swings by 1.1 degrees an update; past 42 its jingle (track 61)
// plays once unless a listener withholds it; at 90 it stops and its flag is set.
TEST_P(HubSwitchDoorTest, TheDoorSwingsOpenAndStays) {
    const DoorCase& c = GetParam();
    worldtest::WorldRun world(With(kDoorId), kHubMap);
    std::optional<worldtest::BehaviourAnswers> answers;
    if (c.withheld) {
        answers.emplace(std::vector<std::pair<int32_t, bool>> { { 38, false } });
    }
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    ActorRecord* door = Only(kDoorId);
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->pitch, 0.0f);
    world.ClearTrace();
    world.game.OnGameThread(c.trigger);
    std::vector<float> pitches;
    size_t jingleAt = 0;
    for (size_t update = 1; update <= 100; update++) {
        ASSERT_TRUE(world.Step());
        pitches.push_back(door->pitch);
        if (jingleAt == 0 && !world.TraceOf("track").empty()) {
            jingleAt = update;
        }
    }
    for (size_t i = 0; i < 81; i++) {
        EXPECT_NEAR(pitches[i], 1.1f * static_cast<float>(i + 1), 0.01f) << "update " << i + 1;
    }
    EXPECT_EQ(pitches[81], 90.0f);
    EXPECT_EQ(pitches.back(), 90.0f);
    EXPECT_TRUE(flags_progress_get(72));
    if (c.withheld) {
        EXPECT_TRUE(world.TraceOf("track").empty());
    } else {
        EXPECT_EQ(world.TraceOf("track"), std::vector<std::string> { "track(61)" });
        EXPECT_EQ(jingleAt, 39u) << "past 42 degrees";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Triggers, HubSwitchDoorTest,
    testing::Values(DoorCase { "WorldSwitch", [] { flags_global_set(187, 1); }, false },
                    DoorCase { "PressedFlag", [] { flags_progress_set(71, 1); }, false },
                    DoorCase { "JingleWithheld", [] { flags_global_set(187, 1); }, true }),
    [](const testing::TestParamInfo<DoorCase>& info) { return std::string(info.param.name); });

TEST(HubSwitchDoorTest, ItsFlagAtLoadStandsTheDoorOpen) {
    worldtest::WorldRun world(hubtest::Floor(), kHubMap);
    LoadWith(world, kDoorId, [] { flags_progress_set(72, 1); });
    ASSERT_NE(Only(kDoorId), nullptr);
    EXPECT_EQ(Only(kDoorId)->pitch, 90.0f);
    EXPECT_TRUE(world.TraceOf("track").empty());
}

// The world-6 switch opens the lobby coffin: its flag at once, 25 updates later the
// opening (sound 1014, track 61), then it rests open (sound 127).
TEST(HubLobbyCoffinTest, TheWorldsSwitchOpensTheCoffin) {
    worldtest::WorldRun world(With(kLobbyCoffinId), kHubMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    ActorRecord* coffin = Only(kLobbyCoffinId);
    ASSERT_NE(coffin, nullptr);
    ASSERT_EQ(actor_state_get(coffin), 21);
    world.ClearTrace();
    world.game.OnGameThread([] { flags_global_set(190, 1); });
    ASSERT_TRUE(world.Step());
    EXPECT_EQ(actor_state_get(coffin), 22);
    EXPECT_TRUE(flags_progress_get(162));
    ASSERT_TRUE(world.Step(24));
    EXPECT_EQ(actor_state_get(coffin), 22) << "still waiting";
    ASSERT_TRUE(world.Step());
    EXPECT_EQ(actor_state_get(coffin), 23);
    EXPECT_EQ(CountOf(world.TraceOf("sound"), "sound(1014)"), 1u);
    EXPECT_EQ(world.TraceOf("track"), std::vector<std::string> { "track(61)" });
    for (int32_t frame = 0; frame < 200 && actor_state_get(coffin) == 23; frame++) {
        ASSERT_TRUE(world.Step());
    }
    EXPECT_EQ(actor_state_get(coffin), 24);
    EXPECT_EQ(CountOf(world.TraceOf("sound"), "sound(127)"), 1u);
}

TEST(HubLobbyCoffinTest, ItsFlagAtLoadShowsTheCoffinOpen) {
    worldtest::WorldRun world(hubtest::Floor(), kHubMap);
    LoadWith(world, kLobbyCoffinId, [] { flags_progress_set(162, 1); });
    ASSERT_NE(Only(kLobbyCoffinId), nullptr);
    EXPECT_EQ(actor_state_get(Only(kLobbyCoffinId)), 24);
    EXPECT_TRUE(world.TraceOf("track").empty());
}

} // namespace

}  // namespace hub_lid_test
