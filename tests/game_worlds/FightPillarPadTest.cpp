// Phase 4 played by the pad: the corner pillars rise after the witch's second volley,
// the player breaks one with eggs, and the statue that climbs out flies into her.
#include "FightPad.h"

#include "core2/actor/actor_array.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using fighttest::Fields;
using worldtest::PadPlay;

constexpr int32_t kFirstStatue = 933;
constexpr int32_t kBroken = 3;
constexpr int32_t kStatueHitFlag = 209;

int32_t Spawned(const std::vector<std::string>& spawns, int32_t id) {
    const std::string prefix = "spawn(" + std::to_string(id) + ",";
    return static_cast<int32_t>(std::count_if(spawns.begin(), spawns.end(),
                                              [&prefix](const std::string& line) { return line.rfind(prefix, 0) == 0; }));
}

TEST(FightPillarPadTest, EggsBreakACornerPillarWhoseStatueFliesIntoHer) {
    worldtest::WorldRun world(fighttest::PadBattlements(), fighttest::kBattlements);
    ASSERT_TRUE(fighttest::BootPastOpening(world));
    fighttest::ReadyThePlayer(world);
    fighttest::StartPhase(world, 4);
    PadPlay pad(world);
    world.ClearTrace();
    ASSERT_TRUE(fighttest::BreakCornerPillars(world, pad, [] { return Fields().hitCount >= 1; }));
    int32_t broken = 0;
    for (int32_t slot = 0; slot < 4; slot++) {
        ActorMarker* marker = fight::TheArena().slots[slot];
        broken += marker != nullptr && actor_state_get(marker_get_actor(marker)) == kBroken ? 1 : 0;
    }
    EXPECT_GE(broken, 1) << "a pillar broken by eggs";
    EXPECT_EQ(Fields().hitCount, 1) << "the statue knocked her about once";
    EXPECT_EQ(Fields().phase, 4);
    const std::vector<std::string> spawns = world.TraceOf("spawn");
    int32_t statues = 0;
    for (int32_t statue = kFirstStatue; statue < kFirstStatue + 4; statue++) {
        statues += Spawned(spawns, statue);
    }
    EXPECT_GE(statues, 1) << "a statue climbed out of the broken pillar";
    EXPECT_TRUE(flags_progress_get(kStatueHitFlag)) << "the first statue to strike her is saved";
    EXPECT_GT(gamestate_item_get(ITEM_HEALTH), 0);
}

} // namespace
