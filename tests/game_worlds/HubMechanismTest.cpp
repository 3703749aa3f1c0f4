// The hub's one-way mechanisms: a pipe that its switch raises after its camera scene,
// a grate that its flag removes at load or a teammate's flag raises, and the crypt
// gate that falls and bounces three times when struck.
#include "CoopFake.h"
#include "HubWorld.h"

#include "core2/lair/lair.h"
#include "core2/map/mapspecificflags.h"
#include "core2/state/flags_bitfield.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace hub_mechanism_test {

namespace {

using hubtest::kHubMap;

constexpr int32_t kPipeId = 533;
constexpr int32_t kGrateId = 531;
constexpr int32_t kGateId = 481;
constexpr int32_t kOtherHubMap = 106;

std::shared_ptr<qztest::WorldKitMap> With(int32_t actorId) {
    auto kit = hubtest::Floor();
    kit->Node(qztest::KitSpawn(actorId, { 600, 0, 600 }));
    return kit;
}

bool Asked(int32_t script) {
    const auto& asked = hubtest::Answers().cameraScripts;
    return std::find(asked.begin(), asked.end(), script) != asked.end();
}

float Height(int32_t actorId) {
    const auto live = worldtest::LiveActors(actorId);
    return live.empty() ? -99999.0f : live[0]->position.y;
}

class HubPipeTest : public testing::TestWithParam<bool> {};

// Pressing the first pipe's switch shows camera script 43 (unless a teammate did it
// already), sets the pipe's flag, waits 12 updates and raises the pipe by 6 a turn.
TEST_P(HubPipeTest, TheSwitchRaisesPipeOneAfterTwelveUpdates) {
    const bool teammateDidIt = GetParam();
    worldtest::WorldRun world(With(kPipeId), kHubMap);
    worldtest::CoopFake team;
    team.scopedFlags = teammateDidIt ? 1u << 1 : 0u;
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    ASSERT_EQ(Height(kPipeId), -500.0f) << "sunk below its placed height";
    hubtest::Answers().cameraScripts.clear();
    world.game.OnGameThread([] { flags_map_set(1, 1); });
    ASSERT_TRUE(world.Step());
    EXPECT_EQ(Asked(43), !teammateDidIt);
    EXPECT_TRUE(flags_progress_get(31));
    ASSERT_TRUE(world.Step(12));
    EXPECT_EQ(Height(kPipeId), -500.0f) << "still waiting";
    ASSERT_TRUE(world.Step());
    EXPECT_EQ(Height(kPipeId), -494.0f);
    ASSERT_TRUE(world.Step(10));
    EXPECT_EQ(Height(kPipeId), -434.0f);
    ASSERT_TRUE(world.Step(90));
    EXPECT_EQ(Height(kPipeId), 0.0f) << "it stops at its placed height";
    const auto sounds = world.TraceOf("sound");
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sound(127)"), 1);
}

INSTANTIATE_TEST_SUITE_P(Teammate, HubPipeTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "DidIt" : "Alone"; });

TEST(HubGrateTest, ItsFlagAtLoadRemovesTheGrate) {
    worldtest::WorldRun world(hubtest::Floor(), kHubMap);
    qztest::Seams().kitMaps[kOtherHubMap] = With(kGrateId);
    ASSERT_TRUE(world.Boot());
    world.game.OnGameThread([] { flags_progress_set(30, 1); });
    ASSERT_TRUE(world.ChangeMap(kOtherHubMap));
    EXPECT_TRUE(worldtest::LiveActors(kGrateId).empty());
}

// A teammate's flag 30 starts the grate's rise at once, without the camera scene; it
// leaves when it has risen past 380.
TEST(HubGrateTest, ATeammatesFlagRaisesTheGrate) {
    worldtest::WorldRun world(With(kGrateId), kHubMap);
    worldtest::CoopFake team;
    team.scopedFlags = 1u;
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    hubtest::Answers().cameraScripts.clear();
    world.game.OnGameThread([] {
        flags_progress_set(30, 1);
        hub_open_door_by_flag(30);
    });
    ASSERT_TRUE(world.Step(13));
    EXPECT_FALSE(Asked(42));
    EXPECT_EQ(Height(kGrateId), 4.0f);
    ASSERT_TRUE(world.Step(95));
    EXPECT_TRUE(worldtest::LiveActors(kGrateId).empty());
    const auto sounds = world.TraceOf("sound");
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "sound(127)"), 1);
}

// Struck, the crypt gate leaps at 71, lands, bounces at 38 and 11, and after the third
// landing fades; its flag keeps it away at the next load.
TEST(HubCryptGateTest, TheStruckGateLandsThreeTimesThenFades) {
    worldtest::WorldRun world(With(kGateId), kHubMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(3));
    world.game.OnGameThread([] { hub_open_door_by_flag(165); });
    // The strike's own sounds come before the fall.
    world.ClearTrace();
    std::vector<float> steps;
    std::vector<size_t> landings;
    float previous = Height(kGateId);
    size_t sounds = 0;
    for (int32_t frame = 0; frame < 200 && !worldtest::LiveActors(kGateId).empty(); frame++) {
        ASSERT_TRUE(world.Step());
        if (worldtest::LiveActors(kGateId).empty() || actor_state_get(worldtest::LiveActors(kGateId)[0]) != 4) {
            break;
        }
        const float now = Height(kGateId);
        if (now != previous) {
            steps.push_back(now - previous);
        }
        previous = now;
        const auto heard = world.TraceOf("sound");
        const size_t landed = static_cast<size_t>(std::count(heard.begin(), heard.end(), "sound(130)"));
        if (landed != sounds) {
            landings.push_back(steps.size());
            sounds = landed;
        }
    }
    EXPECT_TRUE(flags_progress_get(165));
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps[0], 71.0f);
    ASSERT_EQ(landings.size(), 2u) << "the third landing ends the fall";
    ASSERT_LT(landings[1], steps.size());
    EXPECT_EQ(steps[landings[0]], 38.0f);
    EXPECT_EQ(steps[landings[1]], 11.0f);
    ASSERT_TRUE(world.Step(10));
    const auto heard = world.TraceOf("sound");
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "sound(130)"), 3);
    EXPECT_EQ(Height(kGateId), 6.0f) << "it rests 6 above the ground";
    ASSERT_FALSE(worldtest::LiveActors(kGateId).empty());
    EXPECT_EQ(actor_state_get(worldtest::LiveActors(kGateId)[0]), 5);
}

} // namespace

}  // namespace hub_mechanism_test
