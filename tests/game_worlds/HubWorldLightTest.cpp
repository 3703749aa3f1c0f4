// The lights above the world entrances: a light whose world is open (or whose cheat is
// on) stands lit from the load; one that comes on during the visit waits 23 updates,
// plays its jingle and brightens by 8 an update.
#include "HubWorld.h"

#include "core2/lair/lair_internal.h"
#include "core2/state/flags_bitfield.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace hub_world_light_test {

namespace {

constexpr int32_t kLightId = 739;

// Gives null when no live light has that number. The search goes by spawn number, so a case does
// not depend on the order in which LiveActors lists the lights.
ActorRecord* LightOf(int32_t number) {
    const auto live = worldtest::LiveActors(kLightId);
    for (ActorRecord* light : live) {
        if (lair::SpawnNumber(light) == number) {
            return light;
        }
    }
    return nullptr;
}

// Lights 1, 2, 3, 9 and 10 side by side.
std::shared_ptr<qztest::WorldKitMap> Lights() {
    auto kit = hubtest::Floor();
    // x runs -1000, -500, 0, 500, 1000, so all five stand within the floor's -2000 to 2000.
    int32_t x = -1000;
    for (const int32_t n : { 1, 2, 3, 9, 10 }) {
        kit->Node(hubtest::Numbered(kLightId, { x, 300, 1000 }, n));
        x += 500;
    }
    return kit;
}

// One choice of flags and its whole outcome: a light missing from lit must be dark, so a flag that
// also lights a neighbour fails its case.
struct LoadCase {
    const char* name;
    int32_t progressFlag; // 0: none
    int32_t globalFlag;   // 0: none
    // The lights lit by them.
    std::vector<int32_t> lit;
};

class HubWorldLightTest : public testing::TestWithParam<LoadCase> {};

TEST_P(HubWorldLightTest, AtLoadALightStandsLitByItsOpenOrCheatFlagAlone) {
    const LoadCase& c = GetParam();
    worldtest::WorldRun world(Lights(), hubtest::kHubMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_EQ(worldtest::LiveActors(kLightId).size(), 5u);
    for (ActorRecord* light : worldtest::LiveActors(kLightId)) {
        // Flags set after a light's set-up would count as coming on during the visit, with the
        // wait and the jingle, and the case would no longer test the load.
        ASSERT_EQ(light->optionWord & lair::kSetUp, 0u) << "the flags come before the first update";
    }
    world.game.OnGameThread([&c] {
        if (c.progressFlag != 0) {
            flags_progress_set(c.progressFlag, 1);
        }
        if (c.globalFlag != 0) {
            flags_global_set(c.globalFlag, 1);
        }
    });
    // Three updates are far fewer than the 23 a light coming on waits, so an alpha of 255 here can
    // only be a light that stood lit from the start.
    ASSERT_TRUE(world.Step(3));
    for (const int32_t n : { 1, 2, 3, 9, 10 }) {
        ActorRecord* light = LightOf(n);
        ASSERT_NE(light, nullptr) << n;
        const bool lit = std::find(c.lit.begin(), c.lit.end(), n) != c.lit.end();
        EXPECT_EQ(actor_alpha_get(light), lit ? 255u : 0u) << "light " << n;
    }
    EXPECT_TRUE(world.TraceOf("track").empty()) << "no jingle at load";
}

// The open flags used here are 48 plus the light's number: 49 for light 1, 50 for light 2, 57 for
// light 9. The last case sets 58 and 148, the next after light 9's 57 and 147, and expects no
// light at all.
INSTANTIATE_TEST_SUITE_P(
    Flags, HubWorldLightTest,
    testing::Values(LoadCase { "WorldOneOpen", 49, 0, { 1 } }, LoadCase { "WorldTwoOpen", 50, 0, { 2 } },
                    LoadCase { "WorldThreesCheat", 0, 127, { 3 } }, LoadCase { "WorldNineOpen", 57, 0, { 9 } },
                    LoadCase { "WorldNinesCheat", 0, 147, { 9 } }, LoadCase { "Nothing", 0, 0, {} },
                    // Light 10 has neither flag: no flag lights it.
                    LoadCase { "AnotherFlag", 58, 148, {} }),
    [](const testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

TEST(HubWorldLightTest, ALightComingOnWaitsThenPlaysItsJingleAndBrightens) {
    worldtest::WorldRun world(Lights(), hubtest::kHubMap);
    ASSERT_TRUE(world.Boot());
    // The lights must be set up while flag 50 is still clear; set before these updates, it would
    // leave light 2 lit from the load, as in the case WorldTwoOpen.
    ASSERT_TRUE(world.Step(3));
    ActorRecord* light = LightOf(2);
    ASSERT_NE(light, nullptr);
    ASSERT_EQ(actor_alpha_get(light), 0u);
    world.ClearTrace();
    world.game.OnGameThread([] { flags_progress_set(50, 1); });
    std::vector<uint32_t> alphas;
    // Updates are counted from 1, so 0 can stand for not seen yet and only the first sighting is
    // kept.
    size_t jingleAt = 0;
    size_t stoppedAt = 0;
    for (size_t update = 1; update <= 100; update++) {
        ASSERT_TRUE(world.Step());
        alphas.push_back(actor_alpha_get(light));
        if (jingleAt == 0 && !world.TraceOf("track").empty()) {
            jingleAt = update;
        }
        if (stoppedAt == 0 && !world.TraceOf("stop").empty()) {
            stoppedAt = update;
        }
    }
    // alphas[i] belongs to update i + 1. The values from index 23 on start at 2 and must not fall,
    // so the 23 ones are updates 1 to 23, and the jingle starts on update 24 together with the
    // alpha of 2.
    EXPECT_EQ(std::count(alphas.begin(), alphas.end(), 1u), 23) << "it waits 23 updates";
    ASSERT_EQ(alphas[23], 2u);
    EXPECT_EQ(jingleAt, 24u);
    EXPECT_EQ(world.TraceOf("track"), std::vector<std::string> { "track(67)" });
    EXPECT_EQ(world.TraceOf("stop"), std::vector<std::string> { "stop(67)" });
    // At 30 updates a second 1.3 s is 39 updates, which puts the stop near update 63, well within
    // the 100 that are run.
    EXPECT_NEAR(static_cast<double>(stoppedAt - jingleAt), 39.0, 1.0) << "the jingle stops 1.3 s later";
    // From 2 the alpha goes 10, 18 and on to 250 after 31 steps; the 32nd, at update 56, is capped
    // at 255, and the remaining updates must stay there.
    for (size_t i = 24; i < alphas.size(); i++) {
        EXPECT_EQ(alphas[i], std::min(255u, alphas[i - 1] + 8u)) << "update " << i + 1;
    }
    EXPECT_EQ(alphas.back(), 255u);
    for (const int32_t n : { 1, 3, 9, 10 }) {
        EXPECT_EQ(actor_alpha_get(LightOf(n)), 0u) << "light " << n;
    }
}

} // namespace

}  // namespace hub_world_light_test
