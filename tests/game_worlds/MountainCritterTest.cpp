// The mountain's critter: it hurts the player who walks into it; rolled into, it dies with its
// sounds and is no longer collidable.
#include "MountainWorld.h"
#include "PadPlay.h"

#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"
#include "core2/zv/player.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace mountain_critter_test {

namespace {

constexpr int32_t kCritterId = 6;
constexpr int32_t kDying = 5;
// The lives counter, and the progress flag of the first death's closing dialog shown.
constexpr int32_t kLives = 22;
constexpr int32_t kFirstDeathShown = 168;

bool Heard(const std::vector<std::string>& sounds, int32_t id) {
    return std::find(sounds.begin(), sounds.end(), "sound(" + std::to_string(id) + ")") != sounds.end();
}

constexpr int32_t kCritterModel = 965;

ActorRecord* Critter() {
    return actor_find_by_id(kCritterId);
}

// A critter 400 ahead of the player on flat ground, drawn with the kit's model of
// radius 100; the player knows his moves.
std::shared_ptr<qztest::WorldKitMap> CritterMap() {
    auto kit = mountaintest::Flat();
    kit->Spawn(kCritterId, { 0, 0, 400 });
    kit->Draw(kCritterModel);
    kit->Node(qztest::KitEntryPoint(1, { 0, 0, 0 }, 0));
    return kit;
}

TEST(MountainCritterTest, ItHurtsThePlayerWhoWalksIntoItAndARollKillsItWithItsSounds) {
    worldtest::WorldRun world(CritterMap(), mountaintest::kMountainMap);
    ASSERT_TRUE(world.Boot());
    worldtest::LearnEveryMove(world);
    ASSERT_TRUE(world.Step(3));
    ASSERT_NE(Critter(), nullptr);
    const int32_t health = gamestate_item_get(ITEM_HEALTH);
    // The player walks into it.
    worldtest::PadPlay pad(world);
    ASSERT_TRUE(worldtest::PlayUntil(world, [health] { return gamestate_item_get(ITEM_HEALTH) < health; }, 600,
                                     [&pad](int32_t) { pad.SteerAt(Critter()->position); }))
        << "the critter never hurt the player";
    // Back where he came from, then a run and a roll into it.
    ASSERT_TRUE(pad.WalkTo({ 0.0f, 0.0f, -200.0f }));
    ASSERT_TRUE(pad.Roll(Critter()->position));
    const ActorRecord* critter = Critter();
    ASSERT_NE(critter, nullptr);
    EXPECT_EQ(actor_state_get(critter), kDying);
    EXPECT_EQ(critter->marker->slotWord & MARKER_COLLIDABLE, 0u);
    ASSERT_TRUE(world.Step(30));
    const auto sounds = world.TraceOf("sound");
    EXPECT_TRUE(Heard(sounds, 194));
    EXPECT_TRUE(Heard(sounds, 2));
    EXPECT_TRUE(Heard(sounds, 31));
}

// Down to one health, the player who walks into the critter dies of it, and his death
// reloads the world, which frees the critter. The walk at where it stood keeps its own
// copy of the point: it plays on through the reload, with no read of the freed critter,
// and arrives there, beside the one critter the reloaded map holds.
TEST(MountainCritterTest, AWalkAtTheCritterOutlivesTheWorldThePlayersDeathReloads) {
    worldtest::WorldRun world(CritterMap(), mountaintest::kMountainMap);
    ASSERT_TRUE(world.Boot());
    worldtest::LearnEveryMove(world);
    ASSERT_TRUE(world.Step(3));
    ASSERT_NE(Critter(), nullptr);
    // Past his first death (its closing dialog would wait for a press), with a life to
    // spare.
    world.game.OnGameThread([] {
        gamestate_item_set(ITEM_HEALTH, 1);
        gamestate_item_set(kLives, 3);
        flags_progress_set(kFirstDeathShown, 1);
    });
    const size_t loads = qztest::SeamLog::Count("camera_map_start");
    worldtest::PadPlay pad(world);
    testing::TestPartResultArray failures;
    bool walked = false;
    {
        const testing::ScopedFakeTestPartResultReporter intercept(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        walked = pad.WalkTo(Critter()->position, 40.0f, 600);
    }
    EXPECT_GT(qztest::SeamLog::Count("camera_map_start"), loads) << "the player's death did not reload the map";
    EXPECT_TRUE(walked);
    EXPECT_EQ(failures.size(), 0);
    EXPECT_EQ(actor_count_by_id(kCritterId), 1);
}

} // namespace

}  // namespace mountain_critter_test
