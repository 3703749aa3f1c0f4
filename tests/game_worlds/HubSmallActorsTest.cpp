// The hub's small actors: a refill pickup spent once a visit, and the breakables whose
// flag their break sets and whose flag removes them at the next load.
#include "HubWorld.h"

#include "core2/actor/markers.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"
#include "core2/zv/player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using hubtest::kHubMap;

constexpr int32_t kEggRefillId = 472;
constexpr int32_t kEggs = 13;
constexpr int32_t kOtherHubMap = 106;

std::shared_ptr<qztest::WorldKitMap> With(int32_t actorId, int32_t number = 0) {
    auto kit = hubtest::Floor();
    kit->Node(hubtest::Numbered(actorId, { 600, 0, 600 }, number));
    return kit;
}

// The player's touch (callback 1) or strike (callback 2) on the first live actor of the id.
void Contact(worldtest::WorldRun& world, int32_t actorId, int32_t which) {
    world.game.OnGameThread([actorId, which] {
        const auto live = hubtest::Live(actorId);
        ASSERT_FALSE(live.empty());
        marker_collision_callback_call(live[0]->marker, player_marker_get(), which);
    });
}

TEST(HubRefillTest, TheEggRefillFillsEggsToTheMaximumOncePerVisit) {
    worldtest::WorldRun world(With(kEggRefillId), kHubMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(2));
    int32_t most = 0;
    world.game.OnGameThread([&most] {
        gamestate_item_fill(kEggs);
        most = gamestate_item_get(kEggs);
        gamestate_item_set(kEggs, 1);
    });
    ASSERT_GT(most, 1);
    world.ClearTrace();
    Contact(world, kEggRefillId, 1);
    ASSERT_TRUE(world.Step());
    EXPECT_EQ(gamestate_item_get(kEggs), most);
    world.game.OnGameThread([] { gamestate_item_set(kEggs, 1); });
    Contact(world, kEggRefillId, 1);
    ASSERT_TRUE(world.Step());
    EXPECT_EQ(gamestate_item_get(kEggs), 1) << "spent for this visit";
    const auto tracks = world.TraceOf("track");
    EXPECT_EQ(std::count(tracks.begin(), tracks.end(), "track(119)"), 1);
    ASSERT_EQ(hubtest::Live(kEggRefillId).size(), 1u) << "it stays, spent";
}

struct BreakCase {
    const char* name;
    int32_t actorId;
    int32_t number;
    int32_t flag;
};

class HubBreakableTest : public testing::TestWithParam<BreakCase> {};

// A strike sets the object's flag (a cobweb's by its spawn number); the flag removes it
// at the next load of its map.
TEST_P(HubBreakableTest, AStrikeSetsItsFlagWhichRemovesItAtTheNextLoad) {
    const BreakCase& c = GetParam();
    worldtest::WorldRun world(hubtest::Floor(), kHubMap);
    qztest::Seams().kitMaps[kOtherHubMap] = With(c.actorId, c.number);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(hubtest::ChangeMap(world, kOtherHubMap));
    ASSERT_EQ(hubtest::Live(c.actorId).size(), 1u);
    Contact(world, c.actorId, 2);
    ASSERT_TRUE(world.Step(3));
    EXPECT_TRUE(flags_progress_get(c.flag));
    for (const int32_t other : { 194, 203, 204 }) {
        if (other != c.flag) {
            EXPECT_FALSE(flags_progress_get(other)) << other;
        }
    }
    ASSERT_TRUE(hubtest::ChangeMap(world, kHubMap));
    ASSERT_TRUE(hubtest::ChangeMap(world, kOtherHubMap));
    EXPECT_TRUE(hubtest::Live(c.actorId).empty());
}

INSTANTIATE_TEST_SUITE_P(Objects, HubBreakableTest,
                         testing::Values(BreakCase { "CobwebOne", 560, 1, 203 }, BreakCase { "CobwebTwo", 560, 2, 204 },
                                         BreakCase { "Grate", 544, 0, 194 }),
                         [](const testing::TestParamInfo<BreakCase>& info) { return std::string(info.param.name); });

} // namespace
